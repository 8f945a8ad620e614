// One change that the fix made to a thesis: the contract between the code
// that makes changes (the fix run and its passes) and the code that shows
// them (the Word comments, the change list, the change report).
//
// Records are plain data: once added to the run's list, nobody changes one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/json.hpp"
#include "dvn/base/slot.hpp"
#include "dvn/core/thesis/deviations.hpp"
#include "dvn/core/thesis/punctuation.hpp"

namespace dvn::headings_fix {

// The kinds of change. Consumers compare kinds as texts; those ending in
// "_note", and "suspected_caption", are hints (Word comments by the hint
// author, never repeated on one paragraph).
namespace kind {
inline constexpr std::string_view HEADING = "heading";
inline constexpr std::string_view BODY = "body";
inline constexpr std::string_view SUSPECTED_CAPTION = "suspected_caption";
inline constexpr std::string_view TABLE_CAPTION = "table_caption";
inline constexpr std::string_view FIGURE_CAPTION = "figure_caption";
inline constexpr std::string_view TABLE_NOTE = "table_note";
inline constexpr std::string_view FIGURE_NOTE = "figure_note";
inline constexpr std::string_view KEYWORDS_NOTE = "keywords_note";
inline constexpr std::string_view STRUCTURAL_TITLE = "structural_title";
inline constexpr std::string_view APPENDIX_NOTE = "appendix_note";
inline constexpr std::string_view STRUCTURAL = "structural";
inline constexpr std::string_view REFERENCE_HEADING = "reference_heading";
inline constexpr std::string_view REFERENCE = "reference";
inline constexpr std::string_view MARGIN = "margin";
inline constexpr std::string_view IMAGE = "image";
inline constexpr std::string_view PUNCTUATION = "punctuation";
inline constexpr std::string_view NUMBERING = "numbering";
// Blanks typed at the start of a paragraph, taken out for its indent.
inline constexpr std::string_view TYPED_INDENT = "typed_indent";
}  // namespace kind

struct ChangeRecord {
  std::string kind;        // one of kind::*
  std::string text;        // an excerpt of the paragraph's text, or a short label
  std::int64_t level = 0;  // 1 to 4 for headings, else 0
  std::string old_text;    // the state before the change ("old")
  std::string new_text;    // the state after it ("new")
  std::string new_name;    // its display name (the applied style's for headings)
  double conf = 0.0;       // 0.8 and above counts as applied
  // The changed w:p of the document tree, by identity; null for a margin
  // record, which gets no comment.
  pugi::xml_node para;
  // The hint of a suspected caption, or the note of a body record (which
  // may be null).
  base::Slot<std::string> note;
  // Punctuation records only: marks replaced, per kind, and the position
  // of the paragraph among all w:p of the document, from 0.
  std::optional<std::int64_t> count;
  std::optional<thesis::PunctCounts> counts;
  std::optional<std::size_t> para_index;
  // Formatting records: every property written, as the paragraph showed it
  // and as it was asked for (a heading record's old and new are its
  // styles; these are its format).
  std::vector<thesis::Deviation> deviations;
  // A heading record whose outline level the fix moved: the level the
  // heading showed before (1 to 9); its new level is `level`.
  std::optional<std::int64_t> level_before;

  // Whether the kind is a hint ("…_note" or "suspected_caption").
  bool is_hint() const noexcept;

  // The number of changes the record stands for in a total: `count` when
  // set (the marks of a punctuation record), else 1.
  std::int64_t places() const noexcept { return count.value_or(1); }
};

// The record as data, its keys in this order: kind, text, level, old, new,
// new_name, conf, then as far as present note (null or text), count,
// counts (an object in the counts' order), para_index and level_before. The paragraph
// element is no data and is left out.
base::Json to_json(const ChangeRecord& record);

}  // namespace dvn::headings_fix
