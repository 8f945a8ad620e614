#include "dvn/core/thesis/requirements.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/core/profile/requirement.hpp"

namespace dvn::thesis {
namespace {

using base::Json;

struct Case {
  std::string text;
  // The whole expected map as JSON: keys, their order, and the type of
  // each number (24 is an integer, 2.0 a decimal) all count.
  std::string expected;
};

// Compact text of a map, with integers and decimals kept apart ("2" vs
// "2.0") and the key order as stored.
std::string compact(const Json& value) { return value.dump(); }

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Json expected = Json::parse(c.expected);
    EXPECT_EQ(compact(parse_comment_spec(c.text).json()), compact(expected)) << c.text;
  }
}

TEST(ParseCommentSpec, FullRequirementsKeepTheFixedKeyOrder) {
  expect_cases({
      {"黑体小三号，加粗，居中无缩进，大纲级别1级，段前24磅，段后18磅，单倍行距",
       R"({"zh_font":"黑体","size":"小三","sz":30,"bold":true,"outline_level":1,
           "align":"center","indent_chars":0,"indent_type":"none","before_pt":24,
           "after_pt":18,"line_rule":"single","line_val":240})"},
      // Spacing in lines, and 0 counts.
      {"中文字体为宋体，西文字体为Times New Roman，小四号，两端对齐，大纲级别正文文本，"
       "段前0行，段后0行，固定值20磅",
       R"({"zh_font":"宋体","en_font":"Times New Roman","size":"小四","sz":24,
           "outline_level":0,"align":"both","before_lines":0,"after_lines":0,
           "line_rule":"exact","line_val":20})"},
      // The order of the phrases in the text does not matter.
      {"单倍行距，段前12磅，另起一页，居中，黑体三号",
       R"({"zh_font":"黑体","size":"三号","sz":32,"align":"center","before_pt":12,
           "line_rule":"single","line_val":240,"page_break_before":true})"},
      {"", "{}"},
      {"请按学校要求排版", "{}"},
  });
}

TEST(ParseCommentSpec, Fonts) {
  expect_cases({
      // A known font counts only beside a format signal.
      {"宋体", "{}"},
      {"宋体加粗", R"({"zh_font":"宋体","bold":true})"},
      {"楷体，12pt", R"({"zh_font":"楷体","size":"12pt","sz":24})"},
      {"仿宋，字号见上", R"({"zh_font":"仿宋"})"},
      // A font named only after the first size name is not taken.
      {"三号黑体", R"({"size":"三号","sz":32})"},
      {"黑体三号", R"({"zh_font":"黑体","size":"三号","sz":32})"},
      // The list order decides between fonts, not the order in the text.
      {"宋体或黑体，小四", R"({"zh_font":"黑体","size":"小四","sz":24})"},
      {"中文字体为宋体，", R"({"zh_font":"宋体"})"},
      {"中文字体是华文行楷", R"({"zh_font":"华文行楷"})"},
      // At most four CJK characters are taken.
      {"中文字体：方正小标宋简体", R"({"zh_font":"方正小标"})"},
      // Bold words after the font are no part of its name; only 加粗 sets bold.
      {"中文字体：黑体加粗", R"({"zh_font":"黑体","bold":true})"},
      {"中文字体：黑体加黑，三号", R"({"zh_font":"黑体","size":"三号","sz":32})"},
      // Nothing but the bold word after the label: the known names decide.
      {"中文字体：加粗，宋体", R"({"zh_font":"宋体","bold":true})"},
      {"西文字体为Times New Roman", R"({"en_font":"Times New Roman"})"},
      {"西文字体： Arial ；", R"({"en_font":"Arial"})"},
      // Anything but letters and spaces before the end: no Western font.
      {"西文字体为Times New Roman（加粗）", R"({"bold":true})"},
      {"西文字体为 ，", "{}"},
  });
}

TEST(ParseCommentSpec, Sizes) {
  expect_cases({
      {"小四号", R"({"size":"小四","sz":24})"},
      {"五号", R"({"size":"五号","sz":21})"},
      // The list order decides: 三号 comes before 小四.
      {"小四，标题三号", R"({"size":"三号","sz":32})"},
      // A size name without a half-point value.
      {"小七号", R"({"size":"小七"})"},
      {"宋体12pt", R"({"zh_font":"宋体","size":"12pt","sz":24})"},
      {"宋体10.5 PT", R"({"zh_font":"宋体","size":"10.5pt","sz":21})"},
      {"字号１４pt", R"({"size":"14pt","sz":28})"},
      // Half-points rounded half to even.
      {"10.25pt", R"({"size":"10.25pt","sz":20})"},
      {"10.75pt", R"({"size":"10.75pt","sz":22})"},
      // A size name wins; the point size is not searched.
      {"小四，12pt", R"({"size":"小四","sz":24})"},
  });
}

TEST(ParseCommentSpec, OutlineAndAlignment) {
  expect_cases({
      {"大纲级别 2 级", R"({"outline_level":2})"},
      {"大纲级别三级", R"({"outline_level":3})"},
      {"大纲级别0级", R"({"outline_level":0})"},
      {"大纲级别正文", R"({"outline_level":0})"},
      // Only ASCII digits name a level.
      {"大纲级别６级", "{}"},
      {"左对齐，居中", R"({"align":"center"})"},
      {"两端对齐", R"({"align":"both"})"},
      {"左对齐", R"({"align":"left"})"},
      {"右对齐", R"({"align":"right"})"},
  });
}

TEST(ParseCommentSpec, Indents) {
  expect_cases({
      {"首行缩进2字符", R"({"indent_chars":2,"indent_type":"first"})"},
      {"首行缩进２字符", R"({"indent_chars":2,"indent_type":"first"})"},
      {"首行缩进2个字符", R"({"indent_chars":2,"indent_type":"first"})"},
      {"首行缩进 1.5 字符", R"({"indent_chars":1.5,"indent_type":"first"})"},
      {"首行缩进", R"({"indent_chars":null,"indent_type":"first"})"},
      {"首行缩进2字符；标题无缩进", R"({"indent_chars":2,"indent_type":"first"})"},
      {"无缩进", R"({"indent_chars":0,"indent_type":"none"})"},
      {"顶格", R"({"indent_chars":0,"indent_type":"none"})"},
      {"悬挂缩进0.74厘米", R"({"hanging_cm":0.74})"},
      {"悬挂缩进2字符", R"({"hanging_chars":2.0})"},
      {"悬挂缩进2.厘米", R"({"hanging_cm":2.0})"},
      {"悬挂缩进.5厘米", R"({"hanging_cm":0.5})"},
      {"悬挂缩进..厘米", "{}"},
      {"悬挂缩进1.2.3厘米", "{}"},
  });
}

TEST(ParseCommentSpec, HangingTiers) {
  expect_cases({
      {"编号1-9悬挂缩进0.6厘米编号10-99悬挂缩进0.74厘米编号100以上悬挂缩进0.9厘米",
       R"({"hanging_cm":0.6,"hanging_tiers":[{"digits":1,"cm":0.6},{"digits":2,"cm":0.74},
           {"digits":3,"cm":0.9}]})"},
      // Two one-digit ranges: the first gathered wins.
      {"编号1-5悬挂缩进0.5厘米编号6-9悬挂缩进0.6厘米",
       R"({"hanging_cm":0.5,"hanging_tiers":[{"digits":1,"cm":0.5}]})"},
      {"编号10以上悬挂缩进0.8厘米编号1-9悬挂缩进0.6厘米",
       R"({"hanging_cm":0.8,"hanging_tiers":[{"digits":1,"cm":0.6},{"digits":2,"cm":0.8}]})"},
      // Em dash, en dash, an open range end; leading zeros do not count.
      {"编号1—9悬挂缩进0.6厘米，编号010–以上悬挂缩进0.8厘米",
       R"({"hanging_cm":0.6,"hanging_tiers":[{"digits":1,"cm":0.6},{"digits":2,"cm":0.8}]})"},
      // The first width is unreadable: hanging_cm comes from the tiers and
      // stands after them.
      {"编号1-9悬挂缩进..厘米编号10以上悬挂缩进0.8厘米",
       R"({"hanging_tiers":[{"digits":2,"cm":0.8}],"hanging_cm":0.8})"},
  });
}

TEST(ParseCommentSpec, SpacingAndLineSpacing) {
  expect_cases({
      {"段前段后均12磅", R"({"before_pt":12,"after_pt":12})"},
      {"段前6磅，段后空12磅", R"({"before_pt":6,"after_pt":12})"},
      // Both replace what the sides said, before first.
      {"段后18磅，段前段后均6磅", R"({"before_pt":6,"after_pt":6})"},
      {"段前0.5行，段后18磅，段前段后均1行", R"({"before_lines":1,"after_lines":1})"},
      {"段前２４磅", R"({"before_pt":24})"},
      {"段前6.5磅", R"({"before_pt":6.5})"},
      {"段前0.5行", R"({"before_lines":0.5})"},
      {"段前0行，段后12磅", R"({"before_lines":0,"after_pt":12})"},
      {"行距固定值", R"({"line_rule":"exact","line_val":null})"},
      {"固定值 20 磅", R"({"line_rule":"exact","line_val":20})"},
      {"固定值20.5磅", R"({"line_rule":"exact","line_val":20.5})"},
      {"单倍行距，固定值20磅", R"({"line_rule":"single","line_val":240})"},
      {"最小值18磅", R"({"line_rule":"atLeast","line_val":18})"},
      {"行距最小值", R"({"line_rule":"atLeast","line_val":null})"},
      {"1.5倍行距", R"({"line_rule":"auto","line_val":360})"},
      {"行距为1.5倍", R"({"line_rule":"auto","line_val":360})"},
      {"双倍行距", R"({"line_rule":"auto","line_val":480})"},
      {"多倍行距1.25", R"({"line_rule":"auto","line_val":300})"},
      {"多倍行距", R"({"line_rule":"auto","line_val":null})"},
  });
}

// What a comment states is what the one reading of a requirement takes
// from the map the comment gives, for every way of stating it.
TEST(ParseCommentSpec, TheRequirementReadsBackWhatTheCommentStates) {
  using profile::Chars;
  using profile::Indent;
  using profile::LineSpacing;
  using profile::Spacing;
  using profile::Twips;
  struct Stated {
    std::string text;
    std::optional<LineSpacing> line;
    std::optional<Spacing> before, after;
    std::optional<Indent> indent;
  };
  const auto lines = [](std::int64_t hundredths) {
    return Spacing::in_lines(profile::Lines{hundredths});
  };
  const auto points = [](std::int64_t pt) { return Spacing::in_points(Twips{pt * 20}); };
  const auto multiple = [](std::int64_t v) { return LineSpacing::multiple(profile::AutoLines{v}); };
  const std::vector<Stated> cases = {
      {"单倍行距", multiple(240), {}, {}, {}},
      {"1.5倍行距", multiple(360), {}, {}, {}},
      {"1.5 倍行距", multiple(360), {}, {}, {}},
      {"2倍行距", multiple(480), {}, {}, {}},
      {"多倍行距 1.25", multiple(300), {}, {}, {}},
      {"固定值20磅", LineSpacing::exact(Twips{400}), {}, {}, {}},
      {"最小值１２磅", LineSpacing::at_least(Twips{240}), {}, {}, {}},
      // A rule without its number asks for no line spacing.
      {"行距固定值", std::nullopt, {}, {}, {}},
      {"段前0.5行，段后6磅", std::nullopt, lines(50), points(6), {}},
      {"段前0行", std::nullopt, lines(0), {}, {}},
      {"段前段后均12磅", std::nullopt, points(12), points(12), {}},
      {"段前段后均1行", std::nullopt, lines(100), lines(100), {}},
      {"首行缩进2个字符", std::nullopt, {}, {}, Indent::first_line(Chars{200})},
      {"首行缩进", std::nullopt, {}, {}, std::nullopt},
      {"顶格", std::nullopt, {}, {}, Indent::no_indent()},
      {"悬挂缩进0.74厘米",
       std::nullopt,
       {},
       {},
       Indent{Indent::Kind::hanging, std::nullopt, Twips{420}}},
      {"悬挂缩进2字符",
       std::nullopt,
       {},
       {},
       Indent{Indent::Kind::hanging, Chars{200}, std::nullopt}},
      {"黑体三号，加粗，居中，段前24磅，段后18磅，单倍行距，首行缩进2字符", multiple(240),
       points(24), points(18), Indent::first_line(Chars{200})},
      // The ways a school words the same amounts.
      {"宋体小四，1.5倍行间距，段前段后0行，首行缩进两个字符", multiple(360), lines(0), lines(0),
       Indent::first_line(Chars{200})},
      {"固定行距20磅，段前空一行，段后半行，顶格", LineSpacing::exact(Twips{400}), lines(100),
       lines(50), Indent::no_indent()},
  };
  for (const Stated& c : cases) {
    SCOPED_TRACE(c.text);
    const profile::Requirement r = profile::read_requirement(parse_comment_spec(c.text));
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.before, c.before);
    EXPECT_EQ(r.after, c.after);
    EXPECT_EQ(r.indent, c.indent);
  }
}

// The reference list's indents by the width of the entry number stay as
// the comment gives them.
TEST(ParseCommentSpec, TheRequirementReadsTheHangingTiers) {
  using profile::Indent;
  using profile::IndentTier;
  using profile::Twips;
  const auto hanging = [](std::int64_t twips) {
    return Indent{Indent::Kind::hanging, std::nullopt, Twips{twips}};
  };
  const profile::Requirement r = profile::read_requirement(
      parse_comment_spec("宋体五号，1.5倍行距，编号1-9悬挂缩进0.6厘米编号10-99悬挂缩进0."
                         "74厘米编号100以上悬挂缩进0.9厘米"));
  EXPECT_EQ(r.tiers,
            (std::vector<IndentTier>{{1, hanging(340)}, {2, hanging(420)}, {3, hanging(510)}}));
  EXPECT_EQ(r.indent, hanging(340));
  EXPECT_EQ(r.line, profile::LineSpacing::multiple(profile::AutoLines{360}));
}

TEST(ParseCommentSpec, PageBreak) {
  for (const char* text : {"另起一页", "另起新一页", "另起页", "新起一页", "每章另起 一页"}) {
    EXPECT_EQ(compact(parse_comment_spec(text).json()), R"({"page_break_before":true})") << text;
  }
  EXPECT_TRUE(parse_comment_spec("另起\n一页").empty());
}

TEST(ParseCommentSpec, NumbersOfAnyLengthNeverOverflow) {
  const std::string huge(400, '9');
  expect_cases({
      // Too large to be a requirement: unreadable, as if not stated.
      {"首行缩进" + huge + "字符", R"({"indent_chars":null,"indent_type":"first"})"},
      {"段前" + huge + "磅，段后12磅", R"({"after_pt":12})"},
      {"固定值" + huge + "磅", R"({"line_rule":"exact","line_val":null})"},
      {"段前段后均" + huge + "磅", "{}"},
      {huge + "pt", "{}"},
      {"悬挂缩进" + huge + "厘米", "{}"},
      {"编号1-9悬挂缩进" + huge + "厘米", "{}"},
      // Leading zeros are no reason to give up.
      {"段前" + std::string(40, '0') + "12磅", R"({"before_pt":12})"},
      {"首行缩进2147483647字符", R"({"indent_chars":2147483647,"indent_type":"first"})"},
      {"首行缩进2147483648字符", R"({"indent_chars":null,"indent_type":"first"})"},
      // A tier's digit count needs no value.
      {"编号" + huge + "以上悬挂缩进0.9厘米",
       R"({"hanging_cm":0.9,"hanging_tiers":[{"digits":400,"cm":0.9}]})"},
  });
}

TEST(ParseCommentSpec, HostileTextNeverFails) {
  // Bytes that are not UTF-8 are read as U+FFFD.
  EXPECT_EQ(compact(parse_comment_spec("\xff\xfe加粗\xc3").json()), R"({"bold":true})");

  std::string long_text;
  for (int i = 0; i < 20000; ++i) long_text += "编号1-悬挂缩进 西文字体为Ab 中文字体：";
  const profile::LevelSpec spec = parse_comment_spec(long_text);
  EXPECT_FALSE(spec.contains("hanging_tiers"));
  EXPECT_FALSE(spec.contains("en_font"));
}

}  // namespace
}  // namespace dvn::thesis
