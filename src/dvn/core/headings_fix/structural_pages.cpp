#include "dvn/core/headings_fix/structural_pages.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/headings_fix/body_flow.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/comments.hpp"
#include "dvn/core/headings_fix/format_change.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;

namespace {

// A structural title taken: its paragraph index, category, the page's
// requirement and the paragraph.
struct StructTitle {
  std::size_t index;
  std::string_view category;
  profile::LevelSpec spec;
  pugi::xml_node p;
};

// A line of a table of contents, by its style or its field; such a line is
// never a title and never content. Paragraph i's field instructions are
// as the set-up read them (no stage before changes them); its style is
// read from the tree, since the heading loop may have restyled it.
bool is_contents_para(const FixState& s, std::size_t i) {
  return s.read.toc_field[i] ||
         is_toc_style(cur_style_id(s.paras_list[i]).value_or(std::string()), s.regions.styles_map);
}

// A line that ends the content of a page: a heading, the reference
// heading, another structural title or a keywords line.
bool ends_page(std::string_view text) {
  const std::optional<int> level = thesis::detect_heading(text).level;
  return (level && *level >= 1 && *level <= 6) || thesis::is_reference_heading(text) ||
         thesis::classify_structural_title(text).has_value() || is_keywords_line(text);
}

// The stripped text of paragraph i as the set-up read it: this stage
// changes formatting only.
std::string_view stripped_text(const FixState& s, std::size_t i) {
  return base::strip(s.read.texts[i]);
}

void add_keywords_notes(FixState& s) {
  for (std::size_t i = 0; i < s.paras_list.size(); ++i) {
    const pugi::xml_node p = s.paras_list[i];
    if (s.regions.tbl_ps.contains(p)) continue;
    const std::string_view t = stripped_text(s, i);
    if (!t.empty() && is_keywords_line(t)) s.changes.push_back(note_record(kind::KEYWORDS_NOTE, p));
  }
}

std::vector<StructTitle> find_titles(const FixState& s) {
  const Regions& r = s.regions;
  std::vector<StructTitle> titles;
  bool seen_en_abstract = false;
  for (std::size_t i = 0; i < s.paras_list.size(); ++i) {
    const pugi::xml_node p = s.paras_list[i];
    if (r.tbl_ps.contains(p) || is_contents_para(s, i)) continue;
    const std::string_view t = stripped_text(s, i);
    if (t.empty()) continue;
    const std::optional<std::string_view> cat =
        thesis::classify_structural_title(t, seen_en_abstract);
    if (!cat) continue;
    if (*cat == "en_abstract") seen_en_abstract = true;
    profile::LevelSpec spec = s.profile.levels_requirement(*cat);
    if (spec.empty()) continue;
    const bool placed = is_front_matter(*cat) ? (!r.first_chap || i < *r.first_chap)
                                              : (!r.ref_start || i > *r.ref_start);
    if (placed) titles.push_back(StructTitle{i, *cat, std::move(spec), p});
  }
  return titles;
}

// The end (exclusive) of the content of the page whose title is titles[k].
std::size_t span_end(const FixState& s, const std::vector<StructTitle>& titles, std::size_t k) {
  const std::optional<std::size_t> first_chap = s.regions.first_chap;
  const std::size_t next = k + 1 < titles.size() ? titles[k + 1].index : s.paras_list.size();
  if (!is_front_matter(titles[k].category)) return next;
  std::size_t end = k + 1 < titles.size() ? next : first_chap.value_or(s.paras_list.size());
  if (first_chap && end > *first_chap) end = *first_chap;
  return end;
}

void format_content(FixState& s, const StructTitle& title, std::size_t end) {
  for (std::size_t j = title.index + 1; j < end; ++j) {
    const pugi::xml_node p = s.paras_list[j];
    if (s.regions.tbl_ps.contains(p) || is_contents_para(s, j)) continue;
    const std::string_view t = stripped_text(s, j);
    if (t.empty() || s.regions.holds_image(p)) continue;
    if (ends_page(t)) return;
    format_if_needed(s.changes, p, kind::STRUCTURAL, title.spec);
  }
}

}  // namespace

bool is_front_matter(std::string_view category) noexcept {
  return category == "abstract" || category == "keywords" || category == "en_abstract" ||
         category == "en_keywords";
}

void format_structural_pages(FixState& s) {
  const base::Json* levels = base::json_get(s.profile.json(), profile::key::LEVELS);
  if (levels == nullptr || !levels->is_object() || levels->empty()) return;
  if (s.add_comments) add_keywords_notes(s);

  const std::vector<StructTitle> titles = find_titles(s);
  for (std::size_t k = 0; k < titles.size(); ++k) {
    const StructTitle& title = titles[k];
    const profile::LevelSpec title_spec =
        s.profile.levels_requirement(std::string(title.category) + std::string(TITLE_SUFFIX));
    if (!title_spec.empty()) {
      format_if_needed(s.changes, title.p, kind::STRUCTURAL_TITLE, title_spec);
    }
    if (title.category == "appendix") {
      s.changes.push_back(note_record(kind::APPENDIX_NOTE, title.p));
      continue;
    }
    if (title.category == "keywords" || title.category == "en_keywords") continue;
    format_content(s, title, span_end(s, titles, k));
  }
}

}  // namespace dvn::headings_fix
