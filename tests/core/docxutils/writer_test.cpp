/*
 * Exercises the road by which comments get into a .docx package. ensure_comments_part registers
 * the comments part in a Replacements map, max_comment_id or NewCommentIds supplies ids,
 * add_comment_marker edits a paragraph and the comments tree together, and write_docx_files copies
 * the source with the map's texts swapped in. Most tests take one step alone, on packages built in
 * a temporary folder; the last runs the steps in order and loads the result. Order matters there:
 * both edited trees must be serialized into the map before the write, because the map holds texts
 * and not live trees.
 */
#include "dvn/core/docxutils/writer.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::docxutils {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using dvn::testing::xml_equal;
using dvn::testing::ZipMethod;

constexpr std::string_view WNS =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
// The declaration expected in front of a serialized part, closing newline included. Tests compare
// it as plain text, so a different quote, attribute order or line ending in the writer fails them.
constexpr std::string_view DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr NsBrace RELR{REL_NS};
// Unprefixed XML attributes belong to no namespace even under a default xmlns, so Id, Type and
// Target are looked up through this empty one while their elements use RELR.
constexpr NsBrace NONE{""};

// The id goes in as raw attribute text, which lets the cases pass "x", "" or numbers too big for
// any integer type. The w prefix is not declared here, so the result only parses inside an element
// that declares it.
std::string comment(std::string_view id) {
  return "<w:comment w:id=\"" + std::string(id) +
         "\" w:author=\"A\"><w:p><w:r><w:t>c</w:t></w:r></w:p></w:comment>";
}

// The children of a paragraph as short words: "pPr", "start:0", "end:0",
// "ref:0" (the reference run; "ref:0@S" when it is in character style S),
// "r".
std::vector<std::string> layout(pugi::xml_node para) {
  std::vector<std::string> out;
  for (pugi::xml_node c : element_children(para)) {
    std::string name(local_name(c));
    // The id is dereferenced unchecked: layout is only for paragraphs whose range marks and
    // references all carry w:id.
    if (name == "commentRangeStart") name = "start:" + std::string(*attr(c, WR + "id"));
    if (name == "commentRangeEnd") name = "end:" + std::string(*attr(c, WR + "id"));
    // A reference run is known by what it holds, not by its own name: the word "r" it would have
    // had is replaced, while other runs keep it.
    if (pugi::xml_node ref = child(c, WR + "commentReference")) {
      name = "ref:" + std::string(*attr(ref, WR + "id"));
      // A run without a character style has no value here and stays plain "ref:0", so a style that
      // appears or goes missing changes the word.
      if (const std::optional<std::string_view> style =
              attr(child(child(c, WR + "rPr"), WR + "rStyle"), WR + "val")) {
        name += "@" + std::string(*style);
      }
    }
    out.push_back(name);
  }
  return out;
}

// Names come in the order of the reader's entry list, so comparing two such lists checks sequence
// as well as presence.
std::vector<std::string> entry_names(const ZipReader& z) {
  std::vector<std::string> names;
  for (const ZipEntryInfo& e : z.entries()) names.push_back(e.name);
  return names;
}

// Counts the direct entries of the folder, links included. Comparing the number before and after a
// write shows whether a temporary file was left behind.
std::size_t file_count(const fs::path& dir) {
  std::size_t n = 0;
  for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

// --- Replacements ------------------------------------------------------------

TEST(Replacements, KeepsFirstInsertionOrder) {
  Replacements r;
  r.set("b", "1");
  r.set("a", "2");
  // Setting an existing key replaces its value but not its position: "b" ends as "3" and still
  // comes before "a". The order of appended parts in a written package rests on this.
  r.set("b", "3");
  std::vector<std::pair<std::string, std::string>> seen(r.begin(), r.end());
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"b", "3"}, {"a", "2"}}));
  EXPECT_EQ(*r.find("b"), "3");
  EXPECT_EQ(r.find("c"), nullptr);
}

// --- write_docx_files ----------------------------------------------------------

TEST(WriteDocxFiles, EmptyMapCopiesEveryEntryWithItsRecord) {
  TempDir dir;
  // The image is stored and made of bytes that are not valid UTF-8, so recompressing it or
  // treating it as text would show. The fixed timestamp makes an entry stamped with the current
  // time differ from its source.
  const fs::path src =
      DocxBuilder()
          .body("<w:p><w:r><w:t>正文</w:t></w:r></w:p>")
          .styles("<w:style w:styleId=\"a\"/>")
          .entry("word/media/image1.png", std::string(300, '\x89'), ZipMethod::stored)
          .timestamp(1600000000)
          .write(dir / "src.docx");
  const fs::path dst = dir / "dst.docx";
  write_docx_files(src, dst, {});

  ZipReader a(src), b(dst);
  // Fatal on purpose: the loop below uses one index for both packages, which is only valid when
  // the lists match.
  ASSERT_EQ(entry_names(b), entry_names(a));
  for (std::size_t i = 0; i < a.entries().size(); ++i) {
    SCOPED_TRACE(a.entries()[i].name);
    EXPECT_EQ(b.entries()[i].method, a.entries()[i].method);
    EXPECT_EQ(b.entries()[i].mtime, a.entries()[i].mtime);
    EXPECT_EQ(b.entries()[i].external_attributes, a.entries()[i].external_attributes);
    EXPECT_EQ(b.read(b.entries()[i]), a.read(a.entries()[i]));
  }
}

TEST(WriteDocxFiles, ReplacesInPlaceAndAppendsNewPartsInMapOrder) {
  TempDir dir;
  const fs::path src =
      DocxBuilder().body("<w:p/>").stored().timestamp(1600000000).write(dir / "src.docx");
  Replacements parts;
  // Footnotes are set before comments, against alphabetical order, so the appended entries reveal
  // whether the map's order is kept. The document part between them already exists in the source
  // and must not move.
  parts.set("word/footnotes.xml", "<f/>");
  parts.set("word/document.xml", "<d/>");
  parts.set("word/comments.xml", "<c/>");
  const fs::path dst = dir / "dst.docx";
  write_docx_files(src, dst, parts);

  ZipReader a(src), b(dst);
  std::vector<std::string> expected = entry_names(a);
  expected.push_back("word/footnotes.xml");
  expected.push_back("word/comments.xml");
  EXPECT_EQ(entry_names(b), expected);
  EXPECT_EQ(b.read("word/document.xml"), "<d/>");
  // A replaced part takes new bytes but keeps its entry's method and time. The source is built
  // with stored(), so a writer that falls back to deflate for replaced parts is caught here.
  EXPECT_EQ(b.find("word/document.xml")->method, a.find("word/document.xml")->method);
  EXPECT_EQ(b.find("word/document.xml")->mtime, a.find("word/document.xml")->mtime);
  EXPECT_EQ(b.read("word/comments.xml"), "<c/>");
  // A part the source lacks has no record to inherit and is deflated, even though the source was
  // built stored.
  EXPECT_EQ(b.find("word/comments.xml")->method, ZIP_CM_DEFLATE);

  // The short form for a single changed part: the text given lands in word/document.xml.
  write_docx(src, dir / "doc.docx", "<only/>");
  EXPECT_EQ(ZipReader(dir / "doc.docx").read("word/document.xml"), "<only/>");
}

// One way for a write to fail. The setup is a function because its files must go into the
// temporary folder that the loop creates afresh for each case.
struct FailureCase {
  std::string name;
  // Prepares the source and returns (source, destination).
  std::function<std::pair<fs::path, fs::path>(const TempDir&)> setup;
  // Text that must occur somewhere in the exception's message, such as the name of the damaged
  // part.
  std::string message_part;
};

TEST(WriteDocxFiles, FailuresAreClearAndLeaveNoFileAtTheDestination) {
  // A valid source for the cases whose fault lies in the destination. Those capture it by
  // reference, which holds because they run before this test returns.
  auto good = [](const TempDir& d) {
    return DocxBuilder().body("<w:p><w:r><w:t>x</w:t></w:r></w:p>").write(d / "src.docx");
  };
  const std::vector<FailureCase> cases = {
      {"source missing", [](const TempDir& d) { return std::pair(d / "none.docx", d / "o.docx"); },
       "no such file"},
      {"source not a ZIP",
       [](const TempDir& d) {
         return std::pair(dvn::testing::write_bytes(d / "src.docx", "plain text, no archive"),
                          d / "o.docx");
       },
       "not a ZIP"},
      {"damaged entry in the middle",
       [](const TempDir& d) {
         // The damage swaps one byte for another, so sizes and offsets stay right and only the
         // checksum disagrees. The entry has to be stored for the text to appear literally in the
         // archive. Another entry follows it, so the failure does not fall on the last one.
         DocxBuilder b;
         b.body("<w:p/>").entry("word/styles.xml", "<w:styles>AAAAAAAAAA</w:styles>",
                                ZipMethod::stored);
         b.entry("word/settings.xml", "<w:settings/>");
         std::string bytes = dvn::testing::replace_bytes(b.bytes(), "AAAAAAAAAA", "AAAABAAAAA");
         return std::pair(dvn::testing::write_bytes(d / "src.docx", bytes), d / "o.docx");
       },
       "word/styles.xml"},
      {"entry named twice",
       [](const TempDir& d) {
         DocxBuilder b;
         b.entry("word/partA.xml", "<a/>").entry("word/partB.xml", "<b/>");
         // Both names are equally long, so renaming inside the finished bytes yields a second
         // word/partA.xml without shifting any offset.
         std::string bytes = dvn::testing::replace_bytes(b.bytes(), "partB", "partA");
         return std::pair(dvn::testing::write_bytes(d / "src.docx", bytes), d / "o.docx");
       },
       "word/partA.xml"},
      {"destination folder missing",
       [&](const TempDir& d) { return std::pair(good(d), d / "missing" / "o.docx"); },
       "does not exist"},
      {"destination is the source",
       [&](const TempDir& d) { return std::pair(good(d), d / "." / "src.docx"); },
       "source package itself"},
      {"destination links to the source",
       [&](const TempDir& d) {
         // The link has another name but leads to the same file, so comparing the two paths as
         // text would not notice that the write is aimed at its own source.
         fs::path src = good(d);
#ifdef _WIN32
         fs::create_hard_link(src, d / "link.docx");  // a symbolic link needs a privilege
#else
         fs::create_symlink(src, d / "link.docx");
#endif
         return std::pair(src, d / "link.docx");
       },
       "source package itself"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto [src, dst] = c.setup(dir);
    // symlink_status looks at the link itself instead of following it, so a link at the
    // destination counts as existing in its own right, both here and in the check afterwards.
    const bool dst_existed = fs::exists(fs::symlink_status(dst));
    // Counted after the setup, so the files of the case itself belong to the baseline.
    const std::size_t files_before = file_count(dir.path());
    // Empty when the source does not exist; the comparison at the end of the loop is then skipped.
    const std::string src_bytes = fs::exists(src) ? dvn::testing::read_bytes(src) : "";
    try {
      write_docx_files(src, dst, {});
      // Records the failure without leaving the test, so the checks on the files below and the
      // remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
      // A source that cannot be read is the input's fault; a destination
      // that cannot be written is the output's, never a damaged document.
      const bool output_side = std::string_view(c.name) == "destination folder missing";
      // A cast of a pointer gives null on a mismatch instead of throwing. Together the two checks
      // demand exactly one of the types: for the missing folder OutputError and not ZipError, for
      // the others the reverse.
      EXPECT_EQ(dynamic_cast<const base::OutputError*>(&e) != nullptr, output_side) << e.what();
      EXPECT_EQ(dynamic_cast<const ZipError*>(&e) != nullptr, !output_side) << e.what();
    }
    EXPECT_EQ(fs::exists(fs::symlink_status(dst)), dst_existed);
    // Catches leftovers under any name, such as a half-written temporary file beside the
    // destination.
    EXPECT_EQ(file_count(dir.path()), files_before);
    if (!src_bytes.empty()) {
      EXPECT_EQ(dvn::testing::read_bytes(src), src_bytes);
    }
  }
}

TEST(WriteDocxFiles, DamagedSourceLeavesAnExistingDestinationUntouched) {
  TempDir dir;
  DocxBuilder b;
  b.entry("word/styles.xml", "<w:styles>AAAAAAAAAA</w:styles>", ZipMethod::stored);
  // Again one byte of a stored entry changes, here the last of the run, so the package opens like
  // a normal one but the entry's content fails its checksum.
  const fs::path src = dvn::testing::write_bytes(
      dir / "src.docx", dvn::testing::replace_bytes(b.bytes(), "AAAAAAAAAA", "AAAAAAAAAB"));
  const fs::path dst = dvn::testing::write_bytes(dir / "dst.docx", "earlier result");
  EXPECT_THROW(write_docx_files(src, dst, {}), ZipError);
  // The earlier result must survive whole, so the destination may not be opened for writing or
  // removed until the source has been read through.
  EXPECT_EQ(dvn::testing::read_bytes(dst), "earlier result");
  // Two files: the source and the old destination, with no temporary file besides.
  EXPECT_EQ(file_count(dir.path()), 2u);
}

// --- part texts ----------------------------------------------------------------

TEST(ToDocXml, NewCommentsRootIsSelfClosedWithItsNamespace) {
  XmlDocument doc;
  doc.create_root(WR + "comments");
  EXPECT_EQ(to_doc_xml(doc.root()), std::string(DECL) + "<w:comments " + std::string(WNS) + "/>");
}

TEST(MaxCommentId, TakesTheLargestIntegerId) {
  struct Case {
    std::optional<std::string> comments;  // inside w:comments; nullopt: no part
    std::int64_t expected;
  };
  // The result never falls below -1, so adding one gives 0 as the first id of a package without
  // usable comments. That is why "-4" yields -1. The id 9 sits in a comment nested in a paragraph;
  // only direct children of the root count, which leaves 2.
  const std::vector<Case> cases = {
      {std::nullopt, -1},
      {"", -1},
      {comment("0") + comment("7") + comment("3"), 7},
      {comment("5") + comment("x"), 5},
      {comment("-4") + "<w:comment/>", -1},
      {"<w:p><w:comment w:id=\"9\"/></w:p>" + comment("2"), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comments.value_or("(no part)"));
    TempDir dir;
    DocxBuilder b;
    if (c.comments) b.comments(*c.comments);
    EXPECT_EQ(max_comment_id(ZipReader(b.write(dir / "t.docx"))), c.expected);
  }
}

// New ids follow the highest id that Word can read (0 to 2^31 - 1), and
// wrap to the lowest free ones when that is the last; ids out of range, of
// any size, neither count nor are given.
TEST(NewCommentIds, StayBetweenZeroAndTwoToTheThirtyFirstLessOne) {
  struct Case {
    std::optional<std::string> comments;  // inside w:comments; nullopt: no part
    std::vector<std::int64_t> expected;   // the first ids given
  };
  // With 2147483646 in use the next id is 2147483647, then counting wraps to 0 and 1. With
  // 2147483647, 0 and 2 in use it wraps at once and skips the taken ones: 1, 3, 4. An id of
  // 2147483648 is out of range and ignored, so 4 leads to 5. Leading zeros do not matter:
  // "0000012" is 12 and gives 13.
  const std::vector<Case> cases = {
      {std::nullopt, {0, 1, 2}},
      {comment("0") + comment("7") + comment("3"), {8, 9}},
      {comment("5") + comment("x") + comment("-4") + comment(""), {6, 7}},
      {comment("2147483646"), {2147483647, 0, 1}},
      {comment("2147483647") + comment("0") + comment("2"), {1, 3, 4}},
      {comment("2147483648") + comment("4"), {5, 6}},
      {comment("9223372036854775807") + comment("1"), {2, 3}},
      {comment("100000000000000000000000") + comment("0"), {1, 2}},
      {comment("0000012"), {13}},
      {"<w:p><w:comment w:id=\"9\"/></w:p>" + comment("2"), {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comments.value_or("(no part)"));
    TempDir dir;
    DocxBuilder b;
    if (c.comments) b.comments(*c.comments);
    const Package package(b.write(dir / "t.docx"));
    NewCommentIds ids(package.comments());
    std::vector<std::int64_t> given;
    // One object answers all calls of a case, since it has to remember what it has given: nothing
    // is written back to the package between calls.
    for (std::size_t i = 0; i < c.expected.size(); ++i) given.push_back(ids.next());
    EXPECT_EQ(given, c.expected);
  }
}

TEST(EnsureDocRelsComments, ChoosesTheSmallestFreeId) {
  struct Case {
    std::vector<std::string> ids;
    std::string expected;
  };
  // A gap is filled before the numbers grow: with 1 to 7 and 9 taken the answer is rId8. Ids must
  // match exactly to occupy a number, so "rId01", "RID1" and "rId1x" leave rId1 free.
  const std::vector<Case> cases = {
      {{"rId1", "rId2", "rId3", "rId4", "rId5", "rId6", "rId7", "rId9"}, "rId8"},
      {{"rId2", "rId3"}, "rId1"},
      {{"rId01", "image1", "RID1", "rId1x"}, "rId1"},
      {{}, "rId1"},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    pugi::xml_node root = doc.create_root(RELR + "Relationships");
    for (const std::string& id : c.ids) {
      pugi::xml_node r = append_element(root, RELR + "Relationship");
      set_attr(r, NONE + "Id", id);
      // Any type but the comments one will do; with that, the function would return the existing
      // relationship and never choose an id.
      set_attr(r, NONE + "Type", "http://example.com/other");
    }
    EXPECT_EQ(ensure_doc_rels_comments(root), c.expected);
    std::vector<pugi::xml_node> rels = children(root, RELR + "Relationship");
    ASSERT_EQ(rels.size(), c.ids.size() + 1);
    std::vector<std::pair<std::string, std::string>> added;
    // Collected as an ordered list of raw names, so an additional attribute, a prefix or another
    // order fails the comparison.
    for (pugi::xml_attribute a : attributes(rels.back())) added.emplace_back(a.name(), a.value());
    EXPECT_EQ(
        added,
        (std::vector<std::pair<std::string, std::string>>{
            {"Id", c.expected}, {"Type", std::string(COMMENTS_REL)}, {"Target", "comments.xml"}}));
  }
}

TEST(EnsureDocRelsComments, ExistingCommentsRelationshipIsKept) {
  const std::string head = "<Relationships xmlns=\"" + std::string(REL_NS) + "\">";
  const std::string type = "Type=\"" + std::string(COMMENTS_REL) + "\" Target=\"comments.xml\"/>";
  // The existing relationship is found by its type, and its id comes back as it stands: "c7" does
  // not have to look like rId1.
  XmlDocument with_id =
      parse_xml(head + "<Relationship Id=\"rId1\" Type=\"x\"/><Relationship Id=\"c7\" " + type +
                "</Relationships>");
  EXPECT_EQ(ensure_doc_rels_comments(with_id.root()), "c7");
  EXPECT_EQ(element_children(with_id.root()).size(), 2u);

  // A comments relationship with an empty Id gives nullopt, and no second one is added beside it.
  // Callers must therefore be ready for no id at all.
  XmlDocument without_id = parse_xml(head + "<Relationship Id=\"\" " + type + "</Relationships>");
  EXPECT_EQ(ensure_doc_rels_comments(without_id.root()), std::nullopt);
  EXPECT_EQ(element_children(without_id.root()).size(), 1u);
}

TEST(EnsureContentTypesComments, AddsTheOverrideOnce) {
  const std::string head = "<Types xmlns=\"" + std::string(CT_NS) + "\">";
  // The existing override differs from the wanted name only in the case of one letter and is not
  // taken for it, so the new one is still added, at the end of the root.
  XmlDocument ct =
      parse_xml(head + "<Override PartName=\"/word/Comments.xml\" ContentType=\"x\"/>" +
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
  ensure_content_types_comments(ct.root());
  // The second call has to recognise the override added by the first; the expected tree holds it
  // once.
  ensure_content_types_comments(ct.root());
  const XmlDocument expected =
      parse_xml(head + "<Override PartName=\"/word/Comments.xml\" ContentType=\"x\"/>" +
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
                "<Override PartName=\"/word/comments.xml\" ContentType=\"" +
                std::string(COMMENTS_CT) + "\"/></Types>");
  EXPECT_TRUE(xml_equal(expected.root(), ct.root()));
}

// --- ensure_comments_part --------------------------------------------------------

TEST(EnsureCommentsPart, RegistersTheCommentsPartOfASourceWithoutOne) {
  TempDir dir;
  const fs::path src = DocxBuilder().body("<w:p/>").write(dir / "src.docx");
  ZipReader z(src);
  Replacements parts;
  XmlDocument comments = ensure_comments_part(z, parts);
  EXPECT_TRUE(is(comments.root(), WR + "comments"));
  EXPECT_TRUE(element_children(comments.root()).empty());
  // The tree is returned but its text is not put into the map. The caller fills the tree and
  // stores it; without that step the package would register a part it does not contain.
  EXPECT_FALSE(parts.contains("word/comments.xml"));

  ASSERT_TRUE(parts.contains("[Content_Types].xml"));
  const std::string& ct = *parts.find("[Content_Types].xml");
  // rfind with position 0 can only match at the very start, which makes this a starts-with test.
  EXPECT_EQ(ct.rfind(std::string(DECL) + "<Types xmlns=\"" + std::string(CT_NS) + "\">", 0), 0u);
  const XmlDocument types = parse_xml(ct);
  const XmlDocument added = parse_xml("<Override xmlns=\"" + std::string(CT_NS) +
                                      "\" PartName=\"/word/comments.xml\" ContentType=\"" +
                                      std::string(COMMENTS_CT) + "\"/>");
  EXPECT_TRUE(xml_equal(added.root(), element_children(types.root()).back()));

  ASSERT_TRUE(parts.contains("word/_rels/document.xml.rels"));
  XmlDocument rels = parse_xml(*parts.find("word/_rels/document.xml.rels"));
  // Counts all matches instead of stopping at the first, so a double registration fails too.
  int found = 0;
  for (pugi::xml_node r : children(rels.root(), RELR + "Relationship")) {
    if (attr(r, NONE + "Type") == COMMENTS_REL) {
      ++found;
      EXPECT_EQ(attr(r, NONE + "Target"), "comments.xml");
    }
  }
  EXPECT_EQ(found, 1);
}

TEST(EnsureCommentsPart, RegisteredSourceGetsNoSecondRegistration) {
  TempDir dir;
  const fs::path src = DocxBuilder().body("<w:p/>").comments(comment("3")).write(dir / "src.docx");
  ZipReader z(src);
  Replacements parts;
  XmlDocument comments = ensure_comments_part(z, parts);
  EXPECT_EQ(children(comments.root(), WR + "comment").size(), 1u);
  for (std::string_view name : {"[Content_Types].xml", "word/_rels/document.xml.rels"}) {
    SCOPED_TRACE(name);
    // Compared as trees, because the text in the map may be formatted unlike the source. The
    // unchecked find also shows that both parts are in the map even when nothing had to be added.
    XmlDocument before = parse_xml(*z.read(name));
    XmlDocument after = parse_xml(*parts.find(name));
    EXPECT_TRUE(xml_equal(before.root(), after.root()));
  }
}

TEST(EnsureCommentsPart, ParsesAStoredCommentsTextAnewOnEachCall) {
  TempDir dir;
  const fs::path src = DocxBuilder().body("<w:p/>").comments(comment("1")).write(dir / "src.docx");
  ZipReader z(src);
  Replacements parts;
  // The stored text holds two comments and the source's part only one, so the count alone tells
  // which of them was parsed.
  parts.set("word/comments.xml", "<w:comments " + std::string(WNS) + ">" + comment("4") +
                                     comment("5") + "</w:comments>");
  XmlDocument first = ensure_comments_part(z, parts);
  const Replacements after_first = parts;
  EXPECT_EQ(children(first.root(), WR + "comment").size(), 2u);
  // This edit stays in the returned tree. The next call reads the stored text again and finds two
  // comments, not three, so changes not serialized back into the map are lost.
  append_element(first.root(), WR + "comment");

  XmlDocument second = ensure_comments_part(z, parts);
  EXPECT_EQ(children(second.root(), WR + "comment").size(), 2u);
  for (std::string_view name : {"[Content_Types].xml", "word/_rels/document.xml.rels"}) {
    EXPECT_EQ(*parts.find(name), *after_first.find(name));
  }

  // An unusable stored text gives way to the source's part.
  parts.set("word/comments.xml", "<w:comments");
  XmlDocument third = ensure_comments_part(z, parts);
  std::vector<pugi::xml_node> from_source = children(third.root(), WR + "comment");
  ASSERT_EQ(from_source.size(), 1u);
  EXPECT_EQ(attr(from_source[0], WR + "id"), "1");
  // The broken text is passed over but not removed. Unless the caller stores a new text under this
  // name, it is what would be written.
  EXPECT_EQ(*parts.find("word/comments.xml"), "<w:comments");
}

// --- add_comment_marker ------------------------------------------------------------

TEST(AddCommentMarker, PlacesRangeAndReference) {
  struct Case {
    std::string para;  // inner XML of the w:p
    std::vector<std::string> expected;
  };
  // The range opens after w:pPr, which the schema wants as the paragraph's first child, or at the
  // very front if there is none. The end mark and the reference run go last. In an empty paragraph
  // the range encloses nothing, and white space between the children does not disturb the places.
  const std::vector<Case> cases = {
      {"", {"start:4", "end:4", "ref:4"}},
      {"<w:r><w:t>a</w:t></w:r>", {"start:4", "r", "end:4", "ref:4"}},
      {"<w:pPr/>", {"pPr", "start:4", "end:4", "ref:4"}},
      {"<w:pPr/><w:r><w:t>a</w:t></w:r>", {"pPr", "start:4", "r", "end:4", "ref:4"}},
      {"\n  <w:pPr/>\n  <w:r><w:t>a</w:t></w:r>\n", {"pPr", "start:4", "r", "end:4", "ref:4"}},
      {"<w:bookmarkStart/><w:r/>", {"start:4", "bookmarkStart", "r", "end:4", "ref:4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.para);
    XmlDocument doc = parse_xml("<w:p " + std::string(WNS) + ">" + c.para + "</w:p>");
    XmlDocument comments;
    comments.create_root(WR + "comments");
    add_comment_marker(doc.root(), 4, "t", comments.root());
    EXPECT_EQ(layout(doc.root()), c.expected);
  }
}

TEST(AddCommentMarker, SecondCommentOnTheSameParagraph) {
  XmlDocument doc =
      parse_xml("<w:p " + std::string(WNS) + "><w:pPr/><w:r><w:t>a</w:t></w:r></w:p>");
  XmlDocument comments;
  comments.create_root(WR + "comments");
  add_comment_marker(doc.root(), 0, "first", comments.root());
  // The defaults are spelled out only to reach the last parameter, the character style of the
  // reference run, which layout shows as "@ad".
  add_comment_marker(doc.root(), 1, "second", comments.root(), DEFAULT_COMMENT_AUTHOR,
                     DEFAULT_COMMENT_INITIALS, std::time(nullptr), "ad");
  // The new start again goes right after w:pPr, in front of the older start, and the new end goes
  // last. The second range thus encloses the first, and each reference directly follows its own
  // end mark.
  EXPECT_EQ(layout(doc.root()), (std::vector<std::string>{"pPr", "start:1", "start:0", "r", "end:0",
                                                          "ref:0", "end:1", "ref:1@ad"}));
  std::vector<pugi::xml_node> cs = children(comments.root(), WR + "comment");
  ASSERT_EQ(cs.size(), 2u);
  EXPECT_EQ(attr(cs[0], WR + "id"), "0");
  EXPECT_EQ(attr(cs[1], WR + "id"), "1");
}

TEST(AddCommentMarker, CommentCarriesRecordAndTextInUtc) {
  // A clock eight hours ahead of UTC: a local-time stamp would be off.
  // (Windows reads its time zone from the system, not from TZ.)
#ifndef _WIN32
  const char* old_tz = std::getenv("TZ");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::optional<std::string> saved =
      old_tz ? std::optional<std::string>(old_tz) : std::nullopt;
  // POSIX counts the offset westward from UTC, so -8 means eight hours east. The new value takes
  // effect through tzset.
  setenv("TZ", "XST-8", 1);
  tzset();
#endif

  XmlDocument doc = parse_xml("<w:p " + std::string(WNS) + "/>");
  XmlDocument comments;
  comments.create_root(WR + "comments");
  const std::time_t before = std::time(nullptr);
  add_comment_marker(doc.root(), 12, "  两端有空格\n第二行 ", comments.root());
  add_comment_marker(doc.root(), 13, "x", comments.root(), "Dorvane·提示", "TS");
  const std::time_t after = std::time(nullptr);

#ifndef _WIN32
  // The zone is put back before the first ASSERT, since a failing ASSERT returns at once and would
  // leave the changed zone to the tests that follow.
  if (saved) {
    setenv("TZ", saved->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
#endif

  std::vector<pugi::xml_node> cs = children(comments.root(), WR + "comment");
  ASSERT_EQ(cs.size(), 2u);
  std::vector<std::string> names;
  for (pugi::xml_attribute a : attributes(cs[0])) names.push_back(a.name());
  EXPECT_EQ(names, (std::vector<std::string>{"w:id", "w:author", "w:date", "w:initials"}));
  EXPECT_EQ(attr(cs[0], WR + "id"), "12");
  EXPECT_EQ(attr(cs[0], WR + "author"), "Dorvane");
  EXPECT_EQ(attr(cs[0], WR + "initials"), "DRVN");
  EXPECT_EQ(attr(cs[1], WR + "author"), "Dorvane·提示");
  EXPECT_EQ(attr(cs[1], WR + "initials"), "TS");

  const std::string date(*attr(cs[0], WR + "date"));
  // The form 2000-02-29T00:00:00Z has 20 characters. The length is checked separately because
  // sscanf counts only its six conversions and would overlook trailing text.
  ASSERT_EQ(date.size(), 20u) << date;
  std::tm tm{};
  ASSERT_EQ(std::sscanf(date.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &tm.tm_year, &tm.tm_mon,
                        &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec),
            6)
      << date;
  // std::tm counts years from 1900 and months from 0, whereas the stamp holds the calendar
  // numbers.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
#ifdef _WIN32
  const std::time_t stamped = _mkgmtime(&tm);
#else
  // timegm reads the fields as UTC; mktime would apply the local zone and hide or create the very
  // shift this test looks for.
  const std::time_t stamped = timegm(&tm);
#endif
  // The stamp has whole seconds, as do both clock readings, so the bounds are inclusive.
  EXPECT_GE(stamped, before) << date;
  EXPECT_LE(stamped, after) << date;
  EXPECT_EQ(detail::utc_stamp(0), "1970-01-01T00:00:00Z");
  // A leap day in a century year: 2000 is divisible by 400 and so has a February 29.
  EXPECT_EQ(detail::utc_stamp(951782400), "2000-02-29T00:00:00Z");

  std::vector<pugi::xml_node> body = element_children(cs[0]);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_TRUE(is(body[0], WR + "p"));
  std::vector<pugi::xml_node> runs = element_children(body[0]);
  ASSERT_EQ(runs.size(), 1u);
  std::vector<pugi::xml_node> texts = element_children(runs[0]);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(is(texts[0], WR + "t"));
  // Without xml:space="preserve" a reader may drop the spaces at both ends of the text.
  EXPECT_EQ(attr(texts[0], XMLR + "space"), "preserve");
  // The line break stays a character inside the single w:t; the text is not split into several
  // runs or paragraphs.
  EXPECT_EQ(text_of(texts[0]), "  两端有空格\n第二行 ");
}

// --- the whole road ------------------------------------------------------------------

TEST(WriteDocxFiles, CommentsSurviveARoundTrip) {
  TempDir dir;
  const fs::path src = DocxBuilder()
                           .body(
                               "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>第一章 "
                               "绪论</w:t></w:r></w:p><w:p><w:r><w:t>正文。</w:t></w:r></w:p>")
                           .comments(comment("6"))
                           .write(dir / "src.docx");
  const fs::path dst = dir / "out.docx";
  {
    // The reader belongs to this inner block, so it is gone before the result is loaded and
    // compared.
    ZipReader z(src);
    XmlDocument document = parse_xml(*z.read("word/document.xml"));
    Replacements parts;
    XmlDocument comments = ensure_comments_part(z, parts);
    // The source already has comment 6, so the two new ones become 7 and 8. The source's own
    // comment must keep its id, as its text is carried over in the same tree.
    std::int64_t id = max_comment_id(z) + 1;
    std::vector<pugi::xml_node> paras = descendants(document.root(), WR + "p");
    ASSERT_EQ(paras.size(), 2u);
    add_comment_marker(paras[0], id++, "标题已居中", comments.root());
    add_comment_marker(paras[1], id++, "正文已缩进", comments.root());
    parts.set("word/comments.xml", to_doc_xml(comments.root()));
    parts.set("word/document.xml", to_doc_xml(document.root()));
    write_docx_files(src, dst, parts);
  }

  LoadedDocx loaded = load(dst);
  const ZipReader& out = loaded.package;
  // The source has a comments part, so every changed part is replaced in its place and no entry is
  // appended.
  EXPECT_EQ(entry_names(out), entry_names(ZipReader(src)));
  std::vector<ParagraphRecord> records = paragraphs(loaded.root());
  ASSERT_EQ(records.size(), 2u);
  // Range marks and reference runs must add nothing to the text of a paragraph as it is read back.
  EXPECT_EQ(records[0].text, "第一章 绪论");
  EXPECT_EQ(records[1].text, "正文。");
  std::vector<pugi::xml_node> paras = descendants(loaded.root(), WR + "p");
  EXPECT_EQ(layout(paras[0]), (std::vector<std::string>{"pPr", "start:7", "r", "end:7", "ref:7"}));
  EXPECT_EQ(layout(paras[1]), (std::vector<std::string>{"start:8", "r", "end:8", "ref:8"}));

  XmlDocument comments = parse_xml(*out.read("word/comments.xml"));
  std::vector<std::pair<std::string, std::string>> found;
  for (pugi::xml_node c : children(comments.root(), WR + "comment")) {
    found.emplace_back(*attr(c, WR + "id"), text_of(first_descendant(c, WR + "t")));
  }
  // The old comment comes first with its text "c" from the helper, then the new ones in the order
  // they were added.
  EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                       {"6", "c"}, {"7", "标题已居中"}, {"8", "正文已缩进"}}));
}

}  // namespace
}  // namespace dvn::docxutils
