/*
 * Checks when a paragraph or heading has to be reformatted to meet a level's requirement. Each
 * test holds a table of cases: a JSON requirement goes through level_spec, a WordprocessingML
 * fragment through parse_fragment, and the verdict of para_needs_fix or heading_needs_fix is
 * compared with the expected one. The first three tests and the last pass no StyleChain, so there
 * only what the paragraph itself states can count; the others add a chain and check what styles,
 * document defaults and theme fonts contribute. The tests share only constant strings and can run
 * in any order.
 */
#include "dvn/core/headings_fix/needs_fix.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/style_chain.hpp"
#include "support/level_spec.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::XmlDocument;
using dvn::testing::level_spec;
using dvn::testing::parse_fragment;
using dvn::testing::W_PREFIXES;

// A paragraph with the properties `ppr` and one run with `rpr` ("-" for a
// run without w:rPr).
std::string para(const std::string& ppr, const std::string& rpr, const char* text = "正文") {
  std::string xml = "<w:p>";
  // An empty ppr leaves out w:pPr altogether, so para("", ...) stands for a paragraph without
  // properties, not for one with an empty w:pPr. The schema wants w:pPr first in the paragraph, so
  // it is written before the run.
  if (!ppr.empty()) xml += "<w:pPr>" + ppr + "</w:pPr>";
  xml += "<w:r>";
  // Only "-" drops w:rPr; an empty rpr would write an empty w:rPr element.
  if (rpr != "-") xml += "<w:rPr>" + rpr + "</w:rPr>";
  // The text and both property strings are pasted in unescaped, so callers must pass well-formed
  // XML, with & and < already written as entities.
  return xml + "<w:t>" + text + "</w:t></w:r></w:p>";
}

// Attributes only, meant to be pasted inside a w:rFonts tag after a blank. They leave out
// w:eastAsia, so a case can add its own Chinese font beside them. A case that needs another
// w:ascii or w:hAnsi must write the whole tag itself, since an attribute may not occur twice in
// one element.
const std::string kTnr =
    "w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"";

// One row of a table. The name and the requirement point at string literals, while the XML is an
// owned string because most rows build it at run time with para.
struct Case {
  const char* name;
  // The requirement as JSON text. The keys it leaves out matter as much as those it has: "{}" lets
  // an unformatted body run pass.
  const char* spec;
  std::string xml;
  // True means that the paragraph does not conform and has to be reformatted.
  bool expected;
};

// A requirement that names a size but no Latin font still asks for Times New Roman: the row
// without w:rFonts has the right size, 24, and fails on its Latin letters alone. Sizes are
// half-points and are compared as whole numbers, so "24" in the JSON equals 24, while w:val="24.0"
// fails.
TEST(ParaNeedsFix, Runs) {
  // Many rows come in pairs that differ in one detail, which shows what decides. The two ① rows,
  // for example, have the same first run in Times New Roman where Arial is asked for; followed by
  // Chinese text the mark passes, followed by "rosin" it fails. Likewise the text box rows differ
  // only in the properties of the inner run: the outer picture run has none in either and is not
  // blamed for the text inside it. Keep both halves when changing a row.
  const Case cases[] = {
      {"no run key: runs untested", "{}", para("", "-"), false},
      {"a run without properties", R"({"sz": 24})", para("", "-"), true},
      {"size and the default Latin font", R"({"sz": 24})",
       para("", "<w:rFonts " + kTnr + "/><w:sz w:val=\"24\"/>"), false},
      {"the Latin font in w:hAnsi alone", R"({"sz": 24})",
       para("", "<w:rFonts w:ascii=\"\" w:hAnsi=\"Times New Roman\"/><w:sz w:val=\"24\"/>"), false},
      {"no w:rFonts", R"({"sz": 24})", para("", "<w:sz w:val=\"24\"/>", "正文 Text"), true},
      {"another size", R"({"sz": "24"})", para("", "<w:rFonts " + kTnr + "/><w:sz w:val=\"21\"/>"),
       true},
      {"a size that is no whole number", R"({"sz": 24})",
       para("", "<w:rFonts " + kTnr + "/><w:sz w:val=\"24.0\"/>"), true},
      {"an unwritten size is not demanded", R"({"sz": "小四"})",
       para("", "<w:rFonts " + kTnr + "/>"), false},
      {"East-Asian font missing", R"({"zh_font": "宋体"})", para("", "<w:rFonts " + kTnr + "/>"),
       true},
      {"East-Asian font right", R"({"zh_font": "宋体"})",
       para("", "<w:rFonts w:eastAsia=\"宋体\" " + kTnr + "/>"), false},
      {"Latin font other than asked", R"({"en_font": "Arial"})",
       para("", "<w:rFonts " + kTnr + "/>", "正文 Text"), true},
      // The Latin font shows on Latin letters, digits and marks alone: a
      // run of Chinese text and its full-width marks passes it.
      {"Latin font other than asked, Chinese text", R"({"en_font": "Arial"})",
       para("", "<w:rFonts " + kTnr + "/>", "正文，「引」　文。"), false},
      {"Latin font other than asked, a digit", R"({"en_font": "Arial"})",
       para("", "<w:rFonts " + kTnr + "/>", "第1章"), true},
      // A mark that Chinese text shares with Western text (an ellipsis, a
      // dash, a curly quote, a ①) is Chinese punctuation after Chinese
      // text, in the run before it as in its own, and when it opens
      // Chinese text.
      {"curly quotes around Chinese text", R"({"en_font": "Arial"})",
       para("", "<w:rFonts " + kTnr + "/>", "\u201c正文\u201d"), false},
      {"a \u2460 run opening Chinese text", R"({"en_font": "Arial"})",
       "<w:p><w:r><w:rPr><w:rFonts " + kTnr +
           "/></w:rPr><w:t>\u2460</w:t></w:r>"
           "<w:r><w:rPr><w:rFonts w:ascii=\"Arial\"/></w:rPr><w:t> 酯化松香</w:t></w:r></w:p>",
       false},
      {"a \u2460 run opening Latin text", R"({"en_font": "Arial"})",
       "<w:p><w:r><w:rPr><w:rFonts " + kTnr +
           "/></w:rPr><w:t>\u2460</w:t></w:r>"
           "<w:r><w:rPr><w:rFonts w:ascii=\"Arial\"/></w:rPr><w:t> rosin</w:t></w:r></w:p>",
       true},
      {"an ellipsis run after Chinese text", R"({"en_font": "Arial"})",
       "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Arial\"/></w:rPr><w:t>此后内容略</w:t></w:r>"
       "<w:r><w:rPr><w:rFonts " +
           kTnr + "/></w:rPr><w:t>\u2026\u2026</w:t></w:r></w:p>",
       false},
      {"an ellipsis run after Latin text", R"({"en_font": "Arial"})",
       "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Arial\"/></w:rPr><w:t>et al</w:t></w:r>"
       "<w:r><w:rPr><w:rFonts " +
           kTnr + "/></w:rPr><w:t>\u2026</w:t></w:r></w:p>",
       true},
      // The runs that the writer leaves alone are not tested.
      {"only pictures, empty runs and references", R"({"zh_font": "黑体", "bold": true})",
       "<w:p><w:r><w:drawing/></w:r><w:r><w:t xml:space=\"preserve\">  </w:t></w:r>"
       "<w:r><w:commentReference w:id=\"0\"/></w:r></w:p>",
       false},
      {"a picture run whose text is a text box's", R"({"zh_font": "黑体"})",
       "<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:rPr><w:rFonts "
       "w:eastAsia=\"黑体\" " +
           kTnr +
           "/></w:rPr><w:t>框</w:t></w:r></w:p></w:txbxContent>"
           "</v:textbox></v:shape></w:pict></w:r></w:p>",
       false},
      {"the text box's own runs are tested", R"({"zh_font": "黑体"})",
       "<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>框</w:t></w:r>"
       "</w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>",
       true},
      {"a footnote number with text beside it", R"({"zh_font": "宋体"})",
       "<w:p><w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:footnoteRef/>"
       "<w:t>1</w:t></w:r></w:p>",
       false},
      {"a run in a hyperlink", R"({"zh_font": "宋体"})",
       "<w:p><w:hyperlink><w:r><w:t>链接</w:t></w:r></w:hyperlink></w:p>", true},
  };
  for (const Case& c : cases) {
    // The same fragment is parsed under each entry of W_PREFIXES, so the verdict must not hang on
    // one way of writing the namespace prefix.
    for (const char* prefix : W_PREFIXES) {
      // The trace names the row and the prefix, because all rows fail at the same EXPECT_EQ and
      // could not be told apart otherwise.
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      const XmlDocument doc = parse_fragment(c.xml, prefix);
      EXPECT_EQ(para_needs_fix(doc.root(), level_spec(c.spec)), c.expected);
    }
  }
}

// Lengths are compared in twips, a twentieth of a point, with a margin of 10 for hanging and left
// indents and 20 for spacing before and after; the rows sit on both sides of each limit.
// First-line characters are hundredths cut to a whole number: 2.3 times 100 is just under 230 in
// floating point, so 229 is what conforms.
TEST(ParaNeedsFix, ParagraphProperties) {
  // The requirements used with this run ask for size 21 too, which brings the run test in. With
  // the font and size right, only the indent can make those rows fail. Size 21 is 10.5 points or
  // 210 twips for a character, so two characters are 420, and a hanging indent of 400 is 20 off
  // and fails.
  const std::string kFive = "<w:rFonts " + kTnr + "/><w:sz w:val=\"21\"/>";
  // For centimetres, 0.74 comes to 420 twips (0.74 times 567 is 419.58), so 410 passes and 409
  // fails, and the left edge has to match as well as the hanging indent. Missing values are not
  // treated alike: a hanging indent of 0 is met by a paragraph with no w:ind, but a spacing before
  // of 0 is not met when w:before is missing. For line spacing, single with value 1 means 240 and
  // a missing w:lineRule reads as auto, while exact 20 means 400. After "6磅" the target is 120, so
  // 141 is one twip past the margin.
  const Case cases[] = {
      {"first line right", R"({"indent_chars": 2})", para("<w:ind w:firstLineChars=\"200\"/>", "-"),
       false},
      {"first line as text", R"({"indent_chars": "2"})",
       para("<w:ind w:firstLineChars=\"200\" w:firstLine=\"1\"/>", "-"), false},
      {"first line truncated as written", R"({"indent_chars": 2.3})",
       para("<w:ind w:firstLineChars=\"229\"/>", "-"), false},
      {"first line in twips only", R"({"indent_chars": 2})",
       para("<w:ind w:firstLine=\"480\"/>", "-"), true},
      {"first line and no paragraph properties", R"({"indent_chars": 2})", para("", "-"), true},
      {"type none and an empty w:ind", R"({"indent_type": "none"})", para("<w:ind/>", "-"), false},
      {"type none and a first-line indent", R"({"indent_type": "none"})",
       para("<w:ind w:firstLine=\"480\"/>", "-"), true},
      {"type none and a hanging indent", R"({"indent_type": "none"})",
       para("<w:ind w:left=\"420\" w:hanging=\"420\"/>", "-"), true},
      {"type none and a zero hanging indent", R"({"indent_type": "none"})",
       para("<w:ind w:left=\"0\" w:hanging=\"0\"/>", "-"), false},
      {"type none: the characters win over the twips", R"({"indent_type": "none"})",
       para("<w:ind w:firstLineChars=\"0\" w:firstLine=\"480\"/>", "-"), false},
      {"type none and the explicit zero", R"({"indent_type": "none"})",
       para("<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>", "-"), false},
      {"type none and no w:ind", R"({"indent_type": "none"})", para("<w:jc w:val=\"left\"/>", "-"),
       false},
      {"the number 0 and a left indent only", R"({"indent_chars": 0})",
       para("<w:ind w:left=\"0\"/>", "-"), false},
      {"the number 0 and a first-line indent", R"({"indent_chars": 0})",
       para("<w:ind w:firstLineChars=\"200\"/>", "-"), true},
      {"the text 0 asks for 0", R"({"indent_type": "first", "indent_chars": "0"})",
       para("<w:ind w:firstLineChars=\"0\"/>", "-"), false},
      {"hanging decides alone: hanging there",
       R"({"hanging_chars": 2, "indent_type": "first", "indent_chars": 2})",
       para("<w:ind w:leftChars=\"200\" w:hangingChars=\"200\"/>", "-"), false},
      {"hanging decides alone: first line there",
       R"({"hanging_chars": 2, "indent_type": "first", "indent_chars": 2})",
       para("<w:ind w:firstLineChars=\"200\"/>", "-"), true},
      // A hanging indent set in centimetres states twips alone: two
      // characters of 五号 come to 420.
      {"hanging in characters shown in twips", R"({"hanging_chars": 2, "sz": 21})",
       para("<w:ind w:left=\"420\" w:hanging=\"420\"/>", kFive), false},
      {"hanging in characters, twips beyond 10", R"({"hanging_chars": 2, "sz": 21})",
       para("<w:ind w:left=\"420\" w:hanging=\"400\"/>", kFive), true},
      {"hanging in characters, twips and no size", R"({"hanging_chars": 2})",
       para("<w:ind w:left=\"420\" w:hanging=\"420\"/>", "-"), true},
      {"hanging in characters: the characters win over the twips",
       R"({"hanging_chars": 2, "sz": 21})",
       para("<w:ind w:leftChars=\"100\" w:left=\"420\" w:hangingChars=\"100\" w:hanging=\"420\"/>",
            kFive),
       true},
      {"hanging 410 within 10", R"({"hanging_cm": 0.74})",
       para("<w:ind w:left=\"410\" w:hanging=\"410\"/>", "-"), false},
      {"hanging 409 beyond 10", R"({"hanging_cm": 0.74})",
       para("<w:ind w:left=\"420\" w:hanging=\"409\"/>", "-"), true},
      {"left 409 beyond 10", R"({"hanging_cm": 0.74})",
       para("<w:ind w:left=\"409\" w:hanging=\"420\"/>", "-"), true},
      {"hanging without left", R"({"hanging_cm": 0.74})", para("<w:ind w:hanging=\"420\"/>", "-"),
       true},
      // LibreOffice writes w:hanging="0" alone for no indent, and a profile
      // read from its styles asks for a hanging indent of 0: a w:ind that
      // leaves out the left edge or the hanging indent shows none of it.
      {"hanging 0 and a zero hanging alone", R"({"hanging_cm": 0})",
       para("<w:ind w:hanging=\"0\"/>", "-"), false},
      {"hanging 0 and no w:ind", R"({"hanging_cm": 0})", para("", "-"), false},
      {"hanging 0 and a first-line indent", R"({"hanging_cm": 0})",
       para("<w:ind w:firstLine=\"480\"/>", "-"), true},
      {"hanging 0 and a left indent", R"({"hanging_cm": 0})",
       para("<w:ind w:left=\"420\" w:hanging=\"0\"/>", "-"), true},
      {"hanging 0.5 expects 284: 294 within 10", R"({"hanging_cm": 0.5})",
       para("<w:ind w:left=\"284\" w:hanging=\"294\"/>", "-"), false},
      {"hanging 0.5 expects 284: 295 beyond", R"({"hanging_cm": 0.5})",
       para("<w:ind w:left=\"284\" w:hanging=\"295\"/>", "-"), true},
      {"alignment right", R"({"align": "居中"})", para("<w:jc w:val=\"center\"/>", "-"), false},
      {"alignment missing", R"({"align": "居中"})", para("", "-"), true},
      {"before 0 against 20", R"({"before_pt": 0})", para("<w:spacing w:before=\"20\"/>", "-"),
       false},
      {"before 0 against 21", R"({"before_pt": 0})", para("<w:spacing w:before=\"21\"/>", "-"),
       true},
      {"before 12.7 expects 240", R"({"before_pt": 12.7})",
       para("<w:spacing w:before=\"255\"/>", "-"), false},
      {"before missing", R"({"before_pt": 0})", para("<w:spacing w:after=\"0\"/>", "-"), true},
      {"after beyond 20", R"({"after_pt": "6磅"})", para("<w:spacing w:after=\"141\"/>", "-"),
       true},
      {"single: 240 without a rule", R"({"line_rule": "single", "line_val": 1})",
       para("<w:spacing w:line=\"240\"/>", "-"), false},
      {"single: 240 exact", R"({"line_rule": "single", "line_val": 1})",
       para("<w:spacing w:line=\"240\" w:lineRule=\"exact\"/>", "-"), true},
      {"single without a value asks for nothing", R"({"line_rule": "single"})", para("", "-"),
       false},
      {"exact 20 points", R"({"line_rule": "exact", "line_val": 20})",
       para("<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>", "-"), false},
      {"exact and no line", R"({"line_rule": "exact", "line_val": 20})",
       para("<w:spacing w:lineRule=\"exact\"/>", "-"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed with the default prefix only; the tables that loop over W_PREFIXES cover the other
    // prefixes.
    const XmlDocument doc = parse_fragment(c.xml);
    EXPECT_EQ(para_needs_fix(doc.root(), level_spec(c.spec)), c.expected);
  }
}

// Bold is judged over the whole paragraph rather than run by run: one bold run with visible text
// satisfies the requirement, while a bold run that holds only a blank does not count.
TEST(ParaNeedsFix, Bold) {
  // Every run with text in these rows carries the default Latin font, so an expected true can only
  // come from the bold setting.
  const std::string rpr = "<w:rFonts " + kTnr + "/>";
  // w:b is a switch: written without a value or with "on" it is on, with "0" it is off, so finding
  // the element is not enough.
  const Case cases[] = {
      {"a plain w:b", R"({"bold": true})", para("", rpr + "<w:b/>"), false},
      {"w:b off", R"({"bold": true})", para("", rpr + "<w:b w:val=\"0\"/>"), true},
      {"one bold text run is enough", R"({"bold": true})",
       "<w:p><w:r><w:rPr>" + rpr + "</w:rPr><w:t>a</w:t></w:r><w:r><w:rPr>" + rpr +
           "<w:b w:val=\"on\"/></w:rPr><w:t>b</w:t></w:r></w:p>",
       false},
      // Nothing the writer can make bold: passes, or it would be reformatted
      // on every fix.
      {"no text run", R"({"bold": true})", "<w:p><w:r><w:drawing/></w:r><w:r><w:t/></w:r></w:p>",
       false},
      {"bold only on a blank run", R"({"bold": true})",
       "<w:p><w:r><w:rPr>" + rpr + "</w:rPr><w:t>a</w:t></w:r><w:r><w:rPr>" + rpr +
           "<w:b/></w:rPr><w:t xml:space=\"preserve\"> </w:t></w:r></w:p>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument doc = parse_fragment(c.xml);
    EXPECT_EQ(para_needs_fix(doc.root(), level_spec(c.spec)), c.expected);
  }
}

// Styles as a Chinese thesis has them: Normal (the default) indents the
// first line by 2 characters, the built-in heading styles are bold, a
// character style is bold, a list style hangs.
const char* const kThesisStyles =
    "<w:styles><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"21\"/></w:rPr>"
    "</w:rPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:pPr>"
    "<w:ind w:firstLineChars=\"200\" w:firstLine=\"420\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:basedOn w:val=\"a\"/>"
    "<w:rPr><w:b/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Flat\"><w:basedOn w:val=\"a\"/><w:pPr>"
    "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/></w:pPr><w:rPr><w:b w:val=\"0\"/>"
    "</w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"List\"><w:pPr>"
    "<w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:rPr><w:b/></w:rPr></w:style>"
    "</w:styles>";

// What the styles show counts: a paragraph that inherits an indent or
// bold where the requirement says none needs the explicit zero or
// w:b w:val="0"; one whose styles show neither conforms without them.
TEST(NeedsFix, WhatTheStylesShow) {
  // Keep this document above the chain built from it: locals are destroyed in reverse order, so
  // the document outlives the chain.
  const XmlDocument styles = parse_fragment(kThesisStyles);
  const StyleChain chain(styles.root());
  const std::string rpr = "<w:rFonts " + kTnr + "/>";
  // Asks for no indent, which is the case where silence in the paragraph is not enough: the
  // default style here indents by 200 hundredths of a character, so an empty w:pPr still shows an
  // indent.
  const std::string none = R"({"indent_type": "none"})";
  // The font asked for is the one that rpr writes, which leaves bold as the only thing that can
  // fail.
  const std::string not_bold = R"({"en_font": "Times New Roman", "bold": false})";
  // One row with two verdicts, since the body test and the heading test must both take the
  // inherited properties into account.
  struct StyledCase {
    const char* name;
    std::string spec;
    std::string xml;
    bool body;     // para_needs_fix
    // Compared only when the paragraph names a style; for rows without w:pStyle the loop skips the
    // heading test and this value is not read.
    bool heading;  // heading_needs_fix with the paragraph's own style
  };
  // The nearest statement wins. Style 1 states no indent and takes the 200 of its base, so it
  // needs a fix; Flat has the same base but states 0 itself, so it passes. List has no base and
  // fails by its own hanging indent of 420. For bold, a w:b on the run overrides both the
  // paragraph style and the character style, so w:val="0" or "false" switches an inherited bold
  // off.
  const StyledCase cases[] = {
      {"no indent, Normal indents", none, para("", "-"), true, true},
      {"no indent, Normal named", none, para("<w:pStyle w:val=\"a\"/>", "-"), true, true},
      {"no indent, a heading based on Normal", none, para("<w:pStyle w:val=\"1\"/>", "-"), true,
       true},
      {"no indent, the explicit zero", none,
       para("<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>", "-"), false, false},
      {"no indent, a style with its own zero", none, para("<w:pStyle w:val=\"Flat\"/>", "-"), false,
       false},
      {"no indent, a hanging style", none, para("<w:pStyle w:val=\"List\"/>", "-"), true, true},
      {"the number 0, Normal indents", R"({"indent_chars": 0})", para("", "-"), true, true},
      {"an unknown style reads as the default paragraph style, as in Word", none,
       para("<w:pStyle w:val=\"Nowhere\"/>", "-"), true, true},
      {"not bold, bold from the paragraph style", not_bold, para("<w:pStyle w:val=\"1\"/>", rpr),
       true, true},
      {"not bold, w:b 0 over the style", not_bold,
       para("<w:pStyle w:val=\"1\"/>", rpr + "<w:b w:val=\"0\"/>"), false, false},
      {"not bold, a direct w:b", not_bold, para("", rpr + "<w:b/>"), true, true},
      {"not bold, bold from the character style", not_bold,
       para("", "<w:rStyle w:val=\"Strong\"/>" + rpr), true, true},
      {"not bold, the character style turned off", not_bold,
       para("", "<w:rStyle w:val=\"Strong\"/>" + rpr + "<w:b w:val=\"false\"/>"), false, false},
      {"not bold, nothing bold", not_bold, para("", rpr), false, false},
      {"not bold, a style not bold over a bold base", not_bold,
       para("<w:pStyle w:val=\"Flat\"/>", rpr), false, false},
  };
  for (const StyledCase& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument doc = parse_fragment(c.xml);
    EXPECT_EQ(para_needs_fix(doc.root(), level_spec(c.spec), chain), c.body);
    // The paragraph's own style is used as the target, so the heading test cannot fail for a wrong
    // style and the verdict rests on the indent or bold alone.
    const std::string target = cur_style_id(doc.root()).value_or("");
    // Without a w:pStyle there is no target to hand to the heading test.
    if (!target.empty()) {
      EXPECT_EQ(heading_needs_fix(doc.root(), level_spec(c.spec), target, chain), c.heading);
    }
    // Without the styles nothing is inherited.
    const bool direct = c.xml.find("<w:b/>") != std::string::npos;
    // With no chain, a row fails only if it has a direct bold. The search works because
    // switched-on bold is spelled exactly "<w:b/>" in this table and switched-off bold always has
    // a w:val; a new row with another spelling of bold would upset the expectation.
    EXPECT_EQ(para_needs_fix(doc.root(), level_spec(c.spec)), direct);
  }
}

// A theme attribute wins over the named font of its slot: Word shows the
// theme's font. Where the theme is unknown, the run does not conform, on
// the body and heading path; where the chain knows the theme, a body run
// conforms when the theme's font is the one asked for and its slot names
// that font too.
TEST(NeedsFix, ThemeFontsShowTheThemesFont) {
  const std::string style = "<w:pStyle w:val=\"Heading1\"/>";
  // Asks for both fonts, so a theme attribute on either the East Asian or the Latin side can
  // decide a row.
  const std::string spec = R"({"zh_font": "宋体", "en_font": "Times New Roman"})";
  // Built without any styles: the theme is all this chain adds, so a difference between the two
  // body checks comes from the theme alone.
  StyleChain themed;
  docxutils::ThemeFonts theme;
  // The minor fonts are the ones the requirement asks for and the major fonts are others. A row
  // with a minor theme attribute can therefore pass once the theme is known, while a row with a
  // major one fails either way.
  theme.minor_east_asia = "宋体";
  theme.major_east_asia = "等线";
  theme.minor_latin = "Times New Roman";
  theme.major_latin = "Calibri";
  themed.set_theme(theme);
  // Each row is judged twice, without and with the theme, as the same w:rFonts can fail in the
  // first case and pass in the second.
  struct ThemeCase {
    const char* name;
    std::string fonts;
    bool unknown;  // needs fix with no theme known
    bool known;    // needs fix with `theme`
  };
  // All rows name the right Latin font through kTnr, so they differ only in the East Asian name
  // and the theme attributes. With minorEastAsia the theme shows 宋体, the font asked for, yet the
  // row that names 楷体 still fails with the theme known, and so does the row with no name: the
  // shown font and the named font must both be right.
  const ThemeCase cases[] = {
      {"the names alone", "w:eastAsia=\"宋体\" " + kTnr, false, false},
      {"an East Asian theme", "w:eastAsia=\"宋体\" w:eastAsiaTheme=\"minorEastAsia\" " + kTnr, true,
       false},
      {"an East Asian theme of another font",
       "w:eastAsia=\"宋体\" w:eastAsiaTheme=\"majorEastAsia\" " + kTnr, true, true},
      {"an East Asian theme over another name",
       "w:eastAsia=\"楷体\" w:eastAsiaTheme=\"minorEastAsia\" " + kTnr, true, true},
      {"an East Asian theme without a name", "w:eastAsiaTheme=\"minorEastAsia\" " + kTnr, true,
       true},
      {"an ASCII theme", "w:eastAsia=\"宋体\" w:asciiTheme=\"minorHAnsi\" " + kTnr, true, false},
      {"an ASCII theme of another font", "w:eastAsia=\"宋体\" w:asciiTheme=\"majorHAnsi\" " + kTnr,
       true, true},
      {"a high ANSI theme", "w:eastAsia=\"宋体\" w:hAnsiTheme=\"minorHAnsi\" " + kTnr, true, false},
      {"a high ANSI theme of another font",
       "w:eastAsia=\"宋体\" w:hAnsiTheme=\"majorHAnsi\" " + kTnr, true, true},
      {"a hint is no theme", "w:eastAsia=\"宋体\" w:hint=\"eastAsia\" " + kTnr, false, false},
  };
  for (const ThemeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string rpr = "<w:rFonts " + c.fonts + "/>";
    // The text mixes Chinese and Latin letters on purpose: with Chinese text alone a wrong Latin
    // font would pass unnoticed.
    const XmlDocument body = parse_fragment(para("", rpr, "正文 Text"));
    EXPECT_EQ(para_needs_fix(body.root(), level_spec(spec)), c.unknown);
    EXPECT_EQ(para_needs_fix(body.root(), level_spec(spec), themed), c.known);
    // The digits of "1.1" play the same part here, bringing the Latin font into the heading test.
    const XmlDocument heading = parse_fragment(para(style, rpr, "1.1 绪论"));
    // Called without a chain, so the expected value is the one for an unknown theme.
    EXPECT_EQ(heading_needs_fix(heading.root(), level_spec(spec), "Heading1"), c.unknown);
  }
}

// Styles as a school's template has them: the document defaults name
// theme fonts; Normal (the default) gives the body its fonts, size, line
// spacing, first-line indent and alignment; heading 1 is based on it and
// centres, bolds and sets its own line spacing; a quotation style indents
// in twips alone; a list style hangs; an older style sets an exact line.
const char* const kTemplateStyles =
    "<w:styles><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" "
    "w:eastAsiaTheme=\"minorEastAsia\" w:hAnsiTheme=\"minorHAnsi\"/><w:sz w:val=\"21\"/></w:rPr>"
    "</w:rPrDefault><w:pPrDefault><w:pPr><w:jc w:val=\"left\"/></w:pPr></w:pPrDefault>"
    "</w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a0\"><w:name w:val=\"Normal\"/>"
    "<w:pPr><w:spacing w:line=\"360\" w:lineRule=\"auto\"/><w:ind w:firstLineChars=\"200\" "
    "w:firstLine=\"200\"/><w:jc w:val=\"both\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"Times New "
    "Roman\" w:eastAsia=\"宋体\" w:hAnsi=\"Times New Roman\"/><w:sz w:val=\"24\"/></w:rPr>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/>"
    "<w:basedOn w:val=\"a0\"/><w:pPr><w:spacing w:before=\"240\" w:line=\"400\" "
    "w:lineRule=\"exact\"/><w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/><w:jc "
    "w:val=\"center\"/><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:rFonts "
    "w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Quote\"><w:basedOn w:val=\"a0\"/><w:pPr>"
    "<w:ind w:firstLine=\"480\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"List\"><w:basedOn w:val=\"a0\"/><w:pPr>"
    "<w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Old\"><w:basedOn w:val=\"a0\"/><w:pPr>"
    "<w:spacing w:line=\"440\" w:lineRule=\"exact\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Plain\"><w:name w:val=\"Plain\"/></w:style>"
    "</w:styles>";

// A paragraph is judged by what it shows: what it does not state itself is
// what its style, the styles that style is based on and the document
// defaults give it. A template's own body text, set in its body style,
// conforms to the requirement read from that style.
// A case whose requirement is built in the test.
struct ChainCase {
  const char* name;
  // An owned string, so that many rows can take the same local requirement.
  std::string spec;
  std::string xml;
  bool expected;
};

// The rows start from a paragraph that states nothing and passes, then change one thing at a time:
// a property of the run, of the paragraph or of the style it names.
TEST(NeedsFix, WhatTheStyleChainGivesCounts) {
  const XmlDocument styles = parse_fragment(kTemplateStyles);
  const StyleChain chain(styles.root());
  // Repeats what the default style a0 states. With the rule auto, line_val is compared with w:line
  // as it stands, 360 against 360, unlike exact, where the value is in points.
  const std::string body =
      R"({"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24, "indent_type": "first",
          "indent_chars": 2, "align": "both", "line_rule": "auto", "line_val": 360})";
  // A w:rFonts that names no font. It must not hide the fonts of the style merely by being there.
  const std::string hint = "<w:rFonts w:hint=\"eastAsia\"/>";
  // Size 24 is 12 points or 240 twips, so two characters are 480 twips. Quote states 480 and
  // passes. A paragraph that states 420 fails, although the default style also gives 200 in
  // characters: twips stated nearer to the text replace the inherited characters, which would
  // otherwise win and let it pass. Plain has no base, so neither the fonts nor the size of a0
  // reach it. What is left are the theme fonts of the document defaults, and this chain has been
  // given no theme.
  const ChainCase cases[] = {
      {"Normal gives it all", body, para("", "-"), false},
      {"Normal named, a run with its hint alone", body, para("<w:pStyle w:val=\"a0\"/>", hint),
       false},
      {"a Latin font of the run's own", body, para("", "<w:rFonts w:ascii=\"宋体\"/>", "pH 值"),
       true},
      {"a Latin font of the run's own, Chinese text", body,
       para("", "<w:rFonts w:ascii=\"宋体\"/>"), false},
      {"a size of the run's own", body, para("", "<w:sz w:val=\"21\"/>"), true},
      {"the first line in twips alone, as many as two characters of the size", body,
       para("<w:pStyle w:val=\"Quote\"/>", "-"), false},
      {"the first line in twips alone, fewer", body, para("<w:ind w:firstLine=\"420\"/>", "-"),
       true},
      {"the paragraph's characters win over the style's", body,
       para("<w:ind w:firstLineChars=\"0\"/>", "-"), true},
      {"the paragraph's first line replaces the style's hanging indent", body,
       para("<w:pStyle w:val=\"List\"/><w:ind w:firstLine=\"480\"/>", "-"), false},
      {"the style's hanging indent", body, para("<w:pStyle w:val=\"List\"/>", "-"), true},
      {"a line spacing of the style's own", body, para("<w:pStyle w:val=\"Old\"/>", "-"), true},
      {"a style outside the chain of Normal gives no fonts", body,
       para("<w:pStyle w:val=\"Plain\"/>", "-"), true},
      {"an unknown style reads as Normal", body, para("<w:pStyle w:val=\"Nowhere\"/>", "-"), false},
      // An empty line shows no indent and no alignment; its line spacing
      // still sets its height.
      {"an empty line, aligned and indented otherwise", body,
       "<w:p><w:pPr><w:ind w:firstLineChars=\"0\"/><w:jc w:val=\"left\"/></w:pPr></w:p>", false},
      {"an empty line of another height", body,
       "<w:p><w:pPr><w:pStyle w:val=\"Old\"/></w:pPr></w:p>", true},
      {"the document defaults' theme font is no named font", R"({"zh_font": "宋体"})",
       para("<w:pStyle w:val=\"Plain\"/>", "-"), true},
      {"start is left", R"({"align": "left"})", para("<w:jc w:val=\"start\"/>", "-"), false},
      {"the defaults align left", R"({"align": "left"})", para("<w:pStyle w:val=\"Plain\"/>", "-"),
       false},
      {"bold by the style", R"({"bold": true})", para("<w:pStyle w:val=\"1\"/>", "-"), false},
      {"not bold by the style", R"({"bold": true})", para("", "-"), true},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument doc = parse_fragment(c.xml);
    // The chain is passed here; without it the first row would fail for want of size, indent and
    // alignment.
    EXPECT_EQ(para_needs_fix(doc.root(), level_spec(c.spec), chain), c.expected);
  }
}

// The heading test passes a heading whose style shows its line spacing and
// bold; the size asked for in characters' twips is the heading's own.
TEST(HeadingNeedsFix, LineSpacingAndBoldMayComeFromTheStyle) {
  const XmlDocument styles = parse_fragment(kTemplateStyles);
  const StyleChain chain(styles.root());
  // Matches style 1 of the template: 20 points exact are the 400 twips in its w:line, and its
  // size, font, alignment and bold are the ones asked for.
  const std::string h1 =
      R"({"zh_font": "黑体", "sz": 32, "bold": true, "align": "center",
          "line_rule": "exact", "line_val": 20, "indent_chars": 0})";
  const std::string style = "<w:pStyle w:val=\"1\"/>";
  // The failing rows show both directions. Either the paragraph or its run overrides what the
  // style gives, as 360 auto does over the style's 400 exact, or the requirement itself asks for
  // something that the style does not show.
  const ChainCase cases[] = {
      {"the style gives it all", h1, para(style, "-"), false},
      {"a run with its hint alone", h1, para(style, "<w:rFonts w:hint=\"eastAsia\"/>"), false},
      {"bold turned off on the run", h1, para(style, "<w:b w:val=\"0\"/>"), true},
      {"a line spacing of the paragraph's own", h1,
       para(style + "<w:spacing w:line=\"360\" w:lineRule=\"auto\"/>", "-"), true},
      {"another line spacing asked for", R"({"line_rule": "auto", "line_val": 360})",
       para(style, "-"), true},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument doc = parse_fragment(c.xml);
    // The target is the style that every row names, so a wrong style is never the reason for a
    // failure.
    EXPECT_EQ(heading_needs_fix(doc.root(), level_spec(c.spec), "1", chain), c.expected);
    // Without the styles the line spacing and bold are not shown.
    EXPECT_TRUE(heading_needs_fix(doc.root(), level_spec(c.spec), "1"));
  }
}

// A heading is judged more leniently than body text: fonts, size, alignment and spacing before may
// be left unstated and fail only when stated differently. Line spacing and bold are the exceptions
// and must be shown, so with no chain they have to be written in the heading itself. The style
// must be the target even when the requirement is "{}".
TEST(HeadingNeedsFix, ExplicitPropertiesMustNotConflict) {
  const std::string style = "<w:pStyle w:val=\"Heading1\"/>";
  // The default Latin font applies here too: Arial fails on "1.1 绪论" because of the digits and
  // passes on "绪论" alone. A size of "小三" gives no number to compare with, so a stated size of 30
  // counts as a conflict. A spacing before of 24 points is 480 twips, which makes 600 fail. The
  // last row keeps a hanging indent of 1 against a first line of two characters to show that the
  // heading test ignores a plain indent requirement.
  const Case cases[] = {
      {"style and no run properties", R"({"zh_font": "黑体"})", para(style, "-"), false},
      {"no style", R"({"zh_font": "黑体"})", para("", "-"), true},
      {"no paragraph properties at all", "{}", "<w:p><w:r><w:t>x</w:t></w:r></w:p>", true},
      {"another style", "{}", para("<w:pStyle w:val=\"Heading2\"/>", "-"), true},
      {"East-Asian font other", R"({"zh_font": "黑体"})",
       para(style, "<w:rFonts w:eastAsia=\"宋体\"/>"), true},
      {"Latin font other than the default", R"({"zh_font": "黑体"})",
       para(style, "<w:rFonts w:ascii=\"Arial\"/>", "1.1 绪论"), true},
      {"Latin font other than the default, Chinese text", R"({"zh_font": "黑体"})",
       para(style, "<w:rFonts w:ascii=\"Arial\"/>", "绪论"), false},
      {"no Latin font", R"({"zh_font": "黑体"})", para(style, "<w:rFonts w:eastAsia=\"黑体\"/>"),
       false},
      {"size other", R"({"sz": 32})", para(style, "<w:sz w:val=\"30\"/>"), true},
      {"size right as text", R"({"sz": "32"})", para(style, "<w:sz w:val=\"32\"/>"), false},
      {"an unreadable size: any explicit size conflicts", R"({"sz": "小三"})",
       para(style, "<w:sz w:val=\"30\"/>"), true},
      {"bold asked, only w:b 0", R"({"bold": true})", para(style, "<w:b w:val=\"0\"/>"), true},
      {"bold asked, a plain w:b", R"({"bold": true})", para(style, "<w:b/>"), false},
      {"bold from the style alone", R"({"bold": true})", para(style, "-"), true},
      {"bold and no text run", R"({"bold": true})",
       "<w:p><w:pPr>" + style + "</w:pPr><w:r><w:drawing/></w:r></w:p>", false},
      {"alignment missing passes", R"({"align": "center"})", para(style, "-"), false},
      {"alignment other", R"({"align": "center"})", para(style + "<w:jc w:val=\"left\"/>", "-"),
       true},
      {"before missing passes", R"({"before_pt": 24})", para(style, "-"), false},
      {"before off", R"({"before_pt": 24})", para(style + "<w:spacing w:before=\"600\"/>", "-"),
       true},
      {"line spacing missing", R"({"line_rule": "exact", "line_val": 20})", para(style, "-"), true},
      {"line spacing as written", R"({"line_rule": "exact", "line_val": 20})",
       para(style + "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>", "-"), false},
      {"indentation is not tested", R"({"indent_chars": 2})",
       para(style + "<w:ind w:hanging=\"1\"/>", "-"), false},
  };
  for (const Case& c : cases) {
    for (const char* prefix : W_PREFIXES) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      const XmlDocument doc = parse_fragment(c.xml, prefix);
      // No chain is given, so Heading1 is only a name to compare with w:pStyle; nothing is known
      // of what that style looks like.
      EXPECT_EQ(heading_needs_fix(doc.root(), level_spec(c.spec), "Heading1"), c.expected);
    }
  }
}

}  // namespace
}  // namespace dvn::headings_fix
