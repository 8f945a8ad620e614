// The LibreOffice channel of legacy-format conversion: LibreOffice run
// headless as a child process converts a .doc or .wps file into a .docx in
// a new conversion folder.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "dvn/engine/conv_dirs.hpp"

namespace dvn::engine {

// The longest a converting child process may run.
inline constexpr std::chrono::milliseconds CHILD_TIMEOUT = std::chrono::seconds(240);

// The most characters of LibreOffice's output quoted in a failure.
inline constexpr std::size_t ERROR_TAIL_CHARS = 600;

// LibreOffice's program: "soffice", else "libreoffice", in the absolute
// folders of `search_path` (a PATH value), else (on Windows) the program in
// its usual install folders. nullopt when none is found. Nothing is cached.
std::optional<std::filesystem::path> find_soffice(std::string_view search_path);

// Converts `source` with the LibreOffice program `soffice`: makes a
// conversion folder through `dirs` (registered at once), runs
//   soffice -env:UserInstallation=<a new profile inside that folder>
//           --headless --convert-to docx --outdir <folder> <source>
// with absolute, normalised paths, and returns the path of the .docx that
// LibreOffice wrote there. A source whose extension is neither ".doc" nor
// ".wps" is first copied into the folder as <stem>.doc, since LibreOffice
// also chooses its import filter by the name. Its own user profile keeps it apart from a
// LibreOffice that the user has open, which would otherwise take the job
// and leave nothing behind.
// Throws ConversionError:
//   "调用 LibreOffice 失败：" + why, when it cannot be started or runs longer
//     than `timeout` (its process group is then killed);
//   "LibreOffice 转换失败：" + the first ERROR_TAIL_CHARS characters of its
//     stripped standard error (else standard output), on an exit code other
//     than 0;
//   "LibreOffice 未生成 .docx 文件，请确认文件未损坏。" when it wrote no .docx.
// Throws std::runtime_error when the folder cannot be made,
// std::filesystem::filesystem_error when the copy cannot be made.
std::filesystem::path convert_with_libreoffice(const std::filesystem::path& source,
                                               const std::filesystem::path& soffice, ConvDirs& dirs,
                                               std::chrono::milliseconds timeout = CHILD_TIMEOUT);

// A file URL for an absolute path, every byte of its UTF-8 text outside the
// unreserved characters and '/' percent-encoded. On Windows the
// separators become '/', and the drive's colon is kept: "file:///C:/a%20b".
std::string file_url(const std::filesystem::path& absolute);

}  // namespace dvn::engine
