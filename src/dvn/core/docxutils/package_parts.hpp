// The parts of a .docx package by their usual names, and the registration
// of a part: its content type in "[Content_Types].xml" and its relationship
// from the main part in "word/_rels/document.xml.rels".
//
// A part is found by its exact entry name; relationships are never
// followed to find one. Registering a part adds what is missing and keeps
// what is there: an Override that already names the part, a relationship
// that already has the part's type.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {

inline constexpr std::string_view DOCUMENT_PART = "word/document.xml";
inline constexpr std::string_view STYLES_PART = "word/styles.xml";
// The entry that holds a package's comments (read by this exact name).
inline constexpr std::string_view COMMENTS_PART = "word/comments.xml";
inline constexpr std::string_view FOOTNOTES_PART = "word/footnotes.xml";
inline constexpr std::string_view NUMBERING_PART = "word/numbering.xml";
inline constexpr std::string_view THEME_PART = "word/theme/theme1.xml";
inline constexpr std::string_view SETTINGS_PART = "word/settings.xml";
inline constexpr std::string_view CONTENT_TYPES_PART = "[Content_Types].xml";
inline constexpr std::string_view DOC_RELS_PART = "word/_rels/document.xml.rels";

// Namespace of `Types`, `Default` and `Override` in "[Content_Types].xml".
inline constexpr std::string_view CT_NS =
    "http://schemas.openxmlformats.org/package/2006/content-types";
// Namespace of `Relationships` and `Relationship` in the relationship parts.
inline constexpr std::string_view REL_NS =
    "http://schemas.openxmlformats.org/package/2006/relationships";
// Content type of the comments part.
inline constexpr std::string_view COMMENTS_CT =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml";
// Relationship type of the comments part.
inline constexpr std::string_view COMMENTS_REL =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";

// A part that the main part refers to: its entry name, its content type,
// the type of its relationship from the main part, and the document element
// of a new, empty part of its kind.
struct PartKind {
  std::string_view name;
  std::string_view content_type;
  std::string_view relationship;
  QName root;
};

// The document elements of the two registry parts.
inline constexpr QName CONTENT_TYPES_ROOT = NsBrace{CT_NS} + "Types";
inline constexpr QName RELATIONSHIPS_ROOT = NsBrace{REL_NS} + "Relationships";

inline constexpr PartKind COMMENTS_KIND{COMMENTS_PART, COMMENTS_CT, COMMENTS_REL, WR + "comments"};

// The complete text of a part made from the tree `root`: the XML
// declaration with standalone="yes", a line feed, and the serialised tree.
// Elements of `default_ns`, when given, are written without prefix.
std::string to_doc_xml(pugi::xml_node root, std::string_view default_ns = {});

// The same text in pieces (see write_xml_in_pieces), for writing a large
// part without copying it as it grows. Throws XmlError as serialize() does.
std::vector<std::string> to_doc_xml_pieces(pugi::xml_node root, std::string_view default_ns = {});

// The namespace that a rewritten part writes as its default namespace:
// CT_NS for "[Content_Types].xml", REL_NS for a relationship part (a name
// ending in ".rels"), as Word writes them; empty for every other part.
std::string_view default_namespace_of(std::string_view part_name) noexcept;

// Appends an `Override` of `part_name` (an entry name, written with a
// leading "/") with `content_type` to a `Types` tree, unless a direct
// `Override` child already names that part (compared exactly). Returns
// whether it added one.
bool ensure_override(pugi::xml_node types_root, std::string_view part_name,
                     std::string_view content_type);

// What ensure_relationship found or added.
struct RelationshipId {
  // The `Id` of the relationship of the type: the existing one or the new
  // "rIdN"; nullopt when a relationship of the type without `Id` exists.
  std::optional<std::string> id;
  bool added = false;
};

// Makes sure that a `Relationships` tree holds a relationship of `type`.
// When none exists, appends one with `Id` "rIdN" (N the smallest number
// whose "rIdN" no relationship uses), `Type` `type` and `Target` `target`,
// in this attribute order. An existing one is kept as it is, also when it
// has no `Id` (nothing is added then).
RelationshipId ensure_relationship(pugi::xml_node rels_root, std::string_view type,
                                   std::string_view target);

// The `Target` of a part from the main part: the name relative to "word/"
// when it lies there ("comments.xml"), else the absolute part name
// ("/customXml/item1.xml").
std::string target_from_main_part(std::string_view part_name);

}  // namespace dvn::docxutils
