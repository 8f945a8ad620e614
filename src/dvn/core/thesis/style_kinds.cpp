/*
 * Sorts a paragraph's style into contents or heading, asking the caller's set of heading ids first
 * and the name in the style map only after that.
 */
#include "dvn/core/thesis/style_kinds.hpp"

#include <string>

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::thesis {

bool is_toc_style(std::string_view style_id, const docxutils::StyleMap& styles,
                  const StyleIds& heading_sids) {
  if (style_id.empty() || heading_sids.contains(style_id)) return false;
  static const base::Regex toc_word(R"(^toc\b)", {.ignore_case = true});
  const docxutils::StyleEntry* entry = styles.find(style_id);
  // An unknown id and a nameless style both become the empty text, which none of the three
  // searches below finds, so they give false.
  const std::string name = entry != nullptr ? entry->name.value_or(std::string()) : std::string();
  return toc_word.search(name).has_value() || name.find("目录") != std::string::npos ||
         base::lower(name).find("table of contents") != std::string::npos;
}

bool is_toc_paragraph(std::string_view text, std::string_view style_id, bool toc_field,
                      const docxutils::StyleMap& styles, const StyleIds& heading_sids) {
  // heading_sids shields only the style test: a paragraph in a listed heading style still counts
  // as contents when toc_field is set or its text is residue.
  return toc_field || is_toc_residue(base::strip(text)) ||
         is_toc_style(style_id, styles, heading_sids);
}

bool is_heading_style(std::string_view style_id, const docxutils::StyleMap& styles,
                      const StyleIds& heading_sids) {
  if (style_id.empty()) return false;
  // Stands before the lookup, so a listed id counts even when the map lacks it.
  if (heading_sids.contains(style_id)) return true;
  // Unanchored, so "TOC Heading" with an unlisted id passes both this test and is_toc_style; a
  // caller that needs one answer depends on which it asks first.
  static const base::Regex heading_name("heading|标题", {.ignore_case = true});
  const docxutils::StyleEntry* entry = styles.find(style_id);
  return entry != nullptr && entry->name && heading_name.search(*entry->name);
}

}  // namespace dvn::thesis
