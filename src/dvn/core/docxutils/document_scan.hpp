// One walk of a document tree that gathers what the readers of a thesis
// need of every paragraph: the paragraphs in order with their texts, own
// style ids, contents fields, pictures, equations and list numbering,
// whether each lies in a table or a text box, the body flow, and the
// sections. Each reader would otherwise walk the whole tree for its part.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/node_set.hpp"

namespace dvn::docxutils {

// The equations of a paragraph: none, inline ones only (m:oMath in the
// run of the text, or an embedded equation object, is_equation_object), or
// a display equation (m:oMathPara).
enum class MathKind : unsigned char { none, inline_math, display };

// What the walk found below one w:p (at any depth unless said otherwise).
struct ParagraphScan {
  // Every w:t joined, in document order (the record's text): that of the
  // text boxes anchored in the paragraph included.
  std::string text;
  // Whether a text box is anchored in the paragraph, and then the text
  // without the text boxes' (empty otherwise).
  bool holds_text_box = false;
  std::string own_text;
  // The w:val of the paragraph's own w:pPr/w:pStyle; nullopt without.
  std::optional<std::string> style;
  // Below some w:tbl, or below some w:txbxContent (a text box's text).
  bool in_table = false;
  bool in_text_box = false;
  // A direct child of w:body.
  bool body_level = false;
  // A w:instrText holds "TOC" in any letter case (holds_toc_field_code).
  bool toc_field = false;
  // A picture element (is_picture_element) below it.
  bool picture = false;
  // The paragraph's own w:pPr holds a w:numPr: Word numbers it.
  bool numbered = false;
  // The paragraph ends a section (its own w:pPr holds a w:sectPr) or holds
  // a page or column break (a w:br of that type in its own runs).
  bool breaks_page = false;
  // Whether the w:jc of the paragraph's own w:pPr centres it ("center");
  // nullopt when its own w:pPr states no alignment, so that its style's
  // shows.
  std::optional<bool> centred;
  // The outline level (0 to 8) that the paragraph's own w:pPr states.
  std::optional<int> outline_level;
  // The label that Word's list numbering shows before the paragraph
  // (ListLabel::text), when it is certain. The walk cannot know it: it is
  // set from the package's numbering by set_list_labels (list_labels.hpp).
  std::optional<std::string> list_label;
  // What follows that label (ListLabel::suffix: a tab, a blank or
  // nothing), set with it.
  std::string list_suffix;
  // Below some mc:Fallback: the stand-in of content whose mc:Choice Word
  // shows instead.
  bool in_fallback = false;
  // The paragraph's text after its last w:tab of its own (none: nullopt),
  // where a contents line has its page number.
  std::optional<std::string> after_tab;
  MathKind math = MathKind::none;
  // A run of the paragraph's own (not one of a paragraph nested in it)
  // states its colour (a w:color in its w:rPr).
  bool run_colour = false;
};

// One direct child of w:body (as body_flow gives them), with the index of
// a paragraph among the paragraphs.
struct FlowItem {
  FlowKind kind;
  pugi::xml_node element;
  std::size_t paragraph = 0;  // for FlowKind::p
};

struct DocumentScan {
  // Every w:p strictly below the root, in document order (pre-order):
  // element i has the paragraph index i.
  std::vector<pugi::xml_node> paras;
  // What was found of each of paras.
  std::vector<ParagraphScan> facts;
  // The paragraphs that hold a picture.
  NodeSet image_ps;
  // The paragraphs of image_ps that lie below no other w:p, in document
  // order: every paragraph that holds a picture is one of them or lies
  // inside one of them.
  std::vector<pugi::xml_node> outer_image_ps;
  // The paragraphs below some w:tbl.
  NodeSet tbl_ps;
  // The w:sectPr elements outside revision records, in document order.
  std::vector<pugi::xml_node> sections;
  // For each of outer_image_ps, the index in `sections` of the section it
  // lies in: the first w:sectPr after the paragraph's start in document
  // order (a section's properties end it), else the last one; 0 when there
  // is no section.
  std::vector<std::size_t> outer_image_sections;
  // The direct children of w:body, in order.
  std::vector<FlowItem> flow;
};

// The scan of the tree below `root` (the w:document of a canonical tree),
// read-only and iterative.
DocumentScan scan_document(pugi::xml_node root);

// True when the field code `code` (the text of a w:instrText) holds "TOC"
// in any letter case: the field of a table of contents, and the HYPERLINK
// or PAGEREF of its entries to a "_Toc" bookmark.
bool holds_toc_field_code(std::string_view code) noexcept;

}  // namespace dvn::docxutils
