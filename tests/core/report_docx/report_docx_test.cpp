/*
 * Checks a Word report made of a bold title, summary lines, a spacer and one table. The tests
 * reach it by two roads: change_report_parts gives the parts as strings for byte comparison, and
 * write_change_report puts a package on disk, which is read back through the ZIP and XML helpers
 * or converted by LibreOffice. Small string builders supply the expected XML for cells, paragraphs
 * and borders. Failing writes are covered too, with the error type, the file already there and
 * what is left in the folder.
 */
#include "dvn/core/report_docx/report_docx.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "support/libreoffice.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"
#include "support/xml_text.hpp"

namespace dvn::report_docx {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using dvn::testing::read_part;
using dvn::testing::TempDir;

// Header text and width in twentieths of a point. The width appears twice in the result, in
// w:tblGrid and in each cell of the column, and the two must agree.
const std::vector<Column> kColumns = {{"序号", 700}, {"类型", 1000}, {"说明", 2100}};

// The same borders are expected on the table itself and in the TableGrid style, so this one string
// serves both. A w:sz of 4 is half a point, as borders are measured in eighths.
const std::string kBorders =
    "<w:tblBorders>"
    "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "</w:tblBorders>";

// Expected XML of one table cell. The text goes in as it is, so callers pass it escaped; bold is
// for the header row.
std::string cell(const std::string& width, const std::string& text, bool bold = false) {
  return "<w:tc><w:tcPr><w:tcW w:w=\"" + width + "\" w:type=\"dxa\"/></w:tcPr><w:p><w:r>" +
         (bold ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r></w:p></w:tc>";
}

// As in cell, the text must be escaped already. The xml:space attribute preserves the single space
// of the spacer paragraph.
std::string plain_para(const std::string& text) {
  return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// The whole document part: title, summary, spacer, the table with its
// header; a short row filled, a long one cut, texts escaped in order and
// characters that XML forbids dropped.
TEST(ChangeReportDocx, DocumentPartHoldsTitleSummarySpacerAndTable) {
  TempDir dir;
  const fs::path path = dir / "new" / "folder" / "report.docx";
  // Two control characters, U+FFFE, and the first byte of a two-byte sequence with nothing after
  // it. All four go, without a replacement character, and leave xyz.
  const std::string forbidden = std::string("x\x01y\x0Bz") + "\xEF\xBF\xBE" + "\xC3";
  // With three columns, the first row lacks a cell and gets an empty one, and the second loses its
  // fourth, 余. The second summary line holds a literal &amp;, which has to come out as &amp;amp;
  // because input is plain text and not XML. The two folders in the path do not exist yet, so the
  // write has to make them.
  ASSERT_EQ(
      write_change_report(path, "标题", {"A<B & C>D", "  已有 &amp; 实体  "}, kColumns,
                          {{"1", "一级"}, {"2", "正文", "多", "余"}, {"3", forbidden, "\t\"'\n"}}),
      path);
  const dx::XmlDocument doc = read_part(path, "word/document.xml");
  // The spacer holds nothing but white space, so the comparison is told to count such text.
  const dvn::testing::XmlCompareOptions keep_space{.white_space_text = true};
  EXPECT_TRUE(dvn::testing::xml_equal(
      "<w:document><w:body>"
      "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr>"
      "<w:t xml:space=\"preserve\">标题</w:t></w:r></w:p>" +
          plain_para("A&lt;B &amp; C&gt;D") + plain_para("  已有 &amp;amp; 实体  ") +
          plain_para(" ") +
          "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/>" +
          kBorders +
          "</w:tblPr><w:tblGrid><w:gridCol w:w=\"700\"/><w:gridCol w:w=\"1000\"/>"
          "<w:gridCol w:w=\"2100\"/></w:tblGrid>"
          "<w:tr>" +
          cell("700", "序号", true) + cell("1000", "类型", true) + cell("2100", "说明", true) +
          "</w:tr><w:tr>" + cell("700", "1") + cell("1000", "一级") + cell("2100", "") +
          "</w:tr><w:tr>" + cell("700", "2") + cell("1000", "正文") + cell("2100", "多") +
          "</w:tr><w:tr>" + cell("700", "3") + cell("1000", "xyz") + cell("2100", "\t\"'\n") +
          "</w:tr></w:tbl></w:body></w:document>",
      doc.root(), keep_space));
  // The escaping is the bytes' business too: the entity once, in order.
  const std::string bytes = *dx::ZipReader(path).read("word/document.xml");
  // Escaping & last would turn A<B into A&amp;lt;B. The brackets at both ends of the needle make
  // it the complete text of its element.
  EXPECT_NE(bytes.find(">A&lt;B &amp; C&gt;D<"), std::string::npos);
}

TEST(ChangeReportDocx, PackageHoldsSevenPartsInOrder) {
  TempDir dir;
  const fs::path path = dir / "r.docx";
  write_change_report(path, "t", {}, kColumns, {});
  const dx::ZipReader zip(path);
  std::vector<std::string> names;
  for (const dx::ZipEntryInfo& e : zip.entries()) {
    names.push_back(e.name);
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.method, 8) << "DEFLATE";
    const std::string text = zip.read(e);
    // With start 0, rfind can match only at the front, so this is a prefix test that does not scan
    // the rest. The final < asks for the root element right after the line break.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<", 0),
              0u);
    EXPECT_NO_THROW(dx::parse_xml(text));
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
                       "word/_rels/document.xml.rels", "docProps/core.xml", "docProps/app.xml"}));
  // TableGrid has to be defined here, as the table in the document part refers to it by that id.
  EXPECT_XML_EQ(
      "<w:styles><w:docDefaults><w:rPrDefault><w:rPr>"
      "<w:rFonts w:eastAsia=\"宋体\" w:ascii=\"Calibri\" w:hAnsi=\"Calibri\"/>"
      "<w:sz w:val=\"21\"/></w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
      "<w:tblPr>" +
          kBorders + "</w:tblPr></w:style></w:styles>",
      read_part(path, "word/styles.xml").root());
  // Only what the extended properties can hold.
  const dx::XmlDocument app = read_part(path, "docProps/app.xml");
  std::vector<std::string> app_names;
  for (pugi::xml_node c = app.root().first_child(); c; c = c.next_sibling()) {
    app_names.emplace_back(c.name());
  }
  EXPECT_EQ(app_names.size(), 2u);
  // The texts of the two elements, Application and Company, run together with no separator.
  EXPECT_EQ(dvn::testing::all_text(app.root()), "dorvane v1.3.5Quennick（Kestrival MBA）");
  EXPECT_EQ(dvn::testing::all_text(read_part(path, "docProps/core.xml").root()),
            "论文格式修改明细dorvane");
}

// Every part byte for byte, as Word and WPS have opened it all along.
TEST(ChangeReportDocx, EveryPartKeepsItsBytes) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string header_cell =
      "<w:tc><w:tcPr><w:tcW w:w=\"100\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:rPr><w:b/></w:rPr>"
      "<w:t xml:space=\"preserve\">h</w:t></w:r></w:p></w:tc>";
  const std::string value_cell =
      "<w:tc><w:tcPr><w:tcW w:w=\"100\" w:type=\"dxa\"/></w:tcPr><w:p><w:r>"
      "<w:t xml:space=\"preserve\">v</w:t></w:r></w:p></w:tc>";
  // The parts name each other, so a rename touches several: word/styles.xml is an override in
  // [Content_Types].xml and also the target styles.xml, relative to word/, in the document's
  // relationships. The order matches that of the archive entries in the test above.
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
              "<Override PartName=\"/docProps/core.xml\" "
              "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
              "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
              "</Types>"},
      {"_rels/.rels",
       decl +
           "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" +
           rels +
           "officeDocument\" Target=\"word/document.xml\"/>"
           "<Relationship Id=\"rId2\" "
           "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
           "core-properties\" Target=\"docProps/core.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"" +
           rels + "extended-properties\" Target=\"docProps/app.xml\"/></Relationships>"},
      {"word/document.xml",
       decl + "<w:document " + w +
           "><w:body><w:p><w:r><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr>"
           "<w:t xml:space=\"preserve\">t</w:t></w:r></w:p>" +
           plain_para("s") + plain_para(" ") +
           "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/>" +
           kBorders + "</w:tblPr><w:tblGrid><w:gridCol w:w=\"100\"/></w:tblGrid><w:tr>" +
           header_cell + "</w:tr><w:tr>" + value_cell + "</w:tr></w:tbl></w:body></w:document>"},
      {"word/styles.xml",
       decl + "<w:styles " + w +
           "><w:docDefaults><w:rPrDefault><w:rPr>"
           "<w:rFonts w:eastAsia=\"宋体\" w:ascii=\"Calibri\" w:hAnsi=\"Calibri\"/>"
           "<w:sz w:val=\"21\"/></w:rPr></w:rPrDefault></w:docDefaults>"
           "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
           "<w:tblPr>" +
           kBorders + "</w:tblPr></w:style></w:styles>"},
      {"word/_rels/document.xml.rels",
       decl +
           "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" +
           rels + "styles\" Target=\"styles.xml\"/></Relationships>"},
      {"docProps/core.xml",
       decl +
           "<cp:coreProperties "
           "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<dc:title>论文格式修改明细</dc:title><dc:creator>dorvane</dc:creator>"
           "</cp:coreProperties>"},
      {"docProps/app.xml",
       decl + "<Properties "
              "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
              "<Application>dorvane v1.3.5</Application>"
              "<Company>Quennick（Kestrival MBA）</Company></Properties>"},
  };
  // One summary line, one column and one row are enough to show each kind of content. The parts
  // come back as strings, so no file is needed.
  const auto parts = change_report_parts("t", {"s"}, {{"h", 100}}, {{"v"}});
  ASSERT_EQ(parts.size(), expected.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(parts[i].first, expected[i].first);
    EXPECT_EQ(parts[i].second, expected[i].second);
  }
}

TEST(ChangeReportDocx, AFailedWriteLeavesTheFileBeforeUntouched) {
  TempDir dir;
  // Serves twice: as the file that must keep its text, and as a plain file standing where a folder
  // would have to be made.
  const fs::path path = dir / "r.docx";
  { std::ofstream(path) << "before"; }
  // A folder in the way of the folder to be made.
  EXPECT_THROW(write_change_report(path / "sub" / "x.docx", "t", {}, kColumns, {}),
               base::OutputError);
  // A destination that is a folder is refused before anything is written,
  // and no temporary file stays behind.
  fs::create_directory(dir / "d.docx");
  // The parent folder exists here, so the refusal cannot come from making folders; the target
  // itself is unusable.
  EXPECT_THROW(write_change_report(dir / "d.docx", "t", {}, kColumns, {}), base::OutputError);
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "before");
  // The file r.docx and the folder d.docx make two; a temporary file left beside them would make
  // three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(ChangeReportDocx, LibreOfficeOpensTheReport) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  TempDir dir;
  const fs::path path = dir / "r.docx";
  write_change_report(path, "论文格式修改明细", {"共修改 1 处"}, kColumns,
                      {{"1", "页边距", "A<B & C>D"}});
  dx::XmlDocument odt;
  // A fatal failure inside a helper ends only the helper, so this macro is needed to stop the test
  // before it uses an empty odt. Flat ODF is one XML file, which can be parsed without unpacking.
  ASSERT_NO_FATAL_FAILURE(dvn::testing::convert_to_fodt(dir.path(), path, odt));
  const pugi::xml_node body = dx::first_descendant(odt.root(), dvn::testing::ODF_OFFICE + "text");
  ASSERT_TRUE(body);
  const pugi::xml_node table = dx::first_descendant(body, dvn::testing::ODF_TABLE + "table");
  ASSERT_TRUE(table);
  std::vector<std::string> cells;
  // Paragraphs come in document order, so the cells read row by row: three headers, then the three
  // values, with A<B & C>D unescaped again.
  for (pugi::xml_node p : dx::descendants(table, dvn::testing::ODF_TEXT + "p")) {
    cells.push_back(dvn::testing::all_text(p));
  }
  EXPECT_EQ(cells, (std::vector<std::string>{"序号", "类型", "说明", "1", "页边距", "A<B & C>D"}));
  // The summary stands outside the table, so it is looked for in the whole body.
  EXPECT_NE(dvn::testing::all_text(body).find("共修改 1 处"), std::string::npos);
}

}  // namespace
}  // namespace dvn::report_docx
