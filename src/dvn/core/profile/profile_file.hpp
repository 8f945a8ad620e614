// The reading of a profile file from disk.
#pragma once

#include <string>

#include <cstdint>
#include <filesystem>

#include "dvn/base/errors.hpp"
#include "dvn/base/json.hpp"

namespace dvn::profile {

// The largest profile file read.
inline constexpr std::uintmax_t MAX_PROFILE_BYTES = std::uintmax_t{64} << 20;

// A profile file that cannot be read as a profile; the message names the
// file and says why.
class ProfileError : public base::InputError {
 public:
  explicit ProfileError(const std::string& message,
                        base::ErrorKind kind = base::ErrorKind::not_a_profile)
      : base::InputError(message, kind) {}
};

// Reads a profile file: a regular file of at most MAX_PROFILE_BYTES whose
// text (no byte-order mark) is a JSON object. Throws ProfileError when the
// file is missing, no regular file, too large, no JSON or no object, and
// std::runtime_error when it exists but cannot be read.
base::Json read_profile_file(const std::filesystem::path& path);

}  // namespace dvn::profile
