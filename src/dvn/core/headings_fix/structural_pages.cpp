/*
 * Applies the profile's page requirements to titles and page content, using the roles already
 * stored in the fix state. The main step gathers the title positions first, then treats the
 * stretch between one title and the next as that page's span. Two lookup functions decide which
 * requirement a paragraph gets, and an empty one means it is left alone. Results are appended to
 * the state's change list, so the order of the calls is the order of the records.
 */
#include "dvn/core/headings_fix/structural_pages.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/comments.hpp"
#include "dvn/core/headings_fix/format_change.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/page_lines.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;

namespace {

void add_keywords_notes(FixState& s) {
  // `facts` is read with the same index as `paras_list`, so the two must stay parallel.
  for (std::size_t i = 0; i < s.paras_list.size(); ++i) {
    if (s.facts[i].in_table) continue;
    const std::string_view t = base::strip(s.facts[i].text);
    if (!t.empty() && thesis::is_keywords_line(t)) {
      s.changes.push_back(note_record(kind::KEYWORDS_NOTE, s.paras_list[i]));
    }
  }
}

// Formats the content of the page whose title is paragraph `title`: the
// paragraphs after it, up to the next title, that the roles give to a page
// whose requirement the profile states.
void format_content(FixState& s, std::size_t title, std::size_t end) {
  for (std::size_t j = title + 1; j < end; ++j) {
    // The requirement comes from each paragraph's own role, not from the title's category, so a
    // paragraph in the span that belongs to no page gets an empty one and is passed over.
    const profile::LevelSpec spec = content_requirement(s, j);
    if (!spec.empty())
      format_if_needed(s.changes, s.paras_list[j], kind::STRUCTURAL, spec, s.chain,
                       s.manual_form());
  }
}

}  // namespace

profile::LevelSpec title_requirement(const FixState& s, std::size_t j) {
  const thesis::ParagraphRole& role = s.roles.paragraphs[j];
  if (role.role != thesis::Role::structural_title || role.category.empty()) return {};
  // A title requirement alone is not enough: when "abstract" is not stated, "abstract_title" is
  // ignored.
  if (s.profile.levels_requirement(role.category).empty()) return {};
  return s.profile.levels_requirement(std::string(role.category) + std::string(TITLE_SUFFIX));
}

profile::LevelSpec content_requirement(const FixState& s, std::size_t j) {
  const std::string_view page = s.roles.paragraphs[j].page;
  if (page.empty() || page == "appendix") return {};
  return s.profile.levels_requirement(page);
}

bool is_front_matter(std::string_view category) noexcept {
  return category == "abstract" || category == "keywords" || category == "en_abstract" ||
         category == "en_keywords";
}

void format_structural_pages(FixState& s) {
  const base::Json* levels = base::json_get(s.profile.json(), profile::key::LEVELS);
  if (levels == nullptr || !levels->is_object() || levels->empty()) return;
  if (s.add_comments) add_keywords_notes(s);

  // The titles of the pages, where the roles place them.
  std::vector<std::size_t> titles;
  for (std::size_t i = 0; i < s.paras_list.size(); ++i) {
    const thesis::ParagraphRole& role = s.roles.paragraphs[i];
    // Titles whose page has no requirement are gathered too, because they still end the span of
    // the page before them.
    if (role.role == thesis::Role::structural_title && !role.category.empty()) titles.push_back(i);
  }
  for (std::size_t k = 0; k < titles.size(); ++k) {
    const std::size_t index = titles[k];
    const std::string_view category = s.roles.paragraphs[index].category;
    // With titles at 5 and 20 and no requirement for the second, the first page still covers 6 to
    // 19, and the paragraphs after 20 are not visited for it.
    if (s.profile.levels_requirement(category).empty()) continue;
    const pugi::xml_node p = s.paras_list[index];
    const profile::LevelSpec title_spec = title_requirement(s, index);
    if (!title_spec.empty())
      format_if_needed(s.changes, p, kind::STRUCTURAL_TITLE, title_spec, s.chain, s.manual_form());
    // The note is recorded whether or not the title had a requirement of its own, and the early
    // continue keeps the appendix content from being formatted.
    if (category == "appendix") {
      s.changes.push_back(note_record(kind::APPENDIX_NOTE, p));
      continue;
    }
    // The end is exclusive, so the next title is never handled as content; the last page runs to
    // the end of the list.
    format_content(s, index, k + 1 < titles.size() ? titles[k + 1] : s.paras_list.size());
  }
}

}  // namespace dvn::headings_fix
