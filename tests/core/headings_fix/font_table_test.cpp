#include "dvn/core/headings_fix/font_table.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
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

std::string font_table(const std::vector<std::string>& names) {
  std::string xml = std::string("<w:fonts ") + std::string(dvn::testing::DOCX_NAMESPACES) + ">";
  for (const std::string& n : names) {
    xml +=
        "<w:font w:name=\"" + n + "\"><w:charset w:val=\"86\"/><w:family w:val=\"auto\"/></w:font>";
  }
  return xml + "</w:fonts>";
}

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
    TempDir dir;
    const auto src = DocxBuilder()
                         .body(fixture::para("正文。"))
                         .entry(FONT_TABLE_PART, font_table(c.before))
                         .write(dir / "t.docx");
    std::ostringstream err;
    fix(src, dir / "once.docx", nullptr, false, std::nullopt, err);
    EXPECT_EQ(names_in(dir / "once.docx"), c.after);
    // A second fix adds nothing.
    fix(dir / "once.docx", dir / "twice.docx", nullptr, false, std::nullopt, err);
    EXPECT_EQ(names_in(dir / "twice.docx"), c.after);
  }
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
  EXPECT_NO_THROW(add_first_family_fonts(damaged));
}

}  // namespace
}  // namespace dvn::headings_fix
