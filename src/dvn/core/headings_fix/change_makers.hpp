// The change records of each kind, with the values that the fix run and
// its passes put into them. Texts are cut here, once: the change list and
// the change report print them as they are.
//
// Every maker takes the changed paragraph (a w:p of the tree, kept by
// identity in `para`) except margin_record. Texts that describe the state
// before a change (`old_fmt`, `old_style`) are taken by the caller before
// it changes the paragraph; the excerpt of the paragraph's text is taken
// here, and no writer changes text except the punctuation pass, whose
// record shows the text after the replacement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/headings_fix/margins.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/punctuation.hpp"

namespace dvn::headings_fix {

// A detected heading whose style or formatting was corrected: the excerpt
// of 60 characters, `level` 1 to 4, `old` the style id before the change
// or "（无/自定义样式）" when it had none or an empty one, `new` the
// applied style id, `new_name` its display name, `conf` the confidence of
// the heading detection.
ChangeRecord heading_record(pugi::xml_node p, std::int64_t level, double conf,
                            const std::optional<std::string>& old_style, std::string_view new_style,
                            std::string_view new_name);

// A paragraph formatted with a requirement, `written` the properties the
// writer wrote (Written::before): the excerpt of 50 characters, `old` the
// values the paragraph showed (thesis::shown_words), `new` and `new_name`
// those asked for (thesis::required_words), `deviations` them all. `kind`
// and its confidence: "body" 1.0; "table_caption", "figure_caption",
// "table_note", "figure_note", "structural_title" and "structural" 0.9;
// "reference_heading" and "reference" 0.95. A "body" record carries a
// null `note`. Throws std::invalid_argument for any other kind.
ChangeRecord format_record(std::string_view kind, pugi::xml_node p,
                           const std::vector<thesis::Deviation>& written);

// The blanks `typed` ('\t' for a tab) taken from the start of the text of
// `p`, which the reader counted into its indent: kind "typed_indent", the
// excerpt of 50 characters, `old` 「段首键入 N 个空白」 (N the blanks; 「空白或
// 制表符」 with a tab among them), `new` and `new_name` 「已删除，缩进由段落
// 格式给出」, confidence 1.0.
ChangeRecord typed_indent_record(pugi::xml_node p, std::string_view typed);

// A short small-type paragraph next to a table or picture, left as it is
// (confidence 0.6). `size_half_pt` is the paragraph's explicit size
// (thesis::explicit_font_size), `body_sz_half_pt` the body requirement's size;
// both show in whole points, half-points halved with the fraction dropped
// (a missing size counts as 0). `old` is "原格式保留（字号%dpt）", or
// "原格式保留" without a size or with size 0; `note` asks the user to
// confirm.
ChangeRecord suspected_caption_record(pugi::xml_node p, std::optional<std::int64_t> size_half_pt,
                                      std::int64_t body_sz_half_pt);

// A record that changes nothing and carries a Word comment: kind
// "keywords_note" or "appendix_note", the excerpt of 50 characters, empty
// `old`, `new` and `new_name`, confidence 0.9. Throws std::invalid_argument
// for any other kind.
ChangeRecord note_record(std::string_view kind, pugi::xml_node p);

// A paragraph after the reference list whose hanging indent was removed:
// kind "reference", `old` "悬挂缩进（v1.3.4遗留）", `new` and `new_name`
// "已清除悬挂缩进", confidence 0.9.
ChangeRecord hanging_cleanup_record(pugi::xml_node p);

// One page margin that changed: text "%s边距" with the side label (the
// gutter's label 「装订线」 alone), `old`
// and `new` the displays of the change, confidence 1.0, no paragraph.
ChangeRecord margin_record(const MarginChange& change);

// A normalised picture paragraph: the excerpt of 40 characters or
// "（图片段落）" without text, `old` "原始图片格式", `new` and `new_name`
// the labels of the steps taken joined with " / ", confidence 0.9.
ChangeRecord image_record(pugi::xml_node p, const std::vector<std::string>& steps);

// Punctuation replaced in the paragraph at `para_index` (its position
// among all w:p of the document): the excerpt of 40 characters of the
// text after the replacement, `old` "半角标点", `new` and `new_name` the
// summary of `counts`, confidence 0.9, `count` their total.
ChangeRecord punctuation_record(pugi::xml_node p, std::size_t para_index,
                                thesis::PunctCounts counts);
// The same with the paragraph's text after the replacement already read.
ChangeRecord punctuation_record(pugi::xml_node p, std::size_t para_index,
                                thesis::PunctCounts counts, std::string_view text_after);

// List numbering of a body paragraph turned into text, its label `label`
// written before the text: the excerpt of 40 characters of the text
// without the label, or "（空段）" without text, `old` "自动编号(numPr)",
// `new` and `new_name` 「自动编号「LABEL」已转为正文文字」, confidence 0.95.
ChangeRecord numbering_record(pugi::xml_node p, std::string_view label);

}  // namespace dvn::headings_fix
