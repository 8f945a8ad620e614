/*
 * Checks the decision taken for each reference entry and the words that go with it.
 * first_untouchable looks in a paragraph for an element that replacing the text would lose.
 * plan_entry weighs the entry's paragraphs against its RefResult and gives an action with a
 * reason, and comment_text turns that plan and the same result into the comment's text, if any.
 * The results come from the real reformat, so a change in its rules or hints can fail the tests
 * here as well.
 */
#include "dvn/core/ref_reformat/plan.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"

namespace dvn::ref_reformat {
namespace {

using docxutils::WR;

// The w:p elements of a document whose body is `body_xml`.
struct Body {
  // Parses the body inside a full document and collects its paragraphs, which the tests then
  // address by index.
  explicit Body(const std::string& body_xml)
      : doc(docxutils::parse_xml(dvn::testing::document_xml(body_xml), "document")),
        paragraphs(docxutils::descendants(doc.root(), WR + "p")) {}
  // Must stay declared before `paragraphs`: members are initialised in the order of declaration,
  // and the list is built from this tree. The nodes are only handles into it, so they are valid no
  // longer than it lives.
  docxutils::XmlDocument doc;
  std::vector<pugi::xml_node> paragraphs;
};

// The text is pasted in unescaped, so it must not contain "&" or "<". The preserve attribute keeps
// blanks at the ends, as in "[1] A. ".
std::string run(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

struct UntouchableCase {
  std::string name;
  std::string paragraph;  // one w:p
  std::string blocker;    // local name of the element in the way; empty for none
};

// The name expected is that of the outermost element in the way: `del` rather than the delText in
// it, `hyperlink` rather than its run. The search also enters properties, since tracked changes
// sit there, such as rPrChange in a run's w:rPr or `ins` in the paragraph mark's. A complex field
// is caught at its first fldChar, before its instruction text.
TEST(FirstUntouchable, Table) {
  const std::string ppr = "<w:pPr><w:pStyle w:val=\"a5\"/><w:ind w:hanging=\"420\"/></w:pPr>";
  // Alone in its run, a comment reference blocks nothing, because the rewrite can leave that run
  // as it is. The row where the reference shares a run with text expects it to block.
  const std::string comment_ref =
      "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:commentReference "
      "w:id=\"0\"/></w:r>";
  const std::vector<UntouchableCase> cases = {
      {"plain runs with tabs and breaks",
       "<w:p>" + ppr + "<w:r w:rsidR=\"00A1\"><w:rPr><w:b/></w:rPr><w:t>[1] 张三.</w:t></w:r>" +
           "<w:r><w:tab/><w:t xml:space=\"preserve\"> 题名</w:t><w:br/><w:cr/></w:r></w:p>",
       ""},
      {"markup without text",
       "<w:p>" + ppr +
           "<w:bookmarkStart w:id=\"0\" w:name=\"_Ref1\"/><w:proofErr w:type=\"spellStart\"/>" +
           run("[1] A") + "<w:proofErr w:type=\"spellEnd\"/><w:permStart w:id=\"1\"/>" +
           "<w:r><w:lastRenderedPageBreak/><w:t>B</w:t></w:r><w:r/><w:r><w:rPr><w:i/></w:rPr></"
           "w:r>" +
           "<w:permEnd w:id=\"1\"/><w:bookmarkEnd w:id=\"0\"/></w:p>",
       ""},
      {"an earlier comment on the entry",
       "<w:p><w:commentRangeStart w:id=\"0\"/>" + run("[1] A") + "<w:commentRangeEnd w:id=\"0\"/>" +
           comment_ref + "</w:p>",
       ""},
      {"comment reference beside text",
       "<w:p>" + run("[1] A") + "<w:r><w:commentReference w:id=\"0\"/><w:t>B</w:t></w:r></w:p>",
       "commentReference"},
      {"hyperlink",
       "<w:p>" + run("[1] A. ") + "<w:hyperlink r:id=\"rId9\">" + run("https://a.org/x") +
           "</w:hyperlink></w:p>",
       "hyperlink"},
      {"citation manager's simple field",
       "<w:p><w:fldSimple w:instr=\" ADDIN EN.REFLIST \">" + run("[1] A") + "</w:fldSimple></w:p>",
       "fldSimple"},
      {"complex field",
       "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> ADDIN ZOTERO_BIBL "
       "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
           run("[1] A") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
       "fldChar"},
      {"footnote reference",
       "<w:p>" + run("[1] A") +
           "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteReference "
           "w:id=\"1\"/></w:r></w:p>",
       "footnoteReference"},
      {"endnote reference",
       "<w:p>" + run("[1] A") + "<w:r><w:endnoteReference w:id=\"2\"/></w:r></w:p>",
       "endnoteReference"},
      {"drawing", "<w:p>" + run("[1] A") + "<w:r><w:drawing><wp:inline/></w:drawing></w:r></w:p>",
       "drawing"},
      {"VML picture", "<w:p>" + run("[1] A") + "<w:r><w:pict><v:shape/></w:pict></w:r></w:p>",
       "pict"},
      {"alternate content in a run",
       "<w:p>" + run("[1] A") +
           "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"/>"
           "</mc:AlternateContent></w:r></w:p>",
       "AlternateContent"},
      {"symbol",
       "<w:p>" + run("[1] A") + "<w:r><w:sym w:font=\"Symbol\" w:char=\"F061\"/></w:r></w:p>",
       "sym"},
      {"non-breaking hyphen",
       "<w:p>" + run("[1] A, 2020: 1") + "<w:r><w:noBreakHyphen/><w:t>9</w:t></w:r></w:p>",
       "noBreakHyphen"},
      {"tracked insertion",
       "<w:p>" + run("[1] A") + "<w:ins w:id=\"5\" w:author=\"x\">" + run("B") + "</w:ins></w:p>",
       "ins"},
      {"tracked deletion",
       "<w:p>" + run("[1] A") +
           "<w:del w:id=\"5\" w:author=\"x\"><w:r><w:delText>B</w:delText></w:r></w:del></w:p>",
       "del"},
      {"tracked move",
       "<w:p><w:moveToRangeStart w:id=\"6\" w:name=\"m\"/>" + run("[1] A") + "</w:p>",
       "moveToRangeStart"},
      {"tracked formatting of a run",
       "<w:p><w:r><w:rPr><w:b/><w:rPrChange w:id=\"7\" w:author=\"x\"><w:rPr/></w:rPrChange>"
       "</w:rPr><w:t>[1] A</w:t></w:r></w:p>",
       "rPrChange"},
      {"tracked paragraph mark",
       "<w:p><w:pPr><w:rPr><w:ins w:id=\"8\" w:author=\"x\"/></w:rPr></w:pPr>" + run("[1] A") +
           "</w:p>",
       "ins"},
      {"tracked paragraph properties",
       "<w:p><w:pPr><w:jc w:val=\"left\"/><w:pPrChange w:id=\"9\" w:author=\"x\"><w:pPr/>"
       "</w:pPrChange></w:pPr>" +
           run("[1] A") + "</w:p>",
       "pPrChange"},
      {"content control",
       "<w:p><w:sdt><w:sdtContent>" + run("[1] A") + "</w:sdtContent></w:sdt></w:p>", "sdt"},
      {"smart tag",
       "<w:p><w:smartTag w:uri=\"u\" w:element=\"e\">" + run("[1] A") + "</w:smartTag></w:p>",
       "smartTag"},
      {"math",
       "<w:p>" + run("[1] A") +
           "<m:oMath xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"><m:r>"
           "<m:t>x</m:t></m:r></m:oMath></w:p>",
       "oMath"},
  };
  for (const UntouchableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Body body(c.paragraph);
    // A failed ASSERT leaves the whole test, not just this row, but it keeps the index below from
    // reading past the end.
    ASSERT_EQ(body.paragraphs.size(), 1u);
    const pugi::xml_node blocker = first_untouchable(body.paragraphs[0]);
    // Where nothing blocks, the node returned is null and its name is empty, which is what the
    // rows with "" expect.
    EXPECT_EQ(std::string(docxutils::local_name(blocker)), c.blocker);
  }
}

// Sends one entry through reformat as a list of its own. `raw` is the text without its number
// mark; `num` comes back in the new text, so "1" gives "[1] ...".
RefResult result_for(const std::string& num, const std::string& raw) {
  return reformat({{num, raw, 0, {}}}).front();
}

// An entry already in form is kept, even behind a hyperlink, and one that is unchanged but has a
// hint gets a comment. A changed entry is rewritten only if it is a single paragraph with nothing
// untouchable in it; otherwise the change is only suggested in a comment. A hint on a changed
// entry does not stop the rewrite.
TEST(PlanEntry, WhatBecomesOfEachEntry) {
  // The paragraphs supply structure only: one of plain runs, one with a hyperlink, one that
  // continues an entry. Rows pair them with results for other texts, so whether an entry changed
  // has to be read from the result, not from the paragraph.
  const Body body("<w:p>" + run("[1] 王五 , 李四. 题名[J].学报,2019.") + "</w:p>" + "<w:p>" +
                  run("[2] 王五. 题名[J]. ") + "<w:hyperlink r:id=\"rId9\">" + run("学报, 2019.") +
                  "</w:hyperlink></w:p>" + "<w:p>" + run("续行") + "</w:p>");
  const pugi::xml_node plain = body.paragraphs[0];
  const pugi::xml_node linked = body.paragraphs[1];
  const pugi::xml_node next = body.paragraphs[2];

  // Two spots change: the blank before the comma goes and one is added after "[J].", giving "王五,
  // 李四. 题名[J]. 学报,2019."
  const RefResult changed = result_for("1", "王五 , 李四. 题名[J].学报,2019.");
  const RefResult in_form = result_for("2", "王五. 题名[J]. 学报, 2019.");
  // The new text starts with a mark that `raw` lacks. The plan expected is still keep, so the mark
  // must be left out when old and new text are compared.
  const RefResult in_form_old_mark = result_for("7", "刘一. 题名[J]. 学报,2020.");
  const RefResult unparsed = result_for("3", "张三 某书 北京");
  const RefResult changed_unparsed = result_for("3", "Zhang S, 某书.Beijing");
  // Has the same two faults of spacing as `changed` but no year, so it carries both a new text and
  // a hint.
  const RefResult no_year = result_for("4", "王五 , 李四. 题名[J].学报.");

  struct Case {
    std::string name;
    std::vector<pugi::xml_node> paras;
    RefResult result;
    EntryPlan expected;
  };
  const std::vector<Case> cases = {
      {"changed plain entry", {plain}, changed, {EntryAction::rewrite, CommentReason::none}},
      {"changed entry with a hint", {plain}, no_year, {EntryAction::rewrite, CommentReason::none}},
      {"changed fallback entry",
       {plain},
       changed_unparsed,
       {EntryAction::rewrite, CommentReason::none}},
      {"in form", {plain}, in_form, {EntryAction::keep, CommentReason::none}},
      {"in form behind a hyperlink", {linked}, in_form, {EntryAction::keep, CommentReason::none}},
      {"only the number mark differs",
       {plain},
       in_form_old_mark,
       {EntryAction::keep, CommentReason::none}},
      {"unchanged with a hint",
       {plain},
       unparsed,
       {EntryAction::comment, CommentReason::unchanged_hint}},
      {"changed behind a hyperlink",
       {linked},
       changed,
       {EntryAction::comment, CommentReason::rich_content}},
      {"changed over two paragraphs",
       {plain, next},
       changed,
       {EntryAction::comment, CommentReason::continued}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Action and reason are compared together, so the right action for the wrong reason fails too.
    EXPECT_EQ(plan_entry(c.paras, c.result), c.expected);
  }
  // An entry without paragraphs breaks the precondition and throws, instead of passing for one
  // that has nothing in the way.
  EXPECT_THROW(plan_entry({}, changed), std::invalid_argument);
}

// The plan decides which kind of comment is written, and the result supplies the hint and the new
// text.
TEST(CommentText, HintsAndSuggestions) {
  const RefResult changed = result_for("1", "王五 , 李四. 题名[J].学报,2019.");
  const RefResult no_year = result_for("4", "王五 , 李四. 题名[J].学报.");
  const RefResult unparsed = result_for("3", "张三 某书 北京");

  // The result does hold a change here, yet a plan of keep yields no comment at all.
  EXPECT_EQ(comment_text({EntryAction::keep, CommentReason::none}, changed), std::nullopt);
  // A rewrite is noted even when there is no hint; where there is one, as in the next check, the
  // hint takes the place of the clean note.
  EXPECT_EQ(comment_text({EntryAction::rewrite, CommentReason::none}, changed),
            std::string(CLEAN_NOTE));
  EXPECT_EQ(comment_text({EntryAction::rewrite, CommentReason::none}, no_year),
            std::string(WARN_NO_YEAR));
  // The text did not change, so there is nothing to suggest and the hint stands alone.
  EXPECT_EQ(comment_text({EntryAction::comment, CommentReason::unchanged_hint}, unparsed),
            std::string(WARN_UNCERTAIN));
  EXPECT_EQ(comment_text({EntryAction::comment, CommentReason::rich_content}, changed),
            "建议按 GB/T 7714 改为：[1] 王五, 李四. 题名[J]. 学报,2019.");
  // With both a hint and a change that could not be written, the hint comes first, then "；" and
  // the suggestion, which shows the full new text with its mark so that it can be copied by hand.
  EXPECT_EQ(comment_text({EntryAction::comment, CommentReason::continued}, no_year),
            "此条缺出版年份，请人工核对补全（引擎不编造年份）；建议按 GB/T 7714 改为：[4] 王五, "
            "李四. 题名[J]. 学报.");
}

}  // namespace
}  // namespace dvn::ref_reformat
