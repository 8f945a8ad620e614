// What the Word/WPS sub-channels do with paths: give them to the office
// application as UTF-8 text, and clear the destination before each try.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace dvn::engine {

// `p` as UTF-8 text: on Windows the native UTF-16, not the ANSI code page
// that path::string() would give, so that Chinese names survive.
inline std::string utf8_path(const std::filesystem::path& p) {
  const std::u8string text = p.u8string();
  return {text.begin(), text.end()};
}

// Deletes `p` when it is there; an error (a locked file, no access) is
// left to the next try to run into.
inline void remove_quietly(const std::filesystem::path& p) noexcept {
  std::error_code ec;
  std::filesystem::remove(p, ec);
}

}  // namespace dvn::engine
