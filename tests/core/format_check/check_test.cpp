#include "dvn/core/format_check/check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_check {
namespace {

using base::Json;
using docxutils::BorderMap;
using docxutils::PageMargins;
using docxutils::ParagraphRecord;
using docxutils::TableBorders;

ParagraphRecord para(std::string text, std::optional<std::string> style = std::nullopt,
                     std::optional<std::string> sz = std::nullopt,
                     std::optional<std::string> east_asia = std::nullopt) {
  ParagraphRecord p;
  p.text = std::move(text);
  p.style = std::move(style);
  if (sz) p.rpr.sz = *sz;
  if (east_asia) p.rpr.eastAsia = *east_asia;
  return p;
}

std::string repeat(std::string_view unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

std::vector<std::string> messages(const std::vector<TemplateCheckIssue>& issues) {
  std::vector<std::string> out;
  for (const auto& i : issues) out.push_back(i.sev + "|" + i.cat + "|" + i.msg + "|" + i.fix);
  return out;
}

// The styles of a thesis saved by English Word: Normal (the default
// paragraph style) and heading 1 to heading 3 under Word's ids, and three
// styles of the thesis's own whose names hold 标题 N. A style is known by
// its name, so the records' ids mean what this map names them.
docxutils::StyleMap word_styles() {
  docxutils::StyleMap styles;
  const char* names[][2] = {{"Normal", "Normal"},
                            {"Heading1", "heading 1"},
                            {"Heading2", "heading 2"},
                            {"Heading3", "heading 3"},
                            {"a5", "自定义标题 \u30001"},
                            {"a6", "标题1"},
                            {"a7", "标题4"}};
  for (const auto& [id, name] : names) {
    docxutils::StyleEntry entry;
    entry.name = name;
    entry.default_paragraph = std::string_view(id) == "Normal";
    styles.insert_or_assign(std::string(id), entry);
  }
  return styles;
}

std::vector<std::string> run(const std::vector<ParagraphRecord>& paras, const Json& profile,
                             const PageMargins& margins = {}, const TableBorders& tables = {},
                             const docxutils::StyleMap& styles = word_styles()) {
  return messages(check_records(paras, styles, margins, tables, profile));
}

// A style map of Chinese Word: ids 1 to 3 named "heading 1" to "heading 3"
// (the name in odd case and spacing, as hand-edited files have it), and a
// style 4 named "heading 4".
docxutils::StyleMap chinese_word_styles() {
  docxutils::StyleMap styles;
  const char* names[][2] = {{"1", "heading 1"},
                            {"2", " Heading 2 "},
                            {"3", "heading 3"},
                            {"4", "heading 4"},
                            {"a5", "heading"}};
  for (const auto& [id, name] : names) {
    docxutils::StyleEntry entry;
    entry.name = name;
    styles.insert_or_assign(std::string(id), entry);
  }
  return styles;
}

const Json kHeadings = Json::parse(R"({"headings": {
  "1": {"styleId": "Heading1", "font": "黑体", "size": "32"},
  "2": {},
  "4": {"size": "24", "font": ""}}})");

// --- headings ----------------------------------------------------------------

struct HeadingCase {
  const char* name;
  ParagraphRecord para;
  std::vector<std::string> expected;
};

void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.name; }

class FormatCheckHeadings : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(FormatCheckHeadings, Findings) {
  EXPECT_EQ(run({GetParam().para}, kHeadings), GetParam().expected);
}

const std::string kFix1 = "用“一键格式修正”套用「标题 1」样式，使 Word 可一键生成目录";

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatCheckHeadings,
    ::testing::Values(
        HeadingCase{"Unstyled",
                    para("\u3000第1章 绪论 "),
                    {"高|标题层级|疑似一级标题未套标题样式：「第1章 绪论」|" + kFix1}},
        // Below 0.9 the confidence is shown; 0.9 itself adds nothing.
        HeadingCase{"LowConfidence",
                    para("一、引言", "Normal"),
                    {"高|标题层级|疑似一级标题未套标题样式：「一、引言」（置信度 85%）|" + kFix1}},
        HeadingCase{
            "ConfidenceNinety",
            para("第二节 方法"),
            {"高|标题层级|疑似二级标题未套标题样式：「第二节 方法」|用“一键格式修正”套用「标题 "
             "2」样式，使 Word 可一键生成目录"}},
        HeadingCase{
            "LevelFour",
            para("1.1.1.1 细节", "Heading4"),
            {"高|标题层级|疑似标题未套标题样式：「1.1.1.1 细节」|用“一键格式修正”套用「标题 "
             "4」样式，使 Word 可一键生成目录"}},
        // Ids are compared with their case; a bare digit is no heading style
        // unless the style map names it "heading N" (below).
        HeadingCase{"LowerCaseId",
                    para("第1章 绪论", "heading1"),
                    {"高|标题层级|疑似一级标题未套标题样式：「第1章 绪论」|" + kFix1}},
        HeadingCase{"DigitId",
                    para("第1章 绪论", "1"),
                    {"高|标题层级|疑似一级标题未套标题样式：「第1章 绪论」|" + kFix1}},
        HeadingCase{
            "LongTextCutAt24",
            para("第1章 " + repeat("长", 30)),
            {"高|标题层级|疑似一级标题未套标题样式：「第1章 " + repeat("长", 20) + "」|" + kFix1}},
        // Styled: compared with the template's style of the detected level,
        // whatever level the style itself names.
        HeadingCase{"StyledDiffers",
                    para("第1章 绪论", "Heading3", "28", "宋体"),
                    {"中|标题样式|一级标题「第1章 绪论」与模板不符：字号 四号（14pt）≠模板 "
                     "三号（16pt）；中文字体 宋体≠模板 黑体|按模板标题样式修正字体/字号"}},
        HeadingCase{"PatternStyled",
                    para("第1章 绪论", "a5", "32", "楷体"),
                    {"中|标题样式|一级标题「第1章 绪论」与模板不符：中文字体 楷体≠模板 "
                     "黑体|按模板标题样式修正字体/字号"}},
        HeadingCase{"StyledMatches", para("第1章 绪论", "a6", "32", "黑体"), {}},
        // A style the thesis does not define is none, whatever its id.
        HeadingCase{"UndefinedPatternId",
                    para("第1章 绪论", "标题1"),
                    {"高|标题层级|疑似一级标题未套标题样式：「第1章 绪论」|" + kFix1}},
        HeadingCase{"StyledWithoutRunProps", para("第1章 绪论", "Heading1"), {}},
        HeadingCase{"EmptyTemplateEntry", para("1.1 背景", "Heading2", "99", "x"), {}},
        HeadingCase{"NoTemplateEntry", para("1.1.1 方法", "Heading3", "99", "x"), {}},
        HeadingCase{"LevelFourEntry",
                    para("1.1.1.1 细节", "a7", "21", "宋体"),
                    {"中|标题样式|标题「1.1.1.1 细节」与模板不符：字号 五号（10.5pt）≠模板 "
                     "小四（12pt）|按模板标题样式修正字体/字号"}},
        HeadingCase{"HeadingStyleWithoutNumber", para("绪论", "Heading1", "99"), {}},
        // A sentence is no heading, whatever its number or style: the fix
        // never makes it one, so it lacks no heading style.
        HeadingCase{"NumberedSentence", para("1.本文研究了多种方法。"), {}},
        HeadingCase{"ChapterReported",
                    para("第二章介绍了系统的需求分析方法以及功能需求和性能需求的具体内容"),
                    {}},
        HeadingCase{"SentenceInAHeadingStyle",
                    para("1.1 本节的实验均在同一台计算机上完成。", "Heading2", "99", "x"),
                    {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FormatCheckHeadingStyles, ChineseWordStylesNamedHeadingAreHeadingStyles) {
  // Chinese Word's heading styles have the ids 1, 2, 3 and the names
  // "heading 1" .. "heading 3": styled, and compared with the template.
  const docxutils::StyleMap styles = chinese_word_styles();
  EXPECT_EQ(run({para("第1章 绪论", "1", "32", "黑体"), para("1.1 背景", "2"),
                 para("1.1.1 方法", "3", "99")},
                kHeadings, {}, {}, styles),
            std::vector<std::string>{});
  EXPECT_EQ(run({para("第1章 绪论", "1", "28")}, kHeadings, {}, {}, styles),
            std::vector<std::string>{
                "中|标题样式|一级标题「第1章 绪论」与模板不符：字号 四号（14pt）≠模板 "
                "三号（16pt）|按模板标题样式修正字体/字号"});
  // Level 4 is no heading style here, nor is a style merely named
  // "heading"; without the style map the id 1 names no heading style.
  EXPECT_EQ(run({para("1.1.1.1 细节", "4"), para("第2章 方法", "a5"), para("第3章 结果", "1")},
                kHeadings, {}, {}, styles)
                .size(),
            2u);
  EXPECT_EQ(
      run({para("第1章 绪论", "1")}, kHeadings),
      std::vector<std::string>{"高|标题层级|疑似一级标题未套标题样式：「第1章 绪论」|" + kFix1});
}

// An older profile took the template's font with its alternates
// (「黑体;SimHei」): it asks for the first family; a heading whose run
// names alternates differs from a font of one family.
TEST(FormatCheckHeadingStyles, FontsWithAlternates) {
  struct Case {
    const char* name;
    const char* profile_font;
    const char* run_font;
    std::vector<std::string> expected;
  };
  const std::string differs = "中|标题样式|一级标题「第1章 绪论」与模板不符：中文字体 ";
  const std::string fix = "|按模板标题样式修正字体/字号";
  const Case cases[] = {
      {"requirement with alternates, run of its family", "黑体;SimHei", "黑体", {}},
      {"requirement with full-width alternates", "黑体，SimHei", "黑体", {}},
      {"requirement with alternates, run of another font",
       "黑体;SimHei",
       "楷体",
       {differs + "楷体≠模板 黑体" + fix}},
      {"run with alternates", "黑体", "黑体;SimHei", {differs + "黑体;SimHei≠模板 黑体" + fix}},
      {"requirement without a family", ";SimHei", "楷体", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json profile = Json::object();
    profile["headings"]["1"] = {{"styleId", "Heading1"}, {"font", c.profile_font}};
    EXPECT_EQ(run({para("第1章 绪论", "Heading1", std::nullopt, c.run_font)}, profile), c.expected);
  }
}

TEST(FormatCheckHeadingStyles, ContentsLinesAreNoHeadings) {
  // Entries of a contents list, by their contents style or by their page
  // number after a structural title, are not reported as unstyled headings.
  docxutils::StyleMap styles;
  docxutils::StyleEntry toc;
  toc.name = "toc 1";
  styles.insert_or_assign(std::string("a7"), toc);
  EXPECT_EQ(run({para("第1章 绪论\t1", "TOC1"), para("1.1 研究背景\t2", "a7"),
                 para("第2章 方法", "a7"), para("1.2 意义 3")},
                kHeadings, {}, {}, styles),
            std::vector<std::string>{});
  // Without a contents style a heading stays a heading.
  EXPECT_EQ(run({para("第2章 方法"), para("第3章 2020年以来的实验")}, kHeadings).size(), 2u);
}

// --- body size ---------------------------------------------------------------

TEST(FormatCheckBody, AtMostThreeFindingsForBodyParagraphsInOrder) {
  const Json profile = Json::parse(R"({"body": {"styleId": "Normal", "size": "24"}})");
  std::vector<ParagraphRecord> paras = {
      para("样式不是正文", "BodyText", "21"),  // not looked at
      para("   ", std::nullopt, "21"),         // blank
      para("无字号"),                          // no sz
      para("字号正确", "Normal", "24"),
  };
  for (int i = 0; i < 10; ++i)
    paras.push_back(para("段落", i % 2 ? "" : "Normal", "2" + std::to_string(i)));
  EXPECT_EQ(run(paras, profile),
            (std::vector<std::string>{
                "中|正文|正文段落字号 10pt≠模板 小四（12pt）|按模板正文样式批量修正",
                "中|正文|正文段落字号 五号（10.5pt）≠模板 小四（12pt）|按模板正文样式批量修正",
                "中|正文|正文段落字号 11pt≠模板 小四（12pt）|按模板正文样式批量修正"}));
}

TEST(FormatCheckBody, RunsOnlyWithATemplateSize) {
  const std::vector<ParagraphRecord> paras = {para("正文", std::nullopt, "21")};
  for (const char* body : {R"({"font": "宋体"})", R"({"size": ""})", R"({"size": null})",
                           R"({"size": 21})", "null", R"("")", "[]", "{}"}) {
    const Json profile = {{"body", Json::parse(body)}};
    EXPECT_EQ(run(paras, profile), std::vector<std::string>{}) << body;
  }
  // A number is compared in its text form.
  EXPECT_EQ(run(paras, Json::parse(R"({"body": {"size": 24}})")),
            std::vector<std::string>{
                "中|正文|正文段落字号 五号（10.5pt）≠模板 小四（12pt）|按模板正文样式批量修正"});
}

// --- margins -------------------------------------------------------------------

TEST(FormatCheckMargins, ComparesTheFourEdgesAsText) {
  const Json profile = Json::parse(
      R"({"page": {"top": "1440", "bottom": "1440", "left": "1800", "right": 1800,
                    "header": "851"}})");
  PageMargins m;
  m.top = "1441";         // one twip off
  m.bottom = "1440";      // equal
  m.left = std::nullopt;  // missing in the thesis
  m.right = "1700";       // the template's value is a number
  m.header = "900";       // not compared
  EXPECT_EQ(run({}, profile, m),
            (std::vector<std::string>{
                "中|页边距|页边距上边：实际 2.542cm ≠ 模板 2.540cm|按模板页边距调整",
                "中|页边距|页边距右边：实际 3.0cm ≠ 模板 3.17cm|按模板页边距调整"}));
}

// --- tables --------------------------------------------------------------------

TEST(FormatCheckTables, VerticalLinesOnlyWhenTheTemplateIsThreeLine) {
  BorderMap three_line;
  three_line.top = "single";
  three_line.bottom = "single";
  three_line.insideH = "single";
  BorderMap inside_v;
  inside_v.insideV = "single";
  BorderMap left;
  left.left = "double";
  BorderMap right;
  right.right = "single";
  const TableBorders tables = {three_line, inside_v, BorderMap{}, left, right};

  const Json profile = Json::parse(R"({"tables": {"threeLine": true}})");
  const std::string fix = "|按三线表规范（仅顶/底/栏目线，无竖线）重设边框";
  EXPECT_EQ(run({}, profile, {}, tables),
            (std::vector<std::string>{"中|表格|表 2 含竖线/左右边线，非标准三线表" + fix,
                                      "中|表格|表 4 含竖线/左右边线，非标准三线表" + fix,
                                      "中|表格|表 5 含竖线/左右边线，非标准三线表" + fix}));

  for (const char* tables_json :
       {R"({"threeLine": false})", R"({"threeLine": null})", R"({"threeLine": "true"})",
        R"({"threeLine": 1})", "{}", "null"}) {
    const Json other = {{"tables", Json::parse(tables_json)}};
    EXPECT_EQ(run({}, other, {}, tables), std::vector<std::string>{}) << tables_json;
  }
}

// --- the profile's shape -------------------------------------------------------

TEST(FormatCheckRecords, AbsentAndNullValuesCountAsAbsent) {
  const std::vector<ParagraphRecord> paras = {
      para("第1章 绪论"),                          // unstyled: reported
      para("1.1 背景", "Heading2", "99", "某体"),  // styled: nothing to compare with
      para("正文", std::nullopt, "21"),
  };
  PageMargins m;
  m.top = "1";
  for (const char* profile_text :
       {R"({})", R"({"headings": null, "body": null, "page": null, "tables": null})",
        R"({"headings": {"2": null}, "body": {"size": null}, "page": {"top": null}})",
        R"({"headings": {"2": {"size": "", "font": null}}, "body": "", "page": {}})",
        R"({"headings": {"2": {"size": 99}}, "body": [], "tables": {"threeLine": "yes"}})"}) {
    EXPECT_EQ(
        run(paras, Json::parse(profile_text), m),
        std::vector<std::string>{"高|标题层级|疑似一级标题未套标题样式：「第1章 绪论」|" + kFix1})
        << profile_text;
  }
}

TEST(FormatCheckRecords, NumbersCompareInTheirTextForm) {
  const Json profile = Json::parse(R"({"headings": {"1": {"size": 32}}})");
  EXPECT_EQ(
      run({para("第1章 绪论", "Heading1", "30"), para("第2章 方法", "Heading1", "32")}, profile),
      (std::vector<std::string>{
          "中|标题样式|一级标题「第1章 绪论」与模板不符：字号 小三（15pt）≠模板 "
          "三号（16pt）|按模板标题样式修正字体/字号"}));
}

TEST(FormatCheckRecords, ValuesOfTheWrongKindAreRefused) {
  // The message names the value by its path and says what it is.
  const std::vector<ParagraphRecord> paras = {para("正文", std::nullopt, "21")};
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"headings": [1, 2]})", R"("headings" is a list, where a map belongs)"},
      {R"({"headings": {"2": "Heading2"}})", R"("headings.2" is text, where a map belongs)"},
      {R"({"headings": {"4": {"size": true}}})",
       R"("headings.4.size" is true or false, where text or a number belongs)"},
      {R"({"headings": {"1": {"font": ["某体"]}}})",
       R"("headings.1.font" is a list, where text belongs)"},
      {R"({"headings": {"1": {"font": 5}}})", R"("headings.1.font" is a number, where text)"},
      {R"({"body": "x"})", R"("body" is text, where a map belongs)"},
      {R"({"body": 0})", R"("body" is a number)"},
      {R"({"body": {"size": {}}})", R"("body.size" is a map)"},
      {R"({"page": 5})", R"("page" is a number, where a map belongs)"},
      {R"({"page": {"left": [1800]}})", R"("page.left" is a list)"},
      {R"({"tables": "yes"})", R"("tables" is text, where a map belongs)"},
  };
  for (const auto& [profile_text, message] : cases) {
    SCOPED_TRACE(profile_text);
    try {
      run(paras, Json::parse(profile_text));
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(run(paras, Json::array()), std::runtime_error);
}

// --- references -----------------------------------------------------------------

std::vector<ParagraphRecord> paras_of(const std::vector<std::string>& texts) {
  std::vector<ParagraphRecord> out;
  for (const auto& t : texts) out.push_back(para(t));
  return out;
}

std::vector<std::string> ref_messages(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const auto& i : check_refs(paras_of(texts))) out.push_back(i.sev + "|" + i.msg);
  return out;
}

const std::string kYearFix = "用“一键格式修正”按 GB/T 7714 补全并规范";
const std::string kGood = "张三. 论文格式研究[J]. 学报, 2020, 1(2): 3-4.";

TEST(FormatCheckRefs, NothingWithoutTheWord) {
  EXPECT_TRUE(check_refs(paras_of({"[1] 无年份", "[5] 无类型"})).empty());
}

TEST(FormatCheckRefs, NumberingGapsAndEntries) {
  const auto issues =
      check_refs(paras_of({"参考文献", "[1] " + kGood, "[2] " + kGood,
                           "[4] 李四. 网页[EB/OL]. 2021.", "[4] 王五. 专著[M]. 北京: 出版社.  "}));
  EXPECT_EQ(
      messages(issues),
      (std::vector<std::string>{
          "中|参考文献|参考文献编号不连续，缺 [3]|用“一键格式修正”按 GB/T 7714 重排并补连续编号",
          "低|参考文献|条目缺文献类型标记 [J]/[M] 等：「[4] 李四. 网页[EB/OL]. "
          "2021.」|用“一键格式修正”按 GB/T 7714 标注类型",
          "低|参考文献|条目缺出版年：「[4] 王五. 专著[M]. 北京: 出版社.」|" + kYearFix}));
}

TEST(FormatCheckRefs, EntryEndsAtTheNextNumberOrLineFeed) {
  // One line holding two entries; the first is complete, the second lacks
  // both; the text before the first number belongs to no entry. The entry
  // shown is cut to 30 characters after stripping.
  const std::string shown = "[2] " + repeat("文", 26);
  EXPECT_EQ(ref_messages({"参考文献 [1] " + kGood + " [2] " + repeat("文", 40) + " "}),
            (std::vector<std::string>{"低|条目缺出版年：「" + shown + "」",
                                      "低|条目缺文献类型标记 [J]/[M] 等：「" + shown + "」"}));
  // A single number gives no numbering finding; 1899 is no year of the
  // pattern, and [j] is no type mark (capitals only).
  EXPECT_EQ(ref_messages({"参考文献", "[7] 古籍[j]. 1899."}),
            (std::vector<std::string>{"低|条目缺出版年：「[7] 古籍[j]. 1899.」",
                                      "低|条目缺文献类型标记 [J]/[M] 等：「[7] 古籍[j]. 1899.」"}));
}

TEST(FormatCheckRefs, WindowStartsAtTheFirstOccurrenceAndSpans4000Characters) {
  // The contents line comes first; entries beyond 4000 characters from it
  // are not seen, those within are.
  const std::string filler(3990, 'x');
  EXPECT_EQ(ref_messages({"目录", "参考文献……30", filler, "[1] 无年份"}),
            (std::vector<std::string>{}));
  const std::string shorter(3900, 'x');
  EXPECT_EQ(ref_messages({"参考文献……30", shorter, "[1] 无年份[J]"}),
            (std::vector<std::string>{"低|条目缺出版年：「[1] 无年份[J]」"}));
  // Characters, not bytes: 3900 Chinese characters still leave room.
  std::string cjk;
  for (int i = 0; i < 3900; ++i) cjk += "字";
  EXPECT_EQ(ref_messages({"参考文献", cjk, "[1] 无年份[J]"}),
            (std::vector<std::string>{"低|条目缺出版年：「[1] 无年份[J]」"}));
}

TEST(FormatCheckRefs, MissingNumbersAreBounded) {
  const std::string entry = " 作者. 题名[J]. 2020.";
  struct Case {
    std::vector<std::string> numbers;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // Full-width digits and leading zeros read by their value.
      {{"[１]", "[003]", "[5]"}, "[2, 4]"},
      // Exactly 20 missing: all listed.
      {{"[1]", "[22]"}, "[2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21]"},
      {{"[1]", "[23]"},
       "[2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, …]（共 21 个）"},
      // A date in brackets does not make the check list millions of numbers.
      {{"[1]", "[2]", "[20230101]"},
       "[3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, …]（共 "
       "20230098 个）"},
      // Beyond 64 bits the count stays exact.
      {{"[1]", "[1000000000000000000000000000000]"},
       "[2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, …]（共 "
       "999999999999999999999999999998 个）"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts = {"参考文献"};
    for (const auto& n : c.numbers) texts.push_back(n + entry);
    const auto issues = check_refs(paras_of(texts));
    ASSERT_EQ(issues.size(), 1u) << c.expected;
    EXPECT_EQ(issues[0].msg, "参考文献编号不连续，缺 " + c.expected);
  }
}

TEST(FormatCheckMissingNumbers, ListsAcrossGapsUpToTheLimit) {
  const auto m = detail::missing_numbers({"30", "5", "1", "5"}, 20);
  EXPECT_EQ(m.first,
            (std::vector<std::string>{"2",  "3",  "4",  "6",  "7",  "8",  "9",  "10", "11", "12",
                                      "13", "14", "15", "16", "17", "18", "19", "20", "21", "22"}));
  EXPECT_EQ(m.total, "27");
  EXPECT_EQ(detail::missing_numbers({"99", "100"}).total, "0");
  EXPECT_EQ(detail::missing_numbers({"0", "1000"}, 2).first, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(detail::missing_numbers({"0", "1000"}).total, "999");
  EXPECT_EQ(detail::missing_numbers({"9", "100"}, 3).first,
            (std::vector<std::string>{"10", "11", "12"}));
}

// --- the whole check over a package ----------------------------------------------

TEST(FormatCheckRecords, ReadsTheThesisPackageAndKeepsTheOrderOfTheChecks) {
  testing::TempDir dir;
  const auto path =
      testing::DocxBuilder()
          .body(
              "<w:p><w:r><w:t>参考文献</w:t></w:r></w:p>"
              "<w:p><w:r><w:t>[1] 无年份</w:t></w:r></w:p>"
              "<w:tbl><w:tblPr><w:tblBorders><w:insideV w:val=\"single\"/></w:tblBorders>"
              "</w:tblPr><w:tr><w:tc><w:p><w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr>"
              "<w:t>第2章 表中标题</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
              "<w:sectPr><w:pgMar w:top=\"1000\"/></w:sectPr>")
          .write(dir / "t.docx");
  const Json profile = Json::parse(
      R"({"body": {"size": "24"}, "page": {"top": "1440"}, "tables": {"threeLine": true}})");
  std::vector<std::string> cats;
  for (const auto& i : check(path, profile)) cats.push_back(i.cat + "|" + i.msg);
  EXPECT_EQ(cats, (std::vector<std::string>{
                      "标题层级|疑似一级标题未套标题样式：「第2章 表中标题」",
                      "正文|正文段落字号 五号（10.5pt）≠模板 小四（12pt）",
                      "页边距|页边距上边：实际 1.76cm ≠ 模板 2.54cm",
                      "表格|表 1 含竖线/左右边线，非标准三线表",
                      "参考文献|条目缺出版年：「[1] 无年份」",
                      "参考文献|条目缺文献类型标记 [J]/[M] 等：「[1] 无年份」",
                  }));
  EXPECT_THROW(check(dir / "missing.docx", profile), std::runtime_error);
  // A broken profile is refused before the thesis is read.
  try {
    check(dir / "missing.docx", Json::parse(R"({"page": []})"));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"page\" is a list"), std::string::npos) << e.what();
  }
}

TEST(FormatCheckRecords, ReadsTheThesisStylesAndSurvivesABrokenStylesPart) {
  // The styles part names the heading style 1 "heading 1" and the contents
  // style; without it (or when it does not parse) both go unrecognised.
  testing::TempDir dir;
  const std::string body =
      "<w:p><w:pPr><w:pStyle w:val=\"a9\"/></w:pPr><w:r><w:t>第1章 绪论</w:t></w:r></w:p>"
      "<w:p><w:pPr><w:pStyle w:val=\"1\"/></w:pPr><w:r><w:t>第1章 绪论</w:t></w:r></w:p>";
  const auto good =
      testing::DocxBuilder()
          .body(body)
          .styles(
              "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/>"
              "</w:style><w:style w:type=\"paragraph\" w:styleId=\"a9\">"
              "<w:name w:val=\"toc 1\"/></w:style>")
          .write(dir / "good.docx");
  const auto broken =
      testing::DocxBuilder().body(body).styles_part("<w:styles><w:style").write(dir / "bad.docx");
  EXPECT_TRUE(check(good, Json::object()).empty());
  EXPECT_EQ(check(broken, Json::object()).size(), 2u);
}

}  // namespace
}  // namespace dvn::format_check
