// Where the reference list of a thesis lies: its heading, and the first
// paragraph after it. The fix and the reference re-setting both ask here,
// so that they format and re-set the same paragraphs.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dvn::thesis {

// The titles of a reference list, lower-cased and without white space.
inline constexpr std::array<std::string_view, 12> REFERENCE_TITLES = {
    "参考文献",     "主要参考文献",   "参考资料",   "主要参考资料",
    "参考书目",     "引用文献",       "references", "reference",
    "bibliography", "bibliographies", "workscited", "literaturecited"};

// Whether `text` is, as a whole, the title of a reference list. Spaces, a
// trailing colon (: or ：) and a leading chapter number (第七章, or
// ^第?[0-9一二三四五六七八九十百]+[.、\s]*) are removed first; what is
// left must be one of REFERENCE_TITLES, compared without case and without
// white space, optionally followed by its other-language name in brackets
// (参考文献（References）, References (参考文献)). A sentence that begins
// with such a title (参考文献[3]提出了…) is none.
bool is_reference_title(std::string_view text);

// At most this many characters of words may stand before a reference
// list's title (「已查阅的主要参考文献」).
inline constexpr std::size_t MAX_WORDS_BEFORE_REFERENCE_TITLE = 8;

// Whether `text`, read as is_reference_title reads it, is not itself one
// of REFERENCE_TITLES but ends in one after 1 to MAX_WORDS_BEFORE_REFERENCE_TITLE characters
// that are neither digits, punctuation nor symbols (「5.已查阅的主要参考文献」,
// 「本章参考文献」): a title only over a list that opens entries.
bool is_worded_reference_title(std::string_view text);

// The title of a section that may follow a reference list: with its white
// space removed at most 24 characters, optionally numbered, and beginning
// with 结论, 致谢, 附录, 目录, 摘要, abstract, conclusion, acknowledg,
// appendix, reference or bibliograph (without case). A second title line
// ("References" under "参考文献") is such a title too.
bool is_section_title_after_list(std::string_view text);

// The number of a reference entry that a list label shows: a label
// "[n]", "[n].", "n.", "(n)" or "（n）" (blanks around allowed) gives the digits of
// n, as ASCII digits without leading zeros ("[07]" gives "7"); any other
// label (a bullet, "1)", "a.") none. A paragraph of the reference list
// whose list numbering shows such a label opens an entry with that number.
std::optional<std::string> entry_label_number(std::string_view label);

// What the search needs to know of one paragraph, as the caller's reading
// of the document has it.
struct ReferenceLine {
  std::string_view text;     // the paragraph's text, stripped
  bool passed_over = false;  // empty, a text box's paragraph or contents residue
  bool contents = false;     // a contents line (by its text or its style)
  bool in_table = false;
  // The paragraph reads as a heading by its role: a heading style or an
  // outline level, or a chapter number, its text no prose.
  bool heading = false;
  // The paragraph opens a numbered entry: its text begins with a typed
  // "[n]", or its list label numbers one (entry_label_number).
  bool entry = false;
};

struct ReferenceBounds {
  std::optional<std::size_t> heading;  // the reference heading
  std::optional<std::size_t> end;      // the first paragraph after the list
};

// The reference list among `lines`: its heading is the first line that is
// neither passed over nor a contents line, whose text is_reference_title
// or is_worded_reference_title accepts and whose list opens an entry (the
// first line is_reference_title accepts when no list opens one); the list ends at the first line
// after it that is not passed over and not in a table (table text is no entry, but the list goes on
// after the table), that opens no entry, and that is a structural title
// (is_section_title_after_list, a lettered appendix, or with at most 24 characters besides white
// space is_structural_title or a title of the pages that follow a reference list: REF_END's 攻读,
// 后记, 个人简历, 作者简介, 声明, … in its text without white space) or reads as a heading. No
// heading: both empty; a list that runs to the end of the document: no end.
ReferenceBounds find_reference_list(std::span<const ReferenceLine> lines);

}  // namespace dvn::thesis
