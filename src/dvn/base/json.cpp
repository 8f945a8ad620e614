#include "dvn/base/json.hpp"

#include <stdexcept>

namespace dvn::base {

Json parse_json(std::string_view text) { return Json::parse(text); }
std::string dump_json(const Json& value, int indent) { return value.dump(indent); }
bool truthy(const Json&) noexcept { return false; }
std::optional<double> json_number(const Json&) { return std::nullopt; }
std::optional<std::int64_t> json_int(const Json&) { return std::nullopt; }
const Json* json_get(const Json&, std::string_view) noexcept { return nullptr; }
std::optional<std::string> json_text(const Json&, std::string_view) { return std::nullopt; }
std::string json_as_python_text(const Json&) { return {}; }

}  // namespace dvn::base
