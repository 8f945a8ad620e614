/*
 * Builds small packages in a temporary directory, runs the fix over them and reads the result
 * back, to check how font names with alternates such as 宋体;SimSun are reduced to their first
 * family. The font table must gain an entry for that family while its old entries stay, and the
 * styles part must name the family itself. The helper font_table writes the part that goes in and
 * names_in reads the part that comes out, so a case is just two lists of names. A package whose
 * table is absent or malformed goes straight to add_first_family_fonts, without the rest of the
 * fix.
 */
#include "dvn/core/headings_fix/font_table.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "support/docx_builder.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using dx::WR;

// The root declares the namespaces because the part is parsed on its own. Names go into the
// attribute unescaped, so a name with a quote, an ampersand or an angle bracket would break the
// XML.
std::string font_table(const std::vector<std::string>& names) {
  std::string xml = std::string("<w:fonts ") + std::string(dvn::testing::DOCX_NAMESPACES) + ">";
  for (const std::string& n : names) {
    xml +=
        "<w:font w:name=\"" + n + "\"><w:charset w:val=\"86\"/><w:family w:val=\"auto\"/></w:font>";
  }
  return xml + "</w:fonts>";
}

// Keeps document order and duplicates, so the tests can see where an entry was added. A package
// without the part gives an empty list, just as an empty table does; a test that must tell the two
// apart has to look at the part itself.
std::vector<std::string> names_in(const std::filesystem::path& docx) {
  const dx::Package package(docx);
  std::vector<std::string> out;
  const dx::XmlDocument* table = package.part(FONT_TABLE_PART);
  if (table == nullptr) return out;
  for (pugi::xml_node f : dx::children(table->root(), WR + "font")) {
    out.emplace_back(dx::attr(f, WR + "name").value_or(""));
  }
  return out;
}

TEST(FontTable, EachFamilyThatTheFixWritesHasItsEntry) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  // In the first row neither 宋体 nor 黑体 stands alone, so both are added after the three old
  // entries, in the order of their sources, which makes five. In the third row two spellings, one
  // with a semicolon and one with a comma, share a first family, and it is added once.
  const Case cases[] = {
      {"a converted .doc's names",
       {"宋体;SimSun", "Times New Roman", "黑体;SimHei"},
       {"宋体;SimSun", "Times New Roman", "黑体;SimHei", "宋体", "黑体"}},
      {"the first family already there", {"宋体", "宋体;SimSun"}, {"宋体", "宋体;SimSun"}},
      {"two entries of one family",
       {"宋体;SimSun", "宋体,SimSun"},
       {"宋体;SimSun", "宋体,SimSun", "宋体"}},
      {"no alternates", {"宋体", "Arial"}, {"宋体", "Arial"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop, so that the file names can be the same for each case without meeting
    // an earlier case's output.
    TempDir dir;
    const auto src = DocxBuilder()
                         .body(fixture::para("正文。"))
                         .entry(FONT_TABLE_PART, font_table(c.before))
                         .write(dir / "t.docx");
    fix(src, dir / "once.docx", nullptr, false, std::nullopt);
    EXPECT_EQ(names_in(dir / "once.docx"), c.after);
    // A second fix adds nothing.
    fix(dir / "once.docx", dir / "twice.docx", nullptr, false, std::nullopt);
    EXPECT_EQ(names_in(dir / "twice.docx"), c.after);
  }
}

// A style that names alternates needs the fix as a run does: the styles
// part of the corrected copy names the first families, and a paragraph
// that takes its font from such a style needs no font of its own, nor a
// record (a template converted from .doc, fixed against its own profile).
TEST(FontTable, TheStylesNameTheFirstFamilies) {
  // The alternates stand in two places, the document defaults and the default paragraph style, and
  // both must be rewritten. Font and size otherwise agree with the profile below, so the body
  // paragraph conforms through its style once 宋体;SimSun counts as 宋体.
  const std::string styles =
      "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
      "w:eastAsia=\"宋体;SimSun\"/></w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
      "w:val=\"Normal\"/><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New "
      "Roman\" w:eastAsia=\"宋体;SimSun\" w:cs=\"Times New Roman\"/><w:sz w:val=\"24\"/></w:rPr>"
      "</w:style>";
  const std::string text = "本文研究论文格式的自动检查方法。";
  TempDir dir;
  const auto src = DocxBuilder()
                       .body(fixture::para("第一章 绪论") + fixture::para(text) + fixture::kSection)
                       .styles(styles)
                       .write(dir / "t.docx");
  const base::Json profile = base::parse_json(R"({"levels": {"body": {"zh_font": "宋体",
      "en_font": "Times New Roman", "sz": 24}}})");
  const FixResult r = fix(src, dir / "once.docx", &profile, false, std::nullopt);
  for (const ChangeRecord& c : r.applied) EXPECT_NE(c.kind, "body") << c.text;
  const dx::Package out(dir / "once.docx");
  std::vector<std::string> east_asian;
  for (pugi::xml_node f : dx::descendants(out.styles()->root(), WR + "rFonts")) {
    east_asian.emplace_back(dx::attr(f, WR + "eastAsia").value_or(""));
  }
  // One name for each w:rFonts, the defaults first and then the style. An element that lost its
  // w:eastAsia would show here as an empty string.
  EXPECT_EQ(east_asian, (std::vector<std::string>{"宋体", "宋体"}));
  // The paragraph is as it was.
  const dx::Package in(src);
  // Index 1 is the body text; index 0 is the chapter line, which this check leaves out.
  EXPECT_EQ(dx::serialize(dx::descendants(out.document().root(), WR + "p")[1]),
            dx::serialize(dx::descendants(in.document().root(), WR + "p")[1]));
  // Without alternates the styles part is the source's, byte for byte.
  const auto plain = DocxBuilder()
                         .body(fixture::para("正文。"))
                         .styles(
                             "<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:rPr>"
                             "<w:rFonts w:eastAsia=\"宋体\"/></w:rPr></w:style>")
                         .write(dir / "plain.docx");
  fix(plain, dir / "plain-out.docx", nullptr, false, std::nullopt);
  // Compares raw bytes, because a part that was parsed and written again could hold the same XML
  // and still differ.
  EXPECT_EQ(dx::Package(dir / "plain-out.docx").bytes(dx::STYLES_PART),
            dx::Package(plain).bytes(dx::STYLES_PART));
}

TEST(FontTable, WithoutATableOrWithADamagedOneNothingChanges) {
  TempDir dir;
  dx::Package none(DocxBuilder().body(fixture::para("正文。")).write(dir / "none.docx"));
  add_first_family_fonts(none);
  EXPECT_EQ(none.part(FONT_TABLE_PART), nullptr);
  dx::Package damaged(DocxBuilder()
                          .body(fixture::para("正文。"))
                          .entry(FONT_TABLE_PART, "<w:fonts")
                          .write(dir / "damaged.docx"));
  // The part is an unclosed tag, which no XML parser accepts as well formed; the call has to
  // return without an exception.
  EXPECT_NO_THROW(add_first_family_fonts(damaged));
}

}  // namespace
}  // namespace dvn::headings_fix
