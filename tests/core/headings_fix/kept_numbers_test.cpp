// The numbers and levels a reader sees stay through the fix: a proposal's
// sections numbered by a list in a plain style become headings with their
// labels shown once; a thesis's own chapter style that numbers 「第%1章」
// keeps its numbers when its chapters take a heading style whose list says
// 「%1.」; a heading whose level the rules move says so in its record.
#include <gtest/gtest.h>

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/headings_fix/change_labels.hpp"
#include "dvn/core/headings_fix/comments.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using base::Json;
using dvn::testing::TempDir;
using dx::WR;

constexpr std::time_t kNow = 1717171717;
const std::string kProse = "随着深度学习的发展，图像识别取得了很大进展，本文对此做了研究。";

std::string para(const std::string& text, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r><w:t>" + text +
         "</w:t></w:r></w:p>";
}
std::string style(const std::string& id) { return "<w:pStyle w:val=\"" + id + "\"/>"; }
std::string num_pr(int num_id, int ilvl = 0) {
  return "<w:numPr><w:ilvl w:val=\"" + std::to_string(ilvl) + "\"/><w:numId w:val=\"" +
         std::to_string(num_id) + "\"/></w:numPr>";
}
std::string lvl(int ilvl, const std::string& text, const std::string& suffix = "space") {
  return "<w:lvl w:ilvl=\"" + std::to_string(ilvl) +
         "\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"" + text +
         "\"/><w:suff w:val=\"" + suffix + "\"/></w:lvl>";
}
std::string list(int id, const std::string& levels) {
  return "<w:abstractNum w:abstractNumId=\"" + std::to_string(id) + "\">" + levels +
         "</w:abstractNum>";
}
std::string num(int id, int abstract_id) {
  return "<w:num w:numId=\"" + std::to_string(id) + "\"><w:abstractNumId w:val=\"" +
         std::to_string(abstract_id) + "\"/></w:num>";
}
std::string paragraph_style(const std::string& id, const std::string& name,
                            const std::string& ppr = "") {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"" + name +
         "\"/><w:basedOn w:val=\"a\"/>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") +
         "</w:style>";
}

fs::path write(const fs::path& path, const std::string& styles, const std::string& numbering,
               const std::string& body) {
  return dvn::testing::DocxBuilder()
      .styles(styles)
      .entry("word/numbering.xml", dvn::testing::numbering_xml(numbering))
      .body(body)
      .write(path);
}

FixResult run_fix(const fs::path& src, const fs::path& dst, const Json* profile = nullptr) {
  return fix(src, dst, profile, true, std::nullopt, kNow);
}

// What each paragraph with one of `texts` shows: its label (rendered as
// Word draws it; "-" for none) and its text, by text.
std::map<std::string, std::string> shown_lines(const fs::path& docx,
                                               const std::vector<std::string>& texts) {
  const dx::Package package(docx);
  const dx::DocumentScan scan = dx::scan_document(package.document().root());
  const dx::ListLabels labels(package, scan.paras);
  std::map<std::string, std::string> out;
  for (std::size_t i = 0; i < scan.paras.size(); ++i) {
    const std::string& text = scan.facts[i].text;
    for (const std::string& t : texts) {
      if (text != t) continue;
      const std::optional<dx::ListLabel> label = labels.label(i);
      out[t] = (label ? label->text + label->suffix : std::string("-")) + "|" + text;
    }
  }
  return out;
}

// The paragraph style of the first paragraph whose text is `text`.
std::string style_of(const fs::path& docx, const std::string& text) {
  const dx::Package package(docx);
  const dx::DocumentScan scan = dx::scan_document(package.document().root());
  for (std::size_t i = 0; i < scan.paras.size(); ++i) {
    if (scan.facts[i].text == text) return scan.facts[i].style.value_or("");
  }
  return "?";
}

std::vector<std::string> auto_findings(const fs::path& docx, const Json& profile = nullptr) {
  std::vector<std::string> out;
  for (const format_checker::Issue& i : format_checker::diagnose(docx, profile).all_issues) {
    if (i.fix != format_checker::FixStep::none) out.push_back(i.msg);
  }
  return out;
}

bool names(const std::vector<std::string>& findings, const std::string& part) {
  for (const std::string& f : findings) {
    if (f.find(part) != std::string::npos) return true;
  }
  return false;
}

// WPS's numeric ids: Normal "a" is the default here; heading 1 and 2 as
// Word names them, under ids that are no Word ids.
const std::string kWpsStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "<w:pPr><w:ind w:firstLineChars=\"200\" w:firstLine=\"420\"/></w:pPr></w:style>" +
    paragraph_style("2", "heading 1", "<w:outlineLvl w:val=\"0\"/>") +
    paragraph_style("3", "heading 2", "<w:outlineLvl w:val=\"1\"/>");

// A proposal whose sections 1 to 4 a list numbers 「%1.」 in a plain
// paragraph, and whose sections 5 and 6 are typed.
TEST(KeptNumbers, AProposalsListNumberedSectionsBecomeHeadingsWithTheirLabelsShownOnce) {
  TempDir dir;
  const std::vector<std::string> sections = {"研究背景及意义", "已了解的本课题国内外研究现状",
                                             "研究内容", "研究方法"};
  std::string body = para("开题报告");
  for (const std::string& s : sections) body += para(s, num_pr(1)) + para(kProse);
  body += para("5.大学生自助旅游市场开发对策分析") + para(kProse) + para("6.已查阅的主要参考文献") +
          para("[1] 张三. 自助旅游研究[J]. 旅游学刊, 2020.");
  const fs::path src =
      write(dir / "proposal.docx", kWpsStyles, list(0, lvl(0, "%1.", "tab")) + num(1, 0), body);

  // The check names them as headings that lack a heading style.
  const std::vector<std::string> before = auto_findings(src);
  for (const std::string& s : sections) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(names(before, "一级标题「" + s));
  }
  EXPECT_TRUE(names(before, "一级标题「5.大学生自助旅游"));

  const fs::path out = dir / "fixed.docx";
  const FixResult r = run_fix(src, out);
  std::vector<std::string> headings;
  for (const ChangeRecord& c : r.applied) {
    if (c.kind == kind::HEADING) headings.push_back(c.text);
  }
  EXPECT_EQ(headings, (std::vector<std::string>{sections[0], sections[1], sections[2], sections[3],
                                                "5.大学生自助旅游市场开发对策分析"}));
  // In heading 1; the label is the list's as before, shown once: not
  // written as text, its list kept.
  std::vector<std::string> all = sections;
  all.push_back("5.大学生自助旅游市场开发对策分析");
  EXPECT_EQ(shown_lines(out, all), shown_lines(src, all));
  const std::map<std::string, std::string> shown = shown_lines(out, sections);
  for (std::size_t k = 0; k < sections.size(); ++k) {
    SCOPED_TRACE(sections[k]);
    EXPECT_EQ(style_of(out, sections[k]), "2");
    EXPECT_EQ(shown.at(sections[k]), std::to_string(k + 1) + ".\t|" + sections[k]);
  }

  // The check of the copy finds nothing the fix does, and a second fix
  // changes nothing.
  EXPECT_EQ(auto_findings(out), std::vector<std::string>{});
  const FixResult again = run_fix(out, dir / "again.docx");
  EXPECT_TRUE(again.applied.empty()) << again.applied.front().text;
  EXPECT_TRUE(again.low_conf.empty());
}

// The thesis numbers its chapters with its own style 「章」 (「第%1章」) and
// its sections with 「节」 (「%1.%2」, the same list's second level); Word's
// heading styles of the thesis name another list (「%1.」). 结论 is in a
// chapter-level style of its own without a number.
struct ChapterThesis {
  std::string styles;
  std::string numbering;
  std::string body;
  std::vector<std::string> headings;
};

ChapterThesis chapter_thesis() {
  ChapterThesis t;
  t.styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
      "w:val=\"Normal\"/></w:style>" +
      paragraph_style("1", "heading 1", num_pr(2, 0) + "<w:outlineLvl w:val=\"0\"/>") +
      paragraph_style("2", "heading 2", num_pr(2, 1) + "<w:outlineLvl w:val=\"1\"/>") +
      paragraph_style("ZH", "章", num_pr(1, 0) + "<w:outlineLvl w:val=\"0\"/>") +
      paragraph_style("JIE", "节", num_pr(1, 1) + "<w:outlineLvl w:val=\"1\"/>") +
      paragraph_style("JL", "结论标题", "<w:outlineLvl w:val=\"0\"/>");
  t.numbering = list(1, lvl(0, "第%1章") + lvl(1, "%1.%2")) +
                list(2, lvl(0, "%1.", "tab") + lvl(1, "%1.%2", "tab")) + num(1, 1) + num(2, 2);
  t.body = para("摘要") + para(kProse) + para("绪论", style("ZH")) + para(kProse) +
           para("研究背景", style("JIE")) + para(kProse) + para("研究现状", style("JIE")) +
           para(kProse) + para("方法", style("ZH")) + para(kProse) + para("数据", style("JIE")) +
           para(kProse) + para("结论", style("JL")) + para(kProse) + para("参考文献") +
           para("[1] 张三. 深度学习[J]. 计算机学报, 2020.");
  t.headings = {"绪论", "研究背景", "研究现状", "方法", "数据", "结论"};
  return t;
}

// The template's heading styles under the thesis's ids, with a list of
// the school's that names nothing in the thesis.
Json school_profile() {
  auto def = [](const char* id, const char* name, const char* outline) {
    return "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "w:type=\"paragraph\" w:styleId=\"" +
           std::string(id) + "\"><w:name w:val=\"" + name +
           "\"/><w:pPr><w:numPr><w:numId w:val=\"77\"/></w:numPr><w:outlineLvl w:val=\"" + outline +
           "\"/></w:pPr><w:rPr><w:rFonts w:eastAsia=\"黑体\"/><w:b/></w:rPr></w:style>";
  };
  Json profile = {{"source", "模板.docx"}, {"headingStyles", Json::object()}};
  profile["headingStyles"]["1"] = {{"styleId", "1"}, {"xml", def("1", "heading 1", "0")}};
  profile["headingStyles"]["2"] = {{"styleId", "2"}, {"xml", def("2", "heading 2", "1")}};
  return profile;
}

TEST(KeptNumbers, AThesissOwnChapterNumbersStayWhenItsChaptersTakeAHeadingStyle) {
  const ChapterThesis t = chapter_thesis();
  const Json school = school_profile();
  for (const Json* profile : {static_cast<const Json*>(nullptr), &school}) {
    SCOPED_TRACE(profile ? "a school's template" : "the general rules");
    TempDir dir;
    const fs::path src = write(dir / "thesis.docx", t.styles, t.numbering, t.body);
    const std::map<std::string, std::string> before = shown_lines(src, t.headings);
    ASSERT_EQ(before.at("绪论"), "第1章 |绪论");
    ASSERT_EQ(before.at("数据"), "2.1 |数据");
    ASSERT_EQ(before.at("结论"), "-|结论");

    const fs::path out = dir / "fixed.docx";
    const FixResult r = run_fix(src, out, profile);
    // 结论, with no number to go by, among the records to look over.
    std::vector<std::string> restyled;
    for (const std::vector<ChangeRecord>* records : {&r.applied, &r.low_conf}) {
      for (const ChangeRecord& c : *records) {
        if (c.kind == kind::HEADING) restyled.push_back(c.text + " " + c.new_text);
        EXPECT_FALSE(c.level_before) << c.text;
      }
    }
    EXPECT_EQ(restyled, (std::vector<std::string>{"绪论 1", "研究背景 2", "研究现状 2", "方法 1",
                                                  "数据 2", "结论 1"}));
    // Every heading shows the number it showed, and 结论 gains none.
    EXPECT_EQ(shown_lines(out, t.headings), before);

    const Json none = nullptr;
    EXPECT_EQ(auto_findings(out, profile ? *profile : none), std::vector<std::string>{});
    const fs::path again = dir / "again.docx";
    const FixResult second = run_fix(out, again, profile);
    EXPECT_TRUE(second.applied.empty()) << second.applied.front().text;
    EXPECT_TRUE(second.low_conf.empty());
    EXPECT_EQ(shown_lines(again, t.headings), before);
  }
}

// A 「第N章」 line in a section style is a chapter by the rules: its record
// names the level it showed and the one it takes. A heading that keeps its
// level says nothing of it.
TEST(KeptNumbers, AHeadingWhoseLevelTheRulesMoveNamesBothLevels) {
  TempDir dir;
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
      "w:val=\"Normal\"/></w:style>" +
      paragraph_style("SEC", "小节标题", "<w:outlineLvl w:val=\"1\"/>");
  const fs::path src = write(dir / "thesis.docx", styles, "",
                             para("摘要") + para(kProse) + para("第1章 绪论") + para(kProse) +
                                 para("1.1 背景", style("SEC")) + para(kProse) +
                                 para("第2章 实验", style("SEC")) + para(kProse));
  const FixResult r = run_fix(src, dir / "fixed.docx");
  std::map<std::string, const ChangeRecord*> by_text;
  for (const ChangeRecord& c : r.applied) {
    if (c.kind == kind::HEADING) by_text[c.text] = &c;
  }
  ASSERT_TRUE(by_text.count("第2章 实验"));
  const ChangeRecord& moved = *by_text.at("第2章 实验");
  EXPECT_EQ(moved.level, 1);
  EXPECT_EQ(moved.level_before, std::optional<std::int64_t>(2));
  EXPECT_EQ(level_change(moved), "级别 二级 → 一级");
  EXPECT_NE(comment_text_for_change(moved).find("级别 二级 → 一级"), std::string::npos);
  EXPECT_NE(old_cell(moved).find("级别 二级"), std::string::npos);
  EXPECT_NE(new_cell(moved).find("级别 一级"), std::string::npos);
  EXPECT_EQ(to_json(moved).at("level_before"), 2);

  for (const char* kept : {"第1章 绪论", "1.1 背景"}) {
    SCOPED_TRACE(kept);
    ASSERT_TRUE(by_text.count(kept));
    EXPECT_FALSE(by_text.at(kept)->level_before);
    EXPECT_EQ(level_change(*by_text.at(kept)), "");
  }
}

}  // namespace
}  // namespace dvn::headings_fix
