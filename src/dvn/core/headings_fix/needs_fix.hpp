// Whether a paragraph must be formatted at all: the two read-only tests
// that the fix run asks before it calls the run and paragraph writers
// (run_format.hpp, para_format.hpp) with the same requirement.
//
// The tests accept exactly what the writers write and demand nothing that
// they do not write, so that a fix over its own output finds nothing to do:
// they read the requirement through the writers' RunFormat and ParaFormat,
// and they look only at the runs that the run writer rewrites.
//
// Both judge a paragraph by what it shows: a property that the
// paragraph or its run does not state itself is what its style chain
// gives it (StyleChain: the paragraph style and its bases, a run's
// character style, the document defaults), so that a paragraph whose
// styles already give what the requirement asks for is left as it is,
// and a school's template fixed against its own profile stays as it is.
// A property that no level states counts as missing, but for indentation
// and bold, which are then none.
//
// The body test demands every requested property shown. The heading test
// passes a heading whose explicit properties do not contradict the
// requirement, so that a heading that takes its fonts from its style is
// not reformatted (and commented on) by every fix; its style, its line
// spacing and bold must be shown.
//
// A text run is a w:r anywhere below the paragraph (in hyperlinks,
// insertions, text boxes, ...) that the run writer does not leave alone
// (run_left_alone(): no picture, no comment or note reference) and whose
// w:t text, joined, is not blank. Numbers in the document are read as
// decimal whole numbers; one that reads none counts as missing for the
// body test and as a conflict for the heading test.
#pragma once

#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/headings_fix/para_format.hpp"
#include "dvn/core/headings_fix/run_format.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::headings_fix {

// A requirement read once, as the two writers read it: the fix run tests
// and formats many paragraphs with one requirement.
struct FormatRequirement {
  RunFormat runs;
  ParaFormat para;
};

FormatRequirement format_requirement(const profile::LevelSpec& spec);

// True when the w:p element `p` differs from the body requirement `spec`
// in any tested property, each read as shown through `chain`:
//   - runs, only when the run writer rewrites them (zh_font, en_font, bold
//     or sz set), each text run: a w:eastAsia other than the requested
//     zh_font, or a w:eastAsiaTheme whose font in the chain's theme is
//     another or unknown (the theme's font shows, not the named one); a
//     Latin font (w:ascii, or w:hAnsi when w:ascii is missing or empty)
//     other than eff_en(), or a w:asciiTheme or w:hAnsiTheme whose font
//     is another or unknown; with a written size, a w:sz missing or of
//     another value;
//   - without a hanging key: a first-line indent other than zero asked
//     for (less the full-width spaces typed as an indent at the start of
//     the paragraph: typed_indent_format, which can leave none) and the
//     w:ind that decides the indent showing another: its
//     w:firstLineChars other, or without one a hanging indent, or a
//     w:firstLine more than 10 twips off the characters asked for at the
//     paragraph's size (the size asked for, else its chain's), or no size;
//     no indent asked for (ParaFormat::zero_first_line) and the paragraph
//     showing one (shows_indent);
//   - an alignment asked for and w:jc missing or other (w:jc "start" and
//     "end" read as "left" and "right");
//   - w:before, w:after asked for and missing or more than 20 twips off;
//   - a line spacing asked for and w:line missing or other, or w:lineRule
//     (missing or empty counts as "auto") other;
//   - a hanging indent asked for in cm and w:hanging and w:left missing
//     or more than 10 twips off; one asked for in characters and
//     w:hangingChars and w:leftChars missing or more than 10 off, or,
//     where the w:ind states neither, w:hanging and w:left more than 10
//     twips off the characters asked for at the paragraph's size (as for
//     a first-line indent);
//   - bold asked for and no text run that shows bold, unless there is no
//     text run;
//   - not bold asked for (RunFormat::not_bold) and a text run that shows
//     bold.
// A paragraph without text (paragraph_text blank: an empty line) shows no
// indent and no alignment: those it passes, whatever it states.
// Only reads `p`.
bool para_needs_fix(pugi::xml_node p, const profile::LevelSpec& spec,
                    const StyleChain& chain = StyleChain::none());
bool para_needs_fix(pugi::xml_node p, const FormatRequirement& req,
                    const StyleChain& chain = StyleChain::none());

// True when the heading `p` does not carry the style `target` (a missing
// style differs) or an explicit property conflicts with `hspec`:
//   - runs, only when zh_font, en_font or sz is set, text runs with a
//     w:rPr only: a w:eastAsia present and other than zh_font, or a
//     w:eastAsiaTheme (with zh_font asked for); a Latin font present and
//     other than eff_en(), or a w:asciiTheme or w:hAnsiTheme; a w:sz value
//     present and other than sz read with num() and truncated;
//   - no indent asked for and the heading showing one, as for the body;
//   - a w:jc present and other than the requested alignment;
//   - w:before, w:after present and more than 20 twips off;
//   - a line spacing asked for and the line spacing shown (through
//     `chain`) missing or other, as for the body;
//   - bold asked for and no text run that shows bold, unless there is no
//     text run; not bold asked for and a text run that shows bold, as for
//     the body.
// Only reads `p`.
bool heading_needs_fix(pugi::xml_node p, const profile::LevelSpec& hspec, std::string_view target,
                       const StyleChain& chain = StyleChain::none());
bool heading_needs_fix(pugi::xml_node p, const FormatRequirement& req, std::string_view target,
                       const StyleChain& chain = StyleChain::none());

}  // namespace dvn::headings_fix
