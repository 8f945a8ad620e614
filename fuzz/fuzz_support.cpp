/*
 * Turns one package file into a verdict: a quiet return when a reader refuses it with a documented
 * error, or an abort through fault when a check fails or another exception escapes. write_package
 * or write_bytes first puts the input on disk, usually at a path from scratch_path; read_package
 * then runs five readers in turn. Each reader opens the path afresh, so a refusal in one does not
 * keep the next from running. The table of scratch paths is the only state kept between calls.
 */
#include "fuzz_support.hpp"

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "dvn/base/errors.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/comments.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/thesis/comment_specs.hpp"

namespace dvn::fuzz {
namespace {

namespace fs = std::filesystem;
namespace dx = dvn::docxutils;

// Entries read one by one from a package, and the size read at most for
// each: enough to reach every code path of the reader without spending the
// run on one large entry.
constexpr std::size_t MAX_ENTRIES_READ = 32;
// 8,388,608 bytes. read_entries compares the size of what comes back with the entry's record, so a
// read that cut a larger entry short at this limit would count as a fault.
constexpr std::uint64_t MAX_ENTRY_READ = 8 * 1024 * 1024;

// Styles whose definition is serialised and parsed again, per package.
constexpr std::size_t MAX_STYLES_CHECKED = 16;

// The time stamped on the entries that a saved package adds.
constexpr std::time_t SAVE_TIME = 1704164646;

// The scratch files of this process, removed when it exits normally.
class Scratch {
 public:
  // Uses the error_code form of remove, so a path that was handed out but never written does not
  // make the destructor throw.
  ~Scratch() {
    for (const auto& [name, path] : paths_) {
      std::error_code ec;
      fs::remove(path, ec);
    }
  }
  // The returned reference stays valid while more names are added, because std::map does not move
  // its nodes. For the name "saved.docx" in process 1234 the path is
  // /dev/shm/dvn-fuzz-1234-saved.docx; the process id keeps fuzzers that run side by side out of
  // each other's files.
  const fs::path& get(std::string_view name) {
    auto it = paths_.find(name);
    if (it != paths_.end()) return it->second;
    std::error_code ec;
    fs::path dir = "/dev/shm";
    // A directory without write permission is as useless here as a missing one, so both fall back
    // to the system's temporary directory.
    if (!fs::is_directory(dir, ec) || access(dir.c_str(), W_OK) != 0) {
      dir = fs::temp_directory_path();
    }
    fs::path path = dir / ("dvn-fuzz-" + std::to_string(getpid()) + "-" + std::string(name));
    return paths_.emplace(std::string(name), std::move(path)).first->second;
  }

 private:
  // std::less<> lets find take a string_view without building a std::string for each lookup.
  std::map<std::string, fs::path, std::less<>> paths_;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

// A JSON value must be writable: every text in it valid UTF-8.
void check_dumpable(const base::Json& value, std::string_view what) {
  try {
    (void)base::dump_json(value);
  } catch (const std::exception& e) {
    fault(std::string(what) + ": its JSON form cannot be written: " + e.what());
  }
}

void check_message(const std::exception& e, std::string_view where) {
  if (std::string_view(e.what()).empty()) fault(std::string(where) + ": error without a message");
}

void read_entries(const fs::path& path) {
  std::optional<dx::OpenPackage> package;
  try {
    package.emplace(dx::open_package(path));
  } catch (const dx::ZipError& e) {
    check_message(e, "open_package");
    return;
  }
  std::size_t n = 0;
  for (const dx::ZipEntryInfo& entry : package->entries()) {
    // The increment comes after the comparison: entries 0 to 31 are read and the 33rd ends the
    // loop.
    if (n++ == MAX_ENTRIES_READ) break;
    // The try block is inside the loop so that one damaged entry does not stop the entries after
    // it from being read.
    try {
      const std::string bytes = package->read(entry, MAX_ENTRY_READ);
      if (bytes.size() != entry.size) fault("ZipReader::read: size differs from the record");
    } catch (const dx::ZipError& e) {
      check_message(e, "ZipReader::read");
    }
  }
}

void read_document(const fs::path& path) {
  std::optional<dx::LoadedDocx> docx;
  try {
    docx.emplace(dx::load(path));
  } catch (const base::InputError& e) {  // ZipError, XmlError
    check_message(e, "load");
    return;
  }
  const pugi::xml_node root = docx->root();
  if (!root) fault("load: no document element");
  // Stays empty when paragraphs refuses the document as too large. The count check below is then
  // skipped, while the JSON check still runs on the empty list.
  std::vector<dx::ParagraphRecord> records;
  try {
    records = dx::paragraphs(root);
  } catch (const dx::DocumentTooLarge& e) {
    check_message(e, "paragraphs");
  }
  if (!records.empty() && records.size() != dx::descendants(root, dx::WR + "p").size()) {
    fault("paragraphs: not one record per w:p");
  }
  check_dumpable(dx::to_json(records), "paragraphs");
  check_dumpable(dx::to_json(dx::margins(root)), "margins");
  const dx::TableBorders borders = dx::tables(root);
  // No refusal is expected from tables, so unlike the paragraph count this one is compared even
  // when the result is empty.
  if (borders.size() != dx::descendants(root, dx::WR + "tbl").size()) {
    fault("tables: not one border map per w:tbl");
  }
  check_dumpable(dx::to_json(borders), "tables");
}

void read_styles(const fs::path& path) {
  dx::StyleMap styles;
  try {
    styles = dx::load_styles(path);
  } catch (const base::InputError& e) {
    check_message(e, "load_styles");
    return;
  }
  check_dumpable(dx::to_json(styles), "load_styles");
  // One open package serves every definition, as in the extraction.
  std::optional<dx::Package> package;
  try {
    package.emplace(path);
  } catch (const std::runtime_error& e) {
    fault("Package failed on a package that load_styles read: " + std::string(e.what()));
  }
  std::size_t n = 0;
  for (const auto& [id, entry] : styles) {
    // Styles without an id cannot be looked up by style_xml. They are skipped before n is raised,
    // so they do not use up the 16 checks.
    if (!id) continue;
    if (n++ == MAX_STYLES_CHECKED) break;
    std::string xml;
    try {
      xml = dx::style_xml(*package, *id);
    } catch (const std::runtime_error& e) {
      fault("style_xml failed on a package that load_styles read: " + std::string(e.what()));
    }
    if (xml.empty()) fault("style_xml: no definition for a style that load_styles found");
    try {
      const dx::XmlDocument alone = dx::parse_xml(xml, "style_xml");
      if (!dx::is(alone.root(), dx::WR + "style")) fault("style_xml: the text is no w:style");
      // Comparing optionals makes a missing styleId differ from every id, so it is reported too.
      if (dx::attr(alone.root(), dx::WR + "styleId") != std::optional<std::string_view>(*id)) {
        fault("style_xml: the style has another id");
      }
    } catch (const dx::XmlError& e) {
      fault("style_xml: the text does not parse by itself: " + std::string(e.what()));
    }
  }
}

void read_comments(const fs::path& path) {
  std::vector<dx::CommentRecord> records;
  try {
    records = dx::comments(path);
  } catch (const base::InputError& e) {  // ZipError, XmlError
    check_message(e, "comments");
    return;
  }
  // Starts as an array so that a package without comments is checked as an empty list, not as a
  // null value.
  base::Json list = base::Json::array();
  for (const dx::CommentRecord& r : records) list.push_back(r.to_json());
  check_dumpable(list, "comments");
  const thesis::CommentSpecs specs = thesis::extract_comment_specs(records);
  if (specs.count != static_cast<std::int64_t>(records.size())) {
    fault("extract_comment_specs: count is not the number of comments");
  }
  check_dumpable(specs.to_json(), "extract_comment_specs");
}

// Edits the main part, adds the comments part and saves the package; the
// saved package must read back with the same main part and the comments
// part registered.
void save_package(const fs::path& path) {
  std::optional<dx::Package> package;
  try {
    package.emplace(path);
  } catch (const dx::ZipError& e) {
    // Only ZipError is an accepted answer from the constructor. Any other exception passes through
    // to read_package and becomes a fault.
    check_message(e, "Package");
    return;
  }
  try {
    // A null result ends the run without a fault, before a comments part is added or anything is
    // saved.
    if (package->edit(dx::DOCUMENT_PART) == nullptr) return;
    (void)package->add_part(dx::COMMENTS_KIND);
  } catch (const base::InputError& e) {  // ZipError, XmlError
    check_message(e, "Package::add_part");
    return;
  }
  const fs::path& out = scratch_path("saved.docx");
  try {
    package->save(out, SAVE_TIME);
  } catch (const base::InputError& e) {  // a damaged entry, a tree that cannot be written
    check_message(e, "Package::save");
    return;
  }
  try {
    // From here on even a documented error is a fault, since the file was written by save itself.
    // The tree still held in package is the reference for the one read back.
    const dx::Package again(out);
    if (dx::serialize(again.document().root()) != dx::serialize(package->document().root())) {
      fault("Package::save: the main part reads back otherwise");
    }
    if (again.comments() == nullptr) fault("Package::save: no comments part in the saved package");
  } catch (const std::runtime_error& e) {
    fault("Package::save wrote a package that does not read back: " + std::string(e.what()));
  }
}

}  // namespace

void fault(std::string_view what) {
  std::fprintf(stderr, "\n==FUZZ FAULT== %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  // abort skips static destructors, so the scratch files of a faulting process stay on disk.
  std::abort();
}

void unexpected_exception(std::string_view where) {
  std::string what = std::string(where) + ": undocumented exception";
  try {
    // Rethrows the exception being handled to learn its type. Without one in flight this would
    // call std::terminate.
    throw;
  } catch (const std::exception& e) {
    what += " (";
    what += e.what();
    what += ")";
  } catch (...) {
    what += " (not a std::exception)";
  }
  fault(what);
}

fs::path scratch_path(std::string_view name) { return scratch().get(name); }

void write_bytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // One check after close covers a failed open, a failed write and a failed final flush, as each
  // leaves the stream in a failed state.
  if (!out) fault("cannot write the scratch file " + path.string());
}

// The parts are views into data, which must outlive them. With count 3, a text of a, b, c and d
// joined by separators gives "a", "b" and a last part holding c, the separator and d. There may be
// fewer parts than count, but there is at least one, even for empty input.
std::vector<std::string_view> split_parts(std::string_view data, std::size_t count) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const std::size_t at = data.find(PART_SEPARATOR);
    if (at == std::string_view::npos) break;
    parts.push_back(data.substr(0, at));
    data.remove_prefix(at + PART_SEPARATOR.size());
  }
  parts.push_back(data);
  return parts;
}

std::string join_parts(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += PART_SEPARATOR;
    // An empty part still gets its separators, so the parts after it keep their positions.
    out += parts[i];
  }
  return out;
}

void write_package(const fs::path& path,
                   const std::vector<std::pair<std::string, std::string_view>>& entries) {
  int code = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (za == nullptr) fault("zip_open failed on the scratch file " + path.string());
  for (const auto& [name, bytes] : entries) {
    // With 0 as the last argument libzip neither copies nor frees the buffer, and it reads the
    // bytes in zip_close. The views in entries must stay valid until then.
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    if (src == nullptr) fault("zip_source_buffer failed");
    // With the overwrite flag a repeated name replaces the earlier entry; without it the second
    // add would fail.
    const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE);
    // The archive owns the source only after a successful add, so a failed one must be freed here.
    if (index < 0) {
      zip_source_free(src);
      fault("zip_file_add failed");
    }
    zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(za) != 0) fault("zip_close failed on the scratch file " + path.string());
}

void read_package(const fs::path& path) {
  try {
    read_entries(path);
    read_document(path);
    read_styles(path);
    read_comments(path);
    save_package(path);
  } catch (...) {
    unexpected_exception("package reader");
  }
}

}  // namespace dvn::fuzz
