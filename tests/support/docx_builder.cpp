/*
 * Builds Word packages from an ordered list of named parts and writes them as ZIP archives. A new
 * builder holds an empty document and three parts without text: the content types and two
 * relationship parts. Their text is generated from the names present when contents() runs, so
 * parts added or removed later are reflected, unless a text was set for them. write() adds the
 * compression and time to each entry and passes the list to write_zip(), and bytes() reads such a
 * file back. The helpers at the end alter the bytes of a finished archive without changing its
 * length.
 */
#include "support/docx_builder.hpp"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "dvn/base/paths.hpp"
#include "support/temp_dir.hpp"

namespace dvn::testing {
namespace {

constexpr std::string_view CONTENT_TYPES = "[Content_Types].xml";
constexpr std::string_view PACKAGE_RELS = "_rels/.rels";
constexpr std::string_view MAIN_PART = "word/document.xml";
constexpr std::string_view DOCUMENT_RELS = "word/_rels/document.xml.rels";

constexpr std::string_view XML_DECL =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view CT_PREFIX = "application/vnd.openxmlformats-officedocument.";
constexpr std::string_view REL_PREFIX =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Parts of word/ that the generated content types and relationships know.
struct KnownPart {
  std::string_view name;
  std::string_view content_type;  // after CT_PREFIX
  std::string_view relationship;  // after REL_PREFIX
};
// The order here decides the order of the generated entries and the relationship numbers. A word/
// part that is not listed gets no relationship and only the default type of its extension.
constexpr KnownPart KNOWN_PARTS[] = {
    {"word/styles.xml", "wordprocessingml.styles+xml", "styles"},
    {"word/comments.xml", "wordprocessingml.comments+xml", "comments"},
    {"word/footnotes.xml", "wordprocessingml.footnotes+xml", "footnotes"},
    {"word/endnotes.xml", "wordprocessingml.endnotes+xml", "endnotes"},
    {"word/numbering.xml", "wordprocessingml.numbering+xml", "numbering"},
    {"word/settings.xml", "wordprocessingml.settings+xml", "settings"},
    {"word/fontTable.xml", "wordprocessingml.fontTable+xml", "fontTable"},
};

// Default content types for media by file extension.
struct MediaType {
  std::string_view extension;
  std::string_view content_type;
};
// Both spellings of the JPEG extension are listed because a default type applies to one exact
// extension.
constexpr MediaType MEDIA_TYPES[] = {
    {"png", "image/png"}, {"jpeg", "image/jpeg"}, {"jpg", "image/jpeg"},
    {"gif", "image/gif"}, {"emf", "image/x-emf"}, {"wmf", "image/x-wmf"},
};

bool has_name(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string content_types_for(const std::vector<std::string>& names) {
  std::string out(XML_DECL);
  out += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
  out +=
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>";
  out += "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
  for (const MediaType& media : MEDIA_TYPES) {
    const std::string suffix = "." + std::string(media.extension);
    // The name must be longer than the suffix: "word/media/a.png" counts and a bare ".png" does
    // not. The comparison is case-sensitive, so "A.PNG" gets no default type.
    const bool used = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return name.size() > suffix.size() && name.ends_with(suffix);
    });
    if (used) {
      out += "<Default Extension=\"" + std::string(media.extension) + "\" ContentType=\"" +
             std::string(media.content_type) + "\"/>";
    }
  }
  // Written only when the part exists, so a package built without its main part does not declare a
  // type for something absent.
  if (has_name(names, MAIN_PART)) {
    out += "<Override PartName=\"/word/document.xml\" ContentType=\"" + std::string(CT_PREFIX) +
           "wordprocessingml.document.main+xml\"/>";
  }
  for (const KnownPart& part : KNOWN_PARTS) {
    if (!has_name(names, part.name)) continue;
    out += "<Override PartName=\"/" + std::string(part.name) + "\" ContentType=\"" +
           std::string(CT_PREFIX) + std::string(part.content_type) + "\"/>";
  }
  out += "</Types>";
  return out;
}

std::string package_rels_for(const std::vector<std::string>& names) {
  std::string out(XML_DECL);
  out += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  if (has_name(names, MAIN_PART)) {
    out += "<Relationship Id=\"rId1\" Type=\"" + std::string(REL_PREFIX) +
           "officeDocument\" Target=\"word/document.xml\"/>";
  }
  out += "</Relationships>";
  return out;
}

std::string document_rels_for(const std::vector<std::string>& names) {
  std::string out(XML_DECL);
  out += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  // Counts only the parts that are present, so the numbers have no gaps: with styles and footnotes
  // alone, they become rId1 and rId2.
  int id = 1;
  for (const KnownPart& part : KNOWN_PARTS) {
    if (!has_name(names, part.name)) continue;
    // Targets are relative to the folder of the document part, so the five characters of "word/"
    // are cut: "word/styles.xml" becomes "styles.xml".
    out += "<Relationship Id=\"rId" + std::to_string(id++) + "\" Type=\"" +
           std::string(REL_PREFIX) + std::string(part.relationship) + "\" Target=\"" +
           std::string(part.name.substr(5)) + "\"/>";
  }
  out += "</Relationships>";
  return out;
}

// Declares the namespaces on the root element, so the fragments passed in can use the prefixes
// without declaring them. The inner text is inserted as it is, without escaping, and must already
// be XML.
std::string wrap(std::string_view element, std::string_view inner) {
  std::string out(XML_DECL);
  out += "<w:" + std::string(element) + " " + std::string(DOCX_NAMESPACES) + ">";
  out += inner;
  out += "</w:" + std::string(element) + ">";
  return out;
}

// Reads a little-endian number of up to four bytes, from the highest byte down. The bytes 34 12
// with width 2 give 0x12 first and then 0x1234. A range that runs past the end throws before
// anything is read.
std::uint32_t get_le(const std::string& bytes, std::size_t at, int width) {
  if (at + width > bytes.size()) throw std::runtime_error("ZIP bytes: header past the end");
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    // Without the cast, a byte of 0x80 or more could be sign-extended where char is signed and
    // would overwrite the higher bits.
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// The counterpart for four bytes, lowest first: 0x1234 is stored as 34 12 00 00. It overwrites in
// place and never lengthens the string.
void put_le32(std::string& bytes, std::size_t at, std::uint32_t value) {
  if (at + 4 > bytes.size()) throw std::runtime_error("ZIP bytes: header past the end");
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

// The Ignorable attribute at the end names the w14 prefix, so that prefix has to stay declared in
// this list.
const std::string_view DOCX_NAMESPACES =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "mc:Ignorable=\"w14\"";

std::string document_xml(std::string_view body_xml) {
  return wrap("document", "<w:body>" + std::string(body_xml) + "</w:body>");
}
std::string styles_xml(std::string_view xml) { return wrap("styles", xml); }
std::string comments_xml(std::string_view xml) { return wrap("comments", xml); }
std::string numbering_xml(std::string_view xml) { return wrap("numbering", xml); }

// The order here is the order in the archive. An entry without data is one that contents()
// generates; only these three may lack it.
DocxBuilder::DocxBuilder() {
  parts_.push_back({std::string(CONTENT_TYPES), std::nullopt, std::nullopt});
  parts_.push_back({std::string(PACKAGE_RELS), std::nullopt, std::nullopt});
  parts_.push_back({std::string(MAIN_PART), document_xml(""), std::nullopt});
  parts_.push_back({std::string(DOCUMENT_RELS), std::nullopt, std::nullopt});
}

// The pointer refers into the vector, so it is valid only until a part is added or removed.
DocxBuilder::Part* DocxBuilder::find(std::string_view name) {
  for (Part& part : parts_) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

// An existing part keeps its place and its own compression method and only its data changes; a new
// name goes to the end. Names therefore stay unique in the list.
DocxBuilder& DocxBuilder::set(std::string_view name, std::string data) {
  if (Part* part = find(name)) {
    part->data = std::move(data);
  } else {
    parts_.push_back({std::string(name), std::move(data), std::nullopt});
  }
  return *this;
}

DocxBuilder& DocxBuilder::body(std::string_view xml) { return set(MAIN_PART, document_xml(xml)); }
// Takes the complete text of the part and does not wrap it, unlike body(). This allows a root
// element or declaration of the test's own, or text that is not well-formed.
DocxBuilder& DocxBuilder::document(std::string_view text) {
  return set(MAIN_PART, std::string(text));
}
DocxBuilder& DocxBuilder::styles(std::string_view xml) {
  return set("word/styles.xml", styles_xml(xml));
}
DocxBuilder& DocxBuilder::styles_part(std::string_view text) {
  return set("word/styles.xml", std::string(text));
}
DocxBuilder& DocxBuilder::comments(std::string_view xml) {
  return set("word/comments.xml", comments_xml(xml));
}
DocxBuilder& DocxBuilder::comments_part(std::string_view text) {
  return set("word/comments.xml", std::string(text));
}
// Accepts any name, including those of the generated parts, whose generated text is then replaced
// by these bytes.
DocxBuilder& DocxBuilder::entry(std::string_view name, std::string_view bytes) {
  return set(name, std::string(bytes));
}
// The data has to be set first, because choosing a method for a name that does not exist yet
// throws.
DocxBuilder& DocxBuilder::entry(std::string_view name, std::string_view bytes, ZipMethod method) {
  set(name, std::string(bytes));
  return this->method(name, method);
}

// An absent name is no error. Removing one of the relationship parts really leaves it out, since
// generation only fills entries still in the list.
DocxBuilder& DocxBuilder::without(std::string_view name) {
  std::erase_if(parts_, [&](const Part& part) { return part.name == name; });
  return *this;
}

// Sets the default for the package. An entry with a method of its own keeps it, whatever the order
// of the calls.
DocxBuilder& DocxBuilder::stored() {
  method_ = ZipMethod::stored;
  return *this;
}
DocxBuilder& DocxBuilder::deflated() {
  method_ = ZipMethod::deflated;
  return *this;
}
DocxBuilder& DocxBuilder::method(std::string_view name, ZipMethod method) {
  Part* part = find(name);
  if (part == nullptr) throw std::logic_error("DocxBuilder: no entry " + std::string(name));
  part->method = method;
  return *this;
}
DocxBuilder& DocxBuilder::timestamp(std::time_t when) {
  mtime_ = when;
  return *this;
}

std::vector<std::pair<std::string, std::string>> DocxBuilder::contents() const {
  // All names are gathered before any text is generated, because the content types come first in
  // the list and must still mention the parts after them.
  std::vector<std::string> names;
  for (const Part& part : parts_) names.push_back(part.name);
  std::vector<std::pair<std::string, std::string>> out;
  for (const Part& part : parts_) {
    std::string data;
    if (part.data) {
      data = *part.data;
    } else if (part.name == CONTENT_TYPES) {
      data = content_types_for(names);
    } else if (part.name == PACKAGE_RELS) {
      data = package_rels_for(names);
    } else {
      // Whatever is left without data here is the document's relationships. Another part added
      // without data would wrongly receive this text.
      data = document_rels_for(names);
    }
    out.emplace_back(part.name, std::move(data));
  }
  return out;
}

std::filesystem::path DocxBuilder::write(const std::filesystem::path& path) const {
  std::vector<ZipEntrySpec> entries;
  auto contents = this->contents();
  for (std::size_t i = 0; i < contents.size(); ++i) {
    // contents() returns one pair for each part in the same order, so the index also finds the
    // part's own method.
    entries.push_back({std::move(contents[i].first), std::move(contents[i].second),
                       parts_[i].method.value_or(method_), mtime_});
  }
  return write_zip(path, entries);
}

std::string DocxBuilder::bytes() const {
  // Declared before the write so that the folder still exists while the file is read back.
  TempDir dir;
  return read_bytes(write(dir / "package.docx"));
}

std::filesystem::path write_zip(const std::filesystem::path& path,
                                const std::vector<ZipEntrySpec>& entries) {
  int code = 0;
  // Truncation discards the entries of an archive already at this path; otherwise the new ones
  // would be added to them.
  zip_t* za = zip_open(base::path_utf8(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (za == nullptr) throw std::runtime_error("write_zip: cannot create " + base::path_utf8(path));
  auto fail = [&](const std::string& what) {
    // The message is composed before the archive is discarded, because the error text belongs to
    // the handle and is gone with it.
    const std::string message =
        "write_zip " + base::path_utf8(path) + ": " + what + ": " + zip_strerror(za);
    zip_discard(za);
    throw std::runtime_error(message);
  };
  for (const ZipEntrySpec& entry : entries) {
    // The buffers of `entries` outlive zip_close, so libzip need not copy.
    zip_source_t* source = zip_source_buffer(za, entry.data.data(), entry.data.size(), 0);
    if (source == nullptr) fail("entry " + entry.name);
    // On success the archive owns the source, so it is freed by hand only on failure. The call
    // does not ask for overwriting, so a second entry of the same name fails.
    const zip_int64_t index = zip_file_add(za, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
      zip_source_free(source);
      fail("entry " + entry.name);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    const zip_int32_t method = entry.method == ZipMethod::stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(za, i, method, 0) != 0) fail("compression of " + entry.name);
    if (zip_file_set_mtime(za, i, entry.mtime, 0) != 0) fail("timestamp of " + entry.name);
  }
  // The data is read and compressed only here. A failed close leaves the handle open, so the
  // discard in the failure path is still valid.
  if (zip_close(za) != 0) fail("close");
  return path;
}

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("read_bytes: cannot open " + base::path_utf8(path));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, so an error that shows only when the buffer is flushed is reported
  // too.
  out.close();
  if (!out) throw std::runtime_error("write_bytes: cannot write " + base::path_utf8(path));
  return path;
}

std::string replace_bytes(std::string bytes, std::string_view from, std::string_view to) {
  // Equal lengths keep the offsets stored in an archive correct. An empty text would match at each
  // position and the loop would not advance.
  if (from.size() != to.size() || from.empty()) {
    throw std::logic_error("replace_bytes: the texts must be non-empty and of one length");
  }
  std::size_t count = 0;
  // The search goes on after the replacement, so replaced text is not matched again: "aaaa" with
  // "aa" to "ba" gives "baba" and a count of 2.
  for (std::size_t at = bytes.find(from); at != std::string::npos;
       at = bytes.find(from, at + to.size())) {
    bytes.replace(at, from.size(), to);
    ++count;
  }
  if (count == 0) throw std::logic_error("replace_bytes: text not found");
  return bytes;
}

// Changes the uncompressed size that an entry claims, in the central directory and in the local
// header, and leaves the data and checksum alone. The claim can thus differ from what the entry
// unpacks to.
std::string set_declared_size(std::string bytes, std::string_view name, std::uint32_t size) {
  using namespace std::string_view_literals;
  // Searched from the back, since the end record is at the end of the archive and the same bytes
  // could occur earlier in the data.
  const std::size_t eocd = bytes.rfind("PK\x05\x06"sv);
  if (eocd == std::string::npos) throw std::runtime_error("set_declared_size: no ZIP archive");
  // In the end record, the number of entries is at offset 10 and the start of the central
  // directory at offset 16.
  const std::uint32_t count = get_le(bytes, eocd + 10, 2);
  std::size_t at = get_le(bytes, eocd + 16, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (bytes.compare(at, 4, "PK\x01\x02"sv) != 0) {
      throw std::runtime_error("set_declared_size: damaged central directory");
    }
    const std::uint32_t name_length = get_le(bytes, at + 28, 2);
    const std::uint32_t extra_length = get_le(bytes, at + 30, 2);
    const std::uint32_t comment_length = get_le(bytes, at + 32, 2);
    if (bytes.compare(at + 46, name_length, name) == 0 && name_length == name.size()) {
      put_le32(bytes, at + 24, size);
      // The central record stores where the local header begins, and the signature there is
      // checked before the second size is written.
      const std::size_t local = get_le(bytes, at + 42, 4);
      if (bytes.compare(local, 4, "PK\x03\x04"sv) != 0) {
        throw std::runtime_error("set_declared_size: no local header");
      }
      put_le32(bytes, local + 22, size);
      return bytes;
    }
    // A central record has 46 fixed bytes and three variable fields. For "word/document.xml", with
    // 17 characters and no extra field or comment, the next record begins 63 bytes on.
    at += 46 + name_length + extra_length + comment_length;
  }
  throw std::runtime_error("set_declared_size: no entry " + std::string(name));
}

}  // namespace dvn::testing
