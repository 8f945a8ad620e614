/*
 * Pins down which findings check_references and check_captions return for small theses, and which
 * numbers detail::missing_numbers lists. The tables give one string per paragraph, which
 * reading_of_texts turns into a reading; cases that depend on styles, tabs or table cells hand
 * WordprocessingML to reading_of, and the case about Word's own list labels goes through a written
 * docx and read_thesis. The helpers gap and no_year spell out the expected severity and wording,
 * so the reference cases only supply numbers.
 */
#include "dvn/core/format_checker/reference_checks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/format_checker/print_issue.hpp"
#include "core/format_checker/reading_fixture.hpp"
#include "core/ref_reformat/word_numbered_list.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_checker {
namespace {

using docxutils::TableBorders;

using fixtures::reading_of;
using fixtures::reading_of_texts;

// `list` comes with its square brackets, as in gap("[2]"), because the message text itself stops
// at the colon.
Issue gap(const std::string& list) {
  return {std::string(thesis::SEV_MEDIUM), "参考文献编号不连续，缺 [n]：" + list};
}

// `total` is the number of entries found, not the highest number: "[1] A" and "[3] B 2020" give
// 1/2, although the numbering runs to 3.
Issue no_year(int missing, int total) {
  return {std::string(thesis::SEV_LOW), "有 " + std::to_string(missing) + "/" +
                                            std::to_string(total) +
                                            " 条参考文献未检测到出版年（GB/T 7714 通常需含年份）"};
}

// One row: each text is a paragraph, and `expected` is compared in order, so a gap has to come
// before a missing year. An empty `expected` means no finding at all.
struct RefCase {
  std::string name;
  std::vector<std::string> texts;
  std::vector<Issue> expected;
};

// Several rows hold a number that would show up if a rule broke. In "first bracketed number
// counts", reading the 5 would add a gap at 4; in the rows where a line ends the list, the number
// after that line would open a gap. A year needs no boundary around it: x120195 passes because
// 2019 stands inside it.
TEST(CheckReferences, Table) {
  // A gap list stops after ten numbers: [1] and [17] leave fifteen missing, 2 to 16, and 2 to 11
  // are reported. The same limit keeps the row with 5000 nines short.
  const std::vector<RefCase> cases = {
      {"no reference heading", {"第1章 绪论", "[1] 张三. 论文[J]. 2020.", "[4] 李四."}, {}},
      {"gaps",
       {"参考文献", "[1] A, 2001.", "[2] B, 2002.", "[4] C, 2004.", "[7] D, 2007."},
       {gap("[3, 5, 6]")}},
      {"range starts at the smallest number",
       {"参考文献", "[3] A 2001", "[4] B 2002", "[5] C 2003"},
       {}},
      {"repeated number", {"参考文献", "[1] A 2001", "[1] B 2002", "[2] C 2003"}, {}},
      {"fifteen missing cut to ten",
       {"参考文献", "[1] A 2001", "[17] B 2002"},
       {gap("[2, 3, 4, 5, 6, 7, 8, 9, 10, 11]")}},
      {"automatic numbering only", {"参考文献", "张三. 论文[J].", "李四. 专著[M]."}, {}},
      {"year inside page range or identifier",
       {"参考文献", "[1] 张三. 论文[J]. 期刊, 3: 2019-2030.", "[2] DOI:10.1/x120195"},
       {}},
      {"one entry without a year",
       {"参考文献", "[1] A 2001", "[2] B 无年份", "[3] C 1999"},
       {no_year(1, 3)}},
      {"gap and missing year, in this order",
       {"参考文献", "[1] A", "[3] B 2020"},
       {gap("[2]"), no_year(1, 2)}},
      {"unnumbered text is no entry",
       {"参考文献", "[1] A 2001", "续上条，无年份", "[2] B 2002"},
       {}},
      {"first bracketed number counts",
       {"参考文献", "[1] A 2001", "[2] B [5] 2002", "[3] C 2003"},
       {}},
      {"chapter line ends the list", {"参考文献", "[1] A 2001", "第5章 附加实验", "[9] B"}, {}},
      {"chapter line with Chinese numeral ends the list",
       {"参考文献", "[1] A 2001", "  第十二章 其他", "[9] B"},
       {}},
      // The list is the fix's: it ends at the next structural title.
      {"an appendix title ends it", {"参考文献", "[1] A 2001", "附录A 调查问卷", "[3] B"}, {}},
      {"a chapter mention inside a line does not end it",
       {"参考文献", "[1] 见第3章 2001", "[3] B 2003"},
       {gap("[2]")}},
      {"empty and blank lines are skipped",
       {"参考文献", "", "\u3000 ", "[1] A 2001", "", "[3] B 2003"},
       {gap("[2]")}},
      {"full-width digits and leading zeros read by value",
       {"参考文献", "[０１] A 2001", "[３] B 2003"},
       {gap("[2]")}},
      {"numbers beyond 64 bits",
       {"参考文献", "[99999999999999999999990] A 2001", "[99999999999999999999999] B 2002"},
       {gap("[99999999999999999999991, 99999999999999999999992, 99999999999999999999993, "
            "99999999999999999999994, 99999999999999999999995, 99999999999999999999996, "
            "99999999999999999999997, 99999999999999999999998]")}},
      {"a stray huge number does not make the walk long",
       {"参考文献", "[1] A 2001", "[" + std::string(5000, '9') + "] B 2002"},
       {gap("[2, 3, 4, 5, 6, 7, 8, 9, 10, 11]")}},
      {"entries of the first heading only",
       {"参考文献", "[1] A 2001", "[2] B 2002", "References", "[5] C 2005"},
       {}},
  };
  // The whole vector is compared, so a surplus finding fails a row just as a missing one does.
  for (const RefCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(check_references(reading_of_texts(c.texts)), c.expected);
  }
}

// The heading is at index 10, so the window covers indexes 11 to 209. Stopping one paragraph early
// would lose [3] and with it the gap; going one further would read [6], adding 4 and 5 to the gap
// and a missing year.
TEST(CheckReferences, ScansAtMost199ParagraphsAfterTheHeading) {
  // Blank paragraphs are skipped as entries but still use up the window. With 260 of them the
  // document goes on past the limit, so the limit ends the scan and not the end of the text.
  std::vector<std::string> texts(260, "");
  texts[10] = "参考文献";
  texts[11] = "[1] A 2001";
  texts[10 + 199] = "[3] B 2003";  // the last paragraph looked at
  texts[10 + 200] = "[6] C";       // never looked at
  EXPECT_EQ(check_references(reading_of_texts(texts)), (std::vector<Issue>{gap("[2]")}));
}

// The numbers 1 and 5 stand before the heading, so a scan that included earlier lines would report
// a gap.
TEST(CheckReferences, HeadingAtTheEndOfTheDocument) {
  EXPECT_TRUE(check_references(reading_of_texts({"[1] A", "[5] B", "参考文献"})).empty());
}

TEST(CheckReferences, ContentsLinesDoNotStartTheList) {
  // A contents entry with its page number, and one in a contents style:
  // neither is the reference heading, so the bracketed numbers in the body
  // after them are not taken for entries.
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/></w:style>";
  // Only the style of the third paragraph varies. "Other" has no definition in `styles`, so
  // nothing marks that paragraph as a contents line.
  const auto body = [](std::string_view third_style) {
    std::string xml = fixtures::plain_paragraphs({"目录", "参考文献……45"});
    xml += "<w:p><w:pPr><w:pStyle w:val=\"" + std::string(third_style) +
           "\"/></w:pPr><w:r><w:t>参考文献</w:t></w:r></w:p>";
    return xml + fixtures::plain_paragraphs({"[1] 如文献所述，", "[4] 文献则指出", "参考文献",
                                             "[1] A 2001", "[2] B 2002"});
  };
  // The real list, [1] and [2] with years, is complete, so an empty result shows that the body's
  // [1] and [4] were not read.
  EXPECT_TRUE(check_references(reading_of(body("TOC1"), styles)).empty());

  // Without the contents style the third paragraph is the heading, and the
  // body's lines that begin with [1] and [4] read as entries, up to the
  // next reference title.
  EXPECT_EQ(check_references(reading_of(body("Other"), styles)),
            (std::vector<Issue>{gap("[2, 3]"), no_year(2, 2)}));
}

TEST(CheckReferences, EntriesNumberedByWordCountByTheirLabels) {
  // The entries hold no typed [n]: the list labels number them, by the
  // paragraphs' own numbering or by their style's (which also gives them an
  // outline level).
  namespace wn = testing::word_numbered;
  // Just the second entry lacks a year. The expected 1/2 therefore also proves that both
  // paragraphs were taken as entries; without their labels there would be none, and no finding.
  const std::vector<std::string> entries = {"张三. 论文格式研究[J]. 学报, 2020.",
                                            "李四. 没有年份的书[M]. 北京: 出版社."};
  struct Case {
    const char* name;
    wn::Thesis thesis;
    std::vector<Issue> expected;
  };
  // %1 is Word's placeholder for the number in a label. The second pattern has no brackets, so a
  // label need not look like [n] to number an entry.
  const std::vector<Case> cases = {
      {"own numbering", wn::thesis(entries, "[%1]", wn::NumberedBy::paragraph), {no_year(1, 2)}},
      {"style numbering from 1",
       wn::thesis(entries, "%1.", wn::NumberedBy::style),
       {no_year(1, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop, so each row writes its thesis.docx to a folder of its own, which lasts
    // until the file has been read.
    testing::TempDir dir;
    EXPECT_EQ(check_references(read_thesis(c.thesis.builder().write(dir / "thesis.docx"))),
              c.expected);
  }
}

// Numbers are decimal strings, so counting up has to carry by digit: 998 and 1001 give 999 and
// 1000. Input may be unsorted or repeated, and order goes by value: "11" comes after "9", though
// not as text.
TEST(MissingNumbers, CarriesAndLimits) {
  struct Case {
    std::vector<std::string> numbers;
    // Caps how many numbers are returned, not how far apart they may lie: 1, 4, 4, 8 lack 2, 3, 5,
    // 6 and 7, and a limit of 3 keeps 2, 3 and 5.
    std::size_t limit;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{}, 10, {}},
      {{"5"}, 10, {}},
      {{"11", "9"}, 10, {"10"}},
      {{"99", "101"}, 10, {"100"}},
      {{"998", "1001"}, 10, {"999", "1000"}},
      {{"0", "2"}, 10, {"1"}},
      {{"1", "4", "4", "8"}, 3, {"2", "3", "5"}},
      {{"1", "100"}, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detail::missing_numbers(c.numbers, c.limit), c.expected);
  }
}

// `counted` tells two outcomes apart: no value means no finding, while 0 means a finding that
// reports zero captions.
struct CaptionCase {
  std::string name;
  std::vector<std::string> texts;
  std::size_t tables;
  std::optional<std::size_t> counted;  // the count the finding reports; none: no finding
};

// A finding needs fewer captions than tables; equal or more gives none. A caption has to open its
// paragraph, apart from blanks or the 续 of a continued table, and a paragraph adds at most one, so
// 表1-1 and 表1-2 on one line count as 1 against two tables.
TEST(CheckCaptions, Table) {
  const std::vector<CaptionCase> cases = {
      {"as many captions as tables", {"表1-1 数据", "表1-2 参数", "表2-1 结果"}, 3, std::nullopt},
      {"one caption short", {"表1-1 数据", "正文", "表2-1 结果"}, 3, 2},
      {"dot and Chinese numerals count", {"表 2.1 数据", "表三-1 参数"}, 2, std::nullopt},
      {"white space around the parts", {"表\u30001 - 2 数据", "表 3 . 4"}, 2, std::nullopt},
      {"a running-text mention does not count", {"如表3-1所示，结果良好"}, 1, 0},
      {"nor one after a blank", {"结果见 表1-1 ，可以看出差异"}, 1, 0},
      {"a continued caption counts", {"  续表1-1 数据"}, 1, std::nullopt},
      {"one number only, or a full-width hyphen, does not", {"表1 数据", "表1－1 参数"}, 2, 0},
      {"a paragraph counts once", {"表1-1 与表1-2 对比"}, 2, 1},
      {"no tables, no finding", {"正文"}, 0, std::nullopt},
      {"more captions than tables", {"表1-1", "表1-2"}, 1, std::nullopt},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The paragraph texts hold no tables, so their number goes in through the second argument.
    const std::vector<Issue> got =
        check_captions(reading_of_texts(c.texts), TableBorders(c.tables));
    // Leaves the row here, since *c.counted below needs a value.
    if (!c.counted) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    const Issue want = {std::string(thesis::SEV_LOW),
                        "检测到 " + std::to_string(c.tables) + " 个表格，但仅 " +
                            std::to_string(*c.counted) +
                            " 处\"表X-X\"题注，部分表可能缺题注或未按章编号。"};
    EXPECT_EQ(got, std::vector<Issue>{want});
  }
}

// Both paragraphs sit in a cell. Counting only paragraphs outside tables would find 0 captions for
// 1 table and report it.
TEST(CheckCaptions, CaptionInsideATableCounts) {
  const ThesisReading reading =
      reading_of("<w:tbl><w:tr><w:tc>" + fixtures::plain_paragraphs({"表1-1 数据", "单元格"}) +
                 "</w:tc></w:tr></w:tbl>");
  EXPECT_TRUE(check_captions(reading, TableBorders(1)).empty());
}

TEST(CheckCaptions, ALineOfAListOfTablesIsNoCaption) {
  // A list of tables before the body repeats the captions with their page
  // numbers: those lines are contents lines, not the table's caption.
  const auto listed = [](std::string_view caption, std::string_view page) {
    // The tab and page number are all that set a listed line apart from the real caption 表1-1 数据
    // further down.
    return "<w:p><w:r><w:t>" + std::string(caption) + "</w:t><w:tab/><w:t>" + std::string(page) +
           "</w:t></w:r></w:p>";
  };
  const ThesisReading reading =
      reading_of(listed("表1-1 数据", "3") + listed("表1-2 参数", "5") + listed("表1-3 结果", "8") +
                 fixtures::plain_paragraphs({"第1章 绪论", "表1-1 数据"}));
  // One real caption stands against two tables. If the three listed lines counted as well, there
  // would be four captions and no finding.
  const std::vector<Issue> got = check_captions(reading, TableBorders(2));
  // Stops the test here if there is no finding, because got[0] is read next.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NE(got[0].msg.find("但仅 1 处"), std::string::npos) << got[0].msg;
  EXPECT_EQ(got[0].fix, FixStep::none);
}

}  // namespace
}  // namespace dvn::format_checker
