/*
 * Checks the way from Markdown text to a report document, stage by stage and then as a whole.
 * markdown_paragraphs() turns lines into paragraphs with a style and a text,
 * report_package_parts() turns those into five named XML parts, and md_to_docx() goes from text to
 * a file on disk. The first two stages are compared in memory, the parts byte for byte. The file
 * tests read the result back through the zip and document readers, and also cover replacing an
 * existing file and failing to write.
 */
#include "dvn/engine/markdown_report.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::report_docx {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ReportParagraph. With it, a failed comparison shows style and text in a readable form.
inline void PrintTo(const ReportParagraph& p, std::ostream* os) {
  *os << "{" << p.style << ": \"" << p.text << "\"}";
}

}  // namespace dvn::report_docx

namespace dvn::engine {

namespace {

namespace fs = std::filesystem;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

// Builds the expected list from pairs of style and text. An empty style stands for a plain
// paragraph.
std::vector<ReportParagraph> paras(std::vector<std::pair<std::string, std::string>> pairs) {
  std::vector<ReportParagraph> out;
  for (auto& [style, text] : pairs) out.push_back({style, text});
  return out;
}

TEST(MarkdownParagraphs, LinesBecomeHeadingsBulletsAndPlainParagraphs) {
  struct Case {
    std::string line;
    std::string style;
    std::string text;
  };
  // A heading or bullet mark counts only with a blank after it, so "###" and "-no blank" stay
  // text, while ">" needs none. Blanks before a mark are dropped. Just one blank after "#" goes
  // with it: "#  two blanks" keeps the second. The mark at the start decides alone, so "> - 非列表"
  // is a quote and no bullet. In the last case the control character vanishes, leaving two blanks
  // side by side, and the invalid byte becomes U+FFFD.
  const std::vector<Case> cases = {
      {"# 格式检查报告", "Heading1", "格式检查报告"},
      {"## 一、结构", "Heading2", "一、结构"},
      {"### 1.1 标题", "Heading3", "1.1 标题"},
      {"#### 四级", "", "#### 四级"},  // no fourth level
      {"###", "", "###"},
      {"#  two blanks", "Heading1", " two blanks"},  // the blank after the marker stays
      {"   ## indented", "Heading2", "indented"},
      {"## **粗体** `code`", "Heading2", "粗体 code"},
      {"- **高**：页边距不符", "", "• 高：页边距不符"},
      {"   * `Heading1` 未使用", "", "• Heading1 未使用"},
      {"**加粗开头**", "", "加粗开头"},  // no bullet
      {"-no blank", "", "-no blank"},
      {"> 引用", "Quote", "引用"},
      {">引用", "Quote", "引用"},
      {"  >  **批注** `x`", "Quote", "批注 x"},
      {"> - 非列表", "Quote", "- 非列表"},
      {"--", "", "--"},
      {"--- 说明", "", "--- 说明"},
      {"| a | b |", "", "| a | b |"},
      {"1. 编号", "", "1. 编号"},
      {"a <b> & \"c\" 'd'", "", "a <b> & \"c\" 'd'"},
      {"bad \x01 control \xFF byte", "", "bad  control \uFFFD byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each line is given alone and has to yield exactly one paragraph.
    EXPECT_EQ(markdown_paragraphs(c.line), paras({{c.style, c.text}}));
  }
}

TEST(MarkdownParagraphs, BlankLinesGiveNothingAndLineEndsAreAlike) {
  EXPECT_EQ(markdown_paragraphs("a\n\nb\n\nc\n"), paras({{"", "a"}, {"", "b"}, {"", "c"}}));
  // Windows line ends give the same result as plain ones, with no carriage return left in a text.
  EXPECT_EQ(markdown_paragraphs("# t\r\n- x\r\n\r\ny"), markdown_paragraphs("# t\n- x\n\ny"));
  // Besides the line feed, U+2028, the vertical tab, \x1c and U+0085 end a line, so six paragraphs
  // come out. Lines of ideographic spaces, or of a tab and a no-break space, count as blank. The
  // literal is split because the letters d and e would otherwise be read as part of the hex
  // escapes before them.
  EXPECT_EQ(markdown_paragraphs("a\n   \n\u3000\u3000\n\t\u00a0\nb\u2028c\x0b"
                                "d\x1c"
                                "e\u0085f"),
            paras({{"", "a"}, {"", "b"}, {"", "c"}, {"", "d"}, {"", "e"}, {"", "f"}}));
  EXPECT_TRUE(markdown_paragraphs("").empty());
  EXPECT_TRUE(markdown_paragraphs("\n\n\u3000\n").empty());
  // Not white space: a zero-width space and a byte-order mark make text.
  EXPECT_EQ(markdown_paragraphs("\u200b").size(), 1u);
  EXPECT_EQ(markdown_paragraphs("\ufeff").size(), 1u);
}

// The bytes are the point here: Word and WPS open this exact package.
TEST(ReportPackage, PartsInOrderWithTheirFixedText) {
  // One paragraph with a style and one without, the latter with all the characters that XML could
  // need escaped.
  const auto parts = report_package_parts(paras({{"Heading1", "标题"}, {"", "a<b>&\"c\"'d'"}}));
  ASSERT_EQ(parts.size(), 5u);
  const std::vector<std::string> names = {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                          "word/styles.xml", "word/_rels/document.xml.rels"};
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].first, names[i]);
    EXPECT_TRUE(parts[i].second.starts_with(decl)) << parts[i].first;
    // The search starts behind the declaration, whose own line break is its last character: the
    // rest of each part has to be a single line.
    EXPECT_EQ(parts[i].second.find('\n', decl.size()), std::string::npos) << parts[i].first;
    EXPECT_NO_THROW(docxutils::parse_xml(parts[i].second, parts[i].first));
  }
  // The styled paragraph gets a w:pPr with its style, the plain one has none. In the text "<", ">"
  // and "&" are escaped while both kinds of quotes stay as they are, and the section settings
  // close the body.
  EXPECT_EQ(parts[2].second,
            decl +
                "<w:document "
                "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t "
                "xml:space=\"preserve\">标题</w:t></w:r></w:p>"
                "<w:p><w:r><w:t xml:space=\"preserve\">a&lt;b&gt;&amp;\"c\"'d'</w:t></w:r>"
                "</w:p>"
                "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
                "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" "
                "w:footer=\"720\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>");
  // Five styles: Normal (default), the three headings and the notes.
  const docxutils::XmlDocument styles = docxutils::parse_xml(parts[3].second);
  std::vector<std::string> ids;
  for (pugi::xml_node s : docxutils::children(styles.root(), docxutils::WR + "style")) {
    ids.emplace_back(*docxutils::attr(s, docxutils::WR + "styleId"));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"Normal", "Heading1", "Heading2", "Heading3", "Quote"}));
}

// The parts beside the document byte for byte: the package skeleton and
// the five styles.
TEST(ReportPackage, EveryOtherPartKeepsItsBytes) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // Shared by the three heading styles. The outline level that follows counts from 0, so Heading1
  // has 0 and Heading3 has 2.
  const std::string heading = "<w:basedOn w:val=\"Normal\"/><w:pPr><w:outlineLvl w:val=\"";
  // Any change to a fixed part has to be made here too. Sizes are in half points: 21 is 10.5 pt
  // for Normal, and 32, 26 and 22 are 16, 13 and 11 pt for the headings.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"[Content_Types].xml",
       decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
              "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
              "</Types>"},
      {"_rels/.rels", decl +
                          "<Relationships "
                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" Type=\"" +
                          rels + "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/styles.xml",
       decl +
           "<w:styles "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
           "<w:name w:val=\"Normal\"/><w:rPr><w:rFonts w:ascii=\"Calibri\" w:eastAsia=\"宋体\"/>"
           "<w:sz w:val=\"21\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>" +
           heading +
           "0\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>" +
           heading +
           "1\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"26\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Heading3\"><w:name w:val=\"heading 3\"/>" +
           heading +
           "2\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"22\"/></w:rPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Quote\"><w:name w:val=\"Quote\"/>"
           "<w:basedOn w:val=\"Normal\"/><w:pPr><w:ind w:left=\"420\"/></w:pPr>"
           "<w:rPr><w:color w:val=\"595959\"/></w:rPr></w:style></w:styles>"},
      {"word/_rels/document.xml.rels",
       decl +
           "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" +
           rels + "styles\" Target=\"styles.xml\"/></Relationships>"},
  };
  // An empty list of paragraphs will do, since the part that holds them is left out of the
  // comparison.
  std::vector<std::pair<std::string, std::string>> parts = report_package_parts({});
  ASSERT_EQ(parts.size(), 5u);
  // Index 2 is word/document.xml. Without it four parts remain, in the same order as the expected
  // list.
  parts.erase(parts.begin() + 2);  // the document, compared above
  ASSERT_EQ(parts.size(), expected.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(parts[i].first, expected[i].first);
    EXPECT_EQ(parts[i].second, expected[i].second);
  }
}

// Rule lines between the parts of a report show nothing.
TEST(MarkdownParagraphs, RuleLinesGiveNoParagraph) {
  // Three or more equal marks make a rule, also with blanks between, before or after them, so " -
  // - - " is no bullet. Two dashes, or dashes followed by words, stay text, as the table of single
  // lines shows.
  for (const char* line : {"---", "-----", "***", "___", " - - - ", "---   "}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(markdown_paragraphs(line).empty());
  }
  // The rule itself leaves no trace, and the lines on both sides keep their own kinds.
  EXPECT_EQ(markdown_paragraphs("a\n---\n> b"), paras({{"", "a"}, {"Quote", "b"}}));
}

TEST(MdToDocx, AnEmptyTextGivesABodyWithTheSectionOnly) {
  TempDir dir;
  md_to_docx("", dir / "r.docx");
  const docxutils::LoadedDocx doc = docxutils::load(dir / "r.docx");
  const pugi::xml_node body = docxutils::child(doc.root(), docxutils::WR + "body");
  const std::vector<pugi::xml_node> kids = docxutils::element_children(body);
  // With no paragraphs the section settings are the sole child of the body; the file is still
  // written and can be loaded.
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_TRUE(docxutils::is(kids[0], docxutils::WR + "sectPr"));
}

TEST(MdToDocx, ReplacesAnExistingFileWithExactlyFiveEntries) {
  TempDir dir;
  // A complete document already lies at the target, so entries carried over from it would show in
  // the list of names below.
  const fs::path out = dvn::testing::DocxBuilder().styles("").write(dir / "report.docx");
  fs::permissions(out, fs::perms(0640));
  md_to_docx("# 报告\n- 一项\n", out);
  const docxutils::ZipReader zip(out);
  std::vector<std::string> names;
  for (const docxutils::ZipEntryInfo& e : zip.entries()) names.push_back(e.name);
  // The same names in the same order as report_package_parts() gives them, now read from the
  // finished zip.
  EXPECT_EQ(names,
            (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                      "word/styles.xml", "word/_rels/document.xml.rels"}));
  std::vector<std::string> texts;
  for (const auto& p : docxutils::paragraphs(docxutils::load(out).root())) texts.push_back(p.text);
  // Reads the text back from the file, which covers the whole way: the heading loses its mark and
  // the list item gets its bullet.
  EXPECT_EQ(texts, (std::vector<std::string>{"报告", "• 一项"}));
}

TEST(MdToDocx, AFailedWriteLeavesWhatWasThereAndNothingElse) {
  TempDir dir;
  // A missing parent folder is an error; it is not created on the way, as the count at the end
  // confirms.
  EXPECT_THROW(md_to_docx("x", dir / "missing" / "r.docx"), std::runtime_error);
  // A folder in the way cannot be replaced by a file.
  const fs::path out = dir / "r.docx";
  fs::create_directory(out);
  // With a file inside, the folder is not empty, so putting the report in its place would mean
  // losing content.
  write_bytes(out / "inside", "old");
  EXPECT_THROW(md_to_docx("x", out), std::runtime_error);
  EXPECT_EQ(read_bytes(out / "inside"), "old");
  // One entry is left, the folder r.docx. Neither failed call left a temporary file or a new
  // folder beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace dvn::engine
