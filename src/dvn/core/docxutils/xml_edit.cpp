/*
 * Edits a parsed tree in place: inserts, moves, renames and removes elements, and reads and writes
 * on/off properties. Where a parent has a declared child order, insert_ordered() and move_into()
 * turn the name into a place and find_position() picks the neighbour; move_before() and
 * move_after() take the caller's sibling instead. Moves and ordered inserts check their arguments
 * first, so a refused edit leaves the tree as it was. EditJournal undoes edits: it copies elements
 * before they change, notes the last child of parents that get appended to, and puts both back in
 * restore().
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dvn/core/docxutils/schema_order.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/xml_decls.hpp"
#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils {

using namespace xml_detail;

namespace {

// The properties whose value names a kind, "none" for off; every other
// property that on_off() reads takes the on/off values.
constexpr QName NONE_MEANS_OFF[] = {WR + "u", WR + "em", WR + "highlight", WR + "effect"};

// `name` as a message shows it: "w:jc", or "{urn:x}y" for a namespace
// without a fixed prefix.
std::string shown_name(QName name) {
  const std::string_view fp = fixed_prefix(name.ns);
  if (!fp.empty() || name.ns.empty()) return make_name(fp, name.local);
  return "{" + std::string(name.ns) + "}" + std::string(name.local);
}

// An ordered insert has no fallback position, so a parent without an order is an error here;
// move_into() appends in that case.
const ChildOrder& require_order(pugi::xml_node parent) {
  const ChildOrder* order = child_order(parent);
  if (!order) {
    throw XmlError("XML: no child order is declared for <" + std::string(parent.name()) + ">");
  }
  return *order;
}

[[noreturn]] void no_place(pugi::xml_node parent, const std::string& name) {
  throw XmlError("XML: <" + name + "> has no place among the children of <" +
                 std::string(parent.name()) + ">");
}

// Where a child at `place` goes in `parent`: before `before`, else after
// `after`, else as the only child. `skip` (the element being moved) does
// not count.
struct Position {
  pugi::xml_node before;
  pugi::xml_node after;
};

// Stops at the first child with a higher place, or with the same one for SamePlace::before, and
// otherwise remembers the last child passed. With children at places 1, 3 and 5, a new 3 goes
// before the 5, or before the old 3 for SamePlace::before; a 7 goes after the 5. Children without
// a place are passed over; when no child has one, the new element goes before the first element.
Position find_position(pugi::xml_node parent, const ChildOrder& order, std::size_t place,
                       SamePlace same, pugi::xml_node skip) noexcept {
  pugi::xml_node last_before;
  pugi::xml_node first_element;
  const bool skipping = static_cast<bool>(skip);
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || (skipping && c == skip)) continue;
    if (!first_element) first_element = c;
    const std::size_t p = place_of(order, c);
    if (p == NO_PLACE) continue;
    if (p > place || (p == place && same == SamePlace::before)) return {c, {}};
    last_before = c;
  }
  if (last_before) return {{}, last_before};
  return {first_element, {}};
}

// Checks a move of `node` into `target` (the new parent) before anything
// changes.
void check_move(pugi::xml_node node, pugi::xml_node target, const char* fn) {
  require_element(node, fn);
  require_element(target, fn);
  if (node == doc_element_of(node)) {
    throw XmlError(std::string("XML: ") + fn + " cannot move the document element");
  }
  // pugixml answers a move between documents, or into the node's own subtree, with a null handle
  // and no change; these checks turn that into an error.
  if (node.root() != target.root()) {
    throw XmlError(std::string("XML: ") + fn +
                   " cannot move an element into another tree (import_element copies one)");
  }
  if (is_ancestor_or_self(node, target)) {
    throw XmlError(std::string("XML: ") + fn + " cannot move an element into its own subtree");
  }
}

bool none_means_off(pugi::xml_node property) noexcept {
  for (const QName& q : NONE_MEANS_OFF) {
    if (is(property, q)) return true;
  }
  return false;
}

// Works on the name alone, because set_on_off() has to decide before the element exists.
bool none_means_off(QName name) noexcept {
  for (const QName& q : NONE_MEANS_OFF) {
    if (q.ns == name.ns && q.local == name.local) return true;
  }
  return false;
}

}  // namespace

pugi::xml_node insert_ordered(pugi::xml_node parent, QName name, SamePlace same) {
  require_element(parent, "insert_ordered");
  const ChildOrder& order = require_order(parent);
  const std::size_t place = place_of(order, name);
  // Refused before element_name_near(), which may declare a namespace or rename elements
  // throughout the tree.
  if (place == NO_PLACE) no_place(parent, shown_name(name));
  const QualifiedName q = element_name_near(parent, name);
  const Position pos = find_position(parent, order, place, same, {});
  if (pos.before) return parent.insert_child_before(q.c_str(), pos.before);
  if (pos.after) return parent.insert_child_after(q.c_str(), pos.after);
  return parent.append_child(q.c_str());
}

bool in_declared_order(pugi::xml_node parent) noexcept {
  const ChildOrder* order = child_order(parent);
  if (!order) return false;
  std::size_t last = 0;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    const std::size_t p = place_of(*order, c);
    // Equal places pass, but a single child without a place makes the answer false. A parent with
    // an order and no children counts as ordered.
    if (p == NO_PLACE || p < last) return false;
    last = p;
  }
  return true;
}

void put_in_declared_order(pugi::xml_node parent) {
  const ChildOrder* order = child_order(parent);
  if (!order || in_declared_order(parent)) return;
  // The children with a place, in document order, and the same sorted by
  // place (stable: those that share one keep their order); each sorted one
  // then takes the position of the one it stands for, marked beforehand,
  // so that children without a place keep theirs.
  std::vector<std::pair<std::size_t, pugi::xml_node>> placed;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const std::size_t p = place_of(*order, c);
    if (p != NO_PLACE) placed.emplace_back(p, c);
  }
  std::vector<pugi::xml_node> marks;
  marks.reserve(placed.size());
  for (const auto& [place, node] : placed)
    marks.push_back(parent.insert_child_before(pugi::node_pcdata, node));
  std::stable_sort(placed.begin(), placed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // With places 5, 2, 2 and an unplaced child X after the first, the sorted list is 2, 2, 5 and
  // the result reads 2, X, 2, 5. Each mark goes as soon as its position is filled, so no empty
  // text node stays behind.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    parent.insert_move_before(placed[i].second, marks[i]);
    parent.remove_child(marks[i]);
  }
}

pugi::xml_node get_or_add(pugi::xml_node parent, QName name) {
  if (pugi::xml_node existing = child(parent, name)) return existing;
  return insert_ordered(parent, name);
}

void remove(pugi::xml_node node) {
  pugi::xml_node parent = node.parent();
  // The parent of a null node is null as well, so a null node is refused here too.
  if (!node || parent.type() != pugi::node_element) {
    throw XmlError("XML: remove needs a node inside an element (the document element stays)");
  }
  parent.remove_child(node);
}

EditJournal::EditJournal() = default;
EditJournal::~EditJournal() = default;

void EditJournal::keep(pugi::xml_node element) {
  for (const auto& [live, copy] : kept_) {
    // The first copy wins: a later one would already contain the edits that restore() has to undo.
    if (live == element) return;
  }
  kept_.emplace_back(element, copies_.append_copy(element));
}

void EditJournal::keep_tail(pugi::xml_node parent) {
  for (const auto& [kept, last] : tails_) {
    if (kept == parent) return;
  }
  // For a parent without children the noted handle is null, and restore() then empties the parent.
  tails_.emplace_back(parent, parent.last_child());
}

void EditJournal::restore() {
  // Tails come first, while the noted last children are still live; replacing kept elements could
  // destroy them. The loop ends only at the noted child, so that child must still be the parent's
  // child, with additions only after it.
  for (auto& [parent, last] : tails_) {
    while (parent.last_child() != last) parent.remove_child(parent.last_child());
  }
  // Newest first, so that an element kept after one of its ancestors is replaced before that
  // ancestor goes. Keep the outer element first: replacing it destroys the nodes inside it.
  // Handles to the replaced elements are dead afterwards; the tree holds fresh copies.
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    pugi::xml_node parent = it->first.parent();
    parent.insert_copy_before(it->second, it->first);
    parent.remove_child(it->first);
  }
  kept_.clear();
  tails_.clear();
}

std::size_t remove_children(pugi::xml_node parent, QName name) {
  return remove_children(parent, std::span<const QName>(&name, 1));
}

std::size_t remove_children(pugi::xml_node parent, std::span<const QName> names) {
  std::size_t removed = 0;
  for (pugi::xml_node c = parent.first_child(); c;) {
    // Fetched before the removal, which destroys `c` and its link to the next sibling.
    const pugi::xml_node next = c.next_sibling();
    if (is_one_of(c, names)) {
      parent.remove_child(c);
      ++removed;
    }
    c = next;
  }
  return removed;
}

pugi::xml_node move_before(pugi::xml_node node, pugi::xml_node sibling) {
  check_move(node, sibling.parent(), "move_before");
  // An element cannot be placed next to itself; it already stands where it should, so this counts
  // as success.
  if (sibling == node) return node;
  sibling.parent().insert_move_before(node, sibling);
  return node;
}

pugi::xml_node move_after(pugi::xml_node node, pugi::xml_node sibling) {
  check_move(node, sibling.parent(), "move_after");
  if (sibling == node) return node;
  sibling.parent().insert_move_after(node, sibling);
  return node;
}

pugi::xml_node move_into(pugi::xml_node node, pugi::xml_node parent, SamePlace same) {
  check_move(node, parent, "move_into");
  const ChildOrder* order = child_order(parent);
  if (!order) {
    parent.append_move(node);
    return node;
  }
  const std::size_t place = place_of(*order, node);
  // Checked before the move, so an element that does not belong here stays under its old parent.
  if (place == NO_PLACE) no_place(parent, node.name());
  // `node` may already be a child of `parent`; it is left out so that it is never chosen as its
  // own neighbour.
  const Position pos = find_position(parent, *order, place, same, node);
  if (pos.before) {
    parent.insert_move_before(node, pos.before);
  } else if (pos.after) {
    parent.insert_move_after(node, pos.after);
  } else {
    parent.append_move(node);
  }
  return node;
}

void rename(pugi::xml_node node, QName name) {
  require_element(node, "rename");
  // The new name is complete before it is set. Should building it demote the default namespace and
  // so rename `node` as well, set_name() still has the last word.
  node.set_name(element_name_near(node, name).c_str());
}

std::optional<bool> on_off(pugi::xml_node property) noexcept {
  if (property.type() != pugi::node_element) return std::nullopt;
  const std::optional<std::string_view> val = attr(property, WR + "val");
  // For these properties a missing value or any kind but "none" is on, so w:u with "single" gives
  // true. The others accept only the listed spellings, and an unknown value gives nullopt rather
  // than a guess.
  if (none_means_off(property)) {
    if (!val) return true;
    return *val != "none";
  }
  if (!val || *val == "1" || *val == "true" || *val == "on") return true;
  if (*val == "0" || *val == "false" || *val == "off") return false;
  return std::nullopt;
}

pugi::xml_node set_on_off(pugi::xml_node props, QName name, bool on) {
  const bool has_kinds = none_means_off(name);
  // Thrown before get_or_add(), so that no property without a kind is left in `props`.
  if (on && has_kinds) {
    throw XmlError("XML: <" + shown_name(name) + "> is turned on by a kind, not by on/off");
  }
  pugi::xml_node property = get_or_add(props, name);
  // On is written as the absence of w:val, which also clears an earlier "0". Off keeps the element
  // with an explicit value, since on_off() would read a bare one as on.
  if (on) {
    remove_attr(property, WR + "val");
  } else {
    set_attr(property, WR + "val", has_kinds ? "none" : "0");
  }
  return property;
}

}  // namespace dvn::docxutils
