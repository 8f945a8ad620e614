// A small, self-contained Word document: a bold title, summary paragraphs,
// a spacer paragraph and one bordered table with a bold header row. Every
// part of the package is built from text templates; there is no source
// document. The fix's change report is written with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dvn::report_docx {

// The default fonts of the document: East Asian, and ASCII / high ANSI.
inline constexpr std::string_view EASTASIA_FONT = "宋体";
inline constexpr std::string_view ASCII_FONT = "Calibri";

// A table column: its header text and its width in twips (dxa).
struct Column {
  std::string header;
  std::int64_t width = 0;
};

// The seven parts of the package, in the order they are written: part name
// and XML text (an XML declaration and a line feed, then the root element,
// no other white space between elements). Texts lose the characters that
// XML 1.0 forbids and are escaped for "&", "<" and ">"; a row's i-th value
// goes under the i-th column, a short row is filled with empty cells and
// values beyond the last column are dropped.
std::vector<std::pair<std::string, std::string>> change_report_parts(
    std::string_view title, const std::vector<std::string>& summary,
    const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows);

// Writes the package of change_report_parts at `path` (DEFLATE entries) and
// returns `path`. The folder of `path` (of its absolute form) is made with
// its parents when missing. The package is written to a temporary file
// beside `path` and renamed into place: on any failure nothing new is left
// at `path` and a file there before is untouched. Throws
// base::OutputError when the folder cannot be made or the file cannot be
// put at `path`, docxutils::ZipError when the archive cannot be built
// (write_report_package).
std::filesystem::path write_change_report(const std::filesystem::path& path, std::string_view title,
                                          const std::vector<std::string>& summary,
                                          const std::vector<Column>& columns,
                                          const std::vector<std::vector<std::string>>& rows);

}  // namespace dvn::report_docx
