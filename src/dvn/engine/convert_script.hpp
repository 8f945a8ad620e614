// The conversion script of the script-host channel: a script for the
// Windows script host that opens a legacy document in Word or WPS Office
// and saves it as .docx. Nothing is put into its text: the paths and the
// save format reach it as command-line arguments, so no file name can
// change what it does.
#pragma once

#include <string>
#include <string_view>

namespace dvn::engine {

// The script's text. Its arguments: the source path, the destination path
// and, optionally, the save format as a number. It tries the applications
// "Word.Application", "KWPS.Application" and "WPS.Application" in this
// order, opens the source read-only without a conversion prompt, saves it
// with SaveAs2 (SaveAs where that fails), closes it without saving, quits
// the application and prints "OK", "FAIL", or "NO_APP" (exit code 1) when
// none of the applications can be created.
extern const std::string_view VBS_CONVERT;

// The file name of the script in its conversion folder.
inline constexpr std::string_view SCRIPT_FILE_NAME = "_convert.vbs";

// `text` (UTF-8; an ill-formed byte counts as U+FFFD) as the script host
// reads a Unicode script: UTF-16 little-endian after a byte-order mark,
// every line, the last one included, ending in CR LF (a CR LF or a lone LF
// in `text` ends a line).
std::string script_file_bytes(std::string_view text);

}  // namespace dvn::engine
