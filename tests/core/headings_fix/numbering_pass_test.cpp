#include "dvn/core/headings_fix/numbering_pass.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/docxutils/list_label_cases.hpp"
#include "core/headings_fix/planned_thesis.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/headings_fix/punctuation_pass.hpp"
#include "support/level_spec.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

namespace lc = dvn::testing::list_cases;
using fixture::PlannedThesis;
using fixture::text_thesis;

std::vector<std::size_t> indexes(const PlannedThesis& t, const std::vector<ChangeRecord>& records) {
  std::vector<std::size_t> out;
  const std::vector<pugi::xml_node>& paras = t.plan->scan().paras;
  for (const ChangeRecord& r : records) {
    for (std::size_t i = 0; i < paras.size(); ++i) {
      if (paras[i] == r.para) out.push_back(i);
    }
  }
  return out;
}

// The labels of the body's own lists are written as text before the
// paragraph's first run of text, with its properties (at the end of an
// empty paragraph, with its mark's properties, the marks of revisions
// aside), their suffix after them; the numbering goes, the rest of the
// paragraph's properties stay.
TEST(NumberingPass, TheBodysListsBecomeText) {
  for (const char* prefix : dvn::testing::W_PREFIXES) {
    SCOPED_TRACE(prefix);
    PlannedThesis t(text_thesis(false, false), fixture::kTextStyles, fixture::text_numbering(),
                    prefix);
    std::vector<ChangeRecord> records;
    remove_numbering_pass(*t.plan, records);
    EXPECT_XML_EQ("<w:body>" + text_thesis(false, true) + "</w:body>", t.body());
    EXPECT_EQ(indexes(t, records), (std::vector<std::size_t>{2, 8}));
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].text, "研究方法,主要包括:调查");
    EXPECT_EQ(base::dump_json(to_json(records[1]), -1),
              base::dump_json(base::parse_json(
                                  R"j({"kind": "numbering", "text": "（空段）", "level": 0,
                  "old": "自动编号(numPr)", "new": "自动编号「（2）」已转为正文文字",
                  "new_name": "自动编号「（2）」已转为正文文字", "conf": 0.95})j"),
                              -1));

    // The next fix finds no numbering to turn into text.
    t.replan();
    std::vector<ChangeRecord> again;
    remove_numbering_pass(*t.plan, again);
    EXPECT_TRUE(again.empty());
    EXPECT_XML_EQ("<w:body>" + text_thesis(false, true) + "</w:body>", t.body());
  }
}

// As the fix runs them: the punctuation first, then the labels.
TEST(NumberingPass, AfterThePunctuationPass) {
  PlannedThesis t(text_thesis(false, false), fixture::kTextStyles, fixture::text_numbering());
  std::vector<ChangeRecord> records;
  punctuation_pass(*t.plan, records);
  remove_numbering_pass(*t.plan, records);
  EXPECT_XML_EQ("<w:body>" + text_thesis(true, true) + "</w:body>", t.body());
  std::vector<std::string> kinds;
  for (const ChangeRecord& r : records) kinds.push_back(r.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"punctuation", "punctuation", "punctuation",
                                             "punctuation", "numbering", "numbering"}));
}

// Where the label goes and how it ends, by the level's suffix: before the
// element of the paragraph that holds the first run of text (a hyperlink,
// a run after a bookmark or a picture), a tab, a blank or nothing after it.
TEST(NumberingPass, TheLabelStandsBeforeTheFirstTextWithItsSuffix) {
  struct Case {
    const char* what;
    const char* suffix;  // the level's w:suff, or empty: none stated (a tab)
    std::string content;
    std::string written;
  };
  const std::string label_tab = "<w:r><w:t>1.</w:t><w:tab/></w:r>";
  const Case cases[] = {
      {"a tab", "", "<w:r><w:t>第一种方法的说明文字。</w:t></w:r>",
       label_tab + "<w:r><w:t>第一种方法的说明文字。</w:t></w:r>"},
      {"a blank", "space", "<w:r><w:t>第一种方法的说明文字。</w:t></w:r>",
       "<w:r><w:t xml:space=\"preserve\">1. </w:t></w:r><w:r><w:t>第一种方法的说明文字。</w:t>"
       "</w:r>"},
      {"nothing", "nothing", "<w:r><w:t>第一种方法的说明文字。</w:t></w:r>",
       "<w:r><w:t>1.</w:t></w:r><w:r><w:t>第一种方法的说明文字。</w:t></w:r>"},
      {"after a bookmark", "",
       "<w:bookmarkStart w:id=\"0\" w:name=\"_Ref1\"/><w:r><w:rPr><w:i/></w:rPr>"
       "<w:t>第一种方法的说明文字。</w:t></w:r><w:bookmarkEnd w:id=\"0\"/>",
       "<w:bookmarkStart w:id=\"0\" w:name=\"_Ref1\"/><w:r><w:rPr><w:i/></w:rPr><w:t>1.</w:t>"
       "<w:tab/></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>第一种方法的说明文字。</w:t></w:r>"
       "<w:bookmarkEnd w:id=\"0\"/>"},
      {"in a hyperlink", "",
       "<w:hyperlink w:anchor=\"a\"><w:r><w:t>第一种方法的说明文字。</w:t></w:r></w:hyperlink>",
       label_tab + "<w:hyperlink "
                   "w:anchor=\"a\"><w:r><w:t>第一种方法的说明文字。</w:t></w:r></w:hyperlink>"},
      {"after a run without text", "",
       "<w:r><w:rPr><w:b/></w:rPr><w:t></w:t></w:r><w:r><w:t>第一种方法的说明文字。</w:t></w:r>",
       "<w:r><w:rPr><w:b/></w:rPr><w:t></w:t></w:r>" + label_tab +
           "<w:r><w:t>第一种方法的说明文字。</w:t></w:r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string suffix =
        *c.suffix != 0 ? std::string("<w:suff w:val=\"") + c.suffix + "\"/>" : std::string();
    const std::string numbering =
        lc::abstract_num(1, lc::lvl(0, "decimal", "%1.", suffix)) + lc::num(1, 1);
    const std::string chapter =
        "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>第1章 绪论</w:t></w:r></w:p>";
    PlannedThesis t(chapter + "<w:p><w:pPr>" + lc::num_pr(1) + "</w:pPr>" + c.content + "</w:p>",
                    fixture::kTextStyles, numbering);
    std::vector<ChangeRecord> records;
    remove_numbering_pass(*t.plan, records);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_XML_EQ("<w:p><w:pPr/>" + c.written + "</w:p>", t.plan->scan().paras[1]);
  }
}

}  // namespace
}  // namespace dvn::headings_fix
