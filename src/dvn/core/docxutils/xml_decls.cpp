/*
 * Settles under which prefix a name is written while a canonical tree is being edited.
 * ensure_prefix() reuses an existing declaration or adds one through add_decl(). The default
 * namespace is the delicate case: demote_default() renames unprefixed elements across the tree, so
 * a name or prefix worked out before such a call may no longer hold afterwards.
 */
#include "dvn/core/docxutils/xml_decls.hpp"

#include <cstring>

namespace dvn::docxutils::xml_detail {

void add_decl(pugi::xml_node doc_el, std::string_view prefix, std::string_view uri) {
  pugi::xml_attribute last;
  for (pugi::xml_attribute a = doc_el.first_attribute(); a; a = a.next_attribute()) {
    if (is_decl(a)) last = a;
  }
  const std::string name = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
  // With no declaration yet, `last` stays null and the new one goes in front of the other
  // attributes.
  pugi::xml_attribute added = last ? doc_el.insert_attribute_after(name.c_str(), last)
                                   : doc_el.prepend_attribute(name.c_str());
  added.set_value(uri.data(), uri.size());
}

pugi::xml_node require_doc_element(pugi::xml_node node) {
  pugi::xml_node doc_el = doc_element_of(node);
  if (!doc_el) throw XmlError("XML: the node belongs to no tree with a document element");
  return doc_el;
}

void demote_default(pugi::xml_node doc_el) {
  pugi::xml_attribute def;
  for (pugi::xml_attribute a = doc_el.first_attribute(); a; a = a.next_attribute()) {
    if (std::strcmp(a.name(), "xmlns") == 0) def = a;
  }
  if (!def) return;
  const std::string uri = def.value();
  std::string prefix(fixed_prefix(uri));
  // The fixed prefix of the namespace is used unless there is none, it is xml, or the tree already
  // binds it. Otherwise the first free one is taken: with ns0 declared, item becomes ns1:item.
  if (prefix.empty() || prefix == "xml" || uri_of_prefix(doc_el, prefix)) {
    prefix = fresh_prefix([&](std::string_view p) { return prefix_taken(doc_el, p); });
  }
  def.set_name(("xmlns:" + prefix).c_str());
  const auto rename = [&](pugi::xml_node el) {
    if (std::strchr(el.name(), ':') == nullptr) el.set_name(make_name(prefix, el.name()).c_str());
  };
  rename(doc_el);
  walk_elements(doc_el, [&](pugi::xml_node el) {
    rename(el);
    return true;
  });
}

std::string ensure_prefix(pugi::xml_node doc_el, std::string_view uri, bool for_attribute,
                          std::string_view wanted) {
  if (uri.empty()) {
    // An unprefixed element is in no namespace only while no default is declared; an unprefixed
    // attribute always is.
    if (!for_attribute) demote_default(doc_el);
    return {};
  }
  if (uri == XML_NS) return "xml";
  std::optional<std::string_view> p = prefix_of_uri(doc_el, uri);
  if (p && (!p->empty() || !for_attribute)) {
    // Attributes in the default namespace need a prefix: a prefixed
    // declaration of the same namespace may stand beside the default one.
    return std::string(*p);
  }
  if (p && p->empty()) {
    // Attribute in the default namespace: move the default to a prefix.
    demote_default(doc_el);
    return std::string(*prefix_of_uri(doc_el, uri));
  }
  std::string prefix(fixed_prefix(uri));
  if (prefix.empty()) {
    if (!wanted.empty() && !prefix_taken(doc_el, wanted)) {
      prefix = std::string(wanted);
    } else {
      prefix = fresh_prefix([&](std::string_view c) { return prefix_taken(doc_el, c); });
    }
  }
  add_decl(doc_el, prefix, uri);
  return prefix;
}

}  // namespace dvn::docxutils::xml_detail
