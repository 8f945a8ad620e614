#include "dvn/core/format_checker/stats.hpp"

#include <algorithm>

#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::format_checker {
namespace {

using docxutils::ParagraphRecord;
using docxutils::WR;

bool starts_with(std::string_view s, std::string_view prefix) noexcept {
  return s.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::string_view s, std::string_view suffix) noexcept {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The first-line indent of a paragraph: firstLineChars when it is a
// non-empty text (an indent in characters wins over one in twips), else
// firstLine, which may be missing.
std::optional<std::string_view> first_line_value(const docxutils::ParaProps& ppr) noexcept {
  if (ppr.firstLineChars.has_value() && !ppr.firstLineChars.value().empty()) {
    return std::string_view(ppr.firstLineChars.value());
  }
  if (ppr.firstLine.has_value()) return std::string_view(ppr.firstLine.value());
  return std::nullopt;
}

// Adds the fonts and sizes of every run's own properties.
void tally_runs(pugi::xml_node root, Tally& font_c, Tally& sz_c) {
  if (!root) return;
  for (pugi::xml_node run : docxutils::descendants(root, WR + "r")) {
    const pugi::xml_node rpr = docxutils::child(run, WR + "rPr");
    if (!rpr) continue;
    if (const pugi::xml_node fonts = docxutils::child(rpr, WR + "rFonts")) {
      const std::optional<std::string_view> ea = docxutils::attr(fonts, WR + "eastAsia");
      if (ea && !ea->empty()) font_c.add(*ea);
    }
    if (const pugi::xml_node sz = docxutils::child(rpr, WR + "sz")) {
      const std::optional<std::string_view> val = docxutils::attr(sz, WR + "val");
      if (val && !val->empty()) sz_c.add(*val);
    }
  }
}

}  // namespace

// --- statistics ------------------------------------------------------------

DiagnosisStats collect_stats(const docxutils::OpenPackage& z, pugi::xml_node root,
                             const ThesisReading& reading) {
  DiagnosisStats stats;
  tally_runs(root, stats.font_c, stats.sz_c);

  const std::vector<ParagraphRecord>& paras = reading.paras;
  const thesis::ThesisRoles& roles = reading.roles();
  for (std::size_t idx = 0; idx < paras.size(); ++idx) {
    const ParagraphRecord& p = paras[idx];
    const thesis::ParagraphRole& role = roles.paragraphs[idx];
    const std::optional<std::string_view> fl = first_line_value(p.pPr);
    stats.firstline_c.add(fl ? *fl : std::string_view("None"));

    // The headings that the fix restyles: not a contents entry that repeats
    // a heading's text, nor a numbered line of a form or a sentence, nor a
    // heading below level 3 that only its style makes one.
    if (role.role == thesis::Role::heading &&
        (role.level <= 3 || role.source == thesis::HeadingSource::text_number)) {
      ++(role.style_level ? stats.heading_builtin : stats.heading_custom);
    }
  }

  stats.margins = docxutils::margins(root);
  stats.tables = docxutils::tables(root);
  for (const docxutils::ZipEntryInfo& entry : z.entries()) {
    if (starts_with(entry.name, "word/media/") && !ends_with(entry.name, "/")) ++stats.media;
  }
  stats.para_count = static_cast<std::int64_t>(paras.size());
  return stats;
}

}  // namespace dvn::format_checker
