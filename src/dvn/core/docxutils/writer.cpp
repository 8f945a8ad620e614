/*
 * Writes a new package from a source zip and a set of replaced parts, and builds the XML that a
 * comment needs. To add comments, ensure_comments_part() comes first: it returns the comments tree
 * and stores the content types and relationships that declare the part. NewCommentIds, built from
 * that tree, gives the ids, and add_comment_marker() puts each one into both the paragraph and the
 * tree. Both trees are changed in memory only, so the caller has to store their text in the
 * Replacements before write_docx_files() saves.
 */
#include "dvn/core/docxutils/writer.hpp"

#include <stdexcept>
#include <string>

#include "dvn/base/calendar.hpp"
#include "dvn/base/pynum.hpp"

namespace dvn::docxutils {

namespace {

// Appends `v` as decimal digits, zero-padded to `width`.
void append_padded(std::string& out, long v, int width) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  // The sign comes before the zeros and does not count towards `width`: 7 at width 2 is "07", -5
  // at width 4 is "-0005".
  if (v < 0) out += '-';
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}

// The largest integer `w:id` of the `w:comment` children of `comments`;
// -1 without any.
std::int64_t max_comment_id_of(const XmlDocument* comments) {
  std::int64_t best = -1;
  if (comments == nullptr) return best;
  for (pugi::xml_node c : children(comments->root(), WR + "comment")) {
    std::optional<std::string_view> id = attr(c, WR + "id");
    if (!id) continue;
    // An id that is no integer is passed over, and as `best` starts at -1 a negative id never
    // becomes the answer. The highest id plus one is thus at least 0.
    if (std::optional<std::int64_t> v = base::py_int(*id); v && *v > best) best = *v;
  }
  return best;
}

// The parsed entry `name` of `z`, or a new tree holding only `root`.
XmlDocument read_or_create(const ZipReader& z, std::string_view name, QName root) {
  // The move is needed because `*doc` is part of an optional, which a plain return would copy.
  if (std::optional<XmlDocument> doc = read_part_xml(z, name)) return std::move(*doc);
  XmlDocument doc;
  doc.create_root(root);
  return doc;
}

}  // namespace

// --- Replacements ----------------------------------------------------------

void Replacements::set(std::string_view name, std::string text) {
  entries_.insert_or_assign(name, std::move(text));
}

const std::string* Replacements::find(std::string_view name) const noexcept {
  return entries_.find(name);
}

// --- writing packages ------------------------------------------------------

void write_docx_files(const std::filesystem::path& src_zip_path,
                      const std::filesystem::path& dst_path, const Replacements& replacements,
                      std::time_t now) {
  // Opening refuses a source that names an entry twice: which of the two
  // would be the part?
  Package package(src_zip_path);
  // The texts must be in the package before save(), which writes the destination.
  for (const auto& [name, text] : replacements) package.put(name, text);
  package.save(dst_path, now);
}

void write_docx(const std::filesystem::path& src_zip_path, const std::filesystem::path& dst_path,
                std::string_view new_document_xml) {
  Replacements parts;
  parts.set("word/document.xml", std::string(new_document_xml));
  write_docx_files(src_zip_path, dst_path, parts);
}

// --- comments --------------------------------------------------------------

std::int64_t max_comment_id(const ZipReader& z) {
  const std::optional<XmlDocument> doc = read_part_xml(z, COMMENTS_PART);
  // The pointer leads into `doc`, which lives until the call has returned.
  return max_comment_id_of(doc ? &*doc : nullptr);
}

std::int64_t max_comment_id(const Package& package) {
  return max_comment_id_of(package.comments());
}

NewCommentIds::NewCommentIds(const XmlDocument* comments) {
  std::int64_t highest = -1;
  if (comments != nullptr) {
    for (pugi::xml_node c : children(comments->root(), WR + "comment")) {
      const std::optional<std::string_view> id = attr(c, WR + "id");
      if (!id) continue;
      const std::optional<std::int64_t> v = base::py_int(*id);
      // Ids outside 0 to MAX_ID need no place in `used_`, since next() does not give out such
      // numbers. They must not raise `highest` either, or one huge id would push the cursor out of
      // the range.
      if (!v || *v < 0 || *v > MAX_ID) continue;
      used_.insert(*v);
      if (*v > highest) highest = *v;
    }
  }
  // Ids 3 and 7 start the numbering at 8, and no ids at all start it at 0. If MAX_ID itself is
  // taken, the cursor begins past the range and the first next() wraps to 0.
  cursor_ = highest + 1;
}

std::int64_t NewCommentIds::next() {
  for (;;) {
    if (cursor_ > MAX_ID) {
      // Passing the end once is normal and leads back to the gaps below the highest id; passing it
      // a second time means that the search from 0 found nothing free.
      if (wrapped_) throw std::length_error("every comment id from 0 to 2^31 - 1 is taken");
      wrapped_ = true;
      cursor_ = 0;
    }
    const std::int64_t id = cursor_++;
    // Until the wrap every id lies above the highest one used and passes at once; after it this
    // check steps over the ids read from the comments part. With 0, 1 and MAX_ID used, the first
    // id given is 2.
    if (!used_.contains(id)) return id;
  }
}

XmlDocument ensure_comments_xml(const ZipReader& z) {
  return read_or_create(z, COMMENTS_PART, COMMENTS_KIND.root);
}

void ensure_content_types_comments(pugi::xml_node ct_root) {
  ensure_override(ct_root, COMMENTS_PART, COMMENTS_CT);
}

std::optional<std::string> ensure_doc_rels_comments(pugi::xml_node rels_root) {
  return ensure_relationship(rels_root, COMMENTS_REL, target_from_main_part(COMMENTS_PART)).id;
}

XmlDocument ensure_comments_part(const ZipReader& z, Replacements& replacements) {
  std::optional<XmlDocument> comments;
  // Text stored by an earlier step comes before the source's part, so comments already added there
  // are kept.
  if (const std::string* text = replacements.find(COMMENTS_PART)) {
    try {
      comments = parse_xml(*text, COMMENTS_PART);
    } catch (const XmlError&) {
      // An unusable stored text is replaced by the source's part; the
      // caller's later store overwrites it.
    }
  }
  if (!comments) comments = ensure_comments_xml(z);

  XmlDocument ct = read_or_create(z, CONTENT_TYPES_PART, CONTENT_TYPES_ROOT);
  ensure_content_types_comments(ct.root());
  replacements.set(CONTENT_TYPES_PART, to_doc_xml(ct.root(), CT_NS));

  XmlDocument rels = read_or_create(z, DOC_RELS_PART, RELATIONSHIPS_ROOT);
  // The relationship's id is not needed here: a comment is referred to by its own w:id, and the
  // part is found by the relationship's type.
  ensure_doc_rels_comments(rels.root());
  replacements.set(DOC_RELS_PART, to_doc_xml(rels.root(), REL_NS));

  // The tree is returned without being stored, so what the caller adds to it is lost unless the
  // caller sets it under COMMENTS_PART.
  return std::move(*comments);
}

namespace detail {

std::string utc_stamp(std::time_t t) {
  const std::tm tm = base::utc_calendar(t).value_or(std::tm{});
  std::string out;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become "2024-01". Time 0 gives
  // "1970-01-01T00:00:00Z".
  append_padded(out, tm.tm_year + 1900L, 4);
  out += '-';
  append_padded(out, tm.tm_mon + 1L, 2);
  out += '-';
  append_padded(out, tm.tm_mday, 2);
  out += 'T';
  append_padded(out, tm.tm_hour, 2);
  out += ':';
  append_padded(out, tm.tm_min, 2);
  out += ':';
  append_padded(out, tm.tm_sec, 2);
  out += 'Z';
  return out;
}

}  // namespace detail

// The stamp is formatted once here, so that one CommentDate can serve many markers without
// repeating the calendar work.
CommentDate::CommentDate(std::time_t date) : text_(detail::utc_stamp(date)) {}

void add_comment_marker(pugi::xml_node para, std::int64_t comment_id, std::string_view comment_text,
                        pugi::xml_node comments_root, std::string_view author,
                        std::string_view initials, std::time_t date,
                        std::string_view reference_style) {
  add_comment_marker(para, comment_id, comment_text, comments_root, author, initials,
                     CommentDate(date), reference_style);
}

void add_comment_marker(pugi::xml_node para, std::int64_t comment_id, std::string_view comment_text,
                        pugi::xml_node comments_root, std::string_view author,
                        std::string_view initials, const CommentDate& date,
                        std::string_view reference_style) {
  // The same id goes on the range start, the range end, the reference and the comment itself; it
  // is what ties the four together, so it must be unique among the comments.
  const std::string id = std::to_string(comment_id);

  // Before all of the paragraph's content, right after its w:pPr.
  pugi::xml_node start = insert_ordered(para, WR + "commentRangeStart", SamePlace::before);
  set_attr(start, WR + "id", id);
  // The end mark and then the reference run go last, so the range covers the paragraph's content
  // but not the reference: w:pPr, start, text runs, end, reference run.
  set_attr(append_element(para, WR + "commentRangeEnd"), WR + "id", id);
  pugi::xml_node run = append_element(para, WR + "r");
  if (!reference_style.empty()) {
    // w:rPr has to be the first child of its run, so it is added before the reference.
    set_attr(append_element(append_element(run, WR + "rPr"), WR + "rStyle"), WR + "val",
             reference_style);
  }
  set_attr(append_element(run, WR + "commentReference"), WR + "id", id);

  pugi::xml_node comment = append_element(comments_root, WR + "comment");
  set_attr(comment, WR + "id", id);
  set_attr(comment, WR + "author", author);
  set_attr(comment, WR + "date", date.text());
  set_attr(comment, WR + "initials", initials);
  pugi::xml_node t =
      append_element(append_element(append_element(comment, WR + "p"), WR + "r"), WR + "t");
  // Without this, blanks at the start or end of the comment's text may be dropped on reading.
  set_attr(t, XMLR + "space", "preserve");
  set_text(t, comment_text);
}

}  // namespace dvn::docxutils
