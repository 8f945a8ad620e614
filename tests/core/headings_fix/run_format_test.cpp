/*
 * Pins what the run writer does to the w:rPr of a paragraph's runs when a level asks for fonts,
 * bold or size. The writer tests parse a small fragment, let format_runs or set_run_rpr edit the
 * tree in place, and read the same tree back; where it is compared whole, a property that should
 * survive is checked along with those written. The requirement is JSON turned into a LevelSpec,
 * which can be made into a RunFormat first. The last two tests look at the helpers that pick the
 * Latin font and recognise picture runs.
 */
#include "dvn/core/headings_fix/run_format.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dvn/core/docxutils/xml.hpp"
#include "support/level_spec.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using docxutils::XmlDocument;
using dvn::testing::level_spec;
using dvn::testing::parse_fragment;
using dvn::testing::W_PREFIXES;

// One before-and-after pair: spec is the level's requirement as JSON, before and after are XML
// spelled with the w prefix. Where the two are equal, the case demands that nothing is touched.
struct Case {
  const char* name;
  const char* spec;
  const char* before;
  const char* after;
};

// Runs a case once per namespace prefix. The fragment is parsed anew each time because format_runs
// changes the tree it is given. The after text keeps the w prefix whichever one the tree uses, so
// the writer and the comparison must both go by namespace and not by spelling.
void expect_format_runs(const Case& c) {
  for (const char* prefix : W_PREFIXES) {
    SCOPED_TRACE(std::string(c.name) + " / " + prefix);
    XmlDocument doc = parse_fragment(c.before, prefix);
    format_runs(doc.root(), level_spec(c.spec));
    EXPECT_XML_EQ(c.after, doc.root());
  }
}

// Once a level asks for one run property, the governed ones are cleared and rebuilt together:
// w:rFonts, w:sz and w:szCs go even if the level gives no value for them, and the three Latin
// slots are filled, with Times New Roman where there is no usable en_font. Bold true alone
// therefore still adds w:rFonts. The exception is w:b, which stays when the level says nothing of
// bold.
TEST(FormatRuns, WritesTheFourGovernedProperties) {
  // In the bold false case w:b and the size 28 go, 宋体 fills eastAsia, and neither bold nor size is
  // written back, so the style decides both. WordprocessingML fixes the order of the children of
  // w:rPr, which is why w:rFonts lands after w:rStyle and before w:b, and w:rPrChange stays last.
  // The w:b inside w:rPrChange records earlier formatting and must survive the removal of the
  // duplicates outside it.
  const Case cases[] = {
      {"every key", R"({"zh_font": "黑体", "en_font": "Arial", "bold": true, "sz": 32})",
       "<w:p><w:r><w:t>绪论</w:t></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"黑体\" w:ascii=\"Arial\" w:hAnsi=\"Arial\" "
       "w:cs=\"Arial\"/><w:b/><w:sz w:val=\"32\"/><w:szCs w:val=\"32\"/></w:rPr>"
       "<w:t>绪论</w:t></w:r></w:p>"},
      // Bold that nothing asks about marks a term or a symbol: it stays.
      {"size alone: the old fonts go, the style governs them; the hint and bold stay",
       R"({"sz": 24})",
       "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\" w:hint=\"eastAsia\"/><w:b/></w:rPr>"
       "<w:t>正文</w:t></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
       "w:cs=\"Times New Roman\" w:hint=\"eastAsia\"/><w:b/><w:sz w:val=\"24\"/><w:szCs "
       "w:val=\"24\"/></w:rPr>"
       "<w:t>正文</w:t></w:r></w:p>"},
      {"bold false with a font: a bold run loses its w:b", R"({"zh_font": "宋体", "bold": false})",
       "<w:p><w:r><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr><w:t>x</w:t></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\" w:ascii=\"Times New Roman\" "
       "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/></w:rPr><w:t>x</w:t></w:r></w:p>"},
      {"theme fonts go with the slots written, the hint stays",
       R"({"zh_font": "宋体", "en_font": "Times New Roman"})",
       "<w:p><w:r><w:rPr><w:rFonts w:hint=\"eastAsia\" w:asciiTheme=\"minorHAnsi\" "
       "w:eastAsiaTheme=\"minorEastAsia\" w:hAnsiTheme=\"minorHAnsi\" w:cstheme=\"minorBidi\" "
       "w:ascii=\"Calibri\" w:eastAsia=\"宋体\"/></w:rPr><w:t>“引文”</w:t></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\" w:ascii=\"Times New Roman\" "
       "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\" w:hint=\"eastAsia\"/></w:rPr>"
       "<w:t>“引文”</w:t></w:r></w:p>"},
      {"a Chinese Latin font is written as the default", R"({"en_font": "宋体"})",
       "<w:p><w:r><w:t>x</w:t></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
       "w:cs=\"Times New Roman\"/></w:rPr><w:t>x</w:t></w:r></w:p>"},
      // Every other property keeps its place: a character style, the
      // superscript of a citation mark, hidden text, complex-script bold.
      {"properties the writer does not govern stay where they are",
       R"({"zh_font": "黑体", "sz": 24})",
       "<w:p><w:r><w:rPr><w:rStyle w:val=\"Cite\"/><w:rFonts w:ascii=\"Arial\"/><w:b/><w:bCs/>"
       "<w:i/><w:strike/><w:vanish/><w:color w:val=\"FF0000\"/><w:sz w:val=\"18\"/>"
       "<w:szCs w:val=\"18\"/><w:highlight w:val=\"yellow\"/><w:u w:val=\"single\"/>"
       "<w:vertAlign w:val=\"superscript\"/><w:lang w:val=\"en-US\"/></w:rPr><w:t>[1]</w:t></w:r>"
       "</w:p>",
       "<w:p><w:r><w:rPr><w:rStyle w:val=\"Cite\"/><w:rFonts w:eastAsia=\"黑体\" "
       "w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
       "<w:b/><w:bCs/><w:i/><w:strike/><w:vanish/><w:color w:val=\"FF0000\"/><w:sz w:val=\"24\"/>"
       "<w:szCs w:val=\"24\"/><w:highlight w:val=\"yellow\"/><w:u w:val=\"single\"/>"
       "<w:vertAlign w:val=\"superscript\"/><w:lang w:val=\"en-US\"/></w:rPr><w:t>[1]</w:t></w:r>"
       "</w:p>"},
      {"duplicates of a governed property all go, the revision record stays last",
       R"({"bold": true})",
       "<w:p><w:r><w:rPr><w:b w:val=\"0\"/><w:b/><w:rPrChange w:id=\"1\"><w:rPr><w:b/></w:rPr>"
       "</w:rPrChange></w:rPr><w:t>x</w:t></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
       "w:cs=\"Times New Roman\"/><w:b/><w:rPrChange w:id=\"1\"><w:rPr><w:b/></w:rPr>"
       "</w:rPrChange></w:rPr><w:t>x</w:t></w:r></w:p>"},
      {"runs in hyperlinks, fields and insertions; a new w:rPr comes first",
       R"({"zh_font": "宋体"})",
       "<w:p><w:hyperlink><w:r><w:tab/><w:t>a</w:t></w:r></w:hyperlink>"
       "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple>"
       "<w:ins w:id=\"2\"><w:r><w:t>b</w:t></w:r></w:ins></w:p>",
       "<w:p><w:hyperlink><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\" w:ascii=\"Times New Roman\" "
       "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/></w:rPr><w:tab/><w:t>a</w:t></w:r>"
       "</w:hyperlink><w:fldSimple w:instr=\" PAGE \"><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\" "
       "w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
       "</w:rPr><w:t>1</w:t></w:r></w:fldSimple><w:ins w:id=\"2\"><w:r><w:rPr><w:rFonts "
       "w:eastAsia=\"宋体\" w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
       "w:cs=\"Times New Roman\"/></w:rPr><w:t>b</w:t></w:r></w:ins></w:p>"},
      // A converted thesis names its fonts with alternates, and an older
      // profile took the template's values whole: the first family is
      // written.
      {"fonts with alternates: the first family is written",
       R"({"zh_font": "宋体;SimSun", "en_font": "Times New Roman;Times"})",
       "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman;Times\" "
       "w:eastAsia=\"宋体;SimSun\" w:hAnsi=\"Times New Roman;Times\"/></w:rPr><w:t>x</w:t></w:r>"
       "</w:p>",
       "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\" w:ascii=\"Times New Roman\" "
       "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/></w:rPr><w:t>x</w:t></w:r></w:p>"},
      {"a requirement of no family writes no East Asian font", R"({"zh_font": "；SimSun"})",
       "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体;SimSun\"/></w:rPr><w:t>x</w:t></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
       "w:cs=\"Times New Roman\"/></w:rPr><w:t>x</w:t></w:r></w:p>"},
  };
  // The last two cases turn on the first family of a list. 宋体;SimSun gives 宋体, but ；SimSun, split
  // at its full-width semicolon, starts with an empty family: the old eastAsia goes and none
  // replaces it, though the text still counts as a request and the Latin slots are written.
  for (const Case& c : cases) expect_format_runs(c);

  // A heading's bold is its style's: where the writer governs bold whole,
  // a run's own w:b goes although the level asks nothing of bold.
  const char* const bold_run = "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>绪论</w:t></w:r></w:p>";
  // Converting the level first lets a caller adjust the settings before the writer applies them;
  // format_runs takes either form.
  RunFormat heading = run_format(level_spec(R"({"zh_font": "黑体"})"));
  // Levels without a bold key left w:b in place in the cases above; this flag turns that into
  // removal. As the level gives no bold value, nothing is written back and the run takes its
  // weight from its style.
  heading.governs_bold = true;
  XmlDocument doc = parse_fragment(bold_run);
  format_runs(doc.root(), heading);
  EXPECT_XML_EQ(
      "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"黑体\" w:ascii=\"Times New Roman\" "
      "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/></w:rPr><w:t>绪论</w:t></w:r></w:p>",
      doc.root());
}

// The number at the start of sz is taken and its fraction dropped: 20磅 gives 20 and 21.5 gives 21.
// A size name such as 小四, zero, a negative number or one as large as 1e300 gives no size.
TEST(FormatRuns, SizeIsReadAsANumberAndWrittenOnlyAboveZero) {
  struct SizeCase {
    const char* spec;
    const char* size;  // nullptr: no w:sz and w:szCs
  };
  // Zero is paired with a zh_font because, alone, it asks for nothing and would leave the run as
  // it was, old size included. The other unusable values stand alone and still set the writer
  // going.
  const SizeCase cases[] = {
      {R"({"sz": 24})", "24"},        {R"({"sz": "24"})", "24"},
      {R"({"sz": "20磅"})", "20"},    {R"({"sz": 21.5})", "21"},
      {R"({"sz": "小四"})", nullptr}, {R"({"zh_font": "宋体", "sz": 0})", nullptr},
      {R"({"sz": -4})", nullptr},     {R"({"sz": 1e300})", nullptr},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.spec);
    // The old size of 30 tells a cleared size from one left behind: where the new value is
    // unusable, w:sz must be gone and not still say 30.
    XmlDocument doc = parse_fragment(
        "<w:p><w:r><w:rPr><w:sz w:val=\"30\"/></w:rPr><w:t>x</w:t>"
        "</w:r></w:p>");
    format_runs(doc.root(), level_spec(c.spec));
    const pugi::xml_node rpr = docxutils::first_descendant(doc.root(), docxutils::WR + "rPr");
    const pugi::xml_node sz = docxutils::child(rpr, docxutils::WR + "sz");
    const pugi::xml_node sz_cs = docxutils::child(rpr, docxutils::WR + "szCs");
    if (c.size == nullptr) {
      EXPECT_FALSE(sz);
      EXPECT_FALSE(sz_cs);
    } else {
      // Both sizes are written with the same value, although the run had no w:szCs before.
      EXPECT_EQ(docxutils::attr(sz, docxutils::WR + "val"), c.size);
      EXPECT_EQ(docxutils::attr(sz_cs, docxutils::WR + "val"), c.size);
    }
    // Fonts come out in each case, which shows that the writer ran even where it wrote no size.
    EXPECT_TRUE(docxutils::child(rpr, docxutils::WR + "rFonts"));
  }
}

TEST(FormatRuns, LeavesRunsAlone) {
  // Bold false by itself is no request, so the run keeps its w:b; beside a font, as in the first
  // test, the same value removes it. An empty font and a size of zero ask for nothing either, and
  // align is not a run property.
  const char* const untouched[] = {
      // A requirement that asks for no run property.
      "{}",
      R"({"bold": false})",
      R"({"zh_font": "", "sz": 0, "align": "center"})",
  };
  // The w:b would vanish if bold false were applied by itself, and any request taken up would add
  // w:rFonts, so either mistake shows in the comparison.
  const char* const paragraph =
      "<w:p><w:r><w:rPr><w:b/><w:vertAlign w:val=\"superscript\"/></w:rPr><w:t>x</w:t></w:r></w:p>";
  for (const char* spec : untouched) {
    SCOPED_TRACE(spec);
    XmlDocument doc = parse_fragment(paragraph);
    format_runs(doc.root(), level_spec(spec));
    EXPECT_XML_EQ(paragraph, doc.root());
  }

  // Pictures (also beside text), comment anchors and note numbers keep
  // their properties; the runs of a text box are written.
  const char* const spec = R"({"zh_font": "黑体", "sz": 24})";
  // A run that holds a picture or a comment or note reference is passed over whole, even with text
  // beside it: w:noProof stays and no w:rFonts appears. Passing it over must not end the walk
  // below it, though. In the text box case the outer run holds w:pict and keeps its properties,
  // while the run inside w:txbxContent gets 黑体 and size 24.
  const Case cases[] = {
      {"a picture with text beside it", spec,
       "<w:p><w:r><w:rPr><w:noProof/></w:rPr><w:t>图</w:t><w:drawing><wp:inline/></w:drawing>"
       "</w:r></w:p>",
       "<w:p><w:r><w:rPr><w:noProof/></w:rPr><w:t>图</w:t><w:drawing><wp:inline/></w:drawing>"
       "</w:r></w:p>"},
      {"a VML picture inside a markup-compatibility choice", spec,
       "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing/></mc:Choice>"
       "<mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent></w:r></w:p>",
       "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing/></mc:Choice>"
       "<mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent></w:r></w:p>"},
      {"comment, footnote and endnote references", spec,
       "<w:p><w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr>"
       "<w:commentReference w:id=\"0\"/></w:r>"
       "<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:footnoteReference w:id=\"1\"/>"
       "</w:r><w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>"
       "<w:endnoteReference w:id=\"2\"/></w:r><w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/>"
       "</w:rPr><w:footnoteRef/></w:r><w:r><w:endnoteRef/></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr>"
       "<w:commentReference w:id=\"0\"/></w:r>"
       "<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:footnoteReference w:id=\"1\"/>"
       "</w:r><w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>"
       "<w:endnoteReference w:id=\"2\"/></w:r><w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/>"
       "</w:rPr><w:footnoteRef/></w:r><w:r><w:endnoteRef/></w:r></w:p>"},
      {"a text box: its runs are written, the run of the shape is not", spec,
       "<w:p><w:r><w:rPr><w:noProof/></w:rPr><w:pict><v:shape><v:textbox><w:txbxContent><w:p>"
       "<w:r><w:t>框</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>",
       "<w:p><w:r><w:rPr><w:noProof/></w:rPr><w:pict><v:shape><v:textbox><w:txbxContent><w:p>"
       "<w:r><w:rPr><w:rFonts w:eastAsia=\"黑体\" w:ascii=\"Times New Roman\" "
       "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/><w:sz w:val=\"24\"/>"
       "<w:szCs w:val=\"24\"/></w:rPr><w:t>框</w:t></w:r></w:p></w:txbxContent></v:textbox>"
       "</v:shape></w:pict></w:r></w:p>"},
  };
  for (const Case& c : cases) expect_format_runs(c);
}

// format_runs takes a paragraph and picks its runs; set_run_rpr takes one run and writes it
// whatever it holds. A caller that goes run by run must therefore sort out pictures and references
// itself.
TEST(SetRunRpr, WritesOneRunAndRefusesOtherElements) {
  XmlDocument run = parse_fragment("<w:r><w:commentReference w:id=\"0\"/></w:r>");
  // The reference test is the paragraph walk's; one run asked for by
  // itself is written.
  set_run_rpr(run.root(), level_spec(R"({"bold": true})"));
  // The new w:rPr goes in front of the reference, because it has to be the first child of its run.
  EXPECT_XML_EQ(
      "<w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
      "w:cs=\"Times New Roman\"/><w:b/></w:rPr><w:commentReference w:id=\"0\"/></w:r>",
      run.root());

  XmlDocument p = parse_fragment("<w:p><w:r><w:t>x</w:t></w:r></w:p>");
  // Each function is handed the element the other one takes, and both must throw.
  EXPECT_THROW(set_run_rpr(p.root(), level_spec(R"({"bold": true})")), docxutils::XmlError);
  EXPECT_THROW(format_runs(docxutils::first_descendant(p.root(), docxutils::WR + "r"),
                           level_spec(R"({"bold": true})")),
               docxutils::XmlError);
  // The kind of element is tested before anything is written, so the tree is still as parsed after
  // both throws.
  EXPECT_XML_EQ("<w:p><w:r><w:t>x</w:t></w:r></w:p>", p.root());
}

// The Latin font is the first family of en_font, unless that is empty or a Chinese font; then it
// is Times New Roman. A Chinese font passes only where it equals the first family of zh_font.
TEST(EffEn, KeepsALatinFontOrTheChineseFontAskedForAndReplacesTheRest) {
  struct EnCase {
    const char* spec;
    const char* expected;
  };
  // Blanks are trimmed only when a list is split: " Arial " has no separator and keeps them, while
  // " Arial ,Helvetica" is cut at the comma and gives Arial. Later families are not tried, so
  // ";Arial" and "SimSun;Arial" both give the default. 黑体 matches a zh_font of 黑体;SimHei by its
  // first family, but 宋体 beside 黑体 is replaced. A null or a number counts as no font.
  const EnCase cases[] = {
      {R"({"en_font": "Arial"})", "Arial"},
      {R"({"en_font": " Arial "})", " Arial "},  // not trimmed
      {R"({"en_font": "宋体"})", "Times New Roman"},
      {R"({"en_font": "SimSun"})", "Times New Roman"},
      // A school that sets its headings in 黑体 throughout, numbers too.
      {R"({"zh_font": "黑体", "en_font": "黑体"})", "黑体"},
      {R"({"zh_font": "黑体;SimHei", "en_font": "黑体"})", "黑体"},
      {R"({"zh_font": "黑体", "en_font": "宋体"})", "Times New Roman"},
      {R"({"zh_font": "", "en_font": "宋体"})", "Times New Roman"},
      {R"({"en_font": "Arial;Helvetica"})", "Arial"},
      {R"({"en_font": " Arial ,Helvetica"})", "Arial"},
      {R"({"en_font": "SimSun;Arial"})", "Times New Roman"},
      {R"({"en_font": "Arial;SimSun"})", "Arial"},
      {R"({"en_font": ";Arial"})", "Times New Roman"},
      {R"({"en_font": ""})", "Times New Roman"},
      {R"({"en_font": null})", "Times New Roman"},
      {R"({"en_font": 3})", "Times New Roman"},
      {"{}", "Times New Roman"},
  };
  for (const EnCase& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(eff_en(level_spec(c.spec)), c.expected);
  }
}

// The search is for elements through the whole depth of the run: a w:drawing wrapped in
// mc:AlternateContent counts, the word "drawing" as text does not.
TEST(RunHasImage, DrawingOrVmlAtAnyDepth) {
  struct ImageCase {
    const char* xml;
    bool image;
  };
  const ImageCase cases[] = {
      {"<w:r><w:drawing/></w:r>", true},
      {"<w:r><w:pict/></w:r>", true},
      {"<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing/></mc:Choice>"
       "</mc:AlternateContent></w:r>",
       true},
      {"<w:r><w:t>drawing</w:t></w:r>", false},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.xml);
    const XmlDocument doc = parse_fragment(c.xml);
    EXPECT_EQ(run_has_image(doc.root()), c.image);
    // None of these runs holds a comment or note reference, so the picture alone decides and the
    // two answers must agree.
    EXPECT_EQ(run_left_alone(doc.root()), c.image);
  }
}

}  // namespace
}  // namespace dvn::headings_fix
