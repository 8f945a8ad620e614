// The image pass: repairs the pictures of a thesis before its paragraphs
// are formatted.
//
//  1. A floating picture (wp:anchor) becomes an inline one (wp:inline), so
//     that text wrapping can no longer lay it over the text. Only pictures
//     (a graphic that is a pic:pic) move: shapes, groups, drawing canvases,
//     charts, SmartArt and text boxes keep their anchors, since a figure
//     drawn from layered shapes falls apart when each piece becomes an
//     inline object, and a text box taken inline loses its place on the
//     page.
//  2. A drawing wider than the text area of its section shrinks to its
//     width, the aspect kept, so that it no longer runs past the page
//     edge.
//  3. A paragraph that holds pictures and no text loses an exact line
//     spacing, which crops the picture; it keeps its alignment and indent.
//
// Every function edits the canonical tree (xml.hpp) it is given in place
// and keeps no state. Elements move with their subtrees, so identifiers
// that must stay unique in a document (wp:docPr/@id) are never copied.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/node_set.hpp"
#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::headings_fix {

// The labels of an image record's `new`, one per step that ran.
inline constexpr std::string_view IMAGE_INLINED = "浮动→内嵌";
inline constexpr std::string_view IMAGE_SCALED = "超宽缩放";
inline constexpr std::string_view IMAGE_PARA_NORMALISED = "段落格式归一化";

// The width of the text area in EMU of the first section of `root` (the
// w:document), for the profile (an empty one counts as none).
//
// Page width: the w:pgSz/@w:w of the section, else of the first section
// (sections(), in document order) that states one, in twips. Left and
// right margins: those the profile asks for in the section
// (thesis::required_margins, turned for a landscape page), when not 0: the
// margin pass sets the section to them; else the w:pgMar/@w:left,
// @w:right of the section, else of the first section that states one; else
// 1800 twips each. Without a page width the result is
// DEFAULT_TEXT_WIDTH_EMU; otherwise page width less both margins, but never
// less than DEFAULT_TEXT_WIDTH_EMU / 2. A section value of "0" counts as
// zero; an empty one counts as unstated.
//
// A profile margin that reads as no number ("2.5cm") counts as unstated,
// as the margin pass leaves that side as the document has it. Throws
// docxutils::XmlError, naming the section and the attribute, for a section
// value that is no whole number of twips (or whose EMU would not fit in 64
// bits).
std::int64_t text_area_width_emu(pugi::xml_node root, const profile::FormatProfile& profile);

// The same for the section `section` (an index) of `sects`, the sections
// of the document (sections(root)): a landscape page, or a section of
// narrower margins, has a text area of its own. An index past the last
// section reads as the last one.
std::int64_t text_area_width_emu(const std::vector<pugi::xml_node>& sects,
                                 const profile::FormatProfile& profile, std::size_t section = 0);

// Turns the floating picture of the w:drawing `drawing` into an inline one:
// when its first wp:anchor holds a picture (a:graphic/a:graphicData/
// pic:pic), a new wp:inline with distT, distB, distL and distR "0" takes
// the anchor's place, and the anchor's children that an inline may hold
// (wp:extent, wp:effectExtent, wp:docPr, wp:cNvGraphicFramePr, a:graphic)
// move into it, in the inline's declared order; everything else of the
// anchor (placement, wrapping, extensions, attributes) goes with it.
// Returns whether it converted. Throws docxutils::XmlError only for a
// drawing that is no element of a tree.
bool convert_anchor_to_inline(pugi::xml_node drawing);

// Shrinks the drawing of the w:drawing `drawing` to `max_width_emu` when it
// is wider. Reads the first wp:inline or wp:anchor child and its
// wp:extent; without them, or without a non-empty cx and cy, returns false.
// When cx > max_width_emu (and cx > 0): cx becomes max_width_emu, cy
// becomes cy * (max_width_emu / cx) truncated toward zero; the same two
// values go into a:graphic/a:graphicData/pic:pic/pic:spPr/a:xfrm/a:ext
// (direct children at each step, so a chart or a shape changes only its
// outer extent), and a wp:effectExtent gets "0" on all four sides. Returns
// whether it scaled. Throws docxutils::XmlError, changing nothing, when cx or
// cy is no whole number.
bool scale_oversized_drawing(pugi::xml_node drawing, std::int64_t max_width_emu);

// Normalises the format of the paragraph `p` when its stripped text
// (paragraph_text) is empty: an exact line spacing, which crops the
// picture, is made single (w:lineRule "auto", w:line "240", the space
// before and after kept). Its alignment and indent stay as the document
// sets them: where a picture stands is the document's own layout, which
// no requirement governs. Returns whether anything changed; a paragraph
// with text is left alone (false). Throws docxutils::XmlError only for `p`
// that is no w:p of a tree.
bool normalize_image_para_format(pugi::xml_node p);

// The pass over the document `root` (the w:document): every w:p in
// document order (in tables, text boxes and other containers too) that is
// not in `skip_paras` and holds a picture (a w:drawing, a w:pict, or an
// element of any namespace named imagedata or shape) gets, for each
// w:drawing below it in document order, convert_anchor_to_inline and then
// scale_oversized_drawing with the text_area_width_emu of the section that
// the paragraph lies in (a paragraph in a text box, that of the paragraph
// holding the box), and then normalize_image_para_format. `known`, when
// given, is the scan of the same tree (scan_document) that the caller
// made, so that it need not be scanned again: its pictures, sections and
// the texts of its paragraphs, which the pass reads instead of walking
// each paragraph (it changes no text before it reads one). Each element
// of the tree is visited a bounded number of times, however deeply text
// boxes nest.
//
// Returns one record per paragraph that changed, in document order: kind
// "image", text the first 40 code points of the paragraph's stripped text
// or "（图片段落）", level 0, old "原始图片格式", new and new_name the labels
// of the steps that ran joined with " / " (IMAGE_INLINED and IMAGE_SCALED
// per drawing, IMAGE_PARA_NORMALISED once), conf 0.9, the paragraph.
//
// Throws docxutils::XmlError, before anything is changed, for what
// text_area_width_emu refuses in a section that holds a visited paragraph
// or in the sections whose values it falls back to, and for a drawing of
// a visited paragraph whose extent holds a cx or cy that is no whole
// number (see scale_oversized_drawing): the caller then goes on without
// this pass, with no change to show. What an anchor drops when it goes inline, whatever it
// held, is not visited afterwards.
std::vector<ChangeRecord> normalize_images(pugi::xml_node root,
                                           const profile::FormatProfile& profile,
                                           const std::set<pugi::xml_node>& skip_paras = {},
                                           const docxutils::DocumentScan* known = nullptr);

}  // namespace dvn::headings_fix
