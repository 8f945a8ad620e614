#include "dvn/core/headings_fix/body_flow.hpp"

#include <cstring>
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
  // The w namespace is always written with the prefix "w" (xml.hpp), so
  // its names are compared as bytes: this runs over every paragraph, more
  // than once per fix.
  dx::walk_elements(p, [&](pugi::xml_node el) {
    const char* name = el.name();
    if (std::strcmp(name, "w:drawing") == 0 || std::strcmp(name, "w:pict") == 0) {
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
