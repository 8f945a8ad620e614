/*
 * Parses XML fragments for tests and compares two element trees. A fragment gets the usual
 * namespace declarations put into its first start tag, so fixtures can leave them out; it can also
 * be rewritten to another prefix first. The comparison goes by namespace URI and local name, so
 * prefixes, attribute order and declarations do not count. It walks both trees together with a
 * stack of pending pairs and stops at the first difference, reported with its path and both nodes.
 */
#include "support/xml_compare.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/docx_builder.hpp"

namespace dvn::testing {

namespace dx = docxutils;

namespace {

// The declarations of DOCX_NAMESPACES without its mc:Ignorable.
std::string declarations() {
  std::string decls(DOCX_NAMESPACES);
  const std::size_t ignorable = decls.find(" mc:Ignorable=");
  // Everything from mc:Ignorable on is cut, so it has to come last in DOCX_NAMESPACES. Left in, it
  // would count as an attribute of each fragment's root and show up as a difference.
  if (ignorable != std::string::npos) decls.erase(ignorable);
  return decls;
}

bool is_text(pugi::xml_node n) {
  return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

bool is_white_space(std::string_view s) {
  return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool is_declaration(std::string_view name) {
  return name == "xmlns" || name.substr(0, 6) == "xmlns:";
}

// "{uri}local" of an attribute; the prefix is looked up on the document
// element, where a canonical tree declares everything.
std::string expanded_attr(pugi::xml_node el, std::string_view name) {
  const std::size_t colon = name.find(':');
  // An attribute without a prefix is in no namespace, whatever the default namespace is, so "val"
  // gives "{}val".
  if (colon == std::string_view::npos) return "{}" + std::string(name);
  const std::string prefix(name.substr(0, colon));
  std::string uri;
  // The xml prefix is bound by the XML standard and needs no declaration, so a lookup could find
  // nothing.
  if (prefix == "xml") {
    uri = dx::XML_NS;
  } else {
    pugi::xml_node doc_el = el.root().first_child();
    while (doc_el && doc_el.type() != pugi::node_element) doc_el = doc_el.next_sibling();
    uri = doc_el.attribute(("xmlns:" + prefix).c_str()).value();
  }
  return "{" + uri + "}" + std::string(name.substr(colon + 1));
}

// "{uri}local" as a message shows it: "w:val" for the namespaces with a
// fixed prefix.
std::string display(const std::string& expanded) {
  const std::size_t close = expanded.find('}');
  const std::string_view uri = std::string_view(expanded).substr(1, close - 1);
  const std::string_view fixed = dx::fixed_prefix(uri);
  // "{}val" is shown as "val", and a URI without a fixed prefix stays written out in braces.
  if (uri.empty() || fixed.empty()) return uri.empty() ? expanded.substr(close + 1) : expanded;
  return std::string(fixed) + ":" + expanded.substr(close + 1);
}

std::string expanded_name(pugi::xml_node el) {
  return "{" + std::string(dx::namespace_uri(el)) + "}" + std::string(dx::local_name(el));
}

// The attributes as ({ns}local, value), sorted.
std::vector<std::pair<std::string, std::string>> attributes_of(pugi::xml_node el) {
  std::vector<std::pair<std::string, std::string>> out;
  for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
    if (is_declaration(a.name())) continue;
    out.emplace_back(expanded_attr(el, a.name()), a.value());
  }
  // Sorting removes the source's attribute order, so the same two elements report the same
  // attribute first.
  std::sort(out.begin(), out.end());
  return out;
}

// Comments and processing instructions are dropped. Text of white space alone counts only when the
// options ask for it, so indented fixtures match compact output. Neighbouring text and CDATA nodes
// are not joined: each is a child of its own.
std::vector<pugi::xml_node> significant_children(pugi::xml_node el, const XmlCompareOptions& o) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) {
      out.push_back(c);
    } else if (is_text(c) && (o.white_space_text || !is_white_space(c.value()))) {
      out.push_back(c);
    }
  }
  return out;
}

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string shown(pugi::xml_node n) {
  // The limit is in bytes and keeps a large subtree from flooding the failure message.
  constexpr std::size_t kMax = 400;
  std::string text;
  if (!n) {
    text = "(nothing)";
  } else if (is_text(n)) {
    text = "text " + in_quotes(n.value());
  } else {
    // A node that cannot be serialized must not hide the difference being reported, so the error's
    // text takes its place.
    try {
      text = dx::serialize(n);
    } catch (const dx::XmlError& e) {
      text = std::string("(cannot be written: ") + e.what() + ")";
    }
  }
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

// One of the nodes is null when a child has no counterpart on the other side; shown() prints that
// as "(nothing)".
struct Difference {
  std::string what;
  pugi::xml_node expected;
  pugi::xml_node actual;
};

// The difference between the names and attributes of two elements, or
// nullopt.
std::optional<Difference> compare_element(pugi::xml_node e, pugi::xml_node a) {
  if (expanded_name(e) != expanded_name(a)) {
    return Difference{"element " + display(expanded_name(e)) + " expected, " +
                          display(expanded_name(a)) + " found",
                      e, a};
  }
  const auto ea = attributes_of(e);
  const auto aa = attributes_of(a);
  // This pass finds missing and changed attributes; the one over the actual list below finds those
  // that were not expected.
  for (const auto& [name, value] : ea) {
    const auto it = std::find_if(aa.begin(), aa.end(),
                                 [&name = name](const auto& p) { return p.first == name; });
    if (it == aa.end()) return Difference{"attribute " + display(name) + " missing", e, a};
    if (it->second != value) {
      return Difference{"attribute " + display(name) + ": expected " + in_quotes(value) +
                            ", found " + in_quotes(it->second),
                        e, a};
    }
  }
  for (const auto& [name, value] : aa) {
    const auto it = std::find_if(ea.begin(), ea.end(),
                                 [&name = name](const auto& p) { return p.first == name; });
    if (it == ea.end())
      return Difference{"unexpected attribute " + display(name) + "=" + in_quotes(value), e, a};
  }
  return std::nullopt;
}

// The fragment with the declarations inserted into its first start tag.
std::string fragment_text(std::string_view xml) {
  // The first "<" must open an element, as the declarations go right after its name: in <w:p/> the
  // scan stops at "/", giving <w:p, the declarations, then />.
  const std::size_t open = xml.find('<');
  if (open == std::string_view::npos) throw dx::XmlError("fragment: no element");
  std::size_t end = open + 1;
  while (end < xml.size() && xml[end] != ' ' && xml[end] != '/' && xml[end] != '>' &&
         xml[end] != '\t' && xml[end] != '\n' && xml[end] != '\r') {
    ++end;
  }
  std::string text(xml.substr(0, end));
  text += ' ';
  text += declarations();
  text += xml.substr(end);
  return text;
}

}  // namespace

dx::XmlDocument parse_fragment(std::string_view xml) {
  return dx::parse_xml(fragment_text(xml), "fragment");
}

dx::XmlDocument parse_fragment(std::string_view xml, std::string_view w_prefix) {
  // The declarations go in before the renaming, so that xmlns:w changes together with the names
  // that use it.
  return dx::parse_xml(rename_w_prefix(fragment_text(xml), w_prefix), "fragment");
}

std::string rename_w_prefix(std::string_view xml, std::string_view prefix) {
  std::string out;
  out.reserve(xml.size());
  for (std::size_t i = 0; i < xml.size(); ++i) {
    // A "w:" counts as a prefix at the start or after "<", "/" or white space. With ns3, <w:r
    // w:val="w:x"> becomes <ns3:r ns3:val="w:x">: the value follows a quote and stays.
    const bool name_start =
        i == 0 || std::string_view("</ \t\r\n").find(xml[i - 1]) != std::string_view::npos;
    if (name_start && xml.substr(i, 2) == "w:") {
      out.append(prefix).push_back(':');
      ++i;
    } else if (xml.substr(i, 8) == "xmlns:w=") {
      out.append("xmlns:").append(prefix).push_back('=');
      // Seven here and one from the loop skip the eight characters matched.
      i += 7;
    } else {
      out.push_back(xml[i]);
    }
  }
  return out;
}

::testing::AssertionResult xml_equal(pugi::xml_node expected, pugi::xml_node actual,
                                     XmlCompareOptions options) {
  struct Pending {
    pugi::xml_node e;
    pugi::xml_node a;
    std::string path;
  };
  // Extends a path by one element, numbered from 1 among siblings of the same written name when
  // there are several: the second of three runs gives /w:p/w:r[2].
  const auto step = [](pugi::xml_node el, const std::string& parent_path, pugi::xml_node parent) {
    std::size_t same = 0, index = 0;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || std::string_view(c.name()) != el.name()) continue;
      ++same;
      if (c == el) index = same;
    }
    std::string p = parent_path + "/" + el.name();
    if (same > 1) p += "[" + std::to_string(index) + "]";
    return p;
  };
  // A null node fails here too, since its type is not an element.
  if (expected.type() != pugi::node_element || actual.type() != pugi::node_element) {
    return ::testing::AssertionFailure() << "xml_equal compares two elements";
  }
  // Depth first, in document order: an element's names, attributes and
  // list of children are compared before its children's subtrees.
  std::vector<Pending> todo{{expected, actual, std::string("/") + expected.name()}};
  while (!todo.empty()) {
    Pending cur = std::move(todo.back());
    todo.pop_back();
    std::optional<Difference> d = compare_element(cur.e, cur.a);
    std::string where = cur.path;
    if (!d) {
      const auto ec = significant_children(cur.e, options);
      const auto ac = significant_children(cur.a, options);
      // Only the children both sides have are paired; a surplus is reported after these pairs
      // agree in kind and text.
      const std::size_t n = std::min(ec.size(), ac.size());
      std::vector<Pending> next;
      for (std::size_t i = 0; i < n && !d; ++i) {
        const bool et = is_text(ec[i]), at = is_text(ac[i]);
        if (et != at) {
          d = Difference{"child " + std::to_string(i + 1) + ": " + (et ? "text" : "an element") +
                             " expected, " + (at ? "text" : "an element") + " found",
                         ec[i], ac[i]};
        } else if (et) {
          if (std::string_view(ec[i].value()) != ac[i].value()) {
            d = Difference{"child " + std::to_string(i + 1) + ": text differs", ec[i], ac[i]};
          }
        } else {
          // Child elements are only queued here, so a wrong text or count in this element is
          // reported before anything deeper. The path follows the expected tree.
          next.push_back({ec[i], ac[i], step(ec[i], cur.path, cur.e)});
        }
      }
      if (!d && ec.size() != ac.size()) {
        const bool more = ec.size() > ac.size();
        // With 3 children expected and 2 found, n is 2 and ec[2] is the first missing one.
        d = Difference{std::to_string(ec.size()) + " children expected, " +
                           std::to_string(ac.size()) + " found; first " +
                           (more ? "missing" : "unexpected"),
                       more ? ec[n] : pugi::xml_node(), more ? pugi::xml_node() : ac[n]};
      }
      if (!d) {
        // The stack gives back the last pair pushed, so pushing in reverse makes the first child
        // come out first and keeps document order.
        for (auto it = next.rbegin(); it != next.rend(); ++it) todo.push_back(std::move(*it));
        continue;
      }
    }
    return ::testing::AssertionFailure()
           << "XML differs at " << where << ": " << d->what
           << "\n  expected: " << shown(d->expected) << "\n  actual:   " << shown(d->actual);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult xml_equal(std::string_view expected, pugi::xml_node actual,
                                     XmlCompareOptions options) {
  // The nodes are handles into this document, so it must live until the comparison returns; the
  // result holds only text.
  const dx::XmlDocument doc = parse_fragment(expected);
  return xml_equal(doc.root(), actual, options);
}

}  // namespace dvn::testing
