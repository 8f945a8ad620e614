/*
 * Assembles the parts of a small Word package from fixed XML fragments and the caller's root
 * elements, then hands them to docxutils::Package for writing. The content types and the package
 * relationships are each kept as an open head, an optional tail and a closing tag, so
 * report_package can add the property entries before it closes the roots. The presence of the
 * properties decides three things together: the overrides, the relationships and the two docProps
 * parts. Building is separate from writing, so the parts can be had without touching the disk.
 */
#include "dvn/core/report_docx/report_package.hpp"

#include "dvn/core/docxutils/package.hpp"

namespace dvn::report_docx {

namespace {

// The Types element is left open here: report_package appends the closing tag, after the property
// overrides if there are any. The two Default entries cover parts by extension; document.xml and
// styles.xml need an Override because the plain xml default would not tell a reader what they are.
constexpr std::string_view CONTENT_TYPES_HEAD =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>";

constexpr std::string_view CONTENT_TYPES_PROPERTIES =
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "<Override PartName=\"/docProps/app.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>";

// This element too stays open until report_package closes it. The ids in it and in
// PACKAGE_RELS_PROPERTIES share one part, so they must differ from each other: rId1 here, rId2 and
// rId3 there.
constexpr std::string_view PACKAGE_RELS_HEAD =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>";

constexpr std::string_view PACKAGE_RELS_PROPERTIES =
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
    "core-properties\" "
    "Target=\"docProps/core.xml\"/>"
    "<Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "extended-properties\" "
    "Target=\"docProps/app.xml\"/>";

// Ids are local to their relationships part, so rId1 can be used again. The target is relative to
// the folder of word/document.xml, which makes it word/styles.xml.
constexpr std::string_view DOCUMENT_RELS =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "</Relationships>";

std::string part(std::string_view root) {
  std::string out(REPORT_XML_DECLARATION);
  out += root;
  return out;
}

// The core properties name the creator; the extended properties hold only
// what their vocabulary defines.
std::string core_properties(const ReportProperties& p) {
  std::string out =
      "<cp:coreProperties "
      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
      "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
      "<dc:title>";
  out += p.title;
  out += "</dc:title><dc:creator>";
  out += p.creator;
  out += "</dc:creator></cp:coreProperties>";
  return out;
}

std::string app_properties(const ReportProperties& p) {
  std::string out =
      "<Properties "
      "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
      "<Application>";
  out += p.application;
  out += "</Application><Company>";
  out += p.company;
  out += "</Company></Properties>";
  return out;
}

}  // namespace

std::vector<ReportPart> report_package(std::string_view document_root, std::string_view styles_root,
                                       const std::optional<ReportProperties>& properties) {
  // Both texts are built in step: an override without its relationship, or the reverse, would
  // describe a different package from the one that the parts below make up.
  std::string content_types(CONTENT_TYPES_HEAD);
  std::string package_rels(PACKAGE_RELS_HEAD);
  if (properties) {
    content_types += CONTENT_TYPES_PROPERTIES;
    package_rels += PACKAGE_RELS_PROPERTIES;
  }
  content_types += "</Types>";
  package_rels += "</Relationships>";
  std::vector<ReportPart> parts;
  // Five parts are always present, and the two property parts make seven.
  parts.reserve(properties ? 7 : 5);
  parts.emplace_back("[Content_Types].xml", part(content_types));
  parts.emplace_back("_rels/.rels", part(package_rels));
  parts.emplace_back("word/document.xml", part(document_root));
  parts.emplace_back("word/styles.xml", part(styles_root));
  parts.emplace_back("word/_rels/document.xml.rels", part(DOCUMENT_RELS));
  if (properties) {
    parts.emplace_back("docProps/core.xml", part(core_properties(*properties)));
    parts.emplace_back("docProps/app.xml", part(app_properties(*properties)));
  }
  return parts;
}

void write_report_package(const std::filesystem::path& path, std::vector<ReportPart> parts) {
  docxutils::Package package;
  // The vector is taken by value, so the texts can be moved out of it; a caller that moves its
  // vector in has no text copied on the way here. Saving waits until the last part has been put.
  for (auto& [name, text] : parts) package.put(name, std::move(text));
  package.save(path);
}

}  // namespace dvn::report_docx
