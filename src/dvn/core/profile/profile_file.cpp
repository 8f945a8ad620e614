/*
 * Loads a JSON object from disk, testing the path's kind and size before the read and the text's
 * shape after it, and gives each refusal it raises itself the quoted path as context.
 */
#include "dvn/core/profile/profile_file.hpp"

#include <stdexcept>
#include <string>
#include <system_error>

#include "dvn/base/cli.hpp"
#include "dvn/base/files.hpp"

namespace dvn::profile {

using base::Json;

Json read_profile_file(const std::filesystem::path& path) {
  const std::string context = "profile " + base::quoted(path);
  // A device or a pipe could feed text without end: only regular files
  // are read, and only up to a bound.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    throw ProfileError(context + ": no such file", base::ErrorKind::missing_file);
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw ProfileError(context + ": not a regular file");
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // Tested before the read, so an oversized file is not loaded: exactly 67108864 bytes (64 << 20)
  // still pass, one byte more is refused.
  if (!ec && size > MAX_PROFILE_BYTES) {
    throw ProfileError(context + ": " + std::to_string(size) +
                       " bytes, more than a profile can hold");
  }
  const std::string text = base::read_file(path);
  Json json;
  try {
    json = base::parse_json(text);
  } catch (const base::JsonError& e) {
    // Rethrown with the default kind not_a_profile, so the path stands next to the parser's
    // message.
    throw ProfileError(context + ": " + e.what());
  }
  if (!json.is_object()) {
    throw ProfileError(
        context + ": the top level is " + std::string(json.type_name()) + ", not a JSON object",
        base::ErrorKind::profile_wrong_type);
  }
  return json;
}

}  // namespace dvn::profile
