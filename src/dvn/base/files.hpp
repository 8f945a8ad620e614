// Files: whole-file reads, atomic writes, and the program's private folder
// for its own temporary files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dvn::base {

// Reads a whole file; throws std::runtime_error naming the path.
std::string read_file(const std::filesystem::path& path);

// Writes `data` to a new temporary file in the folder of `path`, flushes it
// to disk and renames it over `path`. On any failure the temporary file is
// removed, an existing file at `path` is left untouched, and the error is
// thrown (std::runtime_error; a missing folder is named in it). The file
// keeps the permission bits of the file it replaces, else 0666 less the
// umask; with `mode`, it gets exactly those permission bits instead (an
// executable file: 0755).
void write_file_atomic(const std::filesystem::path& path, std::string_view data,
                       std::optional<unsigned> mode = std::nullopt);

// A temporary file name in the folder of `path`, unique and created empty
// with mode 0600 (the caller writes it and renames it into place, or
// removes it). Used by writers that stream their output.
std::filesystem::path make_temp_beside(const std::filesystem::path& path);

// The program's private temporary folder: $TMPDIR (or /tmp) / "dvn-<uid>",
// created with mode 0700 when missing; refused when it exists but is not a
// directory owned by this user with no access for others (a symbolic link
// is refused too); the refusal is a std::runtime_error that says why.
std::filesystem::path private_temp_dir();

// A new, uniquely named folder inside private_temp_dir(), named `prefix`
// followed by random characters (mode 0700).
std::filesystem::path make_private_temp_subdir(std::string_view prefix);

// Removes a folder tree and everything in it; errors are ignored.
void remove_tree_quietly(const std::filesystem::path& path) noexcept;

// True when the two paths name the same existing file (device and inode).
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace dvn::base
