/*
 * Stores the confirmed form values as a one-line JSON file below the home folder and rebuilds them
 * from it later. A save wraps the values in an outer object; a restore goes through
 * load_manual_config, which turns every failure into nullopt, and then remembered_values, which
 * filters what was read entry by entry. The naming function does not touch that file: it hashes
 * the values themselves, so two equal forms share a name only when neither carries an extra entry.
 */
#include "dvn/gui/manual_config.hpp"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/base/sha1.hpp"

namespace dvn::gui {

namespace fs = std::filesystem;

fs::path home_dir() {
#ifdef _WIN32
  // The wide form: a user name outside the system's code page survives.
  const wchar_t* env = _wgetenv(L"USERPROFILE");
  if (env != nullptr && *env != L'\0') return env;
#else
  const char* env = std::getenv("HOME");
  if (env != nullptr && *env != '\0') return env;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r can return 0 and still leave `found` null when the account has no entry, so both
  // are tested. pw_dir points into `buffer`; the returned path copies the text before the buffer
  // goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return found->pw_dir;
  }
#endif
  throw std::runtime_error("找不到用户主目录");
}

fs::path manual_config_path(const fs::path& home) {
  return home / USER_DATA_DIR / MANUAL_CONFIG_FILE;
}

void save_manual_config(const fs::path& path, const ManualFormValues& values) {
  fs::create_directories(path.parent_path());
  base::Json content = base::Json::object();
  content["values"] = values;
  content["remember"] = true;
  base::write_file_atomic(path, base::dump_json(content, -1));
}

std::optional<base::Json> load_manual_config(const fs::path& path) noexcept {
  try {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return base::parse_json(base::read_file(path));
  } catch (...) {
    return std::nullopt;
  }
}

void delete_manual_config(const fs::path& path) noexcept {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) fs::remove(path, ec);
}

std::optional<ManualFormValues> remembered_values(const base::Json& content) {
  if (!content.is_object() || content.empty()) return std::nullopt;
  ManualFormValues values = base::Json::object();
  const base::Json* stored = base::json_get(content, "values");
  if (stored == nullptr || !stored->is_object()) return values;
  for (const auto& [key, value] : stored->items()) {
    // From {"a": "12", "b": false, "c": 3} only "a" is kept. Empty text passes too, since it is
    // still a string.
    if (value.is_string() || value == true) values[key] = value;
  }
  return values;
}

std::string manual_profile_file_name(const ManualFormValues& values) {
  // The values are flat (text or true), so sorting the top level sorts
  // every key. Byte order of UTF-8 is code-point order.
  std::vector<std::pair<std::string, const base::Json*>> items;
  if (values.is_object()) {
    for (const auto& [key, value] : values.items()) items.emplace_back(key, &value);
  }
  // Each pair points at its value inside `values`, so the sort moves keys and pointers and copies
  // no JSON.
  std::sort(items.begin(), items.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  base::Json sorted = base::Json::object();
  for (const auto& [key, value] : items) sorted[key] = *value;
  return "dvn_manual_profile_" + base::sha1_hex(base::dump_json(sorted, -1)).substr(0, 10) +
         ".json";
}

}  // namespace dvn::gui
