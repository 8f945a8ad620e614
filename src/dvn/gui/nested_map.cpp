/*
 * Walks nested JSON objects one key at a time: reading stops at the first gap, while writing fills
 * each gap with an empty object.
 */
#include "dvn/gui/nested_map.hpp"

#include <stdexcept>
#include <utility>

namespace dvn::gui {

base::Json deep_get(const base::Json& d, const std::vector<std::string>& path) {
  const base::Json* cur = &d;
  for (const std::string& key : path) {
    cur = base::json_get(*cur, key);
    if (cur == nullptr) return nullptr;
  }
  return *cur;
}

void deep_set(base::Json& d, const std::vector<std::string>& path, base::Json value) {
  if (!d.is_object()) throw std::invalid_argument("deep_set needs an object to write into");
  if (path.empty()) throw std::invalid_argument("deep_set needs at least one key");
  base::Json* cur = &d;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    base::Json& next = (*cur)[path[i]];
    // With the path a, b and d holding 5 under a, the 5 is dropped and a becomes an object holding
    // b.
    if (!next.is_object()) next = base::Json::object();
    cur = &next;
  }
  (*cur)[path.back()] = std::move(value);
}

}  // namespace dvn::gui
