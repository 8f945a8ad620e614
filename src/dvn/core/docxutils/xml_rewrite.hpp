// Rewriting some children of a properties element (w:rPr, w:pPr, ...) in
// place. A writer that owns some properties removes them and adds what it
// writes at their places; when the children stand in their declared order,
// the same tree comes from keeping each owned child that is written again
// and rewriting only what differs in it. That spares the fix run creating
// nodes for properties that are there already, and changes nothing at all
// in a paragraph that conforms.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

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

class MarkupStamps;
struct ChildOrder;

// The children of one `written` list as markup stamps (xml_stamp.hpp) in
// one tree, for a writer that adds them the same way thousands of times: a
// copy of a stamp shares its names and values, where building the child
// copies each of them. A child gets a stamp when it and its attributes are
// in W, its attributes are named once each and their values stand in
// markup as written (no "&", "<", '"' or NUL); the others, and all of them
// in a tree whose document element does not declare W as "w", are built
// as before. The stamps stand in the tree until this object is destroyed:
// it must go before the tree is serialised.
class WrittenStamps {
 public:
  // Stamps of `written` in the tree that holds `tree_node`. Throws
  // XmlError when `tree_node` is no node of a tree with a document
  // element.
  WrittenStamps(pugi::xml_node tree_node, std::span<const WrittenChild> written);
  ~WrittenStamps();
  WrittenStamps(const WrittenStamps&) = delete;
  WrittenStamps& operator=(const WrittenStamps&) = delete;

  // The number of children of the list it was made from.
  std::size_t size() const noexcept { return piece_of_.size(); }
  // Whether the child `index` of the list has a stamp.
  bool stamped(std::size_t index) const noexcept;

  // Adds a copy of the stamp of the child `index` (stamped()) to `props`:
  // right before `sibling`, or as its last child when `sibling` is null.
  pugi::xml_node add(pugi::xml_node props, pugi::xml_node sibling, std::size_t index) const;

  // Whether copies may stand for built children in `props`: it lies in
  // the stamps' tree and writes W as "w" (as the built children would be
  // named there).
  bool serves(pugi::xml_node props) const noexcept;

  // place_of(order, name) for the child `index` of the list, named `name`:
  // read once for the order last asked about.
  std::size_t place_in(const ChildOrder& order, std::size_t index, QName name) const;

 private:
  static constexpr std::size_t NO_PIECE = static_cast<std::size_t>(-1);
  std::unique_ptr<MarkupStamps> stamps_;
  std::vector<std::size_t> piece_of_;  // per child of the list
  // The places of the children in `order_`, once read.
  mutable const ChildOrder* order_ = nullptr;
  mutable std::vector<std::size_t> places_;
};

// rewrite_children() giving the same children, with every child it adds
// whole that has a stamp in `stamps` copied from it. `stamps` was made
// from a list equal to `written` (the same names and values in the same
// order); a list of another size takes the generic way. Throws as
// rewrite_children() does.
void rewrite_children(pugi::xml_node props, std::span<const QName> owned,
                      std::span<const WrittenChild> written, const WrittenStamps& stamps);

}  // namespace dvn::docxutils
