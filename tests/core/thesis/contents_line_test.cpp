/*
 * Tables of texts and styles pin down how a line of a table of contents is told from a real
 * heading. The first test covers cutting a page number off a text. The next two cover the verdict
 * on a paragraph, once by text with no style and once by style with a text that decides nothing.
 * The last runs the search for the reference heading over whole paragraph lists, where those
 * verdicts decide which headings are passed over.
 */
#include "dvn/core/thesis/contents_line.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dvn::thesis {
namespace {

using docxutils::ParagraphRecord;
using docxutils::StyleEntry;
using docxutils::StyleMap;

// Fills in the name and leaves the rest of each entry at its defaults. An id given twice keeps the
// last name, as insert_or_assign overwrites.
StyleMap styles_named(const std::vector<std::pair<std::string, std::string>>& id_names) {
  StyleMap map;
  for (const auto& [id, name] : id_names) {
    StyleEntry e;
    e.name = name;
    map.insert_or_assign(id, e);
  }
  return map;
}

TEST(ContentsEntryTitle, CutsTheTrailingPageNumberAndItsLeaders) {
  // One to three digits count as a page number, so 7, 12 and 101 are cut and 2021 is not. "12"
  // gives an empty title, which differs from nullopt: a number was found with nothing before it.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"参考文献……45", "参考文献"},
      {"参考文献12", "参考文献"},
      {"参考文献 12", "参考文献"},
      {"参考文献\u3000\u3000 7 ", "参考文献"},
      {"致谢．．．．101", "致谢"},
      {"摘要······I", std::nullopt},    // roman page numbers are no digits
      {"结论.....３", "结论"},          // full-width digits are digits
      {"参考文献 2021", std::nullopt},  // four digits: a year, not a page
      {"参考文献", std::nullopt},
      {"12", ""},
      {"", std::nullopt},
  };
  for (const auto& [text, title] : cases) {
    SCOPED_TRACE("text: [" + text + "]");
    const std::optional<std::string_view> got = contents_entry_title(text);
    ASSERT_EQ(got.has_value(), title.has_value());
    if (got) {
      EXPECT_EQ(*got, *title);
    }
  }
}

TEST(IsContentsLine, TextRules) {
  const StyleMap none;
  // A trailing number is not enough by itself: "本文共引用文献 45" ends in one but is body text. "第一章 绪论"
  // turns into a contents line once 12 follows it.
  const std::vector<std::pair<std::string, bool>> cases = {
      // Contents residue as the heuristics see it.
      {"1 绪论1", true},
      {"1.1.1 研究背景 1", true},
      {"第一章 绪论 12", true},
      {"TC \"绪论\" \\l 1", true},
      // A reference heading or a structural title with a page number.
      {"参考文献……45", true},
      {"参考文献\t12", true},
      {"参考文献 12", true},
      {"参考文献12", true},
      {"References 33", true},
      {"致 谢 50", true},
      {"摘要……1", true},
      // Real headings and body text.
      {"参考文献", false},
      {"References", false},
      {"第一章 绪论", false},
      {"参考文献 2021", false},
      {"本文共引用文献 45", false},
      {"", false},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE("text: [" + text + "]");
    EXPECT_EQ(is_contents_line(text, std::nullopt, none), expected);
  }
}

TEST(IsContentsLine, TableOfContentsStyles) {
  const StyleMap styles = styles_named({
      {"10", "toc 1"},
      {"21", "TOC 2"},
      {"a5", "目录标题"},
      {"Heading1", "heading 1"},
      {"3", "正文"},
  });
  const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
      {"10", true},    // by name
      {"21", true},    // name in any case
      {"a5", true},    // name with 目录
      {"TOC1", true},  // by id, whatever the map holds
      {"toc3", true},  // id in lower case
      {"ContentsHeading", true},
      {"Heading1", false},
      {"3", false},
      {"99", false},  // not in the map: no name
      {"", false},
      {std::nullopt, false},
  };
  for (const auto& [style, expected] : cases) {
    SCOPED_TRACE("style: [" + style.value_or("<none>") + "]");
    ParagraphRecord p;
    // TextRules shows this text to be no contents line by itself, so a true result here can come
    // from the style alone.
    p.text = "第一章 绪论";
    p.style = style;
    EXPECT_EQ(is_contents_line(p, styles), expected);
  }
}

TEST(FindRefStart, FirstReferenceHeadingThatIsNoContentsLine) {
  StyleMap styles;
  StyleEntry toc;
  toc.name = "TOC 1";
  styles.insert_or_assign("a7", toc);
  const auto recs = [](const std::vector<std::pair<std::string, std::string>>& items) {
    std::vector<ParagraphRecord> out;
    for (const auto& [text, style] : items) {
      ParagraphRecord p;
      p.text = text;
      // An empty style string in the table stands for a paragraph without a style, so the optional
      // stays unset.
      if (!style.empty()) p.style = style;
      out.push_back(p);
    }
    return out;
  };
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> paras;
    std::optional<std::size_t> expected;
  };
  // Expected values are zero-based indexes. In the long case, 0 to 3 fall by their page numbers, 4
  // by the name of style a7, 5 by the id TOC2, which the map lacks, and 6 is no reference heading.
  // That leaves 7, found despite the blanks around it.
  const std::vector<Case> cases = {
      {"plain", {{"摘要", ""}, {"第1章 绪论", ""}, {"参考文献", ""}}, 2},
      {"english with colon", {{"x", ""}, {"References:", ""}}, 1},
      {"sentence starting with the keyword", {{"参考文献综述如下", ""}}, 0},
      {"none", {{"摘要", ""}, {"正文", ""}}, std::nullopt},
      {"contents entries passed over",
       {{"参考文献……45", ""},
        {"参考文献\t12", ""},
        {"参考文献 12", ""},
        {"参考文献12", ""},
        {"参考文献", "a7"},
        {"参考文献", "TOC2"},
        {"正文", ""},
        {" 参考文献 ", ""}},
       7},
      {"a year is no page number", {{"参考文献 2021", ""}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_ref_start(recs(c.paras), styles), c.expected);
  }
}

}  // namespace
}  // namespace dvn::thesis
