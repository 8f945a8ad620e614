// The command line of "format-check":
//
//   format-check 客户论文.docx profile.json [-o 报告.md]
//
// Compares the thesis with the profile and prints the Markdown report on
// `out`; with "-o" it also writes the report into that file (atomically,
// UTF-8 without a byte-order mark) and says so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/profile_file.hpp"

namespace dvn::format_check {

inline constexpr std::string_view USAGE =
    "用法: format-check 客户论文.docx profile.json [-o 报告.md]";

// Profile files larger than this are refused (real profiles are a few
// kilobytes).
inline constexpr std::uintmax_t MAX_PROFILE_BYTES = profile::MAX_PROFILE_BYTES;

// Reads a profile file: UTF-8 JSON whose top level is an object. A
// byte-order mark at its start counts as invalid JSON. Throws
// std::runtime_error naming the file when it is missing, unreadable, too
// large, not valid JSON or not an object, or when a value that the check
// reads has the wrong kind (check_profile_kinds).
base::Json read_profile(const std::filesystem::path& path);

// The entry: `args[0]` is the program's name, then the thesis, the profile
// and optionally "-o" with a report file (the argument after the first
// "-o"). Returns the exit status: 0 with the usage line on `out` for
// "--help" or "-h" alone (base::asks_for_help); 0 on success; 1 with the usage line on
// `out` when fewer than two arguments follow the name; 1 with one error
// line on `err` on any failure. Never exits and never throws.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dvn::format_check
