// The Word/WPS channel of legacy-format conversion: Word or WPS Office,
// driven in-process through COM automation, or, as a fallback, through the
// conversion script run by the console script host in a hidden console.
//
// Both exist only on Windows. OfficeAutomation is the small platform
// interface behind which they sit; convert_with_office() is the channel's
// order of work over it, the same on every platform.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dvn/base/process.hpp"
#include "dvn/engine/conv_dirs.hpp"
#include "dvn/engine/libreoffice.hpp"

namespace dvn::engine {

class OfficeAutomation {
 public:
  virtual ~OfficeAutomation() = default;

  // Whether in-process COM automation can be tried (its client loads).
  virtual bool has_com() const = 0;

  // Converts `source` into `dst` through COM, trying Word and WPS Office
  // (convert_through_com() in office_com.hpp), with COM initialised on the
  // calling thread; true when it believes a .docx was written at `dst`
  // (the caller checks it). It may block for as long as the application
  // does: convert_with_office() calls it on a thread of its own and may
  // leave that thread running, so the object must outlive every call.
  // Never throws.
  virtual bool convert_with_com(const std::filesystem::path& source,
                                const std::filesystem::path& dst) noexcept = 0;

  // Whether the console script host can be run.
  virtual bool has_script_host() const = 0;

  // Runs the console script host with `args` (after the program's own
  // name) in a hidden console, for at most `timeout`. Throws
  // base::ProcessError when it cannot be started, base::ProcessTimeout when
  // it runs longer (it is then ended).
  virtual base::ProcessResult run_script_host(const std::vector<std::string>& args,
                                              std::chrono::milliseconds timeout) = 0;
};

// This platform's office automation, alive until the program ends. On
// Windows: COM through the automation objects of the system, and the
// console script host "cscript.exe" of the system folder (never one found
// on the search path) run without a console window. Elsewhere it has
// neither, and the LibreOffice channel is the only one.
OfficeAutomation& platform_office_automation();

// The file that both sub-channels write in their conversion folder.
inline constexpr std::string_view CONVERTED_FILE_NAME = "_converted.docx";

// The notes that name the sub-channel that converted.
inline constexpr std::string_view NOTE_COM =
    "已自动将旧格式转换为 .docx 后处理（软件内置转换，原文件未改动）";
inline constexpr std::string_view NOTE_SCRIPT_HOST =
    "已自动将旧格式转换为 .docx 后处理（备用通道转换，原文件未改动）";

struct OfficeConversion {
  std::filesystem::path docx;
  std::string_view note;  // NOTE_COM or NOTE_SCRIPT_HOST
};

// The start of every failure of the Word/WPS channel.
inline constexpr std::string_view OFFICE_FAILURE = "调用本机 Word/WPS 转换失败：";

// The failure when COM did not finish within `timeout`:
// "调用本机 Word/WPS 转换失败：转换超时（240 秒）" for CHILD_TIMEOUT.
std::string com_timeout_failure(std::chrono::milliseconds timeout);

// Converts `source` through Word or WPS Office. When `office` has neither
// sub-channel it returns nullopt at once. Otherwise it makes one conversion
// folder through `dirs` (registered at once) and tries COM, then the
// script host. COM runs on a thread of its own for at most `timeout`, so
// that a dialog inside Word or WPS cannot hold the step for ever; when it
// has not finished by then, the thread is left to end alone and the
// channel fails without trying the script host. For the script host the
// script (script_file_bytes(VBS_CONVERT)) is written there
// as SCRIPT_FILE_NAME and run with the source, the destination
// CONVERTED_FILE_NAME and the save formats none, "12" and "16" in turn,
// the destination removed before each run; a run counts when it prints
// "OK" and leaves a valid .docx. Returns the first .docx that
// is_valid_docx() accepts, nullopt when none did.
// Paths reach both sub-channels absolute, normalised and, as arguments of
// the script host, as UTF-8 text.
// Throws ConversionError com_timeout_failure(timeout) when COM runs longer
// than `timeout`; ConversionError OFFICE_FAILURE + why when a run of the
// script host cannot be started or exceeds `timeout` (no further run is
// made); std::runtime_error when the folder or the script cannot be
// written, std::system_error when no thread can be started for COM.
std::optional<OfficeConversion> convert_with_office(
    const std::filesystem::path& source, OfficeAutomation& office, ConvDirs& dirs,
    std::chrono::milliseconds timeout = CHILD_TIMEOUT);

}  // namespace dvn::engine
