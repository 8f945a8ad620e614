// The manual form's files, without a display: the remembered form in the
// user's data folder (the values of the last confirmation that the user
// asked to keep), what a start-up restores of it, and the names and the
// writing of the profiles built from the form in the temporary folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/base/json.hpp"
#include "dvn/gui/manual_form.hpp"

namespace dvn::gui {

// The program's per-user data folder, directly inside the home folder.
inline constexpr std::string_view USER_DATA_DIR = ".dorvane";
// The remembered form in that folder.
inline constexpr std::string_view MANUAL_CONFIG_FILE = "manual_profile.json";
// The profile that a start-up builds from the remembered form; every start
// writes over it.
inline constexpr std::string_view MANUAL_AUTOLOAD_FILE = "dvn_manual_profile_autoload.json";

// The user's home folder: $HOME when set and not empty (on Windows
// %USERPROFILE%), else the home folder of the user's account. Throws
// std::runtime_error when there is none.
std::filesystem::path home_dir();

// home / USER_DATA_DIR / MANUAL_CONFIG_FILE. Makes and tests nothing.
std::filesystem::path manual_config_path(const std::filesystem::path& home);

// Writes the remembered form `path`: {"values": values, "remember": true} on
// one line, non-ASCII kept, making the folder (and its parents) when
// missing. Atomic: on failure an earlier file stays as it was. Throws
// std::runtime_error (std::filesystem::filesystem_error included).
void save_manual_config(const std::filesystem::path& path, const ManualFormValues& values);

// The parsed content of the remembered form `path`, or nullopt when it is
// no regular file or cannot be read or parsed (bad UTF-8, bad JSON).
std::optional<base::Json> load_manual_config(const std::filesystem::path& path) noexcept;

// Removes the remembered form `path` when it is a regular file; errors are
// ignored.
void delete_manual_config(const std::filesystem::path& path) noexcept;

// What a start-up restores of the loaded `content`: nullopt (nothing, the
// window stays in template mode) unless `content` is a non-empty object;
// else the entries of its "values" member that hold text or true, in their
// order, keys that the form does not know included (the builder ignores
// them, the next confirmation drops them). A "values" member that is
// missing or no object gives the empty map: the form then counts as
// filled with nothing. Neither the content's other members nor values of
// another kind (numbers, false, lists) stop the restore; they count as
// absent.
std::optional<ManualFormValues> remembered_values(const base::Json& content);

// The name of the temporary profile of the form values `values` (text or
// true each): "dvn_manual_profile_" followed by the first 10 hexadecimal
// digits of the SHA-1 of their compact JSON (keys sorted by code point,
// ", " and ": " between items, non-ASCII kept, UTF-8), then ".json". Equal
// values give the same name whatever their order.
std::string manual_profile_file_name(const ManualFormValues& values);

}  // namespace dvn::gui
