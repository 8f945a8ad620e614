// The Word comments that explain a fix to the user: one comment per change
// that names a paragraph, written after every formatting pass, and the
// removal of the comments that an earlier fix left behind, so that a thesis
// fixed twice carries one set of them.
//
// The program writes two kinds of comment: hint comments (the kinds that
// ChangeRecord::is_hint() names) by docxutils::HINT_COMMENT_AUTHOR, and
// change comments by docxutils::DEFAULT_COMMENT_AUTHOR. It knows its own
// comments by their author alone and never touches a comment by anyone
// else (the school's template comments, a supervisor's remarks).
//
// The fix calls strip_our_comments and then apply_comments on the package
// whose main-part tree it edits; both work on the package's trees, which
// Package::save writes.
#pragma once

#include <cstddef>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/headings_fix/change_record.hpp"

namespace dvn::headings_fix {

// The comment text of one change record, chosen by its kind:
//   heading: "标题样式：OLD → NEW，套样式后可生成目录", OLD the record's
//     old text or "（无样式）" when empty, NEW its new_name, else its new
//     text when that is empty;
//   body: "正文格式：按模板统一字体/字号/缩进/行距";
//   image, reference, reference_heading: "图片处理：", "参考文献条目：",
//     "参考文献标题：" followed by new_name, or the new text when empty;
//   numbering: new_name, else the new text, which name the label written
//     (「自动编号「（1）」已转为正文文字」), else "自动编号已转为正文文字";
//   punctuation: "标点修正：半角→全角（N处）", N the count (0 when unset);
//   table_caption, figure_caption, table_note, figure_note: "题注格式：按模板修正";
//   suspected_caption: its note when that holds a non-empty text, else
//     "此段紧邻表格/图片且字号较小，可能是题注或来源说明，已保留原格式，请确认";
//   appendix_note, keywords_note: the hints on the appendix body and on
//     the keywords label;
//   every other kind: "格式修正：按模板调整".
std::string comment_text_for_change(const ChangeRecord& c);

// True when a comment by `author` is one of the program's own, for the
// base name `base`: the author equals it or begins with it followed by "·"
// ("Dorvane2" is someone else's). An empty `base` means
// docxutils::DEFAULT_COMMENT_AUTHOR.
bool is_our_comment_author(std::string_view author, std::string_view base = {});

// Removes the program's own comments (is_our_comment_author with `author`
// as the base name) that hold a w:id: their w:comment elements from the
// package's comments part, and from `root` (the package's main-part tree)
// every w:commentRangeStart, w:commentRangeEnd and w:commentReference that
// carries one of their ids, wherever it stands. The run that held a
// reference stays, with its properties and its other content, unless
// nothing but its properties is left (it goes then). Every other
// comment and anchor stays byte for byte.
//
// Returns the number of comments removed. Without a comments part, with
// one that cannot be read or parsed, or without any comment of ours, it
// returns 0 and changes nothing (the comments part is not counted as
// changed). Throws docxutils::XmlError only when an edit of the tree fails.
std::size_t strip_our_comments(docxutils::Package& package, pugi::xml_node root,
                               std::string_view author = {});

// Adds one comment, anchored on the whole paragraph (add_comment_marker)
// and dated `date`, for each record of `changes` that names a paragraph,
// in record order; returns how many it added. The texts are
// comment_text_for_change; hints are written by the hint author and
// initials (docxutils::HINT_COMMENT_AUTHOR), every other change by the
// default author and initials. A hint whose text equals the whole text of a comment already
// anchored in its paragraph (in the comments part as it stands before this
// call) is passed over; change comments are never compared.
//
// Ids are docxutils::NewCommentIds over the source package's comments part,
// so no comment of the source, one just stripped included, has its id
// reused, and every id stays within 0 to 2^31 - 1; a record passed over
// takes none.
//
// Without any record that names a paragraph it returns 0 and leaves the
// package as it is. Otherwise the package gets its comments part,
// registered (Package::add_part). Throws docxutils::ZipError or XmlError
// when the source's comments part (or one of the registry parts) is
// damaged or does not parse; no comment is added then.
std::size_t apply_comments(docxutils::Package& package, std::span<const ChangeRecord> changes,
                           std::time_t date);

}  // namespace dvn::headings_fix
