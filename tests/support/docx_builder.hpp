// Test fixtures: small .docx packages built from a few lines of XML, and
// byte-level helpers for damaged archives.
//
//   TempDir dir;
//   auto path = DocxBuilder()
//                   .body("<w:p><w:r><w:t>第1章 绪论</w:t></w:r></w:p>")
//                   .styles("<w:style w:type=\"paragraph\" w:styleId=\"1\"/>")
//                   .write(dir / "t.docx");
//
// A new builder holds "[Content_Types].xml", "_rels/.rels",
// "word/document.xml" (an empty body) and "word/_rels/document.xml.rels", in
// this order. The content types and both relationship parts are generated
// when the archive is written and register the parts then present (the main
// part, and the styles, comments, footnotes, endnotes, numbering, settings
// and font-table parts under their usual names), so that Word and
// LibreOffice open the result. Setting a part that already exists replaces
// its bytes in place; a new name is appended. Entries are deflated unless
// told otherwise, and all carry one timestamp.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dvn::testing {

enum class ZipMethod { stored, deflated };

// The namespace declarations of the wrappers below: w, r, wp, a, pic, mc,
// w14, wps, v and o, with mc:Ignorable="w14".
extern const std::string_view DOCX_NAMESPACES;

// The whole text of a document.xml whose body holds `body_xml`.
std::string document_xml(std::string_view body_xml);
// The whole text of a styles.xml whose w:styles holds `styles_xml`.
std::string styles_xml(std::string_view styles_xml);
// The whole text of a comments.xml whose w:comments holds `comments_xml`.
std::string comments_xml(std::string_view comments_xml);
// The whole text of a numbering.xml whose w:numbering holds `numbering_xml`.
std::string numbering_xml(std::string_view numbering_xml);

// A run of `text` (xml:space="preserve") with the run properties `rpr`
// (no w:rPr when empty).
inline std::string run(std::string_view text, std::string_view rpr = "") {
  std::string xml = "<w:r>";
  if (!rpr.empty()) xml += "<w:rPr>" + std::string(rpr) + "</w:rPr>";
  xml += "<w:t xml:space=\"preserve\">" + std::string(text) + "</w:t></w:r>";
  return xml;
}

// A paragraph of one run; `style` is its style id, `ppr` more paragraph
// properties after it (no w:pPr when both are empty).
inline std::string para(std::string_view text, std::string_view style = "",
                        std::string_view rpr = "", std::string_view ppr = "") {
  std::string xml = "<w:p>";
  if (!style.empty() || !ppr.empty()) {
    xml += "<w:pPr>";
    if (!style.empty()) xml += "<w:pStyle w:val=\"" + std::string(style) + "\"/>";
    xml += std::string(ppr) + "</w:pPr>";
  }
  return xml + run(text, rpr) + "</w:p>";
}

// The default timestamp of every entry: 2024-01-02 03:04:06 UTC (an even
// second, as DOS times are kept to two seconds).
inline constexpr std::time_t DEFAULT_ZIP_TIME = 1704164646;

class DocxBuilder {
 public:
  DocxBuilder();

  // word/document.xml: `xml` inside w:document/w:body, or the whole text.
  DocxBuilder& body(std::string_view xml);
  DocxBuilder& document(std::string_view text);
  // word/styles.xml: `xml` inside w:styles, or the whole text.
  DocxBuilder& styles(std::string_view xml);
  DocxBuilder& styles_part(std::string_view text);
  // word/comments.xml: `xml` inside w:comments, or the whole text.
  DocxBuilder& comments(std::string_view xml);
  DocxBuilder& comments_part(std::string_view text);
  // Any entry, with any bytes; a generated part given here is no longer
  // generated.
  DocxBuilder& entry(std::string_view name, std::string_view bytes);
  DocxBuilder& entry(std::string_view name, std::string_view bytes, ZipMethod method);
  // Leaves an entry out (a default or a given one).
  DocxBuilder& without(std::string_view name);

  // Compression of every entry without a method of its own.
  DocxBuilder& stored();
  DocxBuilder& deflated();
  // Compression of one entry (it must exist).
  DocxBuilder& method(std::string_view name, ZipMethod method);
  // Timestamp of every entry.
  DocxBuilder& timestamp(std::time_t when);

  // The entries as they will be written: names and bytes, in order.
  std::vector<std::pair<std::string, std::string>> contents() const;

  // Writes the archive (replacing any file there) and returns `path`.
  std::filesystem::path write(const std::filesystem::path& path) const;
  // The archive's bytes.
  std::string bytes() const;

 private:
  struct Part {
    std::string name;
    std::optional<std::string> data;  // nullopt: generated when written
    std::optional<ZipMethod> method;
  };
  Part* find(std::string_view name);
  DocxBuilder& set(std::string_view name, std::string data);

  std::vector<Part> parts_;
  ZipMethod method_ = ZipMethod::deflated;
  std::time_t mtime_ = DEFAULT_ZIP_TIME;
};

// --- plain archives and raw bytes -----------------------------------------

struct ZipEntrySpec {
  std::string name;
  std::string data;
  ZipMethod method = ZipMethod::deflated;
  std::time_t mtime = DEFAULT_ZIP_TIME;
};

// Writes a ZIP archive of exactly these entries, in order, and returns
// `path`. Names must be distinct (see replace_bytes for duplicates).
std::filesystem::path write_zip(const std::filesystem::path& path,
                                const std::vector<ZipEntrySpec>& entries);

std::string read_bytes(const std::filesystem::path& path);
std::filesystem::path write_bytes(const std::filesystem::path& path, std::string_view bytes);

// Replaces every occurrence of `from` by `to` (same length; throws when the
// lengths differ or `from` does not occur). For stored entries the data
// lie in the archive as they are, so this damages them; applied to a name,
// it renames the entry in its local and central headers alike (two entries
// of one name, for instance).
std::string replace_bytes(std::string bytes, std::string_view from, std::string_view to);

// Sets the uncompressed size that the local and the central header of
// entry `name` declare, leaving the data as they are (a header that lies).
std::string set_declared_size(std::string bytes, std::string_view name, std::uint32_t size);

}  // namespace dvn::testing
