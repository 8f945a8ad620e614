// What the POSIX and the Windows sides of files.hpp share: the wording of
// their errors and the place and name of a temporary file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "dvn/base/errors.hpp"

namespace dvn::base::detail {

// The path's UTF-8 text in single quotes, for errors.
std::string quote_path(const std::filesystem::path& path);

// Throws FileError "<what> '<path>': <reason>" with the system's error
// code `code` (none: 0).
[[noreturn]] void fail(std::string_view what, const std::filesystem::path& path,
                       std::string_view reason, std::error_code code = {});

// Throws OutputError "<what> '<path>': <reason>" for the output `named`
// (the file the user named, which `path` may be a temporary file beside),
// of the kind that output_kind_of_code gives `code`.
[[noreturn]] void fail_output(std::string_view what, const std::filesystem::path& path,
                              std::string_view reason, std::error_code code,
                              const std::filesystem::path& named);

// The folder that holds `path`: its parent, or "." for a bare name.
std::filesystem::path folder_of(const std::filesystem::path& path);

// Throws OutputError unless the folder that is to hold `path` exists:
// "cannot write '<path>': folder '<folder>' does not exist"
// (output_no_folder), or names what else is wrong with it.
void require_folder(const std::filesystem::path& path);

// `n` random letters and digits (lower case, for folders that ignore case),
// for names that must not be guessed.
std::string random_text(std::size_t n);

// How often a new random name is tried when one is taken.
inline constexpr int NAME_TRIES = 100;

// The name of a temporary file beside `path`: "." + the first 100 bytes
// of its file name (cut on a character boundary, so that the whole stays
// within the file name limit) + ".tmp-" + `unique`.
std::filesystem::path temp_name_beside(const std::filesystem::path& path, std::string_view unique);

// Where private_temp_dir() lies, whether or not it exists (nothing is
// created).
std::filesystem::path private_temp_location();

// Whether `path` lies in private_temp_dir() or in a folder below it.
bool in_private_temp_dir(const std::filesystem::path& path);

// The refusal of an output that the user may not write.
[[noreturn]] void refuse_unwritable(const std::filesystem::path& path);

// The refusal of an output that is no file: "cannot write <path>: it is
// <what>, not a file", an OutputError of `kind`.
[[noreturn]] void refuse_not_a_file(const std::filesystem::path& path, std::string_view what,
                                    ErrorKind kind = ErrorKind::output_not_file);

}  // namespace dvn::base::detail
