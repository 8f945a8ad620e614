/*
 * Runs template_driven_checks on small theses and pins the findings, their order and their
 * wording. Most cases describe paragraphs as records: reading_for() writes matching XML to obtain
 * the paragraphs' roles, then puts the records back so that their formatting is what gets judged.
 * run() feeds one profile both to that reading and to the check, and flattens each issue to
 * "severity|message". Paragraphs are judged only from the first chapter heading on, so nearly all
 * cases start with 第一章 绪论; margins are checked regardless.
 */
#include "dvn/core/format_checker/template_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/format_checker/reading_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::format_checker {
namespace {

using base::Json;
using base::Slot;
using docxutils::ParagraphRecord;
using profile::FormatProfile;
using profile::LevelSpec;

// No style means that the paragraph names none, which the checks treat differently from a named
// one. All formatting stays unset until a test fills it in.
ParagraphRecord para(std::string text, std::optional<std::string> style = std::nullopt) {
  ParagraphRecord p;
  p.text = std::move(text);
  p.style = std::move(style);
  return p;
}

// Works byte by byte, which is correct for UTF-8 because no byte of a multi-byte character equals
// an ampersand or a less-than sign. Double quotes are left as they are, so a style id with one
// would end the attribute it is written into.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else {
      out += c;
    }
  }
  return out;
}

// The reading of a thesis of `paras`: their roles are those of paragraphs
// with their texts, styles and table places, and their records the ones
// given, so that a case states the formatting it judges directly.
ThesisReading reading_for(const std::vector<ParagraphRecord>& paras,
                          const docxutils::StyleMap& styles, const Json& profile_json) {
  // Exactly one paragraph element is written per record, so index i means the same paragraph in
  // the roles and in the records.
  std::string body;
  for (const ParagraphRecord& p : paras) {
    std::string xml = "<w:p>";
    if (p.style) xml += "<w:pPr><w:pStyle w:val=\"" + escaped(*p.style) + "\"/></w:pPr>";
    xml += "<w:r><w:t xml:space=\"preserve\">" + escaped(p.text) + "</w:t></w:r></w:p>";
    // Each table paragraph gets a one-cell table of its own; neighbouring records do not share
    // one.
    if (p.in_table) xml = "<w:tbl><w:tr><w:tc>" + xml + "</w:tc></w:tr></w:tbl>";
    body += xml;
  }
  ThesisReading reading = fixtures::reading_of(body, styles, profile_json);
  // Must come after reading_of(), which derives the roles from the XML. That XML carries no fonts,
  // sizes or spacing, so its own records would have nothing to judge.
  reading.paras = paras;
  return reading;
}

// The findings as "severity|message"; each names the fix step that
// corrects it.
std::vector<std::string> run(const std::vector<ParagraphRecord>& paras, const char* profile_json,
                             const docxutils::PageMargins& margins = {},
                             const docxutils::StyleMap& styles = {}) {
  // Margins are the one statistic filled in; the other counts stay at their defaults.
  DiagnosisStats stats;
  stats.margins = margins;
  const Json json = base::parse_json(profile_json);
  std::vector<std::string> out;
  for (const Issue& issue :
       template_driven_checks(reading_for(paras, styles, json), stats, FormatProfile(json))) {
    // Checked for every finding of every case that goes through run(), so a new finding without a
    // fix step fails here even if its message is as expected.
    EXPECT_NE(issue.fix, FixStep::none) << issue.msg;
    out.push_back(issue.severity + "|" + issue.msg);
  }
  return out;
}

using Lines = std::vector<std::string>;

// --- helpers ---------------------------------------------------------------

TEST(TemplateChecksWantLine, TableOfRules) {
  struct Case {
    const char* spec;
    detail::LineWant want;
  };
  // The wanted line is in twentieths of a point for exact and atLeast: 20 becomes 400, and 18磅
  // becomes 360. For auto the value is taken as it stands, and single means 240 auto whatever
  // value is given. Fractions are dropped before the multiplication: 20.5 gives 400, not 410, and
  // 0.5 gives nothing. At 1e18 the product would not fit 64 bits, and no line is wanted.
  const Case cases[] = {
      {R"({"line_rule": "exact", "line_val": 20})", {400, "exact"}},
      {R"({"line_rule": "exact", "line_val": 20.5})", {400, "exact"}},
      {R"({"line_rule": "atLeast", "line_val": "18磅"})", {360, "atLeast"}},
      {R"({"line_rule": "auto", "line_val": 360})", {360, "auto"}},
      {R"({"line_rule": "single"})", {240, "auto"}},
      {R"({"line_rule": "single", "line_val": 1})", {240, "auto"}},
      {R"({"line_rule": "exact", "line_val": 0})", {}},
      // A line of no height, or less, asks for no line spacing.
      {R"({"line_rule": "exact", "line_val": 0.5})", {}},
      {R"({"line_rule": "auto", "line_val": "0.9"})", {}},
      {R"({"line_rule": "atLeast", "line_val": -12})", {}},
      {R"({"line_rule": "exact"})", {}},
      {R"({"line_rule": "exact", "line_val": [20]})", {}},
      {R"({"line_rule": "multiple", "line_val": 1.5})", {}},
      {R"({"line_val": 20})", {}},
      {R"({"line_rule": "exact", "line_val": 1e18})", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detail::want_line(LevelSpec(base::parse_json(c.spec))), c.want) << c.spec;
  }
}

// --- margins ---------------------------------------------------------------

TEST(TemplateChecksMargins, ToleranceAndSides) {
  // Stored margins are twips, 1440 to the inch and so about 567 to the centimetre: 1701 is 3.0 cm
  // and 1417 is 2.5 cm. Left stays unset and right is unreadable, so neither can be compared.
  docxutils::PageMargins m;
  m.top = "1701";
  m.bottom = "1417";
  m.right = "abc";
  struct Case {
    const char* name;
    const char* profile;
    Lines expected;
  };
  // A difference of about 0.1 cm passes and one of about 0.2 cm is reported. The wanted value is
  // printed as the profile holds it, so the text "2.80" keeps its zero and the number 3 gets no
  // decimals. A page or spec of the wrong type counts as no requirement.
  const Case cases[] = {
      {"just inside", R"({"spec": {"page": {"top_cm": 2.9}}})", {}},
      {"just outside",
       R"({"spec": {"page": {"top_cm": 2.8}}})",
       {"中|页边距上边应为 2.8cm（批注要求），当前约 3.0cm，不符。"}},
      {"text value kept as stored",
       R"({"spec": {"page": {"top_cm": "2.80", "bottom_cm": 3}}})",
       {"中|页边距上边应为 2.80cm（批注要求），当前约 3.0cm，不符。",
        "中|页边距下边应为 3cm（批注要求），当前约 2.5cm，不符。"}},
      {"missing and unreadable sides",
       R"({"spec": {"page": {"left_cm": 1, "right_cm": 1, "bottom_cm": "三厘米"}}})",
       {}},
      {"no page", R"({"spec": {"page": null}})", {}},
      {"no spec", R"({"spec": [1]})", {}},
      {"empty profile", "{}", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(run({}, c.profile, m), c.expected) << c.name;
}

// The stored margins are the two ends of the 64-bit range. 1e15 cm is about 5.7e17 twips and still
// fits, but its distance from the lowest value is about 9.8e18, more than a signed 64-bit integer
// holds. The 1e300 asked of the left margin fits no integer at all and gives no finding.
TEST(TemplateChecksMargins, ExtremeValuesDoNotOverflow) {
  docxutils::PageMargins m;
  m.top = "-9223372036854775808";
  m.bottom = "9223372036854775807";
  m.left = "1440";
  EXPECT_EQ(
      run({}, R"({"spec": {"page": {"top_cm": 1e15, "bottom_cm": -1e15, "left_cm": 1e300}}})", m),
      (Lines{"中|页边距上边应为 1000000000000000.0cm（批注要求），当前约 "
             "-1.626900345389662e+16cm，不符。",
             "中|页边距下边应为 -1000000000000000.0cm（批注要求），当前约 "
             "1.626900345389662e+16cm，不符。"}));
}

// --- regions ---------------------------------------------------------------

constexpr const char* kFontProfile =
    R"({"levels": {"1": {"zh_font": "黑体"}, "body": {"zh_font": "宋体"}}})";

// Sets the East Asian font and nothing else, so a font rule is the one direct formatting rule such
// a paragraph can break.
ParagraphRecord with_font(std::string text, std::string font) {
  ParagraphRecord p = para(std::move(text));
  p.rpr.eastAsia = std::move(font);
  return p;
}

// Two theses whose body cannot be located: one has no chapter, the other has its reference heading
// before the chapter. The wrong font in the body sentence must go unreported in both, while the
// margin finding still appears.
TEST(TemplateChecksRegions, NoChapterOrReferencesFirstGiveMarginsOnly) {
  docxutils::PageMargins m;
  m.top = "1701";
  const char* prof = R"({"spec": {"page": {"top_cm": 2}},
                         "levels": {"body": {"zh_font": "宋体"}}})";
  const Lines margin_only = {"中|页边距上边应为 2cm（批注要求），当前约 3.0cm，不符。"};
  EXPECT_EQ(run({with_font("正文一段。", "楷体")}, prof, m), margin_only);
  EXPECT_EQ(run({para("参考文献"), para("第一章 绪论"), with_font("正文一段。", "楷体")}, prof, m),
            margin_only);
}

TEST(TemplateChecksRegions, BodyBetweenFirstChapterAndReferences) {
  const std::vector<ParagraphRecord> paras = {
      with_font("封面说明文字", "楷体"),  // before the first chapter
      with_font("第一章 绪论", "楷体"),   // the first chapter
      with_font("研究背景。", "楷体"),    // body
      with_font("致谢", "楷体"),          // structural title
      with_font("表内文字", "楷体"),      // in a table (flag set below)
      with_font("参考文献", "楷体"),      // reference heading
      with_font("[1] 张三. 论文.", "楷体"),
  };
  // The list is copied because the original is const. Index 4 is the table text, and its flag must
  // be set before run() builds the XML.
  std::vector<ParagraphRecord> ps = paras;
  ps[4].in_table = true;
  // All seven paragraphs have the wrong font, but just indexes 1 and 2 are reported. The others
  // stand before the chapter, are a structural title, lie in a table or belong to the references.
  EXPECT_EQ(run(ps, kFontProfile),
            (Lines{"低|一级标题「第一章 绪论」中文字体应为 黑体（模板），实为 楷体。",
                   "低|正文「研究背景。…」中文字体应为 宋体（模板），实为 楷体。"}));
}

// The first line ends in a page number, so it is a contents entry and not the reference heading.
// Taken for the heading, it would stand before the chapter and suppress all findings but those on
// margins.
TEST(TemplateChecksRegions, ContentsLineDoesNotEndTheBody) {
  docxutils::StyleMap styles;
  const std::vector<ParagraphRecord> paras = {
      para("参考文献……12"), with_font("第一章 绪论", "黑体"), with_font("研究背景。", "楷体"),
      para("参考文献"), with_font("[1] 文献.", "楷体")};
  EXPECT_EQ(run(paras, kFontProfile, {}, styles),
            (Lines{"低|正文「研究背景。…」中文字体应为 宋体（模板），实为 楷体。"}));
}

TEST(TemplateChecksRegions, CloseChapterLinesAreHeadingsAndSentencesBodyText) {
  // Starts like a numbered chapter title but is a full sentence, so it must be judged against the
  // body font.
  const std::string sentence =
      "1 本章首先介绍研究背景与意义，随后概述国内外研究现状并给出论文的组织结构安排。";
  // A gap of n puts n - 1 empty paragraphs between the two chapter lines: 1 makes them neighbours,
  // 4 leaves three blanks. The captured sentence follows the second chapter.
  auto run_with_gap = [&](int gap) {
    std::vector<ParagraphRecord> ps = {with_font("第一章 绪论", "楷体")};
    for (int k = 1; k < gap; ++k) ps.push_back(para(""));
    ps.push_back(with_font("第二章 方法", "楷体"));
    ps.push_back(with_font(sentence, "楷体"));
    return run(ps, kFontProfile);
  };
  // However close, two chapter lines are two chapters, as the fix takes
  // them; the sentence that begins with a number is no heading but body
  // text, which the fix formats as such.
  for (const int gap : {1, 3, 4}) {
    SCOPED_TRACE(gap);
    // The body excerpt is cut after 24 characters, counting the digit and the blank at its start;
    // the ellipsis follows.
    EXPECT_EQ(run_with_gap(gap),
              (Lines{"低|一级标题「第一章 绪论」中文字体应为 黑体（模板），实为 楷体。",
                     "低|一级标题「第二章 方法」中文字体应为 黑体（模板），实为 楷体。",
                     "低|正文「1 本章首先介绍研究背景与意义，随后概述国内外研…」中文字体应为 "
                     "宋体（模板），实为 楷体。"}));
  }
}

// --- headings ----------------------------------------------------------------

TEST(TemplateChecksHeadings, StyleOwnership) {
  struct Case {
    const char* name;
    const char* profile;
    std::optional<std::string> style;
    Lines expected;
  };
  // The message shows the wanted style as name / id, and the id fills both places when the name is
  // missing or empty. headingStyles may give an object or the bare id. No finding arises when the
  // heading names no style, when the wanted id is empty, or when headingStyles is not an object.
  const Case cases[] = {
      {"other style",
       R"({"headingStyles": {"1": {"styleId": "Heading1", "name": "heading 1"}}})",
       "Title",
       {"中|标题「第一章 绪论」未使用学校指定样式（应为 heading 1 / Heading1），当前样式 Title。"}},
      {"no name shows the id twice",
       R"({"headingStyles": {"1": {"styleId": "a1", "name": ""}}})",
       "Heading1",
       {"中|标题「第一章 绪论」未使用学校指定样式（应为 a1 / a1），当前样式 Heading1。"}},
      {"bare style id text",
       R"({"headingStyles": {"1": "a1"}})",
       "a2",
       {"中|标题「第一章 绪论」未使用学校指定样式（应为 a1 / a1），当前样式 a2。"}},
      {"same style", R"({"headingStyles": {"1": {"styleId": "a1"}}})", "a1", {}},
      {"ids are case-sensitive",
       R"({"headingStyles": {"1": {"styleId": "a1"}}})",
       "A1",
       {"中|标题「第一章 绪论」未使用学校指定样式（应为 a1 / a1），当前样式 A1。"}},
      {"no paragraph style", R"({"headingStyles": {"1": {"styleId": "a1"}}})", std::nullopt, {}},
      {"empty expected id", R"({"headingStyles": {"1": {"styleId": ""}}})", "a2", {}},
      {"headingStyles of the wrong type", R"({"headingStyles": [1, 2]})", "a2", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run({para("第一章 绪论", c.style)}, c.profile), c.expected) << c.name;
  }
}

// The school's style is the one the fix applies: a profile's id that the
// thesis lacks stands for the thesis's style named for the level, unless the
// profile carries the definition that the fix copies in.
TEST(TemplateChecksHeadings, StyleOwnershipResolvesTheSchoolsIdAsTheFixDoes) {
  // Builds a style table from id and name pairs. The names matter here, because a missing id is
  // resolved through them.
  const auto styles_with = [](std::initializer_list<std::pair<const char*, const char*>> defs) {
    docxutils::StyleMap styles;
    for (const auto& [id, name] : defs) {
      docxutils::StyleEntry entry;
      entry.name = std::string(name);
      styles.insert_or_assign(std::string(id), entry);
    }
    return styles;
  };
  // Chinese Word: Normal is "a", the heading styles are "1" to "3".
  const docxutils::StyleMap chinese_word = styles_with({{"a", "Normal"}, {"1", "heading 1"}});
  // Defines heading 1 under both ids. Since Heading1 exists here, no search by name takes place
  // and a heading in style 1 counts as wrong.
  const docxutils::StyleMap both = styles_with({{"1", "heading 1"}, {"Heading1", "heading 1"}});
  const char* manual = R"({"headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1"}}})";
  const char* with_definition =
      R"({"headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1", "xml": "<w:style/>"}}})";
  struct Case {
    const char* name;
    const char* profile;
    const docxutils::StyleMap& styles;
    const char* style;
    Lines expected;
  };
  // With chinese_word the wanted Heading1 is missing, so the style named heading 1 is taken, whose
  // id is 1. A heading in style 1 then passes, and the message for another style shows the
  // resolved id beside the profile's name. An xml entry in the profile stops that resolution.
  const Case cases[] = {
      {"the thesis's heading 1 is the school's Heading1", manual, chinese_word, "1", {}},
      {"another style asks for the resolved one",
       manual,
       chinese_word,
       "a",
       {"中|标题「第一章 绪论」未使用学校指定样式（应为 标题 1 / 1），当前样式 a。"}},
      {"without a name the resolved id shows twice",
       R"({"headingStyles": {"1": {"styleId": "Heading1"}}})",
       chinese_word,
       "a",
       {"中|标题「第一章 绪论」未使用学校指定样式（应为 1 / 1），当前样式 a。"}},
      {"a definition to copy in keeps the school's id",
       with_definition,
       chinese_word,
       "1",
       {"中|标题「第一章 绪论」未使用学校指定样式（应为 标题 1 / Heading1），当前样式 1。"}},
      {"an id the thesis defines is kept",
       manual,
       both,
       "1",
       {"中|标题「第一章 绪论」未使用学校指定样式（应为 标题 1 / Heading1），当前样式 1。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run({para("第一章 绪论", std::string(c.style))}, c.profile, {}, c.styles),
              c.expected);
  }
}

TEST(TemplateChecksHeadings, ElementsInOrderPerLevel) {
  // Requirements come from two places: level 1 is empty and level 3 absent under levels, so their
  // values are taken from spec.cats, while level 2 states its own.
  const char* prof = R"({
    "headingStyles": {"2": {"styleId": "H2"}},
    "levels": {"1": {}, "2": {"zh_font": "黑体", "sz": 28, "size": "四号", "align": "left",
                              "before_pt": "12", "after_pt": 6.0,
                              "line_rule": "exact", "line_val": 20}},
    "spec": {"cats": {"h1": {"align": "center"}, "h3": {"sz": "24"}}}})";
  ParagraphRecord h1 = para("第一章 绪论");
  h1.pPr.jc = std::string("left");
  ParagraphRecord h2 = para("1.1 研究背景", "Normal");
  h2.rpr.eastAsia = std::string("宋体");
  h2.rpr.sz = std::string("30");
  h2.pPr.jc = std::string("center");
  // 300 twips are 15 points and 60 are 3, against the 12 and 6.0 asked for.
  h2.pPr.before = std::string("300");
  h2.pPr.after = std::string("60");
  h2.pPr.line = std::string("400");
  // A null rule counts as auto. The line value of 400 equals 20 points, yet the finding appears
  // because exact was asked for.
  h2.pPr.lineRule = Slot<std::string>::null();
  ParagraphRecord h3 = para("1.1.1 概念");
  // The stored text "24.0" is not accepted as 24 and is shown as it stands.
  h3.rpr.sz = std::string("24.0");
  // Within one heading the order is style, font, size, alignment, space before, space after and
  // line. The level 3 profile gives no size name, so 小四 is derived from 24.
  EXPECT_EQ(run({h1, h2, h3}, prof),
            (Lines{"低|一级标题「第一章 绪论」对齐方式应为 center（模板），实为 left。",
                   "中|标题「1.1 研究背景」未使用学校指定样式（应为 H2 / H2），当前样式 Normal。",
                   "低|二级标题「1.1 研究背景」中文字体应为 黑体（模板），实为 宋体。",
                   "低|二级标题「1.1 研究背景」字号应为 四号（sz=28，模板），实为 sz=30。",
                   "低|二级标题「1.1 研究背景」对齐方式应为 left（模板），实为 center。",
                   "低|二级标题「1.1 研究背景」段前应为 12 磅（模板），实为 15 磅。",
                   "低|二级标题「1.1 研究背景」段后应为 6.0 磅（模板），实为 3 磅。",
                   "低|二级标题「1.1 研究背景」行距应为 exact 20（模板）。",
                   "低|三级标题「1.1.1 概念」字号应为 小四（sz=24，模板），实为 sz=24.0。"}));
}

// Reads one element of one level-1 heading against one requirement.
Lines heading_with(const char* level_json, const ParagraphRecord& p) {
  // Wraps one level-1 requirement into a profile. The paragraph must read as a chapter heading, or
  // nothing but margins would be judged.
  const std::string prof = std::string(R"({"levels": {"1": )") + level_json + "}}";
  return run({p}, prof.c_str());
}

// Spacing is stored in twentieths of a point, so 240 is 12 points. A requirement of 0 is a real
// requirement, not a missing one.
TEST(TemplateChecksHeadings, SpacingTolerance) {
  ParagraphRecord p = para("第一章 绪论");
  p.pPr.before = std::string("240");
  EXPECT_EQ(heading_with(R"({"before_pt": 0})", p),
            Lines{"低|一级标题「第一章 绪论」段前应为 0 磅（模板），实为 12 磅。"});
  // The tolerance is one point, 20 twips: 260 against the wanted 240 passes, 261 is reported. The
  // message shows 261 / 20 as 13.
  p.pPr.before = std::string("260");
  EXPECT_EQ(heading_with(R"({"before_pt": 12})", p), Lines{});
  p.pPr.before = std::string("261");
  EXPECT_EQ(heading_with(R"({"before_pt": 12})", p),
            Lines{"低|一级标题「第一章 绪论」段前应为 12 磅（模板），实为 13 磅。"});
  p.pPr.before = std::string("12pt");  // another form: not compared
  EXPECT_EQ(heading_with(R"({"before_pt": 0})", p), Lines{});
  p.pPr.before = Slot<std::string>::null();
  EXPECT_EQ(heading_with(R"({"before_pt": 0})", p), Lines{});
  // The paragraph now has a clear value, but a requirement that is no readable number or has the
  // wrong type is ignored.
  p.pPr.before = std::string("600");
  EXPECT_EQ(heading_with(R"({"before_pt": "十二"})", p), Lines{});
  EXPECT_EQ(heading_with(R"({"before_pt": [12]})", p), Lines{});
}

TEST(TemplateChecksHeadings, LineSpacing) {
  const char* exact = R"({"line_rule": "exact", "line_val": 20})";
  const char* single = R"({"line_rule": "single", "line_val": 1})";
  const std::string exact_msg = "低|一级标题「第一章 绪论」行距应为 exact 20（模板）。";
  struct Case {
    const char* level;
    std::optional<std::string> line;
    std::optional<std::string> rule;
    bool reported;
  };
  // Unlike spacing before and after, the line has no tolerance of that kind: 410 against 400 is
  // reported. A missing or empty rule counts as auto, so a line of 240 without a rule meets
  // single, while 400 without one fails exact.
  const Case cases[] = {
      {exact, std::nullopt, std::nullopt, true},  // states no line
      {exact, "400", std::nullopt, true},         // rule counts as auto
      {exact, "400", "exact", false},
      {exact, "410", "exact", true},
      {exact, "400", "atLeast", true},
      {single, "240", std::nullopt, false},
      {single, "240", "", false},
      {single, "240", "exact", true},
      {R"({"line_rule": "single"})", std::nullopt, std::nullopt, false},  // no value: unchecked
      {R"({"line_val": 20})", std::nullopt, std::nullopt, false},
      {R"({"line_rule": "multiple", "line_val": 1.5})", "360", "auto", true},
      // A level whose line comes to nothing asks for none: unchecked, as
      // the fix writes none.
      {R"({"line_rule": "exact", "line_val": 0.5})", std::nullopt, std::nullopt, false},
      {R"({"line_rule": "auto", "line_val": -240})", "240", "auto", false},
  };
  for (const Case& c : cases) {
    ParagraphRecord p = para("第一章 绪论");
    // Fields without a value are left unset rather than set to empty text, since the cases tell
    // the two apart.
    if (c.line) p.pPr.line = *c.line;
    if (c.rule) p.pPr.lineRule = *c.rule;
    const Lines got = heading_with(c.level, p);
    EXPECT_EQ(got.size(), c.reported ? 1u : 0u) << c.level << " " << c.line.value_or("-");
    // Compares addresses, not text: it holds for the cases given the pointer exact itself. The
    // size is tested too, because a failed EXPECT_EQ does not stop the loop and got[0] needs an
    // element.
    if (c.reported && c.level == exact && got.size() == 1) {
      EXPECT_EQ(got[0], exact_msg);
    }
  }
  ParagraphRecord p = para("第一章 绪论");
  EXPECT_EQ(heading_with(R"({"line_rule": "multiple", "line_val": 1.5})", p),
            Lines{"低|一级标题「第一章 绪论」行距应为 multiple 1.5（模板）。"});
}

TEST(TemplateChecksHeadings, SizeComparedByValue) {
  ParagraphRecord p = para("第一章 绪论");
  p.rpr.sz = std::string("24");
  // The requirement may be a number, a numeric text or a size name; 小四 stands for 24. A value of 0
  // counts as absent, and the size name is used in its place.
  EXPECT_EQ(heading_with(R"({"sz": 24.0})", p), Lines{});
  EXPECT_EQ(heading_with(R"({"sz": "24"})", p), Lines{});
  EXPECT_EQ(heading_with(R"({"sz": 0, "size": "小四"})", p), Lines{});
  EXPECT_EQ(heading_with(R"({"sz": "小四"})", p), Lines{});
  // 25 half-points have no Chinese size name, so the message gives points: 12.5pt. Where a name
  // exists and the profile leaves it empty, as with 30.0, the name is derived but the number stays
  // as written.
  EXPECT_EQ(heading_with(R"({"sz": 25})", p),
            Lines{"低|一级标题「第一章 绪论」字号应为 12.5pt（sz=25，模板），实为 sz=24。"});
  EXPECT_EQ(heading_with(R"({"sz": 30.0, "size": ""})", p),
            Lines{"低|一级标题「第一章 绪论」字号应为 小三（sz=30.0，模板），实为 sz=24。"});
  // A size the paragraph does not state cannot be wrong, so the check is silent.
  p.rpr.sz = Slot<std::string>::null();
  EXPECT_EQ(heading_with(R"({"sz": 30})", p), Lines{});
}

// --- body ------------------------------------------------------------------

Lines body_with(const char* body_json, const ParagraphRecord& p) {
  // Puts a chapter heading before the paragraph, because body text begins after one. The profile
  // asks nothing of level 1, so the heading adds no finding.
  const std::string prof = std::string(R"({"levels": {"body": )") + body_json + "}}";
  return run({para("第一章 绪论"), p}, prof.c_str());
}

TEST(TemplateChecksBody, FirstLineIndent) {
  const std::string text = "本文研究论文格式的自动检查方法。";
  struct Case {
    const char* name;
    const char* body;
    std::optional<std::string> chars;
    std::optional<std::string> twips;
    Lines expected;
  };
  // firstLineChars counts hundredths of a character, so 200 is two characters. 180 is close
  // enough, 150 is not and shows as 1 because the fraction is dropped. When both values are stated
  // the character value wins: "0" beside 420 twips counts as no indent. An empty twips value
  // counts as none stated.
  const Case cases[] = {
      {"no indent",
       R"({"indent_chars": 2})",
       std::nullopt,
       std::nullopt,
       {"中|正文「本文研究论文格式的自动检查方法。…」未设置首行缩进，模板要求首行缩进 2 字符。"}},
      {"indent as text shows as typed",
       R"({"indent_chars": "2"})",
       std::nullopt,
       "",
       {"中|正文「本文研究论文格式的自动检查方法。…」未设置首行缩进，模板要求首行缩进 2 字符。"}},
      {"within tolerance", R"({"indent_chars": 2})", "180", std::nullopt, {}},
      {"outside tolerance",
       R"({"indent_chars": "2"})",
       "150",
       std::nullopt,
       {"中|正文「本文研究论文格式的自动检查方法。…」首行缩进应为 2 字符，当前约 1 字符。"}},
      {"float requirement",
       R"({"indent_chars": 2.0})",
       "0",
       "420",
       {"中|正文「本文研究论文格式的自动检查方法。…」首行缩进应为 2.0 字符，当前约 0 字符。"}},
      {"twips only", R"({"indent_chars": 2})", std::nullopt, "420", {}},
      {"no requirement", R"({"indent_chars": 0})", std::nullopt, std::nullopt, {}},
      {"unreadable requirement", R"({"indent_chars": "两字符"})", std::nullopt, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    ParagraphRecord p = para(text);
    if (c.chars) p.pPr.firstLineChars = *c.chars;
    if (c.twips) p.pPr.firstLine = *c.twips;
    EXPECT_EQ(body_with(c.body, p), c.expected) << c.name;
  }
  // An empty line (a page break's paragraph, say) shows no indent, no
  // alignment, no font or size: the fix leaves them as they are, and the
  // check asks for none of them.
  for (const char* blank : {"", "　 "}) {
    // The paragraph breaks all four requirements below, so an empty result shows that blank text
    // is skipped as a whole. The second blank holds an ideographic space and an ordinary one.
    ParagraphRecord p = para(blank);
    p.pPr.firstLineChars = std::string("0");
    p.pPr.jc = std::string("right");
    p.rpr.sz = std::string("18");
    p.rpr.eastAsia = std::string("楷体");
    EXPECT_EQ(body_with(R"({"indent_chars": 2, "align": "both", "sz": 24, "zh_font": "宋体"})", p),
              Lines{})
        << blank;
  }
}

// The line spacing and first-line indent that a paragraph shows are its
// style's where it states none (the fix reads them so and leaves such a
// paragraph alone): a body paragraph in Normal, and a heading in a style
// based on it, get no finding when Normal gives what the profile asks.
TEST(TemplateChecksBody, TheLineAndIndentOfTheStyleCount) {
  // Three styles: the default one gives a 360 auto line and a two-character indent; heading 1
  // inherits the line and sets the indent to 0; Old changes the line to 440 exact and states just
  // a twips indent of 0.
  const docxutils::XmlDocument styles_doc = dvn::testing::parse_fragment(
      "<w:styles><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
      "w:val=\"Normal\"/><w:pPr><w:spacing w:line=\"360\" w:lineRule=\"auto\"/><w:ind "
      "w:firstLineChars=\"200\" w:firstLine=\"200\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/><w:basedOn "
      "w:val=\"a\"/><w:pPr><w:ind w:firstLineChars=\"0\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Old\"><w:basedOn w:val=\"a\"/><w:pPr><w:spacing "
      "w:line=\"440\" w:lineRule=\"exact\"/><w:ind w:firstLine=\"0\"/></w:pPr></w:style>"
      "</w:styles>");
  const docxutils::StyleMap styles = docxutils::style_map_from(styles_doc.root());
  // Run without the styles, the heading breaks the line rule and the body paragraph breaks the
  // line and indent rules, which makes the three findings counted at the end.
  const char* prof =
      R"({"levels": {"1": {"line_rule": "auto", "line_val": 360},
                     "body": {"line_rule": "auto", "line_val": 360, "indent_chars": 2}}})";
  const std::string text = "本文研究论文格式的自动检查方法。";
  // The heading meets the line rule through the style it is based on. A paragraph without a style
  // and one with the undefined style Nowhere both fall back to the default style.
  EXPECT_EQ(run({para("第一章 绪论", "1"), para(text), para(text, "a"), para(text, "Nowhere")},
                prof, {}, styles),
            Lines{});
  // Old is reported for its line but not for its indent: the 200 hundredths inherited from the
  // default style outweigh its own twips value of 0.
  EXPECT_EQ(run({para("第一章 绪论", "1"), para(text, "Old")}, prof, {}, styles),
            (Lines{"低|正文「本文研究论文格式的自动检查方法。…」行距应为 auto 360（模板）。"}));
  // Without the styles nothing is shown but what the paragraph states.
  EXPECT_EQ(run({para("第一章 绪论", "1"), para(text)}, prof).size(), 3U);
}

// Captions are formatted by their own requirement, never as body text: a
// caption is claimed by its place next to its table or picture and by its
// wording. A caption's wording away from any table is body text to the fix.
TEST(TemplateChecksBody, CaptionsAreNoBodyText) {
  const std::string table =
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>格</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
  const std::string picture = "<w:p><w:r><w:drawing/></w:r></w:p>";
  // The text goes into the XML without escaping, so the cases must avoid markup characters.
  const auto line = [](std::string_view text) {
    return "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>";
  };
  const auto no_indent = [](std::string_view text) {
    return "中|正文「" + std::string(text) + "…」未设置首行缩进，模板要求首行缩进 2 字符。";
  };
  struct Case {
    const char* name;
    std::string body;
    Lines expected;
  };
  // The missing indent serves as the probe: a paragraph treated as body text gives one finding, a
  // caption or table note gives none. The last two cases show that neither place nor wording is
  // enough alone.
  const Case cases[] = {
      {"a table caption above its table", line("表3-1 数据集划分") + table, {}},
      {"a continued caption", line("续表 3-1 数据集划分") + table, {}},
      {"an English caption", line("table 4 results") + table, {}},
      {"a figure caption below its picture", picture + line("图2-1 模型结构"), {}},
      {"Fig. below its picture", picture + line("Fig. 2 Model structure"), {}},
      {"a note below a table", line("表3-1 数据集划分") + table + line("资料来源：统计局"), {}},
      {"prose that mentions a table", line("如表3-1所示。") + table, {no_indent("如表3-1所示。")}},
      {"a caption's wording with no table",
       line("表3-1 数据集划分"),
       {no_indent("表3-1 数据集划分")}},
  };
  const Json prof = base::parse_json(R"({"levels": {"body": {"indent_chars": 2}}})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Uses reading_of() directly because paragraph records cannot express a picture or a table
    // next to a line. The records then come from the XML itself.
    const ThesisReading reading = fixtures::reading_of(line("第一章 绪论") + c.body, "", prof);
    Lines got;
    for (const Issue& issue : template_driven_checks(reading, {}, FormatProfile(prof))) {
      got.push_back(issue.severity + "|" + issue.msg);
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(TemplateChecksBody, ElementsInOrderAndLongExcerpt) {
  // Here most values are text, as a filled-in form gives them, while after_pt is a number; both
  // kinds must be read alike.
  const char* manual = R"({"source": "手动填写格式", "manual": true,
    "levels": {"body": {"zh_font": "宋体", "sz": "24", "size": "小四", "indent_chars": "2",
                        "align": "both", "before_pt": "0", "after_pt": 0,
                        "line_rule": "auto", "line_val": "360"}}})";
  // 60 characters ending with 。: still body text.
  std::string text;
  // 59 characters and the full stop make 60. The excerpt in the message shows the first 24 of
  // them, after the leading ideographic space is dropped.
  for (int k = 0; k < 59; ++k) text += "文";
  text += "。";
  ParagraphRecord p = para("\u3000" + text + " ");
  p.rpr.eastAsia = std::string("楷体");
  p.rpr.sz = std::string("21");
  // The typed space counts into the indent shown.
  p.pPr.firstLineChars = std::string("300");
  // The indent above is 300 hundredths plus one typed space, four characters in all against the
  // two asked for. Of the values that follow, the space after is the one that meets its
  // requirement and so has no line below.
  p.pPr.jc = std::string("left");
  p.pPr.before = std::string("100");
  p.pPr.after = std::string("0");
  p.pPr.line = std::string("240");
  p.pPr.lineRule = std::string("auto");
  const std::string ex = "正文「文文文文文文文文文文文文文文文文文文文文文文文文…」";
  EXPECT_EQ(run({para("第一章 绪论"), p}, manual),
            (Lines{"低|" + ex + "中文字体应为 宋体（手动填写），实为 楷体。",
                   "低|" + ex + "字号应为 小四（sz=24，手动填写），实为 sz=21。",
                   "中|" + ex + "首行缩进应为 2 字符，当前约 4 字符。",
                   "低|" + ex + "对齐方式应为 both（手动填写），实为 left。",
                   "低|" + ex + "段前应为 0 磅（手动填写），实为 5 磅。",
                   "低|" + ex + "行距应为 auto 360（手动填写）。"}));
}

// The body level exists but is empty, so the font comes from spec.cats.body. The message still
// names the template as its source.
TEST(TemplateChecksBody, FallsBackToCommentCategory) {
  const char* prof = R"({"levels": {"body": {}}, "spec": {"cats": {"body": {"zh_font": "宋体"}}}})";
  const std::vector<ParagraphRecord> paras = {para("第一章 绪论"), with_font("正文。", "黑体")};
  EXPECT_EQ(run(paras, prof), Lines{"低|正文「正文。…」中文字体应为 宋体（模板），实为 黑体。"});
}

// A requirement with alternates (an older profile took the template's
// 「宋体;SimSun」 whole) asks for its first family; a run with alternates
// differs from a requirement of one family.
TEST(TemplateChecksBody, FontsWithAlternates) {
  struct Case {
    const char* name;
    const char* profile;
    const char* heading_font;
    const char* body_font;
    Lines expected;
  };
  // Both the semicolon and the full-width comma separate families. The requirement is cut to its
  // first family but the paragraph's font is not, so 宋体;SimSun is reported even against a
  // requirement written the same way. With nothing before the separator there is no requirement.
  const Case cases[] = {
      {"requirements with alternates, runs of their first family",
       R"({"levels": {"1": {"zh_font": "黑体;SimHei"}, "body": {"zh_font": "宋体;SimSun"}}})",
       "黑体",
       "宋体",
       {}},
      {"requirements with alternates, runs of another font",
       R"({"levels": {"1": {"zh_font": "黑体，SimHei"}, "body": {"zh_font": "宋体;SimSun"}}})",
       "楷体",
       "宋体;SimSun",
       {"低|一级标题「第一章 绪论」中文字体应为 黑体（模板），实为 楷体。",
        "低|正文「正文。…」中文字体应为 宋体（模板），实为 宋体;SimSun。"}},
      {"runs with alternates against requirements of one family",
       kFontProfile,
       "黑体;SimHei",
       "宋体;SimSun",
       {"低|一级标题「第一章 绪论」中文字体应为 黑体（模板），实为 黑体;SimHei。",
        "低|正文「正文。…」中文字体应为 宋体（模板），实为 宋体;SimSun。"}},
      {"a requirement without a family asks for none",
       R"({"levels": {"body": {"zh_font": ";SimSun"}}})",
       "黑体",
       "楷体",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run({with_font("第一章 绪论", c.heading_font), with_font("正文。", c.body_font)},
                  c.profile),
              c.expected);
  }
}

// The findings of a manual profile name the form where a template's name
// the template or its comments, and say nothing else otherwise.
TEST(TemplateChecksSource, AManualProfileNamesTheFormWhereATemplateIsNamed) {
  // A JSON fragment without outer braces, so that both profiles below wrap the same requirements
  // and differ in nothing but the entries that mark the manual one.
  const std::string requirements = R"("spec": {"page": {"top_cm": 2}},
    "levels": {"1": {"zh_font": "黑体", "sz": 32, "size": "三号", "align": "center",
                     "before_pt": 24, "after_pt": 18, "line_rule": "exact", "line_val": 20},
               "body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2}})";
  const std::string template_profile = "{" + requirements + "}";
  const std::string manual_profile =
      R"({"source": "手动填写格式", "manual": true, "comment_count": 0, )" + requirements + "}";
  docxutils::PageMargins m;
  m.top = "1701";
  // The heading breaks each level-1 requirement, the line one by stating none. The body paragraph
  // breaks the font and indent ones; it states no size, so that requirement stays silent.
  ParagraphRecord h1 = with_font("第一章 绪论", "宋体");
  h1.rpr.sz = std::string("30");
  h1.pPr.jc = std::string("left");
  h1.pPr.before = std::string("0");
  h1.pPr.after = std::string("0");
  const std::vector<ParagraphRecord> paras = {h1, with_font("本文研究论文格式。", "楷体")};

  const Lines from_template = run(paras, template_profile.c_str(), m);
  const Lines from_form = run(paras, manual_profile.c_str(), m);
  // Pairs each phrase that names the template with the phrase used for the form. The brackets and
  // commas belong to the phrases, so a replacement cannot hit the same word inside another phrase.
  const std::pair<std::string_view, std::string_view> words[] = {
      {"（模板）", "（手动填写）"},
      {"，模板）", "，手动填写）"},
      {"（批注要求）", "（手动填写）"},
      {"模板要求首行缩进", "您填写的要求为首行缩进"},
  };
  // The expected lines are made from the template's findings by swapping these phrases. Comparing
  // them with the form's findings also proves that the number, order and severity of the findings
  // agree.
  Lines expected;
  for (std::string line : from_template) {
    for (const auto& [of_template, of_form] : words) {
      if (const std::size_t at = line.find(of_template); at != std::string::npos) {
        line.replace(at, of_template.size(), of_form);
      }
    }
    expected.push_back(std::move(line));
  }
  EXPECT_EQ(from_form, expected);
  // Every kind of finding that names its source is there.
  for (const auto& word : words) {
    SCOPED_TRACE(word.first);
    // Because the expectation is derived from the template's run, a phrase missing there would
    // leave its replacement untested without any failure.
    EXPECT_TRUE(std::any_of(from_template.begin(), from_template.end(), [&](const std::string& l) {
      return l.find(word.first) != std::string::npos;
    }));
  }
  // Catches template wording that is not among the listed pairs, which would pass the comparison
  // above unchanged.
  for (const std::string& line : from_form) {
    EXPECT_EQ(line.find("模板"), std::string::npos) << line;
    EXPECT_EQ(line.find("批注"), std::string::npos) << line;
  }
}

// Three ways to give no finding: a fourth-level heading is not judged as body text, values a
// paragraph does not state are not compared even when 0 is asked, and an empty profile asks for
// nothing.
TEST(TemplateChecksBody, HeadingLevelFourAndUnstatedValuesGiveNothing) {
  const char* prof = R"({"levels": {"body": {"zh_font": "宋体", "align": "both", "sz": 24,
                         "before_pt": 0}}})";
  EXPECT_EQ(body_with(prof, with_font("1.1.1.1 细节", "黑体")), Lines{});
  EXPECT_EQ(body_with(prof, para("只有样式格式的段落。")), Lines{});
  EXPECT_EQ(run({para("第一章 绪论"), with_font("正文。", "黑体")}, "{}"), Lines{});
}

}  // namespace
}  // namespace dvn::format_checker
