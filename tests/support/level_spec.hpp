// Requirements in tests, written as the JSON of a profile level:
//
//   const LevelSpec spec = level_spec(R"({"zh_font": "宋体", "sz": 24})");
//   const Requirement r = requirement(R"({"indent_chars": 2})");
#pragma once

#include <string>
#include <string_view>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/profile/requirement.hpp"

namespace dvn::testing {

// The LevelSpec of a JSON text; throws as base::parse_json does.
inline profile::LevelSpec level_spec(std::string_view json) {
  return profile::LevelSpec(base::parse_json(json));
}

// The Requirement that a level of this JSON text asks for.
inline profile::Requirement requirement(std::string_view json) {
  return profile::read_requirement(level_spec(json));
}

// A profile that asks for the page margins of `page_json` (its
// spec.page: top_cm, bottom_cm, left_cm, right_cm) and nothing else.
inline profile::FormatProfile page_profile(std::string_view page_json) {
  return profile::FormatProfile(
      base::parse_json(R"({"spec": {"page": )" + std::string(page_json) + "}}"));
}

// The prefixes under which a fixture writes the WordprocessingML namespace
// (parse_fragment(xml, prefix) of xml_compare.hpp): a reader must not
// depend on the source's prefix.
inline constexpr const char* W_PREFIXES[] = {"w", "ns3"};

}  // namespace dvn::testing
