// Markup-compatibility values: the attributes whose values name prefixes
// (mc:Ignorable, mc:ProcessContent, ..., Requires of mc:Choice), and walks
// over the prefixes that a subtree names.
//
// Internal to the XML layer (xml*.cpp); the rest of the program includes
// xml.hpp only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils::xml_detail {

// The markup-compatibility attributes whose values name prefixes: a list of
// prefixes, or a list of qualified names ("w14:foo", "w14:*").
enum class McKind { none, prefixes, qnames };

McKind mc_kind_of(std::string_view local) noexcept;

// The kind of the attribute `a` of `el` in a tree whose markup-compatibility
// prefix is `mc_prefix` (empty when the tree does not declare it).
McKind mc_kind(pugi::xml_node el, pugi::xml_attribute a, std::string_view mc_prefix) noexcept;

// Calls `f(at, prefix)` for every prefix that the value names, `at` its
// offset in the value.
template <class F>
void for_each_mc_prefix_at(std::string_view value, McKind kind, F&& f) {
  std::size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && is_xml_space(value[i])) ++i;
    std::size_t j = i;
    while (j < value.size() && !is_xml_space(value[j])) ++j;
    if (j > i) {
      const std::string_view tok = value.substr(i, j - i);
      const std::size_t plen = kind == McKind::qnames ? tok.find(':') : tok.size();
      if (plen != npos) f(i, tok.substr(0, plen));
    }
    i = j;
  }
}

// Calls `f(prefix)` for every prefix that the value names.
template <class F>
void for_each_mc_prefix(std::string_view value, McKind kind, F&& f) {
  for_each_mc_prefix_at(value, kind, [&](std::size_t, std::string_view p) { f(p); });
}

// Rewrites the prefixes of a markup-compatibility value; `map(prefix)`
// returns the new prefix or nullopt to keep it. Returns nullopt when
// nothing changed.
template <class F>
std::optional<std::string> rewrite_mc(std::string_view value, McKind kind, F&& map) {
  std::optional<std::string> out;
  std::size_t copied = 0;
  for_each_mc_prefix_at(value, kind, [&](std::size_t at, std::string_view prefix) {
    const std::optional<std::string_view> repl = map(prefix);
    if (!repl || *repl == prefix) return;
    if (!out) out.emplace();
    out->append(value.substr(copied, at - copied));
    out->append(*repl);
    copied = at + prefix.size();
  });
  if (out) out->append(value.substr(copied));
  return out;
}

// Where a subtree names a prefix.
enum class PrefixUse { element, attribute, mc_value };

// Calls `use(prefix, how, el)` for every prefix that `top` and its
// descendants name: in element names (`how` element, the empty prefix
// included), in attribute names (attribute) and in the prefix lists of
// markup-compatibility values (mc_value); `el` is the element that names it.
template <class Use>
void for_each_named_prefix(pugi::xml_node top, std::string_view mc_prefix, Use&& use) {
  const auto visit = [&](pugi::xml_node el) {
    use(split_name(el.name()).prefix, PrefixUse::element, el);
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      if (is_decl(a)) continue;
      const SplitName s = split_name(a.name());
      if (!s.prefix.empty()) use(s.prefix, PrefixUse::attribute, el);
      const McKind kind = mc_kind(el, a, mc_prefix);
      if (kind != McKind::none) {
        for_each_mc_prefix(a.value(), kind,
                           [&](std::string_view p) { use(p, PrefixUse::mc_value, el); });
      }
    }
    return true;
  };
  visit(top);
  walk_elements(top, visit);
}

// Whether the prefix list `value` holds `prefix`.
bool lists_prefix(std::string_view value, std::string_view prefix) noexcept;

// The prefixes that the mc:Ignorable attributes of the ancestors of `el`
// (not `el` itself) list, outermost first, each once: those that `el` and
// its subtree may use without a reader having to understand them. Empty
// when `mc_prefix` (the tree's prefix of the markup-compatibility
// namespace) is empty.
std::vector<std::string_view> ignorable_above(pugi::xml_node el, std::string_view mc_prefix);

// Throws the XmlError for an element name (`how` element) or an attribute
// name of `el` whose prefix the tree does not declare (a name made past this
// layer); `fn` names the operation.
[[noreturn]] void undeclared_prefix(const char* fn, pugi::xml_node el, std::string_view prefix,
                                    PrefixUse how);

}  // namespace dvn::docxutils::xml_detail
