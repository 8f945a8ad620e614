/*
 * Checks what a paragraph and its runs look like once styles, list levels, theme fonts, section
 * grid and direct formatting have been laid over one another. Small helpers build fragments of
 * WordprocessingML, LookDoc turns them into a document, and its paragraph() returns a
 * ShownParagraph whose fields are compared with literal numbers. Each test builds its own
 * documents, so no state passes between tests. The last test takes the longer way, through a
 * written docx file, a Package and a Look, to cover values read from the package's own parts.
 */
#include "dvn/core/docxutils/shown.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/docxutils/list_label_cases.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"
#include "support/look_doc.hpp"
#include "support/temp_dir.hpp"

namespace dvn::docxutils {
namespace {

namespace lc = dvn::testing::list_cases;
using dvn::testing::LookDoc;
using dvn::testing::NORMAL_12;
using profile::Align;
using profile::AutoLines;
using profile::LineSpacing;

// A list whose level 0 indents as `ppr` says, as list instance 1: the
// content of a w:numbering.
std::string list_with(std::string_view ppr) {
  // The abstract list has id 0 and the instance that paragraphs name has id 1, so a numbered
  // paragraph needs lc::num_pr(1). The definition comes before the instance, the order a
  // w:numbering part requires.
  return lc::abstract_num(
             0, lc::lvl(0, "decimal", "%1.", "<w:pPr>" + std::string(ppr) + "</w:pPr>", "")) +
         lc::num(1, 0);
}

// An empty `based_on` leaves w:basedOn out altogether, which makes the style the root of its
// chain. `inner` is pasted in unescaped after it, so it must be well-formed XML, such as a w:pPr
// followed by a w:rPr.
std::string para_style(std::string_view id, std::string_view based_on, std::string_view inner) {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + std::string(id) + "\">" +
         (based_on.empty() ? std::string()
                           : "<w:basedOn w:val=\"" + std::string(based_on) + "\"/>") +
         std::string(inner) + "</w:style>";
}

// Both arguments go into the XML as they are, so text with markup characters would have to be
// escaped by the caller. The default text gives the paragraph one run of Chinese characters.
std::string p(std::string_view ppr, std::string_view text = "正文内容") {
  return "<w:p><w:pPr>" + std::string(ppr) + "</w:pPr><w:r><w:t xml:space=\"preserve\">" +
         std::string(text) + "</w:t></w:r></w:p>";
}

// Word's precedence of the first-line indent: which level states it, and in
// which unit. At 12 points a character is 240 twips.
TEST(Shown, TheFirstLineIndentAsWordResolvesIt) {
  // One row of the table: the styles, the paragraph's own properties and the numbering that go in,
  // then the indent that must come out. The same first line is expected in both units, so a row
  // also checks the conversion between them.
  struct Case {
    const char* what;
    std::string styles;
    std::string ppr;
    std::string numbering;
    // Hundredths of a character, as in w:firstLineChars: 200 is two characters. A negative number
    // is a hanging indent.
    std::int64_t chars;
    std::int64_t twips;
    // True where the winning indent was stated in characters. Where it is false, `chars` is worked
    // out from the twips.
    bool in_chars;
    // The default lets rows that expect no left indent leave the number out.
    std::int64_t left_twips = 0;
  };
  // w:sz counts half-points, so 24 is 12 points, or 240 twips a character, and the 200 hundredths
  // stated here come to 480 twips.
  const std::string indenting_normal =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
      "<w:pPr><w:ind w:firstLineChars=\"200\"/></w:pPr><w:rPr><w:sz w:val=\"24\"/></w:rPr>"
      "</w:style>";
  const std::string normal(NORMAL_12);
  // Twips become characters by 100 / 240: 420 gives 175, 360 gives 150 and 480 gives 200. In the
  // row with a list style's own left of 0, three levels state a first line: the list level -360,
  // the style 200 and the paragraph 480. The paragraph wins with 480, while the left indent is the
  // style's 0 and not the list's 840, so a stated 0 must be kept apart from nothing stated.
  const Case cases[] = {
      {"nothing stated", normal, "", "", 0, 0, false},
      {"the default style's characters", indenting_normal, "", "", 200, 480, true},
      {"characters through w:basedOn", indenting_normal + para_style("b", "a", ""),
       "<w:pStyle w:val=\"b\"/>", "", 200, 480, true},
      {"a style the document lacks is the default style", indenting_normal,
       "<w:pStyle w:val=\"gone\"/>", "", 200, 480, true},
      // The trap of an indenting Normal: twips of 0 written over it leave
      // its characters to show.
      {"twips of 0 over characters", indenting_normal, "<w:ind w:firstLine=\"0\"/>", "", 200, 480,
       true},
      {"characters of 0 give way to the twips", indenting_normal,
       "<w:ind w:firstLineChars=\"0\" w:firstLine=\"420\"/>", "", 175, 420, false},
      {"both units agreeing", normal, "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/>", "",
       200, 480, true},
      {"hanging in characters is a negative first line", normal,
       "<w:ind w:left=\"480\" w:hangingChars=\"200\" w:hanging=\"480\"/>", "", -200, -480, true,
       480},
      {"hanging twips beat a first line in the same element", normal,
       "<w:ind w:firstLine=\"240\" w:hanging=\"360\"/>", "", -150, -360, false},
      // w:firstLine and w:hanging are one property to Word: a level that
      // states either replaces both below it.
      {"a first line replaces a style's hanging",
       normal + para_style("h", "a", "<w:pPr><w:ind w:hanging=\"420\"/></w:pPr>"),
       "<w:pStyle w:val=\"h\"/><w:ind w:firstLine=\"480\"/>", "", 200, 480, false},
      {"the strict names", normal, "<w:ind w:start=\"240\" w:firstLine=\"480\"/>", "", 200, 480,
       false, 240},
      {"left in characters over twips", normal, "<w:ind w:leftChars=\"100\" w:left=\"100\"/>", "",
       0, 0, false, 240},
      // A numbered paragraph: the list level's indents stand between its
      // style and its own.
      {"the list level's indents", normal, lc::num_pr(1),
       list_with("<w:ind w:left=\"420\" w:hanging=\"420\"/>"), -175, -420, false, 420},
      {"its own indent over the list level's", normal, lc::num_pr(1) + "<w:ind w:firstLine=\"0\"/>",
       list_with("<w:ind w:left=\"420\" w:hanging=\"420\"/>"), 0, 0, false, 420},
      // A list that the style names stands below that style: the style's
      // own indents show, what it leaves unsaid comes from the list, and
      // what its bases state gives way to the list.
      {"a list named by the style keeps the style's indent",
       normal + para_style("L", "a",
                           "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr><w:ind "
                           "w:firstLine=\"960\"/></w:pPr>"),
       "<w:pStyle w:val=\"L\"/>", list_with("<w:ind w:left=\"720\" w:hanging=\"360\"/>"), 400, 960,
       false, 720},
      {"a list style's own left of 0 over the list level's",
       normal + para_style("L", "a",
                           "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr><w:ind "
                           "w:left=\"0\" w:firstLine=\"200\"/></w:pPr>"),
       "<w:pStyle w:val=\"L\"/><w:ind w:firstLine=\"480\"/>",
       list_with("<w:ind w:left=\"840\" w:hanging=\"360\"/>"), 200, 480, false, 0},
      {"a style built on the list style keeps its indent",
       normal + para_style("L", "a", "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr>") +
           para_style("M", "L", "<w:pPr><w:ind w:left=\"240\" w:firstLine=\"480\"/></w:pPr>"),
       "<w:pStyle w:val=\"M\"/>", list_with("<w:ind w:left=\"720\" w:hanging=\"360\"/>"), 200, 480,
       false, 240},
      {"the list style's base gives way to the list",
       normal + para_style("B", "a", "<w:pPr><w:ind w:left=\"0\" w:firstLine=\"480\"/></w:pPr>") +
           para_style("L", "B", "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr>"),
       "<w:pStyle w:val=\"L\"/>", list_with("<w:ind w:left=\"720\" w:hanging=\"360\"/>"), -150,
       -360, false, 720},
      {"its own list over the style's indent",
       normal + para_style("s", "a", "<w:pPr><w:ind w:left=\"0\" w:firstLine=\"480\"/></w:pPr>"),
       "<w:pStyle w:val=\"s\"/>" + lc::num_pr(1),
       list_with("<w:ind w:left=\"720\" w:hanging=\"360\"/>"), -150, -360, false, 720},
      {"numbering switched off", normal, lc::num_pr(0),
       list_with("<w:ind w:left=\"420\" w:hanging=\"420\"/>"), 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    // Adds the row's description to a failure message; without it a failed check in the loop would
    // not tell which row it belongs to.
    SCOPED_TRACE(c.what);
    const LookDoc doc(c.styles, p(c.ppr), c.numbering);
    const ShownParagraph shown = doc.paragraph();
    EXPECT_EQ(shown.first_line.value(), c.chars);
    EXPECT_EQ(shown.first_line_twips.value(), c.twips);
    // The two numbers alone cannot show which unit won: 200 and 480 are expected both with true
    // and with false.
    EXPECT_EQ(shown.in_chars, c.in_chars);
    EXPECT_EQ(shown.left_twips.value(), c.left_twips);
  }
}

TEST(Shown, SpacingAndLineSpacing) {
  // `before` and `after` are twips, while `before_lines` is in hundredths of a line. It is empty
  // whenever lines do not decide the spacing, which includes a stated w:beforeLines of 0.
  struct Case {
    const char* what;
    std::string ppr;
    std::string sect;
    std::int64_t before;
    std::optional<std::int64_t> before_lines;
    std::int64_t after;
    LineSpacing line;
  };
  // With this grid 50 hundredths of a line are 326 * 50 / 100 = 163 twips. The w:type matters: the
  // row that gives the same pitch without it expects 240 twips for a whole line.
  const std::string grid326 = "<w:docGrid w:type=\"lines\" w:linePitch=\"326\"/>";
  // A multiple counts in 240ths of a line, so 240 is single, 300 is 1.25 and 360 is one and a
  // half, while exact and at-least heights are twips. Automatic spacing yields 280 twips, or 14
  // points, even though the same element states w:after as 0.
  const Case cases[] = {
      {"nothing stated: single spacing", "", "", 0, std::nullopt, 0,
       LineSpacing::multiple(AutoLines{240})},
      {"points", "<w:spacing w:before=\"156\" w:after=\"0\"/>", "", 156, std::nullopt, 0,
       LineSpacing::multiple(AutoLines{240})},
      // A line of spacing is the pitch of the section's grid.
      {"lines over points", "<w:spacing w:beforeLines=\"50\" w:before=\"100\"/>", grid326, 163, 50,
       0, LineSpacing::multiple(AutoLines{240})},
      {"lines without a grid are twelve points", "<w:spacing w:beforeLines=\"100\"/>",
       "<w:docGrid w:linePitch=\"326\"/>", 240, 100, 0, LineSpacing::multiple(AutoLines{240})},
      {"lines of 0 give way to points", "<w:spacing w:beforeLines=\"0\" w:before=\"120\"/>",
       grid326, 120, std::nullopt, 0, LineSpacing::multiple(AutoLines{240})},
      {"automatic spacing", "<w:spacing w:afterAutospacing=\"1\" w:after=\"0\"/>", "", 0,
       std::nullopt, 280, LineSpacing::multiple(AutoLines{240})},
      {"a multiple", "<w:spacing w:line=\"360\" w:lineRule=\"auto\"/>", "", 0, std::nullopt, 0,
       LineSpacing::multiple(AutoLines{360})},
      {"w:line without a rule is a multiple", "<w:spacing w:line=\"300\"/>", "", 0, std::nullopt, 0,
       LineSpacing::multiple(AutoLines{300})},
      {"exactly", "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>", "", 0, std::nullopt, 0,
       LineSpacing::exact(Twips{400})},
      {"at least", "<w:spacing w:line=\"312\" w:lineRule=\"atLeast\"/>", "", 0, std::nullopt, 0,
       LineSpacing::at_least(Twips{312})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The w:sectPr follows the paragraph as the last child of the body, so its grid applies to the
    // paragraph before it. An empty `sect` gives a section without a grid.
    const LookDoc doc(NORMAL_12, p(c.ppr) + "<w:sectPr>" + c.sect + "</w:sectPr>");
    const ShownParagraph shown = doc.paragraph();
    EXPECT_EQ(shown.before.value(), c.before);
    // Unwraps the unit type into a plain optional number, so that an empty value can be compared
    // as well as a stated one.
    EXPECT_EQ(shown.before_lines ? std::optional(shown.before_lines->value()) : std::nullopt,
              c.before_lines);
    EXPECT_EQ(shown.after.value(), c.after);
    EXPECT_EQ(shown.line, c.line);
  }
}

TEST(Shown, ALineRuleGoesWithItsHeightFromTheLevelThatStatesIt) {
  const LookDoc doc(
      std::string(NORMAL_12) + para_style("x", "a",
                                          "<w:pPr><w:spacing w:line=\"400\" w:lineRule=\"exact\" "
                                          "w:before=\"240\"/></w:pPr>"),
      p("<w:pStyle w:val=\"x\"/><w:spacing w:line=\"360\"/>"));
  const ShownParagraph shown = doc.paragraph();
  EXPECT_EQ(shown.line, LineSpacing::multiple(AutoLines{360}));
  // Spacing before is inherited attribute by attribute.
  EXPECT_EQ(shown.before.value(), 240);
}

TEST(Shown, EachSectionHasItsOwnLinePitch) {
  // A w:sectPr inside a paragraph's properties ends a section with that paragraph, so the first
  // paragraph uses the pitch of 312 and the second that of the body's closing w:sectPr, 400. Both
  // state one whole line before them, so the spacing equals the pitch. Grids of type lines and
  // linesAndChars both count.
  const LookDoc doc(
      NORMAL_12,
      p("<w:spacing w:beforeLines=\"100\"/><w:sectPr><w:docGrid w:type=\"lines\" "
        "w:linePitch=\"312\"/></w:sectPr>") +
          p("<w:spacing w:beforeLines=\"100\"/>") +
          "<w:sectPr><w:docGrid w:type=\"linesAndChars\" w:linePitch=\"400\"/></w:sectPr>");
  EXPECT_EQ(doc.paragraph(0).before.value(), 312);
  EXPECT_EQ(doc.paragraph(1).before.value(), 400);
}

TEST(Shown, RunsAsWordResolvesThem) {
  // Only the minor fonts are filled in, as the document defaults below refer to minorHAnsi and
  // minorEastAsia alone.
  ThemeFonts theme;
  theme.minor_east_asia = "等线";
  theme.minor_latin = "Calibri";
  // The levels are told apart by size: 21 half-points from the defaults, 32 from the paragraph
  // style `h` and 28 from the character style `em0`. `em` states nothing itself and its base comes
  // after it in the part, so the lookup has to follow w:basedOn without relying on the order of
  // the styles.
  const std::string styles =
      "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" "
      "w:eastAsiaTheme=\"minorEastAsia\" w:hAnsiTheme=\"minorHAnsi\"/><w:sz w:val=\"21\"/>"
      "</w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
      "</w:style>" +
      para_style("h", "a",
                 "<w:rPr><w:rFonts w:ascii=\"Arial\" w:eastAsia=\"黑体;SimHei\"/><w:b/><w:sz "
                 "w:val=\"32\"/></w:rPr>") +
      "<w:style w:type=\"character\" w:styleId=\"em\"><w:basedOn w:val=\"em0\"/></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"em0\"><w:rPr><w:b/><w:sz w:val=\"28\"/>"
      "</w:rPr></w:style>";
  // `paragraph` is a whole w:p, since some rows need run properties that p() cannot give. `size`
  // is in half-points.
  struct Case {
    const char* what;
    std::string paragraph;
    std::optional<std::string> east_asia;
    std::optional<std::string> latin;
    std::int64_t size;
    bool bold;
  };
  // In the row with bold switched off, the run overrides `h` only where it speaks: 24 replaces 32
  // and bold goes, but both fonts stay. In the last row w:ascii still has its theme font from the
  // defaults, so the run's w:hAnsi leaves the Latin font at Calibri.
  const Case cases[] = {
      {"the defaults' theme fonts", "<w:p><w:r><w:t>正文</w:t></w:r></w:p>", "等线", "Calibri", 21,
       false},
      {"the paragraph style over the defaults; a first family",
       "<w:p><w:pPr><w:pStyle w:val=\"h\"/></w:pPr><w:r><w:t>标题</w:t></w:r></w:p>", "黑体",
       "Arial", 32, true},
      {"a named font replaces the slot's theme",
       "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/></w:rPr><w:t>正文</w:t></w:r></w:p>",
       "宋体", "Calibri", 21, false},
      {"the character style's chain",
       "<w:p><w:r><w:rPr><w:rStyle w:val=\"em\"/></w:rPr><w:t>强调</w:t></w:r></w:p>", "等线",
       "Calibri", 28, true},
      {"its own w:rPr last; bold switched off",
       "<w:p><w:pPr><w:pStyle w:val=\"h\"/></w:pPr><w:r><w:rPr><w:b w:val=\"0\"/><w:sz "
       "w:val=\"24\"/></w:rPr><w:t>标题</w:t></w:r></w:p>",
       "黑体", "Arial", 24, false},
      {"w:hAnsi where w:ascii names none",
       "<w:p><w:r><w:rPr><w:rFonts w:hAnsi=\"Times New Roman\"/></w:rPr><w:t>x</w:t></w:r></w:p>",
       "等线", "Calibri", 21, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LookDoc doc(styles, c.paragraph, "", theme);
    const ShownParagraph shown = doc.paragraph();
    // Stops the test before runs[0] is read if the number of runs is not one.
    ASSERT_EQ(shown.runs.size(), 1U);
    const ShownRun& run = shown.runs[0];
    EXPECT_EQ(run.east_asia, c.east_asia);
    EXPECT_EQ(run.latin, c.latin);
    EXPECT_EQ(run.size.value(), c.size);
    EXPECT_EQ(run.bold, c.bold);
    // With a single run, the paragraph's size must be that of the run.
    EXPECT_EQ(shown.size.value(), c.size);
  }
}

TEST(Shown, WhichFontACharacterShows) {
  // The two flags are independent, because one run may hold characters for both fonts, as 第1章
  // does.
  struct Case {
    const char* what;
    std::string run;
    bool east_asian;
    bool western;
  };
  const Case cases[] = {
      {"Chinese", "<w:r><w:t>中文</w:t></w:r>", true, false},
      {"Latin letters and digits", "<w:r><w:t>GB/T 7714</w:t></w:r>", false, true},
      {"both", "<w:r><w:t>第1章</w:t></w:r>", true, true},
      // Quotation marks are set in the East Asian font where the run's
      // hint says so.
      {"quotes with the East Asian hint",
       "<w:r><w:rPr><w:rFonts w:hint=\"eastAsia\"/></w:rPr><w:t>\u201c\u201d</w:t></w:r>", true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LookDoc doc(NORMAL_12, "<w:p>" + c.run + "</w:p>");
    const ShownParagraph shown = doc.paragraph();
    ASSERT_EQ(shown.runs.size(), 1U);
    EXPECT_EQ(shown.runs[0].east_asian_text, c.east_asian);
    EXPECT_EQ(shown.runs[0].western_text, c.western);
  }
}

TEST(Shown, TheSizeOfAParagraphIsTheSizeOfMostOfItsText) {
  // The first run has two characters at 32 half-points and the second seven at the style's 24, so
  // the longer text decides and not the first run or the largest size. The run that holds only a
  // drawing is left out of `runs`, which is why two are expected.
  const LookDoc doc(NORMAL_12,
                    "<w:p><w:r><w:rPr><w:sz w:val=\"32\"/></w:rPr><w:t>大字</w:t></w:r>"
                    "<w:r><w:t>小四的正文更多</w:t></w:r>"
                    "<w:r><w:drawing/></w:r></w:p>"
                    "<w:p><w:pPr><w:ind w:firstLineChars=\"200\"/></w:pPr></w:p>");
  const ShownParagraph shown = doc.paragraph(0);
  EXPECT_EQ(shown.size.value(), 24);
  EXPECT_EQ(shown.runs.size(), 2U);
  // Without text: its style's size.
  EXPECT_EQ(doc.paragraph(1).size.value(), 24);
  EXPECT_FALSE(doc.paragraph(1).has_text());
  // The indent in characters still needs a character width when there is no text: the style's 12
  // points give 2 * 240 = 480 twips.
  EXPECT_EQ(doc.paragraph(1).first_line_twips.value(), 480);
}

// The blanks that open a paragraph move its text in as far as Word shows
// them; at 12 points a character is 240 twips.
TEST(Shown, TypedBlanksCountIntoTheFirstLine) {
  // `count` is the number of blank characters, a tab counting as one, and `width` is their extent
  // in hundredths of a character. `shown_first_line` is the stated indent plus that width.
  struct Case {
    const char* what;
    std::string ppr;
    std::string runs;
    Twips tab;
    std::size_t count;
    bool tabs;
    std::int64_t width;
    std::int64_t shown_first_line;
  };
  // xml:space="preserve" keeps the leading blanks, which are what these rows measure.
  const auto t = [](std::string_view text) {
    return "<w:r><w:t xml:space=\"preserve\">" + std::string(text) + "</w:t></w:r>";
  };
  // An ideographic space is 100 wide, a space in a Western font 25 and one in a Chinese font 50,
  // so a space and an ideographic space across two runs make 125. A tab is as wide as the way to
  // its stop: from 480 to 840 is 360 twips, or 150, and with the indent of 200 the text starts at
  // 350. The paragraph's own stop at 960 is used even though default stops at 420 and 840 come
  // earlier, giving 400.
  const Case cases[] = {
      {"two ideographic spaces", "", t("\u3000\u3000正文"), DEFAULT_TAB_STOP, 2, false, 200, 200},
      {"on top of an indent", "<w:ind w:firstLineChars=\"200\"/>", t("\u3000\u3000正文"),
       DEFAULT_TAB_STOP, 2, false, 200, 400},
      {"spaces in a Western font", "", t("    text"), DEFAULT_TAB_STOP, 4, false, 100, 100},
      // A Chinese font in the Western slot sets a space half a character
      // wide.
      {"spaces in a Chinese Western font", "",
       "<w:r><w:rPr><w:rFonts w:ascii=\"宋体\" w:hAnsi=\"宋体\"/></w:rPr><w:t "
       "xml:space=\"preserve\">"
       "    正文</w:t></w:r>",
       DEFAULT_TAB_STOP, 4, false, 200, 200},
      {"a tab to the default stop", "", "<w:r><w:tab/><w:t>正文</w:t></w:r>", Twips{420}, 1, true,
       175, 175},
      // After an indent of two characters (480 twips) the next default
      // stop of 420 twips is at 840.
      {"a tab after an indent", "<w:ind w:firstLine=\"480\"/>",
       "<w:r><w:tab/><w:t>正文</w:t></w:r>", Twips{420}, 1, true, 150, 350},
      {"a tab to the paragraph's own stop",
       "<w:tabs><w:tab w:val=\"left\" w:pos=\"960\"/></w:tabs>",
       "<w:r><w:t xml:space=\"preserve\">\t</w:t></w:r>" + t("正文"), Twips{420}, 1, true, 400,
       400},
      {"blanks across runs", "", t(" ") + t("\u3000x"), DEFAULT_TAB_STOP, 2, false, 125, 125},
      {"blanks only: no typed indent", "", t("\u3000\u3000"), DEFAULT_TAB_STOP, 0, false, 0, 0},
      {"blanks inside the text are none", "", t("正\u3000文"), DEFAULT_TAB_STOP, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Numbering and theme are left empty, so that the default tab stop can be set for each row.
    const LookDoc doc(NORMAL_12, "<w:p><w:pPr>" + c.ppr + "</w:pPr>" + c.runs + "</w:p>", "", {},
                      "w", c.tab);
    const ShownParagraph shown = doc.paragraph();
    EXPECT_EQ(shown.typed.count, c.count);
    EXPECT_EQ(shown.typed.tabs, c.tabs);
    EXPECT_EQ(shown.typed.width.value(), c.width);
    // Checks the sum apart from the typed width, so that a stated indent is neither lost nor
    // counted twice.
    EXPECT_EQ(shown.shown_first_line().value(), c.shown_first_line);
  }
}

TEST(Shown, AlignmentAndPageBreak) {
  // An empty `align` is expected for a w:jc value that has no counterpart in Align, such as
  // numTab. That differs from a paragraph without w:jc, which is checked after the loop and counts
  // as left.
  struct Case {
    const char* jc;
    std::optional<Align> align;
  };
  const Case cases[] = {{"left", Align::left},     {"start", Align::left},
                        {"center", Align::center}, {"end", Align::right},
                        {"both", Align::both},     {"distribute", Align::both},
                        {"numTab", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jc);
    // w:pageBreakBefore has no w:val here, and a bare on/off element means on.
    const LookDoc doc(NORMAL_12,
                      p("<w:jc w:val=\"" + std::string(c.jc) + "\"/><w:pageBreakBefore/>"));
    EXPECT_EQ(doc.paragraph().align, c.align);
    EXPECT_TRUE(doc.paragraph().page_break_before);
  }
  EXPECT_EQ(LookDoc(NORMAL_12, p("")).paragraph().align, Align::left);
}

// The package's own parts: the settings' default tab stop, the theme, the
// numbering.
TEST(Shown, TheLookOfAPackage) {
  // Declared first and therefore destroyed last, after the Package opened on the file inside it.
  dvn::testing::TempDir dir;
  const auto path =
      dvn::testing::DocxBuilder()
          .styles(NORMAL_12)
          .entry("word/settings.xml", "<w:settings " + std::string(dvn::testing::DOCX_NAMESPACES) +
                                          "><w:defaultTabStop w:val=\"420\"/></w:settings>")
          .entry("word/numbering.xml", dvn::testing::numbering_xml(
                                           list_with("<w:ind w:left=\"420\" w:hanging=\"420\"/>")))
          .body("<w:p><w:pPr>" + lc::num_pr(1) +
                "</w:pPr><w:r><w:t>列表</w:t></w:r></w:p><w:p><w:r><w:tab/><w:t>正文</w:t></w:r></"
                "w:p>")
          .write(dir / "t.docx");
  const Package package(path);
  // pugi nodes are handles into the parsed document and do not own it, so `package` has to outlive
  // `root` and the paragraphs found under it.
  const pugi::xml_node root = package.document().root();
  const Look look(package, root);
  EXPECT_EQ(look.default_tab().value(), 420);
  // The paragraphs come in document order: ps[0] is the list item and ps[1] the one that opens
  // with a tab.
  const auto ps = descendants(root, WR + "p");
  // The negative number is the hanging indent of list level 0, which reaches the paragraph only if
  // the numbering part was read.
  EXPECT_EQ(look.paragraph(ps[0]).first_line_twips.value(), -420);
  // The tab runs from 0 to the stop at 420 that the settings give: 420 * 100 / 240 = 175
  // hundredths of a character.
  EXPECT_EQ(look.paragraph(ps[1]).typed.width.value(), 175);
}

}  // namespace
}  // namespace dvn::docxutils
