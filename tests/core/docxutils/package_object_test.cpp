// The Package: one open package read part by part, edited and saved.
//
// Trees are compared by the serialised text of the re-parsed part (the
// canonical form makes that text depend on the structure alone).
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/docxutils/zip_writer.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::docxutils {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::ZipMethod;

constexpr NsBrace RELR{REL_NS};
constexpr NsBrace CTR{CT_NS};
// Attributes without a prefix belong to no namespace, even where the element has a default one. So
// Id, Type and PartName are looked up with this constant, while their elements need RELR or CTR.
constexpr NsBrace NONE{""};

// An even second (DOS times keep two seconds), far from the fixtures' own.
constexpr std::time_t FIXED_TIME = 1718000000;

// The namespace is declared as the default on the root, so the elements made by relationship()
// need no prefix when they are placed inside.
std::string rels_part(std::string_view relationships) {
  return "<Relationships xmlns=\"" + std::string(REL_NS) + "\">" + std::string(relationships) +
         "</Relationships>";
}

// The values go into the attributes unescaped, so they must not contain a quotation mark, an
// ampersand or a less-than sign.
std::string relationship(std::string_view id, std::string_view type, std::string_view target) {
  return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + std::string(type) +
         "\" Target=\"" + std::string(target) + "\"/>";
}

// An entry as the archive stores it: its record and its compressed bytes.
struct StoredEntry {
  std::string name;
  std::int32_t method = 0;
  std::time_t mtime = 0;
  std::uint8_t opsys = 0;
  std::uint32_t external_attributes = 0;
  std::uint32_t crc = 0;
  std::string compressed;

  // Compares every field, the compressed bytes included. Two equal entries therefore have the same
  // record and the same stored data, which is how the tests recognise an entry that was copied and
  // not written again.
  bool operator==(const StoredEntry&) const = default;
};

// Reads the archive through libzip directly, below the level at which contents are decompressed.
// Failures are reported with EXPECT, which does not stop the function, so a damaged entry still
// appears in the result.
std::vector<StoredEntry> stored_entries(const fs::path& path) {
  const ZipReader z(path);
  // The handle belongs to the archive opened by z, so z has to stay alive for as long as za is
  // used.
  zip_t* za = static_cast<zip_t*>(z.handle());
  std::vector<StoredEntry> out;
  for (const ZipEntryInfo& e : z.entries()) {
    // The checksum starts at 0 and is taken from libzip's own record below.
    StoredEntry s{e.name, e.method, e.mtime, e.opsys, e.external_attributes, 0, {}};
    zip_stat_t st;
    zip_stat_init(&st);
    EXPECT_EQ(zip_stat_index(za, e.index, ZIP_FL_ENC_RAW, &st), 0);
    s.crc = st.crc;
    s.compressed.resize(e.comp_size);
    // ZIP_FL_COMPRESSED returns the data as stored, which is why the buffer has the compressed
    // size. Comparing decompressed contents would not show whether an entry had been compressed
    // anew.
    zip_file_t* f = zip_fopen_index(za, e.index, ZIP_FL_COMPRESSED);
    EXPECT_NE(f, nullptr) << e.name;
    // EXPECT_NE reports a null handle but goes on, so the reading needs its own guard.
    if (f != nullptr) {
      EXPECT_EQ(zip_fread(f, s.compressed.data(), s.compressed.size()),
                static_cast<zip_int64_t>(s.compressed.size()));
      zip_fclose(f);
    }
    out.push_back(std::move(s));
  }
  return out;
}

// The pointer leads into the caller's vector and is valid only as long as that vector lives
// unchanged. A name that is not found gives null.
const StoredEntry* find(const std::vector<StoredEntry>& entries, std::string_view name) {
  for (const StoredEntry& e : entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::vector<std::string> names(const std::vector<StoredEntry>& entries) {
  std::vector<std::string> out;
  for (const StoredEntry& e : entries) out.push_back(e.name);
  return out;
}

// The serialised text of entry `name` of the package at `path`, re-parsed.
std::string part_text(const fs::path& path, std::string_view name) {
  // A missing entry gives a marker text, so a comparison with a real part fails with a readable
  // message and nothing empty is dereferenced.
  const std::optional<XmlDocument> doc = read_part_xml(open_package(path), name);
  return doc ? serialize(doc->root()) : "<absent>";
}

// Gives Id and Type in document order, so a test can check both which relationships exist and
// where a new one was added. An absent attribute becomes an empty string. Targets are not part of
// the result.
std::vector<std::pair<std::string, std::string>> relationships_of(const XmlDocument& rels) {
  std::vector<std::pair<std::string, std::string>> out;
  for (pugi::xml_node r : children(rels.root(), RELR + "Relationship")) {
    out.emplace_back(attr(r, NONE + "Id").value_or(""), attr(r, NONE + "Type").value_or(""));
  }
  return out;
}

std::vector<std::string> overrides_of(const XmlDocument& types) {
  std::vector<std::string> out;
  for (pugi::xml_node o : children(types.root(), CTR + "Override")) {
    out.emplace_back(attr(o, NONE + "PartName").value_or(""));
  }
  return out;
}

// Returned as a builder, not as a file, so each test can still replace, add or leave out entries
// before writing. The tests use its details: the highest comment id is 3, the image is stored
// without compression, and the entries' time differs from FIXED_TIME.
DocxBuilder sample() {
  DocxBuilder b;
  b.body("<w:p><w:r><w:t>第1章 绪论</w:t></w:r></w:p>")
      .styles(
          "<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
          "</w:style>")
      .comments("<w:comment w:id=\"3\" w:author=\"教务处\"><w:p/></w:comment>")
      .entry("word/media/image1.png", std::string(500, '\x89'), ZipMethod::stored)
      .entry("word/settings.xml", "<w:settings " + std::string(dvn::testing::DOCX_NAMESPACES) +
                                      "><w:zoom w:percent=\"100\"/></w:settings>")
      .timestamp(1600000000);
  return b;
}

TEST(Package, EditsTwoPartsAndSavesThemWithEveryOtherEntryCopiedAsStored) {
  TempDir dir;
  const fs::path src = sample().write(dir / "src.docx");
  const fs::path dst = dir / "dst.docx";
  std::string document_after;
  std::string styles_after;
  {
    Package package(src);
    // Reading first, then editing the same trees; a part only read stays
    // as it is stored.
    ASSERT_NE(package.comments(), nullptr);
    ASSERT_NE(package.styles(), nullptr);
    // The named accessor and part() must give the same tree, not two copies, or an edit made
    // through one would be missing from the other.
    EXPECT_EQ(package.styles(), package.part(STYLES_PART));
    EXPECT_EQ(text_of(first_descendant(package.document().root(), WR + "t")), "第1章 绪论");

    // edit() hands out the tree that was already read and marks the part to be written. The
    // address check below shows that no second tree is made.
    XmlDocument* document = package.edit(DOCUMENT_PART);
    ASSERT_EQ(document, &package.document());
    pugi::xml_node body = child(document->root(), WR + "body");
    set_text(append_element(append_element(append_element(body, WR + "p"), WR + "r"), WR + "t"),
             "1.1 背景");
    XmlDocument* styles = package.edit(STYLES_PART);
    set_attr(append_element(styles->root(), WR + "style"), WR + "styleId", "Heading1");

    // The expected texts are taken while the package is alive, because the trees belong to it and
    // end with the block.
    document_after = serialize(document->root());
    styles_after = serialize(styles->root());
    package.save(dst);
  }

  EXPECT_EQ(part_text(dst, DOCUMENT_PART), document_after);
  EXPECT_EQ(part_text(dst, STYLES_PART), styles_after);

  const std::vector<StoredEntry> before = stored_entries(src);
  const std::vector<StoredEntry> after = stored_entries(dst);
  // Names are compared as ordered lists, so this also checks that the entries keep their places.
  // It has to hold before the loop, which pairs entries by index.
  ASSERT_EQ(names(after), names(before));
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].name);
    if (before[i].name == DOCUMENT_PART || before[i].name == STYLES_PART) {
      // Written anew, with the record of the source's entry.
      EXPECT_EQ(after[i].method, before[i].method);
      EXPECT_EQ(after[i].mtime, before[i].mtime);
      EXPECT_EQ(after[i].external_attributes, before[i].external_attributes);
      // The new checksum proves that the edited contents arrived; the record alone would look the
      // same if the old entry had been copied.
      EXPECT_NE(after[i].crc, before[i].crc);
    } else {
      // For the other parts the whole entry must match. This includes the comments part, which was
      // read above but never edited.
      EXPECT_EQ(after[i], before[i]);
    }
  }
}

TEST(Package, ReadsEachPartOnceAndFailsOnlyWhenABrokenPartIsAskedFor) {
  TempDir dir;
  const fs::path src = sample().entry("word/footnotes.xml", "<w:footnotes").write(dir / "src.docx");
  Package package(src);  // the broken part does not stop the opening
  EXPECT_TRUE(package.has(FOOTNOTES_PART));
  EXPECT_FALSE(package.has("word/endnotes.xml"));
  EXPECT_EQ(package.part("word/endnotes.xml"), nullptr);
  EXPECT_EQ(package.edit("word/endnotes.xml"), nullptr);
  // The raw bytes can be had although they do not parse; only a request for the tree fails.
  EXPECT_EQ(package.bytes(FOOTNOTES_PART), "<w:footnotes");
  EXPECT_EQ(package.bytes("word/media/image1.png"), std::string(500, '\x89'));
  // The second attempt checks that a failed parse is not remembered as a missing or half-read
  // part: the same error, with the package's path and the part's name, must come again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    try {
      (void)package.footnotes();
      ADD_FAILURE() << "no XmlError";
    } catch (const XmlError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(base::path_utf8(src)), std::string::npos) << what;
      EXPECT_NE(what.find("word/footnotes.xml"), std::string::npos) << what;
    }
  }
  const XmlDocument* comments = package.comments();
  ASSERT_NE(comments, nullptr);
  // The same address on the second call shows that the part is not parsed again.
  EXPECT_EQ(package.comments(), comments);
  EXPECT_EQ(max_comment_id(package), 3);

  // A package without its main part opens, and fails when the main part is
  // asked for, as load() does.
  const fs::path no_main = DocxBuilder().without("word/document.xml").write(dir / "nomain.docx");
  // Opening succeeds here as well; the missing entry is reported by document(), whose reference
  // leaves no way to answer with null.
  const Package empty(no_main);
  try {
    (void)empty.document();
    ADD_FAILURE() << "no ZipError";
  } catch (const ZipError& e) {
    EXPECT_NE(std::string(e.what()).find("no entry \"word/document.xml\""), std::string::npos);
  }
}

TEST(Package, PutReplacesThePartAndAppendsNewEntriesInOrder) {
  TempDir dir;
  const fs::path src = sample().write(dir / "src.docx");
  Package package(src);
  // Reads the styles first, so that there is a tree which the put() below has to drop.
  ASSERT_NE(package.styles(), nullptr);
  package.put(STYLES_PART, dvn::testing::styles_xml("<w:style w:styleId=\"Put\"/>"));
  package.put("word/b.xml", "<b/>");
  package.put("word/a.xml", "<a/>");
  package.put("word/b.xml", "<b2/>");
  // The tree read before is dropped; the new bytes are parsed.
  EXPECT_EQ(attr(child(package.styles()->root(), WR + "style"), WR + "styleId"), "Put");
  EXPECT_EQ(package.bytes("word/a.xml"), "<a/>");
  EXPECT_TRUE(package.has("word/b.xml"));
  const fs::path dst = dir / "dst.docx";
  package.save(dst, FIXED_TIME);

  const std::vector<StoredEntry> entries = stored_entries(dst);
  std::vector<std::string> expected = names(stored_entries(src));
  // b.xml was put first and keeps that place although it was put again after a.xml: the second
  // call replaces its bytes, not its position. New entries follow those of the source.
  expected.push_back("word/b.xml");
  expected.push_back("word/a.xml");
  EXPECT_EQ(names(entries), expected);
  const ZipReader out(dst);
  EXPECT_EQ(out.read("word/b.xml"), "<b2/>");
  EXPECT_EQ(out.find("word/a.xml")->method, ZIP_CM_DEFLATE);
  EXPECT_EQ(out.find("word/a.xml")->mtime, FIXED_TIME);
  EXPECT_EQ(part_text(dst, STYLES_PART), serialize(package.styles()->root()));
}

TEST(Package, ClockFixedSaveIsByteIdenticalTwice) {
  TempDir dir;
  const fs::path src = sample().without("word/comments.xml").write(dir / "src.docx");
  std::vector<std::string> written;
  for (const char* name : {"one.docx", "two.docx"}) {
    // Each round opens the source afresh and repeats the same edits, so the comparison covers
    // adding the part, marking the comment and saving.
    Package package(src);
    XmlDocument& comments = package.add_part(COMMENTS_KIND);
    pugi::xml_node para = first_descendant(package.edit(DOCUMENT_PART)->root(), WR + "p");
    // The time is passed both to the comment, for its date, and to save(), for the entries written
    // anew. If either read the clock, the two files could differ. The package has no comments, so
    // the highest id counts as -1 and the new comment gets 0, as checked below.
    add_comment_marker(para, max_comment_id(package) + 1, "标题已居中", comments.root(),
                       DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS, FIXED_TIME);
    package.save(dir / name, FIXED_TIME);
    written.push_back(read_bytes(dir / name));
  }
  EXPECT_EQ(written[0], written[1]);

  const ZipReader out(dir / "one.docx");
  ASSERT_NE(out.find(COMMENTS_PART), nullptr);
  EXPECT_EQ(out.find(COMMENTS_PART)->mtime, FIXED_TIME);
  const XmlDocument comments = parse_xml(*out.read(COMMENTS_PART));
  const pugi::xml_node comment = child(comments.root(), WR + "comment");
  EXPECT_EQ(attr(comment, WR + "id"), "0");
  EXPECT_EQ(attr(comment, WR + "date"), detail::utc_stamp(FIXED_TIME));
}

TEST(Package, AddPartRegistersTheCommentsPartAsEnsureCommentsPartDoes) {
  using Relationships = std::vector<std::pair<std::string, std::string>>;
  const std::string other = "http://example.com/other";
  const std::string comments_rel(COMMENTS_REL);
  struct Case {
    std::string label;
    DocxBuilder source;
    std::optional<Relationships> relationships;  // expected (Id, Type); nullopt: the source's
    bool types_rewritten;
    bool rels_rewritten;
  };
  std::vector<Case> cases;
  // rId1 and rId3 are taken, so the new relationship gets rId2, the lowest free number, and is
  // added after the others.
  cases.push_back({"no comments part; ids in use are skipped",
                   sample()
                       .without("word/comments.xml")
                       .entry(DOC_RELS_PART, rels_part(relationship("rId1", other, "a.xml") +
                                                       relationship("rId3", other, "b.xml"))),
                   Relationships{{"rId1", other}, {"rId3", other}, {"rId2", comments_rel}}, true,
                   true});
  // Both registrations exist already, so neither part may be rewritten.
  cases.push_back({"registered comments part", sample(), std::nullopt, false, false});
  cases.push_back(
      {"comments relationship of another id, no override",
       sample()
           .without("word/comments.xml")
           .entry(DOC_RELS_PART, rels_part(relationship("c7", comments_rel, "comments.xml"))),
       Relationships{{"c7", comments_rel}}, true, false});
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const fs::path src = c.source.write(dir / "src.docx");

    Replacements today;
    const ZipReader z(src);
    // Serves as the reference: it registers the part through a ZipReader and leaves its results in
    // today, while add_part() works on the package's own trees. Both start from the same source.
    const XmlDocument expected_comments = ensure_comments_part(z, today);
    const Relationships source_relationships = relationships_of(*read_part_xml(z, DOC_RELS_PART));

    Package package(src);
    XmlDocument& comments = package.add_part(COMMENTS_KIND);
    EXPECT_EQ(&package.add_part(COMMENTS_KIND), &comments);  // a second call adds nothing
    EXPECT_EQ(serialize(comments.root()), serialize(expected_comments.root()));
    for (std::string_view name : {CONTENT_TYPES_PART, DOC_RELS_PART}) {
      SCOPED_TRACE(name);
      // The lookup in today is dereferenced unchecked, so ensure_comments_part must leave both
      // parts there even in the case where nothing has to be registered.
      EXPECT_EQ(serialize(package.part(name)->root()),
                serialize(parse_xml(*today.find(name)).root()));
    }
    EXPECT_EQ(relationships_of(*package.part(DOC_RELS_PART)),
              c.relationships.value_or(source_relationships));

    const fs::path dst = dir / "dst.docx";
    package.save(dst);
    const std::vector<StoredEntry> before = stored_entries(src);
    const std::vector<StoredEntry> after = stored_entries(dst);
    // Equality of the stored entries means that the part was copied. It must hold exactly when no
    // rewriting is expected, so a needless rewrite fails as much as a missing one.
    EXPECT_EQ(*find(after, CONTENT_TYPES_PART) == *find(before, CONTENT_TYPES_PART),
              !c.types_rewritten);
    EXPECT_EQ(*find(after, DOC_RELS_PART) == *find(before, DOC_RELS_PART), !c.rels_rewritten);
    for (std::string_view name : {CONTENT_TYPES_PART, DOC_RELS_PART}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(part_text(dst, name), serialize(package.part(name)->root()));
    }
    EXPECT_NE(find(after, COMMENTS_PART), nullptr);
  }
}

TEST(Package, AddPartCreatesMissingRegistryPartsInOrder) {
  TempDir dir;
  const fs::path src = DocxBuilder()
                           .body("<w:p/>")
                           .without(CONTENT_TYPES_PART)
                           .without(DOC_RELS_PART)
                           .write(dir / "src.docx");
  Package package(src);
  (void)package.add_part(COMMENTS_KIND);
  const fs::path dst = dir / "dst.docx";
  package.save(dst, FIXED_TIME);

  std::vector<std::string> expected = names(stored_entries(src));
  // The parts that describe the new one are created before it, and all three come after the
  // source's entries.
  for (std::string_view name : {CONTENT_TYPES_PART, DOC_RELS_PART, COMMENTS_PART}) {
    expected.emplace_back(name);
  }
  EXPECT_EQ(names(stored_entries(dst)), expected);
  const Package out(dst);
  EXPECT_EQ(overrides_of(*out.part(CONTENT_TYPES_PART)),
            (std::vector<std::string>{"/word/comments.xml"}));
  // With no relationships to avoid, numbering starts at rId1.
  EXPECT_EQ(
      relationships_of(*out.part(DOC_RELS_PART)),
      (std::vector<std::pair<std::string, std::string>>{{"rId1", std::string(COMMENTS_REL)}}));
  // Written with their own namespace as the default, as Word writes them.
  EXPECT_TRUE(out.bytes(CONTENT_TYPES_PART)
                  ->starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                "<Types xmlns=\"" +
                                std::string(CT_NS) + "\">"));
  EXPECT_TRUE(is(out.comments()->root(), WR + "comments"));
}

// A body of `paragraphs` paragraphs of about a hundred bytes, and one text
// of `long_text` bytes, so that a part can be made larger than the piece
// the serialiser hands over, with a text that crosses a piece's end.
std::string sized_body(std::size_t paragraphs, std::size_t long_text) {
  std::string body;
  for (std::size_t i = 0; i < paragraphs; ++i) {
    body += "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr><w:r><w:t>段落 " + std::to_string(i) +
            " &amp; text</w:t></w:r></w:p>";
    // True once for any count above zero: with 3 paragraphs the long text follows number 1, with
    // 12000 it follows number 6000. The body thus has one paragraph more than asked for.
    if (i == paragraphs / 2)
      body += "<w:p><w:r><w:t>" + std::string(long_text, 'x') + "</w:t></w:r></w:p>";
  }
  return body;
}

// `package` written through the writer's plain calls, each of `changed`
// as one text, then the comments part as a new entry.
void save_plainly(const Package& package, const std::vector<std::string_view>& changed,
                  const fs::path& dst, std::time_t now) {
  // Builds the file that save() is measured against, so it must follow the same order: the
  // source's entries in their places, then the new part. The commit comes after the last entry.
  ZipWriter out(dst);
  for (const ZipEntryInfo& e : package.archive().entries()) {
    if (std::find(changed.begin(), changed.end(), e.name) != changed.end()) {
      // Keeps the record of the source's entry while replacing its contents. The default namespace
      // depends on the part's name, since the content types and relationships parts are written
      // without a prefix.
      out.add_entry_like(e, to_doc_xml(package.part(e.name)->root(), default_namespace_of(e.name)));
    } else {
      out.copy_entry(package.archive(), e);
    }
  }
  out.add_entry(COMMENTS_PART, to_doc_xml(package.comments()->root()), now);
  out.commit();
}

TEST(Package, LargeChangedPartsAreWrittenAsTheyWouldBeInOneText) {
  struct Case {
    const char* label;
    std::size_t paragraphs;
    std::size_t long_text;
    ZipMethod method;
  };
  const Case cases[] = {
      {"small parts", 3, 10, ZipMethod::deflated},
      {"a part past the size compressed ahead", 1500, 10, ZipMethod::deflated},
      {"a part of several pieces, a text across their ends", 12000, 200000, ZipMethod::deflated},
      {"a stored part of several pieces", 12000, 200000, ZipMethod::stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const fs::path src = sample()
                             .without("word/comments.xml")
                             .body(sized_body(c.paragraphs, c.long_text))
                             .method("word/document.xml", c.method)
                             .write(dir / "src.docx");
    Package package(src);
    XmlDocument& comments = package.add_part(COMMENTS_KIND);
    XmlDocument* document = package.edit(DOCUMENT_PART);
    int id = 0;
    std::size_t n = 0;
    for (pugi::xml_node p : children(child(document->root(), WR + "body"), WR + "p")) {
      // Marks paragraphs 0, 500, 1000 and so on, to spread the changes over the part. With 12000
      // paragraphs and the long one that makes 25 comments, with 1500 it makes 4, and with 3 just
      // one.
      if (n++ % 500 != 0) continue;
      add_comment_marker(p, id++, "段落已调整", comments.root(), DEFAULT_COMMENT_AUTHOR,
                         DEFAULT_COMMENT_INITIALS, FIXED_TIME);
    }
    package.save(dir / "dst.docx", FIXED_TIME);
    // The list has to name exactly the parts that changed: two through add_part() and the main
    // part through edit(). The comments part is new, so save_plainly adds it itself. The trees are
    // serialised again after save(), which therefore must leave them as they were.
    save_plainly(package, {CONTENT_TYPES_PART, DOC_RELS_PART, DOCUMENT_PART}, dir / "plain.docx",
                 FIXED_TIME);

    const Package out(dir / "dst.docx");
    EXPECT_EQ(out.bytes(DOCUMENT_PART), to_doc_xml(document->root()));
    EXPECT_EQ(out.bytes(COMMENTS_PART), to_doc_xml(comments.root()));
    // The changed part keeps the compression method of its source entry, so a stored part stays
    // stored.
    EXPECT_EQ(out.archive().find(DOCUMENT_PART)->method,
              c.method == ZipMethod::stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
    // Records, flags and compressed bytes alike.
    EXPECT_EQ(read_bytes(dir / "dst.docx"), read_bytes(dir / "plain.docx"));
  }
}

TEST(Package, APartThatCannotBeWrittenFailsTheSaveWithItsOwnErrorAndWritesNothing) {
  struct Case {
    const char* label;
    std::size_t paragraphs;
    bool added;  // the broken tree is the new comments part, else the main part
  };
  const Case cases[] = {
      {"small main part", 3, false},
      {"main part compressed ahead", 1500, false},
      {"new comments part", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const fs::path src = sample()
                             .without("word/comments.xml")
                             .body(sized_body(c.paragraphs, 10))
                             .write(dir / "src.docx");
    Package package(src);
    XmlDocument& comments = package.add_part(COMMENTS_KIND);
    // edit() is called only when the main part is the one to break. In the other case that part
    // stays unchanged, and the error can come only from the new comments part.
    XmlDocument& broken = c.added ? comments : *package.edit(DOCUMENT_PART);
    // A name whose prefix nothing declares, as only pugixml's own calls make it.
    broken.root().append_child("q:unknown");
    // The expected message comes from serialising the same broken tree directly, so the test
    // demands that save() passes the error on without wrapping or rewording it.
    std::string expected;
    try {
      (void)to_doc_xml(broken.root());
      ADD_FAILURE() << "the tree is written";
    } catch (const XmlError& e) {
      expected = e.what();
    }
    const fs::path dst = dir / "dst.docx";
    // An existing file at the destination shows whether a failed save touches it; its old contents
    // must still be there afterwards.
    dvn::testing::write_bytes(dst, "old");
    try {
      package.save(dst, FIXED_TIME);
      ADD_FAILURE() << "no XmlError";
    } catch (const XmlError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
    EXPECT_EQ(read_bytes(dst), "old");
    std::size_t files = 0;
    for (auto it = fs::directory_iterator(dir.path()); it != fs::directory_iterator(); ++it)
      ++files;
    // Only the source and the old destination may remain. A temporary file left behind by the
    // failed save would make it three.
    EXPECT_EQ(files, 2u);
  }
}

// A package written from nothing (the reports): the parts given, in their
// order, as DEFLATE entries stamped with the save's time; the same bytes
// at each save; a folder that is missing fails as the output's, leaving
// nothing.
TEST(Package, WithoutASourceWritesThePartsGivenInTheirOrder) {
  TempDir dir;
  Package package;
  EXPECT_TRUE(package.path().empty());
  EXPECT_FALSE(package.has(DOCUMENT_PART));
  EXPECT_EQ(package.part(STYLES_PART), nullptr);
  package.put("[Content_Types].xml", "<Types/>");
  package.put(DOCUMENT_PART,
              "<w:document xmlns:w=\"" + std::string(W) + "\"><w:body/></w:document>");
  package.put("a.xml", "<a/>");
  EXPECT_TRUE(package.has("a.xml"));
  EXPECT_TRUE(is(package.document().root(), WR + "document"));
  std::vector<std::string> written;
  // Saves the same package twice, so the first save must neither use up the parts nor change them.
  for (const char* name : {"one.docx", "two.docx"}) {
    package.save(dir / name, FIXED_TIME);
    written.push_back(read_bytes(dir / name));
  }
  EXPECT_EQ(written[0], written[1]);
  const ZipReader out(dir / "one.docx");
  std::vector<std::string> entry_names;
  for (const ZipEntryInfo& e : out.entries()) {
    entry_names.push_back(e.name);
    EXPECT_EQ(e.method, ZIP_CM_DEFLATE) << e.name;
    EXPECT_EQ(e.mtime, FIXED_TIME) << e.name;
  }
  EXPECT_EQ(entry_names,
            (std::vector<std::string>{"[Content_Types].xml", std::string(DOCUMENT_PART), "a.xml"}));
  EXPECT_EQ(out.read("a.xml"), "<a/>");

  // A missing folder is reported as an error of the output and is not created on the way.
  EXPECT_THROW(package.save(dir / "missing" / "r.docx", FIXED_TIME), base::OutputError);
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(Package, SavingOverTheSourceIsRefused) {
  TempDir dir;
  const fs::path src = sample().write(dir / "src.docx");
  const std::string bytes = read_bytes(src);
  Package package(src);
  (void)package.edit(DOCUMENT_PART);
#ifdef _WIN32
  fs::create_hard_link(src, dir / "link.docx");  // a symbolic link needs a privilege there
#else
  fs::create_symlink(src, dir / "link.docx");
#endif
  // The three paths are spelled differently but lead to the same file, so comparing path texts
  // would catch only the first. The check has to find out which file a path refers to.
  for (const fs::path& dst : {src, dir / "." / "src.docx", dir / "link.docx"}) {
    SCOPED_TRACE(base::path_utf8(dst));
    try {
      package.save(dst);
      ADD_FAILURE() << "no error";
    } catch (const ZipError& e) {
      EXPECT_NE(std::string(e.what()).find("source package itself"), std::string::npos) << e.what();
    }
  }
  // The source still holds its old bytes after three refused saves, although one of its parts had
  // been opened for editing.
  EXPECT_EQ(read_bytes(src), bytes);
  std::size_t files = 0;
  for (auto it = fs::directory_iterator(dir.path()); it != fs::directory_iterator(); ++it) ++files;
  // The source and the link are the only files, so no attempt left a partial one behind.
  EXPECT_EQ(files, 2u);
}

}  // namespace
}  // namespace dvn::docxutils
