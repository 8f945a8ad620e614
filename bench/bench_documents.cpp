/*
 * Builds benchmark packages by cutting and repeating the text of a main part, without editing its
 * XML tree. For a repeated thesis the parse serves to check the body and to find byte offsets:
 * where its first element, the chapter heading and the final w:sectPr begin. Slices of the
 * original string are then joined at those offsets and written into a copy of the source package.
 * The tiny document needs no source; its package is assembled from string constants.
 */
#include "bench_documents.hpp"

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/docxutils/zip_writer.hpp"
#include "thesis_package.hpp"
#include "thesis_xml.hpp"

namespace dvn::bench {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMainPart = "word/document.xml";

// Drops the namespace prefix: "w:p" gives "p", and a name without a colon comes back whole. The
// view points into `name`, which must outlive it.
std::string_view local(const char* name) {
  const std::string_view n(name);
  const std::size_t colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Where the start tag of `element` begins in the text it was parsed from.
std::size_t start_of(pugi::xml_node element) {
  // pugixml's offset of an element is that of its name, one byte after the "<": for a tag at byte
  // 100 it gives 101, and this returns 100.
  return static_cast<std::size_t>(element.offset_debug()) - 1;
}

// The text of a paragraph: its w:t, in order.
std::string paragraph_text(pugi::xml_node p) {
  std::string text;
  // A depth-first walk without recursion: down to the first child, else up until a node has a next
  // sibling. Coming back to `p` ends it, which keeps the walk out of the paragraphs that follow.
  for (pugi::xml_node n = p.first_child(); n;) {
    if (n.type() == pugi::node_element && local(n.name()) == "t") text += n.child_value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != p && !n.next_sibling()) n = n.parent();
    if (n == p) break;
    n = n.next_sibling();
  }
  return text;
}

// Whether the paragraph `p` is an entry of the contents: a style named
// TOC… (or toc…), or a PAGEREF field.
bool is_contents_entry(pugi::xml_node p) {
  for (pugi::xml_node ppr : p.children()) {
    if (local(ppr.name()) != "pPr") continue;
    for (pugi::xml_node s : ppr.children()) {
      if (local(s.name()) != "pStyle") continue;
      const std::string_view v = s.attribute("w:val").value();
      // A prefix test: "TOC1" and "toc 1" both count, "Toc1" does not.
      if (v.size() >= 3 && (v.substr(0, 3) == "TOC" || v.substr(0, 3) == "toc")) return true;
    }
  }
  for (pugi::xml_node r : p.children()) {
    for (pugi::xml_node i : r.children()) {
      if (local(i.name()) == "instrText" &&
          std::string_view(i.child_value()).find("PAGEREF") != std::string_view::npos) {
        return true;
      }
    }
  }
  return false;
}

std::string_view trim_start(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  constexpr std::string_view kIdeographicSpace = "\u3000";
  // The ideographic space takes three bytes in UTF-8, so it is compared and removed as a whole,
  // not by character.
  while (s.substr(0, kIdeographicSpace.size()) == kIdeographicSpace) {
    s.remove_prefix(kIdeographicSpace.size());
  }
  return s;
}

// The first paragraph directly in `body` that begins with `prefix` and is
// no contents entry, or null.
pugi::xml_node first_chapter(pugi::xml_node body, std::string_view prefix) {
  for (pugi::xml_node p : body.children()) {
    if (p.type() != pugi::node_element || local(p.name()) != "p") continue;
    const std::string text = paragraph_text(p);
    // A contents list repeats the chapter titles ahead of the chapters, so a matching prefix alone
    // would stop at the list.
    if (trim_start(text).substr(0, prefix.size()) == prefix && !is_contents_entry(p)) return p;
  }
  return {};
}

// Writes `source` at `dst` with its main part replaced by `main_part`.
void write_copy(const docxutils::ZipReader& source, const fs::path& dst, std::string main_part) {
  docxutils::ZipWriter w(dst);
  for (const docxutils::ZipEntryInfo& e : source.entries()) {
    if (e.name == kMainPart) {
      w.add_entry_like(e, std::move(main_part));
    } else {
      w.copy_entry(source, e);
    }
  }
  // Reached once every entry is written; an exception in the loop skips the commit.
  w.commit();
}

}  // namespace

std::vector<BenchDocument> make_repeated_documents(const fs::path& source, const std::string& label,
                                                   const std::vector<int>& repeats,
                                                   const std::string& chapters_from,
                                                   const fs::path& dir) {
  const docxutils::ZipReader zip(source);
  const std::optional<std::string> bytes = zip.read(kMainPart);
  if (!bytes) throw std::runtime_error(base::path_utf8(source) + " has no " + kMainPart);
  const std::string& xml = *bytes;
  pugi::xml_document doc;
  // load_buffer parses its own copy, so `xml` keeps the bytes that are sliced below. Naming UTF-8
  // rules out a conversion, which would shift the offsets.
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                       pugi::encoding_utf8)) {
    throw std::runtime_error(base::path_utf8(source) + ": the main part is no well-formed XML");
  }
  pugi::xml_node body;
  for (pugi::xml_node c : doc.document_element().children()) {
    if (local(c.name()) == "body") body = c;
  }
  pugi::xml_node first =
      body.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
  // Whitespace is kept as text nodes, so the last child may be one; step back to the last element.
  pugi::xml_node sect = body.last_child();
  while (sect && sect.type() != pugi::node_element) sect = sect.previous_sibling();
  // `first == sect` is a body holding nothing but its w:sectPr, which leaves nothing to repeat.
  if (!first || !sect || local(sect.name()) != "sectPr" || first == sect) {
    throw std::runtime_error(base::path_utf8(source) +
                             ": the body holds no content before a final w:sectPr");
  }
  const std::size_t begin = start_of(first);
  const std::size_t end = start_of(sect);

  std::vector<std::pair<std::string, std::size_t>> variants{{label, begin}};
  if (chapters_from != "-") {
    pugi::xml_node chapter;
    if (chapters_from.empty()) {
      // The form with the digit wins wherever it stands; the other is tried when no paragraph
      // matches it.
      chapter = first_chapter(body, "第1章");
      if (!chapter) chapter = first_chapter(body, "第一章");
    } else {
      chapter = first_chapter(body, chapters_from);
    }
    if (!chapter) {
      throw std::runtime_error(base::path_utf8(source) + ": no chapter heading found (" +
                               (chapters_from.empty() ? "第1章, 第一章" : chapters_from) +
                               "); name its first words with --chapters-from");
    }
    variants.emplace_back(label + " chapters", start_of(chapter));
  }

  std::vector<BenchDocument> out;
  for (const auto& [name, from] : variants) {
    for (const int k : repeats) {
      // The head stops at `begin` for both variants, so the chapters variant drops what lies
      // between `begin` and `from`.
      std::string text = xml.substr(0, begin);
      // With begin 1000, end 9000, a size of 9100 and k = 3, the whole body gives 1000 + 3 × 8000
      // + 100 = 25100 bytes; chapters from 3000 give 19100.
      text.reserve(begin + static_cast<std::size_t>(k) * (end - from) + (xml.size() - end));
      // Both bounds are start tags of direct children of the body, so each slice holds whole
      // elements and the repeated text stays well-formed.
      for (int i = 0; i < k; ++i) text.append(xml, from, end - from);
      text.append(xml, end, std::string::npos);
      BenchDocument d;
      d.name = name + " ×" + std::to_string(k);
      std::string file = d.name;
      for (char& c : file) {
        if (c == ' ') c = '-';
      }
      d.path = dir / base::utf8_path(file + ".docx");
      // Taken before the next line moves `text` away.
      d.main_part_size = text.size();
      write_copy(zip, d.path, std::move(text));
      out.push_back(std::move(d));
    }
  }
  return out;
}

BenchDocument make_tiny_document(const fs::path& path) {
  std::string xml = kDocumentOpen;
  xml += para(run("第1章 绪论"), "<w:pStyle w:val=\"Heading1\"/>");
  xml += para(run("本节研究了该方法的性能,并给出了实验结果。"));
  xml += para(run("结果表明，所提方法在多个指标上均优于基线方法。"));
  xml += para(run("参考文献"), "<w:pStyle w:val=\"Heading1\"/>");
  xml += para(run("[1] 张三,李四.论文题目[J].期刊,2020,1(2):3-4."));
  xml += "<w:sectPr/></w:body></w:document>";
  // The size is read here because `xml` is moved into the package below.
  BenchDocument d{"one page", path, xml.size()};
  docxutils::ZipWriter w(path);
  w.add_entry("[Content_Types].xml", kContentTypes);
  w.add_entry("_rels/.rels", kPackageRels);
  w.add_entry(kMainPart, std::move(xml));
  w.add_entry("word/styles.xml", kStyles);
  // The target is relative to the main part's folder, so "styles.xml" means the "word/styles.xml"
  // added above.
  w.add_entry("word/_rels/document.xml.rels",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "styles\" Target=\"styles.xml\"/></Relationships>");
  w.commit();
  return d;
}

}  // namespace dvn::bench
