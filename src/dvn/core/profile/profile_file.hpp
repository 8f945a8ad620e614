// The reading of a profile file from disk.
#pragma once

#include <cstdint>
#include <filesystem>

#include "dvn/base/json.hpp"

namespace dvn::profile {

// The largest profile file read.
inline constexpr std::uintmax_t MAX_PROFILE_BYTES = std::uintmax_t{64} << 20;

// Reads a profile file: a regular file of at most MAX_PROFILE_BYTES whose
// text (no byte-order mark) is a JSON object. Throws with a message that
// names the file.
base::Json read_profile_file(const std::filesystem::path& path);

}  // namespace dvn::profile
