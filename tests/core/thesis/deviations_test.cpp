/*
 * Paragraphs are compared with requirements written as JSON, and the tests check which properties
 * deviate and in what words. Where exact numbers matter, a paragraph is built directly by `shown`
 * and the indent helpers; where reading the document matters, it is parsed from WordprocessingML
 * by LookDoc. Either way it goes through `deviations`, whose results hold a property with the
 * required and the shown words. The later tests feed those results to the functions that join them
 * into report text. Lengths are in twips, font sizes in half points and character indents in
 * hundredths of a character.
 */
#include "dvn/core/thesis/deviations.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "support/deviation_properties.hpp"
#include "support/level_spec.hpp"
#include "support/look_doc.hpp"

namespace dvn::thesis {
namespace {

namespace dx = docxutils;
using dvn::testing::LookDoc;
using dvn::testing::NORMAL_12;
using dvn::testing::properties;
using dvn::testing::requirement;
using profile::Chars;
using profile::HalfPoints;
using profile::LineSpacing;
using profile::Requirement;
using profile::Twips;

// A paragraph of one run of Chinese text in 宋体 and Times New Roman, 小四,
// at the margin, single spaced, without spacing: what `set` changes of it
// is all it shows otherwise.
template <class Set>
dx::ShownParagraph shown(Set&& set) {
  // The paragraph and its run carry the same size on purpose: indents are converted with the
  // paragraph's size, while the size itself is judged on the runs. A test that changes the size
  // therefore sets both. The character count matches the eleven characters of the text, so the two
  // have to change together.
  dx::ShownParagraph s;
  s.size = HalfPoints{24};
  s.align = profile::Align::both;
  dx::ShownRun run;
  run.text = "茶树喜温暖湿润的气候。";
  run.east_asia = "宋体";
  run.latin = "Times New Roman";
  run.size = HalfPoints{24};
  run.east_asian_text = true;
  run.characters = 11;
  s.runs.push_back(run);
  set(s);
  return s;
}

// Sets the first line as an indent stated in characters, negative for hanging, and derives the
// twips from it: 200 at 12 points is 480 twips. The conversion reads s.size, so a test with
// another size must set that before calling this. The same holds for the three helpers below.
void first_line_chars(dx::ShownParagraph& s, std::int64_t chars) {
  s.in_chars = true;
  s.first_line = Chars{chars};
  s.first_line_twips = profile::chars_at_size(Chars{chars}, s.size);
}

// The left edge has its own unit flag, so a paragraph can state its first line in characters and
// its left edge in twips.
void left_chars(dx::ShownParagraph& s, std::int64_t chars) {
  s.left_in_chars = true;
  s.left = Chars{chars};
  s.left_twips = profile::chars_at_size(Chars{chars}, s.size);
}

// The reverse of first_line_chars: the width is what was stated and the characters follow from it.
// 420 twips are 2 characters at 10.5 points but 1.75 at 12.
void first_line_twips(dx::ShownParagraph& s, std::int64_t twips) {
  s.in_chars = false;
  s.first_line_twips = Twips{twips};
  s.first_line = profile::twips_as_chars(Twips{twips}, s.size);
}

void left_twips(dx::ShownParagraph& s, std::int64_t twips) {
  s.left_in_chars = false;
  s.left_twips = Twips{twips};
  s.left = profile::twips_as_chars(Twips{twips}, s.size);
}

// One row of the tolerance table: a paragraph, the requirement it is held against, and whether a
// deviation is expected.
struct ToleranceCase {
  const char* what;
  const char* requirement;
  dx::ShownParagraph shown;
  bool deviates;
};

// Each property within its tolerance of the required value shows it; just
// beyond, it does not.
TEST(Deviations, EachPropertyWithinItsTolerance) {
  const auto with = [](auto set) { return shown(set); };
  // Most limits come in pairs, the last value that passes and the first that fails, so a shifted
  // tolerance or a strict comparison in place of an inclusive one breaks a row. For 2 characters
  // the limits are 190 and 210, with 189 and 211 failing. 12 points are 240 twips, so 250 passes
  // and 251 fails. Line values under the auto rule are 240ths of a line: 357 is 1.4875 and passes
  // for 360, 356 does not. Equal numbers under different line rules still deviate.
  const ToleranceCase cases[] = {
      // A tenth of a character.
      {"first line, 0.1 character short", R"({"indent_chars": 2})",
       with([](auto& s) { first_line_chars(s, 190); }), false},
      {"first line, 0.11 character short", R"({"indent_chars": 2})",
       with([](auto& s) { first_line_chars(s, 189); }), true},
      {"first line, 0.1 character over", R"({"indent_chars": 2})",
       with([](auto& s) { first_line_chars(s, 210); }), false},
      {"first line, 0.11 character over", R"({"indent_chars": 2})",
       with([](auto& s) { first_line_chars(s, 211); }), true},
      // The left edge stays at the margin, within the same tenth.
      {"first line with a left edge of 0.1", R"({"indent_chars": 2})", with([](auto& s) {
         first_line_chars(s, 200);
         left_chars(s, 10);
       }),
       false},
      {"first line with a left edge of 0.11", R"({"indent_chars": 2})", with([](auto& s) {
         first_line_chars(s, 200);
         left_chars(s, 11);
       }),
       true},
      {"none, 0.1 character in", R"({"indent_type": "none"})",
       with([](auto& s) { first_line_chars(s, 10); }), false},
      {"none, 0.11 character in", R"({"indent_type": "none"})",
       with([](auto& s) { first_line_chars(s, 11); }), true},
      {"none, hanging by 0.11", R"({"indent_type": "none"})",
       with([](auto& s) { first_line_chars(s, -11); }), true},
      {"none, a left edge of 0.11", R"({"indent_type": "none"})",
       with([](auto& s) { left_chars(s, 11); }), true},
      // Hanging in characters: the first line out, the left edge in.
      {"hanging by 1.9 characters", R"({"hanging_chars": 2})", with([](auto& s) {
         // A negative first line and a positive left edge together make a hanging indent. The two
         // are held to the tolerance separately, so the rows vary one and keep the other exact.
         first_line_chars(s, -190);
         left_chars(s, 200);
       }),
       false},
      {"hanging by 1.89 characters", R"({"hanging_chars": 2})", with([](auto& s) {
         first_line_chars(s, -189);
         left_chars(s, 200);
       }),
       true},
      {"hanging with the left edge 0.11 too far in", R"({"hanging_chars": 2})", with([](auto& s) {
         first_line_chars(s, -200);
         left_chars(s, 211);
       }),
       true},
      // In centimetres only: twips, within 10 (0.74 cm is 420).
      {"hanging by 410 twips", R"({"hanging_cm": 0.74})", with([](auto& s) {
         // With the amount in centimetres the comparison is made in twips: 420 less 410 is 10 and
         // passes, 409 is 11 away and fails.
         first_line_twips(s, -410);
         left_twips(s, 420);
       }),
       false},
      {"hanging by 409 twips", R"({"hanging_cm": 0.74})", with([](auto& s) {
         first_line_twips(s, -409);
         left_twips(s, 420);
       }),
       true},
      {"hanging, the left edge 11 twips off", R"({"hanging_cm": 0.74})", with([](auto& s) {
         first_line_twips(s, -420);
         left_twips(s, 431);
       }),
       true},
      // Half a point of spacing.
      {"before, 10 twips over", R"({"before_pt": 12})",
       with([](auto& s) { s.before = Twips{250}; }), false},
      {"before, 11 twips over", R"({"before_pt": 12})",
       with([](auto& s) { s.before = Twips{251}; }), true},
      {"after, 10 twips short", R"({"after_pt": 12})", with([](auto& s) { s.after = Twips{230}; }),
       false},
      {"after, 11 twips short", R"({"after_pt": 12})", with([](auto& s) { s.after = Twips{229}; }),
       true},
      // Lines at the paragraph's pitch: half a line of 312 twips is 156.
      {"lines, 10 twips over at the pitch", R"({"before_lines": 0.5})", with([](auto& s) {
         // A requirement in lines has no fixed height. It is turned into twips with the pitch of
         // this paragraph, so the pitch has to be set along with the spacing.
         s.line_pitch = Twips{312};
         s.before = Twips{166};
       }),
       false},
      {"lines, 11 twips over at the pitch", R"({"before_lines": 0.5})", with([](auto& s) {
         s.line_pitch = Twips{312};
         s.before = Twips{167};
       }),
       true},
      // Proportional spacing: 1.49 lines are 1.5.
      {"1.4875 lines for 1.5", R"({"line_rule": "auto", "line_val": 360})",
       with([](auto& s) { s.line = LineSpacing::multiple(profile::AutoLines{357}); }), false},
      {"1.483 lines for 1.5", R"({"line_rule": "auto", "line_val": 360})",
       with([](auto& s) { s.line = LineSpacing::multiple(profile::AutoLines{356}); }), true},
      {"an exact line 10 twips higher", R"({"line_rule": "exact", "line_val": 20})",
       with([](auto& s) { s.line = LineSpacing::exact(Twips{410}); }), false},
      {"an exact line 11 twips higher", R"({"line_rule": "exact", "line_val": 20})",
       with([](auto& s) { s.line = LineSpacing::exact(Twips{411}); }), true},
      {"the same height at least, not exactly", R"({"line_rule": "exact", "line_val": 20})",
       with([](auto& s) { s.line = LineSpacing::at_least(Twips{400}); }), true},
      {"an exact line for a multiple", R"({"line_rule": "auto", "line_val": 240})",
       with([](auto& s) { s.line = LineSpacing::exact(Twips{240}); }), true},
      // Equal or not.
      {"half a point smaller", R"({"sz": 24})",
       with([](auto& s) { s.runs[0].size = HalfPoints{23}; }), true},
      {"centred for both", R"({"align": "both"})",
       with([](auto& s) { s.align = profile::Align::center; }), true},
      {"an alignment that reads as none of them", R"({"align": "left"})",
       with([](auto& s) { s.align.reset(); }), true},
      {"a page break asked for", R"({"page_break_before": true})", with([](auto&) {}), true},
      // A break the requirement does not ask for is not judged.
      {"a page break not asked for", R"({"page_break_before": false})",
       with([](auto& s) { s.page_break_before = true; }), false},
  };
  for (const ToleranceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Deviation> found = deviations(c.shown, requirement(c.requirement));
    EXPECT_EQ(!found.empty(), c.deviates) << shown_words(found);
    // A row sets out to break one property. More than one deviation would mean that another
    // property had slipped in, or that the first line and the left edge were reported separately
    // instead of as one indent.
    EXPECT_LE(found.size(), 1U);
  }
}

// 首行缩进 or 悬挂缩进 without an amount asks for such an indent of any
// width beyond the tolerance.
TEST(Deviations, AnIndentWithoutAnAmountTakesAnyWidth) {
  // Both amounts, characters and centimetres, are left empty, so the kind of indent is the whole
  // requirement.
  Requirement first;
  first.indent = profile::Indent{profile::Indent::Kind::first_line, std::nullopt, std::nullopt};
  Requirement hanging;
  hanging.indent = profile::Indent{profile::Indent::Kind::hanging, std::nullopt, std::nullopt};
  struct Case {
    std::int64_t first_line;
    bool first_deviates;
    bool hanging_deviates;
  };
  // The tolerance decides what counts as an indent at all: 10 hundredths either way are still no
  // indent and satisfy neither kind, while 11 is a first line indent and -11 a hanging one.
  const Case cases[] = {
      {11, false, true}, {10, true, true}, {0, true, true}, {-10, true, true}, {-11, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_line);
    // The left edge stays at the margin here, and -11 still satisfies the hanging requirement:
    // without an amount, no matching left edge is asked for.
    const dx::ShownParagraph s = shown([&](auto& p) { first_line_chars(p, c.first_line); });
    EXPECT_EQ(!deviations(s, first).empty(), c.first_deviates);
    EXPECT_EQ(!deviations(s, hanging).empty(), c.hanging_deviates);
  }
  // With no amount to name, the required words are the bare kind, and a paragraph without an
  // indent is worded as 顶格.
  EXPECT_EQ(deviations(shown([](auto&) {}), first),
            (std::vector<Deviation>{{Property::indent, "首行缩进", "顶格"}}));
}

// The indent is judged as it will show at the size required: an indent
// stated in twips keeps its width, and so comes to fewer characters of a
// larger font; one stated in characters grows with the font.
TEST(Deviations, TheIndentIsJudgedAtTheSizeRequired) {
  const Requirement r = requirement(R"({"sz": 24, "indent_chars": 2})");
  // At its own 10.5 points this paragraph is indented by exactly 2 characters, 420 / 210, and
  // would pass. At the required 12 points the same width is 420 / 240 = 1.75 characters, a quarter
  // short, so the indent is reported next to the size.
  const dx::ShownParagraph in_twips = shown([](auto& s) {
    s.size = HalfPoints{21};
    s.runs[0].size = HalfPoints{21};
    first_line_twips(s, 420);
  });
  EXPECT_EQ(deviations(in_twips, r),
            (std::vector<Deviation>{{Property::size, "小四", "五号"},
                                    {Property::indent, "首行缩进 2 字符", "首行缩进 1.75 字符"}}));
  // The same starting indent of 420 twips, but stated in characters: it stays at 2 when the font
  // becomes 12 points, so correcting the size is enough and no indent deviation may appear.
  const dx::ShownParagraph in_chars = shown([](auto& s) {
    s.size = HalfPoints{21};
    s.runs[0].size = HalfPoints{21};
    first_line_chars(s, 200);
  });
  EXPECT_EQ(properties(deviations(in_chars, r)), std::vector<Property>{Property::size});
}

// The blanks typed before the text are indent to the reader: they count
// into the first line, and the words say how many there are.
TEST(Deviations, TypedBlanksCountIntoTheIndent) {
  // `ppr` holds the paragraph's stated indent and `text` the typed blanks, so a row can combine
  // the two. The text must not be empty, as its first character is read below.
  struct Case {
    const char* what;
    std::string ppr;
    std::string text;
    const char* requirement;
    // The words of the indent shown; empty: no deviation.
    std::string words;
  };
  // Stated and typed indents add up: 1 character and one ideographic space meet the 2 required,
  // while 2 and two spaces make 4 and deviate. An ordinary space counts a quarter of a character,
  // hence eight of them for 2. The words mention tabs just where one was typed. Blanks after the
  // first visible character add nothing.
  const Case cases[] = {
      {"two ideographic spaces give 2 characters", "", "\u3000\u3000茶树喜温暖湿润的气候。",
       R"({"indent_chars": 2})", ""},
      {"one, over an indent of 1 character", "<w:ind w:firstLineChars=\"100\"/>",
       "\u3000茶树喜温暖湿润的气候。", R"({"indent_chars": 2})", ""},
      {"two, over an indent of 2 characters", "<w:ind w:firstLineChars=\"200\"/>",
       "\u3000\u3000茶树喜温暖湿润的气候。", R"({"indent_chars": 2})",
       "首行缩进 4 字符（含段首 2 个空白）"},
      {"eight spaces are 2 characters", "", "        茶树喜温暖湿润的气候。",
       R"({"indent_chars": 2})", ""},
      {"blanks where none is asked for", "", "\u3000茶树喜温暖湿润的气候。",
       R"({"indent_type": "none"})", "首行缩进 1 字符（含段首 1 个空白）"},
      // A tab moves the text to the next default stop, half an inch: 3
      // characters of 12 points.
      {"a tab", "", "\t茶树喜温暖湿润的气候。", R"({"indent_chars": 2})",
       "首行缩进 3 字符（含段首 1 个空白或制表符）"},
      {"blanks inside the text are no indent", "<w:ind w:firstLineChars=\"200\"/>",
       "茶树\u3000\u3000喜温暖湿润的气候。", R"({"indent_chars": 2})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string runs;
    std::string text = c.text;
    // WordprocessingML writes a tab as an element of its own, not as a character in the text. One
    // leading tab is taken off and replaced; a second would stay in the text.
    if (text.front() == '\t') {
      runs = "<w:r><w:tab/><w:t>" + text.substr(1) + "</w:t></w:r>";
    } else {
      // Without xml:space="preserve" a reader may drop the leading blanks, which are the very
      // thing under test.
      runs = "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
    }
    const LookDoc d(NORMAL_12, "<w:p><w:pPr>" + c.ppr + "</w:pPr>" + runs + "</w:p>");
    const std::vector<Deviation> found = deviations(d.paragraph(), requirement(c.requirement));
    if (c.words.empty()) {
      EXPECT_EQ(found, std::vector<Deviation>{});
    } else {
      // Stops the test before found[0] is read from an empty list.
      ASSERT_EQ(found.size(), 1U);
      EXPECT_EQ(found[0].property, Property::indent);
      EXPECT_EQ(found[0].shown, c.words);
    }
  }
}

// A paragraph without text shows no font, size, bold, indent or alignment:
// it is judged by its spacing and line spacing alone.
TEST(Deviations, AParagraphWithoutTextIsJudgedBySpacingAndLineAlone) {
  // Nearly everything is required at once, with values the paragraphs below do not meet, so any
  // property wrongly judged on a paragraph without text shows up as an extra entry.
  const Requirement r = requirement(
      R"({"zh_font": "黑体", "sz": 32, "bold": true, "align": "center", "indent_type": "none",
          "line_rule": "exact", "line_val": 20, "before_pt": 12, "page_break_before": true})");
  // Three ways to have no text: no run at all, though alignment and indent are set; a run of
  // blanks alone; and a run with just a drawing. Blanks thus count as indent only when text
  // follows them.
  for (const char* paragraph :
       {"<w:p><w:pPr><w:jc w:val=\"right\"/><w:ind w:firstLineChars=\"200\"/></w:pPr></w:p>",
        "<w:p><w:r><w:t xml:space=\"preserve\">\u3000\u3000</w:t></w:r></w:p>",
        "<w:p><w:r><w:drawing/></w:r></w:p>"}) {
    SCOPED_TRACE(paragraph);
    const LookDoc d(NORMAL_12, paragraph);
    // The page break remains too, since it belongs to the paragraph and not to its characters.
    EXPECT_EQ(properties(deviations(d.paragraph(), r)),
              (std::vector<Property>{Property::line, Property::before, Property::page_break}));
  }
}

// Fonts are judged per script, run by run: a run is judged by the font of
// the characters it shows; the first run that shows another font is named.
TEST(Deviations, FontsPerScriptPerRun) {
  // `theme` comes last and has a default, so rows that do not depend on theme fonts can leave it
  // out.
  struct Case {
    const char* what;
    std::string runs;
    std::vector<Deviation> expected;
    dx::ThemeFonts theme = {};
  };
  // Names a font for Chinese and for Latin text together, so a run with these properties fits the
  // requirement whichever script it shows.
  const std::string song =
      "<w:rFonts w:eastAsia=\"宋体\" w:ascii=\"Times New Roman\" "
      "w:hAnsi=\"Times New Roman\"/>";
  // The size is written after the caller's properties, which keeps a font element ahead of it in
  // the run properties. The text goes in without xml:space, so it should not begin or end with
  // blanks.
  const auto run = [](std::string_view rpr, std::string_view text) {
    return "<w:r><w:rPr>" + std::string(rpr) + "<w:sz w:val=\"24\"/></w:rPr><w:t>" +
           std::string(text) + "</w:t></w:r>";
  };
  // What a run shows decides which of its fonts is looked at: 楷体 on a run of Latin letters is no
  // deviation. A theme reference wins over the font named beside it, so the run naming 楷体 passes
  // when the theme gives 宋体, and the run naming 宋体 fails when the theme gives 等线. A Chinese run
  // for which nothing names a font is reported as 未指定 rather than skipped.
  const Case cases[] = {
      {"both scripts in their fonts", run(song, "茶树") + run(song, "Camellia"), {}},
      {"a Latin run in another Western font",
       run(song, "茶树") + run("<w:rFonts w:eastAsia=\"宋体\" w:ascii=\"Arial\"/>", "Camellia"),
       {{Property::en_font, "Times New Roman", "Arial"}}},
      // Its East Asian font is not shown by any of its characters.
      {"a Latin run whose East Asian font is another",
       run(song, "茶树") + run("<w:rFonts w:eastAsia=\"楷体\" w:ascii=\"Times New Roman\" "
                               "w:hAnsi=\"Times New Roman\"/>",
                               "Camellia"),
       {}},
      {"a Chinese run in no font a level names",
       run(song, "茶树") + run("", "喜温暖"),
       {{Property::zh_font, "宋体", "未指定"}}},
      {"the first run that deviates is named",
       run("<w:rFonts w:eastAsia=\"楷体\"/>", "茶树") +
           run("<w:rFonts w:eastAsia=\"黑体\"/>", "喜温"),
       {{Property::zh_font, "宋体", "楷体"}}},
      {"a font with alternates shows its first family",
       run("<w:rFonts w:eastAsia=\"宋体;SimSun\"/>", "茶树"),
       {}},
      {"a theme's font",
       run("<w:rFonts w:eastAsiaTheme=\"minorEastAsia\" w:eastAsia=\"楷体\"/>", "茶树"),
       {},
       dx::ThemeFonts{
           .major_latin = {}, .minor_latin = {}, .major_east_asia = {}, .minor_east_asia = "宋体"}},
      {"a theme's font that is another",
       run("<w:rFonts w:eastAsiaTheme=\"minorEastAsia\" w:eastAsia=\"宋体\"/>", "茶树"),
       {{Property::zh_font, "宋体", "等线"}},
       dx::ThemeFonts{
           .major_latin = {}, .minor_latin = {}, .major_east_asia = {}, .minor_east_asia = "等线"}},
  };
  // Both scripts are required in every row, so the rows with Chinese text alone also show that a
  // missing script is not reported.
  const Requirement r = requirement(R"({"zh_font": "宋体", "en_font": "Times New Roman"})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LookDoc d(NORMAL_12, "<w:p>" + c.runs + "</w:p>", "", c.theme);
    // Whole lists are compared, so a second deviating run must not add a second entry for the same
    // property.
    EXPECT_EQ(deviations(d.paragraph(), r), c.expected);
  }
}

// Size and bold are judged in every run; the first that deviates is named.
TEST(Deviations, SizeAndBoldInEveryRun) {
  // The runs fail in different ways: the first is bold and names no size, the second is 10.5
  // points and not bold. The first run's size comes from NORMAL_12 and fits, which is why the size
  // reported is that of the second.
  const LookDoc d(NORMAL_12,
                  "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>茶树</w:t></w:r><w:r><w:rPr>"
                  "<w:sz w:val=\"21\"/></w:rPr><w:t>喜温暖</w:t></w:r></w:p>");
  EXPECT_EQ(deviations(d.paragraph(), requirement(R"({"sz": 24, "bold": true})")),
            (std::vector<Deviation>{{Property::size, "小四", "五号"},
                                    {Property::bold, "加粗", "不加粗"}}));
  // The same paragraph fails the opposite requirement as well, this time through its first run.
  // Mixed bold satisfies neither true nor false.
  EXPECT_EQ(deviations(d.paragraph(), requirement(R"({"bold": false})")),
            (std::vector<Deviation>{{Property::bold, "不加粗", "加粗"}}));
  // A requirement that states neither judges neither.
  EXPECT_EQ(deviations(d.paragraph(), requirement(R"({"line_rule": "single"})")),
            std::vector<Deviation>{});
}

// Every property, in the order the reports name them, with the words of
// both values.
TEST(Deviations, AllPropertiesInTheOrderOfTheReports) {
  // One run holds both scripts, so it can fail on both fonts. The empty first argument leaves out
  // NORMAL_12, and the paragraph states its own fonts, size, spacing and indent.
  const LookDoc d("",
                  "<w:p><w:pPr><w:jc w:val=\"right\"/><w:ind w:left=\"480\" w:hanging=\"480\"/>"
                  "<w:spacing w:before=\"0\" w:after=\"156\" w:line=\"400\" "
                  "w:lineRule=\"exact\"/></w:pPr><w:r><w:rPr><w:rFonts w:eastAsia=\"楷体\" "
                  "w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:sz w:val=\"21\"/></w:rPr>"
                  "<w:t>茶树 Camellia</w:t></w:r></w:p>");
  // Each of these values differs from what the paragraph shows by more than its tolerance, so no
  // property can drop out of the list and hide a wrong order.
  const Requirement r = requirement(
      R"({"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24, "bold": true,
          "align": "both", "indent_chars": 2, "line_rule": "auto", "line_val": 360,
          "before_lines": 0.5, "after_pt": 0, "page_break_before": true})");
  const std::vector<Deviation> found = deviations(d.paragraph(), r);
  // Required words keep the unit of the requirement, while the shown spacing is in points: 0.5 行
  // against 0 磅, and 156 twips after the paragraph as 7.8 磅. The indent is worded at the required
  // 12 points; at the run's own 10.5 points, 480 twips would come to about 2.29 characters instead
  // of 2.
  EXPECT_EQ(found, (std::vector<Deviation>{
                       {Property::zh_font, "宋体", "楷体"},
                       {Property::en_font, "Times New Roman", "Arial"},
                       {Property::size, "小四", "五号"},
                       {Property::bold, "加粗", "不加粗"},
                       {Property::align, "两端对齐", "右对齐"},
                       // 480 twips are 2 characters of 小四.
                       {Property::indent, "首行缩进 2 字符", "悬挂缩进 2 字符，左缩进 2 字符"},
                       {Property::line, "1.5倍行距", "固定值 20 磅"},
                       {Property::before, "0.5 行", "0 磅"},
                       {Property::after, "0 磅", "7.8 磅"},
                       {Property::page_break, "段前分页", "不分页"},
                   }));
  // The entries are joined in list order. Fonts, size and the spacing before and after get the
  // property's name in front, as "宋体" or "0 磅" alone would not tell what is meant; words such as
  // 两端对齐 speak for themselves.
  EXPECT_EQ(required_words(found),
            "中文字体 宋体 / 西文字体 Times New Roman / 字号 小四 / 加粗 / 两端对齐 / 首行缩进 2 "
            "字符 / 1.5倍行距 / 段前 0.5 行 / 段后 0 磅 / 段前分页");
  EXPECT_EQ(
      shown_words(found),
      "中文字体 楷体 / 西文字体 Arial / 字号 五号 / 不加粗 / 右对齐 / 悬挂缩进 2 字符，左缩进 "
      "2 字符 / 固定值 20 磅 / 段前 0 磅 / 段后 7.8 磅 / 不分页");
  EXPECT_TRUE(deviates(found, Property::line));
  // The first three entries are the two fonts and the size. Bold is the fourth, so the shortened
  // list must not report it.
  EXPECT_FALSE(deviates(std::vector<Deviation>(found.begin(), found.begin() + 3), Property::bold));
}

TEST(DeviationWords, NamesSizesAlignmentsAndIndents) {
  // `name` is the property's own name, `words` a value of it, and `named` the value as it appears
  // in a report.
  struct Named {
    Property property;
    const char* name;
    const char* words;
    const char* named;
  };
  // The name and the reported words are separate matters: alignment is called 对齐方式, yet 居中 is
  // reported without that name. For bold and page break the value already contains the name, and a
  // prefix would say it twice.
  const Named names[] = {
      {Property::zh_font, "中文字体", "宋体", "中文字体 宋体"},
      {Property::en_font, "西文字体", "Arial", "西文字体 Arial"},
      {Property::size, "字号", "小四", "字号 小四"},
      {Property::bold, "加粗", "加粗", "加粗"},
      {Property::align, "对齐方式", "居中", "居中"},
      {Property::indent, "缩进", "顶格", "顶格"},
      {Property::line, "行距", "1.5倍行距", "1.5倍行距"},
      {Property::before, "段前", "0.5 行", "段前 0.5 行"},
      {Property::after, "段后", "0 磅", "段后 0 磅"},
      {Property::page_break, "段前分页", "段前分页", "段前分页"},
  };
  for (const Named& n : names) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(property_name(n.property), n.name);
    EXPECT_EQ(named_words(n.property, n.words), n.named);
  }

  // 24, 21 and 32 half points have traditional Chinese size names. 23 has none and falls back to
  // points, 11.5pt.
  EXPECT_EQ(size_words(HalfPoints{24}), "小四");
  EXPECT_EQ(size_words(HalfPoints{21}), "五号");
  EXPECT_EQ(size_words(HalfPoints{32}), "三号");
  EXPECT_EQ(size_words(HalfPoints{23}), "11.5pt");
  // An empty list gives an empty string, with no separator or placeholder.
  EXPECT_EQ(shown_words({}), "");

  // The same paragraph is worded twice: `words` at its own 12 points, and `at_14_points` as it
  // would read in a font of 28 half points.
  struct Indent {
    const char* what;
    dx::ShownParagraph shown;
    std::string words;
    std::string at_14_points;
  };
  // A character is 240 twips wide at 12 points and 280 at 14. So 480 twips go from 2 to 1.71
  // characters, rounded to two decimals, while an indent stated in characters reads the same at
  // both sizes. An indent within the tolerance is worded as none at all.
  const Indent indents[] = {
      {"at the margin", shown([](auto&) {}), "顶格", "顶格"},
      {"0.1 character is none", shown([](auto& s) { first_line_chars(s, 10); }), "顶格", "顶格"},
      // Characters grow with the font; twips keep their width.
      {"a first line in characters", shown([](auto& s) { first_line_chars(s, 200); }),
       "首行缩进 2 字符", "首行缩进 2 字符"},
      {"a first line in twips", shown([](auto& s) { first_line_twips(s, 480); }), "首行缩进 2 字符",
       "首行缩进 1.71 字符"},
      {"hanging", shown([](auto& s) {
         first_line_chars(s, -200);
         left_chars(s, 200);
       }),
       "悬挂缩进 2 字符，左缩进 2 字符", "悬挂缩进 2 字符，左缩进 2 字符"},
      {"a first line and a left edge", shown([](auto& s) {
         // The units are mixed on purpose. At 14 points the first line keeps its 2 characters,
         // while the left edge of 440 twips goes from 1.83 to 1.57, so the unit has to be looked
         // up for the two separately.
         first_line_chars(s, 200);
         left_twips(s, 440);
       }),
       "首行缩进 2 字符，左缩进 1.83 字符", "首行缩进 2 字符，左缩进 1.57 字符"},
  };
  for (const Indent& i : indents) {
    SCOPED_TRACE(i.what);
    EXPECT_EQ(shown_indent_words(i.shown), i.words);
    // The size passed here replaces the paragraph's own for the conversion; the call above,
    // without one, uses the paragraph's 12 points.
    EXPECT_EQ(shown_indent_words(i.shown, HalfPoints{28}), i.at_14_points);
  }
}

}  // namespace
}  // namespace dvn::thesis
