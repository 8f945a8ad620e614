#include "dvn/core/headings_fix/fix_references.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "core/ref_reformat/word_numbered_list.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/headings_fix/fix_setup.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "support/docx_builder.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using base::Json;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using dx::WR;
using fixture::para;

// The set-up and this stage, on the thesis at `src`.
FixState run_stage(const fs::path& src, const Json* profile) {
  FixState s = set_up_fix(dx::Package(src), profile, true, std::nullopt);
  fix_references_and_margins(s);
  return s;
}

std::vector<std::string> kinds(const std::vector<ChangeRecord>& records) {
  std::vector<std::string> out;
  for (const ChangeRecord& r : records) out.push_back(r.kind);
  return out;
}

// The (kind, text) of the reference records of a fix result.
std::vector<std::pair<std::string, std::string>> reference_records(const FixResult& r) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto* list : {&r.applied, &r.low_conf}) {
    for (const ChangeRecord& c : *list) {
      if (c.kind == kind::REFERENCE || c.kind == kind::REFERENCE_HEADING) {
        out.emplace_back(c.kind, c.text);
      }
    }
  }
  return out;
}

std::string hanging_chars(pugi::xml_node p) {
  return std::string(
      dx::attr(dx::child(dx::child(p, WR + "pPr"), WR + "ind"), WR + "hangingChars").value_or(""));
}

const std::string kBody = para("第一章 绪论") +                            // 0
                          para("本文研究毕业论文的格式问题。") +           // 1
                          para("参考文献") +                               // 2
                          para("[9] 张三. 格式研究[J]. 学报, 2020.") +     // 3
                          para("[10] 李四. 排版方法[M]. 北京, 2018.") +    // 4
                          para("[100] 王五. 学术声明的规范[J]. 2019.") +   // 5: holds 声明
                          para("[1000] 赵六. 攻读学位的经验[D]. 2021.") +  // 6: holds 攻读
                          para("攻读学位期间发表的学术论文") +             // 7: plain, ends it
                          "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/>"
                          "<w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr>"
                          "<w:r><w:t>攻读学位期间取得的研究成果</w:t></w:r></w:p>" +  // 8
                          para("[1] 成果一", "<w:ind w:hanging=\"0\"/>") +            // 9
                          "<w:tbl><w:tr><w:tc>" +
                          para("表内", "<w:ind w:hanging=\"200\"/>") +
                          "</w:tc></w:tr></w:tbl>" +  // 10
                          fixture::kSection;

Json reference_profile() {
  return base::parse_json(R"({
    "levels": {
      "reference_heading": {"zh_font": "黑体", "align": "center"},
      "reference": {"zh_font": "宋体", "sz": 21, "hanging_tiers": [
        {"digits": 1, "chars": 2}, {"digits": 2, "chars": 2.5}, {"digits": 3, "chars": 3}]}
    },
    "spec": {"cats": {"reference": {"zh_font": "楷体"}}}
  })");
}

TEST(FixReferences, EntriesTakeTheTierOfTheirNumberAndKeepItPastStopWordsInTheirTitles) {
  TempDir dir;
  const fs::path src = DocxBuilder().body(kBody).write(dir / "thesis.docx");
  const Json profile = reference_profile();
  const FixState s = run_stage(src, &profile);
  ASSERT_EQ(s.roles().reference_heading, 2u);

  // The heading, every entry up to the 攻读 title line, which is left as it
  // is (an entry that holds 攻读 or 声明 is still an entry), then the
  // clean-up of the hanging indents after the list; a table paragraph keeps
  // its indent. The zero hanging indent of [1] is none and stays.
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"reference_heading", 2}, {"reference", 3}, {"reference", 4},
      {"reference", 5},         {"reference", 6}, {"reference", 8}};
  ASSERT_EQ(s.changes.size(), expected.size()) << ::testing::PrintToString(kinds(s.changes));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.changes[i].kind, expected[i].first);
    EXPECT_EQ(s.changes[i].para, s.paras()[expected[i].second]);
  }
  // The records show what deviated, as it showed and as it is asked for.
  EXPECT_EQ(s.changes[0].new_text, "中文字体 黑体 / 居中");
  // The profile names no Western font: the runs keep theirs.
  EXPECT_EQ(s.changes[1].old_text, "中文字体 未指定 / 字号 10pt / 顶格");
  EXPECT_EQ(s.changes[1].new_text, "中文字体 宋体 / 字号 五号 / 悬挂缩进 2 字符");
  EXPECT_EQ(s.changes[1].conf, 0.95);
  EXPECT_EQ(s.changes[5].old_text, "悬挂缩进（v1.3.4遗留）");
  EXPECT_EQ(s.changes[5].text, "攻读学位期间取得的研究成果");
  EXPECT_EQ(s.changes[5].conf, 0.9);

  // [9], [10], [100] take the rows of 1, 2 and 3 digits, [1000] the last
  // row; the title after the list takes none.
  const std::vector<std::pair<std::size_t, std::string>> tiers = {
      {3, "200"}, {4, "250"}, {5, "300"}, {6, "300"}, {7, ""}};
  for (const auto& [index, chars] : tiers) {
    SCOPED_TRACE(paragraph_text(s.paras()[index]));
    EXPECT_EQ(hanging_chars(s.paras()[index]), chars);
  }
  // The runs take the entry's fonts from levels, not from spec.cats.
  EXPECT_XML_EQ(
      "<w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/></w:rPr>",
      dx::first_descendant(s.paras()[5], WR + "rPr"));
  EXPECT_FALSE(dx::child(dx::child(s.paras()[8], WR + "pPr"), WR + "ind"));
  for (std::size_t index : {9u, 10u}) {
    EXPECT_TRUE(dx::child(dx::child(s.paras()[index], WR + "pPr"), WR + "ind")) << index;
  }
  EXPECT_EQ(s.notices, base::Notices{});
}

TEST(FixReferences, ASecondFixFindsTheListInOrder) {
  TempDir dir;
  const fs::path src = DocxBuilder().body(kBody).styles("").write(dir / "thesis.docx");
  const Json profile = reference_profile();
  const FixResult first = fix(src, dir / "once.docx", &profile, true, std::nullopt);
  EXPECT_EQ(reference_records(first).size(), 6u);
  const FixResult second = fix(dir / "once.docx", dir / "twice.docx", &profile, true, std::nullopt);
  EXPECT_EQ(reference_records(second), (std::vector<std::pair<std::string, std::string>>{}));
  EXPECT_EQ(second.notices, base::Notices{});
}

// A list that Word numbers, from 9 on, by the entries' own numbering or by
// their style's (which has an outline level): the fix formats every entry
// as one, with the hanging indent of the number that its label shows ([9]
// one digit, [10] and [11] two), and keeps its numbering and its text; no
// other pass takes the numbers away or formats the entries as body text.
// A second fix finds the list in order.
TEST(FixReferences, EntriesNumberedByWordAreFormattedAndKeepTheirNumbers) {
  namespace wn = dvn::testing::word_numbered;
  const std::vector<std::string> entries = {"张三. 格式研究[J]. 学报, 2020.",
                                            "李四. 排版方法[M]. 北京, 2018.",
                                            "结论与展望[J]. 学报, 2020."};
  const Json profile = reference_profile();
  for (const wn::NumberedBy by : {wn::NumberedBy::paragraph, wn::NumberedBy::style}) {
    SCOPED_TRACE(by == wn::NumberedBy::paragraph ? "own numbering" : "the style's numbering");
    TempDir dir;
    const wn::Thesis t = wn::thesis(entries, "[%1]", by, 9);
    const fs::path src = t.builder().write(dir / "thesis.docx");
    const FixResult first = fix(src, dir / "once.docx", &profile, true, std::nullopt);
    std::vector<std::pair<std::string, std::string>> expected = {
        {std::string(kind::REFERENCE_HEADING), "参考文献"}};
    for (const std::string& e : entries) expected.emplace_back(kind::REFERENCE, e);
    EXPECT_EQ(reference_records(first), expected);
    for (const auto* list : {&first.applied, &first.low_conf}) {
      for (const ChangeRecord& c : *list) {
        SCOPED_TRACE(c.kind + ": " + c.text);
        const bool entry = std::find(entries.begin(), entries.end(), c.text) != entries.end();
        EXPECT_FALSE(entry && c.kind != kind::REFERENCE);
      }
    }

    const dx::XmlDocument doc = dvn::testing::read_part(dir / "once.docx", dx::DOCUMENT_PART);
    const std::vector<pugi::xml_node> paras = dx::descendants(doc.root(), WR + "p");
    const dx::XmlDocument before = dvn::testing::read_part(src, dx::DOCUMENT_PART);
    const std::vector<pugi::xml_node> source = dx::descendants(before.root(), WR + "p");
    const std::vector<std::string> tiers = {"200", "250", "250"};
    const auto xml = [](pugi::xml_node n) { return n ? dx::serialize(n) : std::string(); };
    for (std::size_t k = 0; k < entries.size(); ++k) {
      SCOPED_TRACE(entries[k]);
      const pugi::xml_node p = paras[wn::kFirstEntry + k];
      const pugi::xml_node ppr = dx::child(p, WR + "pPr");
      const pugi::xml_node old_ppr = dx::child(source[wn::kFirstEntry + k], WR + "pPr");
      EXPECT_EQ(paragraph_text(p), entries[k]);
      EXPECT_EQ(xml(dx::child(ppr, WR + "numPr")), xml(dx::child(old_ppr, WR + "numPr")));
      EXPECT_EQ(xml(dx::child(ppr, WR + "pStyle")), xml(dx::child(old_ppr, WR + "pStyle")));
      EXPECT_EQ(hanging_chars(p), tiers[k]);
    }

    const FixResult second =
        fix(dir / "once.docx", dir / "twice.docx", &profile, true, std::nullopt);
    EXPECT_EQ(reference_records(second), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(second.notices, base::Notices{});
  }
}

TEST(FixReferences, WhichStepsRun) {
  const std::string with_refs = para("第一章 绪论") + para("本文研究格式,并给出方法.") +
                                para("列表项",
                                     "<w:numPr><w:ilvl w:val=\"0\"/>"
                                     "<w:numId w:val=\"1\"/></w:numPr>") +
                                para("参考文献") + para("[1] 张三. 研究[J]. 2020.") + para("致谢") +
                                para("感谢", "<w:ind w:hanging=\"420\"/>") + fixture::kSection;
  const std::string without_refs =
      para("第一章 绪论") + para("本文研究格式,并给出方法.") + fixture::kSection;
  const Json entry_only = base::parse_json(R"({"levels": {"reference": {"zh_font": "宋体"}},
                                              "spec": {"page": {"top_cm": 2.5}}})");
  struct Case {
    const char* name;
    std::string body;
    const Json* profile;
    std::vector<std::string> kinds;
  };
  const Case cases[] = {
      // The general rules state a heading requirement and none for the
      // entries.
      {"no profile: the heading", with_refs, nullptr, {"reference_heading"}},
      // Without a requirement of its own or of another title to borrow, the
      // heading keeps its look; the acknowledgement's content, hanging by
      // itself, is its page's to format, not the clean-up's.
      {"an entry requirement only", with_refs, &entry_only, {"reference", "margin"}},
      {"no reference heading: the margins still", without_refs, &entry_only, {"margin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The body's marks and its numbered item (「（1）」) are the passes'
    // over the body text, which the run makes before this stage: this stage
    // leaves them.
    const fs::path src =
        DocxBuilder()
            .body(c.body)
            .entry("word/numbering.xml",
                   dvn::testing::numbering_xml(
                       "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start "
                       "w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"（%1）\"/>"
                       "</w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId "
                       "w:val=\"1\"/></w:num>"))
            .write(dir / "thesis.docx");
    const FixState s = run_stage(src, c.profile);
    EXPECT_EQ(kinds(s.changes), c.kinds);
    EXPECT_EQ(s.notices, base::Notices{});
  }
}

// The clean-up takes what hangs by itself (thesis::hangs_by_itself) after
// the reference list, outside the appendix and the pages that are
// formatted as their own.
TEST(FixReferences, TheHangingCleanUpTakesHangingIndentsAfterTheListOutsideTheAppendix) {
  const std::string list = para("第一章 绪论") + para("本文研究格式,并给出方法.") +
                           para("参考文献") + para("[1] 张三. 研究[J]. 2020.");
  const auto ind = [](const std::string& text, const std::string& attrs) {
    return para(text, "<w:ind " + attrs + "/>");
  };
  // What ends the list and is no page of its own.
  const std::string papers = para("攻读学位期间发表的学术论文");
  struct Case {
    const char* name;
    std::string after_list;
    std::vector<std::string> cleaned;  // the texts whose w:ind goes, in order
  };
  const Case cases[] = {
      {"hanging indents in twips and in characters go; zeros stay",
       papers + ind("甲", "w:left=\"420\" w:hanging=\"420\"") +
           ind("乙", "w:hangingChars=\"200\"") + ind("丙", "w:left=\"0\" w:hanging=\"0\"") +
           ind("丁", "w:hangingChars=\"0\" w:hanging=\"0\"") +
           ind("戊", "w:firstLine=\"0\" w:hanging=\"0\""),
       {"甲", "乙"}},
      // The title after it, which the entries' indent followed as the line
      // after the list often does, ends the appendix; without a title
      // requirement the plan formats it not.
      {"a LibreOffice-saved appendix keeps its code lines' indents",
       para("附录") + ind("int main() {", "w:left=\"0\" w:right=\"0\" w:hanging=\"0\"") +
           ind("  return 0;", "w:left=\"420\" w:hanging=\"420\"") +
           ind("致谢", "w:hanging=\"420\""),
       {"致谢"}},
      {"an appendix opened by a long lettered title",
       para("附录A 实验程序的完整代码清单与说明") + ind("x = 1", "w:hanging=\"420\""),
       {}},
      {"after the papers, the appendix",
       papers + ind("论文一", "w:hanging=\"420\"") + para("附录") +
           ind("y = 2", "w:hanging=\"420\""),
       {"论文一"}},
      // Nothing shows on an empty line, and a list item's hanging indent
      // holds its label.
      {"an empty line and a list item keep theirs",
       papers + "<w:p><w:pPr><w:ind w:left=\"480\" w:hangingChars=\"200\"/></w:pPr></w:p>" +
           para("按照学校要求提交论文；",
                "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"4\"/></w:numPr>"
                "<w:ind w:left=\"766\" w:hanging=\"284\"/>") +
           para("不再编号的一行",
                "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"0\"/></w:numPr>"
                "<w:ind w:left=\"766\" w:hanging=\"284\"/>"),
       {"不再编号的一行"}},
      {"the acknowledgement's content is its page's",
       para("致谢") + ind("感谢导师", "w:hanging=\"420\""),
       {}},
  };
  const Json entry_only = base::parse_json(R"({"levels": {"reference": {"zh_font": "宋体"}}})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src =
        DocxBuilder().body(list + c.after_list + fixture::kSection).write(dir / "thesis.docx");
    const FixState s = run_stage(src, &entry_only);
    std::vector<std::string> cleaned;
    for (const ChangeRecord& r : s.changes) {
      if (r.old_text == "悬挂缩进（v1.3.4遗留）") cleaned.push_back(paragraph_text(r.para));
    }
    EXPECT_EQ(cleaned, c.cleaned);
    // Every other indent after the list stays.
    std::size_t indents_given = 0;
    for (std::size_t at = c.after_list.find("<w:ind "); at != std::string::npos;
         at = c.after_list.find("<w:ind ", at + 1)) {
      ++indents_given;
    }
    std::size_t indents_left = 0;
    for (std::size_t j = 4; j < s.paras().size(); ++j) {
      if (dx::child(dx::child(s.paras()[j], WR + "pPr"), WR + "ind")) ++indents_left;
    }
    EXPECT_EQ(indents_left + c.cleaned.size(), indents_given);
    EXPECT_EQ(s.notices, base::Notices{});
  }
}

// A thesis of three sections: the cover's (top margin `cover_top`), the
// first chapter's (1417) and the body's final one (no top margin).
std::string three_sections(std::string_view cover_top) {
  const auto section_end = [](std::string_view pg_mar, std::string_view text) {
    return "<w:p><w:pPr><w:sectPr>" + std::string(pg_mar) + "</w:sectPr></w:pPr><w:r><w:t>" +
           std::string(text) + "</w:t></w:r></w:p>";
  };
  return section_end("<w:pgMar w:top=\"" + std::string(cover_top) + "\" w:left=\"1800\"/>",
                     "封面") +
         para("第一章 绪论") +
         section_end("<w:pgMar w:top=\"1417\" w:left=\"1800\"/>", "本文研究格式,并给出方法.") +
         "<w:sectPr><w:pgMar w:left=\"1800\"/></w:sectPr>";
}

// The `side` attribute of every w:pgMar, in document order ("-": none).
std::vector<std::string> margins(pugi::xml_node root, std::string_view side) {
  std::vector<std::string> out;
  for (pugi::xml_node m : dx::descendants(root, WR + "pgMar")) {
    out.emplace_back(dx::attr(m, WR + side).value_or("-"));
  }
  return out;
}

TEST(FixReferences, EverySectionGetsTheProfilesMarginsAndAFailureIsSkipped) {
  using Strings = std::vector<std::string>;
  struct Case {
    const char* page;
    const char* cover_top;
    // (text, old, new) of the margin records.
    std::vector<Strings> records;
    Strings tops;
    Strings lefts;
  };
  const Case cases[] = {
      {R"({"top_cm": 2.5})",
       "1440",
       {{"上边距", "2.54cm", "2.50cm（批注）"}},
       {"1417", "1417", "1417"},
       {"1800", "1800", "1800"}},
      {R"({"left_cm": 3})",
       "1440",
       {{"左边距", "3.17cm", "3.00cm（批注）"}},
       {"1440", "1417", "-"},
       {"1701", "1701", "1701"}},
      {R"({"left_cm": "3"})",
       "1440",
       {{"左边距", "3.17cm", "3.00cm（批注）"}},
       {"1440", "1417", "-"},
       {"1701", "1701", "1701"}},
      {R"({"left_cm": "3cm"})", "1440", {}, {"1440", "1417", "-"}, {"1800", "1800", "1800"}},
      // No whole number: nothing changes.
      {R"({"top_cm": 2.5, "left_cm": 3})",
       "1440.5",
       {},
       {"1440.5", "1417", "-"},
       {"1800", "1800", "1800"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " / " + c.cover_top);
    TempDir dir;
    const fs::path src = DocxBuilder().body(three_sections(c.cover_top)).write(dir / "t.docx");
    const Json profile = base::parse_json(std::string(R"({"spec": {"page": )") + c.page + "}}");
    const FixState s = run_stage(src, &profile);
    std::vector<Strings> records;
    for (const ChangeRecord& r : s.changes) {
      if (r.kind == kind::MARGIN) {
        records.push_back({r.text, r.old_text, r.new_text});
        EXPECT_FALSE(r.para);
      }
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(margins(s.root, "top"), c.tops);
    EXPECT_EQ(margins(s.root, "left"), c.lefts);
    if (std::string_view(c.cover_top) == "1440") {
      EXPECT_EQ(s.notices, base::Notices{});
    } else {
      ASSERT_EQ(s.notices.size(), 1u);
      EXPECT_EQ(s.notices[0].kind, base::Notice::Kind::step_skipped);
      EXPECT_EQ(s.notices[0].line.rfind(std::string(MARGINS_SKIPPED) + std::string(MARGINS_LEFT) +
                                            std::string(base::DETAIL_LINE_MARK),
                                        0),
                0u)
          << s.notices[0].line;
      EXPECT_NE(s.notices[0].line.find("1440.5"), std::string::npos) << s.notices[0].line;
    }
  }
}

}  // namespace
}  // namespace dvn::headings_fix
