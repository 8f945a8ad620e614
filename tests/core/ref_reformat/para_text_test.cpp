/*
 * Checks how set_para_text replaces the text of one w:p in place, and when it refuses. Table rows
 * give a paragraph as XML, the new text and the XML expected back; each is parsed, rewritten
 * through its root node and compared as a tree. Refusals are checked the same way, with the input
 * itself as the expected result. The last test covers the rule for when a w:t needs
 * xml:space="preserve", which the row with blanks at both ends also meets.
 */
#include "dvn/core/ref_reformat/para_text.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::ref_reformat {
namespace {

using dvn::testing::parse_fragment;
using dvn::testing::xml_equal;

// Stands in front of the runs in several rows, to show that the paragraph's own properties outlive
// the rewrite.
const std::string PPR = "<w:pPr><w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr>";
// A run that holds only a comment reference. It has no text, so a rewrite must neither delete it
// nor choose it to receive the new text.
const std::string REF_RUN_0 =
    "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:commentReference "
    "w:id=\"0\"/></w:r>";
const std::string REF_RUN_1 =
    "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:commentReference "
    "w:id=\"1\"/></w:r>";

// The fragment in `before` must have w:p as its root, because the root is what set_para_text is
// called on.
struct SetTextCase {
  std::string name;
  std::string before;  // one w:p
  std::string text;
  std::string after;
};

// The new text goes into the first run that holds text, so that run's properties apply to all of
// it. Later runs lose their w:t, w:tab, w:br and w:cr, and vanish when only properties are left. A
// run that still holds a w:lastRenderedPageBreak stays, as does one that had no text to begin
// with.
TEST(SetParaText, KeepsWhatCarriesNoText) {
  // The one element that moves is a comment reference standing before the text: with REF_RUN_1
  // ahead of "[1] A", the written order is text run, then REF_RUN_1. With no text run at all, a
  // new one is made, placed before a comment reference if there is one.
  const std::vector<SetTextCase> cases = {
      {"one run", "<w:p>" + PPR + "<w:r><w:t>[1] A.B</w:t></w:r></w:p>", "[1] A. B",
       "<w:p>" + PPR + "<w:r><w:t>[1] A. B</w:t></w:r></w:p>"},
      {"the first text run's formatting for all; tabs, breaks and other texts go",
       "<w:p>" + PPR +
           "<w:r w:rsidR=\"00A1\"><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">[1] </w:t>"
           "<w:tab/><w:t>A</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:br/><w:t>B</w:t><w:cr/></w:r>"
           "<w:r><w:t>C</w:t></w:r></w:p>",
       "[1] A B C",
       "<w:p>" + PPR +
           "<w:r w:rsidR=\"00A1\"><w:rPr><w:b/></w:rPr><w:t>[1] A B C</w:t></w:r></w:p>"},
      {"marks without text stay where they are",
       "<w:p>" + PPR +
           "<w:bookmarkStart w:id=\"3\" w:name=\"_Ref1\"/><w:permStart w:id=\"4\"/>"
           "<w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr></w:r>"
           "<w:r><w:lastRenderedPageBreak/><w:t>[1] A</w:t></w:r>"
           "<w:proofErr w:type=\"spellStart\"/><w:r><w:t>B</w:t></w:r>"
           "<w:proofErr w:type=\"spellEnd\"/><w:r><w:lastRenderedPageBreak/><w:t>C</w:t></w:r>"
           "<w:permEnd w:id=\"4\"/><w:bookmarkEnd w:id=\"3\"/></w:p>",
       "[1] ABC",
       "<w:p>" + PPR +
           "<w:bookmarkStart w:id=\"3\" w:name=\"_Ref1\"/><w:permStart w:id=\"4\"/>"
           "<w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr></w:r>"
           "<w:r><w:lastRenderedPageBreak/><w:t>[1] ABC</w:t></w:r>"
           "<w:proofErr w:type=\"spellStart\"/><w:proofErr w:type=\"spellEnd\"/>"
           "<w:r><w:lastRenderedPageBreak/></w:r><w:permEnd w:id=\"4\"/>"
           "<w:bookmarkEnd w:id=\"3\"/></w:p>"},
      {"an earlier comment on the whole paragraph keeps its marks and its reference",
       "<w:p>" + PPR + "<w:commentRangeStart w:id=\"0\"/><w:r><w:t>[1] A</w:t></w:r>" +
           "<w:r><w:t>.B</w:t></w:r><w:commentRangeEnd w:id=\"0\"/>" + REF_RUN_0 + "</w:p>",
       "[1] A. B",
       "<w:p>" + PPR + "<w:commentRangeStart w:id=\"0\"/><w:r><w:t>[1] A. B</w:t></w:r>" +
           "<w:commentRangeEnd w:id=\"0\"/>" + REF_RUN_0 + "</w:p>"},
      {"a comment reference before the text follows it; one after it stays",
       "<w:p><w:commentRangeStart w:id=\"1\"/><w:commentRangeEnd w:id=\"1\"/>" + REF_RUN_1 +
           "<w:r><w:t>[1] A</w:t></w:r><w:commentRangeStart w:id=\"0\"/><w:r><w:t>B</w:t></w:r>"
           "<w:commentRangeEnd w:id=\"0\"/>" +
           REF_RUN_0 + "<w:r><w:t>C</w:t></w:r></w:p>",
       "[1] A B C",
       "<w:p><w:commentRangeStart w:id=\"1\"/><w:commentRangeEnd w:id=\"1\"/>"
       "<w:r><w:t>[1] A B C</w:t></w:r>" +
           REF_RUN_1 + "<w:commentRangeStart w:id=\"0\"/><w:commentRangeEnd w:id=\"0\"/>" +
           REF_RUN_0 + "</w:p>"},
      {"blanks at the ends are preserved", "<w:p><w:r><w:t>[1]</w:t></w:r></w:p>", " [1] A ",
       "<w:p><w:r><w:t xml:space=\"preserve\"> [1] A </w:t></w:r></w:p>"},
      {"no text run: a new one before the comment reference",
       "<w:p>" + PPR + "<w:commentRangeStart w:id=\"0\"/><w:commentRangeEnd w:id=\"0\"/>" +
           REF_RUN_0 + "</w:p>",
       "[1] A",
       "<w:p>" + PPR + "<w:commentRangeStart w:id=\"0\"/><w:commentRangeEnd w:id=\"0\"/>" +
           "<w:r><w:t>[1] A</w:t></w:r>" + REF_RUN_0 + "</w:p>"},
      {"an empty paragraph", "<w:p>" + PPR + "</w:p>", "[1] A",
       "<w:p>" + PPR + "<w:r><w:t>[1] A</w:t></w:r></w:p>"},
  };
  for (const SetTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    docxutils::XmlDocument doc = parse_fragment(c.before);
    set_para_text(doc.root(), c.text);
    // The comparison covers the whole paragraph, so a lost bookmark or a moved range mark fails
    // the row just as wrong text does.
    EXPECT_TRUE(xml_equal(c.after, doc.root()));
    // A second write of the same text changes nothing.
    set_para_text(doc.root(), c.text);
    EXPECT_TRUE(xml_equal(c.after, doc.root()));
  }
}

// Each paragraph holds something that plain text can't stand for: a link, a footnote reference, a
// field or a tracked insertion. The call must throw rather than drop it.
TEST(SetParaText, RefusesWhatItWouldLoseAndChangesNothing) {
  const std::vector<std::string> refused = {
      "<w:p><w:r><w:t>[1] A</w:t></w:r><w:hyperlink r:id=\"rId9\"><w:r><w:t>B</w:t></w:r>"
      "</w:hyperlink></w:p>",
      "<w:p><w:r><w:t>[1] A</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>",
      "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:t>[1] A</w:t></w:r></w:p>",
      "<w:p><w:ins w:id=\"1\" w:author=\"x\"><w:r><w:t>[1] A</w:t></w:r></w:ins></w:p>",
  };
  for (const std::string& xml : refused) {
    SCOPED_TRACE(xml);
    docxutils::XmlDocument doc = parse_fragment(xml);
    EXPECT_THROW(set_para_text(doc.root(), "[1] B"), std::invalid_argument);
    // Comparing with the input proves that the refusal comes before the first edit; a throw
    // halfway through would leave a changed tree here.
    EXPECT_TRUE(xml_equal(xml, doc.root()));
  }
  // A root that is not a w:p is refused too, even though this run holds ordinary text.
  docxutils::XmlDocument run = parse_fragment("<w:r><w:t>[1] A</w:t></w:r>");
  EXPECT_THROW(set_para_text(run.root(), "[1] B"), std::invalid_argument);
}

// One blank between words needs no attribute. A blank at either end, two in a row, a tab or a line
// feed does, wherever it stands in the text.
TEST(NeedsPreservedSpace, BlanksThatWordWouldDrop) {
  EXPECT_FALSE(needs_preserved_space(""));
  EXPECT_FALSE(needs_preserved_space("[1] A. B"));
  EXPECT_TRUE(needs_preserved_space(" A"));
  EXPECT_TRUE(needs_preserved_space("A "));
  EXPECT_TRUE(needs_preserved_space("A  B"));
  EXPECT_TRUE(needs_preserved_space("A\tB"));
  EXPECT_TRUE(needs_preserved_space("A\nB"));
}

}  // namespace
}  // namespace dvn::ref_reformat
