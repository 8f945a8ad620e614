// Opening a .docx package: its main part as an element tree, its style
// part as a StyleMap, one style's definition as XML text.
//
// Failures keep the types of the layer that found them, and every message
// names the file:
//  * ZipError: the file is missing, unreadable, no ZIP archive, damaged,
//    holds two entries of one name (readers disagree on which one counts,
//    so such a package is refused), or lacks "word/document.xml";
//  * XmlError: a part is not valid UTF-8 or not well-formed XML (or names
//    an undeclared prefix); the message names the file and the part.
// Both derive from std::runtime_error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"

namespace dvn::docxutils {

// The open package: a read-only archive that lists its entries and reads
// an entry by its exact name. It stays open until its owner drops it.
using OpenPackage = ZipReader;

inline constexpr std::string_view DOCUMENT_PART = "word/document.xml";
inline constexpr std::string_view STYLES_PART = "word/styles.xml";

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

// Opens the package at `path` and parses "word/document.xml" (the exact
// entry name; relationships are not followed). Throws ZipError or XmlError.
LoadedDocx load(const std::filesystem::path& path);

// The parsed entry `name` of an open package; nullopt when there is no such
// entry. Throws ZipError (damaged or too large) or XmlError (not UTF-8, not
// well-formed), naming the file and the entry.
std::optional<XmlDocument> read_part_xml(const ZipReader& package, std::string_view name);

// The StyleMap of "word/styles.xml"; the empty map when the package has no
// such entry. The package is closed before returning.
StyleMap load_styles(const std::filesystem::path& path);

// The first w:style of "word/styles.xml" whose w:styleId is `sid`,
// serialised alone: no XML declaration, the namespaces it uses declared on
// its start tag (w among them), so that the text parses by itself. The
// empty text when the package has no style part or no such style.
std::string style_xml(const std::filesystem::path& path, std::string_view sid);

}  // namespace dvn::docxutils
