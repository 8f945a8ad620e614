#include "dvn/core/headings_fix/body_flow.hpp"

#include <string_view>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;
using dx::WR;

std::vector<FlowEntry> body_flow(pugi::xml_node root) {
  std::vector<FlowEntry> flow;
  for (pugi::xml_node el : dx::element_children(dx::child(root, WR + "body"))) {
    const FlowKind kind = dx::is(el, WR + "p")     ? FlowKind::p
                          : dx::is(el, WR + "tbl") ? FlowKind::tbl
                                                   : FlowKind::other;
    flow.push_back({kind, el});
  }
  return flow;
}

bool has_image(pugi::xml_node p) {
  if (!p) return false;
  bool found = false;
  dx::walk_elements(p, [&](pugi::xml_node el) {
    if (dx::is(el, WR + "drawing") || dx::is(el, WR + "pict")) {
      found = true;
    } else {
      const std::string_view local = dx::local_name(el);
      found = (local == "imagedata" || local == "shape") && !dx::namespace_uri(el).empty();
    }
    return !found;
  });
  return found;
}

}  // namespace dvn::headings_fix
