/*
 * Turns the XML text of a part into a pugixml tree with settled prefixes, then finds, reads and
 * changes its elements and attributes by namespace and local name. parse_xml checks the raw text,
 * loads it, clears the top level and canonicalises the tree, and the later functions rely on that
 * form when they compare prefixed names as bytes. A name built on the constant W is recognised by
 * address and compared directly, while other names go through a matcher that depends on the tree's
 * namespace declarations. Those declarations sit on the document element and are shared by the
 * whole tree, so adding a name deep down can also change the document element.
 */
#include "dvn/core/docxutils/xml.hpp"

#include <cstring>
#include <string>

#include "dvn/core/docxutils/xml_canonical.hpp"
#include "dvn/core/docxutils/xml_decls.hpp"
#include "dvn/core/docxutils/xml_import.hpp"
#include "dvn/core/docxutils/xml_names.hpp"
#include "dvn/core/docxutils/xml_prescan.hpp"
#include "dvn/core/docxutils/xml_write.hpp"

namespace dvn::docxutils {

using namespace xml_detail;

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// Gives each element of `ordinals` (counted in document order from 0, the
// document element first) an empty text node: the writer then writes it
// with a start and an end tag, as the source did, where an element without
// any child gets the short form.
void keep_open_and_close(pugi::xml_node root, const std::vector<std::size_t>& ordinals) {
  // mark reads ordinals[next] without a bounds check, so an empty list has to leave here.
  if (ordinals.empty()) return;
  std::size_t next = 0;
  // Returns whether the walk should go on. The ordinals must be ascending, since next moves
  // forward only on a match. With {0, 2}, the document element matches 0, element 1 is passed
  // over, and element 2 gets its text node and ends the walk, because next has reached 2, the size
  // of the list.
  const auto mark = [&](pugi::xml_node el, std::size_t ordinal) {
    if (ordinal != ordinals[next]) return true;
    el.append_child(pugi::node_pcdata);
    return ++next < ordinals.size();
  };
  // walk_elements visits what lies below root and not root itself, so root is marked here as
  // ordinal 0 and the walk starts at 1.
  std::size_t ordinal = 0;
  if (mark(root, ordinal))
    walk_elements(root, [&](pugi::xml_node el) { return mark(el, ++ordinal); });
}

}  // namespace

// --- public functions -------------------------------------------------------

XmlDocument::XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

pugi::xml_node XmlDocument::root() const { return doc_.document_element(); }

pugi::xml_node XmlDocument::create_root(QName name) {
  // Drops the whole earlier tree, so handles into it are invalid from here on.
  doc_.reset();
  std::string prefix;
  if (!name.ns.empty()) {
    prefix = std::string(fixed_prefix(name.ns));
    // A namespace without a fixed prefix gets ns0, which cannot clash because the document is
    // empty at this point. For W the prefix is w, so local name comments gives w:comments with an
    // xmlns:w declaration.
    if (prefix.empty()) prefix = "ns0";
  }
  pugi::xml_node el = doc_.append_child(make_name(prefix, name.local).c_str());
  // The prefix xml is bound by the XML standard itself and needs no declaration.
  if (!name.ns.empty() && prefix != "xml") {
    el.append_attribute(("xmlns:" + prefix).c_str()).set_value(name.ns.data(), name.ns.size());
  }
  return el;
}

namespace {

// Whether `text` is UTF-16: its byte-order mark, or the NUL byte beside
// the "<" that opens every XML part in UTF-16 without one.
bool is_utf16(std::string_view text) {
  if (text.size() < 2) return false;
  // Plain char may be signed, and then 0xFF would read as -1 and the comparisons with the
  // byte-order marks would fail.
  const auto b0 = static_cast<unsigned char>(text[0]);
  const auto b1 = static_cast<unsigned char>(text[1]);
  return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF) || (b0 == '<' && b1 == 0) ||
         (b0 == 0 && b1 == '<');
}

}  // namespace

XmlDocument parse_xml(std::string_view text, std::string_view what) {
  // Tested first, because the steps below take the text as UTF-8 and would report a UTF-16 part
  // with a misleading error.
  if (is_utf16(text)) {
    throw XmlError(std::string(what) + ": the part is in UTF-16, which is not read (only UTF-8)",
                   base::ErrorKind::utf16_part);
  }
  // Counts the bytes cut from the front, so that reported offsets refer to the caller's text: with
  // a byte-order mark, a parser offset of 10 is reported as 13.
  std::size_t base = 0;
  if (text.substr(0, BOM.size()) == BOM) {
    text.remove_prefix(BOM.size());
    base = BOM.size();
  }
  // Reads the source text for what the loaded tree no longer shows, such as which empty elements
  // had both tags and whether quotation marks were written as references. These findings are
  // applied to the tree further down.
  const xml_detail::PrescanResult scan = xml_detail::prescan(text, base, what);

  XmlDocument out;
  pugi::xml_document& doc = out.pugi();
  // parse_ws_pcdata keeps text that is only white space, which pugixml drops by default.
  // parse_doctype makes a DOCTYPE appear as a node, so that the loop below can refuse it instead
  // of it vanishing silently.
  constexpr unsigned kFlags = pugi::parse_default | pugi::parse_ws_pcdata |
                              pugi::parse_wconv_attribute | pugi::parse_eol | pugi::parse_doctype;
  const pugi::xml_parse_result res =
      doc.load_buffer(text.data(), text.size(), kFlags, pugi::encoding_utf8);
  if (!res) fail(what, res.description(), base + static_cast<std::size_t>(res.offset));
  std::size_t elements = 0;
  for (pugi::xml_node c = doc.first_child(); c;) {
    // Taken before c may be removed, since a removed node can no longer lead to its sibling.
    pugi::xml_node next = c.next_sibling();
    if (c.type() == pugi::node_doctype)
      fail(what, "a document type declaration (DOCTYPE) is not allowed");
    if (c.type() == pugi::node_element) {
      ++elements;
    } else {
      doc.remove_child(c);
    }
    c = next;
  }
  // Past this check there is exactly one top-level element, which the steps below take as the
  // document element.
  if (elements != 1)
    fail(what, elements == 0 ? "no document element" : "more than one top-level element");
  keep_open_and_close(doc.document_element(), scan.open_and_close);
  if (scan.quotes_as_references) add_tree_mark(doc.document_element(), QUOTE_REFERENCES_PI);
  xml_detail::canonicalise(doc.document_element(), what, base, scan.markup_in_content);
  return out;
}

std::string_view local_name(pugi::xml_node node) noexcept { return split_name(node.name()).local; }

std::string_view namespace_uri(pugi::xml_node node) noexcept {
  if (node.type() != pugi::node_element) return {};
  const std::string_view prefix = split_name(node.name()).prefix;
  // A canonical tree writes these four prefixes for these namespaces alone, so they are answered
  // without searching the declarations. A prefix that the tree does not declare gives an empty
  // result, the same as no namespace.
  if (prefix == "w") return W;
  if (prefix == "wp") return WP;
  if (prefix == "a") return A;
  if (prefix == "pic") return PIC;
  return uri_of_prefix(doc_element_of(node), prefix).value_or(std::string_view());
}

bool xml_fast::is_named(pugi::xml_node node, QName name) noexcept {
  return node.type() == pugi::node_element && element_matcher(node, name).matches(node.name());
}

// An empty string means the default namespace and nullopt means undeclared, so callers must test
// the optional and not the text.
std::optional<std::string> prefix_of(pugi::xml_node node, std::string_view ns) {
  std::optional<std::string_view> p = prefix_of_uri(doc_element_of(node), ns);
  if (!p) return std::nullopt;
  return std::string(*p);
}

std::string qualified_declaring(pugi::xml_node node, QName name) {
  return element_name_near(node, name).c_str();
}

pugi::xml_node child(pugi::xml_node parent, QName name) noexcept {
  // The test is on the address of W, not its text. A name holding an equal URI from another buffer
  // still works, through the matcher below.
  if (xml_fast::is_w_constant(name.ns)) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      // The cheap name test comes first, but the type still counts: a processing instruction also
      // has a name and is no element.
      if (xml_fast::is_w_name(c.name(), name.local) && c.type() == pugi::node_element) return c;
    }
    return {};
  }
  const Matcher m = element_matcher(parent, name);
  if (!m.ok) return {};
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && m.matches(c.name())) return c;
  }
  return {};
}

// The handles are gathered before the caller sees them, so it can remove or move these children
// while going through the list, where stepping from sibling to sibling would lose its place.
std::vector<pugi::xml_node> children(pugi::xml_node parent, QName name) {
  std::vector<pugi::xml_node> out;
  const Matcher m = element_matcher(parent, name);
  if (!m.ok) return out;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && m.matches(c.name())) out.push_back(c);
  }
  return out;
}

std::vector<pugi::xml_node> element_children(pugi::xml_node parent) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) out.push_back(c);
  }
  return out;
}

std::vector<pugi::xml_node> descendants(pugi::xml_node node, QName name) {
  std::vector<pugi::xml_node> out;
  const Matcher m = element_matcher(node, name);
  if (!m.ok) return out;
  walk_elements(node, [&](pugi::xml_node el) {
    if (m.matches(el.name())) out.push_back(el);
    return true;
  });
  return out;
}

namespace {

// Whether the element name `name` is one of `names`, its prefix read for
// the names of a namespace without a fixed prefix from the declarations of
// the tree of `el`.
bool name_in(pugi::xml_node el, const char* name, std::span<const QName> names) noexcept {
  if (name[0] == 'w' && name[1] == ':') {
    // The usual lists name W's elements only: compare the local names.
    const std::string_view local(name + 2);
    bool all_w = true;
    for (const QName& q : names) {
      if (!xml_fast::is_w_constant(q.ns)) {
        all_w = false;
        // Stopping early loses no W name that comes later in the list, because the second loop
        // starts again from the first name.
        break;
      }
      if (q.local == local) return true;
    }
    // With W names alone in the list and no local name equal, nothing can match. An empty list
    // also ends here with false.
    if (all_w) return false;
  }
  const SplitName n = split_name(name);
  for (const QName& q : names) {
    if (q.local != n.local) continue;
    const std::string_view fp = fixed_prefix(q.ns);
    // A fixed prefix is compared directly. A matcher is built only for a namespace without one,
    // and only once the local names agree, which keeps that cost away from most elements of a
    // walk.
    if (!fp.empty() ? n.prefix == fp : element_matcher(el, q).matches(name)) return true;
  }
  return false;
}

}  // namespace

bool is_one_of(pugi::xml_node node, std::span<const QName> names) noexcept {
  return node.type() == pugi::node_element && name_in(node, node.name(), names);
}

pugi::xml_node child_of(pugi::xml_node parent, std::span<const QName> names) noexcept {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && name_in(c, c.name(), names)) return c;
  }
  return {};
}

// The visitor returns true to go on and false to stop, so the first match in document order ends
// the walk. Without a match, found stays a null node.
pugi::xml_node first_descendant(pugi::xml_node node, std::span<const QName> names) noexcept {
  pugi::xml_node found;
  walk_elements(node, [&](pugi::xml_node el) {
    if (!name_in(el, el.name(), names)) return true;
    found = el;
    return false;
  });
  return found;
}

pugi::xml_node first_descendant(pugi::xml_node node, QName name) noexcept {
  const Matcher m = element_matcher(node, name);
  pugi::xml_node found;
  if (!m.ok) return found;
  walk_elements(node, [&](pugi::xml_node el) {
    if (!m.matches(el.name())) return true;
    found = el;
    return false;
  });
  return found;
}

std::optional<std::string_view> attr(pugi::xml_node node, QName name) noexcept {
  if (xml_fast::is_w_constant(name.ns)) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      // The view points into the tree's own storage, so it must not be used after this attribute
      // is set again or removed.
      if (xml_fast::is_w_name(a.name(), name.local)) return std::string_view(a.value());
    }
    return std::nullopt;
  }
  pugi::xml_attribute a = find_attr(node, attr_matcher(node, name));
  if (!a) return std::nullopt;
  return std::string_view(a.value());
}

void set_attr(pugi::xml_node node, QName name, std::string_view value) {
  if (node.type() != pugi::node_element) throw XmlError("XML: set_attr needs an element");
  // Both conditions are needed: the name must be in W, and the element's own name must show that
  // the prefix w is declared. An element with another prefix goes the longer way, which can
  // declare the namespace first.
  if (xml_fast::is_w_constant(name.ns) && xml_fast::is_w_element_name(node.name())) {
    // An element of W proves the tree declares "w": look for the name and
    // add it as bytes, without asking the declarations.
    pugi::xml_attribute a = node.first_attribute();
    while (a && !xml_fast::is_w_name(a.name(), name.local)) a = a.next_attribute();
    if (!a) a = node.append_attribute(QualifiedName("w", name.local).c_str());
    a.set_value(value.data(), value.size());
    return;
  }
  pugi::xml_attribute a = find_attr(node, attr_matcher(node, name));
  if (!a) {
    // An attribute named xmlns would be read as a default namespace declaration and would change
    // the namespace of unprefixed elements.
    if (name.ns.empty() && name.local == "xmlns") {
      throw XmlError("XML: namespace declarations are managed by the tree");
    }
    if (const std::string_view p = proven_prefix(node, name.ns); !p.empty()) {
      a = node.append_attribute(QualifiedName(p, name.local).c_str());
    } else {
      // A default namespace does not apply to attributes, so an attribute in a namespace needs a
      // prefix of its own. Declaring one changes the document element, not just this node.
      const std::string prefix = ensure_prefix(require_doc_element(node), name.ns, true);
      a = node.append_attribute(QualifiedName(prefix, name.local).c_str());
    }
  }
  a.set_value(value.data(), value.size());
}

void remove_attr(pugi::xml_node node, QName name) {
  pugi::xml_attribute a = find_attr(node, attr_matcher(node, name));
  if (a) node.remove_attribute(a);
}

std::vector<pugi::xml_attribute> attributes(pugi::xml_node node) {
  std::vector<pugi::xml_attribute> out;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    if (!is_decl(a)) out.push_back(a);
  }
  return out;
}

bool is_bare_with(pugi::xml_node el, std::span<const Attribute> attrs) noexcept {
  // Any child node counts, even the empty text node that keep_open_and_close adds, so an element
  // written with a start and an end tag is not bare.
  if (el.type() != pugi::node_element || el.first_child()) return false;
  std::size_t i = 0;
  for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
    if (is_decl(a)) continue;
    // Keeps attrs[i] within range and refuses surplus attributes: with two expected, a third one
    // arrives when i is 2.
    if (i == attrs.size()) return false;
    const QName& name = attrs[i].name;
    const bool named = xml_fast::is_w_constant(name.ns) ? xml_fast::is_w_name(a.name(), name.local)
                                                        : attr_matcher(el, name).matches(a.name());
    if (!named || attrs[i].value != a.value()) {
      return false;
    }
    ++i;
  }
  // Refuses missing attributes: with two expected and one present, the loop ends with i at 1.
  return i == attrs.size();
}

pugi::xml_node append_element(pugi::xml_node parent, QName name) {
  const char* parent_name = parent.name();
  // For a null parent pugixml gives an empty name, which fails this test, so the parent then
  // reaches the check below.
  if (xml_fast::is_w_constant(name.ns) && xml_fast::is_w_element_name(parent_name) &&
      parent.type() == pugi::node_element) {
    return parent.append_child(QualifiedName("w", name.local).c_str());
  }
  require_element(parent, "append_element");
  return parent.append_child(element_name_near(parent, name).c_str());
}

pugi::xml_node insert_element_after(pugi::xml_node sibling, QName name) {
  // The parent is checked, not the sibling. The document element's parent is the document node,
  // which is no element, and a sibling there would be a second top-level element.
  require_element(sibling.parent(), "insert_element_after");
  return sibling.parent().insert_child_after(element_name_near(sibling, name).c_str(), sibling);
}

pugi::xml_node import_element(pugi::xml_node parent, pugi::xml_node element) {
  require_element(parent, "import_element");
  require_element(element, "import_element");
  return xml_detail::import_copy(parent, element);
}

// Only a leading text node counts. In <p>a<b/>c</p> the text of p is "a", the text of b is empty,
// and "c" is the tail of b.
std::string_view text_of(pugi::xml_node element) noexcept {
  pugi::xml_node c = element.first_child();
  if (is_text_node(c)) return c.value();
  return {};
}

std::string_view tail_of(pugi::xml_node element) noexcept {
  pugi::xml_node c = element.next_sibling();
  if (is_text_node(c)) return c.value();
  return {};
}

void set_text(pugi::xml_node element, std::string_view text) {
  require_element(element, "set_text");
  pugi::xml_node c = element.first_child();
  if (is_text_node(c)) {
    if (text.empty()) {
      // The node is removed rather than emptied, because an empty text node would make the writer
      // give a childless element a start and an end tag.
      element.remove_child(c);
    } else {
      c.set_value(text.data(), text.size());
    }
    return;
  }
  if (text.empty()) return;
  // New text goes before the first child, where text_of looks for it: setting "x" on <p><b/>c</p>
  // gives <p>x<b/>c</p>, and the tail of b stays.
  pugi::xml_node t = c ? element.insert_child_before(pugi::node_pcdata, c)
                       : element.append_child(pugi::node_pcdata);
  t.set_value(text.data(), text.size());
}

std::string serialize(pugi::xml_node element, std::string_view default_ns) {
  require_element(element, "serialize");
  return xml_detail::write_xml(element, default_ns);
}

}  // namespace dvn::docxutils
