// Shared pieces of the fuzz targets: scratch files, the part-text input
// format, the package reader run over one package, and the report of a
// broken invariant.
//
// A target treats every exception that the code under test documents as a
// clear answer to bad input. Anything else (an undocumented exception, a
// broken invariant, a sanitizer report, a hang) is a finding: the target
// aborts, so that libFuzzer saves the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dvn::fuzz {

// Reports a broken invariant on standard error and aborts.
[[noreturn]] void fault(std::string_view what);

// Reports an exception that the code under test does not document, and
// aborts. Call it from a `catch (...)` block.
[[noreturn]] void unexpected_exception(std::string_view where);

// A file path private to this process (RAM-backed when /dev/shm is there).
// The same `name` gives the same path; the files are removed at exit.
std::filesystem::path scratch_path(std::string_view name);

// Writes `bytes` to `path`, replacing the file.
void write_bytes(const std::filesystem::path& path, std::string_view bytes);

// The separator of the part-text input format: two NUL bytes, which valid
// XML never holds, so no part text is split by accident.
inline constexpr std::string_view PART_SEPARATOR{"\0\0", 2};

// Splits fuzz input into at most `count` part texts at PART_SEPARATOR (the
// last part keeps any further separators).
std::vector<std::string_view> split_parts(std::string_view data, std::size_t count);

// Joins part texts with PART_SEPARATOR (the inverse of split_parts).
std::string join_parts(const std::vector<std::string>& parts);

// Writes a ZIP archive with these entries, stored without compression (the
// cheapest form to write and read again).
void write_package(const std::filesystem::path& path,
                   const std::vector<std::pair<std::string, std::string_view>>& entries);

// Runs the package reader over the package at `path`: load, paragraphs,
// margins, tables, load_styles, style_xml for the styles found, comments
// and the requirements they state; then a Package that edits the main
// part, adds the comments part and saves, read back. Documented failures end the run
// quietly; any other failure or a broken invariant is a fault().
void read_package(const std::filesystem::path& path);

}  // namespace dvn::fuzz
