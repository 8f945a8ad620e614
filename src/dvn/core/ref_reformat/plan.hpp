// What becomes of each reference entry in the re-set document, decided
// before anything is written.
//
// An entry whose new text equals its old one and that carries no hint is
// left alone. A changed entry is rewritten only when its paragraph holds
// nothing but plain runs of text and markup that carries no text (proofing
// marks, rendered page breaks, bookmarks, permission ranges, comment
// ranges and comment references), no page or column break, and runs that
// agree in being hidden and raised or lowered; the rewrite then loses no
// content and changes no look. An entry whose paragraph holds a hyperlink,
// a field, a note reference, a drawing, tracked changes, a content control
// or any other content, a page or column break, or runs hidden or set as
// super- or subscript where others are not, an entry continued over
// several paragraphs, and an entry that shares its paragraph with others,
// keep their text and get a comment that suggests the new text instead. A
// hinted entry whose text did not change keeps its text (and its
// formatting) and gets its hint as a comment.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/ref_reformat/reformat.hpp"

namespace dvn::ref_reformat {

// The comment on an entry rewritten without a hint.
inline constexpr std::string_view CLEAN_NOTE =
    "此条已按 GB/T 7714 规范化标点与空格，文献内容未改动（如需逐处对照见修改明细）";
// What the comment on an entry that could not be rewritten says before its
// new text.
inline constexpr std::string_view SUGGEST_PREFIX = "建议按 GB/T 7714 改为：";
// The report's notes on changed entries whose text was left as it was.
inline constexpr std::string_view NOTE_RICH_CONTENT =
    "此条含超链接、域或脚注等，正文未改动，修改建议见批注";
inline constexpr std::string_view NOTE_CONTINUED = "此条跨多段，正文未改动，修改建议见批注";
inline constexpr std::string_view NOTE_PAGE_BREAK =
    "此条含分页符或分栏符，正文未改动，修改建议见批注";
inline constexpr std::string_view NOTE_MIXED_LOOK =
    "此条文字的隐藏或上下标格式不一，正文未改动，修改建议见批注";
inline constexpr std::string_view NOTE_SEVERAL_ENTRIES =
    "此段含多条文献，正文未改动，请每条分为一段，修改建议见批注";
// The comment on a paragraph that holds several entries, besides the
// suggestions for each.
inline constexpr std::string_view SPLIT_NOTE =
    "此段含多条参考文献（以换行分隔），请将每条分为单独一段后再重排；本段正文未改动";

enum class EntryAction {
  keep,     // already in form and no hint: untouched, no comment
  rewrite,  // the paragraph's text becomes the new text, with a comment
  comment,  // the text stays as it is; a comment only
};

// Why an entry gets a comment but no rewrite.
enum class CommentReason {
  none,             // kept or rewritten
  unchanged_hint,   // the text is already the new text, but a hint remains
  rich_content,     // the paragraph holds more than plain runs (first_untouchable)
  continued,        // the entry continues in following paragraphs
  page_break,       // the paragraph holds a page or column break
  mixed_look,       // its text runs differ in w:vanish, w:specVanish or w:vertAlign
  several_entries,  // the paragraph holds other entries too
};

struct EntryPlan {
  EntryAction action = EntryAction::keep;
  CommentReason reason = CommentReason::none;

  friend bool operator==(const EntryPlan&, const EntryPlan&) = default;
};

// True when the body of the result's new text (without its number mark,
// trimmed) differs from its old text. The number marks are not compared:
// "[07] x" whose new text is "[7] x" is unchanged.
bool text_changed(const RefResult& result);

// The first element of the w:p `paragraph`, in document order, that a
// rewrite of its text would lose, double or break; a null node when there
// is none. Allowed are the paragraph's w:pPr, w:proofErr, bookmarks,
// permission ranges, comment ranges, and direct w:r runs that hold only
// w:rPr, w:t, w:tab, w:br, w:cr and w:lastRenderedPageBreak, or only w:rPr
// and w:commentReference (the reference of an earlier comment). Anything
// else stands in the way: a hyperlink, a simple or complex field, a
// footnote or endnote reference, a drawing or picture, a symbol or special
// hyphen, a content control, a smart tag, a math zone, elements of other
// namespaces, and any tracked change (inserted, deleted or moved content,
// changed run or paragraph properties), in the paragraph properties too.
pugi::xml_node first_untouchable(pugi::xml_node paragraph);

// The first w:br of a direct run of `paragraph` that breaks the page or
// the column (w:type "page" or "column"), or a null node.
pugi::xml_node page_or_column_break(pugi::xml_node paragraph);

// Whether the direct runs of `paragraph` that hold text (a w:t, w:tab,
// w:br or w:cr) differ in what their own w:rPr says of w:vanish,
// w:specVanish (on or off) or w:vertAlign (its value, "baseline" without
// one).
bool runs_differ_in_look(pugi::xml_node paragraph);

// The plan for one entry: `paragraphs` are its w:p elements, the numbered
// one first and then its continuation paragraphs (RefEntry); `result` is
// its re-rendered text; `shared` tells that its numbered paragraph holds
// other entries too. A changed entry is tried in this order: shared,
// continued, rich content (first_untouchable), page break, mixed look;
// else it is rewritten. Throws std::invalid_argument when `paragraphs` is
// empty.
EntryPlan plan_entry(std::span<const pugi::xml_node> paragraphs, const RefResult& result,
                     bool shared = false);

// The Word comment that the entry gets under `plan`: none when it is kept;
// for a rewrite the hint, or CLEAN_NOTE without one; for an unchanged
// hinted entry the hint; for an entry left unchanged for its content or
// any other reason, SUGGEST_PREFIX and the new text, after the hint and
// "；" when there is one.
std::optional<std::string> comment_text(const EntryPlan& plan, const RefResult& result);

// The report's note on an entry under `plan` (the NOTE_ of its reason), or
// none.
std::optional<std::string_view> report_note(const EntryPlan& plan);

}  // namespace dvn::ref_reformat
