// Rewriting some children of a properties element (w:rPr, w:pPr, ...) in
// place. A writer that owns some properties removes them and adds what it
// writes at their places; when the children stand in their declared order,
// the same tree comes from keeping each owned child that is written again
// and rewriting only what differs in it. That spares the fix run creating
// nodes for properties that are there already, and changes nothing at all
// in a paragraph that conforms.
#pragma once

#include <span>

#include <pugixml.hpp>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {

// A child as a writer adds it: a new element at its place in the declared
// child order, given `attrs` by set_attr() one after the other.
struct WrittenChild {
  QName name;
  std::span<const Attribute> attrs;
};

// Removes from `props` every child named one of `owned`, then adds
// `written` one after the other, each at its place (insert_ordered()) with
// its attributes. When the children of `props` stand in their declared
// order (in_declared_order()), it gets the same children in place: the
// first owned child of each name in `written` stays and gets exactly its
// attributes and no children, the other owned children go, and the missing
// ones are added; nothing changes when nothing differs. `written` names
// only names of `owned`, each once, and no name whose place another child
// of `props` may hold. Throws XmlError as insert_ordered() and set_attr()
// do.
void rewrite_children(pugi::xml_node props, std::span<const QName> owned,
                      std::span<const WrittenChild> written);

}  // namespace dvn::docxutils
