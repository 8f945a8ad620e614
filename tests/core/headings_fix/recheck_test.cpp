// The check and the fix together, finding kind by finding kind: what the
// check lists among the findings that the fix corrects (its section (一))
// the fix does, so that the corrected copy, checked again, lists none of
// it; a finding that no step of the fix corrects stands among the manual
// ones (section (二)) before and after. And what the fix leaves by design
// (contents lines, display equation lines, text boxes, the cover, a page
// that the profile does not describe, the punctuation of formulas and web
// addresses) the check does not list as something the fix would do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/format_checker/diagnosis_fixtures.hpp"
#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/format_checker/manual_split.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::headings_fix {
namespace {

namespace fs = std::filesystem;
namespace fc = format_checker;
using base::Json;
using fc::fixtures::ALL_BORDERS;
using fc::fixtures::BODY_PPR;
using fc::fixtures::BODY_RPR;
using fc::fixtures::para;
using fc::fixtures::sect;
using fc::fixtures::table;
using testing::DocxBuilder;
using testing::TempDir;

constexpr std::time_t kNow = 1717171717;

// A profile that states the heading styles, the headings' and the body's
// fonts and sizes, the body's indent and line spacing, and the margins.
constexpr std::string_view kProfile = R"({
  "source": "模板.docx",
  "headingStyles": {"1": {"styleId": "Heading1", "name": "heading 1"},
                    "2": {"styleId": "Heading2", "name": "heading 2"}},
  "levels": {
    "1": {"zh_font": "黑体", "sz": 32, "size": "三号"},
    "2": {"zh_font": "黑体", "sz": 28, "size": "四号"},
    "body": {"zh_font": "宋体", "sz": 24, "size": "小四", "indent_type": "first",
             "indent_chars": 2, "line_rule": "exact", "line_val": 20}},
  "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3, "right_cm": 3}}})";

// Body text as the profile wants it, and a table with its caption.
std::string good(std::string_view text) {
  return para(text, "", BODY_RPR,
              "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>" +
                  std::string("<w:ind w:firstLineChars=\"200\"/>"));
}
const std::string kGoodSection = sect("1417", "1417", "1701", "1701");

// A thesis: a cover line, the abstract, then `chapters` (the body), then a
// reference list of two entries.
std::string thesis(const std::string& chapters, const std::string& section = kGoodSection) {
  return para("东澜理工大学本科毕业论文") + para("摘要") +
         para("本文研究茶叶病害的图像识别方法。") + chapters + para("参考文献", "Heading1") +
         para("[1] 张三. 茶叶病害识别[J]. 农业工程学报, 2020, 36(1): 1-8.") +
         para("[2] 李四. 图像处理[M]. 北京: 科学出版社, 2019.") + section;
}

// thesis(chapters, section) written as `path`, with the fixtures' styles.
fs::path write_thesis(const fs::path& path, const std::string& chapters,
                      const std::string& section = kGoodSection) {
  return DocxBuilder().body(thesis(chapters, section)).styles(fc::fixtures::STYLES).write(path);
}

std::string heading(std::string_view text, std::string_view style = "Heading1") {
  return para(text, style, "<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"32\"/>");
}

struct Sections {
  std::vector<std::string> automatic;
  std::vector<std::string> manual;
};

Sections sections_of(const fs::path& docx, const Json& profile) {
  const fc::IssueSplit split = fc::split_issues(fc::diagnose(docx, profile).all_issues);
  Sections out;
  for (const fc::Issue& i : split.automatic) out.automatic.push_back(i.msg);
  for (const fc::Issue& i : split.manual) out.manual.push_back(i.msg);
  return out;
}

bool holds(const std::vector<std::string>& messages, std::string_view marker) {
  return std::any_of(messages.begin(), messages.end(),
                     [&](const std::string& m) { return m.find(marker) != std::string::npos; });
}

std::string listed(const std::vector<std::string>& messages) {
  std::string out;
  for (const std::string& m : messages) out += "\n  " + m;
  return out;
}

// `src` fixed with `profile` (null: the general rules) into `dst`.
fs::path fixed(const fs::path& src, const Json& profile, const fs::path& dst) {
  fix(src, dst, profile.is_null() ? nullptr : &profile, false, std::nullopt, kNow);
  return dst;
}

struct Kind {
  const char* name;
  std::string body;         // the thesis's body
  bool with_profile;        // checked and fixed against kProfile, else by the general rules
  std::string_view marker;  // a text of the finding's message
  bool automatic;           // a step of the fix corrects it
};

TEST(Recheck, EachFindingKindIsDoneByTheFixOrLeftToTheUser) {
  std::string custom_styled;  // chapters in a style of the thesis's own
  for (const char* t : {"第1章 绪论", "第2章 方法"}) {
    custom_styled += heading(t, "a1") + good("本章正文。");
  }
  std::string unindented = heading("第1章 绪论");
  for (int i = 0; i < 5; ++i) unindented += para("茶叶是重要的经济作物。", "", BODY_RPR);
  const Kind kinds[] = {
      // The general rules.
      {"heading styles", custom_styled, false, "：未使用标题样式（应为 ", true},
      {"first-line indent", unindented, false, "缩进应为 首行缩进 2 字符（通用规范），实为 顶格",
       true},
      {"punctuation", heading("第1章 绪论") + good("研究表明,结果良好。"), false,
       "1 处半角标点将改为全角", true},
      {"margins by the general rules", heading("第1章 绪论") + good("正文。"), false,
       "页边距左右不对称", false},
      // Against the profile.
      {"margins of the profile", heading("第1章 绪论") + good("正文。"), true, "页边距右边应为",
       true},
      {"the school's heading style", heading("第1章 绪论", "a1") + good("正文。"), true,
       "未使用学校指定样式", true},
      {"a heading's font",
       para("第1章 绪论", "Heading1", "<w:rFonts w:eastAsia=\"楷体\"/>") + good("正文。"), true,
       "一级标题「第1章 绪论…」：中文字体应为 黑体", true},
      {"body text", heading("第1章 绪论") + para("正文。", "", "<w:rFonts w:eastAsia=\"楷体\"/>"),
       true, "正文「正文。…」", true},
      {"punctuation against the profile", heading("第1章 绪论") + good("研究表明,结果良好。"), true,
       "1 处半角标点将改为全角", true},
      // In both modes.
      {"a missing chapter", heading("第1章 绪论") + good("正文。") + heading("第3章 结论"), true,
       "缺少第2章标题", false},
      {"a section gap",
       heading("第1章 绪论") + heading("1.1 背景", "Heading2") + heading("1.2 方法", "Heading2") +
           heading("1.4 结果", "Heading2") + good("正文。"),
       false, "编号疑似跳号", false},
      {"a table that is no three-line table",
       heading("第1章 绪论") + good("表1-1 样本统计") + table(ALL_BORDERS, "样本数"), true,
       "三线表", false},
      {"a table without a caption",
       heading("第1章 绪论") + good("正文。") + table(fc::fixtures::THREE_LINE, "样本数"), true,
       "\"表X-X\"题注", false},
      {"a mark the fix leaves", heading("第1章 绪论") + good("结果如下."), false,
       "另有 1 处紧邻中文的半角标点", false},
  };
  const Json profile = base::parse_json(kProfile);
  TempDir dir;
  int n = 0;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const Json& prof = k.with_profile ? profile : Json(nullptr);
    const std::string section = std::string_view(k.name) == "margins by the general rules" ||
                                        std::string_view(k.name) == "margins of the profile"
                                    ? sect("1417", "1417", "1701", "2268")
                                    : kGoodSection;
    const fs::path src =
        write_thesis(dir / ("in" + std::to_string(++n) + ".docx"), k.body, section);
    const Sections before = sections_of(src, prof);
    ASSERT_TRUE(holds(k.automatic ? before.automatic : before.manual, k.marker))
        << "automatic:" << listed(before.automatic) << "\nmanual:" << listed(before.manual);
    EXPECT_FALSE(holds(k.automatic ? before.manual : before.automatic, k.marker));

    const Sections after =
        sections_of(fixed(src, prof, dir / ("out" + std::to_string(n) + ".docx")), prof);
    EXPECT_TRUE(after.automatic.empty()) << listed(after.automatic);
    // What the fix does not do is still the user's.
    if (!k.automatic) {
      EXPECT_TRUE(holds(after.manual, k.marker)) << listed(after.manual);
    }
  }
}

// The text of every paragraph of the main part of `docx`.
std::vector<std::string> texts_of(const fs::path& docx) {
  const docxutils::Package package(docx);
  std::vector<std::string> out;
  for (const docxutils::ParagraphRecord& r : docxutils::paragraphs(package.document().root())) {
    out.push_back(r.text);
  }
  return out;
}

// A half-width comma between Chinese characters is converted and no longer
// listed; the marks of a formula and of a web address are left by design:
// never listed among what the fix does, and not converted.
TEST(Recheck, PunctuationByTheRuleOfTheFix) {
  TempDir dir;
  const std::string formula = "当x=1,y=2时函数取得最小值。";
  const std::string address = "数据集见https://example.com/data?a=1,b=2:c页面。";
  const fs::path src =
      write_thesis(dir / "in.docx", heading("第1章 绪论") + good("研究表明,结果良好。") +
                                        good(formula) + good(address));
  for (const Json& prof : {Json(nullptr), base::parse_json(kProfile)}) {
    SCOPED_TRACE(prof.dump());
    const Sections before = sections_of(src, prof);
    ASSERT_TRUE(holds(before.automatic, "正文「研究表明,结果良好。…」："))
        << listed(before.automatic);
    ASSERT_TRUE(holds(before.automatic, "1 处半角标点将改为全角")) << listed(before.automatic);
    for (const std::string& finding : before.automatic) {
      if (finding.find(formula.substr(0, 6)) == std::string::npos &&
          finding.find(address.substr(0, 6)) == std::string::npos) {
        continue;
      }
      EXPECT_EQ(finding.find("半角标点"), std::string::npos) << finding;
    }
    const fs::path out = fixed(src, prof, dir / "out.docx");
    const std::vector<std::string> texts = texts_of(out);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "研究表明，结果良好。"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), formula), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), address), texts.end());
    const Sections after = sections_of(out, prof);
    EXPECT_FALSE(holds(after.automatic, "半角标点")) << listed(after.automatic);
    EXPECT_FALSE(holds(after.manual, formula.substr(0, 6)));
  }
}

// A property of the paragraph of `docx` whose text is `text`, as its
// record reads it (`read`), or "none"; "missing" without such a paragraph.
template <typename Read>
std::string property_of(const fs::path& docx, std::string_view text, Read read) {
  const docxutils::Package package(docx);
  for (const docxutils::ParagraphRecord& r : docxutils::paragraphs(package.document().root())) {
    if (r.text == text) return read(r).value_or(std::string("none"));
  }
  return "missing";
}

// Paragraphs that the fix does not format as body text are not checked as
// body text: contents lines, a display equation line, the text of a text
// box, the cover and the forms before the abstract, small print next to a
// table. Each carries a font the profile does not ask for. The
// acknowledgement page (here without a reference list), which the profile
// does not describe, is formatted by the body's requirement, and named.
TEST(Recheck, WhatTheFixLeavesIsNotCheckedAsBodyText) {
  const std::string kaiti = "<w:rFonts w:eastAsia=\"楷体\"/>";
  const auto wrong = [&](std::string_view text, std::string_view ppr = "") {
    return para(text, "", kaiti, ppr);
  };
  const std::string contents = "<w:p><w:r><w:rPr>" + kaiti +
                               "</w:rPr><w:t>第1章 绪论</w:t><w:tab/><w:t>1</w:t></w:r></w:p>"
                               "<w:p><w:r><w:rPr>" +
                               kaiti +
                               "</w:rPr><w:t>第2章 方法</w:t><w:tab/><w:t>5</w:t></w:r></w:p>";
  const std::string equation =
      "<w:p><m:oMathPara xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">"
      "<m:oMath><m:r><m:t>y=x</m:t></m:r></m:oMath></m:oMathPara><w:r><w:rPr>" +
      kaiti +
      "</w:rPr><w:t>（2-1）</w:t></w:r></w:p>"
      // An equation that ends its sentence, centred by a paragraph of its own.
      "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
      "<m:oMath xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">"
      "<m:r><m:t>z=1</m:t></m:r></m:oMath><w:r><w:rPr>" +
      kaiti + "</w:rPr><w:t>，</w:t></w:r></w:p>" +
      // The words of the display, centred on a line of their own after it.
      para("Subject to LMIs", "", BODY_RPR, "<w:jc w:val=\"center\"/>");
  const std::string box =
      "<w:p><w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx>"
      "<w:txbxContent>" +
      wrong("框内的说明文字。") +
      "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
      "</w:drawing></w:r></w:p>";
  const std::string small = table(fc::fixtures::THREE_LINE, "样本数") +
                            para("数据来自三个茶园", "", kaiti + "<w:sz w:val=\"18\"/>");
  const std::string body = wrong("作者姓名：王五") + wrong("指导教师：赵六") + para("摘要") +
                           good("本文研究。") + para("目录") + contents + heading("第1章 绪论") +
                           good("正文。") + equation + box + good("正文二。") + small +
                           heading("第2章 方法") + good("正文三。") + para("致谢") +
                           wrong("感谢导师的指导。") + kGoodSection;
  TempDir dir;
  const fs::path src = DocxBuilder().body(body).styles(fc::fixtures::STYLES).write(dir / "in.docx");
  const Json prof = base::parse_json(kProfile);
  // Only those paragraphs are in 楷体: no finding of the fix's names it but
  // the acknowledgement's.
  const Sections before = sections_of(src, prof);
  for (const std::string& finding : before.automatic) {
    if (finding.find("楷体") == std::string::npos) continue;
    EXPECT_TRUE(finding.starts_with("结构页正文「感谢导师的指导。…」：")) << finding;
  }
  EXPECT_TRUE(
      holds(before.automatic, "「感谢导师的指导。…」：中文字体应为 宋体（模板），实为 楷体"))
      << listed(before.automatic);
  const fs::path out = fixed(src, prof, dir / "out.docx");
  const Sections after = sections_of(out, prof);
  EXPECT_TRUE(after.automatic.empty()) << listed(after.automatic);
  EXPECT_EQ(property_of(out, "Subject to LMIs",
                        [](const docxutils::ParagraphRecord& r) { return r.pPr.jc; }),
            "center");
}

// Every w:p of the main part of `docx`, serialised.
std::vector<std::string> paragraph_xml(const fs::path& docx) {
  const docxutils::Package package(docx);
  std::vector<std::string> out;
  for (pugi::xml_node p : docxutils::descendants(package.document().root(), docxutils::WR + "p")) {
    out.push_back(docxutils::serialize(p));
  }
  return out;
}

// What a document shows as its own layout, and what no requirement names,
// the fix leaves as it is and the check does not name: an empty line with
// its own spacing and size, a picture that stands at an indent of its own,
// the labels of a figure's parts placed under their pictures (which take
// the caption's type, and only that), a Western font that the profile
// does not name, and colons in a time and a web address and after a Latin
// label.
TEST(Recheck, WhatTheDocumentShowsAsItsLayoutStaysAsItIs) {
  const auto picture = [](std::string_view id, std::string_view ppr = "") {
    std::string p = fixture::picture_para(id);
    if (!ppr.empty()) p.insert(5, "<w:pPr>" + std::string(ppr) + "</w:pPr>");
    return p;
  };
  const std::string caption_rpr = "<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/>";
  const std::string empty_line =
      "<w:p><w:pPr><w:spacing w:before=\"120\" w:after=\"240\"/><w:ind w:firstLine=\"420\"/>"
      "<w:rPr><w:sz w:val=\"21\"/></w:rPr></w:pPr><w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr></w:r>"
      "</w:p>";
  const std::string label_a = "(a) 原图";
  const std::string label_b = "(b) 结果";
  const std::string latin = "模型在ImageNet上预训练。";
  const std::string colons = "会议于10:30开始，资料见http://example.com:8080/a，E-mail:a@b.cn。";
  // A heading numbered by its style, its marks the author's.
  const std::string titled = "研究展望, 以及不足";
  const std::string body =
      heading("第1章 绪论") + good("正文。") + heading(titled) + good("展望正文。") + empty_line +
      picture("1", "<w:ind w:firstLine=\"420\"/><w:jc w:val=\"left\"/>") + good("正文二。") +
      picture("2", "<w:jc w:val=\"center\"/>") +
      para(label_a, "", caption_rpr, "<w:ind w:firstLineChars=\"1150\" w:firstLine=\"2415\"/>") +
      picture("3", "<w:jc w:val=\"center\"/>") +
      // Set in the body's size: the caption's is asked for.
      para(label_b, "", BODY_RPR, "<w:ind w:firstLineChars=\"1150\" w:firstLine=\"2760\"/>") +
      para("图1-1 处理前后的对比", "", caption_rpr, "<w:jc w:val=\"center\"/>") +
      para(latin, "",
           "<w:rFonts w:ascii=\"宋体\" w:hAnsi=\"宋体\" w:eastAsia=\"宋体\"/>"
           "<w:sz w:val=\"24\"/>",
           BODY_PPR) +
      good(colons);
  TempDir dir;
  const fs::path src = write_thesis(dir / "in.docx", body);
  Json prof = base::parse_json(kProfile);
  prof["levels"]["figure"] = base::parse_json(
      R"({"zh_font": "宋体", "sz": 21, "size": "五号", "align": "center", "indent_type": "none"})");

  // The check names the label in the body's size, for its size alone, and
  // none of the others.
  const Sections before = sections_of(src, prof);
  for (const std::string& finding : before.automatic) {
    for (const std::string& text : {label_a, latin.substr(0, 9), colons.substr(0, 9), titled}) {
      EXPECT_EQ(finding.find(text), std::string::npos) << finding;
    }
    EXPECT_EQ(finding.find("（空段）"), std::string::npos) << finding;
    if (finding.find(label_b) == std::string::npos) continue;
    EXPECT_NE(finding.find("字号应为 五号"), std::string::npos) << finding;
    EXPECT_EQ(finding.find("对齐"), std::string::npos) << finding;
    EXPECT_EQ(finding.find("缩进"), std::string::npos) << finding;
  }
  EXPECT_TRUE(holds(before.automatic, label_b)) << listed(before.automatic);

  const fs::path out = fixed(src, prof, dir / "out.docx");
  const std::vector<std::string> in_xml = paragraph_xml(src);
  const std::vector<std::string> out_xml = paragraph_xml(out);
  const std::vector<std::string> in_texts = texts_of(src);
  ASSERT_EQ(out_xml.size(), in_xml.size());
  const auto at = [&](std::string_view text, std::size_t nth = 0) {
    for (std::size_t i = 0; i < in_texts.size(); ++i) {
      if (in_texts[i] == text && nth-- == 0) return i;
    }
    return in_texts.size();
  };
  const std::size_t first_picture = at("展望正文。") + 2;
  for (const std::size_t i : {at("展望正文。") + 1, first_picture, first_picture + 2, at(label_a),
                              first_picture + 4, at(latin), at(colons)}) {
    ASSERT_LT(i, in_xml.size());
    EXPECT_EQ(out_xml[i], in_xml[i]) << i;
  }
  const std::vector<std::string> out_texts = texts_of(out);
  EXPECT_NE(std::find(out_texts.begin(), out_texts.end(), titled), out_texts.end());
  // The label in the body's size takes the caption's and keeps its place.
  const std::size_t b = at(label_b);
  ASSERT_LT(b, out_xml.size());
  EXPECT_NE(out_xml[b].find("<w:sz w:val=\"21\"/>"), std::string::npos) << out_xml[b];
  EXPECT_NE(out_xml[b].find("w:firstLineChars=\"1150\""), std::string::npos) << out_xml[b];
  EXPECT_EQ(out_xml[b].find("w:jc"), std::string::npos) << out_xml[b];

  // Nothing is left to name, and a second fix changes nothing.
  const Sections after = sections_of(out, prof);
  EXPECT_TRUE(after.automatic.empty()) << listed(after.automatic);
  const fs::path again = fixed(out, prof, dir / "again.docx");
  EXPECT_EQ(paragraph_xml(again), out_xml);
}

// The w:ind of that paragraph: its firstLineChars.
std::string first_line_chars_of(const fs::path& docx, std::string_view text) {
  return property_of(docx, text,
                     [](const docxutils::ParagraphRecord& r) { return r.pPr.firstLineChars; });
}

// Full-width spaces typed at the start of a paragraph indent it, and the
// check and the fix count them alike: a paragraph that its two spaces
// indent passes both as it is; where the spaces do not give the indent
// asked for, the fix takes them out and states the whole indent, and the
// check of the corrected copy lists nothing.
TEST(Recheck, SpacesTypedAsTheIndentCountIntoIt) {
  const std::string line = "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>";
  const std::string two = "\u3000\u3000茶叶是重要的经济作物。";
  const std::string one = "\u3000茶树喜温暖湿润的气候。";
  const std::string both = "\u3000\u3000茶园多在南方丘陵。";
  const std::string body = heading("第1章 绪论") + good("正文。") + para(two, "", BODY_RPR, line) +
                           para(one, "", BODY_RPR, line) + good(both);
  TempDir dir;
  const fs::path src = write_thesis(dir / "in.docx", body);
  const Json prof = base::parse_json(kProfile);
  const Sections before = sections_of(src, prof);
  EXPECT_FALSE(holds(before.automatic, "茶叶是重要")) << listed(before.automatic);
  EXPECT_TRUE(holds(before.automatic,
                    "茶树喜温暖湿润的气候。…」：缩进应为 首行缩进 2 字符（模板），实为 首行缩进 "
                    "1 字符（含段首 1 个空白）"))
      << listed(before.automatic);
  EXPECT_TRUE(holds(before.automatic,
                    "茶园多在南方丘陵。…」：缩进应为 首行缩进 2 字符（模板），实为 首行缩进 4 "
                    "字符（含段首 2 个空白）"))
      << listed(before.automatic);

  const fs::path out = fixed(src, prof, dir / "out.docx");
  EXPECT_EQ(first_line_chars_of(out, two), "none");
  EXPECT_EQ(first_line_chars_of(out, "茶树喜温暖湿润的气候。"), "200");
  EXPECT_EQ(first_line_chars_of(out, "茶园多在南方丘陵。"), "200");
  const Sections after = sections_of(out, prof);
  EXPECT_TRUE(after.automatic.empty()) << listed(after.automatic);

  // By the general rules: a body indented by typed spaces throughout shows
  // its first-line indents.
  std::string typed = heading("第1章 绪论");
  for (int i = 0; i < 5; ++i) typed += para(two, "", BODY_RPR);
  const fs::path general = write_thesis(dir / "general.docx", typed);
  EXPECT_FALSE(
      holds(sections_of(general, Json(nullptr)).automatic, "茶叶是重要的经济作物。…」：缩进"))
      << listed(sections_of(general, Json(nullptr)).automatic);
  const fs::path general_out = fixed(general, Json(nullptr), dir / "general-out.docx");
  EXPECT_NE(first_line_chars_of(general_out, two), "200");
  EXPECT_TRUE(sections_of(general_out, Json(nullptr)).automatic.empty());
}

// The runs of `docx` that show bold by their own w:b, by their text.
// Its paragraph style.
std::string style_of(const fs::path& docx, std::string_view text) {
  return property_of(docx, text, [](const docxutils::ParagraphRecord& r) { return r.style; });
}

// Items of a numbered list inside chapter 1 ("1. 数据导入" after 1.1) are
// body text to the check and to the fix: neither makes them chapters, the
// fix formats them as body, and the check of its copy lists nothing.
TEST(Recheck, ANumberedListInsideAChapterIsBodyText) {
  const std::string item1 = "1. 数据导入";
  const std::string item2 = "2. 数据查询";
  const std::string body =
      heading("第1章 绪论") +
      para("1.1 背景", "Heading2", "<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"28\"/>") +
      good("正文。") + para(item1, "", BODY_RPR) + good("正文二。") + para(item2, "", BODY_RPR) +
      good("正文三。") + heading("第2章 方法") + good("正文四。");
  TempDir dir;
  const fs::path src = write_thesis(dir / "in.docx", body);
  const Json prof = base::parse_json(kProfile);
  const Sections before = sections_of(src, prof);
  EXPECT_FALSE(holds(before.automatic, "标题「1. 数据")) << listed(before.automatic);
  EXPECT_FALSE(holds(before.automatic, "标题「2. 数据")) << listed(before.automatic);
  EXPECT_TRUE(holds(before.automatic, "正文「1. 数据导入…」：")) << listed(before.automatic);
  const fs::path out = fixed(src, prof, dir / "out.docx");
  for (const std::string& item : {item1, item2}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(style_of(out, item), style_of(src, item));
    EXPECT_EQ(first_line_chars_of(out, item), "200");
  }
  const Sections after = sections_of(out, prof);
  EXPECT_TRUE(after.automatic.empty()) << listed(after.automatic);
}

std::vector<std::string> bold_runs_of(const fs::path& docx) {
  const docxutils::Package package(docx);
  std::vector<std::string> out;
  docxutils::walk_elements(package.document().root(), [&](pugi::xml_node el) {
    if (docxutils::is(el, docxutils::WR + "r")) {
      const pugi::xml_node b =
          docxutils::child(docxutils::child(el, docxutils::WR + "rPr"), docxutils::WR + "b");
      const pugi::xml_node t = docxutils::child(el, docxutils::WR + "t");
      if (b && !docxutils::attr(b, docxutils::WR + "val") && t) {
        out.emplace_back(docxutils::text_of(t));
      }
    }
    return true;
  });
  return out;
}

// Bold in body text marks a term or a vector symbol: a requirement that
// says nothing of bold leaves it, with a template and by the general
// rules, and a second fix finds nothing to do. So too a heading's own
// bold, which neither its level nor the general rules ask about.
TEST(Recheck, BoldInTextStaysWhereNothingAsksAboutIt) {
  const std::string bold = "<w:rFonts w:eastAsia=\"宋体\"/><w:b/><w:sz w:val=\"24\"/>";
  const std::string line = "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>";
  const std::string text =
      "<w:p><w:pPr>" + line + "<w:ind w:firstLineChars=\"200\"/></w:pPr><w:r><w:rPr>" +
      std::string(BODY_RPR) + "</w:rPr><w:t>设向量</w:t></w:r><w:r><w:rPr>" + bold +
      "</w:rPr><w:t>x</w:t></w:r><w:r><w:rPr><w:rFonts w:eastAsia=\"楷体\"/><w:sz w:val=\"24\"/>"
      "</w:rPr><w:t>为输入，称为</w:t></w:r><w:r><w:rPr>" +
      bold + "</w:rPr><w:t>特征向量</w:t></w:r><w:r><w:rPr>" + std::string(BODY_RPR) +
      "</w:rPr><w:t>。</w:t></w:r></w:p>";
  const std::string bold_heading =
      para("第1章 绪论", "Heading1", "<w:rFonts w:eastAsia=\"楷体\"/><w:b/><w:sz w:val=\"32\"/>");
  TempDir dir;
  const fs::path src = write_thesis(dir / "in.docx", bold_heading + text);
  int n = 0;
  for (const Json& prof : {base::parse_json(kProfile), Json(nullptr)}) {
    SCOPED_TRACE(prof.dump());
    const fs::path out = fixed(src, prof, dir / ("out" + std::to_string(++n) + ".docx"));
    const std::vector<std::string> kept = bold_runs_of(out);
    EXPECT_NE(std::find(kept.begin(), kept.end(), "x"), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), "特征向量"), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), "第1章 绪论"), kept.end());
    EXPECT_TRUE(sections_of(out, prof).automatic.empty());
    const fs::path again = fixed(out, prof, dir / ("again" + std::to_string(n) + ".docx"));
    EXPECT_EQ(texts_of(again), texts_of(out));
    EXPECT_EQ(bold_runs_of(again), kept);
  }
}

// The messages of the item lines ("- " … "** " and the message) that
// follow the line `heading` of `text`, up to the next heading line.
std::vector<std::string> items_after(const std::string& text, std::string_view heading) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  bool in = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("#")) in = line.starts_with(heading);
    const std::size_t mark = line.find("]** ");
    if (in && line.starts_with("- ") && mark != std::string::npos)
      out.push_back(line.substr(mark + 4));
  }
  return out;
}

// The change list names, as the items to be handled by hand, exactly the
// findings of section (二) of the check of the corrected copy: the kinds
// that no step of the fix corrects, the reference and heading numbering
// among them; section (一) is empty.
TEST(Recheck, TheChangeListNamesTheManualFindingsOfTheCheck) {
  TempDir dir;
  const fs::path src = DocxBuilder()
                           .body(fc::fixtures::faulty_body())
                           .styles(fc::fixtures::STYLES)
                           .write(dir / "thesis.docx");
  const fs::path profile = testing::write_bytes(dir / "profile.json", kProfile);
  const fs::path dst = dir / "fixed.docx";
  const testing::EngineRun fix_run = testing::run_engine(
      main, "headings-fix",
      {base::path_utf8(src), base::path_utf8(dst), "--profile", base::path_utf8(profile)});
  ASSERT_EQ(fix_run.status, 0) << fix_run.err;
  const testing::EngineRun check = testing::run_engine(
      fc::main, "format-checker", {base::path_utf8(dst), "--profile", base::path_utf8(profile)});
  ASSERT_EQ(check.status, 0) << check.err;

  const std::vector<std::string> manual = items_after(fix_run.out, "## 待手动处理");
  EXPECT_EQ(manual, items_after(check.out, "### （二）")) << check.out;
  EXPECT_TRUE(items_after(check.out, "### （一）").empty()) << check.out;
  for (const char* kind : {"缺少第2章标题", "编号疑似跳号", "三线表", "参考文献编号不连续",
                           "未检测到出版年", "\"表X-X\"题注"}) {
    EXPECT_TRUE(holds(manual, kind)) << kind << listed(manual);
  }
}

}  // namespace
}  // namespace dvn::headings_fix
