// The second stage of a fix run: the heading and body paragraph loop.
//
// Every paragraph of the thesis is visited once, in document order, and is
// found to be table-of-contents residue, a numbered heading, body text,
// small print next to a table or picture, or nothing this stage touches.
// Headings get their level's style and formatting, body text in the body
// region gets the body requirement, and heading styles that were put on
// body prose are taken off again. Captions, notes, structural pages and the
// reference list are left to the later stages, which see the tree as this
// one leaves it.
#pragma once

#include <string_view>

#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// The note of the body record of such a paragraph.
inline constexpr std::string_view DEMOTED_HEADING_NOTE = "原套标题样式，文本特征为正文，已降级";

// Runs the loop over s.paras_list, index i and paragraph p, t its text
// stripped of surrounding white space (an empty text is not passed over):
//  1. p inside a table (tbl_ps): passed over, not counted;
//  2. a table-of-contents paragraph (its role's residue: a contents
//     field, residue text or a contents style, school heading styles
//     excepted), anywhere in the thesis: skipped_residue grows by 1, p is
//     left as it is;
//  3. a heading when its role says so (thesis::paragraph_roles): in the
//     heading range (first_chap up to ref_start, first_chap itself
//     included unless it is body text), by its heading style, its outline
//     level or its text number, its text no prose
//     (looks_like_body_despite_heading_style); a heading below level 3 that
//     its style or outline level makes one is left as it is. Its style is the
//     style_for entry of its level (of level 3 for a level 4), resolved
//     against the thesis's styles and the definitions about to be added
//     (resolve_heading_style, injected_ids); its requirement the profile's
//     for the level (heading_requirement), else in generic mode
//     generic_heading(), else in template mode the one the level's style
//     definition in need_defs declares (style_xml_to_hspec):
//       - with a requirement, when heading_needs_fix holds the runs and the
//         paragraph are formatted with it and the style set, and a heading
//         record is added; otherwise already_ok grows by 1. The general
//         rules' requirement (a font alone) formats the runs and sets the
//         style only: the heading keeps its own alignment, spacing and
//         indentation;
//       - without one, when p's own style differs the style is set (the
//         direct indentation, alignment and spacing go, so that the style
//         governs) and a heading record is added; otherwise already_ok
//         grows by 1.
//     The record's `old` is p's own style id before the change, its
//     `new_name` the level's display name in disp, else the applied id;
//  4. otherwise, in the body region (after first_chap, before ref_start),
//     unless it is content of a structural page (its role's page: the
//     structural pass formats it, or leaves it as it is where the profile
//     states no requirement for the page):
//     a paragraph in a heading style (is_heading_para) whose text reads as
//     body text first gets the thesis's default paragraph style
//     (Regions::default_style; also when it is then no body paragraph). p is a body paragraph
//     unless t is a structural title, p is a caption target, its style is a contents style
//     (is_toc_style, without heading_sids) or it holds a picture. A body paragraph in
//     suspected_small keeps its format and gets a suspected_caption record
//     (its size against body_spec's `sz`). Any other is formatted with
//     body_spec, keeping its style, when it was so demoted or
//     para_needs_fix holds, and gets a body record (`old` its format
//     before, current_fmt), with DEMOTED_HEADING_NOTE when it was demoted.
// Records are appended to s.changes in paragraph order. Without first_chap
// no paragraph is changed and only residue is counted. A run over its own
// output adds no heading and no body record and changes no paragraph.
// Throws what the writers throw (docxutils::XmlError) on a tree that is not
// canonical; the run then ends, nothing having been written.
void fix_paragraphs(FixState& s);

}  // namespace dvn::headings_fix
