// What a paragraph and its text show as Word reads the document: the one
// reading of a paragraph's look, for every engine.
//
// A property is looked up in this order, the later level winning:
//   paragraph  the document defaults (w:pPrDefault), the paragraph style
//              and the styles it is based on, from the last base on (a
//              paragraph without w:pStyle, or in a style the document
//              lacks, is in the default paragraph style), the level of the
//              list that numbers it (its own w:numPr, else its style's),
//              its own w:pPr;
//   run        the document defaults (w:rPrDefault), the paragraph style's
//              chain, the run's character style (w:rStyle) and its bases,
//              the run's own w:rPr.
// Attributes are inherited one by one (props.hpp), but for those that are
// one property to Word: a first-line amount in twips (w:firstLine or
// w:hanging), the same in characters, w:line with w:lineRule, a font slot
// with its theme attribute.
//
// Then, as Word shows them:
//   - an indent in characters that is not 0 wins over the one in twips
//     (w:firstLineChars over w:firstLine, w:hangingChars over w:hanging,
//     w:leftChars over w:left); a hanging indent is a negative first line;
//   - spacing in lines that is not 0 wins over spacing in points
//     (w:beforeLines over w:before), a line being the pitch of the
//     section's line grid; automatic spacing (w:beforeAutospacing) is 14
//     points;
//   - no line spacing stated is single spacing; a w:line without
//     w:lineRule is a multiple of a line;
//   - a font slot with a theme attribute shows the theme's font; a font
//     named with alternates (「宋体;SimSun」) shows its first family;
//   - a character shows the East Asian font or the Western one by the
//     character, the characters before it and the run's w:hint
//     (font_script.hpp); the Western font is w:ascii, or w:hAnsi where
//     w:ascii names none;
//   - the blanks that open the paragraph's text (spaces, ideographic
//     spaces, no-break spaces, tabs) are indent to the reader: they count
//     into the first line's indent (ShownParagraph::typed).
// Character amounts are converted at the paragraph's size: the size that
// most of its text shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/profile/requirement.hpp"

namespace dvn::docxutils {

class Package;

using profile::Chars;
using profile::HalfPoints;
using profile::Lines;
using profile::Twips;

// The size a text shows where nothing states one: 10 points.
inline constexpr HalfPoints DEFAULT_SIZE{20};
// Word's tab stops where the settings give none: every half inch.
inline constexpr Twips DEFAULT_TAB_STOP{720};
// The height of a line of spacing in lines where no grid gives one: 12
// points.
inline constexpr Twips DEFAULT_LINE_PITCH{240};
// Automatic spacing before and after (w:beforeAutospacing): 14 points.
inline constexpr Twips AUTO_SPACING{280};

// One run of text as it shows: a w:r below the paragraph (in hyperlinks,
// fields, insertions, content controls; not in a text box, whose
// paragraphs are its own, nor below an mc:Fallback) that holds text which
// is not blank, and neither a picture nor a comment or note reference.
struct ShownRun {
  pugi::xml_node run;
  // Its w:t texts, joined.
  std::string text;
  // The fonts its text shows, as families; nullopt where no level names
  // one. `latin` is the font of its Western characters.
  std::optional<std::string> east_asia;
  std::optional<std::string> latin;
  HalfPoints size = DEFAULT_SIZE;
  bool bold = false;
  // Some of its characters are set in the East Asian font, some in the
  // Western one.
  bool east_asian_text = false;
  bool western_text = false;
  // Its characters that are not white space.
  std::size_t characters = 0;
};

// The blanks that open a paragraph's text.
struct TypedIndent {
  // The spaces, ideographic spaces, no-break spaces and tabs, in order.
  std::size_t count = 0;
  bool tabs = false;
  // How far they move the text in, in hundredths of a character of the
  // paragraph's size: an ideographic space is one character, a space or
  // a no-break space a quarter of one (half where the Western font is a
  // Chinese one), a tab moves to the next tab stop (the paragraph's own,
  // left of which no default stop stands; the start of a hanging indent's
  // text; else the next multiple of the document's default tab stop).
  Chars width{};
};

struct ShownParagraph {
  pugi::xml_node p;
  // The style the paragraph is shown in (StyleMap::paragraph_style_of;
  // empty where the document has no default paragraph style).
  std::string style;
  // The w:jc shown, read as a requirement's alignment ("start", "end",
  // "justify" and "distribute" as left, right and both; none stated is
  // Word's left); nullopt for another value.
  std::optional<profile::Align> align;
  // The first line's indent (negative: hanging) and the left edge, in
  // characters and in twips at the paragraph's size; `in_chars` says
  // which unit decided the first line.
  Chars first_line{};
  Twips first_line_twips{};
  bool in_chars = false;
  Chars left{};
  Twips left_twips{};
  bool left_in_chars = false;
  TypedIndent typed;
  profile::LineSpacing line = profile::LineSpacing::multiple(profile::SINGLE_LINE);
  // The spacing in twips (lines at the section's pitch), and in lines
  // where lines decide it.
  Twips before{};
  Twips after{};
  std::optional<Lines> before_lines;
  std::optional<Lines> after_lines;
  // Automatic spacing decides it (w:beforeAutospacing, w:afterAutospacing).
  bool before_auto = false;
  bool after_auto = false;
  // The height of a line of spacing in lines, in this paragraph's section.
  Twips line_pitch = DEFAULT_LINE_PITCH;
  bool page_break_before = false;
  // The text runs, in document order.
  std::vector<ShownRun> runs;
  // The size that most of its text shows; without text, its style's.
  HalfPoints size = DEFAULT_SIZE;

  // Some run holds text that is not blank.
  bool has_text() const noexcept { return !runs.empty(); }
  // The first line's indent as the reader sees it: with the typed blanks.
  Chars shown_first_line() const noexcept {
    return Chars{first_line.value() + typed.width.value()};
  }
};

// Whether two readings of a paragraph show alike to the reader: the
// alignment, the indents, the line and the spacing, the page break, and
// each run's text, fonts, size and boldness. The style's id is no part of
// it.
bool same_look(const ShownParagraph& a, const ShownParagraph& b) noexcept;

// What the paragraphs of one document show: its styles, the levels of its
// lists, its default tab stop and the line pitch of its sections.
class Look {
 public:
  // A document without styles, lists or settings.
  Look();
  // The look of `package`: its styles (StyleMap with its theme; a styles
  // part that cannot be read gives none), its numbering, its settings and
  // the sections of its main part `root` (the w:document of the tree the
  // caller reads, which may be an edited copy of the package's).
  Look(const Package& package, pugi::xml_node root);
  // The same with the styles `styles` in place of the package's: the
  // styles that a fix will give the document.
  Look(const Package& package, pugi::xml_node root, StyleMap styles);
  Look(StyleMap styles, NumberingLevels numbering, pugi::xml_node root,
       Twips default_tab = DEFAULT_TAB_STOP);
  ~Look();
  Look(Look&&) noexcept;
  Look& operator=(Look&&) noexcept;

  Twips default_tab() const noexcept { return default_tab_; }
  // The styles the paragraphs are read in.
  const StyleMap& styles() const noexcept { return styles_; }

  // The same styles, lists and tab stops over another part of the package
  // whose root is `root` (the footnotes, w:footnotes).
  Look over(pugi::xml_node root) const;

  // What the w:p element `p` shows now.
  ShownParagraph paragraph(pugi::xml_node p) const;
  // What it shows once its paragraph style is `style` (the empty text: it
  // names none), all else as it is: a paragraph a fix will restyle, read
  // before the fix.
  ShownParagraph paragraph(pugi::xml_node p, std::string_view style) const;
  // What `copy`, a paragraph written outside the document to stand for its
  // paragraph `place`, shows in the section of `place`, in the paragraph
  // style `copy` names, or in `style` (the empty text: none): a paragraph
  // as a fix will have changed it, read before the fix. Its nodes are the
  // copy's.
  ShownParagraph paragraph_standing_for(pugi::xml_node copy, pugi::xml_node place) const;
  ShownParagraph paragraph_standing_for(pugi::xml_node copy, pugi::xml_node place,
                                        std::string_view style) const;
  // What a run with the properties `rpr` (null: none) shows in `p`, for a
  // writer that checks what it wrote.
  ShownRun run(pugi::xml_node p, pugi::xml_node rpr) const;

  // The height of a line of spacing in lines in the section of `p`.
  Twips line_pitch(pugi::xml_node p) const;

 private:
  struct Numbering;
  const Props& numbering_props(std::string_view num_id, std::int64_t ilvl) const;
  Props paragraph_props(pugi::xml_node ppr, std::optional<std::string_view> style) const;
  // What the style of a paragraph in `style` that names its list, and the
  // styles between it and `style`, state themselves (no tab stops); empty
  // when no style of the chain names a list.
  Props numbered_style_props(std::optional<std::string_view> style) const;
  // What `p` shows in `style`, in the section of `place`.
  ShownParagraph paragraph_in(pugi::xml_node p, std::optional<std::string_view> style,
                              pugi::xml_node place) const;
  ShownRun run_in(std::optional<std::string_view> style, pugi::xml_node rpr) const;

  StyleMap styles_;
  std::unique_ptr<Numbering> numbering_;
  Twips default_tab_ = DEFAULT_TAB_STOP;
  // The line pitch of each direct child of w:body, by the section it ends
  // in.
  std::unordered_map<pugi::xml_node, Twips, NodeHash> pitch_;
  Twips last_pitch_ = DEFAULT_LINE_PITCH;
};

}  // namespace dvn::docxutils
