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
// An element's pugixml name is therefore "prefix:local" (or "local" for the
// default namespace), and unprefixed attributes are in no namespace.
// Parsing refuses DTDs and entity declarations, undefined entity
// references, unbound prefixes, invalid UTF-8 and characters that XML 1.0
// does not allow; it keeps white-space-only text. Nothing here recurses over
// the tree, so a deeply nested part cannot overflow the stack.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace dvn::docxutils {

// A failure to parse or to name a part's XML; the message says what and,
// where known, at which byte offset.
class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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

inline constexpr std::string_view W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view WP =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr std::string_view A = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture";
inline constexpr std::string_view XML_NS = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view MC_NS = "http://schemas.openxmlformats.org/markup-compatibility/2006";

inline constexpr NsBrace WR{W};
inline constexpr NsBrace WPR{WP};
inline constexpr NsBrace AR{A};
inline constexpr NsBrace PICR{PIC};
inline constexpr NsBrace XMLR{XML_NS};

// The fixed output prefix of `ns` ("w", "wp", "a", "pic", "xml"), or empty
// when the namespace has none.
std::string_view fixed_prefix(std::string_view ns) noexcept;

// Fixes the output prefixes of the four namespaces. They are fixed at build
// time here, so this does nothing; it is kept so that callers can state the
// order the writers rely on.
void reg_ns() noexcept;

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
bool is(pugi::xml_node node, QName name) noexcept;

// The prefix under which `ns` is written in the tree that holds `node`
// (empty for the default namespace); nullopt when the tree does not declare
// it.
std::optional<std::string> prefix_of(pugi::xml_node node, std::string_view ns);

// The qualified name ("w:p") of `name` in the tree that holds `node`,
// declaring the namespace on the document element when it is new there.
std::string qualified(pugi::xml_node node, QName name);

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

// Calls `visit(element)` for every element strictly below `node` in
// document order; iterative. `visit` returns false to stop the walk.
template <class Visit>
void walk_elements(pugi::xml_node node, Visit&& visit);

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

// --- building ------------------------------------------------------------

// Appends a new element named `name` as the last child of `parent`.
pugi::xml_node append_element(pugi::xml_node parent, QName name);

// Inserts a new element named `name` as child number `index` of `parent`
// (counting element and text children; past the end appends).
pugi::xml_node insert_element(pugi::xml_node parent, std::size_t index, QName name);

// Inserts a new element named `name` right after `sibling`.
pugi::xml_node insert_element_after(pugi::xml_node sibling, QName name);

// Appends a deep copy of `element` (from any canonical tree) to `parent`,
// re-declaring the namespaces it uses on the document element of the
// target tree. Returns the copy.
pugi::xml_node import_element(pugi::xml_node parent, pugi::xml_node element);

// The element's text (its first text child, ElementTree's `.text`) and the
// text right after it (its `.tail`); empty when there is none.
std::string_view text_of(pugi::xml_node element) noexcept;
std::string_view tail_of(pugi::xml_node element) noexcept;
void set_text(pugi::xml_node element, std::string_view text);

// --- serialisation -------------------------------------------------------

// Serialises `element` with all its descendants: no declaration line, no
// indentation or added white space, namespace declarations on its start tag
// (for the document element: all of the tree's; for any other element:
// those that its subtree's names and markup-compatibility values use), an
// element without content in the short form "<x/>", text escaped for &, <
// and > (a carriage return as "&#13;", which a parser keeps), attribute
// values for &, <, >, " and as character references for line feed,
// carriage return and tab. When `default_ns` is not empty,
// elements of that namespace are written without prefix and it is declared
// as the default namespace.
std::string serialize(pugi::xml_node element, std::string_view default_ns = {});

// ------------------------------------------------------------------------

template <class Visit>
void walk_elements(pugi::xml_node node, Visit&& visit) {
  pugi::xml_node cur = node.first_child();
  while (cur && cur != node) {
    if (cur.type() == pugi::node_element) {
      if (!visit(cur)) return;
      if (pugi::xml_node first = cur.first_child()) {
        cur = first;
        continue;
      }
    }
    while (cur != node && !cur.next_sibling()) cur = cur.parent();
    if (cur == node) return;
    cur = cur.next_sibling();
  }
}

}  // namespace dvn::docxutils
