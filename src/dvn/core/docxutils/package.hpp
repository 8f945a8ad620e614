// Opening a .docx package: the Package, which reads every part at most once
// and writes a new package with the parts that changed; and the readers of
// a path: its main part as an element tree, its style part as a StyleMap,
// one style's definition as XML text.
//
// Failures keep the types of the layer that found them, and every message
// names the file:
//  * ZipError: the file is missing, unreadable, no ZIP archive, damaged,
//    holds two entries of one name (readers disagree on which one counts,
//    so such a package is refused), or lacks "word/document.xml", or its
//    "word/document.xml" is no w:document with a w:body (read when the main
//    part is first asked for);
//  * XmlError: a part is not valid UTF-8 or not well-formed XML (or names
//    an undeclared prefix); the message names the file and the part.
// Both derive from std::runtime_error.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"

namespace dvn::docxutils {

// The open package: a read-only archive that lists its entries and reads
// an entry by its exact name. It stays open until its owner drops it.
using OpenPackage = ZipReader;

// A .docx package opened once from a file, read part by part and, when
// asked, written anew as another file.
//
// A part is parsed when it is first asked for and kept; later requests give
// the same tree. The source file is only read. Its entries are checked as
// ZipReader reads them (size limit, CRC); a part that does not parse fails
// when it is asked for, not when the package is opened.
//
// save() writes the new package: the source's entries in their order, each
// with its record, copied as they are unless changed; a changed part (one
// obtained with edit() or add_part(), or given with put()) written anew;
// then the parts that the source lacks, in the order they were added.
// Every package that the program writes goes through save(): the corrected
// copy and the re-set references over their source, the reports (which have
// none) from a package that starts empty.
//
// Trees are owned by the package and stay valid until put() replaces their
// part or the package is dropped (moving the package keeps them valid).
// Not for use by two threads at once.
class Package {
 public:
  // Opens the package at `path`. Throws ZipError when the file is missing,
  // unreadable, no ZIP archive, or names an entry twice.
  explicit Package(const std::filesystem::path& path);
  // The same, the file read whole into memory first (ZipReader::InMemory):
  // no handle on the file stays open while the package lives, and what
  // it reads and copies is what the file held when it was opened.
  Package(const std::filesystem::path& path, ZipReader::InMemory);
  // A package with no source: it holds the parts given with put() and
  // add_part(), which save() writes in the order they were given. Its
  // path() is empty.
  Package() noexcept;
  Package(Package&&) noexcept;
  Package& operator=(Package&&) noexcept;
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;
  ~Package();

  const std::filesystem::path& path() const noexcept { return archive_.path(); }

  // The source archive: its entry list and records.
  const ZipReader& archive() const noexcept { return archive_; }

  // Whether the package holds the entry `name`: in the source, or given
  // with put() or add_part().
  bool has(std::string_view name) const noexcept;

  // The parsed part `name`: the tree of the source's entry (or of the text
  // given with put()), parsed on the first request; null when there is no
  // such entry. Throws ZipError (damaged or too large) or XmlError (not
  // UTF-8, not well-formed), naming the file and the part; a failed part
  // fails again on the next request.
  const XmlDocument* part(std::string_view name) const;

  // part(name) for editing: the same tree, counted as changed, so that
  // save() writes it anew. Null (and nothing counted) without such entry.
  XmlDocument* edit(std::string_view name);

  // The main part "word/document.xml". Throws ZipError when the package
  // has none, else what part() throws.
  const XmlDocument& document() const;

  // part() of "word/styles.xml", "word/comments.xml", "word/footnotes.xml".
  const XmlDocument* styles() const { return part(STYLES_PART); }
  const XmlDocument* comments() const { return part(COMMENTS_PART); }
  const XmlDocument* footnotes() const { return part(FOOTNOTES_PART); }

  // The bytes of the entry `name`: those given with put(), else the
  // source's; nullopt when neither holds it (a part that add_part() created
  // has no bytes before it is saved). Edits of a tree show only in the
  // saved package. Throws ZipError as ZipReader::read does.
  std::optional<std::string> bytes(std::string_view name,
                                   std::uint64_t max_size = MAX_ENTRY_SIZE) const;

  // Gives the entry `name` the bytes `data` (a new entry when the source
  // lacks it); a tree of the part parsed before is dropped, and part()
  // parses the new bytes.
  void put(std::string_view name, std::string data);

  // Makes sure that the package holds the part of `kind`, registered: an
  // Override in "[Content_Types].xml" (see ensure_override) and a
  // relationship in "word/_rels/document.xml.rels" (see
  // ensure_relationship), each of the two parts created when missing and
  // counted as changed only when something was added to it. Returns the
  // part's tree for editing: the package's own, or a new one holding only
  // `kind.root`. Throws what part() throws for the three parts.
  XmlDocument& add_part(const PartKind& kind);

  // Writes the new package at `dst` (see above); entries that the source
  // lacks are DEFLATE entries stamped `now`. Throws ZipError when `dst` is
  // the source file itself (however the two paths are written) or its
  // folder does not exist, when a source entry copied is damaged, or when
  // writing fails; XmlError when a changed tree cannot be written. The
  // package goes to a temporary file beside `dst`, renamed into place when
  // complete: a failure leaves no new file at `dst` and an existing one
  // untouched.
  void save(const std::filesystem::path& dst, std::time_t now = std::time(nullptr)) const;

 private:
  struct Slot {
    std::optional<std::string> data;  // given with put()
    std::optional<XmlDocument> tree;  // parsed or created
    bool changed = false;             // the tree is written on save
  };

  Slot* slot(std::string_view name) const noexcept;
  Slot& new_slot(std::string_view name) const;
  void note_added(std::string_view name);
  // The slot of `name` with its tree: parsed, or, when the package lacks
  // the part, created with the document element `root`, added and counted
  // as changed.
  Slot& tree_slot(std::string_view name, QName root);
  // What save() writes for `name` instead of the source's entry.
  std::optional<std::string> new_data(std::string_view name) const;

  ZipReader archive_;
  mutable std::map<std::string, Slot, std::less<>> slots_;
  std::vector<std::string> added_;  // names the source lacks, in order
};

// What load() returns: the open package and the parsed main part.
struct LoadedDocx {
  OpenPackage package;
  XmlDocument document;

  // The w:document element, with its whole tree.
  pugi::xml_node root() const { return document.root(); }
};

// Opens the package at `path` (refusing duplicate entry names) and returns
// it. Throws ZipError.
OpenPackage open_package(const std::filesystem::path& path);
// The same, the file read whole into memory (ZipReader::InMemory).
OpenPackage open_package(const std::filesystem::path& path, ZipReader::InMemory);

// Opens the package at `path` and parses "word/document.xml" (the exact
// entry name; relationships are not followed). Throws ZipError or XmlError.
LoadedDocx load(const std::filesystem::path& path);

// The parsed entry `name` of an open package; nullopt when there is no such
// entry. Throws ZipError (damaged or too large) or XmlError (not UTF-8, not
// well-formed), naming the file and the entry.
std::optional<XmlDocument> read_part_xml(const ZipReader& package, std::string_view name);

// How many times this process has parsed a package's main part
// "word/document.xml" from its bytes (read_part_xml, Package::part, load),
// for the tests and benchmarks that hold a step to one parse. Safe from any
// thread.
std::uint64_t main_part_parses() noexcept;

// The StyleMap of "word/styles.xml"; the empty map when the package has no
// such entry. The package is closed before returning.
StyleMap load_styles(const std::filesystem::path& path);

// The StyleMap of the styles part of an open package (the empty map
// without one); throws what Package::styles() throws.
StyleMap load_styles(const Package& package);

// The StyleMap of the style part of an open package, for readers that
// need the styles only to recognise heading and contents styles: the empty
// map when the package has no style part, and also when that part cannot
// be read or is no well-formed XML (ZipError, XmlError), since a damaged
// style part must not keep the document itself from being read.
StyleMap style_map_or_empty(const Package& package);

// The first w:style of "word/styles.xml" whose w:styleId is `sid`,
// serialised alone: no XML declaration, the namespaces it uses declared on
// its start tag (w among them), so that the text parses by itself. The
// empty text when the package has no style part or no such style.
std::string style_xml(const std::filesystem::path& path, std::string_view sid);

// style_xml of an open package; its style part is parsed once for all
// calls.
std::string style_xml(const Package& package, std::string_view sid);

}  // namespace dvn::docxutils
