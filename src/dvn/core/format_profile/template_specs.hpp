// Requirement maps shown by a template's example: the specs of its style
// definitions and of its sample paragraphs.
//
// A template states some rules only by example: the definitions of its
// heading and body styles, and the formatting of the title and first body
// paragraph of each structural page (abstract, keywords, acknowledgements,
// appendix, ...) and of the reference list. The functions here turn those
// into LevelSpec maps. The profile extraction lays the specs of the
// template's comments over them: a comment requirement always wins, and a
// category that the comments describe is never filled from a paragraph.
//
// Units of the maps made here: `sz` in half-points, `indent_chars` in whole
// characters (rounded down), `hanging_chars` in characters, `hanging_cm` in
// centimetres (567 twips to the centimetre), `before_pt` and `after_pt` in
// whole points (rounded down), and `line_val` in whole points (rounded
// down) for the rules "exact" and "atLeast", or in 240ths of a line for
// "auto". Values are read from raw attribute text; text that is no integer
// leaves its key out.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_profile {

// The structural pages whose title and body the paragraph scan reads, in
// this order. The title spec of each goes under the key with "_title"
// appended.
inline constexpr std::array<std::string_view, 6> STRUCT_CATS = {
    "abstract", "keywords", "en_abstract", "en_keywords", "ack", "appendix"};

// The heading level that a style id or, failing that, a style name names:
// the first digit after 标题 or Heading (any case, white space allowed in
// between), so Heading12 gives 1 and Subheading4 gives 4. nullopt when
// neither names one.
std::optional<int> style_level(std::optional<std::string_view> sid,
                               std::optional<std::string_view> name);

// The Latin-font slot that a requirement reads of run properties: w:hAnsi
// when it is not empty, else w:ascii when it is not empty; nullopt when
// neither names a font.
std::optional<std::string_view> latin_slot(const docxutils::RunProps& run);

// The LevelSpec of a style definition (only its rPr and pPr are read); the
// empty map for null. Keys in this order, each only when found: zh_font
// (thesis::chinese_font: eastAsia, else ascii when it names a CJK
// font), en_font (latin_slot, unless that names a CJK font), sz, bold,
// align (w:jc unchanged), the indent (indent_type "hanging" with
// hanging_chars or hanging_cm, else "first" with indent_chars, a w:firstLine
// counted in characters of the style's own size; indent_type stays when
// its number is unreadable), line_rule with line_val (points of an exact
// or at-least line with their fraction: 15.6), before_lines (w:beforeLines
// in lines: 0.5), before_pt (in points with their fraction: 7.8),
// after_lines, after_pt.
profile::LevelSpec style_spec(const docxutils::StyleEntry* info);
profile::LevelSpec style_spec(const docxutils::StyleEntry& info);

// Lays `override` over `base`: a copy of `base` in which every key of
// `override` whose value is not null is written (empty text, 0, false and
// empty lists do override); new keys follow in `override`'s order. Either
// may be null.
profile::LevelSpec merge_specs(const profile::LevelSpec* base, const profile::LevelSpec* override);
profile::LevelSpec merge_specs(const profile::LevelSpec& base, const profile::LevelSpec& override);

namespace detail {

// The direct formatting of a paragraph: its own pPr (w:jc, one kind of
// w:ind, w:spacing) and the run properties of its first direct run whose
// rPr gives a font, a size or bold. Runs inside hyperlinks, insertions,
// fields and content controls are not read. Only non-empty values are
// recorded.
std::pair<docxutils::RunProps, docxutils::ParaProps> para_direct_fmt(pugi::xml_node p);

// The LevelSpec of a template paragraph: the run and paragraph properties
// of its paragraph style (when `styles` holds it; no base styles, no
// document defaults) overlaid key by key by its direct formatting.
profile::LevelSpec para_xml_spec(pugi::xml_node p, const docxutils::StyleMap* styles = nullptr);

}  // namespace detail

// Fills the categories map `cats` (a JSON object, changed in place; null
// counts as empty) from the template's sample paragraphs below `root`
// (w:document; a null node does nothing), for each category that is still
// open (missing, null or an empty map): for every structural page title the
// title spec under its "_title" key and, under its own key, the spec of the
// page's first prose paragraph: the first ordinary paragraph after the
// title and before the next title or heading (by its text, a heading style
// or an outline level, as `styles` gives them); a page without one gets no
// body spec. For the reference-list heading the
// heading spec under "reference_heading" and the spec of its first
// numbered entry ([1] ...) before the next heading under "reference".
// Lines that are no text of the thesis (thesis::template_lines: in an
// instruction colour, notes of rules, placeholders, ...) and lines of the
// table of contents (thesis::is_contents_line, with `styles`) are never
// used as samples:
// neither as a title, nor as a body paragraph or a reference entry, nor as
// the paragraph that ends a scan. Categories
// that `cats` already holds are never touched. Linear in the size of the
// tree. Throws std::invalid_argument when `cats` is neither null nor an
// object, and docxutils::DocumentTooLarge for a tree whose paragraphs hold more text
// than docxutils::paragraphs hands out.
void extract_structural_dual_specs(pugi::xml_node root, base::Json& cats,
                                   const docxutils::StyleMap* styles = nullptr);

namespace detail {

// The requirement of the category `key` whose sample paragraph the scan
// found is `sample`.
using SampleReader = std::function<profile::LevelSpec(std::string_view key, pugi::xml_node sample)>;

// extract_structural_dual_specs over the paragraph records of `root`
// (docxutils::paragraphs) and their profile reading (thesis::Variant::profile)
// that the caller has already made; `read`, when set, reads the
// requirement of each sample found in place of para_xml_spec.
void extract_structural_dual_specs(pugi::xml_node root,
                                   const std::vector<docxutils::ParagraphRecord>& records,
                                   const thesis::ThesisRoles& roles, base::Json& cats,
                                   const docxutils::StyleMap* styles,
                                   const SampleReader& read = {});

}  // namespace detail

}  // namespace dvn::format_profile
