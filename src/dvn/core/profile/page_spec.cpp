/*
 * Reads and writes the six margins by key name and converts the record to and from JSON. get and
 * set resolve a key through member_of, and both JSON directions walk PAGE_SPEC_KEYS through them.
 */
#include "dvn/core/profile/page_spec.hpp"

#include <string>

#include "dvn/core/profile/profile.hpp"

namespace dvn::profile {
namespace {

// A pointer to member lets one table serve reading and writing. A new margin needs a line here, in
// empty() and in PAGE_SPEC_KEYS, or it is silently dropped.
std::optional<double> PageSpec::*member_of(std::string_view key) noexcept {
  if (key == "top_cm") return &PageSpec::top_cm;
  if (key == "bottom_cm") return &PageSpec::bottom_cm;
  if (key == "left_cm") return &PageSpec::left_cm;
  if (key == "right_cm") return &PageSpec::right_cm;
  if (key == "header_cm") return &PageSpec::header_cm;
  if (key == "footer_cm") return &PageSpec::footer_cm;
  return nullptr;
}

}  // namespace

bool PageSpec::empty() const noexcept {
  return !top_cm && !bottom_cm && !left_cm && !right_cm && !header_cm && !footer_cm;
}

std::optional<double> PageSpec::get(std::string_view key) const noexcept {
  const auto member = member_of(key);
  return member ? this->*member : std::nullopt;
}

void PageSpec::set(std::string_view key, std::optional<double> value) noexcept {
  if (const auto member = member_of(key)) this->*member = value;
}

base::Json PageSpec::to_json() const {
  base::Json out = base::Json::object();
  for (const std::string_view key : PAGE_SPEC_KEYS) {
    // Tests presence, not value, so a margin of 0 is written.
    if (const std::optional<double> value = get(key)) out[std::string(key)] = *value;
  }
  return out;
}

PageSpec PageSpec::from_json(const base::Json& value) {
  PageSpec spec;
  if (!value.is_object()) return spec;
  for (const std::string_view key : PAGE_SPEC_KEYS) {
    if (const std::optional<double> number = profile_number(base::json_get(value, key))) {
      spec.set(key, *number);
    }
  }
  return spec;
}

}  // namespace dvn::profile
