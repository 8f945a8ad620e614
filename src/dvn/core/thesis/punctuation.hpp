// Half-width punctuation after Chinese text becomes full-width.
//
// Conservative on purpose: , ; : ? ! change only right after a CJK
// ideograph (U+3400..U+9FFF), and ( ) change only as a pair that encloses
// CJK text. Full stops, quotation marks and everything else stay. A
// paragraph is judged by its whole text, as it reads (a comma in a run of
// its own after Chinese text changes, a bracket pair may span runs), and
// changed character for character in its text nodes, so run formatting is
// never touched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/thesis/heading_style.hpp"

namespace dvn::thesis {

// The kinds of replacement with their display labels, in display order.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> PUNCT_LABELS = {{
    {"comma", "半角逗号→全角逗号"},
    {"semicolon", "半角分号→全角分号"},
    {"colon", "半角冒号→全角冒号"},
    {"question", "半角问号→全角问号"},
    {"exclaim", "半角感叹号→全角感叹号"},
    {"parenthesis", "半角括号→全角括号"},
}};

// Number of replacements by kind. Keys keep the order in which they were
// first added (the order of the first replacement of each kind in the
// text), and only kinds with a count appear; empty means nothing changed.
using PunctCounts = base::OrderedCounter<std::string>;

// True when `ch` is not empty and its first character is a CJK ideograph
// (U+3400..U+9FFF).
bool is_cjk(std::string_view ch) noexcept;

// The text with its qualifying marks replaced one character for one, and
// the counts. A text without replacements comes back unchanged, byte for
// byte, with empty counts.
std::pair<std::string, PunctCounts> replace_punct_in_text(std::string_view text);

// Applies the rules of replace_punct_in_text to the text of the paragraph
// `p`: the texts of every w:t below it (at any depth: hyperlinks, fields,
// text boxes included), joined in document order, the text the diagnosis
// reads. Each replaced character stays in its own text node; only the
// text nodes that change are rewritten. Returns the counts, in the order
// of the positions.
PunctCounts replace_punct_in_paragraph(pugi::xml_node p);

// A changing ASCII mark of a paragraph's text, as replace_punct() finds
// it: where it is, and what the rules need to know of the text before it.
struct PunctMark {
  std::size_t piece;       // index of the piece (text node) that holds it
  std::size_t offset;      // byte offset within that piece
  std::size_t cjk_before;  // CJK ideographs before it
  char c;
  bool after_cjk;  // the character right before it is a CJK ideograph
  bool paired;     // a bracket of a pair that encloses CJK text
};

// A mark that changes: where, and into what.
struct PunctEdit {
  std::size_t piece;
  std::size_t offset;
  char32_t full;
};

// The text of a paragraph as replace_punct_in_paragraph() reads it: its
// w:t elements in document order, the text of each, and those joined;
// with them, in the same reading, the texts of its w:instrText elements
// (field codes) and its own w:pPr. The property elements (w:pPr, w:rPr)
// are not entered: they hold no text. Read once, it serves the tests a
// caller makes on the paragraph and the replacement; kept between
// paragraphs, it keeps its storage, the working lists of replace_punct()
// included.
struct ParagraphText {
  std::vector<pugi::xml_node> nodes;
  std::vector<std::string_view> pieces;       // the text of each node, as read
  std::string text;                           // the pieces joined
  std::vector<std::string_view> field_codes;  // the text of each w:instrText
  pugi::xml_node properties;                  // the first w:pPr child, or null
  // Working storage of replace_punct(): what it holds between calls means
  // nothing.
  std::vector<PunctMark> marks;
  std::vector<PunctEdit> edits;
  std::vector<std::size_t> open;
  std::string piece_after;
  std::string text_after;
};

// Reads the text of the paragraph `p` into `out`, replacing what it held.
void read_paragraph_text(pugi::xml_node p, ParagraphText& out);

// replace_punct_in_paragraph() on a paragraph whose text `read` holds, as
// read_paragraph_text() left it with no change to the paragraph since;
// `read.text` becomes the paragraph's text after the replacement (and the
// pieces of the rewritten nodes are no longer theirs).
PunctCounts replace_punct(ParagraphText& read);

// The marks of `text` that replace_punct_in_text converts, as byte offsets
// into `text`, in order: the one rule of which half-width marks the fix
// turns full-width, which the diagnosis counts by. A mark the rule leaves
// (a full stop, a comma after a digit or a Latin letter as in 「x=1,y=2」,
// the colon of a web address) is none of them.
std::vector<std::size_t> converted_marks(std::string_view text);

// Whether the punctuation of a paragraph of the body's text
// (body_text_flags, roles.hpp) is converted, judged by the paragraph itself:
// `text` (every w:t below it, joined) stripped is not empty, is no
// structural title and no numbered heading (detect_heading gives a level,
// whatever its style), and the paragraph is no contents paragraph
// (is_toc_paragraph of `text`, its own `style_id` and `toc_field`;
// `heading_sids` as there). The fix's punctuation pass converts exactly
// such paragraphs, and the diagnosis counts their marks.
bool converts_punctuation(std::string_view text, std::string_view style_id, bool toc_field,
                          const docxutils::StyleMap& styles, const StyleIds& heading_sids);

// Whether `text` holds one of the ASCII marks that the rules may change
// (, ; : ? ! ( )): a text without any is left as it is.
bool has_changing_mark(std::string_view text) noexcept;

// The sum of all counts, whatever the keys.
std::int64_t punct_total(const PunctCounts& counts) noexcept;

// The readable list of the changes in the fixed order of PUNCT_LABELS, e.g.
// "半角逗号→全角逗号 ×3；半角分号→全角分号 ×1"; unknown keys are ignored
// and empty counts give the empty text.
std::string punct_counts_summary(const PunctCounts& counts);

}  // namespace dvn::thesis
