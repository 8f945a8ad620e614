/*
 * Turns the paragraphs between the reference heading and the end of the list into numbered
 * entries. The package overload of read_refs takes records and elements from one walk, collects
 * the lines of the list's paragraphs and hands both to the record overload, which does the
 * matching. Records, roles, elements and extras share one paragraph index, which the entries
 * store, so an entry fits only the document it was read from.
 */
#include "dvn/core/ref_reformat/entries.hpp"

#include <optional>
#include <string_view>

#include "dvn/base/decimal.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/document_reading.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/reference_list.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::ref_reformat {
namespace {

using base::Regex;
using docxutils::ParagraphRecord;

// Group 1 holds the digits, group 2 the text after them. The pattern is anchored, so the caller
// strips the line first, and a bracketed number further on opens nothing.
const Regex& numbered_line() {
  static const Regex re(R"(^\[(\d+)\]\s*(.*))", {.dotall = true});
  return re;
}

// Appends `text` to an entry's text, after one blank when it has some.
void append(std::string& raw, std::string_view text) {
  if (text.empty()) return;
  if (!raw.empty()) raw += ' ';
  raw += text;
}

}  // namespace

// The last element of `entries` is the open entry, which unmarked lines extend. With paragraph 5
// as "[1] A" and paragraph 6 as the lines "B", "[2] C", "D", entry 1 gets the text "A B" and
// continuation 6, while entry 2 gets "C D" with para_index 6 and no continuation.
RefList read_refs(const std::vector<ParagraphRecord>& paras, const docxutils::StyleMap& styles,
                  std::span<const ParagraphExtra> extras) {
  RefList out;
  const thesis::ThesisRoles roles = thesis::paragraph_roles(paras, styles, thesis::Variant::refs);
  if (!roles.reference_heading) return out;
  out.heading_found = true;
  std::vector<RefEntry>& entries = out.entries;
  const std::size_t end = roles.reference_end.value_or(paras.size());
  for (std::size_t i = *roles.reference_heading + 1; i < end; ++i) {
    if (roles.paragraphs[i].role != thesis::Role::reference_entry) continue;
    const ParagraphExtra* extra = i < extras.size() ? &extras[i] : nullptr;
    std::vector<std::string_view> lines;
    if (extra && !extra->lines.empty()) {
      for (const std::string& line : extra->lines) lines.push_back(line);
    } else {
      lines.push_back(paras[i].text);
    }
    std::optional<std::string> labelled;
    if (paras[i].list_label) labelled = thesis::entry_label_number(*paras[i].list_label);
    bool continued = false;  // the paragraph continues the entry before it
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string_view t = base::strip(lines[k]);
      // The label numbers the first line only and goes before a typed mark, so a "[3]" typed in
      // such a paragraph stays in the text. An empty first line still opens the entry.
      if (k == 0 && labelled) {
        entries.push_back({*labelled, std::string(t), i, {}, *paras[i].list_label});
        continue;
      }
      if (const std::optional<base::Match> m = numbered_line().match(t)) {
        entries.push_back(
            {base::decimal_digits(m->str(1)), std::string(base::strip(m->str(2))), i, {}, {}});
        continue;
      }
      if (t.empty() || entries.empty()) continue;
      append(entries.back().raw, t);
      // The paragraph that holds the mark is no continuation of itself, and `continued` keeps a
      // paragraph of several lines from being listed twice.
      if (entries.back().para_index != i && !continued) {
        entries.back().continuation_indices.push_back(i);
        continued = true;
      }
    }
  }
  return out;
}

std::vector<RefEntry> extract_refs(const std::vector<ParagraphRecord>& paras,
                                   const docxutils::StyleMap& styles,
                                   std::span<const ParagraphExtra> extras) {
  return read_refs(paras, styles, extras).entries;
}

std::vector<std::string> paragraph_lines(pugi::xml_node paragraph) {
  using docxutils::is;
  using docxutils::WR;
  // Starts with one line so that back() is valid before any break; an empty paragraph gives one
  // empty line.
  std::vector<std::string> lines(1);
  docxutils::walk_elements(paragraph, [&](pugi::xml_node e) {
    if (is(e, WR + "t")) {
      lines.back() += docxutils::text_of(e);
    } else if (is(e.parent(), WR + "r")) {
      if (is(e, WR + "tab")) {
        lines.back() += ' ';
      } else if (is(e, WR + "br") || is(e, WR + "cr")) {
        lines.emplace_back();
      }
    }
    return true;
  });
  return lines;
}

RefList read_refs(const docxutils::Package& package) {
  const pugi::xml_node root = package.document().root();
  // The records, their labels, and the paragraphs' elements for the lines
  // of the reference entries: one walk.
  const docxutils::DocumentReading reading =
      docxutils::read_document(package, root, docxutils::Records::with_bare_scan);
  const std::vector<ParagraphRecord>& paras = reading.records;
  const docxutils::StyleMap styles = docxutils::style_map_or_empty(package);
  const std::vector<pugi::xml_node>& nodes = reading.scan.paras;
  // Only the paragraphs of the reference list need their lines; the
  // others are read by their records.
  const thesis::ThesisRoles roles = thesis::paragraph_roles(paras, styles, thesis::Variant::refs);
  std::vector<ParagraphExtra> extras;
  if (roles.reference_heading) {
    extras.resize(paras.size());
    // The loop indexes `nodes` by record index, so the shorter of the two bounds it.
    const std::size_t end = std::min(roles.reference_end.value_or(paras.size()), nodes.size());
    for (std::size_t i = *roles.reference_heading + 1; i < end; ++i) {
      if (roles.paragraphs[i].role == thesis::Role::reference_entry) {
        extras[i].lines = paragraph_lines(nodes[i]);
      }
    }
  }
  return read_refs(paras, styles, extras);
}

std::vector<RefEntry> extract_refs(const docxutils::Package& package) {
  return read_refs(package).entries;
}

}  // namespace dvn::ref_reformat
