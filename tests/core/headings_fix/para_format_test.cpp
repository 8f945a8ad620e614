/*
 * Checks how a level's requirement, given as JSON, becomes the direct properties of one paragraph,
 * by comparing the whole paragraph with the XML expected. Tables of cases go through expect_cases,
 * which wraps the property content in a full paragraph, writes it and compares. Rounding and typed
 * spaces have loops of their own; the latter also holds set_para_format, ParaWriter and
 * para_needs_fix to one answer about the same paragraph. Writes edit the parsed document in place,
 * so the cases share no state: each parses its own.
 */
#include "dvn/core/headings_fix/para_format.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/needs_fix.hpp"
#include "support/level_spec.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::XmlDocument;
using dvn::testing::level_spec;
using dvn::testing::parse_fragment;
using dvn::testing::W_PREFIXES;

// One write to a paragraph. Only the content of w:pPr varies; the run around it is the same before
// and after, so a write that touched the text would fail the comparison too.
struct Case {
  const char* name;
  // The requirement as JSON. A key left out means the requirement is silent on it, which is not
  // the same as a zero: {} leaves an indent alone when no style is given, {"indent_chars": 0}
  // writes an explicit zero.
  const char* spec;
  // The style to apply, or nullopt to leave the paragraph's style as it is. It also decides what a
  // silent requirement does to the indent: without a style the paragraph keeps its own, with one
  // the direct w:ind goes.
  std::optional<std::string_view> style;
  const char* before;  // the content of w:pPr
  // The content of w:pPr once written, in the exact order expected. It includes the w:pStyle when
  // a style is given.
  const char* after;
};

// Writes the w:pPr even for empty content. A case whose "after" is empty therefore expects an
// empty w:pPr to remain, not the element to vanish with its last child.
std::string para(const char* ppr) {
  return std::string("<w:p><w:pPr>") + ppr + "</w:pPr><w:r><w:t>x</w:t></w:r></w:p>";
}

// Takes a half-open pointer range so that tables of different lengths can share it. The trace
// names both the case and the prefix, since a case may fail under one prefix alone.
void expect_cases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    for (const char* prefix : W_PREFIXES) {
      SCOPED_TRACE(std::string(c->name) + " / " + prefix);
      // Parsed anew for each prefix, because the write below changes the document. The expected
      // XML is built with w throughout, so the result has to be the same whatever prefix the
      // source used.
      XmlDocument doc = parse_fragment(para(c->before), prefix);
      set_para_format(doc.root(), level_spec(c->spec), c->style);
      EXPECT_XML_EQ(para(c->after), doc.root());
      // A second write changes nothing.
      set_para_format(doc.root(), level_spec(c->spec), c->style);
      // Catches a writer that adds a second w:ind or w:spacing beside its first, or that reads its
      // own output as the paragraph's earlier format.
      EXPECT_XML_EQ(para(c->after), doc.root());
    }
  }
}

// The cases fix an order of precedence: a hanging key that is not null wins, then the type none or
// a zero, then a first-line number, and only a requirement without any of these falls back to the
// style rule. Whichever wins, the old w:ind is replaced as a whole, so no left or hanging value
// survives beside a new first-line one.
TEST(SetParaFormat, IndentRules) {
  const char* const hanging = "<w:ind w:left=\"420\" w:hanging=\"420\"/>";
  // A first-line indent is written twice, as hundredths of a character and as 240 for each
  // character: 2 gives 200 and 480. Both are truncated, not rounded. For 2.3 the product with 100
  // falls just below 230 in binary floating point and becomes 229, while the product with 240
  // comes out as 552.
  const Case cases[] = {
      // The requirement says nothing about indentation: the paragraph
      // keeps its own.
      {"silent: kept", R"({"align": "居中"})", std::nullopt,
       "<w:jc w:val=\"left\"/><w:spacing w:line=\"360\"/><w:ind w:firstLineChars=\"200\"/>",
       "<w:ind w:firstLineChars=\"200\"/><w:jc w:val=\"center\"/>"},
      {"silent with a style: removed", "{}", "Heading1",
       "<w:jc w:val=\"left\"/><w:spacing w:line=\"360\"/><w:ind w:firstLineChars=\"200\"/>",
       "<w:pStyle w:val=\"Heading1\"/>"},
      // No indent is written as an explicit zero, which cancels what the
      // style chain would indent (Normal's 2 characters, a hanging list).
      {"type none: an explicit zero, even over a hanging one", R"({"indent_type": "none"})",
       std::nullopt, hanging, "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"},
      {"type none with a style: an explicit zero", R"({"indent_type": "none"})", "Heading1",
       "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>",
       "<w:pStyle w:val=\"Heading1\"/><w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"},
      {"type none wins over a number", R"({"indent_type": "none", "indent_chars": 2})",
       std::nullopt, hanging, "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"},
      {"the number 0: an explicit zero", R"({"indent_chars": 0})", std::nullopt, hanging,
       "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"},
      {"the number 0.0: an explicit zero", R"({"indent_chars": 0.0})", std::nullopt, hanging,
       "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"},
      {"the text 0 asks for a zero first-line indent",
       R"({"indent_type": "first", "indent_chars": "0"})", std::nullopt, hanging,
       "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"},
      {"first line replaces the old", R"({"indent_type": "first", "indent_chars": 2})",
       std::nullopt, hanging, "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/>"},
      {"first line without a type", R"({"indent_chars": 2.5})", std::nullopt,
       "<w:ind w:left=\"420\"/>", "<w:ind w:firstLineChars=\"250\" w:firstLine=\"600\"/>"},
      {"first line truncates", R"({"indent_chars": 2.3})", std::nullopt, "",
       "<w:ind w:firstLineChars=\"229\" w:firstLine=\"552\"/>"},
      {"first line as text", R"({"indent_chars": "2字符"})", std::nullopt, "",
       "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/>"},
      {"hanging in cm", R"({"hanging_cm": 0.74})", std::nullopt,
       "<w:ind w:firstLineChars=\"200\"/>", "<w:ind w:left=\"420\" w:hanging=\"420\"/>"},
      {"hanging in characters", R"({"hanging_chars": 2})", std::nullopt, "",
       "<w:ind w:leftChars=\"200\" w:hangingChars=\"200\"/>"},
      {"both hanging keys", R"({"hanging_cm": "0.74", "hanging_chars": 2})", std::nullopt, "",
       "<w:ind w:left=\"420\" w:hanging=\"420\" w:leftChars=\"200\" w:hangingChars=\"200\"/>"},
      {"hanging 0 counts", R"({"hanging_cm": 0})", std::nullopt, "",
       "<w:ind w:left=\"0\" w:hanging=\"0\"/>"},
      {"hanging null does not", R"({"hanging_cm": null})", std::nullopt, hanging, hanging},
      {"hanging wins over first line",
       R"({"hanging_chars": 2, "indent_type": "first", "indent_chars": 2})", std::nullopt, "",
       "<w:ind w:leftChars=\"200\" w:hangingChars=\"200\"/>"},
      {"hanging wins over type none", R"({"hanging_chars": 2, "indent_type": "none"})",
       std::nullopt, "<w:ind w:firstLine=\"480\"/>",
       "<w:ind w:leftChars=\"200\" w:hangingChars=\"200\"/>"},
      {"an unreadable hanging counts as 0", R"({"hanging_cm": "abc"})", std::nullopt, "",
       "<w:ind w:left=\"0\" w:hanging=\"0\"/>"},
      {"a hanging indent beyond 64 bits counts as 0", R"({"hanging_cm": 1e300})", std::nullopt, "",
       "<w:ind w:left=\"0\" w:hanging=\"0\"/>"},
      {"duplicates of w:ind all go", R"({"indent_chars": 2})", std::nullopt,
       "<w:ind w:left=\"1\"/><w:ind w:left=\"2\"/>",
       "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/>"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

// Hanging indents are rounded, unlike first-line ones, and an exact half goes to the even number.
// A centimetre counts as 567: 0.5 gives 283.5 and so 284, 1.5 gives 850.5 and so 850. Rounding
// halves up would write 851, truncating would write 283.
TEST(SetParaFormat, HalvesGoToTheEvenNeighbour) {
  struct Half {
    const char* spec;
    const char* ind;
  };
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves and go to 12 and 38.
  // 0.74 is no half: its 419.58 shows that other values go to the nearest number.
  const Half cases[] = {
      {R"({"hanging_cm": 0.5})", "<w:ind w:left=\"284\" w:hanging=\"284\"/>"},   // 283.5
      {R"({"hanging_cm": 1.5})", "<w:ind w:left=\"850\" w:hanging=\"850\"/>"},   // 850.5
      {R"({"hanging_cm": 0.74})", "<w:ind w:left=\"420\" w:hanging=\"420\"/>"},  // 419.58
      {R"({"hanging_chars": 0.125})", "<w:ind w:leftChars=\"12\" w:hangingChars=\"12\"/>"},
      {R"({"hanging_chars": 0.375})", "<w:ind w:leftChars=\"38\" w:hangingChars=\"38\"/>"},
  };
  for (const Half& c : cases) {
    SCOPED_TRACE(c.spec);
    // Starts without any w:pPr, so the writer has to create it, and the comparison shows that it
    // holds the indent and nothing else.
    XmlDocument doc = parse_fragment("<w:p/>");
    set_para_format(doc.root(), level_spec(c.spec));
    EXPECT_XML_EQ(std::string("<w:p><w:pPr>") + c.ind + "</w:pPr></w:p>", doc.root());
  }
}

// Full-width spaces typed at the start of a paragraph indent it by a
// character each: the writer states what is left of the indent asked for,
// and the body test then passes the paragraph. A paragraph that shows the
// indent by its spaces alone passes as it is.
TEST(SetParaFormat, SpacesTypedAsTheIndentCountIntoIt) {
  struct Typed {
    const char* name;
    const char* spec;
    const char* ppr;   // the content of w:pPr before
    const char* runs;  // the paragraph's runs
    const char* ind;   // the w:ind written; null: the paragraph passes as it is
  };
  const char* const two = R"({"indent_chars": 2})";
  // What is written is the indent asked for less one character for each leading full-width space,
  // and never below zero: 1.5 less one space leaves 0.5, written as 50 and 120, and three spaces
  // against 2 still give 0. The spaces count only towards a first-line indent; an indent of none
  // or a hanging one is written as if they were not there.
  const Typed cases[] = {
      {"two spaces show two characters", two, "", "<w:r><w:t>\u3000\u3000正文</w:t></w:r>",
       nullptr},
      {"one space leaves one character", two, "", "<w:r><w:t>\u3000正文</w:t></w:r>",
       "<w:ind w:firstLineChars=\"100\" w:firstLine=\"240\"/>"},
      {"spaces and an indent of their own", two, "<w:ind w:firstLineChars=\"200\"/>",
       "<w:r><w:t>\u3000\u3000正文</w:t></w:r>",
       "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"},
      {"more spaces than the indent", two, "<w:ind w:firstLineChars=\"100\"/>",
       "<w:r><w:t>\u3000\u3000\u3000正文</w:t></w:r>",
       "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"},
      {"spaces across runs", R"({"indent_chars": 1.5})", "",
       "<w:r><w:t>\u3000</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>正文</w:t></w:r>",
       "<w:ind w:firstLineChars=\"50\" w:firstLine=\"120\"/>"},
      // A half-width space takes the width of its font: not counted, and
      // it ends the typed indent.
      {"a half-width space first", two, "",
       "<w:r><w:t xml:space=\"preserve\"> \u3000正文</w:t></w:r>",
       "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/>"},
      {"no indent asked for", R"({"indent_type": "none"})", "<w:ind w:firstLineChars=\"200\"/>",
       "<w:r><w:t>\u3000\u3000正文</w:t></w:r>",
       "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"},
      {"a hanging indent asked for", R"({"hanging_chars": 2})", "",
       "<w:r><w:t>\u3000\u3000正文</w:t></w:r>",
       "<w:ind w:leftChars=\"200\" w:hangingChars=\"200\"/>"},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string runs = c.runs;
    const std::string before = std::string("<w:p><w:pPr>") + c.ppr + "</w:pPr>" + runs + "</w:p>";
    const profile::LevelSpec spec = level_spec(c.spec);
    const FormatRequirement req = format_requirement(spec);
    XmlDocument doc = parse_fragment(before);
    // The test has to ask for a fix exactly where the table names a w:ind to write.
    EXPECT_EQ(para_needs_fix(doc.root(), req), c.ind != nullptr);
    // Must come before the expected XML is built: a null pointer may not be appended to a
    // std::string.
    if (c.ind == nullptr) continue;
    // The runs are the same as before: the writer allows for the typed spaces but does not remove
    // them.
    const std::string after = std::string("<w:p><w:pPr>") + c.ind + "</w:pPr>" + runs + "</w:p>";
    set_para_format(doc.root(), spec);
    EXPECT_XML_EQ(after, doc.root());
    // The test must accept what the writer wrote. If the two counted the spaces differently, a
    // paragraph just fixed would be reported again.
    EXPECT_FALSE(para_needs_fix(doc.root(), req));
    // The writer of many paragraphs, with its stamps, writes the same.
    XmlDocument stamped = parse_fragment("<w:body>" + before + "</w:body>");
    {
      // The inner block ends the writer's life before the comparison below, so the body is
      // compared after its destructor has run and must hold the paragraph alone.
      const ParaWriter writer(stamped.root(), req.para);
      writer.set_para_format(stamped.root().first_child());
    }
    EXPECT_XML_EQ("<w:body>" + after + "</w:body>", stamped.root());
  }
}

// Alignment and spacing are cleared even when the requirement is silent, whereas a page break is
// touched only when asked for. Points are written as twentieths: an exact line of 20 gives 400,
// and 7.5 before is first cut to 7 and gives 140. A line value under the rule auto is written as
// it stands, so 360 stays 360.
TEST(SetParaFormat, AlignmentSpacingAndPageBreak) {
  const Case cases[] = {
      {"alignment and spacing are always cleared", "{}", std::nullopt,
       "<w:spacing w:beforeLines=\"50\" w:before=\"156\"/><w:jc w:val=\"center\"/>", ""},
      {"duplicates of w:jc and w:spacing all go", R"({"align": "right"})", std::nullopt,
       "<w:spacing w:line=\"1\"/><w:spacing w:line=\"2\"/><w:jc w:val=\"left\"/>"
       "<w:jc w:val=\"both\"/>",
       "<w:jc w:val=\"right\"/>"},
      {"an unknown alignment is justified", R"({"align": "Center"})", std::nullopt, "",
       "<w:jc w:val=\"both\"/>"},
      {"before truncates to whole points", R"({"before_pt": 7.5})", std::nullopt, "",
       "<w:spacing w:before=\"140\"/>"},
      {"before as text, after 0", R"({"before_pt": "20磅", "after_pt": 0})", std::nullopt, "",
       "<w:spacing w:before=\"400\" w:after=\"0\"/>"},
      {"an unreadable before counts as 0", R"({"before_pt": "段前"})", std::nullopt, "",
       "<w:spacing w:before=\"0\"/>"},
      {"line, rule, before and after in this order",
       R"({"after_pt": 6, "before_pt": 12, "line_rule": "exact", "line_val": "20"})", std::nullopt,
       "", "<w:spacing w:line=\"400\" w:lineRule=\"exact\" w:before=\"240\" w:after=\"120\"/>"},
      {"single spacing", R"({"line_rule": "single", "line_val": 1})", std::nullopt, "",
       "<w:spacing w:line=\"240\" w:lineRule=\"auto\"/>"},
      {"multiple spacing", R"({"line_rule": "auto", "line_val": 360})", std::nullopt, "",
       "<w:spacing w:line=\"360\" w:lineRule=\"auto\"/>"},
      {"a rule without a readable value writes no line",
       R"({"line_rule": "exact", "line_val": "固定"})", std::nullopt, "<w:spacing w:line=\"300\"/>",
       ""},
      {"one bare page break", R"({"page_break_before": true})", std::nullopt,
       "<w:pageBreakBefore w:val=\"0\"/>", "<w:pageBreakBefore/>"},
      {"an unasked page break stays", R"({"page_break_before": false})", std::nullopt,
       "<w:pageBreakBefore w:val=\"0\"/>", "<w:pageBreakBefore w:val=\"0\"/>"},
      {"an existing style is overwritten in place", "{}", "Heading2",
       "<w:pStyle w:val=\"Heading1\"/><w:keepNext/>",
       "<w:pStyle w:val=\"Heading2\"/><w:keepNext/>"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

// WordprocessingML fixes the order of the children of w:pPr, so each new element has to go between
// the right neighbours and not at the end. The w:jc inside w:pPrChange belongs to the recorded
// earlier format and must survive the write.
TEST(SetParaFormat, PutsEveryNewElementAtItsPlace) {
  const Case cases[] = {
      {"among style, keepNext, numbering and mark properties",
       R"({"page_break_before": true, "before_pt": 12, "indent_chars": 2, "align": "center"})",
       std::nullopt,
       "<w:pStyle w:val=\"Body\"/><w:keepNext/><w:numPr><w:ilvl w:val=\"0\"/>"
       "<w:numId w:val=\"3\"/></w:numPr><w:rPr><w:b/></w:rPr>",
       "<w:pStyle w:val=\"Body\"/><w:keepNext/><w:pageBreakBefore/><w:numPr>"
       "<w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr><w:spacing w:before=\"240\"/>"
       "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/><w:jc w:val=\"center\"/>"
       "<w:rPr><w:b/></w:rPr>"},
      {"the old ones in odd order", R"({"before_pt": 12, "indent_chars": 2, "align": "center"})",
       std::nullopt,
       "<w:jc w:val=\"left\"/><w:ind w:left=\"1\"/><w:spacing w:after=\"3\"/>"
       "<w:outlineLvl w:val=\"9\"/>",
       "<w:spacing w:before=\"240\"/><w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/>"
       "<w:jc w:val=\"center\"/><w:outlineLvl w:val=\"9\"/>"},
      {"a style and a revision record", R"({"align": "center"})", "Heading1",
       "<w:pPrChange w:id=\"1\"><w:pPr><w:jc w:val=\"left\"/></w:pPr></w:pPrChange>",
       "<w:pStyle w:val=\"Heading1\"/><w:jc w:val=\"center\"/><w:pPrChange w:id=\"1\"><w:pPr>"
       "<w:jc w:val=\"left\"/></w:pPr></w:pPrChange>"},
  };
  expect_cases(std::begin(cases), std::end(cases));

  // A paragraph without properties gets them first.
  XmlDocument doc = parse_fragment(
      "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"a\"/><w:r><w:t>x</w:t></w:r></w:p>");
  set_para_format(doc.root(), level_spec(R"({"align": "left"})"));
  EXPECT_XML_EQ(
      "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:bookmarkStart w:id=\"0\" w:name=\"a\"/>"
      "<w:r><w:t>x</w:t></w:r></w:p>",
      doc.root());

  XmlDocument run = parse_fragment("<w:r/>");
  EXPECT_THROW(set_para_format(run.root(), level_spec("{}")), docxutils::XmlError);
  // The refusal has to come before any edit: a w:pPr created first would be left behind in the
  // run.
  EXPECT_XML_EQ("<w:r/>", run.root());
}

}  // namespace
}  // namespace dvn::headings_fix
