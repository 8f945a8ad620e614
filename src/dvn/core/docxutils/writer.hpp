// Writing new .docx packages with replaced parts, and adding Word comments.
//
// A package is written from a source package and a Replacements map: every
// entry of the source is copied, an entry whose name is a key of the map
// gets the map's text instead, and the map's parts that the source lacks
// are appended in the map's order.
//
// Adding comments to one output package through a Package:
//   Package package(source_path);
//   pugi::xml_node document_root = package.edit(DOCUMENT_PART)->root();
//   NewCommentIds ids(package.comments());
//   XmlDocument& comments = package.add_part(COMMENTS_KIND);
//   for (each paragraph p) add_comment_marker(p, ids.next(), text, comments.root(), author,
//   initials); package.save(destination_path);
//
// The same through a Replacements map:
//   Replacements parts;
//   XmlDocument comments = ensure_comments_part(z, parts);
//   std::int64_t id = max_comment_id(z) + 1;
//   for (each paragraph p) add_comment_marker(p, id++, text, comments.root(), author, initials);
//   parts.set("word/comments.xml", to_doc_xml(comments.root()));
//   parts.set("word/document.xml", to_doc_xml(document_root));
//   write_docx_files(source_path, destination_path, parts);
//
// Every writer that stamps a time (the date of a comment, the timestamp of
// a new entry) takes it as a parameter whose default is the current time,
// so that written packages can be compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/ordered_map.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"

namespace dvn::docxutils {

// Default author and initials of the comments that add_comment_marker writes.
inline constexpr std::string_view DEFAULT_COMMENT_AUTHOR = "Dorvane";
inline constexpr std::string_view DEFAULT_COMMENT_INITIALS = "DRVN";

// Author and initials of the hints, the comments that ask the user to check
// something by hand ("Dorvane", a middle dot U+00B7, then 提示).
inline constexpr std::string_view HINT_COMMENT_AUTHOR = "Dorvane·提示";
inline constexpr std::string_view HINT_COMMENT_INITIALS = "TS";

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
  base::OrderedMap<std::string, std::string> entries_;
};

// Writes a new package at `dst_path` from the package at `src_zip_path`:
// the source's entries in the order of its central directory, each with its
// record (name, timestamp, compression method, external attributes) and
// either its own data or the text under its name in `replacements`; then
// the remaining names of `replacements` in their order, as new DEFLATE
// entries stamped `now`. The archive comment is not kept. (Package::save
// with the replacements given by Package::put.)
//
// Throws ZipError when the source is missing or no ZIP archive, names an
// entry twice or holds a damaged entry, when the destination is the source
// file itself (however the two paths are written) or its folder does not
// exist, or when writing fails. The package is written to a temporary file
// beside the destination and renamed into place when complete, so a failure
// leaves no new file at the destination and an existing one untouched.
void write_docx_files(const std::filesystem::path& src_zip_path,
                      const std::filesystem::path& dst_path, const Replacements& replacements,
                      std::time_t now = std::time(nullptr));

// write_docx_files with only "word/document.xml" replaced.
void write_docx(const std::filesystem::path& src_zip_path, const std::filesystem::path& dst_path,
                std::string_view new_document_xml);

// The largest integer `w:id` of the `w:comment` children of the root of the
// source's "word/comments.xml" (read, like every part of `z` below, with
// read_part_xml of package.hpp); -1 when the part is missing or has none.
// Ids that are not integers are skipped.
std::int64_t max_comment_id(const ZipReader& z);

// The same for the comments part of `package` as it stands (edits made to
// its tree count).
std::int64_t max_comment_id(const Package& package);

// The ids of the comments that a writer adds. Word reads a comment id as a
// 32-bit signed number, so new ids lie in 0 to 2^31 - 1: the ids after the
// highest id of that range that the comments part holds, and, when none is
// left above it, the lowest ids from 0 that it does not hold. An id is read
// as a decimal of any size (py_int's form); one outside the range, and one
// that is no number, is never given again nor changed, and does not move
// the start.
class NewCommentIds {
 public:
  static constexpr std::int64_t MAX_ID = 2147483647;  // 2^31 - 1

  // The ids in use: those of the w:comment children of `comments` (null:
  // none).
  explicit NewCommentIds(const XmlDocument* comments);

  // The next free id. Throws std::length_error when every id of the range
  // is taken.
  std::int64_t next();

 private:
  std::set<std::int64_t> used_;
  std::int64_t cursor_ = 0;
  bool wrapped_ = false;
};

// The parsed "word/comments.xml" of `z`, or a new empty `w:comments`.
XmlDocument ensure_comments_xml(const ZipReader& z);

// Appends an `Override` of "/word/comments.xml" to a `Types` tree unless a
// direct `Override` child already names that part (ensure_override).
void ensure_content_types_comments(pugi::xml_node ct_root);

// Makes sure that a `Relationships` tree holds a comments relationship;
// returns its `Id` (the existing one or the new "rIdN", N the smallest
// unused number), or nullopt when a comments relationship without `Id`
// exists (nothing is added then). (ensure_relationship with the target
// "comments.xml".)
std::optional<std::string> ensure_doc_rels_comments(pugi::xml_node rels_root);

// The comments tree for one output package: the "word/comments.xml" text of
// `replacements` parsed anew when it is there and well-formed, else
// ensure_comments_xml(z). Stores in `replacements` the source's
// "[Content_Types].xml" and "word/_rels/document.xml.rels" with the
// comments part registered. The caller adds its comments to the returned
// tree and stores its to_doc_xml under "word/comments.xml". (For a
// Package: Package::add_part with COMMENTS_KIND.)
XmlDocument ensure_comments_part(const ZipReader& z, Replacements& replacements);

// Anchors comment `comment_id` on the whole paragraph `para` (range start
// right after its `w:pPr`, or first; range end and reference run appended)
// and appends the `w:comment` with `comment_text` to `comments_root`,
// dated `date` (by default the current time) in UTC. The reference run
// takes the character style `reference_style` (comment_style.hpp: the id
// the package's styles give it), none when it is empty.
void add_comment_marker(pugi::xml_node para, std::int64_t comment_id, std::string_view comment_text,
                        pugi::xml_node comments_root,
                        std::string_view author = DEFAULT_COMMENT_AUTHOR,
                        std::string_view initials = DEFAULT_COMMENT_INITIALS,
                        std::time_t date = std::time(nullptr),
                        std::string_view reference_style = {});

// A comment date as add_comment_marker() writes it, formatted once for all
// the comments of a run that share it.
class CommentDate {
 public:
  explicit CommentDate(std::time_t date);
  std::string_view text() const noexcept { return text_; }

 private:
  std::string text_;
};

// add_comment_marker() with its date formatted beforehand.
void add_comment_marker(pugi::xml_node para, std::int64_t comment_id, std::string_view comment_text,
                        pugi::xml_node comments_root, std::string_view author,
                        std::string_view initials, const CommentDate& date,
                        std::string_view reference_style = {});

namespace detail {
// The stamp "%Y-%m-%dT%H:%M:%SZ" of `t` in UTC.
std::string utc_stamp(std::time_t t);
}  // namespace detail

}  // namespace dvn::docxutils
