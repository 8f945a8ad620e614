// The Word comments of a package: reading the comments part into records,
// the texts of its comments by id, the paragraph each comment marks, and
// whether a paragraph already carries a comment of a given text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package_parts.hpp"

namespace dvn::docxutils {

class Package;

// One Word comment. Key order of the JSON form: id, author, text.
struct CommentRecord {
  std::optional<std::string> id;  // w:id as written; nullopt without one
  std::string author;             // w:author, or empty text
  std::string text;               // every w:t joined, then trimmed

  base::Json to_json() const;
  bool operator==(const CommentRecord&) const = default;
};

// The comments of the package at `path`, in document order: one record per
// w:comment child of the root of "word/comments.xml"; the empty list when
// the package has no such entry. Throws ZipError (missing file, no ZIP
// archive, damaged, two entries of one name) or XmlError (not UTF-8, not
// well-formed), naming the file.
std::vector<CommentRecord> comments(const std::filesystem::path& path);

// The comments of an open package, read as above; throws what
// Package::part throws.
std::vector<CommentRecord> comments(const Package& package);

// The comments of an already parsed comments part (its w:comments root).
std::vector<CommentRecord> comments_from(pugi::xml_node comments_root);

// Comment id -> the comment's whole text (its w:t texts joined, not
// trimmed), for every w:comment of a comments part that has an id.
using CommentTexts = std::map<std::string, std::string, std::less<>>;
CommentTexts comment_texts(pugi::xml_node comments_root);

// Comment id -> the paragraph that the comment marks, as an index into
// `paras` (every w:p below `root` in document order, scan_document's
// DocumentScan::paras): the paragraph in which its w:commentRangeStart
// stands, or the next paragraph where the range starts between paragraphs
// or after the last text of its paragraph and ends in a later one (a
// selection begun at a line's end); a comment with no range start marks
// the paragraph of its w:commentReference. A paragraph is the innermost
// w:p around the mark (a text box's own paragraph, not the one the box is
// anchored in). Ids without a paragraph (a mark after the last paragraph,
// or in none of `paras`) are absent; of two marks of one id the first
// counts. Read-only.
using CommentAnchors = std::map<std::string, std::size_t, std::less<>>;
CommentAnchors comment_anchors(pugi::xml_node root, const std::vector<pugi::xml_node>& paras);

// Whether a comment anchored in `para` (by a w:commentReference with an id
// below it) has exactly the text `text`: a hint that is already there is
// not written a second time.
bool has_anchored_comment(pugi::xml_node para, const CommentTexts& texts, std::string_view text);

}  // namespace dvn::docxutils
