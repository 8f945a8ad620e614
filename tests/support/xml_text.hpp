// The text of an element tree, for tests that read what another writer
// made (LibreOffice's flat ODF, a document part).
#pragma once

#include <string>

#include <pugixml.hpp>

namespace dvn::testing {

// All text below `node`, in document order; walks without recursion.
inline std::string all_text(pugi::xml_node node) {
  std::string out;
  pugi::xml_node cur = node.first_child();
  while (cur && cur != node) {
    if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) out += cur.value();
    if (cur.first_child()) {
      cur = cur.first_child();
      continue;
    }
    while (cur != node && !cur.next_sibling()) cur = cur.parent();
    if (cur == node) break;
    cur = cur.next_sibling();
  }
  return out;
}

}  // namespace dvn::testing
