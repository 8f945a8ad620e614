// What each paragraph of a thesis is: its role, read once for every engine.
//
// The diagnosis, the fix run, the reference re-setting and the profile
// extraction ask here which paragraphs are headings (of which level, and
// how that was known), body prose, contents lines, captions, reference
// entries and so on, instead of deciding it each with rules of its own.
// paragraph_roles() gives every paragraph of a document exactly one role
// and a region, decided in one written order of tests:
//
//   1. empty: no text, and no picture, equation or contents field;
//   2. contents line: a table-of-contents field, residue of one, a contents
//      style, or a structural title followed by its page number;
//      then a template line: no text of the thesis (template_lines.hpp: an
//      instruction, a note of rules, a placeholder, a sample contents line,
//      code; in the reference list, the guide to its format), which is
//      never a heading, a title, a sample or the content of a page;
//   3. text-box content, then table-cell text;
//   4. the cover and front forms: everything before the first title of the
//      front matter (abstract, keywords, contents) or contents line;
//   5. the reference heading (the first reference title that is no
//      sentence);
//   6. structural title (abstract, keywords, English abstract and
//      keywords, acknowledgement, appendix, and the contents title: 目录,
//      Contents, a list of figures or tables, or a short line ending in
//      目录 right before a contents field, such as 全文目录);
//   7. heading: a number the reader sees, typed or drawn by the
//      paragraph's list (not among a cluster of chapter lines, not a
//      sentence, not an item of a numbered list that the section numbers
//      around it place inside a chapter), else a heading style or an
//      outline level;
//   8. caption, claimed by its place next to a table or picture and its
//      wording;
//   9. picture;
//  10. display equation line (equations, blanks, the marks of the sentence
//      they stand in and an equation number: 「，」, 「。（2-1）」; in a
//      paragraph that centres itself, up to three Latin words too:
//      「, for all ，」);
//  11. by region: reference entry, appendix content, body prose (holding
//      an inline equation or not).
//
// The reference region ends at the next heading or structural title found
// by the earlier steps; only its paragraphs before that are entries.
//
// The engines still answer some of these questions differently, and each
// keeps its answers for now: the caller names its variant, and a variant
// departs from the common reading exactly where its engine does (roles.cpp
// names every such place). The common reading is what they all move to.
// The diagnosis reads the fix's variant: what it checks as body text,
// headings, captions and the reference list is what the fix formats as
// such, so that the corrected copy, checked again, shows nothing the fix
// has done (Variant::check is the older template comparison's reading).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::thesis {

enum class Role : unsigned char {
  empty,
  cover_field,       // the cover and the forms before the abstract
  structural_title,  // category: abstract, keywords, en_abstract, en_keywords, ack, appendix,
                     // contents
  contents_line,
  heading,
  body,           // body prose
  body_equation,  // body prose holding an inline equation
  equation_line,  // a display equation line
  caption,        // category: table, figure, table_note, figure_note
  picture,
  table_cell,
  reference_heading,
  reference_entry,
  appendix_content,
  text_box,
  template_line,  // no text of the thesis (template_lines.hpp); category: its kind
};

// How a heading was known.
enum class HeadingSource : unsigned char { none, text_number, heading_style, outline_level };

enum class Region : unsigned char { front, abstract, contents, body, references, appendix, ack };

// The engine whose answers a reading keeps (see the opening comment).
enum class Variant : unsigned char { common, check, fix, refs, profile };

struct ParagraphRole {
  Role role = Role::body;
  Region region = Region::body;
  // A heading's level (1 to 9) and how it was known.
  int level = 0;
  HeadingSource source = HeadingSource::none;
  // The category of a structural title (set only where the variant takes
  // the title for its page) or of a caption.
  std::string_view category;
  // The structural page whose content the paragraph is ("abstract",
  // "en_abstract", "ack", "appendix"), where the variant reads such
  // content: the fix leaves it to its structural pass alone.
  std::string_view page;
  // What the text and the style say, whatever the role: the level and the
  // confidence of the number the reader sees (detect_heading of the text
  // with its list label before it), and the level of a Word built-in
  // heading style.
  std::optional<int> number_level;
  double confidence = 0.0;
  std::optional<int> style_level;
  // A chapter or section line close to another (a list of chapters, or a
  // chapter line followed at once by its first section): no heading.
  bool clustered = false;
  // The fix: a paragraph of the body region in a heading style whose text
  // reads as a sentence (looks_like_body_despite_heading_style). It keeps
  // its style, its number and its outline level, the fix formats it in no
  // way, and the check names it for the user to see to: whether it is body
  // text or a heading is the author's to say.
  bool prose_in_heading_style = false;
  // The fix: a line its heading and body loop passes over as contents
  // residue (a contents field, residue text or a contents style).
  bool residue = false;
};

// Whether a role is body prose of any kind.
inline bool is_prose(Role role) noexcept {
  return role == Role::body || role == Role::body_equation;
}

struct ThesisRoles {
  std::vector<ParagraphRole> paragraphs;
  // Where the body begins (its first chapter heading), the reference
  // heading, and the first paragraph after the reference list.
  std::optional<std::size_t> first_chapter;
  // The first chapter was taken for want of a numbered or styled heading:
  // the first long line, which is body text itself.
  bool first_chapter_is_body = false;
  std::optional<std::size_t> reference_heading;
  std::optional<std::size_t> reference_end;
  // The paragraphs claimed as captions or notes, with their category, by
  // paragraph index, in the order of their first claim.
  std::vector<std::pair<std::size_t, std::string_view>> captions;

  // The paragraphs after the first chapter heading (from it, when it is
  // body text itself) and before the reference heading.
  bool in_body(std::size_t i) const noexcept {
    return first_chapter &&
           (i > *first_chapter || (first_chapter_is_body && i == *first_chapter)) &&
           (!reference_heading || i < *reference_heading);
  }

  // The body text proper: body prose of the body region that is no
  // content of a structural page (an acknowledgement of a thesis without
  // a reference list lies in the body region; its page formats it, or
  // leaves it as it is). What the diagnosis checks as body text.
  bool body_prose(std::size_t i) const noexcept {
    return in_body(i) && is_prose(paragraphs[i].role) && paragraphs[i].page.empty();
  }
};

// The roles of the paragraphs of `scan` (scan_document of the main part),
// with the document's `styles`, as `variant` reads them. `heading_sids`
// names the school's heading styles, which are never contents styles (the
// fix passes them; a school may name its heading styles "toc 1").
// `school_levels` (heading_style_levels) gives the levels the school names
// them for: a paragraph in one of them is a heading of the level its
// number gives, when that is among the style's levels, and without a
// number of the style's level (its Word name's where that is among them,
// else the first), whatever Word names the style; a number of another
// level leaves it to the reading without them.
// A paragraph's list label (ParagraphScan::list_label and list_suffix,
// which the caller sets from the package's numbering with
// docxutils::set_list_labels) is read with its text wherever a number is
// read: the label and the text are the line the reader sees, so a section
// numbered 「1.」 by a list in a plain style is a heading as the same line
// typed, and the sentence and list-item tests judge that line. It also
// tells a reference entry numbered by Word (entry_label_number), which,
// like one that begins with a typed "[n]", never ends the reference list:
// without the labels only the typed ones are known; structural titles and
// template lines are read from the text alone.
// Read-only; throws docxutils::DocumentTooLarge when the paragraphs hold
// more than docxutils::MAX_PARAGRAPH_TEXT bytes of text.
ThesisRoles paragraph_roles(const docxutils::DocumentScan& scan, const docxutils::StyleMap& styles,
                            Variant variant, const StyleIds& heading_sids = {},
                            const HeadingStyleLevels& school_levels = {});

// The paragraphs of the body's text, as the fix's passes over the body
// text (punctuation, numbering) take them: in the body region (in_body),
// outside tables, not claimed as a caption or note, not below an
// mc:Fallback, no display equation line, holding no picture, no content
// of a structural page (ParagraphRole::page, the structural pass's). `facts` are
// the scan of the paragraphs (scan_document) whose roles `roles` are (the
// fix's reading): the paragraphs that the passes over the body's text
// (text_passes.hpp) look at.
std::vector<bool> body_text_flags(const std::vector<docxutils::ParagraphScan>& facts,
                                  const ThesisRoles& roles);

// The same over paragraph records (docxutils::paragraphs), for the readings
// that ask no more of a paragraph than a record tells (its text, its own
// style, whether it lies in a table, its list label): the older template
// comparison's, the
// reference re-setting's and the profile extraction's. A record tells no contents
// field, picture, equation, text box or place in the body flow, so the
// common reading and the fix's take a scan: for them this throws
// std::invalid_argument.
ThesisRoles paragraph_roles(const std::vector<docxutils::ParagraphRecord>& records,
                            const docxutils::StyleMap& styles, Variant variant);

}  // namespace dvn::thesis
