// Paths and text: inside the program a path's text is UTF-8 everywhere.
// These two are the one crossing between that text and a path; on Windows,
// whose native paths are UTF-16, a path made from a plain std::string (or
// read back with .string()) would go through the ANSI code page instead
// and lose every Chinese character. On Linux both are the bytes as they
// are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dvn::base {

// The path whose text is `utf8`. On Windows, text that is not UTF-8
// throws std::filesystem::filesystem_error.
std::filesystem::path utf8_path(std::string_view utf8);

// The UTF-8 text of `path`, for messages, reports and child processes.
std::string path_utf8(const std::filesystem::path& path);

}  // namespace dvn::base
