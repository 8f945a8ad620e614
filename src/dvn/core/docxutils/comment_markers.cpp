#include "dvn/core/docxutils/comment_markers.hpp"

#include <charconv>
#include <string>
#include <utility>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {

namespace {

// The anchors of one comment, as add_comment_marker() writes them with the
// reference style `style` (a text that stands as written in markup); each
// id is set on the copies.
std::string anchor_markup(std::string_view style) {
  std::string out = "<w:commentRangeStart w:id=\"\"/><w:commentRangeEnd w:id=\"\"/><w:r>";
  if (!style.empty()) {
    out += "<w:rPr><w:rStyle w:val=\"";
    out += style;
    out += "\"/></w:rPr>";
  }
  out += "<w:commentReference w:id=\"\"/></w:r>";
  return out;
}
constexpr std::size_t RANGE_START = 0;
constexpr std::size_t RANGE_END = 1;
constexpr std::size_t REFERENCE_RUN = 2;

// The w:comment of one author, initials and date; the id is set on the
// copies and the text added to their w:t.
std::string comment_markup(std::string_view author, std::string_view initials,
                           std::string_view date) {
  std::string out = "<w:comment w:id=\"\" w:author=\"";
  out += author;
  out += "\" w:date=\"";
  out += date;
  out += "\" w:initials=\"";
  out += initials;
  out += "\"><w:p><w:r><w:t xml:space=\"preserve\"/></w:r></w:p></w:comment>";
  return out;
}

// Whether the tree of `node` names W "w", as the pieces do.
bool writes_w_as_w(pugi::xml_node node) {
  const std::optional<std::string> p = prefix_of(node, W);
  return p && *p == "w";
}

}  // namespace

struct CommentMarkers::Signature {
  Signature(pugi::xml_node comments_root, std::string_view a, std::string_view i,
            std::string_view date)
      : author(a), initials(i), piece(comments_root, comment_markup(a, i, date)) {}
  std::string author;
  std::string initials;
  MarkupStamps piece;
};

CommentMarkers::CommentMarkers(pugi::xml_node comments_root, CommentDate date,
                               std::string reference_style)
    : comments_root_(comments_root),
      date_(std::move(date)),
      reference_style_(std::move(reference_style)),
      comments_in_w_(comments_root.type() == pugi::node_element && writes_w_as_w(comments_root)) {}

CommentMarkers::~CommentMarkers() = default;

const MarkupStamps* CommentMarkers::comment_piece(std::string_view author,
                                                  std::string_view initials) {
  if (!comments_in_w_) return nullptr;
  for (const std::unique_ptr<Signature>& s : signatures_) {
    if (s->author == author && s->initials == initials) return &s->piece;
  }
  if (!MarkupStamps::stands_as_written(author) || !MarkupStamps::stands_as_written(initials)) {
    return nullptr;
  }
  signatures_.push_back(
      std::make_unique<Signature>(comments_root_, author, initials, date_.text()));
  return &signatures_.back()->piece;
}

void CommentMarkers::add(pugi::xml_node para, std::int64_t comment_id,
                         std::string_view comment_text, std::string_view author,
                         std::string_view initials) {
  const bool para_fits = is(para, WR + "p");
  if (para_fits && !anchors_tried_) {
    anchors_tried_ = true;
    if (writes_w_as_w(para) && MarkupStamps::stands_as_written(reference_style_)) {
      anchors_.emplace(para, anchor_markup(reference_style_));
    }
  }
  const MarkupStamps* comment = comment_piece(author, initials);
  if (!para_fits || !anchors_ || !anchors_->in_tree(para) || comment == nullptr) {
    add_comment_marker(para, comment_id, comment_text, comments_root_, author, initials, date_,
                       reference_style_);
    return;
  }

  char digits[24];
  const std::string_view id(
      digits, static_cast<std::size_t>(
                  std::to_chars(digits, digits + sizeof digits, comment_id).ptr - digits));

  // Before all of the paragraph's content, right after its w:pPr: where
  // insert_ordered() puts it in a w:p, whose order knows w:pPr and then
  // everything else.
  pugi::xml_node start;
  pugi::xml_node last_props;
  for (pugi::xml_node c = para.first_child(); c && !start; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (is(c, WR + "pPr")) {
      last_props = c;
    } else {
      start = anchors_->insert_before(c, RANGE_START, id);
    }
  }
  if (!start) {
    if (last_props) {
      anchors_->insert_after(last_props, RANGE_START, id);
    } else {
      anchors_->append(para, RANGE_START, id);
    }
  }
  anchors_->append(para, RANGE_END, id);
  // The reference ends the run piece.
  set_attr(anchors_->append(para, REFERENCE_RUN).last_child(), WR + "id", id);

  // The comment piece's w:t is its w:p's w:r's only child.
  const pugi::xml_node c = comment->append(comments_root_, 0, id);
  set_text(c.first_child().first_child().first_child(), comment_text);
}

}  // namespace dvn::docxutils
