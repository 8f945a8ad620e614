#include "dvn/core/docxutils/writer.hpp"

#include <set>
#include <string>

#include "dvn/base/files.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/zip_writer.hpp"

namespace dvn::docxutils {

namespace {

constexpr std::string_view COMMENTS_PART = "word/comments.xml";
constexpr std::string_view CONTENT_TYPES_PART = "[Content_Types].xml";
constexpr std::string_view DOC_RELS_PART = "word/_rels/document.xml.rels";
constexpr std::string_view COMMENTS_PART_NAME = "/word/comments.xml";

constexpr NsBrace CTR{CT_NS};
constexpr NsBrace RELR{REL_NS};
constexpr NsBrace NONE{""};

std::string quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// Appends `v` as decimal digits, zero-padded to `width`.
void append_padded(std::string& out, long v, int width) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (v < 0) out += '-';
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}

}  // namespace

// --- Replacements ----------------------------------------------------------

void Replacements::set(std::string_view name, std::string text) {
  auto it = index_.find(name);
  if (it != index_.end()) {
    entries_[it->second].second = std::move(text);
    return;
  }
  index_.emplace(std::string(name), entries_.size());
  entries_.emplace_back(std::string(name), std::move(text));
}

const std::string* Replacements::find(std::string_view name) const noexcept {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

// --- writing packages ------------------------------------------------------

void write_docx_files(const std::filesystem::path& src_zip_path,
                      const std::filesystem::path& dst_path, const Replacements& replacements) {
  // Refuses a source that names an entry twice: which of the two would be
  // the part?
  const ZipReader src = open_package(src_zip_path);
  if (base::same_file(src_zip_path, dst_path)) {
    throw ZipError("cannot write " + quoted(dst_path) + ": it is the source package itself");
  }

  ZipWriter out(dst_path);
  for (const ZipEntryInfo& e : src.entries()) {
    if (const std::string* text = replacements.find(e.name)) {
      out.add_entry_like(e, *text);
    } else {
      out.copy_entry(src, e);
    }
  }
  for (const auto& [name, text] : replacements) {
    if (!src.has(name)) out.add_entry(name, text);
  }
  out.commit();
}

void write_docx(const std::filesystem::path& src_zip_path, const std::filesystem::path& dst_path,
                std::string_view new_document_xml) {
  Replacements parts;
  parts.set("word/document.xml", std::string(new_document_xml));
  write_docx_files(src_zip_path, dst_path, parts);
}

std::string to_doc_xml(pugi::xml_node root, std::string_view default_ns) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" +
         serialize(root, default_ns);
}

// --- comments --------------------------------------------------------------

std::int64_t max_comment_id(const ZipReader& z) {
  std::optional<XmlDocument> doc = read_part_xml(z, COMMENTS_PART);
  std::int64_t best = -1;
  if (!doc) return best;
  for (pugi::xml_node c : children(doc->root(), WR + "comment")) {
    std::optional<std::string_view> id = attr(c, WR + "id");
    if (!id) continue;
    if (std::optional<std::int64_t> v = base::py_int(*id); v && *v > best) best = *v;
  }
  return best;
}

XmlDocument ensure_comments_xml(const ZipReader& z) {
  if (std::optional<XmlDocument> doc = read_part_xml(z, COMMENTS_PART)) return std::move(*doc);
  XmlDocument doc;
  doc.create_root(WR + "comments");
  return doc;
}

void ensure_content_types_comments(pugi::xml_node ct_root) {
  for (pugi::xml_node o : children(ct_root, CTR + "Override")) {
    if (attr(o, NONE + "PartName") == COMMENTS_PART_NAME) return;
  }
  pugi::xml_node o = append_element(ct_root, CTR + "Override");
  set_attr(o, NONE + "PartName", COMMENTS_PART_NAME);
  set_attr(o, NONE + "ContentType", COMMENTS_CT);
}

std::optional<std::string> ensure_doc_rels_comments(pugi::xml_node rels_root) {
  std::set<std::string, std::less<>> ids;
  bool without_id = false;
  for (pugi::xml_node r : children(rels_root, RELR + "Relationship")) {
    std::string_view id = attr(r, NONE + "Id").value_or("");
    if (!id.empty()) ids.emplace(id);
    if (attr(r, NONE + "Type") == COMMENTS_REL) {
      if (!id.empty()) return std::string(id);
      without_id = true;
    }
  }
  if (without_id) return std::nullopt;
  std::string id;
  for (std::size_t n = 1;; ++n) {
    id = "rId" + std::to_string(n);
    if (!ids.contains(id)) break;
  }
  pugi::xml_node r = append_element(rels_root, RELR + "Relationship");
  set_attr(r, NONE + "Id", id);
  set_attr(r, NONE + "Type", COMMENTS_REL);
  set_attr(r, NONE + "Target", "comments.xml");
  return id;
}

XmlDocument ensure_comments_part(const ZipReader& z, Replacements& replacements) {
  std::optional<XmlDocument> comments;
  if (const std::string* text = replacements.find(COMMENTS_PART)) {
    try {
      comments = parse_xml(*text, COMMENTS_PART);
    } catch (const XmlError&) {
      // An unusable stored text is replaced by the source's part; the
      // caller's later store overwrites it.
    }
  }
  if (!comments) comments = ensure_comments_xml(z);

  std::optional<XmlDocument> ct = read_part_xml(z, CONTENT_TYPES_PART);
  if (!ct) {
    ct.emplace();
    ct->create_root(CTR + "Types");
  }
  ensure_content_types_comments(ct->root());
  replacements.set(CONTENT_TYPES_PART, to_doc_xml(ct->root(), CT_NS));

  std::optional<XmlDocument> rels = read_part_xml(z, DOC_RELS_PART);
  if (!rels) {
    rels.emplace();
    rels->create_root(RELR + "Relationships");
  }
  ensure_doc_rels_comments(rels->root());
  replacements.set(DOC_RELS_PART, to_doc_xml(rels->root(), REL_NS));

  return std::move(*comments);
}

namespace detail {

std::string utc_stamp(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::string out;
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

void add_comment_marker(pugi::xml_node para, std::int64_t comment_id, std::string_view comment_text,
                        pugi::xml_node comments_root, std::string_view author,
                        std::string_view initials) {
  const std::string id = std::to_string(comment_id);

  // Before all of the paragraph's content, right after its w:pPr.
  pugi::xml_node start = insert_ordered(para, WR + "commentRangeStart", SamePlace::before);
  set_attr(start, WR + "id", id);
  set_attr(append_element(para, WR + "commentRangeEnd"), WR + "id", id);
  pugi::xml_node run = append_element(para, WR + "r");
  pugi::xml_node style = append_element(append_element(run, WR + "rPr"), WR + "rStyle");
  set_attr(style, WR + "val", "CommentReference");
  set_attr(append_element(run, WR + "commentReference"), WR + "id", id);

  pugi::xml_node comment = append_element(comments_root, WR + "comment");
  set_attr(comment, WR + "id", id);
  set_attr(comment, WR + "author", author);
  set_attr(comment, WR + "date", detail::utc_stamp(std::time(nullptr)));
  set_attr(comment, WR + "initials", initials);
  pugi::xml_node t =
      append_element(append_element(append_element(comment, WR + "p"), WR + "r"), WR + "t");
  set_attr(t, XMLR + "space", "preserve");
  set_text(t, comment_text);
}

}  // namespace dvn::docxutils
