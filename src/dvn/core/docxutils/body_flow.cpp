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
bool is_picture_element(pugi::xml_node el) {
  // W is a namespace: any of its elements named imagedata or shape counts.
  if (const std::string_view w = w_local_name(el); !w.empty()) {
    return w == "drawing" || w == "pict" || w == "imagedata" || w == "shape";
  }
  const std::string_view local = local_name(el);
  return (local == "imagedata" || local == "shape") && !namespace_uri(el).empty();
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
