/*
 * Checks how a DiagnosisResult becomes the Markdown report and the JSON summary, from single lines
 * up to the output of the command line. The unit tests fill a result by hand, render it and look
 * at fixed line positions or at the block under one heading. The golden tests build a docx, run
 * the tool on it in both formats and compare the output with stored files. Headings, banners and
 * closing notes are written out again here, so a change of wording in the renderer has to be
 * repeated in these constants.
 */
#include "dvn/core/format_checker/report.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/format_checker/diagnosis_fixtures.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/report_lines.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_checker {
namespace {

namespace fs = std::filesystem;
using base::Json;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;

// Empty lines are kept, because the tests address lines by index. The lines are copied into
// strings of their own: callers pass temporaries, as in lines_of(render(r)), and views into those
// would dangle.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  for (std::string_view line : base::split(text, "\n")) out.emplace_back(line);
  return out;
}

// The lines after `heading` and its empty line, up to the next empty line.
std::vector<std::string> section(const std::vector<std::string>& lines, std::string_view heading) {
  // The heading has to match a whole line, not just part of one.
  auto it = std::find(lines.begin(), lines.end(), heading);
  EXPECT_NE(it, lines.end()) << heading;
  std::vector<std::string> out;
  // EXPECT_NE records the failure but does not leave the function, so this return keeps the loop
  // below from moving past the end.
  if (it == lines.end()) return out;
  // Steps over the heading and the empty line under it, so the heading must not be the last line
  // of the report.
  for (it += 2; it != lines.end() && !it->empty(); ++it) out.push_back(*it);
  return out;
}

// These constants are complete lines, Markdown signs and icons included, because they are compared
// with whole lines of the report.
constexpr std::string_view AUTO_HEADING =
    "### （一）本工具可自动修正（一键修正会处理；仅做检查时尚未改动，请先执行一键修正）";
constexpr std::string_view MANUAL_HEADING =
    "### （二）需手动处理（本工具暂不自动修正，建议对照模板）";
constexpr std::string_view STRUCT_HEADING = "## 三、结构页检查（只读诊断，不自动修改）";
// Ends the report when neither findings list has an entry. Otherwise the closing notes below take
// its place, the manual one ahead of the automatic one when both lists are filled.
constexpr std::string_view DONE_LINE = "> ✨ 格式已达标，无需修正。";
constexpr std::string_view MANUAL_CLOSING =
    "> 💡 （二）\"需手动处理\"项为表格三线化、结构页（封面/声明/目录/"
    "附录）等本工具暂不自动修正的类别，可对照学校模板手动调整。";
constexpr std::string_view AUTO_CLOSING =
    "> ℹ️ "
    "（一）\"可自动修正\"项（标题样式、正文格式、题注、半角标点、页边距、参考文献重排）"
    "已在一键修正中处理；若仍列出，说明本次未覆盖，可再次修正或反馈。";
// Expected only when the profile counts some template comments. A profile without any gets another
// wording, which speaks of styles and paragraph formats.
constexpr std::string_view TEMPLATE_BANNER =
    "> ✅ 本报告为【模板驱动诊断】——依据您上传的学校模板**批注**中的权威规范逐项核对";
constexpr std::string_view GENERIC_BANNER =
    "> ⚠️ "
    "本报告为【通用规范体检】——未提供学校/单位格式模板，仅按学术通用红线检查。";

// Holds no function. Rendering with a profile must then leave the summary block out and still give
// a report.
const SummaryLinesFn NO_SUMMARY;

// The Markdown of typed lines, one text per line.
std::vector<std::string> markdown_of(const std::vector<base::ReportLine>& lines) {
  std::vector<std::string> out;
  for (const base::ReportLine& line : lines) out.push_back(base::markdown_line(line));
  return out;
}

// The path is fixed and nothing here creates the file: the report is made from the result alone,
// and of the path only the file name appears in the title. By default there is no profile and no
// summary function.
std::string render(const DiagnosisResult& r, const Json& profile = nullptr,
                   const SummaryLinesFn& summary = NO_SUMMARY) {
  return render_report("/some/dir/论文.docx", r, profile, summary);
}

// --- line forms ---------------------------------------------------------

TEST(ReportLines, ItemLineAndFileName) {
  EXPECT_EQ(base::markdown_line(detail::item_line({"高", "缺少第2章"})), "- 🔴 **[高]** 缺少第2章");
  EXPECT_EQ(base::markdown_line(detail::item_line({"info", "封面齐全"})),
            "- ℹ️ **[info]** 封面齐全");
  // A severity outside the table has no icon.
  EXPECT_EQ(base::markdown_line(detail::item_line({"严重", "x"})), "-  **[严重]** x");
  // The name is whatever follows the last slash, so a path that ends in a slash gives an empty
  // one.
  EXPECT_EQ(detail::base_name("/a/b/论文.docx"), "论文.docx");
  EXPECT_EQ(detail::base_name("论文.docx"), "论文.docx");
  EXPECT_EQ(detail::base_name("dir/"), "");
}

// A twip is 1/1440 inch, so 1440 gives 2.54 cm. The value is cut to two decimals and loses its
// trailing zeros except for one digit after the point: 567 twips are 1.000125 cm, shown as 1.0cm.
// Full-width digits and blanks around the number are accepted. Text that gives no usable number,
// such as one with twenty digits, comes back unchanged.
TEST(ReportLines, MarginsInCentimetres) {
  struct Case {
    const char* twips;
    const char* shown;
  };
  const Case cases[] = {
      {"1440", "2.54cm"},
      {"1800", "3.17cm"},  // 3.175 is stored just below
      {"567", "1.0cm"},
      {"0", "0.0cm"},
      {"1417", "2.5cm"},
      {" 1701 ", "3.0cm"},
      {"-1440", "-2.54cm"},
      {"１４４０", "2.54cm"},
      // Not a whole number: shown as the document has it.
      {"2.5cm", "2.5cm"},
      {"abc", "abc"},
      {"", ""},
      {"99999999999999999999", "99999999999999999999"},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::margin_cm_text(c.twips), c.shown) << c.twips;
}

// Fonts and margins keep a line that says nothing was found, while the lines for font sizes and
// first-line indents are dropped altogether.
TEST(ReportLines, StatisticsOfAnEmptyDocument) {
  const DiagnosisStats st;
  EXPECT_EQ(markdown_of(detail::stats_lines(st)),
            (std::vector<std::string>{
                "- 中文字体：未提取到显式设置（可能继承自样式默认值）。", "- 页边距：未提取到。",
                "- 标题样式：内置 Heading **0** 处 / 自定义样式 **0** 处（影响一键出目录）"}));
}

TEST(ReportLines, StatisticsListTheMostFrequentFirst) {
  DiagnosisStats st;
  // Equal counts keep the order in which they were first added, so 楷体 stays ahead of 仿宋 and both
  // ahead of F0.
  for (const char* f : {"宋体", "黑体", "宋体", "楷体", "黑体", "宋体", "仿宋"}) st.font_c.add(f);
  // The report shows eight fonts, so F4 to F8 drop out.
  for (int i = 0; i < 9; ++i) st.font_c.add("F" + std::to_string(i));  // 13 fonts, 9 once each
  // Sizes are in half-points: 24 is 12pt and is shown with its Chinese name, 25 is 12.5pt and has
  // none. "12pt" is no plain number and is shown as it stands.
  for (const char* s : {"21", "24", "24", "12pt", "25"}) st.sz_c.add(s);
  // Indents are in hundredths of a character, 0 to 700 here. Six kinds are shown, and "None" with
  // its count of 3 takes the first place, so 500, 600 and 700 are left out.
  for (int i = 0; i < 8; ++i) st.firstline_c.add(std::to_string(i * 100));
  st.firstline_c.add("None", 3);
  // Only sides that are set appear in the margin line; right and bottom stay empty here and are
  // not mentioned.
  st.margins.top = "1440";
  st.margins.left = "1800";
  st.margins.gutter = "0";
  st.heading_builtin = 4;
  st.heading_custom = 2;
  EXPECT_EQ(
      markdown_of(detail::stats_lines(st)),
      (std::vector<std::string>{
          "- 中文字体分布：`宋体`×3、`黑体`×2、`楷体`×1、`仿宋`×1、`F0`×1、`F1`×1、`F2`×1、`F3`×1",
          "- 字号分布：小四（12pt）×2、五号（10.5pt）×1、12pt×1、12.5pt×1",
          "- 首行缩进分布：未单独设置（随样式）×3、顶格×1、首行缩进 1 字符×1、首行缩进 2 字符×1、"
          "首行缩进 3 字符×1、首行缩进 4 字符×1",
          "- 页边距：上 2.54cm ｜ 左 3.17cm ｜ 装订线 0.0cm",
          "- 标题样式：内置 Heading **4** 处 / 自定义样式 **2** 处（影响一键出目录）"}));
}

// --- the report as a whole ---------------------------------------------------

TEST(RenderReport, WithoutFindings) {
  DiagnosisResult r;
  r.st.para_count = 12;
  // Structural findings have a section of their own and do not count as problems: the total stays
  // 0 and the report still ends with DONE_LINE, although one of them is rated 低.
  r.struct_issues = {{"info", "封面要素基本齐全。"}, {"低", "未检测到致谢。"}};
  const std::string text = render(r);
  ASSERT_FALSE(text.empty());
  // A newline at the end would make lines.back() an empty string and shift the checks that count
  // from the end.
  EXPECT_NE(text.back(), '\n');
  const std::vector<std::string> lines = lines_of(text);
  EXPECT_EQ(lines[0], "# 论文格式校验报告：论文.docx");
  EXPECT_EQ(lines[1], "");
  // Without a summary block the banner starts at index 2, the totals are at index 6, and index 7
  // is the severity line or, as here, empty.
  EXPECT_EQ(lines[2], GENERIC_BANNER);
  EXPECT_EQ(lines[6], "- 正文段落：**12** ｜ 可选表格：**0** ｜ 图片：**0** ｜ 检出问题：**0**");
  EXPECT_EQ(lines[7], "");  // no severity line
  EXPECT_EQ(section(lines, AUTO_HEADING),
            std::vector<std::string>{"✅ 无（相关维度已符合模板要求）。"});
  EXPECT_EQ(section(lines, MANUAL_HEADING), std::vector<std::string>{"✅ 无。"});
  EXPECT_EQ(section(lines, STRUCT_HEADING),
            (std::vector<std::string>{"- ℹ️ **[info]** 封面要素基本齐全。",
                                      "- 🟢 **[低]** 未检测到致谢。"}));
  EXPECT_EQ(lines.back(), DONE_LINE);
  EXPECT_EQ(lines[lines.size() - 2], "> 报告由 dorvane · 格式校验脚本生成（仅诊断不修改文档）。");
  EXPECT_EQ(lines[lines.size() - 3], "---");
}

// The sections follow the fix step of each finding, whatever its words.
TEST(RenderReport, FindingsSplitIntoAutomaticAndManual) {
  DiagnosisResult r;
  // The wording is chosen to mislead: 缺少第2章标题 speaks of a heading but has no fix step, so it
  // belongs to the manual list. Within each list the findings keep their order.
  r.all_issues = {{"高", "一级标题「第2章」与模板不符", FixStep::headings},
                  {"中", "共 1 个表格含竖线（非标准三线表特征）"},
                  {"中", "半角标点", FixStep::punctuation},
                  {"低", "缺少第2章标题"},
                  {"info", "其他", FixStep::body_text}};
  r.st.tables.resize(3);
  r.st.media = 2;
  r.st.para_count = 40;
  const std::vector<std::string> lines = lines_of(render(r));
  // The total includes the info finding, so it says 5 while the distribution in the next line adds
  // up to 4.
  EXPECT_EQ(lines[6], "- 正文段落：**40** ｜ 可选表格：**3** ｜ 图片：**2** ｜ 检出问题：**5**");
  // info findings are not counted in the distribution.
  EXPECT_EQ(lines[7],
            "- 严重程度分布：🔴高危 **1** · 🟡中危 **2** · 🟢低危 **1**");
  EXPECT_EQ(
      section(lines, AUTO_HEADING),
      (std::vector<std::string>{"- 🔴 **[高]** 一级标题「第2章」与模板不符",
                                "- 🟡 **[中]** 半角标点", "- ℹ️ **[info]** 其他"}));
  EXPECT_EQ(section(lines, MANUAL_HEADING),
            (std::vector<std::string>{
                "- 🟡 **[中]** 共 1 个表格含竖线（非标准三线表特征）",
                "- 🟢 **[低]** 缺少第2章标题"}));
  // No structural findings: the section is empty.
  const auto s = std::find(lines.begin(), lines.end(), STRUCT_HEADING);
  // Has to stop the test on failure, because the next check reads two lines past `s`.
  ASSERT_NE(s, lines.end());
  EXPECT_EQ(*(s + 2), "");
  EXPECT_EQ(lines[lines.size() - 2], MANUAL_CLOSING);
  EXPECT_EQ(lines.back(), AUTO_CLOSING);
}

TEST(RenderReport, AllFindingsManual) {
  DiagnosisResult r;
  r.all_issues = {{"中", "三线表"}};
  const std::vector<std::string> lines = lines_of(render(r));
  EXPECT_EQ(section(lines, AUTO_HEADING),
            std::vector<std::string>{"✅ 无（相关维度已符合模板要求）。"});
  EXPECT_EQ(section(lines, MANUAL_HEADING), std::vector<std::string>{"- 🟡 **[中]** 三线表"});
  // With nothing in the automatic list its closing note is left out, and the manual note becomes
  // the last line.
  EXPECT_EQ(lines.back(), MANUAL_CLOSING);
}

TEST(RenderReport, TemplateBannerAndSummaryBlock) {
  const DiagnosisResult r;
  const Json profile = base::parse_json(R"({"source": "模板.docx", "comment_count": 12})");
  // Its white space at the end goes: the blank lines and a line of blanks.
  const auto summary = [](const Json& p) {
    return std::vector<base::ReportLine>{
        {base::LineKind::heading3,
         {"学校模板画像摘要（来源：", base::code_span(p["source"].get<std::string>()), "）"}},
        {base::LineKind::item, {"一行", "  "}},
        {},
        {base::LineKind::text, {"  "}},
        {}};
  };
  const std::vector<std::string> lines = lines_of(render(r, profile, summary));
  // The nine lines cover the title, the block, the three banner lines and the empty lines between.
  // The block stands between title and banner and moves the banner from index 2 to index 5.
  const std::vector<std::string> head(lines.begin(), lines.begin() + 9);
  EXPECT_EQ(head,
            (std::vector<std::string>{
                "# 论文格式校验报告：论文.docx", "", "### 学校模板画像摘要（来源：`模板.docx`）",
                "- 一行", "", std::string(TEMPLATE_BANNER),
                "> （模板 `模板.docx` 共提取批注 12 条；用户要求以批注写明为准）。",
                "> 以下\"与批注不符\"项即为需整改点；未列出的维度表示已符合模板要求。", ""}));
}

TEST(RenderReport, AFailingOrMissingSummaryBlockIsLeftOut) {
  const DiagnosisResult r;
  // Names neither source nor comment count, but it is not empty, so the report still counts as
  // driven by a template.
  const Json profile = base::parse_json(R"({"levels": {}})");
  const SummaryLinesFn throwing = [](const Json&) -> std::vector<base::ReportLine> {
    throw std::runtime_error("broken profile");
  };
  // A function that throws and one that is not set must give the same head: the exception does not
  // leave render_report, and the banner stays at index 2 as if there were no block.
  for (const SummaryLinesFn* fn : {&throwing, &NO_SUMMARY}) {
    const std::vector<std::string> lines = lines_of(render(r, profile, *fn));
    EXPECT_EQ(lines[1], "");
    // Missing source and comment count: no file named, no comment read.
    EXPECT_EQ(lines[2],
              "> \u2705 本报告为【模板驱动诊断】——依据您上传的学校模板中的样式与段落格式逐项核对");
    EXPECT_EQ(lines[3], "> （模板 `` 未含批注，已读取其样式定义与段落格式作为要求）。");
  }
  // A count written as text counts; a source that is no text names no file.
  const Json odd = base::parse_json(R"({"source": null, "comment_count": "7"})");
  EXPECT_EQ(lines_of(render(r, odd))[2], TEMPLATE_BANNER);
  EXPECT_EQ(lines_of(render(r, odd))[3], "> （模板 `` 共提取批注 7 条；用户要求以批注写明为准）。");
}

TEST(RenderReport, AnEmptyProfileGivesTheGenericBanner) {
  const DiagnosisResult r;
  // Comparing the two reports would miss a call whose result is thrown away; the flag catches that
  // too.
  bool called = false;
  const SummaryLinesFn summary = [&](const Json&) {
    called = true;
    return std::vector<base::ReportLine>{{base::LineKind::heading3, {"x"}}};
  };
  EXPECT_EQ(render(r, Json::object(), summary), render(r));
  EXPECT_FALSE(called);
}

// --- the JSON summary -------------------------------------------------------

TEST(JsonSummary, KeysInOrderWithoutAProfile) {
  DiagnosisResult r;
  r.all_issues = {{"中", "a"}, {"低", "b"}, {"中", "c"}, {"info", "d"}};
  r.struct_issues = {{"info", "封面"}};
  // Added with the rarer font first on purpose. The JSON keeps the order of adding, 黑体 before 宋体,
  // whereas the Markdown report sorts by frequency.
  r.st.font_c.add("黑体");
  r.st.font_c.add("宋体", 2);
  r.st.sz_c.add("24", 3);
  // The JSON gives margins as the raw twips text, not in centimetres, and only the sides that are
  // set.
  r.st.margins.top = "1440";
  r.st.margins.right = "1800";
  r.st.tables.resize(2);
  r.st.media = 1;
  r.st.para_count = 9;
  r.st.heading_builtin = 3;
  r.st.heading_custom = 1;
  const Json j = json_summary("dir/论文.docx", r, nullptr);
  // Comparing the dumped text rather than the Json value also fixes the order of the keys. Unlike
  // the report's distribution, severity_counts includes info.
  EXPECT_EQ(base::dump_json(j, -1),
            R"({"file": "dir/论文.docx", "table_count": 2, "image_count": 1, "para_count": 9, )"
            R"("margins": {"top": "1440", "right": "1800"}, "heading_builtin": 3, )"
            R"("heading_custom": 1, "font_count": {"黑体": 1, "宋体": 2}, "sz_count": {"24": 3}, )"
            R"("template_driven": false, "issues": [{"severity": "中", "msg": "a"}, )"
            R"({"severity": "低", "msg": "b"}, {"severity": "中", "msg": "c"}, )"
            R"({"severity": "info", "msg": "d"}], "issue_count": 4, )"
            R"("severity_counts": {"中": 2, "低": 1, "info": 1}, )"
            R"("structural_pages": [{"severity": "info", "msg": "封面"}]})");
  // An empty object counts as no profile here too, so template_driven stays false and there are no
  // spec keys.
  EXPECT_EQ(json_summary("x", r, Json::object()), json_summary("x", r, nullptr));
}

// Levels 1 to 3 are listed whatever the profile holds, with null for each value it lacks. Values
// keep their JSON type, the text "32" as well as the number 28; outline_level is renamed to
// outline, and the style id is not passed on.
TEST(JsonSummary, SpecKeysWithAProfile) {
  const DiagnosisResult r;
  struct Case {
    const char* profile;
    const char* spec;
  };
  const Case cases[] = {
      {R"({"comment_count": 5, "headingStyles": {"1": {"styleId": "H1", "font": "黑体",
           "size": "32", "outline_level": 1}, "3": {"styleId": "H3", "size": 28}}})",
       R"("spec_comment_count": 5, "spec_headings": {"1": {"font": "黑体", "size": "32", )"
       R"("outline": 1}, "2": {"font": null, "size": null, "outline": null}, "3": {"font": null, )"
       R"("size": 28, "outline": null}}})"},
      // Absent comment count, heading styles that are no map.
      {R"({"source": "s", "headingStyles": ["H1"]})",
       R"("spec_comment_count": null, "spec_headings": {"1": {"font": null, "size": null, )"
       R"("outline": null}, "2": {"font": null, "size": null, "outline": null}, "3": {"font": )"
       R"(null, "size": null, "outline": null}}})"},
      // An entry that is still a plain style id gives nulls too.
      {R"({"headingStyles": {"1": "Heading1"}, "comment_count": "3"})",
       R"("spec_comment_count": "3", "spec_headings": {"1": {"font": null, "size": null, )"
       R"("outline": null}, "2": {"font": null, "size": null, "outline": null}, "3": {"font": )"
       R"(null, "size": null, "outline": null}}})"},
  };
  for (const Case& c : cases) {
    const std::string text = base::dump_json(json_summary("t", r, base::parse_json(c.profile)), -1);
    EXPECT_NE(text.find(R"("template_driven": true)"), std::string::npos) << text;
    // The spec keys come last in the summary, so the text from the first of them to the end can be
    // compared whole.
    const std::string tail = text.substr(text.find(R"("spec_comment_count")"));
    EXPECT_EQ(tail, c.spec) << c.profile;
  }
}

TEST(JsonSummary, APathThatIsNoUtf8IsRepaired) {
  const DiagnosisResult r;
  // The byte 0xFF cannot occur in UTF-8. It is replaced by U+FFFD when the summary is built, so
  // that the dump below gets valid text.
  const Json j = json_summary("dir/\xff.docx", r, nullptr);
  EXPECT_EQ(j["file"], "dir/\uFFFD.docx");
  EXPECT_NO_THROW(base::dump_json(j));
}

// --- golden reports through the command line ---------------------------------

struct Golden {
  const char* name;          // file stem under tests/data/format_checker
  // A function rather than a string, so the body is built when the test runs and not while the
  // static table is set up.
  std::string (*body)();     // the thesis
  std::string_view profile;  // profile text, empty for none
};

// These wrappers have exactly the type that the `body` pointers need.
std::string faulty() { return fixtures::faulty_body(); }
std::string clean() { return fixtures::clean_body(); }
std::string manual() { return fixtures::manual_only_body(); }

// A profile as the window's manual form writes it.
constexpr std::string_view MANUAL_FORM_PROFILE = R"({"source": "手动填写格式", "manual": true,
  "comment_count": 0,
  "headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1"},
                    "2": {"styleId": "Heading2", "name": "标题 2"},
                    "3": {"styleId": "Heading3", "name": "标题 3"}},
  "levels": {"1": {"zh_font": "黑体", "sz": "32", "size": "三号"},
             "body": {"zh_font": "宋体", "sz": "24", "size": "小四", "indent_type": "first",
                      "indent_chars": 2.0}},
  "spec": {"page": {"top_cm": 2.5}}})";

// Each row gives two stored files, name.md and name.json. An empty profile means the tool is run
// without --profile, and it also turns on the extra check with {} in the golden test.
const Golden GOLDENS[] = {
    {"faulty", faulty, ""},
    {"faulty_profile", faulty, fixtures::FULL_PROFILE},
    {"faulty_plain_ids", faulty, fixtures::PLAIN_ID_PROFILE},
    {"clean", clean, ""},
    {"clean_profile", clean, fixtures::FULL_PROFILE},
    {"manual", manual, ""},
    {"manual_profile", manual, fixtures::FULL_PROFILE},
    {"faulty_manual_form", faulty, MANUAL_FORM_PROFILE},
};

using CliRun = testing::EngineRun;

// `main` is the tool's own function in dvn::format_checker, handed over as a pointer, and not the
// entry point of the test program.
CliRun run_cli(std::vector<std::string> args) {
  return testing::run_engine(main, "format-checker", std::move(args));
}

// Goldens are read from the source tree, so an update run changes the files there.
fs::path golden_dir() { return fs::path(DVN_SOURCE_DIR) / "tests" / "data" / "format_checker"; }

// Compares with the stored golden file, or rewrites it when
// DVN_UPDATE_GOLDENS is set.
void expect_golden(const std::string& actual, const std::string& file) {
  const fs::path path = golden_dir() / file;
  // Only the presence of the variable counts, so a value of 0 also switches to rewriting. The
  // function then returns without comparing anything, and a run in this mode says nothing about
  // the output.
  if (std::getenv("DVN_UPDATE_GOLDENS") != nullptr) {
    fs::create_directories(path.parent_path());
    testing::write_bytes(path, actual);
    return;
  }
  // In a helper, ASSERT_TRUE leaves only the helper. The calling test goes on, so a missing .md
  // file does not hide a difference in the .json file.
  ASSERT_TRUE(fs::exists(path)) << path << " is missing; run with DVN_UPDATE_GOLDENS=1";
  EXPECT_EQ(actual, testing::read_bytes(path)) << file;
}

// A report after the manual form names that form as its source, never a
// template or its comments: not in its head, its findings, its notes, nor
// in its JSON summary, whatever the thesis holds.
TEST(ManualFormReport, NamesTheFormAsItsSource) {
  struct Case {
    const char* name;
    std::string (*body)();
  };
  // Findings and closing notes depend on the body, so three bodies are needed to reach the places
  // where the two words could turn up.
  for (const Case& c :
       {Case{"faulty", faulty}, Case{"clean", clean}, Case{"manual items only", manual}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path thesis =
        DocxBuilder().body(c.body()).styles(fixtures::STYLES).write(dir / "论文.docx");
    testing::write_bytes(dir / "profile.json", MANUAL_FORM_PROFILE);
    const std::vector<std::string> args = {base::path_utf8(thesis), "--profile",
                                           base::path_utf8(dir / "profile.json")};
    const CliRun md = run_cli(args);
    ASSERT_EQ(md.status, 0) << md.err;
    // Without this the checks below would also pass on an empty report, since they only look for
    // words that must be absent.
    EXPECT_NE(md.out.find("本报告依据您手动填写的格式要求"), std::string::npos) << md.out;
    std::vector<std::string> with_json = args;
    with_json.push_back("--json");
    const CliRun json = run_cli(with_json);
    ASSERT_EQ(json.status, 0) << json.err;
    // Both words are looked for in the Markdown and the JSON output.
    for (const char* about_a_template : {"模板", "批注"}) {
      EXPECT_EQ(md.out.find(about_a_template), std::string::npos) << about_a_template << "\n"
                                                                  << md.out;
      EXPECT_EQ(json.out.find(about_a_template), std::string::npos) << about_a_template << "\n"
                                                                    << json.out;
    }
  }
}

TEST(GoldenReports, MarkdownAndJson) {
  for (const Golden& g : GOLDENS) {
    SCOPED_TRACE(g.name);
    // A new folder for each golden, so no profile.json is left over from the row before.
    TempDir dir;
    const fs::path thesis =
        DocxBuilder().body(g.body()).styles(fixtures::STYLES).write(dir / "论文.docx");
    std::vector<std::string> args = {base::path_utf8(thesis)};
    if (!g.profile.empty()) {
      testing::write_bytes(dir / "profile.json", g.profile);
      args.insert(args.end(), {"--profile", base::path_utf8((dir / "profile.json"))});
    }
    const CliRun md = run_cli(args);
    ASSERT_EQ(md.status, 0) << md.err;
    // A run that succeeds must also write nothing to the error stream.
    EXPECT_EQ(md.err, "");
    expect_golden(md.out, std::string(g.name) + ".md");

    // "--json" has to stay the last argument, because pop_back below removes it again.
    args.push_back("--json");
    const CliRun json = run_cli(args);
    ASSERT_EQ(json.status, 0) << json.err;
    // The summary names the thesis as passed; the folder differs per run.
#ifdef _WIN32
    // There the folder's separators are backslashes, escaped in JSON.
    const std::string folder =
        base::replace_all(base::path_utf8(dir.path()), "\\", "\\\\") + "\\\\";
#else
    // Includes the separator after the folder, so that "TMP/" replaces exactly the part that
    // changes from run to run. The Markdown output needs no such step, as it shows only the file
    // name.
    const std::string folder = base::path_utf8(dir.path()) + "/";
#endif
    expect_golden(base::replace_all(json.out, folder, "TMP/"), std::string(g.name) + ".json");

    // The empty profile {} reads as no profile at all.
    if (g.profile.empty()) {
      // Here `args` is the thesis path and "--json". Taking the latter off and adding the empty
      // profile gives the Markdown run, and putting it back gives the JSON run. Both are compared
      // with the output from above, so they need no stored files.
      testing::write_bytes(dir / "empty.json", "{}");
      args.pop_back();
      args.insert(args.end(), {"--profile", base::path_utf8((dir / "empty.json"))});
      EXPECT_EQ(run_cli(args).out, md.out);
      args.push_back("--json");
      EXPECT_EQ(run_cli(args).out, json.out);
    }
  }
}

}  // namespace
}  // namespace dvn::format_checker
