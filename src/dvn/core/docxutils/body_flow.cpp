#include "dvn/core/docxutils/body_flow.hpp"

#include <cstring>
#include <string_view>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {

std::vector<FlowEntry> body_flow(pugi::xml_node root) {
  std::vector<FlowEntry> flow;
  for (pugi::xml_node el : element_children(child(root, WR + "body"))) {
    const FlowKind kind = is(el, WR + "p")     ? FlowKind::p
                          : is(el, WR + "tbl") ? FlowKind::tbl
                                               : FlowKind::other;
    flow.push_back({kind, el});
  }
  return flow;
}

// The w namespace is always written with the prefix "w" (xml.hpp), so its names
// are compared as bytes: this runs over every element of the body.
bool is_equation_object(pugi::xml_node el) {
  if (w_local_name(el) != "object") return false;
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || local_name(c) != "OLEObject") continue;
    if (std::string_view(c.attribute("ProgID").value()).starts_with("Equation.")) return true;
  }
  return false;
}

namespace {

// Whether `el` lies in an equation object: the VML shape of one is its
// child, the image data its grandchild.
bool in_equation_object(pugi::xml_node el) {
  pugi::xml_node a = el.parent();
  for (int up = 0; up < 3 && a; ++up, a = a.parent()) {
    if (is_equation_object(a)) return true;
  }
  return false;
}

}  // namespace

bool is_picture_element(pugi::xml_node el) {
  // W is a namespace: any of its elements named imagedata or shape counts.
  if (const std::string_view w = w_local_name(el); !w.empty()) {
    if (w == "drawing" || w == "pict") return true;
    return (w == "imagedata" || w == "shape") && !in_equation_object(el);
  }
  const std::string_view local = local_name(el);
  return (local == "imagedata" || local == "shape") && !namespace_uri(el).empty() &&
         !in_equation_object(el);
}

bool has_image(pugi::xml_node p) {
  if (!p) return false;
  bool found = false;
  walk_elements(p, [&](pugi::xml_node el) {
    found = is_picture_element(el);
    return !found;
  });
  return found;
}

NodeSet image_paragraphs(pugi::xml_node root) {
  NodeSet out;
  walk_elements(root, [&](pugi::xml_node el) {
    if (!is_picture_element(el)) return true;
    for (pugi::xml_node a = el.parent(); a && a != root; a = a.parent()) {
      if (std::strcmp(a.name(), "w:p") == 0 && a.type() == pugi::node_element) out.insert(a);
    }
    return true;
  });
  return out;
}

}  // namespace dvn::docxutils
