// Namespace-correct XML element trees over pugixml.
//
// pugixml knows prefixes only. After every parse this layer resolves each
// element and attribute prefix to its namespace URI and rewrites the tree to
// a canonical form, so that the rest of the program can name elements by
// namespace and local name and never by the prefixes a source part used:
//
//  * the four namespaces of WordprocessingML and DrawingML are always
//    written `w`, `wp`, `a` and `pic`; `xml` keeps its reserved prefix;
//  * every other namespace keeps the prefix the source declared for it (a
//    prefix bound to two URIs, or a URI bound to two prefixes, is made
//    unique: the first binding keeps its prefix, later ones get `ns0`,
//    `ns1`, ...); a default namespace stays the default unless some element
//    lies in no namespace, in which case it gets a prefix too;
//  * all namespace declarations of the part move to the document element
//    (as its `xmlns` / `xmlns:p` attributes), one per namespace, including
//    declarations that no element uses, so that every prefix named in
//    `mc:Ignorable`, `mc:ProcessContent`, `mc:MustUnderstand` or `Requires`
//    stays declared (such values are rewritten only where a prefix had to be
//    renamed);
//  * no other element carries a namespace declaration.
//
// Written out whole, a WordprocessingML part declares again where they are
// used the namespaces that its source declared below the document element
// only (Word does so for the elements of a picture), so that what the
// program did not change keeps the source's form.
//
// An element's pugixml name is therefore "prefix:local" (or "local" for the
// default namespace), and unprefixed attributes are in no namespace.
// Parsing refuses DTDs and entity declarations, undefined entity
// references, unbound prefixes, invalid UTF-8 and characters that XML 1.0
// does not allow, and parts of Strict Open XML (whose namespaces differ from
// those of the form Word writes by default, so that the part would read as
// empty); it keeps white-space-only text. Nothing here recurses over
// the tree, so a deeply nested part cannot overflow the stack.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/errors.hpp"

namespace dvn::docxutils {

// A failure to parse or to name a part's XML; the message says what and,
// where known, at which byte offset.
class XmlError : public base::InputError {
 public:
  explicit XmlError(const std::string& message, base::ErrorKind kind = base::ErrorKind::not_docx)
      : base::InputError(message, kind) {}
};

// An expanded name: namespace URI (empty for none) and local name.
struct QName {
  std::string_view ns;
  std::string_view local;
};

// A namespace in brace form: `WR + "p"` names the element {W}p.
struct NsBrace {
  std::string_view uri;
  constexpr QName operator+(std::string_view local) const { return QName{uri, local}; }
  // The text "{uri}".
  std::string text() const { return "{" + std::string(uri) + "}"; }
};

inline constexpr std::string_view W =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view WP =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr std::string_view A = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture";
inline constexpr std::string_view XML_NS = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view MC_NS =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";

inline constexpr NsBrace WR{W};
inline constexpr NsBrace WPR{WP};
inline constexpr NsBrace AR{A};
inline constexpr NsBrace PICR{PIC};
inline constexpr NsBrace XMLR{XML_NS};

// The fixed output prefix of `ns` ("w", "wp", "a", "pic", "xml"), or empty
// when the namespace has none.
constexpr std::string_view fixed_prefix(std::string_view ns) noexcept {
  // The names of the program name W by the one constant: its address
  // answers before its 59 bytes are compared.
  if (!std::is_constant_evaluated() && ns.data() == W.data() && ns.size() == W.size()) return "w";
  if (ns == W) return "w";
  if (ns == WP) return "wp";
  if (ns == A) return "a";
  if (ns == PIC) return "pic";
  if (ns == XML_NS) return "xml";
  return {};
}

// An owned, canonical element tree.
class XmlDocument {
 public:
  XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;
  ~XmlDocument();

  // The document element (null for a new, empty document).
  pugi::xml_node root() const;

  // Replaces the content by a new document element named `name`, declaring
  // its namespace on it. Returns the new element.
  pugi::xml_node create_root(QName name);

  pugi::xml_document& pugi() { return doc_; }
  const pugi::xml_document& pugi() const { return doc_; }

 private:
  pugi::xml_document doc_;
};

// Parses UTF-8 XML text (a leading byte-order mark is allowed) into a
// canonical tree. `what` names the part in error messages. Throws XmlError.
XmlDocument parse_xml(std::string_view text, std::string_view what = "XML");

// --- names ---------------------------------------------------------------

// The local name of an element (the part after the prefix).
std::string_view local_name(pugi::xml_node node) noexcept;

// The namespace URI of an element, read from the declarations on the
// document element of its tree; empty when it is in no namespace.
std::string_view namespace_uri(pugi::xml_node node) noexcept;

// Whether `node` is an element with the expanded name `name`.
inline bool is(pugi::xml_node node, QName name) noexcept;

// Whether `node` is an mc:Fallback: what stands below it stands in for
// its mc:Choice, for a reader that does not know that, and is no content
// of its own.
inline bool is_fallback(pugi::xml_node node) noexcept {
  return local_name(node) == "Fallback" && namespace_uri(node) == MC_NS;
}

// The local name of an element in W ("r" for w:r), empty for any other
// node: one read of the name answers tests against several of W's names.
inline std::string_view w_local_name(pugi::xml_node node) noexcept;

// The prefix under which `ns` is written in the tree that holds `node`
// (empty for the default namespace); nullopt when the tree does not declare
// it.
std::optional<std::string> prefix_of(pugi::xml_node node, std::string_view ns);

// The qualified name ("w:p") of `name` in the tree that holds `node`,
// declaring the namespace on the document element when it is new there
// (which may move the tree's default namespace to a prefix, renaming the
// unprefixed elements). Throws XmlError when `node` belongs to no tree.
std::string qualified_declaring(pugi::xml_node node, QName name);

// --- navigation ----------------------------------------------------------

// The first direct child element named `name`, or a null node.
pugi::xml_node child(pugi::xml_node parent, QName name) noexcept;

// The direct child elements named `name`, in order.
std::vector<pugi::xml_node> children(pugi::xml_node parent, QName name);

// The element children of `parent`, in order.
std::vector<pugi::xml_node> element_children(pugi::xml_node parent);

// Every element named `name` strictly below `node`, in document order
// (pre-order). Iterative.
std::vector<pugi::xml_node> descendants(pugi::xml_node node, QName name);

// The first element named `name` strictly below `node` in document order,
// or a null node.
pugi::xml_node first_descendant(pugi::xml_node node, QName name) noexcept;

// Whether `node` is an element named one of `names`.
bool is_one_of(pugi::xml_node node, std::span<const QName> names) noexcept;

// The first direct child element named one of `names`, or a null node.
pugi::xml_node child_of(pugi::xml_node parent, std::span<const QName> names) noexcept;

// The first element named one of `names` strictly below `node` in document
// order, or a null node: one walk for several names.
pugi::xml_node first_descendant(pugi::xml_node node, std::span<const QName> names) noexcept;

// Calls `visit(element)` for every element strictly below `node` in
// document order; iterative. `visit` returns false to stop the walk. It may
// change the subtree of the element it is given (the walk then goes on into
// the children that element has afterwards), nothing else.
template <class Visit>
void walk_elements(pugi::xml_node node, Visit&& visit);

// What a visit of walk_pruned() tells the walk: go on into the element's
// children, go on past them, or stop.
enum class Walk { into, over, stop };

// Calls `visit(element)` for every element strictly below `node` in
// document order, except those below an element for which `visit`
// returned Walk::over; iterative. `visit` may change the subtree of the
// element it is given (the walk then goes on into the children that element
// has afterwards), nothing else.
template <class Visit>
void walk_pruned(pugi::xml_node node, Visit&& visit);

// Calls `enter(element)` for every element strictly below `node` in
// document order and `leave(element)` once its children have been walked
// (right after `enter` for one without children); iterative, so that a
// reader can keep what is open in a stack of its own.
template <class Enter, class Leave>
void walk_enter_leave(pugi::xml_node node, Enter&& enter, Leave&& leave);

// --- attributes ----------------------------------------------------------

// The value of the attribute `name` of `node`; nullopt when absent (an
// empty value is present). No-namespace attributes have an empty `ns`.
std::optional<std::string_view> attr(pugi::xml_node node, QName name) noexcept;

// Sets (or adds, as the last attribute) the attribute `name`.
void set_attr(pugi::xml_node node, QName name, std::string_view value);

// Removes the attribute `name`, if present.
void remove_attr(pugi::xml_node node, QName name);

// The attributes of `node` other than namespace declarations, in order.
std::vector<pugi::xml_attribute> attributes(pugi::xml_node node);

// An attribute as set_attr() sets it: expanded name and value.
struct Attribute {
  QName name;
  std::string_view value;
};

// Whether the element `el` has no child nodes and exactly the attributes
// `attrs` (namespace declarations aside), in this order: what a new
// element given them by set_attr() one after the other would be.
bool is_bare_with(pugi::xml_node el, std::span<const Attribute> attrs) noexcept;

// --- building ------------------------------------------------------------

// Appends a new element named `name` as the last child of `parent`. For a
// container with a declared child order (schema_order.hpp) use
// insert_ordered() or get_or_add() instead.
pugi::xml_node append_element(pugi::xml_node parent, QName name);

// Inserts a new element named `name` right after `sibling`.
pugi::xml_node insert_element_after(pugi::xml_node sibling, QName name);

// Appends a deep copy of `element` (from any canonical tree) to `parent`,
// re-declaring the namespaces it uses on the document element of the
// target tree. The namespaces that the ancestors of `element` make
// ignorable (mc:Ignorable) and the copy uses are listed in the target
// root's mc:Ignorable too (declaring the markup-compatibility namespace when
// needed): Word refuses a part in which such markup is not ignorable.
// Returns the copy. Throws XmlError, adding nothing, when a name in the
// subtree has a prefix that its tree does not declare.
pugi::xml_node import_element(pugi::xml_node parent, pugi::xml_node element);

// The element's text (its first text child, ElementTree's `.text`) and the
// text right after it (its `.tail`); empty when there is none.
std::string_view text_of(pugi::xml_node element) noexcept;
std::string_view tail_of(pugi::xml_node element) noexcept;
void set_text(pugi::xml_node element, std::string_view text);

// --- editing -------------------------------------------------------------
//
// Edits of one tree in place. A child of a container whose order
// schema_order.hpp declares is added at its declared place; everything the
// program does not model (unknown elements, their attributes, white space)
// stays where it is. Each function throws XmlError, before it changes
// anything, when it is given what it cannot do.

// Where a new child goes among the present children that share its place
// in the order (several w:style in w:styles, the content of w:p after its
// w:pPr): after them, or before them.
enum class SamePlace { after, before };

// Adds a new element named `name` to `parent` at its place in the child
// order declared for `parent`: right before the first present child that
// the order puts after it (with SamePlace::before: after it or beside it),
// else right after the last present child that the order puts before it
// (or beside it), else before the first element child, else as the only
// child. Children that the order does not name, and text, never decide the
// position and keep theirs. Returns the new element. Throws XmlError when
// `parent` is no element of a tree, when no order is declared for it, or
// when its order has no place for `name`.
pugi::xml_node insert_ordered(pugi::xml_node parent, QName name, SamePlace same = SamePlace::after);

// The first child of `parent` named `name`, or a new one added as
// insert_ordered() adds it. Throws as insert_ordered() does (only when it
// has to add).
pugi::xml_node get_or_add(pugi::xml_node parent, QName name);

// Whether the children of `parent` stand as insert_ordered() keeps them:
// elements only (no text, comments or processing instructions), each with
// a place in the child order declared for `parent`, in the order of their
// places. Among such children, removing some and adding at their places
// others whose places no other child holds gives the same children in
// whatever order it is done, which lets a writer see cheaply that a
// rewrite would change nothing. False when no order is declared for
// `parent`.
bool in_declared_order(pugi::xml_node parent) noexcept;

// Puts the children of `parent` that have a place in its declared order
// at their places (those that share a place keep their order among
// themselves), as a part written by another program may not have them
// (WPS writes a style's w:uiPriority after its w:qFormat); children
// without a place and text stay where they are. Nothing changes for a
// `parent` without a declared order, or one whose children stand in it.
void put_in_declared_order(pugi::xml_node parent);

// Removes `node` (an element, or a text node) with its subtree from its
// parent element; handles to it and its descendants become invalid. Throws
// XmlError for a null node and for the document element.
void remove(pugi::xml_node node);

// What an edit of one tree did, to be undone when the edit fails part
// way: the elements it is about to change, copied as they stood before
// (keep), and the elements whose children it only appends to (keep_tail).
// restore() puts every kept element back as it was, in place of what it
// became (handles to it and inside it become invalid), and removes what
// was appended after a kept tail. The elements must stay in their tree
// until restore() or the journal's end; keeping one twice keeps its first
// state.
class EditJournal {
 public:
  EditJournal();
  ~EditJournal();
  EditJournal(const EditJournal&) = delete;
  EditJournal& operator=(const EditJournal&) = delete;

  void keep(pugi::xml_node element);
  void keep_tail(pugi::xml_node parent);
  void restore();

 private:
  pugi::xml_document copies_;
  std::vector<std::pair<pugi::xml_node, pugi::xml_node>> kept_;   // (live, copy)
  std::vector<std::pair<pugi::xml_node, pugi::xml_node>> tails_;  // (parent, last child then)
};

// Removes every direct child element of `parent` named `name` (named one of
// `names`: one pass over the children); returns how many there were.
std::size_t remove_children(pugi::xml_node parent, QName name);
std::size_t remove_children(pugi::xml_node parent, std::span<const QName> names);

// Moves the element `node` with its subtree right before, or right after,
// the node `sibling`, or into `parent` at its place in the child order
// declared for `parent` (as insert_ordered() places a new child; as the
// last child when no order is declared for `parent`). Handles stay valid.
// Returns `node`. Throws XmlError, leaving the tree as it was, when `node`
// is no element or is the document element, when the target is in another
// tree (import_element() copies across trees) or inside `node` itself, or
// when the order of `parent` has no place for `node`. Moving a node next to
// itself changes nothing.
pugi::xml_node move_before(pugi::xml_node node, pugi::xml_node sibling);
pugi::xml_node move_after(pugi::xml_node node, pugi::xml_node sibling);
pugi::xml_node move_into(pugi::xml_node node, pugi::xml_node parent,
                         SamePlace same = SamePlace::after);

// Renames the element `node` to `name`, declaring its namespace as
// qualified_declaring() does; attributes and children stay. Throws XmlError
// when `node` is no element of a tree.
void rename(pugi::xml_node node, QName name);

// --- on/off properties -----------------------------------------------------

// The state that a WordprocessingML property element (w:b, w:keepNext,
// w:vanish, ...) gives through its w:val: nullopt for a null element; true
// without w:val and for "1", "true" and "on"; false for "0", "false" and
// "off". The elements whose value names a kind with "none" for off (w:u,
// w:em, w:highlight, w:effect): false for "none", true for any other kind.
// nullopt for a value that the element's type does not allow ("none" or
// "yes" on w:b), which the caller treats like an unstated property.
std::optional<bool> on_off(pugi::xml_node property) noexcept;

// Sets the property `name` in the properties element `props` (w:rPr,
// w:pPr, ...), adding it at its declared place when absent: on as the
// element without w:val (as Word writes it), off as w:val="0" (w:val="none"
// for the elements with a "none" kind). Returns the property element.
// Throws XmlError as get_or_add() does, and for on with an element with a
// "none" kind (only a kind turns those on).
pugi::xml_node set_on_off(pugi::xml_node props, QName name, bool on);

// --- serialisation -------------------------------------------------------

// Serialises `element` with all its descendants: no declaration line, no
// indentation or added white space, namespace declarations on its start tag
// (for the document element: all of the tree's; for any other element:
// those that its subtree's names and markup-compatibility values use), an
// element without content in the short form "<x/>" (one that the source
// text wrote "<x></x>" so again), text escaped for &, < and > (a carriage
// return as "&#xD;", which a parser keeps; quotation marks as &quot; and
// &apos; in a tree whose source text wrote them so, and never as
// themselves, as LibreOffice does), attribute
// values for &, <, >, " and as character references for line feed,
// carriage return and tab ("&#xA;", "&#xD;", "&#x9;", as Word writes them). An element other than
// the document element lists in its mc:Ignorable (after what it lists itself) the prefixes that its
// ancestors make ignorable and its subtree uses, so that the text keeps their meaning when it
// stands alone. When `default_ns` is not empty, elements of that namespace are written without
// prefix and it is declared as the default namespace. Throws XmlError when an element or attribute
// name has a prefix that the tree does not declare (a name made past this
// layer), which would make text that does not parse.
std::string serialize(pugi::xml_node element, std::string_view default_ns = {});

// ------------------------------------------------------------------------

namespace xml_fast {

// Whether `ns` is W by the one constant that names it (WR + "p" does): the
// names of the hot paths are then compared as "w:" bytes.
constexpr bool is_w_constant(std::string_view ns) noexcept {
  return ns.data() == W.data() && ns.size() == W.size();
}

// Whether the pugixml name `name` is "w:" followed by `local`; a byte
// loop, which stops at the terminating NUL of `name`.
inline bool is_w_name(const char* name, std::string_view local) noexcept {
  if (name[0] != 'w' || name[1] != ':') return false;
  name += 2;
  for (const char c : local) {
    if (*name != c) return false;
    ++name;
  }
  return *name == '\0';
}

// Whether the pugixml name `name` is in W ("w:" and a local name): an
// element so named proves that its tree declares the prefix.
inline bool is_w_element_name(const char* name) noexcept {
  return name[0] == 'w' && name[1] == ':';
}

// is() for a name in any namespace.
bool is_named(pugi::xml_node node, QName name) noexcept;

}  // namespace xml_fast

inline bool is(pugi::xml_node node, QName name) noexcept {
  if (xml_fast::is_w_constant(name.ns)) {
    return xml_fast::is_w_name(node.name(), name.local) && node.type() == pugi::node_element;
  }
  return xml_fast::is_named(node, name);
}

inline std::string_view w_local_name(pugi::xml_node node) noexcept {
  const char* name = node.name();
  if (name[0] != 'w' || name[1] != ':' || node.type() != pugi::node_element) return {};
  return std::string_view(name + 2);
}

namespace xml_walk {

// pugixml's own iterative traversal steps through the tree inside the
// library, one call per node, where stepping by hand costs several.
template <class Visit>
class ElementWalker final : public pugi::xml_tree_walker {
 public:
  explicit ElementWalker(Visit& visit) noexcept : visit_(visit) {}
  bool for_each(pugi::xml_node& node) override {
    return node.type() != pugi::node_element || visit_(node);
  }

 private:
  Visit& visit_;
};

}  // namespace xml_walk

template <class Enter, class Leave>
void walk_enter_leave(pugi::xml_node node, Enter&& enter, Leave&& leave) {
  pugi::xml_node cur = node.first_child();
  while (cur) {
    if (cur.type() == pugi::node_element) {
      enter(cur);
      if (const pugi::xml_node first = cur.first_child()) {
        cur = first;
        continue;
      }
      leave(cur);
    }
    // Up past every ancestor whose last child `cur` was, leaving each.
    for (;;) {
      if (const pugi::xml_node next = cur.next_sibling()) {
        cur = next;
        break;
      }
      cur = cur.parent();
      if (!cur || cur == node) return;
      leave(cur);
    }
  }
}

template <class Visit>
void walk_pruned(pugi::xml_node node, Visit&& visit) {
  pugi::xml_node cur = node.first_child();
  while (cur) {
    if (cur.type() == pugi::node_element) {
      const Walk step = visit(cur);
      if (step == Walk::stop) return;
      if (step == Walk::into) {
        if (const pugi::xml_node first = cur.first_child()) {
          cur = first;
          continue;
        }
      }
    }
    // On to the next sibling of the nearest node on the way up that has
    // one, below `node`.
    for (;;) {
      if (const pugi::xml_node next = cur.next_sibling()) {
        cur = next;
        break;
      }
      cur = cur.parent();
      if (cur == node) return;
    }
  }
}

template <class Visit>
void walk_elements(pugi::xml_node node, Visit&& visit) {
  xml_walk::ElementWalker<std::remove_reference_t<Visit>> walker(visit);
  node.traverse(walker);
}

}  // namespace dvn::docxutils
