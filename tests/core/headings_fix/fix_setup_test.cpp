#include "dvn/core/headings_fix/fix_setup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/headings_fix/punctuation_pass.hpp"
#include "dvn/core/thesis/heading_plan.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "dvn/core/thesis/style_defs.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

// The paragraphs that the fix's roles set apart as clustered chapter lines.
std::set<std::size_t> clustered(const FixState& s) {
  std::set<std::size_t> out;
  for (std::size_t i = 0; i < s.roles().paragraphs.size(); ++i) {
    if (s.roles().paragraphs[i].clustered) out.insert(i);
  }
  return out;
}

namespace fs = std::filesystem;
using base::Json;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using fixture::para;

FixState set_up(const fs::path& src, const Json* profile) {
  return set_up_fix(docxutils::Package(src), profile, true, std::nullopt);
}

// The passes over the body text (punctuation, numbering) look at exactly
// the paragraphs that the plan names as the body's text, by which the
// diagnosis counts what they will do: the fixture's cover, table, picture,
// caption and contents lines, a display equation line, a paragraph that
// anchors a text box and the box's stand-in below mc:Fallback are none of
// them; the text of the box that Word shows is. So too in a thesis without
// a reference list, whose acknowledgement lies in the body region but is
// the content of its own page.
TEST(FixSetUp, ThePassesChangeWhatThePlanCounts) {
  TempDir dir;
  const std::string box = "<w:p><w:r><w:t>框中说明,文字</w:t></w:r></w:p>";
  const std::string extra =
      "<w:p><m:oMathPara xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">"
      "<m:oMath><m:r><m:t>y=x</m:t></m:r></m:oMath></m:oMathPara><w:r><w:t>（2-1）,</w:t></w:r>"
      "</w:p><w:p><w:r><w:t>正文,见下框。</w:t></w:r><w:r><mc:AlternateContent>"
      "<mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp>"
      "<wps:txbx><w:txbxContent>" +
      box +
      "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
      "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" +
      box +
      "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent>"
      "</w:r></w:p>" +
      para("本章正文,另起一段。");
  std::string body = fixture::body();
  // At the end of the body, before the reference list.
  body.insert(body.find(para("参考文献")), extra);
  // Marks to convert in every paragraph that is not the body's text.
  for (const char* text : {"某某大学本科毕业论文", "图1 系统结构", "数据"}) {
    const std::string t = text;
    body.replace(body.find(t), t.size(), t + ",注");
  }
  // A thesis without a reference list: its acknowledgement lies in the body
  // region.
  const std::string without_references = para("第一章 绪论") + para("正文,一。") +
                                         para("第二章 结论") + para("正文,二。") + para("致谢") +
                                         para("感谢导师,同学。") + fixture::kSection;
  struct Case {
    const char* name;
    std::string thesis;
    std::vector<std::string> changed;  // the texts the punctuation pass changes
  };
  const Case cases[] = {
      {"the fixture", body, {"框中说明，文字", "本章正文，另起一段。"}},
      {"no reference list", without_references, {"正文，一。", "正文，二。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path src = DocxBuilder().body(c.thesis).write(dir / "thesis.docx");
    const FixState s = set_up(src, nullptr);
    std::vector<std::size_t> counted;
    for (std::size_t i = 0; i < s.paras().size(); ++i) {
      if (s.plan->punctuation(i) > 0) counted.push_back(i);
    }
    std::vector<ChangeRecord> records;
    punctuation_pass(*s.plan, records);
    std::vector<std::size_t> changed;
    std::vector<std::string> texts;
    for (const ChangeRecord& r : records) {
      ASSERT_TRUE(r.para_index);
      changed.push_back(*r.para_index);
      texts.push_back(r.text);
      EXPECT_FALSE(s.facts()[*r.para_index].in_fallback) << r.text;
    }
    EXPECT_EQ(changed, counted);
    EXPECT_EQ(texts, c.changed);
  }
}

TEST(FixSetUp, FindsTheRegionsPastEveryFormOfContentsLine) {
  TempDir dir;
  const fs::path src = fixture::write_thesis(dir / "thesis.docx");
  const FixState s = set_up(src, nullptr);

  ASSERT_EQ(s.paras().size(), 16u);
  // Neither the styled nor the typed contents line of chapter one, nor the
  // typed contents line of the reference list, starts a region.
  EXPECT_EQ(s.roles().first_chapter, fixture::kFirstChap);
  EXPECT_EQ(s.roles().reference_heading, fixture::kRefStart);
  EXPECT_EQ(s.plan->scan().tbl_ps.size(), 1u);
  EXPECT_TRUE(s.plan->scan().tbl_ps.contains(s.paras()[fixture::kTableCell]));
  // No chapter line stands close to another: the typed contents line,
  // with its leader and its page, is a sample of a contents line, which
  // no chapter line clusters with.
  EXPECT_EQ(clustered(s), std::set<std::size_t>{});
  // The caption below the picture; the picture, inline, within the text
  // area and without a spacing of its own, keeps its format.
  EXPECT_EQ(s.roles().paragraphs[fixture::kPicture + 1].role, thesis::Role::caption);
  EXPECT_TRUE(s.changes.empty());
  EXPECT_EQ(s.notices, base::Notices{});
}

// Only the pictures of the body and of an appendix are the thesis's
// figures: the cover's, the first chapter heading's and those of the back
// pages after the reference list (a signed declaration scanned in after the
// acknowledgement) keep their format.
TEST(FixSetUp, OnlyTheBodyAndAnAppendixHaveTheirPicturesNormalised) {
  TempDir dir;
  // Pictures wider than the page, which the pass shrinks.
  const auto wide = [](std::string_view id) { return fixture::picture_para(id, 9000000); };
  const fs::path src =
      DocxBuilder()
          .body(wide("1") + para("第一章 绪论") + wide("2") + para("参考文献") +
                para("[1] 张三. 茶叶病害识别研究[J]. 农业学报, 2020.") + wide("3") + para("附录") +
                wide("4") + para("致谢") + para("感谢导师的悉心指导。") + wide("5") +
                para("附录B") + wide("6") + fixture::kSection)
          .write(dir / "thesis.docx");
  const FixState s = set_up(src, nullptr);
  ASSERT_EQ(s.roles().first_chapter, 1u);
  std::vector<pugi::xml_node> changed;
  for (const ChangeRecord& c : s.changes) changed.push_back(c.para);
  EXPECT_EQ(changed, (std::vector<pugi::xml_node>{s.paras()[2], s.paras()[7], s.paras()[12]}));
  EXPECT_EQ(s.notices, base::Notices{});
}

TEST(FixSetUp, ChapterLinesCloseTogetherAreSetApart) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    std::set<std::size_t> demoted;
  };
  const std::vector<Case> cases = {
      {"three apart: both", {"第一章 绪论", "a", "b", "第二章 方法"}, {0, 3}},
      {"four apart: neither", {"第一章 绪论", "a", "b", "c", "第二章 方法"}, {}},
      {"a section line right after its chapter", {"x", "第一章 绪论", "第一节 背景"}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string body;
    for (const std::string& t : c.texts) body += para(t);
    const fs::path src = DocxBuilder().body(body).write(dir / "t.docx");
    EXPECT_EQ(clustered(set_up(src, nullptr)), c.demoted);
  }
}

TEST(FixSetUp, WithoutANumberedChapterTheFirstLongLineOutsideTablesStartsTheBody) {
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .body(fixture::table("表格里的一行很长很长的文字用来测试回退规则是否跳过表格") +
                para("摘要") + para("这一行只有十九个字符长度呀呀呀呀呀呀呀") +
                para("这一行正好有二十个字符的长度呀呀呀呀呀呀"))
          .write(dir / "t.docx");
  EXPECT_EQ(set_up(src, nullptr).roles().first_chapter, 3u);
}

// The heading plan, the definitions to inject and the body requirement for
// the profiles a run meets.
TEST(FixSetUp, ProfilesChooseTheHeadingStylesAndTheBodyRequirement) {
  const std::string def =
      R"(<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" )"
      R"(w:type=\"paragraph\" w:styleId=\"TH1\"><w:name w:val=\"论文一级\"/><w:pPr>)"
      R"(<w:ind w:firstLineChars=\"200\"/></w:pPr></w:style>)";
  struct Case {
    const char* name;
    std::optional<std::string> profile;
    bool template_exact;
    std::string tmpl_name;
    std::vector<std::string> style_for;                     // levels 1 to 3
    std::vector<std::pair<std::string, std::string>> disp;  // levels 1 to 3
    std::vector<std::string> school_defs;
    std::optional<std::string> body_zh_font;  // of the body requirement
  };
  const std::vector<std::pair<std::string, std::string>> generic = {
      {"Heading1", "标题1"}, {"Heading2", "标题2"}, {"Heading3", "标题3"}};
  const std::vector<std::string> builtin = {"Heading1", "Heading2", "Heading3"};
  const std::vector<Case> cases = {
      {"none", std::nullopt, false, "通用 Heading 样式", builtin, generic, {}, "宋体"},
      {"empty", "{}", false, "通用 Heading 样式", builtin, generic, {}, "宋体"},
      {"empty headingStyles",
       R"({"headingStyles": {}, "levels": {"1": {"zh_font": "黑体"}, "body": {"zh_font": "仿宋"}}})",
       false,
       "通用 Heading 样式",
       builtin,
       generic,
       {},
       "仿宋"},
      {"level 1 only",
       R"({"source": "D:\\学校\\模板.docx", "headingStyles": {"1": {"styleId": "TH1", "name": "论文一级", "xml": ")" +
           def + R"(", "level": 1}}, "levels": {"1": {"indent_type": "none"}}})",
       true,
       "模板.docx",
       {"TH1", "Heading2", "Heading3"},
       {{"TH1", "论文一级"}, {"Heading2", "标题2"}, {"Heading3", "标题3"}},
       {"TH1"},
       "宋体"},
      {"manual form",
       R"({"source": "某校模板", "headingStyles": {"1": {"styleId": "A", "name": ""}, "2": "B", "3": {"styleId": "C", "name": "三级"}}})",
       true,
       "某校模板",
       {"A", "B", "C"},
       {{"A", "A"}, {"B", "B"}, {"C", "三级"}},
       {},
       "宋体"},
      {"a style without id keeps its name",
       R"({"headingStyles": {"1": {"styleId": "A"}, "2": {"styleId": "", "name": "二级"}}})",
       true,
       "学校模板",
       {"A", "Heading2", "Heading3"},
       {{"A", "A"}, {"", "二级"}, {"Heading3", "标题3"}},
       {},
       "宋体"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src = DocxBuilder().body(para("第一章 绪论")).write(dir / "t.docx");
    const std::optional<Json> json =
        c.profile ? std::optional<Json>(base::parse_json(*c.profile)) : std::nullopt;
    const FixState s = set_up(src, json ? &*json : nullptr);
    EXPECT_EQ(s.headings().template_exact, c.template_exact);
    EXPECT_EQ(s.headings().tmpl_name, c.tmpl_name);
    for (std::int64_t level = 1; level <= 3; ++level) {
      const auto i = static_cast<std::size_t>(level - 1);
      EXPECT_EQ(s.headings().style_for.at(level), c.style_for[i]) << level;
      EXPECT_EQ(s.headings().disp.at(level), (thesis::StyleName{c.disp[i].first, c.disp[i].second}))
          << level;
    }
    std::vector<std::string> ids;
    for (const thesis::StyleDef& d : s.plan->school_defs()) ids.push_back(d.style_id);
    EXPECT_EQ(ids, c.school_defs);
    EXPECT_EQ(s.plan->requirements().body().zh_font, c.body_zh_font);
    EXPECT_EQ(s.notices, base::Notices{});
  }
}

TEST(FixSetUp, TheTemplateDefinitionStatesTheZeroIndentThatItsLevelAsks) {
  TempDir dir;
  const fs::path src = DocxBuilder().body(para("第一章 绪论")).write(dir / "t.docx");
  const Json profile = base::parse_json(
      R"({"headingStyles": {"1": {"styleId": "TH1", "level": 1, "outline_level": 1, "xml": )"
      R"("<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" )"
      R"(w:type=\"paragraph\" w:styleId=\"TH1\"><w:pPr><w:ind w:firstLineChars=\"200\"/>)"
      R"(</w:pPr></w:style>"}}, "levels": {"1": {"indent_chars": "0"}}})");
  const FixState s = set_up(src, &profile);
  const thesis::StyleDefs& defs = s.plan->school_defs();
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_NE(defs[0].xml.find("<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"),
            std::string::npos)
      << defs[0].xml;
  EXPECT_NE(defs[0].xml.find("<w:outlineLvl w:val=\"0\"/>"), std::string::npos) << defs[0].xml;
  // What the writers read of the corrected copy's styles: a paragraph in
  // the style shows no indent.
  const docxutils::XmlDocument styled = dvn::testing::parse_fragment(
      "<w:p><w:pPr><w:pStyle w:val=\"TH1\"/></w:pPr><w:r><w:t>第一章 绪论</w:t></w:r></w:p>");
  EXPECT_EQ(s.look().paragraph(styled.root()).first_line.value(), 0);
  // Only the school's definition is copied in: the thesis has no other
  // heading.
  ASSERT_EQ(s.plan->defs().size(), 1u);
  EXPECT_EQ(s.plan->defs()[0].style_id, "TH1");
}

TEST(FixSetUp, ABodySizeGivenAsTextFindsTheSmallPrintNextToATable) {
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .body(para("第一章 绪论") + para("正文一段，说明下面的表格。") + fixture::table("数据") +
                "<w:p><w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:t>小字说明</w:t></w:r></w:p>" +
                para("正文另一段。"))
          .write(dir / "t.docx");
  const Json profile = base::parse_json(R"({"levels": {"body": {"sz": "24"}}})");
  const FixState s = set_up(src, &profile);
  const std::vector<bool>& small = s.plan->small_print();
  EXPECT_EQ(std::vector<bool>(small.begin(), small.end()),
            (std::vector<bool>{false, false, false, true, false}));
}

TEST(FixSetUp, ABrokenProfileIsRefused) {
  TempDir dir;
  const fs::path src = DocxBuilder().body(para("第一章 绪论")).write(dir / "t.docx");
  for (const char* text : {R"([])", R"({"levels": []})", R"({"headingStyles": "Heading1"})",
                           R"({"spec": {"cats": 3}})", R"({"headingStyles": {"一": "H"}})"}) {
    SCOPED_TRACE(text);
    const Json profile = base::parse_json(text);
    EXPECT_THROW(set_up(src, &profile), std::runtime_error);
  }
}

TEST(FixSetUp, AFailingImagePassIsReportedAndTheRunGoesOn) {
  TempDir dir;
  const fs::path src = DocxBuilder()
                           .body(para("第一章 绪论") + fixture::picture_para("1") +
                                 "<w:sectPr><w:pgSz w:w=\"A4\"/></w:sectPr>")
                           .write(dir / "t.docx");
  const FixResult r = fix(src, dir / "out.docx", nullptr, true, std::nullopt);
  for (const ChangeRecord& rec : r.applied) EXPECT_NE(rec.kind, kind::IMAGE);
  // The first notice is the image pass's (the margins, whose page size is
  // just as unreadable, say theirs after it).
  ASSERT_FALSE(r.notices.empty());
  EXPECT_EQ(r.notices[0].kind, base::Notice::Kind::step_skipped);
  // It says what was left undone, then the error's own line.
  EXPECT_EQ(r.notices[0].line.rfind(std::string(IMAGES_SKIPPED) + std::string(IMAGES_LEFT) +
                                        std::string(base::DETAIL_LINE_MARK),
                                    0),
            0u)
      << r.notices[0].line;
  EXPECT_TRUE(fs::exists(dir / "out.docx"));
}

}  // namespace
}  // namespace dvn::headings_fix
