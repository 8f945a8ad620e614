// Writing new .docx packages with replaced parts, and adding Word comments.
//
// A package is written from a source package and a Replacements map: every
// entry of the source is copied, an entry whose name is a key of the map
// gets the map's text instead, and the map's parts that the source lacks
// are appended in the map's order.
//
// Adding comments to one output package:
//   Replacements parts;
//   XmlDocument comments = ensure_comments_part(z, parts);
//   std::int64_t id = max_comment_id(z) + 1;
//   for (each paragraph p) add_comment_marker(p, id++, text, comments.root(), author, initials);
//   parts.set("word/comments.xml", to_doc_xml(comments.root()));
//   parts.set("word/document.xml", to_doc_xml(document_root));
//   write_docx_files(source_path, destination_path, parts);
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"

namespace dvn::docxutils {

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

// Default author and initials of the comments that add_comment_marker writes.
inline constexpr std::string_view DEFAULT_COMMENT_AUTHOR = "Dorvane";
inline constexpr std::string_view DEFAULT_COMMENT_INITIALS = "DRVN";

// New part texts by entry name ("word/document.xml", no leading "/"), in
// the order of first insertion. Storing a new text under an existing name
// replaces the text and keeps the name's position.
class Replacements {
 public:
  using Entry = std::pair<std::string, std::string>;

  void set(std::string_view name, std::string text);

  // The text stored under `name`, or null.
  const std::string* find(std::string_view name) const noexcept;
  bool contains(std::string_view name) const noexcept { return find(name) != nullptr; }

  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }

  // The (name, text) pairs in insertion order.
  std::vector<Entry>::const_iterator begin() const noexcept { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const noexcept { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

// Writes a new package at `dst_path` from the package at `src_zip_path`:
// the source's entries in the order of its central directory, each with its
// record (name, timestamp, compression method, external attributes) and
// either its own data or the text under its name in `replacements`; then
// the remaining names of `replacements` in their order, as new DEFLATE
// entries stamped with the current time. The archive comment is not kept.
//
// Throws ZipError when the source is missing or no ZIP archive, names an
// entry twice or holds a damaged entry, when the destination is the source
// file itself (however the two paths are written) or its folder does not
// exist, or when writing fails. The package is written to a temporary file
// beside the destination and renamed into place when complete, so a failure
// leaves no new file at the destination and an existing one untouched.
void write_docx_files(const std::filesystem::path& src_zip_path,
                      const std::filesystem::path& dst_path, const Replacements& replacements);

// write_docx_files with only "word/document.xml" replaced.
void write_docx(const std::filesystem::path& src_zip_path, const std::filesystem::path& dst_path,
                std::string_view new_document_xml);

// The complete text of a part made from the tree `root`: the XML
// declaration with standalone="yes", a line feed, and the serialised tree.
// Elements of `default_ns`, when given, are written without prefix.
std::string to_doc_xml(pugi::xml_node root, std::string_view default_ns = {});

// The largest integer `w:id` of the `w:comment` children of the root of the
// source's "word/comments.xml" (read, like every part of `z` below, with
// read_part_xml of package.hpp); -1 when the part is missing or has none.
// Ids that are not integers are skipped.
std::int64_t max_comment_id(const ZipReader& z);

// The parsed "word/comments.xml" of `z`, or a new empty `w:comments`.
XmlDocument ensure_comments_xml(const ZipReader& z);

// Appends an `Override` of "/word/comments.xml" to a `Types` tree unless a
// direct `Override` child already names that part.
void ensure_content_types_comments(pugi::xml_node ct_root);

// Makes sure that a `Relationships` tree holds a comments relationship;
// returns its `Id` (the existing one or the new "rIdN", N the smallest
// unused number), or nullopt when a comments relationship without `Id`
// exists (nothing is added then).
std::optional<std::string> ensure_doc_rels_comments(pugi::xml_node rels_root);

// The comments tree for one output package: the "word/comments.xml" text of
// `replacements` parsed anew when it is there and well-formed, else
// ensure_comments_xml(z). Stores in `replacements` the source's
// "[Content_Types].xml" and "word/_rels/document.xml.rels" with the
// comments part registered. The caller adds its comments to the returned
// tree and stores its to_doc_xml under "word/comments.xml".
XmlDocument ensure_comments_part(const ZipReader& z, Replacements& replacements);

// Anchors comment `comment_id` on the whole paragraph `para` (range start
// right after its `w:pPr`, or first; range end and reference run appended)
// and appends the `w:comment` with `comment_text` to `comments_root`,
// dated with the current time in UTC.
void add_comment_marker(pugi::xml_node para, std::int64_t comment_id, std::string_view comment_text,
                        pugi::xml_node comments_root,
                        std::string_view author = DEFAULT_COMMENT_AUTHOR,
                        std::string_view initials = DEFAULT_COMMENT_INITIALS);

namespace detail {
// The stamp "%Y-%m-%dT%H:%M:%SZ" of `t` in UTC.
std::string utc_stamp(std::time_t t);
}  // namespace detail

}  // namespace dvn::docxutils
