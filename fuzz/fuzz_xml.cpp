// The XML layer on raw part text: parse (with the canonical renaming of
// prefixes), serialise, parse again. A text that parses must serialise to a
// text that parses to the same tree (same expanded names, attributes and
// text), whose serialisation is the same text again; the tree must be in
// canonical form; single elements must serialise to texts that parse by
// themselves; writing with WordprocessingML as the default namespace and
// copying the tree into another one must keep it too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/core/docxutils/xml.hpp"
#include "fuzz_support.hpp"

namespace {

namespace dx = dvn::docxutils;
using dvn::fuzz::fault;

// Elements whose own serialisation is checked, per input.
constexpr std::size_t MAX_ELEMENTS_ALONE = 24;

bool is_text(pugi::xml_node n) {
  return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

bool is_decl_name(std::string_view name) {
  return name == "xmlns" || name.substr(0, 6) == "xmlns:";
}

// The namespace of an attribute, from the declarations on the document
// element (attributes without a prefix are in no namespace).
std::string attr_ns(pugi::xml_node doc_el, std::string_view name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return {};
  const std::string prefix(name.substr(0, colon));
  if (prefix == "xml") return std::string(dx::XML_NS);
  const pugi::xml_attribute decl = doc_el.attribute(("xmlns:" + prefix).c_str());
  if (!decl) fault("attribute with an undeclared prefix: " + std::string(name));
  return decl.value();
}

std::string local_of(std::string_view name) {
  const std::size_t colon = name.find(':');
  return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

// The tree below and including `top` written with expanded names, so that
// two trees compare equal exactly when their names, attributes and texts
// agree, whatever prefixes they use. Adjacent text nodes count as one text.
// `skip_top_ignorable`: leaves out the mc:Ignorable of `top`, which a
// subtree written alone extends by the prefixes its ancestors made
// ignorable.
std::string expanded(pugi::xml_node top, bool skip_top_ignorable = false) {
  pugi::xml_node doc_el = top.root().first_child();
  while (doc_el && doc_el.type() != pugi::node_element) doc_el = doc_el.next_sibling();
  std::string out;
  std::string pending_text;
  const auto flush = [&] {
    if (pending_text.empty()) return;
    out += "T(";
    out += std::to_string(pending_text.size());
    out += ")";
    out += pending_text;
    pending_text.clear();
  };
  const auto open = [&](pugi::xml_node el) {
    flush();
    out += "<{";
    out += dx::namespace_uri(el);
    out += "}";
    out += dx::local_name(el);
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      if (is_decl_name(a.name())) continue;
      const std::string ns = attr_ns(doc_el, a.name());
      if (skip_top_ignorable && el == top && ns == dx::MC_NS && local_of(a.name()) == "Ignorable") {
        continue;
      }
      out += " {" + ns + "}" + local_of(a.name()) + "=";
      out += std::to_string(std::strlen(a.value()));
      out += ":";
      out += a.value();
    }
    out += ">";
  };
  const auto close = [&] {
    flush();
    out += "</>";
  };
  open(top);
  pugi::xml_node node = top.first_child();
  if (!node) {
    close();
    return out;
  }
  for (;;) {
    if (node.type() == pugi::node_element) {
      open(node);
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      close();
    } else if (is_text(node)) {
      pending_text += node.value();
    }
    while (!node.next_sibling()) {
      node = node.parent();
      close();
      if (node == top) return out;
    }
    node = node.next_sibling();
  }
}

// Canonical form: declarations only on the document element, one prefix
// per namespace, the four fixed prefixes where those namespaces appear.
void check_canonical(const dx::XmlDocument& doc) {
  const pugi::xml_node root = doc.root();
  std::string seen_uris = "\n";
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
    if (!is_decl_name(a.name())) continue;
    const std::string uri = a.value();
    if (seen_uris.find("\n" + uri + "\n") != std::string::npos) {
      fault("canonical form: namespace declared twice: " + uri);
    }
    seen_uris += uri + "\n";
    const std::string_view prefix =
        std::strlen(a.name()) > 5 ? std::string_view(a.name() + 6) : std::string_view();
    const std::string_view fixed = dx::fixed_prefix(uri);
    if (!fixed.empty() && fixed != prefix)
      fault("canonical form: " + uri + " not under its prefix");
  }
  dx::walk_elements(root, [&](pugi::xml_node el) {
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      if (is_decl_name(a.name())) fault("canonical form: a declaration below the document element");
    }
    return true;
  });
}

dx::XmlDocument reparse(const std::string& text, std::string_view step) {
  try {
    return dx::parse_xml(text, "reparse");
  } catch (const dx::XmlError& e) {
    fault(std::string(step) + ": the written text does not parse: " + e.what() +
          "\n--- text ---\n" + text);
  }
}

void check_round_trip(const dx::XmlDocument& first) {
  check_canonical(first);
  const std::string tree = expanded(first.root());
  const std::string text = dx::serialize(first.root());
  const dx::XmlDocument second = reparse(text, "serialize");
  check_canonical(second);
  if (expanded(second.root()) != tree) fault("serialize: the reparsed tree differs\n" + text);
  const std::string again = dx::serialize(second.root());
  if (again != text)
    fault("serialize: the reparsed tree writes another text\n" + text + "\n" + again);

  // Single elements parse by themselves and keep their subtree.
  std::size_t n = 0;
  dx::walk_elements(first.root(), [&](pugi::xml_node el) {
    const std::string alone = dx::serialize(el);
    const dx::XmlDocument parsed = reparse(alone, "serialize of one element");
    if (expanded(parsed.root(), true) != expanded(el, true)) {
      fault("serialize of one element: the reparsed element differs\n" + alone);
    }
    // Its own mc:Ignorable prefixes stay listed.
    const dx::QName ignorable{dx::MC_NS, "Ignorable"};
    const std::string own(dx::attr(el, ignorable).value_or(""));
    std::string now = " " + std::string(dx::attr(parsed.root(), ignorable).value_or("")) + " ";
    std::replace_if(
        now.begin(), now.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    std::size_t i = 0;
    while (i < own.size()) {
      const std::size_t j = std::min(own.find_first_of(" \t\r\n", i), own.size());
      if (j > i && now.find(" " + own.substr(i, j - i) + " ") == std::string::npos) {
        fault("serialize of one element: its mc:Ignorable lost a prefix\n" + alone);
      }
      i = j + 1;
    }
    return ++n < MAX_ELEMENTS_ALONE;
  });

  // WordprocessingML as the default namespace: the same tree, unless an
  // element in no namespace makes that impossible (a documented refusal).
  std::optional<std::string> with_default;
  try {
    with_default = dx::serialize(first.root(), dx::W);
  } catch (const dx::XmlError&) {
  }
  if (with_default) {
    const dx::XmlDocument third = reparse(*with_default, "serialize with a default namespace");
    if (expanded(third.root()) != tree) {
      fault("serialize with a default namespace: the reparsed tree differs\n" + *with_default);
    }
  }

  // A copy into another tree, and a copy into its own subtree.
  dx::XmlDocument target;
  const pugi::xml_node holder = target.create_root(dx::WR + "body");
  const pugi::xml_node copy = dx::import_element(holder, first.root());
  if (expanded(copy) != tree) fault("import_element: the copy differs");
  const std::string target_text = dx::serialize(target.root());
  const dx::XmlDocument fourth = reparse(target_text, "serialize after import_element");
  if (expanded(fourth.root()) != expanded(target.root())) {
    fault("import_element: the written copy differs\n" + target_text);
  }
  const pugi::xml_node inner = dx::import_element(copy, copy);
  if (expanded(inner) != tree) fault("import_element into its own subtree: the copy differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    std::optional<dx::XmlDocument> doc;
    try {
      doc.emplace(dx::parse_xml(text, "input"));
    } catch (const dx::XmlError& e) {
      if (std::string_view(e.what()).empty()) fault("parse_xml: error without a message");
      return 0;
    }
    check_round_trip(*doc);
  } catch (...) {
    dvn::fuzz::unexpected_exception("XML layer");
  }
  return 0;
}
