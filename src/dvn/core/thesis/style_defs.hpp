// The school template's heading styles in the corrected thesis.
//
// In template mode the profile carries, per heading level, the template
// style's id and its whole definition (one w:style element serialised as
// text, taken from the template when the profile was extracted). The fix
// turns them into its style table, prepares each definition for the
// requirements that the template's comments state (outline level, no
// indent), copies the prepared definitions into the styles part of the
// corrected thesis, and, for a heading level without requirements of its
// own, reads them from the definition. The check reads every paragraph
// with the styles that the corrected copy will have (output_styles), so
// that it names each paragraph the fix will change.
//
// Definition texts are parsed by the XML layer, so the prefixes they were
// written with carry no meaning; what they serialise to declares on its
// start tag the namespaces it uses.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/soft_fail.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::thesis {

// The line that opens every message about a heading style left out of the
// corrected thesis.
inline constexpr std::string_view STYLE_DEFS_SKIPPED = "[样式定义注入跳过] ";

// One prepared definition: the style id and its definition text.
struct StyleDef {
  std::string style_id;
  std::string xml;

  bool operator==(const StyleDef&) const = default;
};

// The prepared definitions, in the order of the profile's headingStyles;
// no id twice, no empty text.
using StyleDefs = std::vector<StyleDef>;

// The definition text of `style_id` in `defs`, or null.
const std::string* find_style_def(const StyleDefs& defs, std::string_view style_id) noexcept;

// The profile's style table: heading level -> styleId, for every
// headingStyles entry (HeadingStyleEntry::from_json) with a non-empty
// styleId, the key read as Python's int() reads text ("1" gives 1); a
// later key of the same level wins. Empty without headingStyles, or when
// it is no map. Throws profile::ProfileError, naming the key, for a key of
// such an entry that is no whole number.
std::map<std::int64_t, std::string> style_map_from_profile(const profile::FormatProfile& profile);

// The definition text `xml` of the style `style_id`, parsed and checked:
// it must be well-formed XML whose only element at the top is a w:style
// of the WordprocessingML namespace with w:styleId `style_id`. A
// hand-edited profile can hold any text, and nothing else may reach the
// thesis's styles part. Throws docxutils::XmlError when the text does not
// parse, profile::ProfileError (naming the id) when it is no such element.
docxutils::XmlDocument parse_style_def(std::string_view style_id, std::string_view xml);

// The definitions that the fix copies into the thesis, from the profile's
// headingStyles entries, in order: an entry with a non-empty styleId and a
// non-empty xml is checked (parse_style_def); a font of its w:rFonts that
// names alternates becomes its first family (fonts_to_first_families:
// 「宋体;SimSun」 gives 宋体; a definition without such a font keeps its
// text); with an outline_level (0 included) the text becomes
// inject_outline's; when the profile's levels
// entry of the entry's level (its decimal text, the empty key without a
// level) has indent_type "none" or an indent_chars that reads 0, or the
// definition states no indent, the text then gets an explicit zero indent
// (with_stated_indent). A later entry of
// the same id replaces the earlier text in its place.
//
// An entry whose definition fails the check, or whose outline level is no
// whole number from 0 to 9, is left out, and the line STYLE_DEFS_SKIPPED
// followed by its style id is added to `notices`; the others are prepared.
// Empty without a profile or without headingStyles. Does not throw on any
// profile but std::bad_alloc.
StyleDefs prepare_style_defs(const profile::FormatProfile& profile, base::Notices& notices);

// The school's definitions under the ids that the corrected copy holds
// them by, and the id each school style takes there.
struct PlacedStyleDefs {
  StyleDefs defs;
  // School style id -> the id of the copy.
  std::map<std::string, std::string, std::less<>> copy_ids;
};

// The school's definitions `school` (prepared) placed in the thesis whose
// styles are `thesis`, by their names, never by their ids: a template's
// 「2」 is its heading 1 where the thesis's 「2」 is its heading 2, or a
// numbered List Number 2. A definition goes in under the id of the first
// thesis style of its name (docxutils::style_named: Word's built-in names
// in any case, 「标题 1」 for heading 1), so that it takes that style's
// place; else under its own id when the thesis has no style of that id,
// else under a fresh one (docxutils::free_style_id). Ids are given in the
// order of `school`, each at most once: a later definition of a name
// already placed replaces the earlier text in its place. A definition's
// w:basedOn, w:next and w:link that name another school style name the id
// that style takes; what they name beside the school's definitions is
// left for inject_style_defs. A second fix finds each style by its name
// in the corrected copy again, under the same id. Throws what
// parse_style_def throws for a definition that prepare_style_defs would
// not have let through.
PlacedStyleDefs place_style_defs(const StyleDefs& school, const docxutils::StyleMap& thesis);

// The definition with its outline level set to `level`: every w:outlineLvl
// of its w:pPr removed and one added at its place, w:val "N-1" for a
// profile level N from 1 to 9 (a comment's 大纲级别1级 is WordprocessingML's
// level 0) and "9" (body text) for 0. A missing w:pPr is added at its place
// in the style. Throws docxutils::XmlError when `xml` does not parse, and
// profile::ProfileError for a level outside 0 to 9, which no template
// comment states.
std::string inject_outline(std::string_view xml, std::int64_t level);

// Whether the requirement `spec` asks for no indent: indent_type "none" or
// an indent_chars that reads 0.
bool asks_no_indent(const profile::LevelSpec& spec);

// The definition with an explicit zero indent, serialised again: the
// first w:ind of its w:pPr (added at its place, with a missing w:pPr, when
// there is none) loses w:firstLine, w:firstLineChars, w:hanging and
// w:hangingChars and gets w:firstLineChars="0" w:firstLine="0", which
// cancel an indent that the based-on styles give (Normal's 2 characters).
// A w:ind that states a zero indent already (ind_indents) stays as it is;
// the other paragraph properties and indent attributes stay. Throws
// docxutils::XmlError when `xml` does not parse.
std::string zero_indent_in_style_xml(std::string_view xml);

// The definition as the thesis gets it, its indent stated: with an
// explicit zero indent (zero_indent_in_style_xml) where `no_indent` (the
// level's requirement asks for none) or where its w:pPr states no w:ind,
// so that the indent of the thesis's base style (a Normal of 2 characters)
// does not show through a heading the school sets flush. Throws
// docxutils::XmlError when `xml` does not parse.
std::string with_stated_indent(std::string_view xml, bool no_indent);

// The complete text (to_doc_xml) of the thesis's styles part, read afresh
// from the source of `package`, with the definitions of `defs` in it
// (placed first, place_style_defs, so that an id names the thesis's style
// of the definition's name or one the thesis does not use): each
// replaces the first w:style of its id (a second one stays), or is added
// when the thesis has none; the added definitions stand after the
// thesis's styles, in the order of `defs`, and the thesis's other styles
// stay as they are. Namespaces that a definition uses are declared on the
// part's root, and markup that was ignorable there stays ignorable
// (docxutils::import_element).
//
// A template's w:pPr/w:numPr is left out: its numbering ids name nothing,
// or another list, in the thesis, and would give the headings wrong
// numbers. When the thesis's style that a definition replaces carries
// numbering (the thesis's chapter numbering), its own or through the
// thesis's base styles (docxutils::style_numbering: a level-2 style based
// on level 1 that states only its w:ilvl), a w:numPr with that w:ilvl and
// w:numId takes its place, so the headings keep their numbers and their
// list. A definition's based-on and next style name styles of the thesis:
// an id of the template keeps its meaning only by chance in the thesis
// (its 「a」 may be the thesis's numbered reference style, whose numbers
// every heading based on it would show). Each stays when it names one of
// `defs`, or when the thesis's paragraph style that the definition
// replaces names the same id; otherwise it names the thesis's default
// paragraph style (docxutils::StyleMap::default_paragraph_style: the first
// marked w:default, else the one named Normal), and is left out when the
// thesis has none. The linked character style is not adjusted.
//
// Throws docxutils::ZipError when the package has no "word/styles.xml" or
// the entry is damaged, docxutils::XmlError when that part or a definition
// does not parse, profile::ProfileError when a definition fails
// parse_style_def or `defs` holds an id twice.
// The package itself is not changed: the caller puts the text.
std::string inject_style_defs(const docxutils::Package& package, const StyleDefs& defs);

// The requirement that a definition declares itself (inherited properties,
// based-on styles, document defaults and theme fonts are not resolved):
//   zh_font: a non-empty w:rPr/w:rFonts w:eastAsia;
//   en_font: w:ascii, or w:hAnsi when that is empty or absent, through
//     normalize_en_font (a Chinese font there gives none);
//   sz: w:rPr/w:sz w:val read as a whole number of half-points ("32.5"
//     gives none);
//   bold: true for a w:rPr/w:b whose w:val is absent or none of "false",
//     "0" and "off" (those give no key);
//   align: align() of a non-empty w:pPr/w:jc w:val ("start" gives "left").
// Keys in this order; nullopt when the text is empty or does not parse,
// and when the definition declares none of them. Never throws but
// std::bad_alloc.
std::optional<profile::LevelSpec> style_xml_to_hspec(std::string_view xml);

// The styles of the corrected copy of the thesis in `package`, for
// reading: the style map (docxutils::style_map_from) of the styles part
// that inject_style_defs gives with `defs`, with the package's theme
// fonts (docxutils::theme_fonts). Where the injection fails (no styles
// part, a damaged one, a bad definition: the fix then writes the thesis's
// own styles part), the thesis's own styles
// (docxutils::style_map_or_empty), with the theme fonts too. Never throws
// but std::bad_alloc.
docxutils::StyleMap output_styles(const docxutils::Package& package, const StyleDefs& defs);

}  // namespace dvn::thesis
