// The words of line spacing, paragraph spacing and indents: what the
// readers take from a comment or a form field, what the words of a
// requirement say, and that each reads back as what was written.
#include "dvn/core/profile/phrases.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::profile {

// Failures name the amounts in words.
void PrintTo(const LineSpacing& line, std::ostream* os) { *os << line_words(line); }
// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of the argument's type,
// which does not look into an unnamed namespace nested there. These overloads therefore have to
// stand outside the unnamed namespace below.
void PrintTo(const Spacing& spacing, std::ostream* os) { *os << spacing_words(spacing); }
void PrintTo(const Indent& indent, std::ostream* os) { *os << indent_words(indent); }
// A phrase may lack its value, so the rule's name comes from a LineSpacing with a placeholder 0.
// The value is printed raw, in the unit of its rule: 360 for 1.5 lines, 400 for 20 points.
void PrintTo(const LinePhrase& phrase, std::ostream* os) {
  *os << LineSpacing{phrase.rule, 0}.rule_value() << " "
      << (phrase.value ? std::to_string(*phrase.value) : "(no value)");
}
void PrintTo(const IndentPhrase& phrase, std::ostream* os) {
  *os << indent_words(phrase.indent) << (phrase.amount_missing ? " (amount missing)" : "");
}

namespace {

using base::Json;
using Rule = LineSpacing::Rule;

// A multiple counts 240ths of a line: 1.5 lines are 1.5 × 240 = 360.
constexpr LinePhrase lines(std::int64_t v) { return {Rule::multiple, v}; }
// Fixed and minimum heights count twips, 20 to the point: 20.5 磅 is 410.
constexpr LinePhrase exact(std::int64_t twips) { return {Rule::exact, twips}; }
constexpr LinePhrase at_least(std::int64_t twips) { return {Rule::at_least, twips}; }
// Spacing in lines counts hundredths, so 50 is half a line; in_points below takes twips, so 120 is
// 6 磅.
Spacing in_lines(std::int64_t hundredths) { return Spacing::in_lines(Lines{hundredths}); }
Spacing in_points(std::int64_t twips) { return Spacing::in_points(Twips{twips}); }

// Four hundred nines are beyond the largest double, about 1.8e308. The text looks like a number to
// a pattern of digits but gives no amount.
const std::string HUGE_NUMBER(400, '9');

// The result has two levels of absence: nullopt when the text states no rule, and a phrase without
// a value when it names a rule but gives no usable number. A zero falls on either side by its
// place: "0倍行距" states nothing, while "固定值0磅" still names the exact rule. "行距20磅" gives no phrase,
// as it says neither fixed nor minimum.
TEST(FindLinePhrase, ReadsEachWayOfStatingTheLineSpacing) {
  struct Case {
    std::string text;
    std::optional<LinePhrase> phrase;
  };
  const std::vector<Case> cases = {
      {"单倍行距", lines(240)},
      {"1.5倍行距", lines(360)},
      {"1.5 倍行距", lines(360)},
      {"正文小四号，1.5倍行距", lines(360)},
      {"2倍行距", lines(480)},
      {"双倍行距", lines(480)},
      {"多倍行距 1.25", lines(300)},
      {"多倍行距：1.25倍", lines(300)},
      {"1.25倍行距", lines(300)},
      // 1.2 lines, not the 2 lines that the text also spells.
      {"1.2倍行距", lines(288)},
      {"行距 1.5 倍", lines(360)},
      {"行距为2倍", lines(480)},
      {"１．５倍行距", lines(360)},  // full-width digits and point
      {"固定值 20 磅", exact(400)},
      {"行距固定值20磅", exact(400)},
      {"固定值为20.5磅", exact(410)},
      {"固定值２０磅", exact(400)},
      {"固定值 18pt", exact(360)},
      {"最小值 12 磅", at_least(240)},
      {"最小值：12磅", at_least(240)},
      // 行间距 for 行距, and a fixed height said without 值.
      {"1.5倍行间距", lines(360)},
      {"行间距为1.5倍", lines(360)},
      {"1.5 倍 行距", lines(360)},
      {"单倍行间距", lines(240)},
      {"多倍行间距 1.25", lines(300)},
      {"固定行距20磅", exact(400)},
      {"行距固定 20 磅", exact(400)},
      {"行间距固定值18磅", exact(360)},
      {"固定行距", LinePhrase{Rule::exact, std::nullopt}},
      // The rule without its number: the rule, and no value.
      {"行距固定值", LinePhrase{Rule::exact, std::nullopt}},
      {"固定值0磅", LinePhrase{Rule::exact, std::nullopt}},
      {"固定值1.2.3磅", LinePhrase{Rule::exact, std::nullopt}},
      {"固定值" + HUGE_NUMBER + "磅", LinePhrase{Rule::exact, std::nullopt}},
      {"最小值", LinePhrase{Rule::at_least, std::nullopt}},
      {"多倍行距", LinePhrase{Rule::multiple, std::nullopt}},
      {"多倍行距 0", LinePhrase{Rule::multiple, std::nullopt}},
      // The first rule of the list wins, not the first in the text.
      {"单倍行距，固定值20磅", lines(240)},
      {"固定值20磅，表格内1.5倍行距", lines(360)},
      // No rule stated.
      {"0倍行距", std::nullopt},
      {"行距20磅", std::nullopt},
      {"行距", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // All rows share the same assertion, so the trace is what tells which text failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(find_line_phrase(c.text), c.phrase);
  }
}

// Each side is its own optional, and a stated zero differs from silence: "段前0行" gives in_lines(0),
// a text without 段前 gives nullopt. The unit decides the kind of the amount, 行 for hundredths of a
// line and 磅 or pt for twips, so "段前6.5磅" gives 6.5 × 20 = 130.
TEST(FindSpacingPhrases, ReadsPointsAndLinesBeforeAndAfter) {
  struct Case {
    std::string text;
    std::optional<Spacing> before, after;
  };
  const std::vector<Case> cases = {
      {"段前 0.5 行", in_lines(50), std::nullopt},
      {"段前0行，段后0行", in_lines(0), in_lines(0)},
      {"段后 6 磅", std::nullopt, in_points(120)},
      {"段前24磅，段后18磅", in_points(480), in_points(360)},
      {"段前间距：24磅；段后间距为0.5行", in_points(480), in_lines(50)},
      {"段前空12磅", in_points(240), std::nullopt},
      {"段前6.5磅", in_points(130), std::nullopt},
      {"段前６pt", in_points(120), std::nullopt},
      {"段前１．５行", in_lines(150), std::nullopt},
      {"段前段后均 12 磅", in_points(240), in_points(240)},
      {"段前段后均1行", in_lines(100), in_lines(100)},
      {"段前段后各为0.5行", in_lines(50), in_lines(50)},
      {"段前、段后均为6磅", in_points(120), in_points(120)},
      {"段前后均6磅", in_points(120), in_points(120)},
      {"段前段后均空0磅", in_points(0), in_points(0)},
      {"段前段后0行", in_lines(0), in_lines(0)},
      {"段前、段后0.5行", in_lines(50), in_lines(50)},
      // Counted in words.
      {"段前空一行，段后半行", in_lines(100), in_lines(50)},
      {"段前段后各两行", in_lines(200), in_lines(200)},
      // Both replace what the sides said.
      {"段前0.5行，段后18磅，段前段后均6磅", in_points(120), in_points(120)},
      // No unit, no number, or a number that reads as none.
      {"段前12", std::nullopt, std::nullopt},
      {"段前..行", std::nullopt, std::nullopt},
      {"段前" + HUGE_NUMBER + "磅，段后12磅", std::nullopt, in_points(240)},
      {"段前12厘米", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SpacingPhrases found = find_spacing_phrases(c.text);
    // Both sides are compared for each text, so an amount for one side that leaked into the other
    // would fail too.
    EXPECT_EQ(found.before, c.before);
    EXPECT_EQ(found.after, c.after);
  }
}

TEST(FindFirstLinePhrase, ReadsTheIndentOrItsAbsence) {
  // The indent was asked for without an amount: the kind is set, both amounts are empty, and the
  // flag tells this from a complete phrase.
  const IndentPhrase missing{Indent{Indent::Kind::first_line, std::nullopt, std::nullopt}, true};
  const IndentPhrase none{Indent::no_indent(), false};
  // Characters are counted in hundredths, so 1.5 字符 is 150.
  const auto chars = [](std::int64_t hundredths) {
    return IndentPhrase{Indent::first_line(Chars{hundredths}), false};
  };
  struct Case {
    std::string text;
    std::optional<IndentPhrase> phrase;
  };
  // Zero characters read as no indent, the same result as 顶格, and not as a first-line indent of
  // width 0. A hanging indent is no answer to this reader and gives nullopt, not a missing amount.
  const std::vector<Case> cases = {
      {"首行缩进 2 字符", chars(200)},
      {"首行缩进2个字符", chars(200)},
      {"首行缩进 2 个字符", chars(200)},
      {"首行缩进：2字符", chars(200)},
      {"首行缩进1.5字符", chars(150)},
      {"首行缩进２字符", chars(200)},
      {"首行缩进0字符", none},
      {"首行缩进两个字符", chars(200)},
      {"首行缩进2字", chars(200)},
      {"首行缩进2个汉字", chars(200)},
      // 首行缩进 without a number it can take.
      {"首行缩进", missing},
      {"首行缩进2格", missing},
      {"首行缩进" + HUGE_NUMBER + "字符", missing},
      {"顶格", none},
      {"无缩进", none},
      {"标题居中无缩进", none},
      // 首行缩进 wins.
      {"首行缩进2字符；标题顶格", chars(200)},
      {"标题无缩进，正文首行缩进", missing},
      {"悬挂缩进2字符", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(find_first_line_phrase(c.text), c.phrase);
  }
}

TEST(FindHangingPhrase, ReadsCentimetresAndCharactersAsWritten) {
  struct Case {
    std::string text;
    HangingPhrase phrase;
  };
  const std::vector<Case> cases = {
      {"悬挂缩进 0.74 厘米", {0.74, std::nullopt}},
      {"悬挂缩进0.74厘米", {0.74, std::nullopt}},
      {"悬挂缩进 2 字符", {std::nullopt, 2.0}},
      {"悬挂缩进2个字符", {std::nullopt, 2.0}},
      {"悬挂缩进：1.5字符", {std::nullopt, 1.5}},
      {"悬挂缩进0.6厘米，英文悬挂缩进2字符", {0.6, 2.0}},
      {"悬挂缩进..厘米", {}},
      {"悬挂缩进", {}},
      {"首行缩进2字符", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(find_hanging_phrase(c.text), c.phrase);
  }
}

// The unit of the number follows from the choice: lines for 多倍行距, points for the fixed and minimum
// heights. A choice that needs a number gives nullopt without a positive one, and 0.01 points are
// 0.2 twips, which leaves no whole twip. The name is matched without its surrounding spaces, and
// 固定值 works without the "(磅)".
TEST(LineOfChoice, EachChoiceWithItsNumber) {
  struct Case {
    std::string choice;
    std::optional<double> value;
    std::optional<LineSpacing> line;
  };
  const std::vector<Case> cases = {
      // The named multiples take no number.
      {"单倍行距", 16.0, LineSpacing::multiple(AutoLines{240})},
      {"1.5倍行距", std::nullopt, LineSpacing::multiple(AutoLines{360})},
      {"2倍行距", 3.0, LineSpacing::multiple(AutoLines{480})},
      {"双倍行距", std::nullopt, LineSpacing::multiple(AutoLines{480})},
      {"多倍行距", 1.25, LineSpacing::multiple(AutoLines{300})},
      {"多倍行距", 3.0, LineSpacing::multiple(AutoLines{720})},
      {"多倍行距", std::nullopt, std::nullopt},
      {"多倍行距", 0.0, std::nullopt},
      {"固定值(磅)", 20.0, LineSpacing::exact(Twips{400})},
      {"固定值(磅)", 20.5, LineSpacing::exact(Twips{410})},
      {"最小值(磅)", 12.0, LineSpacing::at_least(Twips{240})},
      {" 固定值 ", 20.0, LineSpacing::exact(Twips{400})},
      {"固定值(磅)", std::nullopt, std::nullopt},
      {"最小值(磅)", -1.0, std::nullopt},
      {"最小值(磅)", 0.01, std::nullopt},  // no whole twip
      {"行距", 20.0, std::nullopt},
      {"", 20.0, std::nullopt},
  };
  for (const Case& c : cases) {
    // Several rows share a choice, so the trace needs the number as well.
    SCOPED_TRACE(c.choice + " " + (c.value ? std::to_string(*c.value) : "-"));
    EXPECT_EQ(line_of_choice(c.choice, c.value), c.line);
  }
}

TEST(LineOfChoice, EveryChoiceOfTheFormGivesItsRule) {
  // Matched by position with LINE_CHOICES, so the order of the two must agree.
  const Rule rules[] = {Rule::multiple, Rule::multiple, Rule::multiple,
                        Rule::multiple, Rule::exact,    Rule::at_least};
  // A choice added to the form without a rule here stops the build, before the loop could index
  // past the end of rules.
  static_assert(std::size(rules) == LINE_CHOICES.size());
  std::vector<std::int64_t> values;
  for (std::size_t i = 0; i < LINE_CHOICES.size(); ++i) {
    SCOPED_TRACE(LINE_CHOICES[i]);
    // 1.25 suits each choice: the named multiples ignore it, 多倍行距 makes 1.25 × 240 = 300 of it,
    // and the heights make 25 twips.
    const std::optional<LineSpacing> line = line_of_choice(LINE_CHOICES[i], 1.25);
    // A fatal check, because the optional is dereferenced next and the fixed indexes after the
    // loop rely on a value pushed for each choice.
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->rule, rules[i]);
    values.push_back(line->value);
  }
  // The four multiples are four different spacings.
  EXPECT_EQ(values[0], 240);
  EXPECT_EQ(values[1], 360);
  EXPECT_EQ(values[2], 480);
  EXPECT_EQ(values[3], 300);
}

// The whole field has to be the amount, so "段前12磅", which find_spacing_phrases would take, gives
// nullopt here. A bare number means points: "12" is 12 × 20 = 240 twips. Negative numbers are
// refused, zero is an amount.
TEST(SpacingOfText, PointsOrLines) {
  struct Case {
    std::string text;
    std::optional<Spacing> spacing;
  };
  const std::vector<Case> cases = {
      {"12", in_points(240)},   {" 12 磅 ", in_points(240)}, {"12pt", in_points(240)},
      {"12PT", in_points(240)}, {"6.5", in_points(130)},     {"0", in_points(0)},
      {"１２", in_points(240)}, {"0.5行", in_lines(50)},     {"0.5 行", in_lines(50)},
      {"0行", in_lines(0)},     {"12厘米", std::nullopt},    {"-1", std::nullopt},
      {"1.2.3", std::nullopt},  {"段前12磅", std::nullopt},  {"abc", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(spacing_of_text(c.text), c.spacing);
  }
}

TEST(Words, NameEachAmount) {
  struct LineCase {
    LineSpacing line;
    const char* words;
  };
  // Multiples of 1, 1.5 and 2 lines have names of their own, the others are written as 多倍行距 with a
  // number. 241 is 241 / 240 = 1.00417 lines and is written 1.004; 405 twips are 405 / 20 = 20.25
  // points.
  const LineCase line_cases[] = {
      {LineSpacing::multiple(AutoLines{240}), "单倍行距"},
      {LineSpacing::multiple(AutoLines{360}), "1.5倍行距"},
      {LineSpacing::multiple(AutoLines{480}), "2倍行距"},
      {LineSpacing::multiple(AutoLines{300}), "多倍行距 1.25"},
      {LineSpacing::multiple(AutoLines{288}), "多倍行距 1.2"},
      {LineSpacing::multiple(AutoLines{720}), "多倍行距 3"},
      {LineSpacing::multiple(AutoLines{241}), "多倍行距 1.004"},
      {LineSpacing::exact(Twips{400}), "固定值 20 磅"},
      {LineSpacing::exact(Twips{405}), "固定值 20.25 磅"},
      {LineSpacing::at_least(Twips{240}), "最小值 12 磅"},
  };
  for (const LineCase& c : line_cases) EXPECT_EQ(line_words(c.line), c.words);

  EXPECT_EQ(spacing_words(in_lines(50)), "0.5 行");
  EXPECT_EQ(spacing_words(in_lines(0)), "0 行");
  EXPECT_EQ(spacing_words(in_points(240)), "12 磅");
  EXPECT_EQ(spacing_words(in_points(130)), "6.5 磅");
  EXPECT_EQ(spacing_words(in_points(0)), "0 磅");

  struct IndentCase {
    Indent indent;
    const char* words;
  };
  // An indent with neither amount is named by its kind alone. Where characters and twips are both
  // given, the characters are named, as the last row shows. 420 twips come to about 0.7408 cm and
  // are written with two decimals.
  const IndentCase indent_cases[] = {
      {Indent::no_indent(), "顶格"},
      {Indent::first_line(Chars{200}), "首行缩进 2 字符"},
      {Indent::first_line(Chars{150}), "首行缩进 1.5 字符"},
      {{Indent::Kind::first_line, std::nullopt, std::nullopt}, "首行缩进"},
      {{Indent::Kind::hanging, Chars{200}, std::nullopt}, "悬挂缩进 2 字符"},
      {{Indent::Kind::hanging, std::nullopt, Twips{420}}, "悬挂缩进 0.74 厘米"},
      {{Indent::Kind::hanging, std::nullopt, Twips{340}}, "悬挂缩进 0.6 厘米"},
      {{Indent::Kind::hanging, Chars{200}, Twips{420}}, "悬挂缩进 2 字符"},
  };
  for (const IndentCase& c : indent_cases) EXPECT_EQ(indent_words(c.indent), c.words);

  EXPECT_EQ(align_words(Align::left), "左对齐");
  EXPECT_EQ(align_words(Align::center), "居中");
  EXPECT_EQ(align_words(Align::right), "右对齐");
  EXPECT_EQ(align_words(Align::both), "两端对齐");
}

// The readers take back from the words exactly what the words name.
TEST(Words, ReadBackAsTheSameAmount) {
  std::vector<LineSpacing> spacings;
  // Every multiple up to five lines, and every height up to 100 points.
  for (std::int64_t v = 1; v <= 1200; ++v) spacings.push_back(LineSpacing::multiple(AutoLines{v}));
  for (std::int64_t t = 1; t <= 2000; ++t) {
    spacings.push_back(LineSpacing::exact(Twips{t}));
    spacings.push_back(LineSpacing::at_least(Twips{t}));
  }
  // Multiples survive the rounding to three decimals: 241 is written 1.004, and 1.004 × 240 =
  // 240.96 rounds back to 241. The error is at most 0.0005 × 240 = 0.12 of a unit, well below the
  // half that would give a neighbour.
  for (const LineSpacing& line : spacings) {
    const std::string words = line_words(line);
    // A fatal check stops at the first bad amount; a fault in the words could otherwise report
    // thousands of the 5200 spacings.
    ASSERT_EQ(find_line_phrase(words), (LinePhrase{line.rule, line.value})) << words;
  }

  // The same words have to read back alone, as in a form field, and after a side's name, as in a
  // comment. 333 hundredths are written as 3.33 行.
  for (std::int64_t h : {0, 25, 50, 100, 150, 333}) {
    const std::string words = spacing_words(in_lines(h));
    EXPECT_EQ(spacing_of_text(words), in_lines(h)) << words;
    EXPECT_EQ(find_spacing_phrases("段后 " + words).after, in_lines(h)) << words;
  }
  // One twip is the smallest height, 0.05 磅, and 365 twips need two decimals, 18.25 磅.
  for (std::int64_t t : {0, 1, 120, 130, 240, 365}) {
    const std::string words = spacing_words(in_points(t));
    EXPECT_EQ(spacing_of_text(words), in_points(t)) << words;
    EXPECT_EQ(find_spacing_phrases("段前 " + words).before, in_points(t)) << words;
  }

  // No indent is written 顶格 and has to come back as no indent, with no amount reported missing.
  for (const Indent& indent :
       {Indent::no_indent(), Indent::first_line(Chars{200}), Indent::first_line(Chars{75})}) {
    const std::string words = indent_words(indent);
    EXPECT_EQ(find_first_line_phrase(words), (IndentPhrase{indent, false})) << words;
  }
  // The hanging reader returns the characters as a plain number, so 250 hundredths come back as
  // 2.5.
  EXPECT_EQ(find_hanging_phrase(indent_words({Indent::Kind::hanging, Chars{250}, std::nullopt})),
            (HangingPhrase{std::nullopt, 2.5}));
  // Centimetres of two decimals come back as written.
  for (double cm : {0.5, 0.6, 0.74, 0.9, 1.27}) {
    // The centimetres are rounded to whole twips first, then to two decimals in the words. A twip
    // is less than 0.002 cm, so the first rounding shifts the value by under 0.001 cm, too little
    // to change the second decimal.
    const Indent hanging{Indent::Kind::hanging, std::nullopt,
                         Twips{base::round_to_int(cm * TWIPS_PER_CM_ROUNDED)}};
    EXPECT_EQ(find_hanging_phrase(indent_words(hanging)), (HangingPhrase{cm, std::nullopt}))
        << indent_words(hanging);
  }
}

// Compares as text, which also fixes the order of the keys and the form of the numbers, such as 20
// and not 20.0.
std::string written(const LevelSpec& spec) { return spec.json().dump(); }

// The unit of line_val depends on line_rule: 240ths of a line for single and auto, points for
// exact and atLeast. Exact 410 twips are thus written as 20.5, while a multiple of 300 stays 300.
// One line exactly is written as single, not auto.
TEST(SetLine, WritesWhatTheRequirementReadsBack) {
  struct Case {
    LineSpacing line;
    const char* keys;
  };
  const Case cases[] = {
      {LineSpacing::multiple(AutoLines{240}), R"({"line_rule":"single","line_val":240})"},
      {LineSpacing::multiple(AutoLines{360}), R"({"line_rule":"auto","line_val":360})"},
      {LineSpacing::multiple(AutoLines{300}), R"({"line_rule":"auto","line_val":300})"},
      {LineSpacing::exact(Twips{400}), R"({"line_rule":"exact","line_val":20})"},
      {LineSpacing::exact(Twips{410}), R"({"line_rule":"exact","line_val":20.5})"},
      {LineSpacing::at_least(Twips{240}), R"({"line_rule":"atLeast","line_val":12})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    LevelSpec spec;
    set_line(spec, c.line);
    EXPECT_EQ(written(spec), c.keys);
    EXPECT_EQ(read_requirement(spec).line, c.line);
  }
  // Points are twips divided by 20, and many such values, 0.05 among them, have no exact binary
  // form. Reading has to round back to the same whole twip for each height up to 100 points.
  for (std::int64_t t = 1; t <= 2000; ++t) {
    LevelSpec spec;
    set_line(spec, LineSpacing::exact(Twips{t}));
    ASSERT_EQ(read_requirement(spec).line, LineSpacing::exact(Twips{t})) << written(spec);
  }

  // A spacing written over another replaces it.
  LevelSpec spec(Json::parse(R"({"zh_font":"宋体","line_rule":"exact","line_val":20})"));
  // The keys keep their places and the font is untouched; both line keys must change together,
  // since 20 under auto would mean 20 / 240 of a line.
  set_line(spec, LineSpacing::multiple(AutoLines{360}));
  EXPECT_EQ(written(spec), R"({"zh_font":"宋体","line_rule":"auto","line_val":360})");
}

// The rule is recorded with an explicit null as its number, so the request stays visible in the
// spec, yet read_requirement reports no line spacing to apply.
TEST(SetLine, ARuleWithoutItsNumberStatesNoSpacing) {
  for (Rule rule : {Rule::multiple, Rule::exact, Rule::at_least}) {
    LevelSpec spec;
    set_line(spec, LinePhrase{rule, std::nullopt});
    // The 0 is a placeholder; this object serves to give the rule's name in the file.
    const LineSpacing named{rule, 0};
    EXPECT_EQ(spec.get(key::LINE_RULE)->get<std::string>(), named.rule_value());
    EXPECT_TRUE(spec.get(key::LINE_VAL)->is_null());
    EXPECT_EQ(read_requirement(spec).line, std::nullopt) << written(spec);
  }
  LevelSpec spec;
  // With its number present, a phrase is written like the spacing itself.
  set_line(spec, lines(300));
  EXPECT_EQ(read_requirement(spec).line, LineSpacing::multiple(AutoLines{300}));
}

// A side is stated in lines or in points, and writing one form removes the key of the other. The
// bool picks the side, true for before. Whole amounts are written as integers: 100 hundredths
// become 1, not 1.0.
TEST(SetSpacing, LinesOrPointsAndNeverBoth) {
  struct Case {
    bool before;
    Spacing spacing;
    const char* keys;
  };
  const Case cases[] = {
      {true, in_lines(50), R"({"before_lines":0.5})"},
      {true, in_lines(100), R"({"before_lines":1})"},
      {false, in_lines(0), R"({"after_lines":0})"},
      {true, in_points(240), R"({"before_pt":12})"},
      {false, in_points(130), R"({"after_pt":6.5})"},
      {false, in_points(0), R"({"after_pt":0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    LevelSpec spec;
    set_spacing(spec, c.before, c.spacing);
    EXPECT_EQ(written(spec), c.keys);
    const Requirement r = read_requirement(spec);
    EXPECT_EQ(c.before ? r.before : r.after, c.spacing);
    // The side that was not written must stay unstated, not become zero.
    EXPECT_EQ(c.before ? r.after : r.before, std::nullopt);
  }

  // Points written where lines stood are the spacing read, and the other
  // side keeps its own.
  LevelSpec spec(Json::parse(R"({"before_lines":0.5,"after_lines":1})"));
  // The key before_lines is removed and before_pt is appended, which is why after_lines now comes
  // first.
  set_spacing(spec, true, in_points(240));
  EXPECT_EQ(written(spec), R"({"after_lines":1,"before_pt":12})");
  EXPECT_EQ(read_requirement(spec).before, in_points(240));
  // These two calls swap the units of both sides. The first drops after_lines and appends
  // after_pt, the second drops before_pt and appends before_lines, which gives the key order
  // expected below.
  set_spacing(spec, false, in_points(0));
  set_spacing(spec, true, in_lines(25));
  EXPECT_EQ(written(spec), R"({"after_pt":0,"before_lines":0.25})");
  EXPECT_EQ(read_requirement(spec).before, in_lines(25));
  EXPECT_EQ(read_requirement(spec).after, in_points(0));
}

// Follows the whole path from text to phrase, from phrase to keys, and from keys to the
// requirement. "首行缩进0字符" and "顶格" end in the same keys, with the type none and 0 characters.
TEST(SetFirstLine, WritesWhatTheRequirementReadsBack) {
  struct Case {
    const char* text;
    const char* keys;
    std::optional<Indent> indent;
  };
  const Case cases[] = {
      {"首行缩进2字符", R"({"indent_chars":2,"indent_type":"first"})",
       Indent::first_line(Chars{200})},
      {"首行缩进1.5个字符", R"({"indent_chars":1.5,"indent_type":"first"})",
       Indent::first_line(Chars{150})},
      // Asked for without the amount: stated as such, and no indent to apply.
      {"首行缩进", R"({"indent_chars":null,"indent_type":"first"})", std::nullopt},
      {"顶格", R"({"indent_chars":0,"indent_type":"none"})", Indent::no_indent()},
      {"首行缩进0字符", R"({"indent_chars":0,"indent_type":"none"})", Indent::no_indent()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<IndentPhrase> phrase = find_first_line_phrase(c.text);
    // Fatal, because the phrase is dereferenced below.
    ASSERT_TRUE(phrase.has_value());
    LevelSpec spec;
    set_first_line(spec, *phrase);
    EXPECT_EQ(written(spec), c.keys);
    EXPECT_EQ(read_requirement(spec).indent, c.indent);
  }
}

}  // namespace
}  // namespace dvn::profile
