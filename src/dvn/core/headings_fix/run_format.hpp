// The run property writer: the fonts, bold and size that a requirement
// (LevelSpec) asks for, written into the runs of one paragraph.
//
// Direct formatting wins over the style, so the writer states exactly what
// the requirement asks for in the four properties it governs, w:rFonts,
// w:b, w:sz and w:szCs: it removes them, whatever the requirement holds,
// and writes back what is asked, each at its place in the run properties
// (not bold as w:b w:val="0" where the styles would make the run bold).
// Bold is governed only where the requirement asks for bold or not bold,
// or where it governs bold whole (RunFormat::governs_bold, a heading's):
// in text, a bold run marks a term or a vector symbol, which a requirement
// silent on bold has no reason to undo.
// Every other property of a run stays where it is: a character style,
// superscript and subscript (citation marks), hidden text, italic,
// underline, colour, complex-script bold and the rest.
//
// Runs that hold a picture are never touched (fonts and sizes in them
// disturb the picture), nor runs that carry a comment or note reference:
// comment anchors get no run properties, and footnote and endnote numbers
// keep their superscript. The runs of a text box anchored in the paragraph
// are written like the others.
//
// The needs-fix tests (needs_fix.hpp) read a requirement through the same
// RunFormat and skip the same runs, so that a paragraph the writer has
// written conforms and a second write changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "dvn/core/docxutils/xml_rewrite.hpp"
#include "dvn/core/headings_fix/style_chain.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::headings_fix {

// What the run writer writes for one requirement. A key counts when it is
// set in the requirement's sense (LevelSpec::is_set: the text "0" counts,
// false, 0 and empty text do not).
struct RunFormat {
  // zh_font, en_font, bold or sz is set: the runs are rewritten. When it
  // is false the writer changes no run.
  bool rewrites = false;
  // zh_font, en_font or sz is set (the heading test then checks the runs'
  // fonts and size), and sz alone.
  bool fonts_or_size = false;
  bool size_set = false;
  // w:eastAsia: the family of zh_font (thesis::font_family: 「宋体」 for
  // an older profile's 「宋体;SimSun」, a name without alternates
  // unchanged), when zh_font is set and is text and that family is not
  // empty.
  std::optional<std::string> east_asia;
  // w:ascii, w:hAnsi and w:cs: eff_en() of the requirement.
  std::string latin;
  // A bare w:b.
  bool bold = false;
  // bold is false or the number 0: a w:b w:val="0" where the run's style
  // chain (StyleChain::bold) would make the run bold.
  bool not_bold = false;
  // The writer removes a run's own w:b where neither bold nor not bold is
  // asked for: set for a heading, whose bold its style decides. Otherwise
  // such a run keeps its w:b.
  bool governs_bold = false;
  // sz when it is set: read with num() (0 when it reads no number) and
  // truncated toward zero; nullopt when sz is not set or the value does
  // not fit in 64 bits.
  std::optional<std::int64_t> sz;

  // The half-points written into w:sz and w:szCs: sz when it is above 0,
  // else nothing ("小四" and 0 write no size).
  std::optional<std::int64_t> written_size() const noexcept;
};

// Reads `spec` as the writer and the needs-fix tests use it. A caller that
// formats many paragraphs with one requirement reads it once.
RunFormat run_format(const profile::LevelSpec& spec);

// The Latin font of a requirement: the family of en_font
// (thesis::font_family: "Times New Roman" for "Times New Roman;Times", a
// name without alternates unchanged, not trimmed) when en_font is set and
// is text and that family is not empty and names no CJK font
// (thesis::is_cjk_font), or is the family of the requirement's zh_font
// (a school that sets its headings, numbers included, in 黑体 throughout);
// otherwise profile::DEFAULT_EN_FONT, so that any other Chinese name in
// the Latin slot ("宋体" beside a zh_font of 黑体, left by an older
// profile or typed by hand) is never written as a Latin font.
std::string eff_en(const profile::LevelSpec& spec);

// Whether the run holds a picture: a w:drawing (DrawingML) or w:pict (VML)
// at any depth below it, such as inside a markup-compatibility choice.
bool run_has_image(pugi::xml_node run);

// Whether the run carries a comment or note reference: a direct
// w:commentReference, w:footnoteReference, w:endnoteReference,
// w:footnoteRef or w:endnoteRef child.
bool run_has_reference(pugi::xml_node run);

// Whether format_runs() leaves the run as it is: it holds a picture or a
// reference.
bool run_left_alone(pugi::xml_node run);

// What one walk over the w:r element `run` finds, for the writer and the
// needs-fix tests: its first w:rPr child, whether it carries a reference
// (run_has_reference()) or holds a picture (run_has_image()), whether some
// w:t below it holds text that is not blank (white space as str.strip()
// reads it), and whether other w:r lie below it (the runs of a text box).
struct RunParts {
  pugi::xml_node rpr;
  bool reference = false;
  bool picture = false;
  bool text = false;
  // Some of its text is set in the Western font (thesis::FontScript): only
  // then does the run show that font.
  bool western_text = false;
  bool inner_runs = false;

  // run_left_alone().
  bool left_alone() const noexcept { return reference || picture; }
};
// The run is read after the runs before it that `script` has read; without
// one, as the first run of its paragraph.
RunParts read_run(pugi::xml_node run, thesis::FontScript& script);
RunParts read_run(pugi::xml_node run);

// Rewrites the properties of the w:r element `run` in place: nothing when
// the run holds a picture or the requirement rewrites no run; otherwise
// every w:rFonts, w:b, w:sz and w:szCs of its w:rPr are removed and a new
// w:rFonts (w:eastAsia when asked, then w:ascii, w:hAnsi and w:cs), a bare
// w:b when bold is set, and w:sz and w:szCs with the written size are
// added at their places, a missing w:rPr first in the run; for not_bold a
// w:b w:val="0" instead when `chain` makes the run (its w:rStyle, the
// style of the paragraph that holds it) bold. The w:hint of the old
// w:rFonts is kept in the new one. Throws docxutils::XmlError, changing
// nothing, when `run` is no w:r of a tree.
void set_run_rpr(pugi::xml_node run, const profile::LevelSpec& spec,
                 const StyleChain& chain = StyleChain::none());
void set_run_rpr(pugi::xml_node run, const RunFormat& format,
                 const StyleChain& chain = StyleChain::none());

// Applies set_run_rpr() to every w:r below the w:p element `p`, at any
// depth and in document order (runs inside hyperlinks, fields, tracked
// changes, content controls, smart tags and text boxes included), except
// the runs for which run_left_alone() holds. The paragraph's style is
// read as it stands: a caller that restyles the paragraph does so first.
// Works alike on paragraphs of the main part and of the footnotes part.
// Throws docxutils::XmlError, changing nothing, when `p` is no w:p of a
// tree.
void format_runs(pugi::xml_node p, const profile::LevelSpec& spec,
                 const StyleChain& chain = StyleChain::none());
void format_runs(pugi::xml_node p, const RunFormat& format,
                 const StyleChain& chain = StyleChain::none());

// format_runs() for one requirement in one tree, for a caller that formats
// many paragraphs of the tree alike: the properties it adds whole are
// copied from stamps made once in the tree (docxutils::WrittenStamps),
// which share their names and values, instead of being built name by name.
// The stamps stand in the tree while the writer lives: it must be gone
// before the tree is serialised.
class RunWriter {
 public:
  // A writer of `format` for the tree that holds `tree_node`. Throws
  // docxutils::XmlError when `tree_node` is no node of a tree with a
  // document element. `chain` must outlive the writer.
  RunWriter(pugi::xml_node tree_node, const RunFormat& format,
            const StyleChain& chain = StyleChain::none());
  ~RunWriter();
  RunWriter(const RunWriter&) = delete;
  RunWriter& operator=(const RunWriter&) = delete;

  // format_runs(p, format): the same runs, and the same throws, for a w:p
  // of the writer's tree (or of another, without the stamps).
  void format_runs(pugi::xml_node p) const;

 private:
  RunFormat format_;
  const StyleChain* chain_;
  std::optional<docxutils::WrittenStamps> stamps_;
};

}  // namespace dvn::headings_fix
