// Which body paragraphs are table and figure captions, English second
// captions, or the note and source lines under tables and figures.
//
// A candidate is located by its place next to a body-level table or
// picture paragraph and claimed only when its wording confirms it:
// ordinary prose before or after a table or figure is never claimed (a
// caption missed is better than a paragraph mislabelled). The fix run
// formats each claimed paragraph with the requirement of its category and
// keeps the passes over body text away from it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/ordered_map.hpp"
#include "dvn/core/docxutils/node_set.hpp"
#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/headings_fix/region_scan.hpp"

namespace dvn::headings_fix {

// What a claimed paragraph is: the category under which the fix run looks
// up the profile's requirement, and the kind of its change record.
struct CaptionTarget {
  std::string_view category;
  std::string_view kind;

  bool operator==(const CaptionTarget& o) const noexcept {
    return category == o.category && kind == o.kind;
  }
};

namespace caption {
// A caption before a table; an English or continued caption after one.
inline constexpr CaptionTarget TABLE{"table", kind::TABLE_CAPTION};
// A caption after a picture paragraph; an English caption after that one.
inline constexpr CaptionTarget FIGURE{"figure", kind::FIGURE_CAPTION};
// A note or source line after a table, or after a figure caption.
inline constexpr CaptionTarget TABLE_NOTE{"table_note", kind::TABLE_NOTE};
inline constexpr CaptionTarget FIGURE_NOTE{"figure_note", kind::FIGURE_NOTE};
}  // namespace caption

// Claimed paragraphs by identity, in the order in which they were first
// claimed.
class CaptionTargets {
 public:
  using Item = std::pair<pugi::xml_node, CaptionTarget>;
  using const_iterator = base::OrderedMap<pugi::xml_node, CaptionTarget>::const_iterator;

  // Claims `p`: a new paragraph goes last; one claimed before takes the
  // new target and keeps its place.
  void claim(pugi::xml_node p, CaptionTarget target) { items_.insert_or_assign(p, target); }

  // The target of `p`, or nullopt when it is not claimed.
  std::optional<CaptionTarget> find(pugi::xml_node p) const;
  bool contains(pugi::xml_node p) const { return items_.contains(p); }

  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }

 private:
  base::OrderedMap<pugi::xml_node, CaptionTarget> items_;
};

// The caption wordings, over Unicode text (\d any decimal digit, \s any
// white space), ignoring case. A table or figure number at the start of
// the text, or after white space or an opening bracket "（" or "(": an
// optional 续, then 表 and a digit, "Table", blanks and a digit, or "Tab",
// an optional "." and a digit ("如表3-1所示" and "Table3" do not match,
// "Tab.3" does); the same with 图, "Figure" and "Fig", without 续.
inline constexpr std::string_view CAP_TABLE_RE =
    R"((?:^|[\s（(])(?:续\s*)?(?:表\s*\d|Table\s+\d|Tab\.?\s*\d))";
inline constexpr std::string_view CAP_FIGURE_RE =
    R"((?:^|[\s（(])(?:图\s*\d|Figure\s+\d|Fig\.?\s*\d))";
// An English second caption: the word Tab, Tab., Table, Fig, Fig. or
// Figure at the start ("Tablet" and "Tabs" do not match).
inline constexpr std::string_view EN_TBL_START_RE = R"(^\s*(?:Tab\.?|Table)\b)";
inline constexpr std::string_view EN_FIG_START_RE = R"(^\s*(?:Fig\.?|Figure)\b)";

// The wordings of a note or source line, tested in this order (each colon
// form full-width and ASCII; the English words in the two casings shown).
inline constexpr std::array<std::string_view, 14> NOTE_KEYWORDS = {
    "资料来源", "数据来源", "来源：",  "来源:",  "注：",  "注:",    "Source：",
    "Source:",  "source：", "source:", "Note：", "Note:", "note：", "note:"};

// True when the text, stripped, is not empty and CAP_TABLE_RE (or
// CAP_FIGURE_RE) finds a match anywhere in it.
bool is_table_caption_text(std::string_view text);
bool is_figure_caption_text(std::string_view text);

// What the first non-empty paragraph after a table (`is_table`) or after a
// figure caption is, from its stripped text: caption::TABLE when it begins
// with an English table word (EN_TBL_START_RE) or with "续表" or "续 表";
// caption::FIGURE when it begins with an English figure word; else a note
// (caption::TABLE_NOTE or caption::FIGURE_NOTE) when any of NOTE_KEYWORDS
// occurs anywhere in it; else nullopt (prose, and an empty text).
std::optional<CaptionTarget> classify_after_caption(std::string_view text, bool is_table);

// The caption and note paragraphs of the document `root` (the w:document).
// For each entry of the body flow in order:
//  * a table claims the nearest non-empty paragraph before it as
//    caption::TABLE when its wording is a table caption, and then the
//    nearest non-empty paragraph after it as classify_after_caption says;
//  * a picture paragraph (has_image) looks at the nearest non-empty
//    paragraph after it; when that is a figure caption it is claimed as
//    caption::FIGURE, and the nearest non-empty paragraph after the
//    caption as classify_after_caption says (not a table); otherwise
//    nothing after the picture is examined.
// "Nearest non-empty" passes over tables, other entries and paragraphs
// whose text is white space (pictures without text), with no limit of
// distance; a picture paragraph never claims itself. A later claim
// replaces an earlier one (the caption of the next table wins over a note
// of the table before). Only body-level tables, pictures and paragraphs
// take part; the regions of the document are not looked at. Read-only.
CaptionTargets caption_targets(pugi::xml_node root);

// What the set-up already knows of the paragraphs of the same tree: every
// w:p in document order (`paras`), their texts (`read.texts`, paragraph_text)
// and the paragraphs that hold a picture (`image_ps`, image_paragraphs).
struct KnownParagraphs {
  const std::vector<pugi::xml_node>& paras;
  const ParagraphReadings& read;
  const docxutils::NodeSet& image_ps;
};

// The same, reading the paragraphs' texts and pictures from `known`.
CaptionTargets caption_targets(pugi::xml_node root, const KnownParagraphs& known);

}  // namespace dvn::headings_fix
