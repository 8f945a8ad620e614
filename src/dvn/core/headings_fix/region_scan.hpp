// Where the chapters of a thesis begin and where its reference list
// begins, and which chapter lines stand too close together to be headings.
//
// Paragraph indexes are positions in document_paragraphs (regions.hpp).
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/headings_fix/node_set.hpp"
#include "dvn/core/thesis/heading_style.hpp"

namespace dvn::headings_fix {

struct RegionMarks {
  std::optional<std::size_t> first_chap;
  std::optional<std::size_t> ref_start;

  bool operator==(const RegionMarks&) const = default;
};

// What the set-up reads once of each paragraph, by paragraph index: its
// text (paragraph_text), whether it holds a contents field
// (para_has_toc_field) and whether it is a contents paragraph
// (is_toc_paragraph). The stages before the reference list change no
// paragraph's text, style or field instruction, so they may use these
// instead of reading every paragraph again.
struct ParagraphReadings {
  std::vector<std::string> texts;
  std::vector<bool> toc_field;
  std::vector<bool> toc;
};

// The readings of `paras`, is_toc_paragraph with `styles` and
// `heading_sids`.
ParagraphReadings read_paragraphs(const std::vector<pugi::xml_node>& paras,
                                  const docxutils::StyleMap& styles,
                                  const thesis::StyleIds& heading_sids);

// The same, from the texts and contents fields of `paras` already read
// (`texts`, `toc_field`, as scan_document gives them).
ParagraphReadings read_paragraphs(const std::vector<pugi::xml_node>& paras,
                                  std::vector<std::string> texts, std::vector<bool> toc_field,
                                  const docxutils::StyleMap& styles,
                                  const thesis::StyleIds& heading_sids);

// The first chapter heading and the reference-list heading of `paras`
// (every w:p of the document in order, `read` their readings; `tbl_ps`
// those inside tables).
//
// Scan: every paragraph in order, table paragraphs included, with t its
// stripped text; a paragraph is passed over when t is empty or it is a
// contents paragraph (read.toc).
//  * first_chap: the first paragraph whose detect_heading level is 1, whose
//    text begins with a chapter marker (第N章/篇/编), dotted numbers ("1.1"),
//    one to three digits and a separator ("1 ", "2、", "3（") or a Chinese
//    ordinal with 、, and that does not read as body text
//    (looks_like_body_despite_heading_style);
//  * ref_start: the first paragraph whose text is a reference heading, that
//    does not read as body text, and that is no contents line either
//    (thesis::is_contents_line, the diagnosis's test): a typed contents
//    entry "参考文献……45" would otherwise start the reference list before
//    the first chapter and leave no body to fix.
// Fallback when no paragraph qualified for first_chap: the first paragraph
// outside tables, not passed over as above and no structural title, whose
// detect_heading gives a level or whose t has 20 characters or more. Else
// first_chap stays unset. ref_start may come before first_chap.
RegionMarks scan_regions(const std::vector<pugi::xml_node>& paras, const ParagraphReadings& read,
                         const NodeSet& tbl_ps, const docxutils::StyleMap& styles);

// The indexes of the paragraphs whose stripped text (`read`, the readings
// of every w:p of the document in order) begins with a chapter or section
// marker (第N章, 篇, 编 or 节; every paragraph counts, contents lines and
// tables included) and that have another such paragraph at most
// thesis::K_CLUSTER (3) positions away: lines 10 and 13 are both
// in the set, lines 10 and 14 neither. Such lines are a list of chapters,
// or a chapter line followed at once by its first section, and are not
// taken for headings. The diagnosis sets the same lines apart
// (thesis::demoted_chapter_indices), so the two agree on them. Throws
// docxutils::DocumentTooLarge when the texts hold more than
// docxutils::MAX_PARAGRAPH_TEXT bytes, as the diagnosis's records do.
std::set<std::size_t> clustered_chapter_lines(const ParagraphReadings& read);

}  // namespace dvn::headings_fix
