// The key names of a format profile's JSON, for every reader and writer of
// them. The names are those of the file that the window edits and that
// users keep, so they never change; one constant per name keeps a reader
// from looking up a key that no writer writes. The category keys (the keys
// of `levels` and `spec.cats`) are in categories.hpp, the margin keys of
// `spec.page` in page_spec.hpp.
#pragma once

#include <string_view>

namespace dvn::profile::key {

// --- the top level, in the order in which an extraction writes it ----------
inline constexpr std::string_view SOURCE = "source";
inline constexpr std::string_view HEADINGS = "headings";
inline constexpr std::string_view HEADING_STYLES = "headingStyles";
inline constexpr std::string_view BODY = "body";
inline constexpr std::string_view LEVELS = "levels";
inline constexpr std::string_view PAGE = "page";
inline constexpr std::string_view TABLES = "tables";
inline constexpr std::string_view REF_EXAMPLE = "refExample";
inline constexpr std::string_view SPEC = "spec";
inline constexpr std::string_view COMMENT_COUNT = "comment_count";
// Where the sample paragraphs of a role disagreed and the style's value
// stands: levels key → requirement keys.
inline constexpr std::string_view SHOWN_DISAGREEMENTS = "shownDisagreements";
// Written by the window's manual form alone: the profile states what the
// student typed, not what a template holds.
inline constexpr std::string_view MANUAL = "manual";

// --- the margins: the template's body section under PAGE (PageMargins,
// twips as text; a profile of an older version holds its first section),
// the centimetres of the comments or the manual form under `spec.page`
// (PageSpec, whose keys in order are PAGE_SPEC_KEYS), and beside them there
// the twips of a side corrected in the confirmation window -----------------
inline constexpr std::string_view TOP = "top";
inline constexpr std::string_view BOTTOM = "bottom";
inline constexpr std::string_view LEFT = "left";
inline constexpr std::string_view RIGHT = "right";
inline constexpr std::string_view TOP_CM = "top_cm";
inline constexpr std::string_view BOTTOM_CM = "bottom_cm";
inline constexpr std::string_view LEFT_CM = "left_cm";
inline constexpr std::string_view RIGHT_CM = "right_cm";
inline constexpr std::string_view HEADER_CM = "header_cm";
inline constexpr std::string_view FOOTER_CM = "footer_cm";

// --- the comment section `spec` (also COMMENT_COUNT and PAGE) ---------------
inline constexpr std::string_view AUTHORITATIVE_SOURCE = "authoritative_source";
inline constexpr std::string_view NOTE = "note";
inline constexpr std::string_view CATS = "cats";
// Where the template's comments of one category disagreed: a list of
// {category, aspect, rule, taken, comments: [{id, text, paragraph, value,
// taken}]} (thesis::CommentDispute), present only when there is one.
inline constexpr std::string_view DISPUTES = "disputes";

// --- the table verdict `tables` (also NOTE) ---------------------------------
inline constexpr std::string_view THREE_LINE = "threeLine";

// --- a style definition of `headings` and `body`, and an entry of
// `headingStyles` (also LEVEL ... OUTLINE_FROM_COMMENT) -----------------------
inline constexpr std::string_view STYLE_ID = "styleId";
inline constexpr std::string_view NAME = "name";
inline constexpr std::string_view FONT = "font";
inline constexpr std::string_view SIZE = "size";  // also a requirement's size name
inline constexpr std::string_view FIRST_LINE_CHARS = "firstLineChars";
inline constexpr std::string_view LINE = "line";
inline constexpr std::string_view LEVEL = "level";
inline constexpr std::string_view XML = "xml";
inline constexpr std::string_view FROM_COMMENT = "from_comment";
inline constexpr std::string_view OUTLINE_FROM_COMMENT = "outline_from_comment";

// --- a requirement (LevelSpec) ----------------------------------------------
inline constexpr std::string_view ZH_FONT = "zh_font";
inline constexpr std::string_view EN_FONT = "en_font";
inline constexpr std::string_view SZ = "sz";
inline constexpr std::string_view BOLD = "bold";
inline constexpr std::string_view ALIGN = "align";
inline constexpr std::string_view INDENT_TYPE = "indent_type";
inline constexpr std::string_view INDENT_CHARS = "indent_chars";
inline constexpr std::string_view HANGING_CHARS = "hanging_chars";
inline constexpr std::string_view HANGING_CM = "hanging_cm";
inline constexpr std::string_view LINE_RULE = "line_rule";
inline constexpr std::string_view LINE_VAL = "line_val";
inline constexpr std::string_view BEFORE_PT = "before_pt";
inline constexpr std::string_view AFTER_PT = "after_pt";
// Spacing in lines (段前 0.5 行): a number of lines, over the points.
inline constexpr std::string_view BEFORE_LINES = "before_lines";
inline constexpr std::string_view AFTER_LINES = "after_lines";
inline constexpr std::string_view OUTLINE_LEVEL = "outline_level";
inline constexpr std::string_view PAGE_BREAK_BEFORE = "page_break_before";
inline constexpr std::string_view HANGING_TIERS = "hanging_tiers";
// The reference list's citation style and its numbering, which the manual
// form writes ("gb7714", "sequential").
inline constexpr std::string_view STYLE = "style";
inline constexpr std::string_view FORMAT = "format";
// The members of one row of HANGING_TIERS.
inline constexpr std::string_view DIGITS = "digits";
inline constexpr std::string_view CM = "cm";
inline constexpr std::string_view CHARS = "chars";

}  // namespace dvn::profile::key
