// What the Word/WPS sub-channels do with the destination: clear it before
// each try.
#pragma once

#include <filesystem>
#include <system_error>

namespace dvn::engine {

// Deletes `p` when it is there; an error (a locked file, no access) is
// left to the next try to run into.
inline void remove_quietly(const std::filesystem::path& p) noexcept {
  std::error_code ec;
  std::filesystem::remove(p, ec);
}

}  // namespace dvn::engine
