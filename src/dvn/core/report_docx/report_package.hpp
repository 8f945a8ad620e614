// The package of a small report document that the program writes from
// nothing: the check report and the change report. Both are a document
// part and a styles part in the same skeleton ([Content_Types].xml, the
// package relationships, the document's relationship to its styles), the
// change report with core and extended properties besides. Every part is
// an XML declaration and a line feed, then the root element with no other
// white space between elements. The package is written as every package of
// the program is, by docxutils::Package::save.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dvn::report_docx {

// The declaration that opens every part.
inline constexpr std::string_view REPORT_XML_DECLARATION =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// One part: its name in the package and its text.
using ReportPart = std::pair<std::string, std::string>;

// What the core and extended properties of a report state (texts written
// as they are, not escaped).
struct ReportProperties {
  std::string_view title;        // dc:title
  std::string_view creator;      // dc:creator
  std::string_view application;  // Application
  std::string_view company;      // Company
};

// The parts of the package, in the order they are written:
// "[Content_Types].xml", "_rels/.rels", "word/document.xml" (the root
// element `document_root`), "word/styles.xml" (`styles_root`),
// "word/_rels/document.xml.rels", and with `properties`
// "docProps/core.xml" and "docProps/app.xml", which the content types and
// the package relationships then name too.
std::vector<ReportPart> report_package(std::string_view document_root, std::string_view styles_root,
                                       const std::optional<ReportProperties>& properties);

// Writes `parts` at `path` in their order (DEFLATE entries), as the parts
// of a package that starts empty (docxutils::Package::save): through a
// temporary file beside it that is renamed into place, so that on a
// failure an existing file there stays untouched and no partial file is
// left. The folder must exist. Throws what save() throws: base::OutputError
// when the file cannot be put at `path` (its folder missing among the
// reasons), docxutils::ZipError when the archive cannot be built.
void write_report_package(const std::filesystem::path& path, std::vector<ReportPart> parts);

}  // namespace dvn::report_docx
