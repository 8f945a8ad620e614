/*
 * Checks how .docx files are opened, how their XML parts are read, and how styles are extracted,
 * using small packages written to a temporary folder. A test typically describes a package with
 * DocxBuilder, writes it, passes the path to the reader under test, and checks either the parsed
 * nodes or the text of the exception. One table of malformed packages feeds two tests: the main
 * loader runs through the whole table, the style readers only through the cases that stop a
 * package from opening. ZIP faults are expected as ZipError and XML faults as XmlError. The last
 * tests check the builder itself, since the others rely on its entry order, defaults and
 * overrides.
 */
#include "dvn/core/docxutils/package.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "dvn/base/paths.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::DocxBuilder;
using dvn::testing::replace_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;
using dvn::testing::write_zip;
using dvn::testing::ZipMethod;

::testing::AssertionResult contains(std::string_view text, std::string_view part) {
  // Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print both strings.
  // The success result carries no text, so a failed EXPECT_FALSE shows just the expression.
  if (text.find(part) != std::string_view::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" lacks \"" << part << "\"";
}

// The marker keeps a missing attribute distinct from an empty one: the first gives "<absent>", the
// second "".
std::string attr_text(pugi::xml_node node, QName name) {
  return std::string(attr(node, name).value_or("<absent>"));
}

// --- load ------------------------------------------------------------------

TEST(Load, ReturnsTheOpenPackageAndTheDocumentRoot) {
  TempDir dir;
  // The package gets a comments part and a media entry besides the main part, so that the checks
  // after the move have something to read that load did not return as the document root.
  const auto path = DocxBuilder()
                        .body("<w:p><w:r><w:t>第1章 绪论</w:t></w:r></w:p>")
                        .comments("<w:comment w:id=\"0\"><w:p/></w:comment>")
                        .entry("word/media/image1.png", "\x89PNG")
                        .write(dir / "t.docx");
  LoadedDocx docx = load(path);
  ASSERT_TRUE(is(docx.root(), WR + "document"));
  const pugi::xml_node t = first_descendant(docx.root(), WR + "t");
  EXPECT_EQ(text_of(t), "第1章 绪论");

  // The package stays open for further reads, also after a move.
  LoadedDocx moved = std::move(docx);
  // From here on only the moved-to object is used. Both halves must survive the move: the archive,
  // which still serves entries by name, and the parsed tree, whose root and text are checked
  // again.
  EXPECT_EQ(moved.package.path(), path);
  EXPECT_TRUE(moved.package.has("word/media/image1.png"));
  const auto comments = read_part_xml(moved.package, "word/comments.xml");
  ASSERT_TRUE(comments.has_value());
  EXPECT_TRUE(is(comments->root(), WR + "comments"));
  EXPECT_TRUE(is(moved.root(), WR + "document"));
  EXPECT_EQ(text_of(first_descendant(moved.root(), WR + "t")), "第1章 绪论");
}

TEST(Load, ReadsTheMainPartByItsNameAloneAndByNamespace) {
  // No relationships at all, and the main namespace under another prefix:
  // the part is found by its entry name and read by namespace.
  TempDir dir;
  const auto path =
      DocxBuilder()
          .document(
              "<x:document xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/"
              "2006/main\"><x:body><x:p/></x:body></x:document>")
          .without("_rels/.rels")
          .without("word/_rels/document.xml.rels")
          .without("[Content_Types].xml")
          .write(dir / "t.docx");
  const LoadedDocx docx = load(path);
  EXPECT_TRUE(is(docx.root(), WR + "document"));
  EXPECT_TRUE(is(first_descendant(docx.root(), WR + "p"), WR + "p"));
  // The three left-out entries are the ones the builder otherwise writes around the main part, so
  // one entry remains. This proves that the load above had no content types or relationships to
  // lean on.
  EXPECT_EQ(docx.package.entries().size(), 1u);
}

TEST(ReadPartXml, GivesNothingForAMissingEntryAndNamesTheFileOnFailure) {
  TempDir dir;
  // The start tag is never closed, yet the archive is intact. Opening therefore succeeds, and the
  // error appears only when this part is parsed.
  const auto path = DocxBuilder().entry("word/footnotes.xml", "<w:footnotes").write(dir / "t.docx");
  const OpenPackage package = open_package(path);
  EXPECT_FALSE(read_part_xml(package, "word/comments.xml").has_value());
  // Entry names are matched by exact case, so this spelling counts as missing even though
  // word/document.xml exists.
  EXPECT_FALSE(read_part_xml(package, "Word/Document.xml").has_value());
  EXPECT_TRUE(read_part_xml(package, "word/document.xml").has_value());
  // A plain EXPECT_THROW would not give access to the message, which has to name both the file on
  // disk and the entry inside it. ADD_FAILURE reports the case where nothing is thrown.
  try {
    (void)read_part_xml(package, "word/footnotes.xml");
    ADD_FAILURE() << "no XmlError";
  } catch (const XmlError& e) {
    EXPECT_TRUE(contains(e.what(), base::path_utf8(path)));
    EXPECT_TRUE(contains(e.what(), "word/footnotes.xml"));
  }
}

// --- malformed packages ------------------------------------------------------

enum class Kind { zip, xml };

// One row of the malformed-package table. The file is made only when a test calls make with its
// own folder, and kind says which exception type load must throw for it.
struct BadPackage {
  const char* label;
  // Writes the file into the folder and returns its path.
  std::function<std::filesystem::path(const TempDir&)> make;
  Kind kind;
  std::vector<std::string> says;  // parts of the message besides the path
};

// The main part is stored uncompressed so that its text appears byte for byte in the archive. The
// damaged-part case depends on this: it searches the raw bytes for the run of digits.
std::string valid_bytes() {
  return DocxBuilder()
      .body("<w:p><w:r><w:t>第1章 绪论 0123456789</w:t></w:r></w:p>")
      .method("word/document.xml", ZipMethod::stored)
      .bytes();
}

// Built once on first use and shared by the tests below. The labels are more than trace text: the
// style reader test picks the cases to skip by how the label begins, so renaming one can change
// what that test covers.
const std::vector<BadPackage>& bad_packages() {
  static const std::vector<BadPackage> cases = {
      {"missing file",
       [](const TempDir& d) { return d / "missing.docx"; },
       Kind::zip,
       {"no such file"}},
      {"folder",
       [](const TempDir& d) {
         std::filesystem::create_directory(d / "folder.docx");
         return d / "folder.docx";
       },
       Kind::zip,
       {"folder"}},
      {"empty file",
       [](const TempDir& d) { return write_bytes(d / "empty.docx", ""); },
       Kind::zip,
       {"empty file"}},
      {"text file",
       [](const TempDir& d) { return write_bytes(d / "notes.docx", "第1章 绪论\n"); },
       Kind::zip,
       {"not a ZIP archive"}},
      {"no main part",
       [](const TempDir& d) {
         // An entry whose name differs only in case takes the place of the main part, so a lookup
         // that ignored case would wrongly succeed.
         return DocxBuilder()
             .without("word/document.xml")
             .entry("Word/Document.xml", dvn::testing::document_xml("<w:p/>"))
             .write(d / "nomain.docx");
       },
       Kind::zip,
       {"no entry \"word/document.xml\""}},
      {"plain ZIP",
       [](const TempDir& d) {
         return write_zip(d / "plain.docx", {{"readme.txt", "hello"}});
       },
       Kind::zip,
       {"word/document.xml"}},
      {"truncated archive",
       [](const TempDir& d) {
         const std::string bytes = valid_bytes();
         // A ZIP archive is located through the directory records at its end. Keeping two thirds,
         // say 600 of 900 bytes, drops them, so the rest is no longer recognised as an archive.
         return write_bytes(d / "cut.docx", bytes.substr(0, bytes.size() * 2 / 3));
       },
       Kind::zip,
       {"not a ZIP archive"}},
      {"damaged main part",
       [](const TempDir& d) {
         // Only the last digit changes, from 9 to 0, and the length stays the same. Sizes and
         // offsets in the archive still fit, so it opens, and the fault shows as a checksum
         // mismatch when the part is read.
         return write_bytes(d / "crc.docx",
                            replace_bytes(valid_bytes(), "0123456789", "0123456780"));
       },
       Kind::zip,
       {"word/document.xml", "CRC"}},
      {"two main parts",
       [](const TempDir& d) {
         // The builder replaces an entry that is added again under the same name, so it cannot
         // write a duplicate directly. The second entry gets a name of equal length, which is then
         // patched in the finished bytes without shifting any offset.
         return write_bytes(d / "dup.docx",
                            replace_bytes(DocxBuilder().entry("word/document.xmZ", "<x/>").bytes(),
                                          "word/document.xmZ", "word/document.xml"));
       },
       Kind::zip,
       {"two entries named \"word/document.xml\""}},
      {"invalid UTF-8",
       [](const TempDir& d) {
         // The text starts with a complete three-byte character, followed by FF and FE, two bytes
         // that never occur in UTF-8.
         return DocxBuilder()
             .body("<w:p><w:r><w:t>\xe7\xac\xac\xff\xfe</w:t></w:r></w:p>")
             .write(d / "utf8.docx");
       },
       Kind::xml,
       {"word/document.xml", "invalid UTF-8"}},
      {"broken XML",
       [](const TempDir& d) {
         // The end tag of w:t is missing, so the parser meets the end tag of w:r while w:t is
         // still open. The message must quote that tag.
         return DocxBuilder().body("<w:p><w:r><w:t>第1章</w:r></w:p>").write(d / "broken.docx");
       },
       Kind::xml,
       {"word/document.xml", "</w:r>"}},
      {"cut XML",
       [](const TempDir& d) {
         const std::string text = dvn::testing::document_xml("<w:p/>");
         // Ten characters are fewer than the 13 of "</w:document>", so a text that ends with this
         // tag now stops inside it and the root element is never closed.
         return DocxBuilder().document(text.substr(0, text.size() - 10)).write(d / "cut.docx");
       },
       Kind::xml,
       {"word/document.xml"}},
      {"unbound prefix",
       [](const TempDir& d) {
         // The tags balance, so only the missing namespace declaration for foo makes this part
         // unacceptable.
         return DocxBuilder().body("<w:p><foo:bar/></w:p>").write(d / "prefix.docx");
       },
       Kind::xml,
       {"word/document.xml", "unbound prefix 'foo'"}},
      {"no XML at all",
       [](const TempDir& d) { return DocxBuilder().document("").write(d / "void.docx"); },
       Kind::xml,
       {"word/document.xml", "no document element"}},
  };
  return cases;
}

TEST(LoadMalformed, EachFailureIsAClearErrorNamingTheFile) {
  for (const BadPackage& c : bad_packages()) {
    SCOPED_TRACE(c.label);
    // A new folder for each case keeps the files apart; two of the rows use the name cut.docx.
    TempDir dir;
    const auto path = c.make(dir);
    try {
      (void)load(path);
      ADD_FAILURE() << "loaded";
    } catch (const ZipError& e) {
      // Both handlers compare the caught type with the one the row expects, so an error of the
      // wrong type fails here even if its message happens to fit.
      EXPECT_EQ(c.kind, Kind::zip) << e.what();
      EXPECT_TRUE(contains(e.what(), base::path_utf8(path)));
      for (const std::string& part : c.says) EXPECT_TRUE(contains(e.what(), part));
    } catch (const XmlError& e) {
      EXPECT_EQ(c.kind, Kind::xml) << e.what();
      EXPECT_TRUE(contains(e.what(), base::path_utf8(path)));
      for (const std::string& part : c.says) EXPECT_TRUE(contains(e.what(), part));
    }
  }
}

TEST(LoadMalformed, StyleReadersFailAlikeOnBrokenPackages) {
  // Opening the package fails the same way for every reader of a path; a
  // package without a main part is fine for the style readers.
  for (const BadPackage& c : bad_packages()) {
    // Six of the nine ZIP cases remain. The three skipped by label can be opened and are wrong
    // only in the main part, which the style readers do not need. Two main parts stay in, because
    // a duplicate name already fails on opening.
    if (c.kind != Kind::zip || std::string_view(c.label).starts_with("no main") ||
        std::string_view(c.label).starts_with("plain") ||
        std::string_view(c.label).starts_with("damaged")) {
      continue;
    }
    SCOPED_TRACE(c.label);
    TempDir dir;
    const auto path = c.make(dir);
    EXPECT_THROW((void)load_styles(path), ZipError);
    EXPECT_THROW((void)style_xml(path, "1"), ZipError);
  }
}

// --- styles ------------------------------------------------------------------

TEST(LoadStyles, ReadsTheStylePartOrGivesTheEmptyMap) {
  TempDir dir;
  const auto without = DocxBuilder().write(dir / "none.docx");
  // A package without a style part is no error; it gives an empty map.
  EXPECT_TRUE(load_styles(without).empty());

  const auto path = DocxBuilder()
                        .styles(R"(<w:docDefaults/>
                          <w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/></w:style>
                          <w:style w:type="character" w:styleId="a0"><w:name w:val="Default"/></w:style>
                          <w:style w:type="paragraph" w:styleId="1"><w:name w:val="again"/></w:style>)")
                        .write(dir / "t.docx");
  const StyleMap styles = load_styles(path);
  // Three styles give two items, because the id "1" occurs twice. The later definition replaces
  // the value but keeps the first one's position, so the order is "1" with the name "again", then
  // "a0".
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles.items()[0].first, "1");
  EXPECT_EQ(styles.items()[0].second.name, "again");
  EXPECT_EQ(styles.items()[1].first, "a0");
}

// A style part that is present but broken must raise an error and not look like an absent one,
// which would give an empty map or an empty text.
TEST(LoadStyles, PassesOnABrokenStylePart) {
  TempDir dir;
  const auto path = DocxBuilder().styles_part("<w:styles><w:style/>").write(dir / "t.docx");
  try {
    (void)load_styles(path);
    ADD_FAILURE() << "no XmlError";
  } catch (const XmlError& e) {
    EXPECT_TRUE(contains(e.what(), base::path_utf8(path)));
    EXPECT_TRUE(contains(e.what(), "word/styles.xml"));
  }
  EXPECT_THROW((void)style_xml(path, "1"), XmlError);
}

// The id "1" is defined twice and comes after "2", so a test can tell the first match from the
// last one and from the first style in the part. The w14 attribute brings in a second namespace
// that the extracted XML has to declare.
constexpr std::string_view TWO_HEADINGS = R"(
  <w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 2"/></w:style>
  <w:style w:type="paragraph" w:styleId="1" w14:paraId="0A1B"><w:name w:val="heading 1"/>
    <w:rPr><w:rFonts w:eastAsia="黑体"/><w:sz w:val="32"/></w:rPr></w:style>
  <w:style w:type="paragraph" w:styleId="1"><w:name w:val="second 1"/></w:style>)";

TEST(StyleXml, GivesTheFirstMatchingStyleAsSelfContainedXml) {
  TempDir dir;
  const auto path = DocxBuilder().styles(TWO_HEADINGS).write(dir / "t.docx");
  const std::string text = style_xml(path, "1");
  EXPECT_TRUE(text.starts_with("<w:style ")) << text;
  EXPECT_FALSE(contains(text, "<?xml"));
  EXPECT_TRUE(
      contains(text, "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""));
  // The declarations normally sit on the root of the part. Once the style is cut out it must carry
  // them itself, or the w14:paraId attribute would have an unbound prefix and the parse below
  // would fail.
  EXPECT_TRUE(contains(text, "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\""));

  const XmlDocument again = parse_xml(text, "style");
  const pugi::xml_node style = again.root();
  ASSERT_TRUE(is(style, WR + "style"));
  EXPECT_EQ(attr_text(style, WR + "styleId"), "1");
  EXPECT_EQ(attr_text(child(style, WR + "name"), WR + "val"), "heading 1");
  EXPECT_EQ(attr_text(first_descendant(style, WR + "rFonts"), WR + "eastAsia"), "黑体");
  // load_styles keeps the last definition of the same id.
  EXPECT_EQ(load_styles(path).find("1")->name, "second 1");
}

TEST(StyleXml, WritesTheMainNamespaceAsW) {
  TempDir dir;
  const auto path =
      DocxBuilder()
          .styles_part(
              "<s:styles xmlns:s=\"http://schemas.openxmlformats.org/wordprocessingml/"
              "2006/main\"><s:style s:styleId=\"T\"><s:name s:val=\"title\"/></s:style>"
              "</s:styles>")
          .write(dir / "t.docx");
  const std::string text = style_xml(path, "T");
  EXPECT_TRUE(text.starts_with("<w:style ")) << text;
  // The two searches cover different places: the first finds elements that kept the old prefix,
  // the second finds attributes, which follow a space.
  EXPECT_FALSE(contains(text, "<s:"));
  EXPECT_FALSE(contains(text, " s:"));
  EXPECT_TRUE(is(parse_xml(text).root(), WR + "style"));
}

TEST(StyleXml, GivesTheEmptyTextWithoutAMatch) {
  TempDir dir;
  EXPECT_EQ(style_xml(DocxBuilder().write(dir / "none.docx"), "1"), "");
  const auto path = DocxBuilder().styles(TWO_HEADINGS).write(dir / "t.docx");
  // An id must match exactly. The list tries an unknown id, the empty one, a style's name in place
  // of its id, and the right id with a space before or after it.
  for (const char* sid : {"3", "", "heading 1", " 1", "1 "}) {
    SCOPED_TRACE(sid);
    EXPECT_EQ(style_xml(path, sid), "");
  }
}

// --- the fixture builder -------------------------------------------------------

TEST(DocxBuilder, WritesARegisteredPackage) {
  TempDir dir;
  // The binary entry passes its length explicitly, because its first byte is zero and a plain C
  // string would end there with no content.
  const auto path = DocxBuilder()
                        .styles("<w:style w:styleId=\"1\"/>")
                        .entry("word/media/image1.png", "png")
                        .entry("custom/data.bin", std::string_view("\x00\x01", 2))
                        .write(dir / "t.docx");
  const OpenPackage package = open_package(path);
  std::vector<std::string> names;
  for (const auto& e : package.entries()) names.push_back(e.name);
  // The names are compared in archive order: the four basic entries first, then the added ones in
  // the order of the calls.
  EXPECT_EQ(names,
            (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                      "word/_rels/document.xml.rels", "word/styles.xml",
                                      "word/media/image1.png", "custom/data.bin"}));

  const auto types = read_part_xml(package, "[Content_Types].xml");
  ASSERT_TRUE(types.has_value());
  std::vector<std::string> overrides;
  std::vector<std::string> defaults;
  for (pugi::xml_node n : element_children(types->root())) {
    if (local_name(n) == "Override") overrides.push_back(n.attribute("PartName").value());
    if (local_name(n) == "Default") defaults.push_back(n.attribute("Extension").value());
  }
  // The main part and the styles are registered by full part name, while the image is covered by
  // its extension. The .bin entry appears in neither list.
  EXPECT_EQ(overrides, (std::vector<std::string>{"/word/document.xml", "/word/styles.xml"}));
  EXPECT_EQ(defaults, (std::vector<std::string>{"rels", "xml", "png"}));

  const auto rels = read_part_xml(package, "word/_rels/document.xml.rels");
  ASSERT_TRUE(rels.has_value());
  const auto rel = element_children(rels->root());
  ASSERT_EQ(rel.size(), 1u);
  // This target is relative to the word folder, where the source part lies. The target in the root
  // relationships below is relative to the package root and so includes the folder.
  EXPECT_STREQ(rel[0].attribute("Target").value(), "styles.xml");

  const auto root_rels = read_part_xml(package, "_rels/.rels");
  ASSERT_TRUE(root_rels.has_value());
  EXPECT_STREQ(element_children(root_rels->root()).at(0).attribute("Target").value(),
               "word/document.xml");
}

TEST(DocxBuilder, ReplacesInPlaceLeavesOutAndSetsMethodsAndTimes) {
  TempDir dir;
  // stored() sets the method for the whole package and method() overrides it for one entry. The
  // main part is given as a raw entry, which replaces the default content.
  const auto path = DocxBuilder()
                        .stored()
                        .entry("word/document.xml", "<given/>")
                        .comments("<w:comment/>")
                        .without("_rels/.rels")
                        .method("word/comments.xml", ZipMethod::deflated)
                        .timestamp(1500000000)
                        .write(dir / "t.docx");
  const OpenPackage package = open_package(path);
  // Four basic entries plus the comments make five, and leaving out _rels/.rels gives four. The
  // main part thereby moves from index 2 to 1; had the replacement been appended, it would stand
  // at the end.
  ASSERT_EQ(package.entries().size(), 4u);
  EXPECT_EQ(package.entries()[1].name, "word/document.xml");
  EXPECT_EQ(package.read("word/document.xml"), "<given/>");
  EXPECT_FALSE(package.has("_rels/.rels"));
  for (const auto& e : package.entries()) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.method, e.name == "word/comments.xml" ? ZIP_CM_DEFLATE : ZIP_CM_STORE);
    // The basic ZIP time field counts in steps of two seconds. The chosen time is even, so it can
    // be read back exactly.
    EXPECT_EQ(e.mtime, 1500000000);
  }
  // The check covers the registration of the comments part: adding it through its own builder call
  // must also list it in the content types, with the leading slash that part names have there.
  const std::string types = *package.read("[Content_Types].xml");
  EXPECT_TRUE(contains(types, "/word/comments.xml"));
}

}  // namespace
}  // namespace dvn::docxutils
