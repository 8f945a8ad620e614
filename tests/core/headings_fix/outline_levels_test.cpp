#include "dvn/core/headings_fix/outline_levels.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/headings_fix/fix_output.hpp"
#include "dvn/core/headings_fix/fix_setup.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::headings_fix {
namespace {

namespace fs = std::filesystem;
using fixture::para;

std::string style(std::string_view id, std::string_view name, std::string_view inner = "") {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + std::string(id) + "\"><w:name w:val=\"" +
         std::string(name) + "\"/>" + std::string(inner) + "</w:style>";
}

// In generic mode the outline claim follows the styles that the written
// output holds for the headings: the built-in definitions the run adds for
// the headings it formats, the thesis's own heading styles (by outline
// level, base style or Word's built-in name), and without heading records
// the styles the levels resolve to.
TEST(GenericOutline, FollowsTheOutputsHeadingStyles) {
  struct Case {
    const char* name;
    std::string styles;
    std::vector<std::string> applied;  // styles of the heading records
    bool has_outline;
    // The thesis holds the two headings; else prose alone.
    bool headings = true;
  };
  const std::string outlined = style("Base", "base", "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr>");
  const std::vector<Case> cases = {
      {"built-in definitions added by the run", fixture::kStyles, {"Heading1", "Heading2"}, true},
      {"the thesis's style, based on one with an outline level",
       outlined + style("Heading1", "Custom", "<w:basedOn w:val=\"Base\"/>"),
       {"Heading1"},
       true},
      {"the thesis's style without any outline level",
       style("Heading1", "Custom"),
       {"Heading1"},
       false},
      {"one applied style of two lacks it",
       style("Heading1", "heading 1") + style("Heading2", "Custom"),
       {"Heading1", "Heading2"},
       false},
      {"a cycle of base styles",
       style("Heading1", "A", "<w:basedOn w:val=\"X\"/>") +
           style("X", "x", "<w:basedOn w:val=\"Heading1\"/>"),
       {"Heading1"},
       false},
      {"no records: Chinese Word's heading styles",
       style("1", "heading 1") + style("2", "heading 2"),
       {},
       true},
      {"no records: the built-in definitions for the headings the run formats",
       fixture::kStyles,
       {},
       true},
      {"no headings and no heading styles", fixture::kPlainStyles, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dvn::testing::TempDir dir;
    const fs::path src = dvn::testing::DocxBuilder()
                             .body(c.headings ? para("第一章 绪论") + para("1.1 背景")
                                              : para("本文研究论文的格式。") + para("正文。"))
                             .styles(c.styles)
                             .write(dir / "t.docx");
    FixState s = set_up_fix(docxutils::Package(src), nullptr, false, std::nullopt);
    for (std::size_t i = 0; i < c.applied.size(); ++i) {
      ChangeRecord r;
      r.kind = std::string(kind::HEADING);
      r.level = static_cast<std::int64_t>(i) + 1;
      r.new_text = c.applied[i];
      r.conf = 0.95;
      r.para = s.paras()[i];
      s.changes.push_back(r);
    }
    const FixResult r = finish_fix(s, 1717171717);
    EXPECT_EQ(r.style_info.has_outline, c.has_outline);
    EXPECT_EQ(r.notices, base::Notices{});
  }
}

// With a profile, the claim follows the styles that the written output
// gives the headings too: a manual form's profile names Heading1 to
// Heading3 without definitions of its own, and the output's built-in
// headings carry outline levels; a template's definition without one of
// its own takes the level of the style it is based on.
TEST(ProfileOutline, FollowsTheStylesTheOutputApplies) {
  const base::Json manual = base::parse_json(R"({"source": "手动填写格式", "manual": true,
    "comment_count": 0,
    "headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1"},
                      "2": {"styleId": "Heading2", "name": "标题 2"},
                      "3": {"styleId": "Heading3", "name": "标题 3"}},
    "levels": {"1": {"zh_font": "黑体", "sz": "32"}}})");
  dvn::testing::TempDir dir;
  const fs::path src = dvn::testing::DocxBuilder()
                           .body(para("第一章 绪论") + para("正文内容，这是一段正文。") +
                                 para("1.1 背景") + para("正文内容，这是另一段正文。"))
                           .styles(fixture::kStyles)
                           .write(dir / "t.docx");
  const FixResult r = fix(src, dir / "out.docx", &manual, false, std::nullopt, 1717171717);
  EXPECT_TRUE(r.style_info.has_outline);
  EXPECT_EQ(r.notices, base::Notices{});
}

}  // namespace
}  // namespace dvn::headings_fix
