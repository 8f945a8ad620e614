// Input normalisation: whatever document the user picked (the thesis or the
// school's template) becomes a .docx path that the engines can open. A
// legacy .doc or .wps file, or any file that begins with the compound-file
// signature, is converted into a new conversion folder; the user's file is
// never written.
//
//   InputNormalizer inputs(conversion_settings_from_environment(),
//                          platform_office_automation());
//   NormalizedInput in = inputs.normalize_input(path);   // in a step
//   ...
//   inputs.cleanup_conv_dirs();                           // at its end
//
// Not for use by two threads at once; the window runs one step at a time.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/engine/conv_dirs.hpp"
#include "dvn/engine/libreoffice.hpp"
#include "dvn/engine/office.hpp"

namespace dvn::engine {

// The note of a conversion through LibreOffice (the notes of the Word/WPS
// channel are in office.hpp).
inline constexpr std::string_view NOTE_LIBREOFFICE =
    "已自动将旧格式转换为 .docx 后处理（LibreOffice，原文件未改动）";

// The message when no channel could convert, five lines.
extern const std::string_view CONVERSION_ADVICE;

struct NormalizedInput {
  std::filesystem::path docx;       // the caller's path, or a converted file
  std::optional<std::string> note;  // which channel converted; none when nothing was
};

struct ConversionSettings {
  // Where LibreOffice is looked for: a PATH value.
  std::string search_path;
  // The longest one converting child process may run.
  std::chrono::milliseconds timeout = CHILD_TIMEOUT;
};

// The settings of the program: the search path of its environment.
ConversionSettings conversion_settings_from_environment();

class InputNormalizer {
 public:
  // `office` must outlive the normaliser.
  InputNormalizer(ConversionSettings settings, OfficeAutomation& office);
  InputNormalizer(const InputNormalizer&) = delete;
  InputNormalizer& operator=(const InputNormalizer&) = delete;

  // The .docx to process for `path`, in this order:
  //  - no regular file there (missing, a folder): throws InputNotFound
  //    "文件不存在：" + path;
  //  - extension (from the name's last dot, lower-cased) ".docx": `path`
  //    unchanged, no note; the content is not looked at;
  //  - ".doc", ".wps", or a file that looks_like_ole2(): converted by
  //    LibreOffice when find_soffice() finds it (NOTE_LIBREOFFICE; its
  //    failure is final, ConversionError), else by Word or WPS Office
  //    (their note), else ConversionError(CONVERSION_ADVICE);
  //  - anything else: `path` unchanged, no note.
  // Also throws std::runtime_error when a conversion folder cannot be made.
  NormalizedInput normalize_input(const std::filesystem::path& path);

  // Removes every conversion folder made since the last clean-up, the
  // newest first; a converted path returned before no longer exists. Never
  // throws.
  void cleanup_conv_dirs() noexcept;
  // cleanup_conv_dirs(), and no conversion folder is made afterwards: the
  // program is leaving. Any thread. Never throws.
  void close_conv_dirs() noexcept { dirs_.close(); }

  // The conversion folders made since the last clean-up, oldest first.
  std::vector<std::filesystem::path> conv_dirs() const { return dirs_.folders(); }

 private:
  ConversionSettings settings_;
  OfficeAutomation& office_;
  ConvDirs dirs_;
};

}  // namespace dvn::engine
