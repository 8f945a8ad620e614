/*
 * Settles which JSON kinds a format profile may hold, and turns single members into the texts that
 * are compared. check_profile_kinds goes down from the top level and throws at the first wrong
 * kind, building the dotted path on its way; compared_text answers a wrong kind with nullopt. The
 * check therefore has to run first, or a wrong kind would pass as a value that was not stated.
 * Both read members through `given`, which makes a null equal to an absent key.
 */
#include "dvn/core/format_check/profile_values.hpp"

#include <stdexcept>
#include <string>

namespace dvn::format_check {
namespace {

using base::Json;

// The kind of a JSON value, as a message names it.
std::string kind_of(const Json& value) {
  if (value.is_object()) return "a map";
  if (value.is_array()) return "a list";
  if (value.is_string()) return "text";
  if (value.is_boolean()) return "true or false";
  if (value.is_number()) return "a number";
  return "null";
}

[[noreturn]] void wrong_kind(const std::string& path, const Json& value, std::string_view wanted) {
  throw std::runtime_error("the profile value \"" + path + "\" is " + kind_of(value) + ", where " +
                           std::string(wanted) + " belongs");
}

// The member `key` of the map `map` when it is present and not null.
const Json* given(const Json& map, std::string_view key) {
  const Json* value = base::json_get(map, key);
  return value != nullptr && !value->is_null() ? value : nullptr;
}

// A map, or nothing: absent and null pass.
const Json* map_at(const Json& map, std::string_view key, const std::string& path) {
  const Json* value = given(map, key);
  if (value != nullptr && !value->is_object()) wrong_kind(path, *value, "a map");
  return value;
}

// `numbers` tells whether a JSON number passes besides text. It is true for sizes and margins and
// false for fonts: a size of 32 is accepted, while a font of 32 under level "2" throws with the
// path "headings.2.font" and the words "a number, where text belongs".
void text_at(const Json& map, std::string_view key, const std::string& path, bool numbers) {
  const Json* value = given(map, key);
  if (value == nullptr || value->is_string()) return;
  if (numbers && value->is_number()) return;
  wrong_kind(path, *value, numbers ? "text or a number" : "text");
}

// An empty map gives false here, which does no harm, because the caller accepts maps anyway.
bool is_empty_value(const Json& value) {
  return (value.is_string() && value.get_ref<const std::string&>().empty()) ||
         (value.is_array() && value.empty());
}

}  // namespace

void check_profile_kinds(const Json& profile) {
  if (!profile.is_object()) {
    throw std::runtime_error("the profile is " + kind_of(profile) + ", where a map belongs");
  }
  if (const Json* headings = map_at(profile, "headings", "headings")) {
    // The level keys themselves are not tested: whatever the key is, its entry must be null or a
    // map, and the key only becomes part of the path.
    for (const auto& [level, entry] : headings->items()) {
      const std::string path = "headings." + level;
      if (entry.is_null()) continue;
      if (!entry.is_object()) wrong_kind(path, entry, "a map");
      text_at(entry, "size", path + ".size", true);
      text_at(entry, "font", path + ".font", false);
    }
  }
  // Here "" and [] pass as no body at all, which `headings` and `page` do not allow; a list with
  // an element, such as ["x"], throws.
  if (const Json* body = given(profile, "body"); body != nullptr && !is_empty_value(*body)) {
    if (!body->is_object()) wrong_kind("body", *body, "a map");
    text_at(*body, "size", "body.size", true);
  }
  if (const Json* page = map_at(profile, "page", "page")) {
    for (std::string_view edge : {"top", "bottom", "left", "right"}) {
      text_at(*page, edge, "page." + std::string(edge), true);
    }
  }
  // Called for its exception alone. `threeLine` inside the map is not looked at, so no kind of
  // value there is refused.
  map_at(profile, "tables", "tables");
}

std::optional<std::string> compared_text(const Json& map, std::string_view key) {
  const Json* value = given(map, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    // An empty text states no requirement; returned as it is, it would be compared and would
    // differ from every real value.
    if (text.empty()) return std::nullopt;
    return text;
  }
  if (value->is_number()) return base::json_as_python_text(*value);
  return std::nullopt;
}

}  // namespace dvn::format_check
