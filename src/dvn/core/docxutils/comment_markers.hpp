// Many comments in a row, each anchored on a whole paragraph of one
// main-part tree and written into one comments tree: the markup of
// add_comment_marker() (writer.hpp), built from pieces parsed once into each
// of the two trees (MarkupStamps), so that a comment costs the copies of
// its nodes and its id and text, not a copy of every name and fixed value.
//
//   CommentMarkers markers(comments.root(), CommentDate(now));
//   for (each paragraph p) markers.add(p, id++, text, author, initials);
//
// The pieces stand beside the trees' document elements while the markers
// live (MarkupStamps); nothing else may walk or serialise the two trees
// meanwhile, and the markers are dropped before the trees are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/docxutils/xml_stamp.hpp"

namespace dvn::docxutils {

class CommentMarkers {
 public:
  // Comments written into `comments_root`, all dated `date`, their
  // reference marks in the character style `reference_style` (none when
  // it is empty).
  CommentMarkers(pugi::xml_node comments_root, CommentDate date, std::string reference_style = {});
  ~CommentMarkers();
  CommentMarkers(const CommentMarkers&) = delete;
  CommentMarkers& operator=(const CommentMarkers&) = delete;

  // Adds what add_comment_marker(para, comment_id, comment_text,
  // comments_root, author, initials, date, reference_style) adds, byte for byte once
  // serialised: the range start right after the paragraph's w:pPr (or
  // first), the range end and the reference run appended to it, and the
  // w:comment appended to the comments root. Where the pieces cannot stand
  // in for it (a paragraph that is no w:p of the tree of the first one, a
  // tree or comments root that is not W's, an author or initials with
  // a byte among &, <, " and NUL) it
  // calls add_comment_marker itself. Throws what add_comment_marker throws.
  void add(pugi::xml_node para, std::int64_t comment_id, std::string_view comment_text,
           std::string_view author, std::string_view initials);

 private:
  struct Signature;  // the comment piece of one author and initials

  const MarkupStamps* comment_piece(std::string_view author, std::string_view initials);

  pugi::xml_node comments_root_;
  CommentDate date_;
  std::string reference_style_;
  bool comments_in_w_;
  std::optional<MarkupStamps> anchors_;  // in the tree of the first paragraph
  bool anchors_tried_ = false;
  std::vector<std::unique_ptr<Signature>> signatures_;
};

}  // namespace dvn::docxutils
