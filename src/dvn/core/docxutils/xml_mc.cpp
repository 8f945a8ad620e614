#include "dvn/core/docxutils/xml_mc.hpp"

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
  if (!mc_prefix.empty() && s.prefix == mc_prefix) return mc_kind_of(s.local);
  if (s.prefix.empty() && s.local == "Requires" && !mc_prefix.empty() &&
      name_is(el.name(), mc_prefix, "Choice")) {
    return McKind::prefixes;
  }
  return McKind::none;
}

}  // namespace dvn::docxutils::xml_detail
