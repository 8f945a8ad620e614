// The namespace declarations of a canonical tree, all on its document
// element: looking prefixes and namespaces up, declaring new ones, and
// matching element and attribute names by expanded name.
//
// Internal to the XML layer (xml*.cpp); the rest of the program includes
// xml.hpp only.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils::xml_detail {

// --- declarations on the document element ----------------------------------

inline pugi::xml_node doc_element_of(pugi::xml_node node) noexcept {
  if (!node) return {};
  pugi::xml_node c = node.root().first_child();
  while (c && c.type() != pugi::node_element) c = c.next_sibling();
  return c;
}

inline std::optional<std::string_view> uri_of_prefix(pugi::xml_node doc_el,
                                                     std::string_view prefix) noexcept {
  if (prefix == "xml") return XML_NS;
  for (pugi::xml_attribute a = doc_el.first_attribute(); a; a = a.next_attribute()) {
    std::string_view p;
    if (decl_prefix(a.name(), p) && p == prefix) return std::string_view(a.value());
  }
  return std::nullopt;
}

inline std::optional<std::string_view> prefix_of_uri(pugi::xml_node doc_el,
                                                     std::string_view uri) noexcept {
  if (uri == XML_NS) return std::string_view("xml");
  for (pugi::xml_attribute a = doc_el.first_attribute(); a; a = a.next_attribute()) {
    std::string_view p;
    if (decl_prefix(a.name(), p) && uri == a.value()) return p;
  }
  return std::nullopt;
}

inline bool prefix_taken(pugi::xml_node doc_el, std::string_view prefix) noexcept {
  return is_reserved_prefix(prefix) || uri_of_prefix(doc_el, prefix).has_value();
}

// The first prefix "ns0", "ns1", ... that `taken` does not hold.
template <class Taken>
std::string fresh_prefix(Taken&& taken) {
  for (std::size_t k = 0;; ++k) {
    std::string p = "ns" + std::to_string(k);
    if (!taken(std::string_view(p))) return p;
  }
}

// Adds the declaration xmlns:prefix="uri" (or xmlns="uri") after the last
// declaration of the document element.
void add_decl(pugi::xml_node doc_el, std::string_view prefix, std::string_view uri);

// The document element of the tree that holds `node`; throws XmlError when
// there is none.
pugi::xml_node require_doc_element(pugi::xml_node node);

// Moves the tree's default namespace to a prefix, renaming every unprefixed
// element. Needed when an element in no namespace or an attribute in the
// default namespace is added.
void demote_default(pugi::xml_node doc_el);

// The prefix under which elements of `uri` are written in the tree of
// `doc_el`, declaring it when new. `for_attribute`: the prefix must not be
// empty (attributes never take the default namespace). `wanted`: the prefix
// to declare a new namespace under when it is free.
std::string ensure_prefix(pugi::xml_node doc_el, std::string_view uri, bool for_attribute,
                          std::string_view wanted = {});

// The fixed prefix of `uri` when the name of the element `near` already
// shows that the tree declares it: `near` is written under that prefix (a
// canonical tree declares every prefix its names use, and a fixed prefix
// stands for its one namespace only). Empty otherwise, and for `xml`.
// Saves looking the namespace up among the declarations of the document
// element for the edits of the hot paths (a w:rPr gets a w:sz).
inline std::string_view proven_prefix(pugi::xml_node near, std::string_view uri) noexcept {
  const std::string_view fp = fixed_prefix(uri);
  if (fp.empty() || fp == "xml") return {};
  const char* name = near.name();
  if (std::strncmp(name, fp.data(), fp.size()) != 0 || name[fp.size()] != ':') return {};
  return fp;
}

// The qualified name of the element `name` in the tree that holds `near`,
// declaring its namespace as qualified_declaring() does.
inline QualifiedName element_name_near(pugi::xml_node near, QName name) {
  if (const std::string_view p = proven_prefix(near, name.ns); !p.empty()) {
    return QualifiedName(p, name.local);
  }
  return QualifiedName(ensure_prefix(require_doc_element(near), name.ns, false), name.local);
}

// --- matching by expanded name ---------------------------------------------

struct Matcher {
  bool ok = false;
  std::string_view prefix;
  std::string_view local;
  bool matches(const char* name) const noexcept { return ok && name_is(name, prefix, local); }
};

inline Matcher element_matcher(pugi::xml_node any, QName q) noexcept {
  std::string_view fp = fixed_prefix(q.ns);
  if (!fp.empty()) return {true, fp, q.local};
  pugi::xml_node doc_el = doc_element_of(any);
  if (q.ns.empty()) {
    if (uri_of_prefix(doc_el, {})) return {};
    return {true, {}, q.local};
  }
  std::optional<std::string_view> p = prefix_of_uri(doc_el, q.ns);
  if (!p) return {};
  return {true, *p, q.local};
}

inline Matcher attr_matcher(pugi::xml_node node, QName q) noexcept {
  if (q.ns.empty()) {
    if (q.local == "xmlns") return {};
    return {true, {}, q.local};
  }
  std::string_view fp = fixed_prefix(q.ns);
  if (!fp.empty()) return {true, fp, q.local};
  std::optional<std::string_view> p = prefix_of_uri(doc_element_of(node), q.ns);
  if (!p || p->empty()) return {};
  return {true, *p, q.local};
}

inline pugi::xml_attribute find_attr(pugi::xml_node node, const Matcher& m) noexcept {
  if (!m.ok) return {};
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    if (m.matches(a.name())) return a;
  }
  return {};
}

}  // namespace dvn::docxutils::xml_detail
