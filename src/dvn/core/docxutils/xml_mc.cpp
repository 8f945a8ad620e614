/*
 * Classifies the attributes whose values name prefixes and reads those values for the rest of the
 * XML layer. mc_kind() picks the format of an attribute's value, and for_each_mc_prefix() then
 * splits it, as lists_prefix() and ignorable_above() do for prefix lists.
 */
#include "dvn/core/docxutils/xml_mc.hpp"

#include <algorithm>
#include <string>

namespace dvn::docxutils::xml_detail {

McKind mc_kind_of(std::string_view local) noexcept {
  if (local == "Ignorable" || local == "MustUnderstand") return McKind::prefixes;
  if (local == "ProcessContent" || local == "PreserveElements" || local == "PreserveAttributes") {
    return McKind::qnames;
  }
  return McKind::none;
}

McKind mc_kind(pugi::xml_node el, pugi::xml_attribute a, std::string_view mc_prefix) noexcept {
  const SplitName s = split_name(a.name());
  // Without the test for an empty mc_prefix, a plain attribute called Ignorable would match in a
  // tree that declares no such prefix.
  if (!mc_prefix.empty() && s.prefix == mc_prefix) return mc_kind_of(s.local);
  if (s.prefix.empty() && s.local == "Requires" && !mc_prefix.empty() &&
      name_is(el.name(), mc_prefix, "Choice")) {
    return McKind::prefixes;
  }
  return McKind::none;
}

bool lists_prefix(std::string_view value, std::string_view prefix) noexcept {
  bool found = false;
  // Whole tokens are compared, so "w14" is not found in "w14a w15".
  for_each_mc_prefix(value, McKind::prefixes,
                     [&](std::string_view p) { found = found || p == prefix; });
  return found;
}

// The views point into the attribute values of the tree, so they hold only while those values stay
// unchanged.
std::vector<std::string_view> ignorable_above(pugi::xml_node el, std::string_view mc_prefix) {
  std::vector<std::string_view> out;
  if (mc_prefix.empty()) return out;
  std::vector<pugi::xml_node> chain;
  for (pugi::xml_node a = el.parent(); a.type() == pugi::node_element; a = a.parent()) {
    chain.push_back(a);
  }
  // The chain was gathered from the parent upwards; walking it backwards gives the outermost
  // first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (pugi::xml_attribute a = it->first_attribute(); a; a = a.next_attribute()) {
      if (!name_is(a.name(), mc_prefix, "Ignorable")) continue;
      for_each_mc_prefix(a.value(), McKind::prefixes, [&](std::string_view p) {
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
      });
    }
  }
  return out;
}

void undeclared_prefix(const char* fn, pugi::xml_node el, std::string_view prefix, PrefixUse how) {
  throw XmlError(std::string("XML: ") + fn + ": the prefix '" + shown(prefix) + "' of " +
                 (how == PrefixUse::element ? "" : "an attribute of ") + "<" + shown(el.name()) +
                 "> is not declared in its tree");
}

}  // namespace dvn::docxutils::xml_detail
