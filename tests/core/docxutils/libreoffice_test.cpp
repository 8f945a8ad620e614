// Packages that the program writes, opened by a real client: LibreOffice
// converts them in headless mode, and what was written must be in its
// result.
#ifdef _WIN32
#include <gtest/gtest.h>

// On Windows the POSIX branch below is not compiled, so this skipped test is all that remains
// there, and its message shows the reason in the results.
TEST(LibreOfficeOpensWhatWeWrite, OnWindows) {
  GTEST_SKIP() << "needs LibreOffice and POSIX child processes";
}
#else

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "support/docx_builder.hpp"
#include "support/libreoffice.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_text.hpp"

namespace dvn::docxutils {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;

// Adding a local name to one of these gives a qualified name for the tree lookups: OFFICE + "text"
// asks for the element text of the ODF office namespace.
constexpr NsBrace OFFICE = dvn::testing::ODF_OFFICE;
constexpr NsBrace TEXT = dvn::testing::ODF_TEXT;
constexpr NsBrace STYLE = dvn::testing::ODF_STYLE;

using dvn::testing::all_text;

// The call inside is qualified because the bare name would find this overload, which takes a
// TempDir. A fatal assertion ends only the function it stands in, so the tests wrap this call in
// ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a tree that was not filled.
void convert_to_fodt(const TempDir& dir, const fs::path& written, XmlDocument& odt) {
  dvn::testing::convert_to_fodt(dir.path(), written, odt);
}

TEST(LibreOffice, OpensAWrittenPackageWithTwoComments) {
  TempDir dir;
  const fs::path src = DocxBuilder()
                           .body(
                               "<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p>"
                               "<w:p><w:r><w:t>Body text of the thesis.</w:t></w:r></w:p>")
                           .write(dir / "src.docx");
  const fs::path written = dir / "written.docx";
  {
    ZipReader z(src);
    XmlDocument document = parse_xml(*z.read("word/document.xml"));
    Replacements parts;
    XmlDocument comments = ensure_comments_part(z, parts);
    // Starting one past the highest id in use keeps the new ids apart from existing ones. The two
    // markers take id and id + 1 through id++.
    std::int64_t id = max_comment_id(z) + 1;
    std::vector<pugi::xml_node> paras = descendants(document.root(), WR + "p");
    ASSERT_EQ(paras.size(), 2u);
    add_comment_marker(paras[0], id++, "标题格式已修正", comments.root(), "Dorvane·提示", "TS");
    add_comment_marker(paras[1], id++, "First-line indent set", comments.root(), "Dorvane·提示",
                       "TS");
    // Each marker changes both trees: the anchor goes into the main part and the comment's text
    // into the comments part. So both are serialised only after the last marker, and both must be
    // set, or an anchor would point at a comment that is not there.
    parts.set("word/comments.xml", to_doc_xml(comments.root()));
    parts.set("word/document.xml", to_doc_xml(document.root()));
    write_docx_files(src, written, parts);
  }

  XmlDocument odt;
  ASSERT_NO_FATAL_FAILURE(convert_to_fodt(dir, written, odt));
  pugi::xml_node body = first_descendant(odt.root(), OFFICE + "text");
  ASSERT_TRUE(body);
  std::vector<std::string> paragraphs;
  // Only direct children count as paragraphs. An ODF annotation sits inside its paragraph and
  // holds text:p elements of its own, so a search of all descendants would find more than the two
  // body paragraphs.
  for (pugi::xml_node p : children(body, TEXT + "p")) paragraphs.push_back(all_text(p));
  std::vector<pugi::xml_node> notes = descendants(body, OFFICE + "annotation");
  ASSERT_EQ(notes.size(), 2u);
  const std::string first = all_text(notes[0]), second = all_text(notes[1]);
  EXPECT_NE(first.find("标题格式已修正"), std::string::npos) << first;
  EXPECT_NE(second.find("First-line indent set"), std::string::npos) << second;
  EXPECT_NE(first.find("Dorvane·提示"), std::string::npos) << first;

  // Each comment is anchored in its own paragraph.
  ASSERT_EQ(paragraphs.size(), 2u);
  // The text gathered for a paragraph includes that of an annotation nested in it, so finding the
  // comment's words here proves where it is anchored.
  EXPECT_NE(paragraphs[0].find("第一章 绪论"), std::string::npos);
  EXPECT_NE(paragraphs[0].find("标题格式已修正"), std::string::npos);
  EXPECT_NE(paragraphs[1].find("Body text of the thesis."), std::string::npos);
  EXPECT_NE(paragraphs[1].find("First-line indent set"), std::string::npos);
}

// A template's style carrying Word 2010 markup, copied into a thesis whose
// styles part declares w14 without making it ignorable: the copy keeps w14
// ignorable, and the package opens with the style in use.
TEST(LibreOffice, OpensAPackageWithAStyleCopiedFromATemplate) {
  TempDir dir;
  const std::string w = "xmlns:w=\"" + std::string(W) + "\"";
  const std::string w14 = "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"";
  const fs::path tpl =
      DocxBuilder()
          .styles(
              "<w:style w:type=\"paragraph\" w:styleId=\"TplHeading\" w14:paraId=\"1A2B3C4D\">"
              "<w:name w:val=\"Tpl Heading\"/><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:b/>"
              "<w14:ligatures w14:val=\"standard\"/></w:rPr></w:style>")
          .write(dir / "template.docx");
  // The whole styles part is given here, not just its style elements, because the test needs a
  // root that declares w14 and has no mc:Ignorable.
  const fs::path src =
      DocxBuilder()
          .styles_part(
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<w:styles " +
              w + " " + w14 +
              "><w:style w:type=\"paragraph\" "
              "w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
              "</w:style></w:styles>")
          .body(
              "<w:p><w:pPr><w:pStyle w:val=\"TplHeading\"/></w:pPr><w:r><w:t>第一章 绪论"
              "</w:t></w:r></w:p>")
          .write(dir / "src.docx");
  const fs::path written = dir / "written.docx";
  {
    XmlDocument styles = dvn::testing::read_part(src, "word/styles.xml");
    const XmlDocument from = dvn::testing::read_part(tpl, "word/styles.xml");
    import_element(styles.root(), child(from.root(), WR + "style"));
    Replacements parts;
    parts.set("word/styles.xml", to_doc_xml(styles.root()));
    write_docx_files(src, written, parts);
  }
  // The attribute is checked in the part read back from the written package, not in the tree
  // edited above. The comparison is exact, so a repeated or additional prefix fails it too.
  const XmlDocument styles = dvn::testing::read_part(written, "word/styles.xml");
  EXPECT_EQ(attr(styles.root(), QName{MC_NS, "Ignorable"}), "w14");

  XmlDocument odt;
  ASSERT_NO_FATAL_FAILURE(convert_to_fodt(dir, written, odt));
  bool found = false;
  for (pugi::xml_node s : descendants(odt.root(), STYLE + "style")) {
    // ODF encodes a space in style:name, so the readable name is looked for in style:display-name.
    // A style without that attribute simply does not match.
    found = found || attr(s, STYLE + "display-name") == "Tpl Heading";
  }
  EXPECT_TRUE(found) << "the copied style is not in LibreOffice's result";
  const pugi::xml_node body = first_descendant(odt.root(), OFFICE + "text");
  ASSERT_TRUE(body);
  const std::vector<pugi::xml_node> paras = descendants(body, TEXT + "p");
  ASSERT_EQ(paras.size(), 1u);
  EXPECT_EQ(all_text(paras[0]), "第一章 绪论");
}

}  // namespace
}  // namespace dvn::docxutils

#endif  // _WIN32
