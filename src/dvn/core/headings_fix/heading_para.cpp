#include "dvn/core/headings_fix/heading_para.hpp"

#include <optional>
#include <string>

#include "dvn/base/regex.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"

namespace dvn::headings_fix {

bool is_heading_para(pugi::xml_node p, const docxutils::StyleMap& styles,
                     const thesis::StyleIds& heading_sids) {
  const std::optional<std::string> sid = cur_style_id(p);
  if (!sid || sid->empty()) return false;
  if (heading_sids.contains(*sid)) return true;
  static const base::Regex heading_name("heading|标题", {.ignore_case = true});
  const docxutils::StyleEntry* entry = styles.find(*sid);
  if (entry != nullptr && entry->name && heading_name.search(*entry->name)) return true;
  return *sid == "Heading1" || *sid == "Heading2" || *sid == "Heading3";
}

}  // namespace dvn::headings_fix
