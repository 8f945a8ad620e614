// File paths as the window builds default file names from them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dvn::gui {

// The path without its last extension, by Windows path rules (a user may
// type either separator): the extension is the part of the last component
// (after the last "/" or "\") from its last dot on; a component whose only
// dots stand at its start has none, and a dot in a folder name is none.
// D:\论文\初稿.docx gives D:\论文\初稿; D:\a.b\c and .bashrc stay as they are;
// x.tar.gz gives x.tar.
std::string base_no_ext(std::string_view path);

// The last component of the path (after the last "/" or "\"), with its
// extension: D:\论文\初稿.docx gives 初稿.docx; a path that ends in a
// separator gives the empty text.
std::string file_name(std::string_view path);

// Whether `path` is not empty and names an existing regular file (a
// symbolic link to one counts); never throws.
bool names_a_file(const std::filesystem::path& path) noexcept;

// The folder part of the path (before the last "/" or "\"; the separator
// itself for a path right below the root), nullopt when it has none:
// D:\论文\初稿 gives D:\论文, 初稿 gives none.
std::optional<std::string> folder_part(std::string_view path);

}  // namespace dvn::gui
