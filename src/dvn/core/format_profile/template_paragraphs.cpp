/*
 * Reads a template's paragraphs at construction, giving each a role and a style and tallying per
 * style how its paragraphs are used. The queries then answer from these stored results by
 * paragraph index. The section lookup also goes back to the XML nodes, counting section breaks up
 * to the first chapter.
 */
#include "dvn/core/format_profile/template_paragraphs.hpp"

#include <algorithm>
#include <utility>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::format_profile {

namespace {

// The text a paragraph shows itself (a text box's text is the box's).
std::string_view own_text(const docxutils::ParagraphScan& f) {
  return base::strip(f.holds_text_box ? f.own_text : f.text);
}

}  // namespace

TemplateParagraphs::TemplateParagraphs(pugi::xml_node root, const docxutils::StyleMap& styles)
    : TemplateParagraphs(docxutils::scan_document(root), styles) {}

// The roles are read from the member scan_, not from the moved-from parameter, so scan_ must stay
// declared before roles_.
TemplateParagraphs::TemplateParagraphs(docxutils::DocumentScan scan,
                                       const docxutils::StyleMap& styles)
    : scan_(std::move(scan)),
      roles_(thesis::paragraph_roles(scan_, styles, thesis::Variant::common)) {
  styles_.reserve(scan_.facts.size());
  for (const docxutils::ParagraphScan& f : scan_.facts) {
    styles_.push_back(f.style && !f.style->empty() ? *f.style : styles.default_paragraph_style());
  }
  for (std::size_t i = 0; i < size(); ++i) {
    // The tallies overlap: one long prose paragraph adds to all, with_text and prose.
    StyleUse& use = uses_[styles_[i]];
    ++use.all;
    if (has_text(i)) ++use.with_text;
    if (is_heading(i)) ++use.headings;
    if (is_prose(i)) ++use.prose;
  }
}

const TemplateParagraphs::StyleUse& TemplateParagraphs::use_of(std::string_view sid) const {
  // A shared zero record lets an unknown style return a reference without being added to the map.
  static const StyleUse none;
  const auto it = uses_.find(std::string(sid));
  return it == uses_.end() ? none : it->second;
}

pugi::xml_node TemplateParagraphs::body_section() const {
  const std::vector<pugi::xml_node>& sections = scan_.sections;
  if (sections.empty()) return {};
  // The section of a paragraph is the one whose properties end it or
  // follow it first.
  std::size_t section = 0;
  for (std::size_t i = 0; i < size(); ++i) {
    const thesis::ParagraphRole& r = role(i);
    if (r.role == thesis::Role::heading && r.level == 1 && r.region == thesis::Region::body) {
      // The heading is tested before its own break is counted, because a paragraph holding
      // w:sectPr belongs to the section it ends. Two breaks before the chapter give sections[2];
      // the clamp covers paragraphs after the last section properties.
      return sections[std::min(section, sections.size() - 1)];
    }
    const pugi::xml_node ppr = docxutils::child(node(i), docxutils::WR + "pPr");
    if (docxutils::child(ppr, docxutils::WR + "sectPr")) ++section;
  }
  return sections.back();
}

std::optional<std::size_t> TemplateParagraphs::index_of(pugi::xml_node p) const {
  const auto it = std::find(scan_.paras.begin(), scan_.paras.end(), p);
  if (it == scan_.paras.end()) return std::nullopt;
  return static_cast<std::size_t>(it - scan_.paras.begin());
}

const std::string& TemplateParagraphs::style_of(std::size_t i) const { return styles_[i]; }

bool TemplateParagraphs::has_text(std::size_t i) const { return !own_text(scan_.facts[i]).empty(); }

bool TemplateParagraphs::is_prose(std::size_t i) const {
  // The length is in characters, not bytes: 20 Chinese characters pass, though they take 60 bytes
  // in UTF-8.
  return thesis::is_prose(role(i).role) &&
         base::cp_length(own_text(scan_.facts[i])) >= PROSE_MIN_CHARS;
}

bool TemplateParagraphs::is_body_prose(std::size_t i) const {
  if (!is_prose(i)) return false;
  return roles_.first_chapter ? roles_.body_prose(i) : role(i).page.empty();
}

}  // namespace dvn::format_profile
