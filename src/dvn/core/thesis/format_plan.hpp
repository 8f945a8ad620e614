// Which paragraphs the fix formats, and by which requirement: decided once
// from the roles, for the fix that writes the formats and the check that
// names every paragraph the fix will change.
//
// By role:
//   heading            a heading of level 1 to 3, or deeper with a text
//                      number (as level 3's style), anywhere: its level's
//                      style, and its level's requirement (HeadingTarget);
//   body               body prose of the body region (with an inline
//                      equation or picture too), not the content of a
//                      structural page and not small print: the body
//                      requirement;
//   title              a structural title (摘要, Abstract, 目录, 致谢, 附录, the
//                      keywords line), before or after the reference list:
//                      the requirement of its category's title (title_key);
//   page               the content of the abstracts and the
//                      acknowledgement: its page's requirement, else the
//                      body's;
//   caption            a caption or note of the body region outside tables,
//                      holding no picture (a figure caption of at most
//                      FIGURE_CAPTION_MAX_CHARS): its category's
//                      requirement, where the profile states one (a line
//                      of the labels of a figure's parts, which stand
//                      under their pictures: its type alone);
//   reference_heading  the reference list's heading: as a title, under
//                      reference_heading;
//   reference_entry    the entries of the list: the requirement of
//                      reference, with the hanging indent of the tier of
//                      the entry's number (hanging_tiers); an entry that
//                      Word's list numbers hangs its label by a hanging
//                      indent, and where the school asks a first-line
//                      indent instead the list's indent stays and is left
//                      to the user (LeftToUser::list_indent).
// A title's requirement is its own where the profile states it; else,
// but for the keywords lines, the first stated of the abstract's, the
// acknowledgement's, the reference heading's and the appendix's title (a
// school sets its titles alike); else, without a profile, the general
// rules' heading requirement. The general rules state none for captions
// and reference entries. A line of the body region that a heading style
// puts in Word's outline and contents but that reads as a sentence
// (ParagraphRole::prose_in_heading_style) keeps its style, its number and
// its level and is not formatted: whether it is a heading is the author's
// to say (LeftToUser::prose_in_heading_style). A template line (no text of
// the thesis: template_lines.hpp) keeps its style and its format.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::thesis {

// Beyond this many characters a figure caption reads as prose.
inline constexpr std::size_t FIGURE_CAPTION_MAX_CHARS = 60;

// The key of the requirement of the title of a page's category: its name
// followed by "_title" (abstract_title), reference_heading for the
// reference list.
std::string title_key(std::string_view category);

enum class Treatment : unsigned char {
  heading,
  body,
  title,
  page,
  caption,
  reference_heading,
  reference_entry,
};

// What the fix does with the headings of one level: the style it gives
// them and the requirement they are formatted by (nullptr: the style
// alone).
struct HeadingTarget {
  std::string style;
  const profile::Requirement* requirement = nullptr;
};

struct PlanInputs {
  const ThesisRoles& roles;
  const std::vector<docxutils::ParagraphScan>& facts;
  const profile::Requirements& requirements;
  // Levels 1 to 3; a level without a style is left as it is.
  std::array<HeadingTarget, 3> headings{};
  // The small print next to tables and pictures, which keeps its size:
  // one flag per paragraph, or empty.
  std::vector<bool> small_print{};
};

// How the fix formats one paragraph.
struct Formatting {
  Treatment treatment = Treatment::body;
  // What it must show; never null (the empty requirement for a heading
  // that only takes its style).
  const profile::Requirement* requirement = nullptr;
  // The paragraph style it is given: nullopt keeps its own; empty
  // removes it.
  std::optional<std::string> style;
  // A heading's level; the category of a title, a page or a caption.
  int level = 0;
  std::string_view category;
  // What the school asks where the fix formats by less of it (`requirement`
  // without the indent of a reference entry that Word's list numbers and
  // hangs: LeftToUser::list_indent); else nullptr.
  const profile::Requirement* asked = nullptr;
  // Its own style is the one it is given, and the fix puts the school's
  // definition in that style's place: the paragraph shows otherwise
  // although its style id stays.
  bool redefined = false;

  // Whether it gives a paragraph whose own style is `current` (nullopt:
  // it names none) another one, or another definition of it.
  bool restyles(std::optional<std::string_view> current) const noexcept {
    return style && (redefined || current.value_or("") != *style);
  }
};

// How the reports name what a paragraph is formatted as: 一级标题 to 三级
// 标题 (标题 below), 正文, 结构页标题, 结构页正文, 题注, 表/图注, 参考文献标题,
// 参考文献条目.
std::string_view formatting_label(const Formatting& f) noexcept;

// What the fix leaves to the user in a paragraph, for the check to name.
enum class LeftToUser : unsigned char {
  none,
  // A sentence in a heading style (ParagraphRole::prose_in_heading_style),
  // which the fix does not format.
  prose_in_heading_style,
  // A reference entry that Word's list numbers, for which the school asks
  // a first-line indent: its label hangs by the list's indent, which the
  // fix does not write over (Formatting::asked holds what is asked).
  list_indent,
};

class FormatPlan {
 public:
  FormatPlan() = default;
  explicit FormatPlan(const PlanInputs& in);
  FormatPlan(const FormatPlan&) = delete;
  FormatPlan& operator=(const FormatPlan&) = delete;
  FormatPlan(FormatPlan&&) noexcept = default;
  FormatPlan& operator=(FormatPlan&&) noexcept = default;

  std::size_t size() const noexcept { return paragraphs_.size(); }
  // How paragraph `i` is formatted, or nullptr where the fix leaves its
  // format as it is.
  const Formatting* at(std::size_t i) const noexcept {
    return i < paragraphs_.size() && paragraphs_[i] ? &*paragraphs_[i] : nullptr;
  }
  // Paragraph `i`, formatted, shows its own style redefined
  // (Formatting::redefined).
  void set_redefined(std::size_t i) noexcept {
    if (i < paragraphs_.size() && paragraphs_[i]) paragraphs_[i]->redefined = true;
  }
  // The paragraphs after the reference list, outside tables and the
  // appendix, that the plan does not format: a hanging indent of their
  // own, which the reference entries' style left them, is taken away.
  bool after_references(std::size_t i) const noexcept {
    return i < after_references_.size() && after_references_[i];
  }
  // What the fix leaves to the user in paragraph `i`.
  LeftToUser left_to_user(std::size_t i) const noexcept {
    return i < left_to_user_.size() ? left_to_user_[i] : LeftToUser::none;
  }

 private:
  const profile::Requirement* own(profile::Requirement r);

  std::vector<std::optional<Formatting>> paragraphs_;
  std::vector<bool> after_references_;
  std::vector<LeftToUser> left_to_user_;
  // The requirements made for one paragraph (a reference tier's).
  std::deque<profile::Requirement> owned_;
};

// The number of digits of the number that opens a reference entry: an
// optional bracket, one to four digits, an optional closing bracket and
// separator ("[12]" 2, "（3）" 1, "007." 3, "2019年" 4); nullopt without one.
std::optional<int> ref_number_digits(std::string_view text);

// The requirement of a reference entry whose text (or list label) is
// `text`: `base` with the hanging indent of its tier (base.tiers): the
// first row for an entry without a number, else the row of the number's
// width, else the last; `base` itself without tiers.
profile::Requirement entry_requirement(std::string_view text, const profile::Requirement& base);

// Whether the paragraph `p`, scanned as `f`, hangs by an indent of its
// own (a w:ind of its w:pPr whose w:hanging or w:hangingChars is not 0; a
// value that is no whole number counts as one), holds text and is no list
// item: what the fix takes away from a paragraph after the reference list
// (FormatPlan::after_references).
bool hangs_by_itself(pugi::xml_node p, const docxutils::ParagraphScan& f);

}  // namespace dvn::thesis
