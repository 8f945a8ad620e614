// Which body paragraphs are table and figure captions, English second
// captions, or the note and source lines under tables and figures.
//
// A candidate is located by its place next to a body-level table or
// picture paragraph and claimed only when its wording confirms it:
// ordinary prose before or after a table or figure is never claimed (a
// caption missed is better than a paragraph mislabelled).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/core/docxutils/document_scan.hpp"

namespace dvn::thesis {

// The categories of a claimed paragraph, under which the profile states
// its requirement: a caption before a table, or an English or continued
// caption after one; a caption after a picture paragraph, or an English
// caption after that one; a note or source line after a table, or after a
// figure caption.
namespace caption_category {
inline constexpr std::string_view TABLE = "table";
inline constexpr std::string_view FIGURE = "figure";
inline constexpr std::string_view TABLE_NOTE = "table_note";
inline constexpr std::string_view FIGURE_NOTE = "figure_note";
}  // namespace caption_category

// The caption wordings, over Unicode text (\d any decimal digit, \s any
// white space), ignoring case, anchored at the start of the text: an
// optional 续, then 表 and a digit, "Table", blanks and a digit, or "Tab",
// an optional "." and a digit ("Table3" does not match, "Tab.3" does); the
// same with 图, "Figure" and "Fig", without 续. Prose that mentions a table
// or figure ("如表3-1所示", "…见 表1-1 ，可以看出…") never matches.
inline constexpr std::string_view CAP_TABLE_RE = R"(^(?:续\s*)?(?:表\s*\d|Table\s+\d|Tab\.?\s*\d))";
inline constexpr std::string_view CAP_FIGURE_RE = R"(^(?:图\s*\d|Figure\s+\d|Fig\.?\s*\d))";
// A line of the labels of a figure's parts, anchored at the start of the
// text: a lower-case Latin letter in parentheses, ASCII or full-width,
// blanks allowed inside (「(a) 原图」, 「（b）」); "(1)" and "(A)" do not
// match.
inline constexpr std::string_view SUBFIGURE_LABELS_RE = R"(^[(（]\s*[a-z]\s*[)）])";
// An English second caption: the word Tab, Tab., Table, Fig, Fig. or
// Figure at the start ("Tablet" and "Tabs" do not match).
inline constexpr std::string_view EN_TBL_START_RE = R"(^\s*(?:Tab\.?|Table)\b)";
inline constexpr std::string_view EN_FIG_START_RE = R"(^\s*(?:Fig\.?|Figure)\b)";

// The wordings of a note or source line, tested in this order (each colon
// form full-width and ASCII; the English words in the two casings shown).
inline constexpr std::array<std::string_view, 14> NOTE_KEYWORDS = {
    "资料来源", "数据来源", "来源：",  "来源:",  "注：",  "注:",    "Source：",
    "Source:",  "source：", "source:", "Note：", "Note:", "note：", "note:"};

// True when the text, stripped, begins with a table caption's wording
// (CAP_TABLE_RE), or with a figure caption's (CAP_FIGURE_RE). The one test
// of a caption's wording: the claims below and the roles ask it alike.
bool is_table_caption_text(std::string_view text);
bool is_figure_caption_text(std::string_view text);
// True when the text, stripped, begins with the label of a figure's part
// (SUBFIGURE_LABELS_RE).
bool is_subfigure_labels_text(std::string_view text);

// What the first non-empty paragraph after a table (`is_table`) or after a
// figure caption is, from its stripped text: TABLE when it begins with an
// English table word (EN_TBL_START_RE) or with "续表" or "续 表"; FIGURE
// when it begins with an English figure word; else a note (TABLE_NOTE or
// FIGURE_NOTE) when any of NOTE_KEYWORDS occurs anywhere in it; else
// nullopt (prose, and an empty text). The result views a literal.
std::optional<std::string_view> classify_after_caption(std::string_view text, bool is_table);

// The claimed paragraphs of `scan`, by paragraph index with their category,
// in the order of their first claim. For each entry of the body flow in
// order:
//  * a table claims the nearest non-empty paragraph before it as TABLE
//    when its wording is a table caption, and then the nearest non-empty
//    paragraph after it as classify_after_caption says;
//  * a picture paragraph looks at the nearest non-empty paragraph after
//    it; when that is a figure caption it is claimed as FIGURE, and the
//    nearest non-empty paragraph after the caption as
//    classify_after_caption says (not a table); when it is a line of the
//    labels of the figure's parts (is_subfigure_labels_text), or the first
//    of several such lines one after the other (with the pictures they
//    label between them), and the nearest non-empty paragraph after them
//    a figure caption, the lines and the caption are claimed as FIGURE,
//    and the paragraph after the caption as before;
//    otherwise nothing after the picture is examined.
// "Nearest non-empty" passes over tables, other entries and paragraphs
// whose text is white space (pictures without text), with no limit of
// distance; a picture paragraph never claims itself. A later claim
// replaces an earlier one's category and keeps its place (the caption of
// the next table wins over a note of the table before). Only body-level
// tables, pictures and paragraphs take part.
std::vector<std::pair<std::size_t, std::string_view>> claim_captions(
    const docxutils::DocumentScan& scan);

}  // namespace dvn::thesis
