/*
 * Pins the findings of check_structural_pages for lists of paragraph texts, in their fixed order:
 * cover, the abstract group, declaration, heading styles, acknowledgements, appendix. The issue
 * constants and builders hold the full wording, so a changed character in a message fails the
 * cases that use it. Paragraph texts pass through records(), while the heading counts come
 * separately in DiagnosisStats, so a text that looks like a heading does not alter the heading
 * finding. The abstract group can give one or two findings, so the cases that pick later findings
 * by index use texts for which it gives one.
 */
#include "dvn/core/format_checker/structural_checks.hpp"

#include <gtest/gtest.h>

#include "support/paragraph_records.hpp"

#include <string>
#include <utility>
#include <vector>

namespace dvn::format_checker {
namespace {

using docxutils::ParagraphRecord;

using testing::records;

// Names just severity and message; the issue's fix step stays at its default.
Issue info(std::string msg) { return {std::string(thesis::SEV_INFO), std::move(msg)}; }
Issue low(std::string msg) { return {std::string(thesis::SEV_LOW), std::move(msg)}; }

const Issue kNoCover = info(
    "未在前30段检测到典型封面关键词（毕业论文/分类号/密级/UDC/"
    "学校代码等），若文档确实含封面请忽略此提示。");
const Issue kCoverComplete = info("封面要素（学校/题目/作者/导师/专业/日期）基本齐全。");
// The caller joins the labels with 、 in the checker's order: school, title, author, supervisor,
// subject, date. The order counts, since the whole message is compared.
Issue cover_missing(const std::string& labels) {
  return low("封面区域可能缺少：" + labels + "（结构页各校差异大，建议对照学校模板确认）。");
}
const Issue kNoAbstract = info("未在前30段检测到「摘要/Abstract」标题。");
const Issue kNoKeywords =
    low("摘要区域未检测到「关键词/Key Words」标记，中文摘要通常需附3–5个关键词。");
// n is a count of characters without white space. The limit is 100: 99 characters give this
// finding, 100 do not.
Issue short_abstract(int n) {
  return low("摘要正文较短（约 " + std::to_string(n) +
             " 字，<100字），多数学校要求中文摘要 300–500 字以上。");
}
Issue abstract_ok(int n) {
  return info("摘要区域检测到关键词，摘要正文约 " + std::to_string(n) + " 字。");
}
const Issue kDeclaration = info("检测到声明页（原创性声明/版权授权书）。");
const Issue kNoDeclaration =
    low("未检测到「原创性声明/学位论文版权使用授权书」，多数学校要求论文包含学术诚信声明页。");
const Issue kNoHeadingStyles =
    low("未检测到使用 Word 标题样式（Heading1/2/3）的段落，Word 可能无法自动生成目录。可用“一键"
        "格式修正”套用标题样式。");
// n is the sum of the built-in and custom heading counts, so 5 and 2 give 7.
Issue headings(int n) {
  return info("检测到 " + std::to_string(n) + " 处使用标题样式的段落，Word 可据此生成目录。");
}
const Issue kAck = info("检测到「致谢」页（修正工具可按学校模板套用其格式）。");
const Issue kNoAck = low("未检测到「致谢」页（部分学校要求论文含致谢，请按学校要求确认）。");
const Issue kAppendix = info("检测到「附录」页（修正工具可按学校模板套用其格式）。");
const Issue kNoAppendix = low("未检测到「附录」页（若论文含附录，修正工具可按学校模板套用格式）。");

// n characters of abstract text.
std::string chars(int n) {
  // The character takes three bytes in UTF-8, so a checker that counted bytes would see 3n and
  // fail the cases around the 100-character limit.
  std::string s;
  for (int i = 0; i < n; ++i) s += "文";
  return s;
}

// The findings of the abstract group: all but the first (cover) and the
// last four (declaration, contents, acknowledgements, appendix).
std::vector<Issue> abstract_group(const std::vector<std::string>& texts) {
  // Empty stats still give a heading-style finding, so the tail to cut off stays four long. The
  // range needs at least five findings to be valid.
  const std::vector<Issue> all = check_structural_pages(records(texts), DiagnosisStats{});
  return std::vector<Issue>(all.begin() + 1, all.end() - 4);
}

// A thesis with all the parts present, where the heading counts come from the stats and not from
// the texts. The abstract length is 60 + 50 from the Chinese texts plus 13 from "This thesis ...",
// counted without blanks: 4 + 6 + 3. The keywords line and the ABSTRACT heading add nothing.
TEST(CheckStructuralPages, CompleteThesis) {
  std::vector<std::string> texts = {
      "XX大学",         "本科毕业论文",    "论文题目：某系统的设计",
      "作者姓名：张三", "指导教师：李四",  "专业：计算机",
      "2024年5月",      "原创性声明",      "摘 要",
      chars(60),        chars(50),         "关键词：设计；实现",
      "ABSTRACT",       "This thesis ...",
  };
  // Fills the 14 texts up to 40 with empty ones, so that the acknowledgements and the appendix
  // stand at positions 40 and 41, outside the 30 paragraphs searched for the cover.
  texts.resize(40);
  texts.push_back("致谢");
  texts.push_back("附录A");
  DiagnosisStats stats;
  stats.heading_builtin = 5;
  stats.heading_custom = 2;
  EXPECT_EQ(check_structural_pages(records(texts), stats),
            (std::vector<Issue>{kCoverComplete, abstract_ok(110 + 13), kDeclaration, headings(7),
                                kAck, kAppendix}));
}

// Without an abstract heading the group reports just that: it adds no finding about keywords or
// length.
TEST(CheckStructuralPages, EmptyDocument) {
  EXPECT_EQ(check_structural_pages({}, DiagnosisStats{}),
            (std::vector<Issue>{kNoCover, kNoAbstract, kNoDeclaration, kNoHeadingStyles, kNoAck,
                                kNoAppendix}));
}

// The cover is judged in two steps: a cover keyword must turn up in the first 30 paragraphs, and
// then the six fields are looked for. Without the keyword the fields do not matter.
TEST(CheckStructuralPages, CoverFields) {
  struct Case {
    std::string name;
    std::vector<std::string> texts;
    Issue expected;
  };
  // The empty texts take positions 0 to 29, so the keyword lands on position 30, the first one
  // outside the scan.
  std::vector<std::string> late_cover(30, "");
  late_cover.push_back("本科毕业论文");
  // Other wordings count as fields too: in the second case 单位 gives the school, 题名 the title and
  // 研究生姓名 the author. In the last case UDC and 分类号 are keywords but supply no field, so all six
  // labels are listed.
  const std::vector<Case> cases = {
      {"keyword and school only",
       {"XX学院", "毕业论文"},
       cover_missing("论文题目、作者姓名、导师姓名、专业/学科、日期")},
      {"年 anywhere gives the date, outside the keyword paragraph too",
       {"密级：公开", "研究生姓名 王五", "题名", "导师 赵六", "学科", "单位", "本文写于某年"},
       kCoverComplete},
      {"fields without a cover keyword", {"XX大学", "作者：张三", "2024年"}, kNoCover},
      {"keyword after the first 30 paragraphs", late_cover, kNoCover},
      {"keyword inside a longer text",
       {"UDC 621", "分类号TP3"},
       cover_missing("学校/单位名、论文题目、作者姓名、导师姓名、专业/学科、日期")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_structural_pages(records(c.texts), DiagnosisStats{}).front(), c.expected);
  }
}

// Covers are often laid out as a table, so the table flag must not exclude a paragraph here. The
// bare field labels are enough for a complete cover.
TEST(CheckStructuralPages, CoverInATable) {
  std::vector<ParagraphRecord> paras =
      records({"学位论文", "学校", "题目", "姓名", "导师", "专业", "日期"});
  for (ParagraphRecord& p : paras) p.in_table = true;
  EXPECT_EQ(check_structural_pages(paras, DiagnosisStats{}).front(), kCoverComplete);
}

// The texts after the heading are scanned under two limits: at most 14 of them, and none beyond
// position 29 of the document. Within that range the keywords line is sought and the remaining
// text is counted.
TEST(CheckStructuralPages, AbstractGroup) {
  struct Case {
    std::string name;
    std::vector<std::string> texts;
    std::vector<Issue> expected;
  };
  // The heading stands at position 25, so positions 26 to 29 are left. Their 4 × 30 = 120
  // characters pass the length limit, which leaves the missing keywords as the one finding.
  std::vector<std::string> at25(25, "");
  at25.push_back("摘要");
  for (int i = 0; i < 4; ++i) at25.push_back(chars(30));  // positions 26 to 29
  at25.push_back("关键词：后面");                         // position 30: outside the scan

  // The sizes pin the end of the look-ahead exactly: 13 × 7 + 9 = 100. Stopping one text early
  // would count 91 and add a short-abstract finding; going one text further would find the
  // keywords.
  std::vector<std::string> far = {"摘要"};
  for (int i = 0; i < 13; ++i) far.push_back(chars(7));  // positions 1 to 13: 91 characters
  far.push_back(chars(9));                               // position 14: the last looked at
  far.push_back("关键词：太远");                         // position 15: not looked at

  // Keyword labels are case-sensitive: "Key Words" and "Keywords" are known, "KEYWORDS" and "Key
  // words" are not. Text in the heading's own paragraph is not counted, so the 200 characters
  // after 摘要： leave a length of 10. In the look-ahead case the two English headings are skipped
  // with their text, and "english text" adds 11 to the 60.
  const std::vector<Case> cases = {
      {"keywords and a long abstract", {"摘要", chars(100), "关键词：甲"}, {abstract_ok(100)}},
      {"99 characters are short", {"摘要", chars(99), "关键词：甲"}, {short_abstract(99)}},
      {"no keywords and short: keywords first",
       {"摘要", chars(20)},
       {kNoKeywords, short_abstract(20)}},
      {"no keywords but long enough", {"摘要", chars(150)}, {kNoKeywords}},
      {"heading with text in the same paragraph",
       {"摘要：" + chars(200), chars(10), "关键词：甲"},
       {short_abstract(10)}},
      {"a text that only contains 摘要 is no heading",
       {"论文摘要见后", chars(50), "摘要", chars(100), "关键词：甲"},
       {abstract_ok(100)}},
      {"heading written with an ideographic space is not found",
       {"摘\u3000要", chars(200), "关键词：甲"},
       {kNoAbstract}},
      {"heading with an ordinary blank", {" 摘 要 ", chars(100), "关键字：甲"}, {abstract_ok(100)}},
      {"English heading", {"Abstract", chars(100), "Key Words: a"}, {abstract_ok(100)}},
      {"white space inside the text is not counted",
       {"摘要", "文 文\u3000文\u00a0文", "Keywords: a"},
       {short_abstract(4)}},
      {"unrecognised keyword labels",
       {"摘要", chars(100), "KEYWORDS: a", "Key words: b"},
       {kNoKeywords}},
      {"English abstract heading in the look-ahead is left out",
       {"摘要", chars(60), "关键词：甲", "Abstract: " + chars(50), "ABSTRACT", "english text"},
       {short_abstract(60 + 11)}},
      {"keywords line is left out of the text",
       {"摘要", chars(90), "关键词：" + chars(40)},
       {short_abstract(90)}},
      // Four texts of 30 characters; the keywords at position 30 are outside
      // the scan window.
      {"heading at position 25 looks at four texts", at25, {kNoKeywords}},
      {"look-ahead ends 14 texts after the heading", far, {kNoKeywords}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(abstract_group(c.texts), c.expected);
  }
}

// The declaration is matched inside longer texts, as in 学位论文原创性声明, but a blank within the phrase
// breaks the match.
TEST(CheckStructuralPages, DeclarationAndContents) {
  struct Case {
    std::vector<std::string> texts;
    Issue expected;
  };
  // Position 30 again: the declaration shares the limit of the first 30 paragraphs.
  std::vector<std::string> late(30, "");
  late.push_back("原创性声明");
  const std::vector<Case> cases = {
      {{"学位论文原创性声明"}, kDeclaration},
      {{"学位论文版权使用授权书"}, kDeclaration},
      {{"本人郑重作出学术诚信声明"}, kDeclaration},
      {{"原创 声明"}, kNoDeclaration},
      {late, kNoDeclaration},
  };
  for (const Case& c : cases) {
    // None of these texts is an abstract heading, so that group gives one finding and the
    // declaration stands at index 2.
    EXPECT_EQ(check_structural_pages(records(c.texts), DiagnosisStats{}).at(2), c.expected);
  }

  // Either count alone is enough for the positive finding, because the two are added: 0 + 3 and 1
  // + 0.
  DiagnosisStats custom_only;
  custom_only.heading_custom = 3;
  EXPECT_EQ(check_structural_pages({}, custom_only).at(3), headings(3));
  DiagnosisStats builtin_only;
  builtin_only.heading_builtin = 1;
  EXPECT_EQ(check_structural_pages({}, builtin_only).at(3), headings(1));
}

// The whole text must be a title once white space is removed, letters are lowered and outer colons
// and semicolons are trimmed; a title word inside a longer text does not count.
TEST(CheckStructuralPages, AcknowledgementAndAppendixTitles) {
  struct Case {
    std::string text;
    bool ack;
    bool appendix;
  };
  // An appendix may carry one mark after 附录, such as a digit, a Latin letter or a Chinese numeral,
  // so 附录十 passes while 附录十一 and 附录12 have one character too many. "附录 1" passes because its blank
  // is removed first. The English words come from a fixed set: "Acknowledgements" is in it, the
  // singular with the same spelling is not.
  const std::vector<Case> cases = {
      {"致谢", true, false},
      {"致\u3000谢", true, false},
      {"致 谢：", true, false},
      {"\u00a0致谢；", true, false},
      {"Acknowledgements", true, false},
      {"ACKNOWLEDGMENT", true, false},
      {"Acknowledgement", false, false},
      {"谢辞", false, false},
      {"致谢老师的指导", false, false},
      {"附录", false, true},
      {"附录A", false, true},
      {"附录 1", false, true},
      {"附录一", false, true},
      {"附录十", false, true},
      {"APPENDIX", false, true},
      {"Appendices", false, true},
      {"附录：", false, true},
      {"：附录：", false, true},
      {"附录十一", false, false},
      {"附录A：调查问卷", false, false},
      {"附录12", false, false},
      {"附录Ａ", false, false},  // a full-width letter is no appendix mark
      {"Appendix A", false, false},
      {"见附录", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Far beyond the scan window: these groups look at the whole document.
    std::vector<std::string> texts(100, "正文");
    texts.push_back(c.text);
    const std::vector<Issue> got = check_structural_pages(records(texts), DiagnosisStats{});
    // The size is asserted first because indexes 4 and 5 are correct only while the abstract group
    // gives a single finding.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[4], c.ack ? kAck : kNoAck);
    EXPECT_EQ(got[5], c.appendix ? kAppendix : kNoAppendix);
  }
}

// Table cells are searched for the appendix title as well. back() picks the appendix finding, the
// last of the list.
TEST(CheckStructuralPages, AppendixInsideATable) {
  std::vector<ParagraphRecord> paras = records({"正文", "附录"});
  paras[1].in_table = true;
  EXPECT_EQ(check_structural_pages(paras, DiagnosisStats{}).back(), kAppendix);
}

// After the manual form the findings that name the template send the
// student to the school's rules; the fix leaves the acknowledgements and the
// appendix alone then (the form has no rows for them), so they say no more
// that it formats them. The other findings stay as they are.
TEST(CheckStructuralPages, AfterTheManualFormTheSchoolsRulesStandForTheTemplate) {
  // The third argument of check_structural_pages switches the wording. Findings that do not speak
  // of the template, such as kNoCover and kNoAck, must come out identical in both modes, so the
  // shared constants are reused for them.
  struct Case {
    std::string name;
    std::vector<std::string> texts;
    std::vector<Issue> expected;
  };
  std::vector<std::string> with_pages = {"XX学院", "毕业论文"};
  with_pages.push_back("致谢");
  with_pages.push_back("附录A");
  const std::vector<Case> cases = {
      {"cover missing fields, acknowledgements and appendix found",
       with_pages,
       {low("封面区域可能缺少：论文题目、作者姓名、导师姓名、专业/学科、日期（结构页各校差异大，"
            "建议对照学校格式规定确认）。"),
        kNoAbstract, kNoDeclaration, kNoHeadingStyles,
        info("检测到「致谢」页（请对照学校格式规定核对其格式）。"),
        info("检测到「附录」页（请对照学校格式规定核对其格式）。")}},
      {"nothing found",
       {},
       {kNoCover, kNoAbstract, kNoDeclaration, kNoHeadingStyles, kNoAck,
        low("未检测到「附录」页（若论文含附录，请对照学校格式规定核对其格式）。")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_structural_pages(records(c.texts), DiagnosisStats{}, true), c.expected);
  }
}

// ack_norm drops white space and lowers letters; title_norm also trims colons and semicolons of
// both widths from the ends. A blank between trailing marks does not stop the trimming, so "：；致 谢:
// ;" becomes 致谢. A text of marks alone becomes empty.
TEST(TitleNorm, RemovesWhiteSpaceLowersAndTrimsMarks) {
  EXPECT_EQ(detail::ack_norm(" A c\u3000K\t"), "ack");
  EXPECT_EQ(detail::title_norm("：；致 谢: ;"), "致谢");
  EXPECT_EQ(detail::title_norm("附：录"), "附：录");  // inner marks stay
  EXPECT_EQ(detail::title_norm("：："), "");
  EXPECT_EQ(detail::title_norm(""), "");
}

}  // namespace
}  // namespace dvn::format_checker
