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
// to disk and renames it over `path` in one step (on Windows
// MoveFileExW, replacing and writing through). On any failure the
// temporary file is removed, an existing file at `path` is left untouched,
// and the error is thrown (std::runtime_error; a missing folder is named in
// it). On POSIX the file keeps the permission bits of the file it replaces,
// else 0666 less the umask; with `mode`, it gets exactly those permission
// bits instead (an executable file: 0755). On Windows, which has no such
// bits, `mode` is ignored and the file has the access rules of its folder.
void write_file_atomic(const std::filesystem::path& path, std::string_view data,
                       std::optional<unsigned> mode = std::nullopt);

// A temporary file name in the folder of `path`, unique (random, not to be
// guessed) and created empty and exclusively, with mode 0600 on POSIX, and
// registered (base/temporaries.hpp) until commit_temp_file places it or
// discard_temp_file removes it. Used by writers that stream their output.
std::filesystem::path make_temp_beside(const std::filesystem::path& path);

// Removes the temporary file `temp` from make_temp_beside and forgets it.
// Never throws.
void discard_temp_file(const std::filesystem::path& temp) noexcept;

// Places the finished temporary file `temp` (from make_temp_beside(path))
// at `path` as write_file_atomic places its own: flushed to disk, with the
// permission bits write_file_atomic would give it, renamed over `path` in
// one step. On failure `temp` is removed, `path` is left as it was, and
// std::runtime_error is thrown.
void commit_temp_file(const std::filesystem::path& temp, const std::filesystem::path& path);

// The file that an output named by the user is written to, looked at before
// anything is written:
//  * nothing there: `path` itself, a new file;
//  * a regular file: `path`;
//  * a symbolic link: followed to its end, and the file it leads to (also a
//    missing one) is the output, so that the link stays a link; a link in
//    the program's private temporary folder is refused instead;
//  * a folder, a device, a FIFO or a socket (on Windows also a reserved
//    device name such as NUL or CON, with any extension): refused.
// An existing file, or the folder of a new one, that the user may not write
// (no write permission for its owner when it is the user's, else by
// access(); on Windows the read-only attribute) is refused with
// 「没有写入「<path>」的权限」. Every refusal is an ArgumentError that names
// the path; a missing folder is left to the writer, which names it.
std::filesystem::path output_target(const std::filesystem::path& path);

// write_file_atomic(output_target(path), data): the way every output that
// the user names is written (the new file takes the permission bits of the
// file it replaces).
void write_output_file(const std::filesystem::path& path, std::string_view data);

// Whether `file_name` (a last path component) is one of the names that
// Windows reserves for devices in every folder: CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9, CONIN$, CONOUT$, in any case, with or without an
// extension and trailing blanks or dots.
bool is_reserved_device_name(std::string_view file_name);

// The program's private temporary folder, created when missing.
// POSIX: $TMPDIR (or /tmp) / "dvn-<uid>", created with mode 0700; refused
// when it exists but is not a directory owned by this user with no access
// for others (a symbolic link is refused too).
// Windows: the user's local application data / "Dorvane" / "tmp", which
// inherits the user profile's access rules (nobody else may read it);
// refused when it, or "Dorvane", is not a folder or is a reparse point (a
// link or junction that could lead elsewhere).
// The refusal is a std::runtime_error that says why.
std::filesystem::path private_temp_dir();

// A new, uniquely named folder inside private_temp_dir(), named `prefix`
// followed by random characters (mode 0700 on POSIX). Throws
// std::invalid_argument when `prefix` holds a path separator or NUL.
std::filesystem::path make_private_temp_subdir(std::string_view prefix);

// Removes a folder tree and everything in it; errors are ignored.
void remove_tree_quietly(const std::filesystem::path& path) noexcept;

// True when the two paths name the same existing file: the same device and
// inode on POSIX, the same volume serial number and file index on Windows
// (so that drive letters, either separator, a different case and hard
// links all lead to the one file).
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace dvn::base
