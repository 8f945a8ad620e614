/*
 * Checks how extract_refs finds the reference list among a thesis's paragraphs and splits it into
 * numbered entries. A table of small paragraph lists covers where the list starts, what ends it
 * and which lines continue an entry; records turns each list into the paragraph records the
 * function takes, and toc_styles supplies the style names. The last test runs the same path on a
 * real document and passes the entries on to reformat.
 */
#include "dvn/core/ref_reformat/entries.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/ref_reformat/reformat.hpp"

namespace dvn::ref_reformat {

// Declared outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup,
// which needs it in the namespace of RefEntry. Moved inside, it would be ignored and a failed
// comparison would print less readable output.
void PrintTo(const RefEntry& e, std::ostream* os) {
  *os << "{" << e.num << ", \"" << e.raw << "\", " << e.para_index << ", [";
  for (std::size_t i : e.continuation_indices) *os << " " << i;
  *os << " ]}";
}

namespace {

using docxutils::ParagraphRecord;
using docxutils::StyleMap;

struct Para {
  // The defaults let a row give just the text, or text and style; a table row has to pass an empty
  // style to reach the third argument.
  Para(std::string t, std::string s = "", bool table = false)
      : text(std::move(t)), style(std::move(s)), in_table(table) {}
  std::string text;
  std::string style;  // none when empty
  bool in_table;
};

std::vector<ParagraphRecord> records(const std::vector<Para>& paras) {
  std::vector<ParagraphRecord> out;
  for (const Para& p : paras) {
    ParagraphRecord r;
    r.text = p.text;
    // An empty style leaves the record's style as it was created, so the paragraph counts as
    // having none rather than one with an empty id.
    if (!p.style.empty()) r.style = p.style;
    r.in_table = p.in_table;
    out.push_back(r);
  }
  return out;
}

// Maps style ids to names. The id a3 says nothing by itself and is a heading only through its
// name. The ids Heading1 and 标题 2 are left out on purpose of the cases that use them as undefined
// ids.
StyleMap toc_styles() {
  StyleMap styles;
  docxutils::StyleEntry toc;
  toc.name = "toc 1";
  styles.insert_or_assign("TOC1", toc);
  docxutils::StyleEntry heading;
  heading.name = "标题 2";
  styles.insert_or_assign("a3", heading);
  return styles;
}

// An expected entry holds the number, the text, the index of the paragraph with the mark and the
// indices of the paragraphs that continue it. Indices count every paragraph given, blank lines and
// table text included.
struct ExtractCase {
  std::string name;
  std::vector<Para> paras;
  std::vector<RefEntry> expected;
};

TEST(ExtractRefs, Table) {
  // Begins with the word for an appendix, which ends the list in a short title such as 附录A 调查问卷.
  // At this length it must be read as running text and joined to the entry before it.
  const std::string long_stop =
      "附录中的调查问卷共有三十个问题并按主题分为五组以便统计";  // 27 chars
  // In the continuation case the entry starts at index 2, the blank paragraph 3 is passed over and
  // paragraph 4 is trimmed and joined with one blank, giving the indices {4}. Text between the
  // heading and the first mark belongs to no entry. Numbers are kept as text: [07] becomes 7,
  // full-width digits become ASCII ones, [0] stays 0, and a number too long for any integer type
  // loses nothing but its leading zeros.
  const std::vector<ExtractCase> cases = {
      {"no reference heading", {{"第1章 绪论"}, {"[1] 张三. 论文[D]. 2020."}}, {}},
      {"heading without numbered lines", {{"参考文献"}, {"张三. 论文[D]. 2020."}}, {}},
      {"plain list",
       {{"正文"}, {"参考文献"}, {"[1] 张三. 论文[D]. 2020."}, {"  [2]   李四. 书[M]. 2019.  "}},
       {{"1", "张三. 论文[D]. 2020.", 2, {}}, {"2", "李四. 书[M]. 2019.", 3, {}}}},
      // A contents list names the reference list and the section after it;
      // the real heading starts the list.
      {"contents lines before the list",
       {{"目录"},
        {"参考文献 45"},
        {"致谢 46"},
        {"第1章 绪论"},
        {"参考文献"},
        {"[1] 张三. 论文[D]. 2020."},
        {"致谢"}},
       {{"1", "张三. 论文[D]. 2020.", 5, {}}}},
      {"contents line in a contents style",
       {{"参考文献", "TOC1"}, {"致谢", "TOC1"}, {"参考文献"}, {"[1] A"}},
       {{"1", "A", 3, {}}}},
      // The first title has no entry under it: the list is the second's.
      {"a heading numbered as a chapter", {{"第七章 参考文献"}, {"[1] A"}}, {{"1", "A", 1, {}}}},
      {"heading in two paragraphs", {{"参考文献"}, {"References"}, {"[1] A"}}, {{"1", "A", 2, {}}}},
      // Table text is no entry, and the list goes on after the table.
      {"a table is passed over",
       {{"参考文献"}, {"[1] A"}, {"[2] B", "", true}, {"[3] C"}},
       {{"1", "A", 1, {}}, {"3", "C", 3, {}}}},
      {"a body sentence that begins with the title is no heading",
       {{"参考文献[3]提出了一种方法。"}, {"5 结论"}, {"参考文献："}, {"[1] A"}},
       {{"1", "A", 3, {}}}},
      {"ends at a heading style",
       {{"参考文献"}, {"[1] A"}, {"作者简历", "a3"}, {"[3] C"}},
       {{"1", "A", 1, {}}}},
      // A style is known by its name: an id the thesis does not define
      // shows the default paragraph style, whatever it spells.
      {"an undefined style id 标题 2 does not end it",
       {{"参考文献"}, {"[1] A"}, {"[2] B", "标题 2"}},
       {{"1", "A", 1, {}}, {"2", "B", 2, {}}}},
      {"Heading1 style does not end it",
       {{"参考文献", "Heading1"}, {"[1] A"}, {"[2] B", "Heading1"}},
       {{"1", "A", 1, {}}, {"2", "B", 2, {}}}},
      // The appendix after the list has numbered lines of its own.
      {"appendix with numbered lines",
       {{"参考文献"}, {"[1] A"}, {"[2] B"}, {"附录A 调查问卷"}, {"[1] 问题一"}, {"[2] 问题二"}},
       {{"1", "A", 1, {}}, {"2", "B", 2, {}}}},
      // The pages that follow a reference list, titled as plain text.
      {"the title of a list of the author's papers ends it",
       {{"参考文献"}, {"[1] A"}, {"攻读硕士学位期间发表的学术论文"}, {"[1] 本人. 论文[J]. 2023."}},
       {{"1", "A", 1, {}}}},
      {"a resume ends it",
       {{"参考文献"}, {"[1] A"}, {"作者简介"}, {"张三，男，1998年生。"}},
       {{"1", "A", 1, {}}}},
      {"a postscript ends it",
       {{"参考文献"}, {"[1] A"}, {"后  记"}, {"感谢导师。"}},
       {{"1", "A", 1, {}}}},
      {"a long line with such a word continues the entry",
       {{"参考文献"}, {"[1] A"}, {"本文作者在攻读学位期间的工作得到了国家自然科学基金的资助"}},
       {{"1", "A 本文作者在攻读学位期间的工作得到了国家自然科学基金的资助", 1, {2}}}},
      {"numbered section title ends it",
       {{"参考文献"}, {"[1] A"}, {"五、结论"}, {"[2] B"}},
       {{"1", "A", 1, {}}}},
      {"English section title ends it",
       {{"References"}, {"[1] A"}, {"Appendix B"}, {"[2] B"}},
       {{"1", "A", 1, {}}}},
      {"a long stop-like line continues the entry",
       {{"参考文献"}, {"[1] A"}, {long_stop}, {"[2] B"}},
       {{"1", "A " + long_stop, 1, {2}}, {"2", "B", 3, {}}}},
      {"continuation lines",
       {{"参考文献"},
        {"前言式说明"},
        {"[1] 张三. 很长的题名"},
        {""},
        {"  续行[J]. 学报, 2020. "},
        {"[2] B"}},
       {{"1", "张三. 很长的题名 续行[J]. 学报, 2020.", 2, {4}}, {"2", "B", 5, {}}}},
      {"automatic numbering opens no entry",
       {{"参考文献"}, {"张三. 论文[D]. 2020."}, {"李四. 书[M]. 2019."}},
       {}},
      {"full-width brackets open no entry",
       {{"参考文献"}, {"[1] A"}, {"［2］ B"}},
       {{"1", "A ［2］ B", 1, {2}}}},
      {"numbers without leading zeros, of any script and length",
       {{"参考文献"},
        {"[07] 刘一. 题名[J]. 学报,2020."},
        {"[１２] B"},
        {"[000123456789012345678901234567890]C"},
        {"[0] D"}},
       {{"7", "刘一. 题名[J]. 学报,2020.", 1, {}},
        {"12", "B", 2, {}},
        {"123456789012345678901234567890", "C", 3, {}},
        {"0", "D", 4, {}}}},
      {"a mark alone",
       {{"参考文献"}, {"[3]"}, {"[4]\n张三"}},
       {{"3", "", 1, {}}, {"4", "张三", 2, {}}}},
  };
  // One map serves all cases, so a style added here can change the result of any case that uses
  // its id.
  const StyleMap styles = toc_styles();
  for (const ExtractCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares whole entries in order, so a wrong index fails a case even when number and text are
    // right.
    EXPECT_EQ(extract_refs(records(c.paras), styles), c.expected);
  }
}

// The sample thesis lists its reference list in its contents; its twelve
// entries are found after the real heading.
TEST(ExtractRefs, SampleThesis) {
  // DVN_SOURCE_DIR comes from the build as a string, so the sample is found whatever folder the
  // test is started from.
  const std::filesystem::path path = std::filesystem::path(DVN_SOURCE_DIR) / "examples/thesis.docx";
  const docxutils::LoadedDocx loaded = docxutils::load(path);
  const std::vector<RefEntry> refs =
      extract_refs(docxutils::paragraphs(loaded.root()), docxutils::load_styles(path));
  // Has to stop the test when the count is wrong, because refs[0] is read below.
  ASSERT_EQ(refs.size(), 12u);
  for (std::size_t i = 0; i < refs.size(); ++i) {
    // Entries count from 1 while the vector counts from 0, and the numbers must run on without a
    // gap. Each entry of the sample fits in one paragraph, hence no continuations.
    EXPECT_EQ(refs[i].num, std::to_string(i + 1));
    EXPECT_TRUE(refs[i].continuation_indices.empty());
  }
  EXPECT_EQ(refs[0].raw, "国家统计局. 中国统计年鉴2023[M]. 北京: 中国统计出版社, 2023.");

  // Every entry parses and is in form already.
  const std::vector<RefResult> results = reformat(refs);
  // Entries already in form must come through unchanged, with full confidence and no warning, so
  // reformatting a correct list alters nothing.
  for (const RefResult& r : results) {
    SCOPED_TRACE(r.old);
    EXPECT_FALSE(r.warn);
    EXPECT_DOUBLE_EQ(r.conf, 1.0);
    // Skips the mark before comparing: two brackets and a blank make 3 characters besides the
    // number, so for entry 12 the first 5 are dropped and the rest must equal the old text.
    EXPECT_EQ(r.new_text.substr(r.num.size() + 3), r.old);
  }
}

}  // namespace
}  // namespace dvn::ref_reformat
