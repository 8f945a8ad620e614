// The fix error log: every failed attempt of the fix is appended to it as
// one block, a record of the real errors that the user can send to
// support. It is only ever appended to.
//
// A block, each line ending in the platform's line end:
//   ============================================================  (60 "=")
//   时间: 2025-03-01 09:05:07      (local time)
//   输入: <the input path as the fix received it>
//   尝试模式: <the attempt's label>
//   异常: <the error's representation: its type and arguments>
//   <the trace: what the engine wrote to its error stream, then a line
//    "<type>: <message>">
//   <an empty line>
#pragma once

#include <chrono>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace dvn::engine {

inline constexpr std::string_view FIX_ERROR_LOG_NAME = "dvn_fix_error.log";

// The log's one place: FIX_ERROR_LOG_NAME in the program's private
// temporary folder. The engine layer writes it and the window names it.
// Throws std::runtime_error when the private temporary folder is refused.
std::filesystem::path fix_error_log_path();

// "YYYY-MM-DD HH:MM:SS" of `t` in local time.
std::string local_time_text(std::chrono::system_clock::time_point t);

// The error's representation: its type's name, then its arguments in
// parentheses, texts in single quotes with \\, ', line ends and tabs
// escaped: "std::runtime_error('...')".
std::string error_repr(const std::exception& error);

// The error's trace line, ending in a line feed: "<type>: <message>".
std::string error_trace(const std::exception& error);

// One block (above) for a failed attempt, with line feeds.
std::string fix_error_block(std::string_view time, std::string_view input, std::string_view label,
                            const std::exception& error);

// Appends `text` in the platform's text mode to the log at `path`: opened
// append-only, never through a symbolic link (on Windows any reparse
// point), created when missing (mode 0600 on POSIX; on Windows with the
// access rules of the private temporary folder it lies in); anything but a
// regular file is refused. Throws
// std::runtime_error naming the path and the reason.
void append_fix_error_log(const std::filesystem::path& path, std::string_view text);

}  // namespace dvn::engine
