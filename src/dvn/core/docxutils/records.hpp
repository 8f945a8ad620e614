// Plain records read from the parts of a .docx package: the properties of
// runs and paragraphs, the style map, one record per paragraph, the margins
// of the first section and the borders of every table.
//
// Values are kept as the document stores them (attribute text; only bold
// becomes a truth value). Nothing is converted to numbers, no style
// inheritance is resolved and no document defaults are applied. A key can
// be absent, or present with a null value (its element exists but lacks the
// attribute); the JSON forms below keep the two apart and keep the fixed key
// order of each record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/errors.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/ordered_map.hpp"
#include "dvn/base/slot.hpp"
#include "dvn/core/docxutils/props.hpp"
#include "dvn/core/docxutils/style_chain.hpp"
#include "dvn/core/docxutils/theme_fonts.hpp"

namespace dvn::docxutils {

using dvn::base::Json;
using dvn::base::Slot;

// Run properties from a `w:rPr` (only `w:rFonts`, `w:sz` and `w:b` are read).
// Key order: ascii, eastAsia, hAnsi, sz, bold.
struct RunProps {
  Slot<std::string> ascii;     // present when w:rFonts exists
  Slot<std::string> eastAsia;  // present when w:rFonts exists
  Slot<std::string> hAnsi;     // present when w:rFonts exists
  Slot<std::string> sz;        // present when w:sz exists (half-points)
  std::optional<bool> bold;    // present when w:b exists

  bool empty() const noexcept {
    return !ascii.present() && !eastAsia.present() && !hAnsi.present() && !sz.present() && !bold;
  }
  friend bool operator==(const RunProps&, const RunProps&) = default;
};

// Paragraph properties from a `w:pPr` (only `w:ind`, `w:spacing`, `w:jc`).
// A `w:ind` gives exactly one indent group: hangingChars (+ leftChars), else
// hanging (+ left), else the pair firstLineChars / firstLine.
// Key order: hangingChars, leftChars, hanging, left, firstLineChars,
// firstLine, line, before, after, lineRule, jc.
struct ParaProps {
  Slot<std::string> hangingChars;
  Slot<std::string> leftChars;
  Slot<std::string> hanging;
  Slot<std::string> left;
  Slot<std::string> firstLineChars;
  Slot<std::string> firstLine;
  Slot<std::string> line;
  Slot<std::string> before;
  Slot<std::string> after;
  Slot<std::string> lineRule;
  Slot<std::string> jc;

  bool empty() const noexcept;
  friend bool operator==(const ParaProps&, const ParaProps&) = default;
};

// The kind of a style (w:type); a style without one is a paragraph style.
enum class StyleKind : unsigned char { paragraph, character, table, numbering };

// One style definition. `name` is the w:val of w:name (nullopt when that
// attribute is missing); a style without w:name is named by its styleId, or
// by the empty text when it has none. `basedOn` is nullopt without
// w:basedOn. Key order: name, basedOn, rPr, pPr; all always present.
struct StyleEntry {
  std::optional<std::string> name;
  std::optional<std::string> basedOn;
  RunProps rPr;
  ParaProps pPr;
  // The outline level that its own w:pPr states: 0 to 8, or 9 for body
  // text (also for a value that is no level); nullopt without one. Not
  // part of the record's JSON form.
  std::optional<int> outline_level;
  // A paragraph style marked w:default (is_default_paragraph_style). Not
  // part of the record's JSON form.
  bool default_paragraph = false;
  // w:type, and the w:val of w:link when present. Not part of the
  // record's JSON form.
  StyleKind kind = StyleKind::paragraph;
  std::optional<std::string> link;
  // Every formatting attribute that its own w:pPr and w:rPr state, for
  // what a paragraph or a run in the style shows (shown.hpp). Not part of
  // the record's JSON form.
  Props own;

  friend bool operator==(const StyleEntry&, const StyleEntry&) = default;
};

// The styles of a document by styleId, in the order of first appearance,
// with the document defaults and the theme fonts that they build on: the
// one model of a styles part, for which style a paragraph is in and for
// what it inherits. The key is nullopt for a style without w:styleId.
// Assigning to a key that is already present replaces the value and keeps
// the position.
class StyleMap {
 public:
  using Key = std::optional<std::string>;
  using Item = std::pair<Key, StyleEntry>;
  using const_iterator = std::vector<Item>::const_iterator;

  void insert_or_assign(Key key, StyleEntry entry);

  // The entry stored under `id`, or nullptr.
  const StyleEntry* find(std::string_view id) const;
  // The entry stored under the null key (a style without an id), or nullptr.
  const StyleEntry* find_null() const;
  bool contains(std::string_view id) const { return find(id) != nullptr; }

  // The chains of the styles by their positions in the map (0 to size()
  // - 1): the position of `id`, or nullopt; the entry at a position; and
  // the position of the style that the entry at `i` is based on, or
  // ChainSearch::NONE (no w:basedOn, an empty one, or a base the map
  // lacks). The bases are looked up once, on the first asking.
  std::optional<std::size_t> index_of(std::string_view id) const { return map_.index_of(id); }
  const StyleEntry& entry_at(std::size_t i) const { return map_.items()[i].second; }
  std::int32_t base_index(std::int32_t i) const;

  // The first style along the chain of `id` (the style itself, then its
  // bases, up to one without a base, a base the map lacks or a style met
  // before) of which `passes(entry)` holds; nullptr when none does, or the
  // map lacks `id`. `search` keeps each style's answer: one search goes
  // with one test, and asking it of every style costs the styles' number.
  template <class Passes>
  const StyleEntry* first_along(std::string_view id, ChainSearch& search,
                                const Passes& passes) const {
    const std::optional<std::size_t> start = index_of(id);
    if (!start) return nullptr;
    if (search.size() != size()) search = ChainSearch(size());
    const std::int32_t found = search.first(
        static_cast<std::int32_t>(*start), [this](std::int32_t i) { return base_index(i); },
        [&](std::int32_t i) { return passes(entry_at(static_cast<std::size_t>(i))); });
    return found == ChainSearch::NONE ? nullptr : &entry_at(static_cast<std::size_t>(found));
  }

  // Whether `id` is a paragraph style: it is defined as one, or not defined
  // at all (a paragraph naming an undefined style is shown in it all the
  // same).
  bool is_paragraph_style(std::string_view id) const;
  // The first paragraph style marked w:default, else the empty text: the
  // style of every paragraph without a w:pStyle, and of one whose style the
  // map lacks.
  const std::string& default_paragraph_style() const;
  // The style a paragraph of the style `id` (nullopt or empty: none) is
  // shown in: `id` where the map holds it, else the default paragraph
  // style.
  std::string_view paragraph_style_of(std::optional<std::string_view> id) const;

  // The document defaults (w:docDefaults: the w:pPr of w:pPrDefault and
  // the w:rPr of w:rPrDefault, as one level).
  const Props& defaults() const noexcept { return defaults_; }
  void set_defaults(Props defaults);
  // The fonts of the document's theme, which a font slot with a theme
  // attribute shows; none unless given.
  const ThemeFonts& theme() const noexcept { return theme_; }
  void set_theme(ThemeFonts theme) { theme_ = std::move(theme); }

  // What a paragraph of the style `id` inherits (paragraph_style_of): the
  // document defaults, then its style's chain from the base on (a loop, or
  // a base the map lacks, ends it), each laid over the one before
  // (lay_over). Computed once per style, each style's from its base's; the
  // reference lives until the map changes.
  const Props& paragraph_props(std::optional<std::string_view> id) const;
  // What the character style `id` and its bases state (no defaults), each
  // laid over its base; the empty level for a style the map lacks.
  const Props& character_props(std::string_view id) const;

  // The outline level that a paragraph in the style `id` gets
  // (style_outline_level); worked out once per style, so that asking it of
  // every style costs the styles' number, however long their chains.
  std::optional<int> outline_level(std::string_view id) const;

  std::size_t size() const noexcept { return map_.size(); }
  bool empty() const noexcept { return map_.empty(); }
  const_iterator begin() const noexcept { return map_.begin(); }
  const_iterator end() const noexcept { return map_.end(); }
  const std::vector<Item>& items() const noexcept { return map_.items(); }

 private:
  void changed();
  const Props& chain_props(std::string_view id, bool with_defaults) const;
  Props bare_chain_props(std::int32_t start, bool with_defaults) const;

  base::OrderedMap<Key, StyleEntry> map_;
  // default_paragraph_style, found on the first asking after a change.
  mutable std::string default_paragraph_;
  mutable bool default_known_ = false;
  Props defaults_;
  ThemeFonts theme_;
  // The position of each style's base (base_index), filled on first use.
  mutable std::vector<std::int32_t> bases_;
  // What each style's chain states but its tab stops (which add up along
  // the chain, so that every style of a long chain holding them all would
  // cost the square of its length), by position, with the defaults and
  // without: a style that states nothing of its own shares its base's
  // entry of the pool. Then the chain's whole props (chain_props) by id,
  // for the styles asked, and the first style along each chain that
  // states tab stops.
  struct BareChains {
    std::unordered_map<std::int32_t, std::size_t> at;
    std::vector<Props> pool;
  };
  mutable BareChains paragraph_bare_;
  mutable BareChains character_bare_;
  mutable std::unordered_map<std::string, Props> paragraph_cache_;
  mutable std::unordered_map<std::string, Props> character_cache_;
  mutable ChainSearch tabs_search_;
  mutable ChainSearch outline_search_;
};

// One record per `w:p`. All five keys are always present.
// Key order: text, style, rpr, pPr, in_table.
struct ParagraphRecord {
  std::string text;                  // every w:t below the paragraph, joined
  std::optional<std::string> style;  // w:pPr/w:pStyle/@w:val
  RunProps rpr;                      // of the first run without a picture
  ParaProps pPr;                     // of the paragraph's own w:pPr
  bool in_table = false;             // below some w:tbl at any depth
  // The text after the paragraph's last tab character (none: nullopt),
  // where a contents line has its page number.
  std::optional<std::string> after_tab;
  // The label that Word's list numbering shows before the paragraph, when
  // it is certain; paragraphs() leaves it unset (set_list_labels in
  // list_labels.hpp sets it from the package's numbering). Not part of
  // the record's JSON form.
  std::optional<std::string> list_label;
  // What follows that label (ListLabel::suffix), set with it.
  std::string list_suffix;

  friend bool operator==(const ParagraphRecord&, const ParagraphRecord&) = default;
};

// The w:pgMar attributes of a section (twips as text); a key is
// present only when its attribute is. Key order: top, bottom, left, right,
// header, footer, gutter.
struct PageMargins {
  std::optional<std::string> top;
  std::optional<std::string> bottom;
  std::optional<std::string> left;
  std::optional<std::string> right;
  std::optional<std::string> header;
  std::optional<std::string> footer;
  std::optional<std::string> gutter;

  bool empty() const noexcept;
  friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

// The border values of one table's own w:tblPr/w:tblBorders; an edge is
// present only when its w:val is non-empty and neither "none" nor "nil".
// Key order: top, left, bottom, right, insideH, insideV.
struct BorderMap {
  std::optional<std::string> top;
  std::optional<std::string> left;
  std::optional<std::string> bottom;
  std::optional<std::string> right;
  std::optional<std::string> insideH;
  std::optional<std::string> insideV;

  bool empty() const noexcept;
  friend bool operator==(const BorderMap&, const BorderMap&) = default;
};

// One border map per w:tbl of the tree, in document order (nested tables
// right after their enclosing table).
using TableBorders = std::vector<BorderMap>;

// --- readers -------------------------------------------------------------

// RunProps of a w:rPr element; a null node gives the empty record.
RunProps rpr_to_dict(pugi::xml_node rpr);

// ParaProps of a w:pPr element; a null node gives the empty record.
ParaProps ppr_to_dict(pugi::xml_node ppr);

// The StyleEntry of one w:style element.
StyleEntry style_entry(pugi::xml_node style);

// The styles along the based-on chain of `sid`: the style itself first,
// then its base style, and so on, up to a style without one, a style the
// map lacks (not listed) or one met before (a loop). Empty when the map
// lacks `sid`.
std::vector<const StyleEntry*> based_on_chain(const StyleMap& styles, std::string_view sid);

// The based-on chain that a paragraph in the style `sid` reads through:
// based_on_chain of `sid`, or, for an empty id or one the map lacks, of
// the default paragraph style (StyleMap::paragraph_style_of), as in Word.
std::vector<const StyleEntry*> paragraph_style_chain(const StyleMap& styles, std::string_view sid);

// The outline level (0 to 8) that a paragraph in style `sid` gets: the
// style's own, else its base style's, up the chain; nullopt when none
// states one, when the first stated is body text, and for a chain that
// loops or reaches a style the map lacks.
std::optional<int> style_outline_level(const StyleMap& styles, std::string_view sid);

// The StyleMap of every direct w:style child of the root of a style part
// (later duplicates replace the value, keeping the first position).
StyleMap style_map_from(pugi::xml_node styles_root);

// The first direct w:style child of `styles_root` whose w:styleId equals
// `sid`, or a null node.
pugi::xml_node find_style(pugi::xml_node styles_root, std::string_view sid);

// The most text that paragraphs() hands out in total. A paragraph's text
// includes that of the text boxes anchored in it, so deeply nested text
// boxes repeat text; past this bound the document is refused.
inline constexpr std::size_t MAX_PARAGRAPH_TEXT = std::size_t{1} << 30;

// A document whose paragraphs hold more text than MAX_PARAGRAPH_TEXT.
class DocumentTooLarge : public base::InputError {
 public:
  explicit DocumentTooLarge(const std::string& message,
                            base::ErrorKind kind = base::ErrorKind::not_docx)
      : base::InputError(message, kind) {}
};

// One record per w:p strictly below `root`, in document order: the i-th
// record describes the i-th w:p of a pre-order walk. Linear in the size of
// the tree plus the text handed out, and iterative. Throws DocumentTooLarge
// when the records would hold more than `max_text` bytes of text.
std::vector<ParagraphRecord> paragraphs(pugi::xml_node root,
                                        std::size_t max_text = MAX_PARAGRAPH_TEXT);

// The margins of the first w:sectPr below `root` (empty when there is none,
// or when it has no w:pgMar).
PageMargins margins(pugi::xml_node root);

// The margins of the section whose properties are `sect_pr` (a w:sectPr;
// empty for a null node or one without w:pgMar).
PageMargins margins_of(pugi::xml_node sect_pr);

// The borders of every w:tbl below `root`.
TableBorders tables(pugi::xml_node root);

// --- JSON forms ----------------------------------------------------------
// Objects in the fixed key order; null for a present null, the key left out
// when absent. A StyleMap's null key is written "null".

Json to_json(const RunProps& r);
Json to_json(const ParaProps& p);
Json to_json(const StyleEntry& e);
Json to_json(const StyleMap& m);
Json to_json(const ParagraphRecord& r);
Json to_json(const std::vector<ParagraphRecord>& records);
Json to_json(const PageMargins& m);
Json to_json(const BorderMap& b);
Json to_json(const TableBorders& t);

}  // namespace dvn::docxutils
