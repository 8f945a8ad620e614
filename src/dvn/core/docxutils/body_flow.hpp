// The body flow, the direct children of w:body in document order, and the
// picture test: where captions, pictures and small print next to tables
// and pictures are looked for.
#pragma once

#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/node_set.hpp"

namespace dvn::docxutils {

enum class FlowKind { p, tbl, other };

// One direct child of w:body: a paragraph, a table, or anything else (a
// content control w:sdt, a bookmark mark, the body's final w:sectPr).
// Paragraphs inside tables, content controls or text boxes are no entries
// of their own.
struct FlowEntry {
  FlowKind kind;
  pugi::xml_node element;
};

// The entries of the w:body child of `root` (the w:document), in document
// order; empty when there is no w:body.
std::vector<FlowEntry> body_flow(pugi::xml_node root);

// True when the paragraph holds a picture: a w:drawing or w:pict anywhere
// below it, or an element in some namespace whose local name is imagedata
// or shape (VML's v:imagedata and v:shape, and their kind in any
// namespace); an element in no namespace does not count, and neither does
// the image of an equation object (is_equation_object). False for a null
// node.
bool has_image(pugi::xml_node p);

// Whether `el` is a w:object that embeds an equation: an OLE object (of any
// namespace, local name OLEObject) among its children whose ProgID begins
// with "Equation." (Equation.3, Equation.DSMT4 of MathType ...). Its VML
// image shows the equation, no picture.
bool is_equation_object(pugi::xml_node el);

// True when the element makes a paragraph above it hold a picture, as
// has_image counts it.
bool is_picture_element(pugi::xml_node el);

// Every w:p below `root` for which has_image holds, found in one walk of
// the tree.
NodeSet image_paragraphs(pugi::xml_node root);

}  // namespace dvn::docxutils
