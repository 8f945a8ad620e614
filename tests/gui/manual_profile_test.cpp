// The manual profile builder and its conversions of typed values.
#include "dvn/gui/manual_profile.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/phrases.hpp"
#include "dvn/core/profile/requirement.hpp"

namespace dvn::gui {
namespace {

using base::Json;

// The widest finite range, for tests of how a text reads: a refusal under it comes from the text
// itself and not from a bound of some field. Both ends are finite, so an infinity lies outside
// even this range.
constexpr NumberRange ANY{-std::numeric_limits<double>::max(), false,
                          std::numeric_limits<double>::max()};

// Reading is all or nothing: "20磅" gives no number, not the 20 at its start. Full-width digits
// count as plain ones, so "１.５" is 1.5, yet "０x1" stays refused, as do the words for infinity and
// not-a-number. "1e400" is well formed but larger than any double, and gives nothing too.
TEST(ManualNumber, ReadsOnlyPlainNumbers) {
  struct Case {
    // Held as JSON and not as text because a remembered form can carry other types: the number 2.5
    // is taken, while null, true and an array give nothing.
    Json value;
    std::optional<double> number;
  };
  const Case cases[] = {
      {"20", 20.0},
      {" 2.5 ", 2.5},
      {"３", 3.0},  // full-width digits
      {"１.５", 1.5},
      {"+4", 4.0},
      {"-1.5", -1.5},
      {"5.", 5.0},
      {".5", 0.5},
      {"1e2", 100.0},
      {"2E-1", 0.2},
      {"\u300012\t", 12.0},  // an ideographic space and a tab around it
      {2.5, 2.5},            // a number of a hand-edited file
      {"20磅", std::nullopt},
      {"1,5", std::nullopt},
      {"1.2.3", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1_0", std::nullopt},
      {"", std::nullopt},
      {"０x1", std::nullopt},
      {"inf", std::nullopt},
      {"-Infinity", std::nullopt},
      {"nan", std::nullopt},
      {"1e400", std::nullopt},
      {nullptr, std::nullopt},
      {true, std::nullopt},
      {Json::array({1}), std::nullopt},
  };
  for (const Case& c : cases) {
    // The dump keeps the quotes of a string, so a failure tells the text "2.5" from the number
    // 2.5.
    SCOPED_TRACE(c.value.dump());
    // Compared exactly, without a tolerance: "2E-1" has to give the very double that the literal
    // 0.2 stands for.
    EXPECT_EQ(m_num(c.value, ANY), c.number);
  }
}

// The upper end belongs to its range: 100, 10 and 1584 pass while 101, 10.01 and 1585 do not. The
// lower end differs by field: zero is a margin or a spacing, but no size and no line pitch. A
// number outside gives nothing and is not moved to the nearest end.
TEST(ManualNumber, KeepsToTheRangeOfItsField) {
  struct Case {
    const char* text;
    NumberRange range;
    std::optional<double> number;
  };
  // "1e3" is refused for its value, 1000 against a limit of 100, since m_num does read exponents.
  const Case cases[] = {
      {"0", SIZE_PT_RANGE, std::nullopt},
      {"-12", SIZE_PT_RANGE, std::nullopt},
      {"100", SIZE_PT_RANGE, 100.0},
      {"101", SIZE_PT_RANGE, std::nullopt},
      {"0", MARGIN_CM_RANGE, 0.0},
      {"-1", MARGIN_CM_RANGE, std::nullopt},
      {"10", MARGIN_CM_RANGE, 10.0},
      {"10.01", MARGIN_CM_RANGE, std::nullopt},
      {"0", SPACING_RANGE, 0.0},
      {"-6", SPACING_RANGE, std::nullopt},
      {"100", SPACING_RANGE, 100.0},
      {"1e3", SPACING_RANGE, std::nullopt},
      {"0", LINE_PT_RANGE, std::nullopt},
      {"1584", LINE_PT_RANGE, 1584.0},
      {"1585", LINE_PT_RANGE, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(m_num(Json(c.text), c.range), c.number);
  }
}

// m_sz pairs the size in half-points with the text it came from: "小二" is 18 points and gives 36,
// "10.5" gives 21. Half-points are cut, not rounded to the nearest, and the text stays as typed:
// "10.7" is 21.4, stored as 21 beside "10.7". The JSON number 12 gives nothing, unlike in m_num,
// which takes numbers as well as text.
TEST(ManualSize, NamesAndPoints) {
  using Size = std::optional<std::pair<std::int64_t, std::string>>;
  struct Case {
    Json value;
    Size size;
  };
  const Case cases[] = {
      {"初号", Size{{84, "初号"}}}, {"小二", Size{{36, "小二"}}}, {"五号", Size{{21, "五号"}}},
      {"小六", Size{{13, "小六"}}}, {"八号", Size{{10, "八号"}}}, {"10.5", Size{{21, "10.5"}}},
      {"10.7", Size{{21, "10.7"}}},  // truncated
      {"0.4", Size{{0, "0.4"}}},     // the builder leaves a zero out
      {"小七", std::nullopt},       {"12pt", std::nullopt},       {"-12", std::nullopt},
      {"", std::nullopt},           {nullptr, std::nullopt},      {12, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(m_sz(c.value), c.size);
  }
  // The rows above sample five names; this loop takes each entry of CN_SIZE_PT, so a size added to
  // the table is checked without a new row.
  for (const thesis::SizeEntry& entry : CN_SIZE_PT) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(m_sz(Json(entry.name))->first, entry.half_points);
  }
}

// The type decides whether the value counts. The three fixed multiples ignore it: "单倍行距" with "16"
// is still 240, and "2倍行距" with "abc" is 480. "多倍行距" counts in 240ths of a line, so 1.25 gives
// 300. The exact and minimum types take points at 20 twips each, so 20.5 gives 410.
TEST(ManualLine, TypesAndValues) {
  using profile::AutoLines;
  using profile::LineSpacing;
  using profile::Twips;
  struct Case {
    Json type, value;
    std::optional<LineSpacing> line;
  };
  // When a type needs a number and gets none that fits, the result is empty; there is no fallback
  // to single spacing. Likewise a number without a type says nothing.
  const Case cases[] = {
      {"单倍行距", "16", LineSpacing::multiple(AutoLines{240})},
      {"1.5倍行距", nullptr, LineSpacing::multiple(AutoLines{360})},
      {"2倍行距", "abc", LineSpacing::multiple(AutoLines{480})},
      {"多倍行距", "1.25", LineSpacing::multiple(AutoLines{300})},
      {"多倍行距", "３", LineSpacing::multiple(AutoLines{720})},
      {"固定值(磅)", "20", LineSpacing::exact(Twips{400})},
      {"固定值(磅)", "20.5", LineSpacing::exact(Twips{410})},
      {"最小值(磅)", "１８", LineSpacing::at_least(Twips{360})},
      {"多倍行距", nullptr, std::nullopt},
      {"多倍行距", "0", std::nullopt},
      {"多倍行距", "133", std::nullopt},
      {"多倍行距", "1.25倍", std::nullopt},
      {"固定值(磅)", nullptr, std::nullopt},
      {"固定值(磅)", "20磅", std::nullopt},
      {"最小值(磅)", "0", std::nullopt},
      {"固定值(磅)", "inf", std::nullopt},
      {"固定值(磅)", "1585", std::nullopt},
      {"", "3", std::nullopt},
      {nullptr, "3", std::nullopt},
  };
  for (const Case& c : cases) {
    // Both inputs go into the trace, because the same value passes under one type and fails under
    // another: "16" with a fixed multiple, "133" with "多倍行距".
    SCOPED_TRACE(c.type.dump() + " " + c.value.dump());
    EXPECT_EQ(m_line(c.type, c.value), c.line);
  }
}

// The unit follows the number. None, or 磅, means points at 20 twips each, so "６.５" gives 130; 行
// means lines, stored in hundredths, so "0.5行" gives 50. Each unit has its own limit: 100 points
// and 10 lines pass, 100.5 points and 11 lines do not. An exponent, which m_num accepts, is
// refused here.
TEST(ManualSpacing, PointsOrLinesInTheirRange) {
  using profile::Lines;
  using profile::Spacing;
  using profile::Twips;
  struct Case {
    Json value;
    std::optional<Spacing> spacing;
  };
  // Zero keeps its unit: "0" is no points and "0行" is no lines, two different results, and neither
  // is the same as an empty field.
  const Case cases[] = {
      {"12", Spacing::in_points(Twips{240})},
      {"６.５", Spacing::in_points(Twips{130})},
      {"20磅", Spacing::in_points(Twips{400})},
      {"0", Spacing::in_points(Twips{0})},
      {"100", Spacing::in_points(Twips{2000})},
      {"0.5行", Spacing::in_lines(Lines{50})},
      {" 1 行 ", Spacing::in_lines(Lines{100})},
      {"0行", Spacing::in_lines(Lines{0})},
      {"10行", Spacing::in_lines(Lines{1000})},
      {12.5, Spacing::in_points(Twips{250})},  // a hand-edited remembered form
      {"100.5", std::nullopt},
      {"11行", std::nullopt},
      {"-6", std::nullopt},
      {"1e1", std::nullopt},
      {"2厘米", std::nullopt},
      {"", std::nullopt},
      {nullptr, std::nullopt},
      {true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(m_spacing(c.value), c.spacing);
  }
}

// Comparing the dumped text and not the JSON values makes the order of the keys and the form of
// the numbers, 2.0 against 2, part of what the tests check.
std::string built(const char* values) {
  return base::dump_json(build_manual_profile(Json::parse(values)), 2);
}

// The start shared by the profiles compared as a whole. It breaks off after the comma behind
// "headingStyles", so each test appends its own "levels" and the closing brace.
constexpr const char* HEAD = R"j({
  "source": "手动填写格式",
  "manual": true,
  "comment_count": 0,
  "headingStyles": {
    "1": {
      "styleId": "Heading1",
      "name": "标题 1"
    },
    "2": {
      "styleId": "Heading2",
      "name": "标题 2"
    },
    "3": {
      "styleId": "Heading3",
      "name": "标题 3"
    }
  },
)j";

// An empty form still yields a "reference" level with its style and format; the other levels and
// the "spec" of the margins are left out altogether, not written as empty objects.
TEST(BuildManualProfile, NothingGiven) {
  const std::string expected = std::string(HEAD) + R"j(  "levels": {
    "reference": {
      "style": "gb7714",
      "format": "sequential"
    }
  }
})j";
  EXPECT_EQ(built("{}"), expected);
  // The same for a reference default, and for values of the wrong kind.
  EXPECT_EQ(built(R"j({"ref_use_default": true, "ref_t_size": "小四", "ref_i_hanging_1": "2"})j"),
            expected);
  // Six values, each dropped for its own reason: a number as a font, a text as a tick, a blank
  // font, a margin below zero, a number as a size and an infinite indent. None of them may leave
  // an empty level or an empty "spec" behind.
  EXPECT_EQ(built(R"j({"global_en_font": 5, "1_bold": "yes", "1_zh_font": "  ", "page_top": "-1",
                      "1_size": 12, "body_indent": "inf"})j"),
            expected);
}

// The global font alone brings all eight levels into the profile, since it fills the English font
// of each. In "reference" it comes ahead of the style and format, which are there anyway.
TEST(BuildManualProfile, OnlyTheGlobalEnglishFont) {
  EXPECT_EQ(built(R"j({"global_en_font": "Times New Roman"})j"),
            std::string(HEAD) + R"j(  "levels": {
    "1": {
      "en_font": "Times New Roman"
    },
    "2": {
      "en_font": "Times New Roman"
    },
    "3": {
      "en_font": "Times New Roman"
    },
    "body": {
      "en_font": "Times New Roman"
    },
    "abstract_title": {
      "en_font": "Times New Roman"
    },
    "abstract": {
      "en_font": "Times New Roman"
    },
    "reference_heading": {
      "en_font": "Times New Roman"
    },
    "reference": {
      "en_font": "Times New Roman",
      "style": "gb7714",
      "format": "sequential"
    }
  }
})j");
  // With the reference default: no reference heading, and the reference
  // entry without the English font.
  Json expected = build_manual_profile(Json::parse(R"j({"global_en_font": "Times New Roman"})j"));
  // The expectation starts from the profile just checked, so only the two differences are spelled
  // out. The second one assigns to a key that exists, which keeps its place in the order; that
  // matters because the dumps are compared as text.
  expected["levels"].erase("reference_heading");
  expected["levels"]["reference"] = Json{{"style", "gb7714"}, {"format", "sequential"}};
  EXPECT_EQ(built(R"j({"global_en_font": "Times New Roman", "ref_use_default": true})j"),
            base::dump_json(expected, 2));
}

// Touches each level at once, so that the order of the levels and of the keys inside them is fixed
// in one place. Level 3 names its own English font, Arial, which wins over the global one; it also
// carries a leftover line value of 16, which single spacing ignores.
TEST(BuildManualProfile, AFullyFilledForm) {
  // The raw string needs the delimiter j: the text holds a bracket followed by a quote, as in
  // "固定值(磅)", which would end a plain raw string early.
  const char* values = R"j({
    "global_en_font": "Times New Roman",
    "1_zh_font": "黑体", "1_size": "小二", "1_align": "居中", "1_bold": true, "1_before": "24",
    "1_after": "18", "1_line_type": "固定值(磅)", "1_line_val": "20",
    "2_zh_font": "黑体", "2_size": "小三", "2_align": "左对齐", "2_before": "0.5行", "2_after": "6",
    "2_line_type": "1.5倍行距",
    "3_zh_font": "楷体", "3_en_font": "Arial", "3_size": "四号", "3_align": "两端对齐",
    "3_line_type": "单倍行距", "3_line_val": "16",
    "body_zh_font": "宋体", "body_size": "小四", "body_align": "两端对齐",
    "body_line_type": "最小值(磅)", "body_line_val": "20", "body_indent": "2",
    "abs_t_zh_font": "黑体", "abs_t_size": "三号",
    "abs_zh_font": "宋体", "abs_size": "五号", "abs_line_type": "多倍行距", "abs_line_val": "1.25",
    "ref_t_zh_font": "黑体", "ref_t_size": "小四",
    "ref_i_zh_font": "宋体", "ref_i_size": "五号", "ref_i_line_type": "固定值(磅)",
    "ref_i_line_val": "16.5", "ref_i_hanging_1": "2", "ref_i_hanging_2": "2.5",
    "ref_i_hanging_3": "3",
    "page_top": "2.5", "page_bottom": "2.5", "page_left": "3", "page_right": "2.5"
  })j";
  // "line_val" changes its unit with "line_rule": points under "exact" and "atLeast", as in 20 and
  // 16.5, but 240ths of a line under "single" and "auto", where the typed 1.25 becomes 300. Whole
  // points print without a fraction, while indents, hanging widths and margins keep one, as in 2.0
  // and 3.0. The hanging tiers run by their number of digits.
  EXPECT_EQ(built(values), std::string(HEAD) + R"j(  "levels": {
    "1": {
      "zh_font": "黑体",
      "en_font": "Times New Roman",
      "sz": 36,
      "size": "小二",
      "align": "center",
      "bold": true,
      "before_pt": 24,
      "after_pt": 18,
      "line_rule": "exact",
      "line_val": 20
    },
    "2": {
      "zh_font": "黑体",
      "en_font": "Times New Roman",
      "sz": 30,
      "size": "小三",
      "align": "left",
      "before_lines": 0.5,
      "after_pt": 6,
      "line_rule": "auto",
      "line_val": 360
    },
    "3": {
      "zh_font": "楷体",
      "en_font": "Arial",
      "sz": 28,
      "size": "四号",
      "align": "both",
      "line_rule": "single",
      "line_val": 240
    },
    "body": {
      "zh_font": "宋体",
      "en_font": "Times New Roman",
      "sz": 24,
      "size": "小四",
      "align": "both",
      "line_rule": "atLeast",
      "line_val": 20,
      "indent_chars": 2.0,
      "indent_type": "first"
    },
    "abstract_title": {
      "zh_font": "黑体",
      "en_font": "Times New Roman",
      "sz": 32,
      "size": "三号"
    },
    "abstract": {
      "zh_font": "宋体",
      "en_font": "Times New Roman",
      "sz": 21,
      "size": "五号",
      "line_rule": "auto",
      "line_val": 300
    },
    "reference_heading": {
      "zh_font": "黑体",
      "en_font": "Times New Roman",
      "sz": 24,
      "size": "小四"
    },
    "reference": {
      "zh_font": "宋体",
      "en_font": "Times New Roman",
      "sz": 21,
      "size": "五号",
      "line_rule": "exact",
      "line_val": 16.5,
      "hanging_tiers": [
        {
          "digits": 1,
          "chars": 2.0
        },
        {
          "digits": 2,
          "chars": 2.5
        },
        {
          "digits": 3,
          "chars": 3.0
        }
      ],
      "indent_type": "hanging",
      "style": "gb7714",
      "format": "sequential"
    }
  },
  "spec": {
    "page": {
      "top_cm": 2.5,
      "bottom_cm": 2.5,
      "left_cm": 3.0,
      "right_cm": 2.5
    }
  }
})j");
  // Equal maps give equal profiles, key order included.
  EXPECT_EQ(built(values), built(values));
}

// One level of the profile built from `values`, in compact JSON.
std::string level(const char* values, const char* key) {
  const Json profile = build_manual_profile(Json::parse(values));
  // Indexing the constant profile relies on "levels" being there, which holds even for an empty
  // form.
  const Json* v = base::json_get(profile["levels"], key);
  // The word cannot be mistaken for a dumped level, not even for an empty one, which would read
  // {}. A row expecting it therefore checks that the level is left out.
  return v != nullptr ? base::dump_json(*v, -1) : "absent";
}

// Each row fills a field or a few and looks at one level. A level whose values are all refused
// vanishes, except "reference", which keeps its style and format whatever the form says.
TEST(BuildManualProfile, SingleValues) {
  struct Case {
    const char* values;
    const char* key;
    const char* entry;
  };
  // Some rows worth tracing: a size of "0.4" is 0.8 half-points, cut to 0, and a zero size is
  // dropped together with its level. A line type whose number is missing or unreadable loses the
  // type too. An alignment counts only under its Chinese name, so "center" gives nothing. Of the
  // hanging widths "0" and "-1", the first makes a tier of 0.0 and the second makes none.
  const Case cases[] = {
      // Zero is a value, except as a size.
      {R"j({"1_before": "0", "1_after": "0"})j", "1", R"j({"before_pt": 0, "after_pt": 0})j"},
      {R"j({"1_before": "0行", "1_after": "1.5 行"})j", "1",
       R"j({"before_lines": 0, "after_lines": 1.5})j"},
      {R"j({"2_line_type": "2倍行距"})j", "2", R"j({"line_rule": "auto", "line_val": 480})j"},
      {R"j({"2_line_type": "多倍行距"})j", "2", "absent"},
      {R"j({"body_indent": "0"})j", "body", R"j({"indent_chars": 0.0, "indent_type": "first"})j"},
      {R"j({"2_size": "0.4"})j", "2", "absent"},
      {R"j({"2_size": "小七"})j", "2", "absent"},
      // Out of range or no number: left out.
      {R"j({"1_before": "-6", "1_after": "inf", "1_line_type": "固定值(磅)",
           "1_line_val": "1e400"})j",
       "1", "absent"},
      {R"j({"body_size": "-12", "body_indent": "nan"})j", "body", "absent"},
      {R"j({"3_line_type": "固定值(磅)"})j", "3", "absent"},
      {R"j({"3_line_type": "最小值(磅)", "3_line_val": "20磅"})j", "3", "absent"},
      {R"j({"3_line_type": "单倍行距", "3_line_val": "16"})j", "3",
       R"j({"line_rule": "single", "line_val": 240})j"},
      {R"j({"2_bold": true})j", "2", R"j({"bold": true})j"},
      {R"j({"2_align": "center"})j", "2", "absent"},
      {R"j({"body_size": "12"})j", "body", R"j({"sz": 24, "size": "12"})j"},
      {R"j({"ref_i_hanging_2": "2"})j", "reference",
       R"j({"hanging_tiers": [{"digits": 2, "chars": 2.0}], "indent_type": "hanging",)j"
       R"j( "style": "gb7714", "format": "sequential"})j"},
      {R"j({"ref_i_hanging_1": "0", "ref_i_hanging_3": "-1"})j", "reference",
       R"j({"hanging_tiers": [{"digits": 1, "chars": 0.0}], "indent_type": "hanging",)j"
       R"j( "style": "gb7714", "format": "sequential"})j"},
      {R"j({"ref_i_line_type": "1.5倍行距"})j", "reference",
       R"j({"line_rule": "auto", "line_val": 360, "style": "gb7714", "format": "sequential"})j"},
      {R"j({"ref_t_en_font": "Arial"})j", "reference_heading", R"j({"en_font": "Arial"})j"},
      {R"j({"abs_t_size": "三号", "abs_t_en_font": "Calibri", "global_en_font": "Arial"})j",
       "abstract_title", R"j({"en_font": "Calibri", "sz": 32, "size": "三号"})j"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    EXPECT_EQ(level(c.values, c.key), c.entry);
  }
}

// What the form's choices and fields give is what the one reading of a
// requirement takes from the profile.
TEST(BuildManualProfile, TheRequirementReadsBackWhatWasChosen) {
  for (std::string_view type : MANUAL_LINE_TYPES) {
    SCOPED_TRACE(type);
    // 1.25 suits each type: as a multiple it gives 300, as points it lies within the range, and
    // the fixed multiples ignore it.
    Json values = {{"body_line_type", type}, {"body_line_val", "1.25"}};
    const Json profile = build_manual_profile(values);
    const profile::Requirement r =
        profile::read_requirement(profile::LevelSpec(profile["levels"]["body"]));
    // Stops at the first type whose spacing got lost between the builder and the reader, before
    // the values are compared.
    ASSERT_TRUE(r.line.has_value());
    EXPECT_EQ(r.line, profile::line_of_choice(type, 1.25));
  }
  // The units have to survive the round trip as well as the amounts: "0.5行" comes back as 50
  // hundredths of a line and "6" as 120 twips. The zeros of level 2 must come back as zeros in
  // their own units, not as a missing requirement.
  const Json profile = build_manual_profile(
      Json{{"1_before", "0.5行"}, {"1_after", "6"}, {"2_before", "0"}, {"2_after", "0行"}});
  const profile::Requirement one =
      profile::read_requirement(profile::LevelSpec(profile["levels"]["1"]));
  EXPECT_EQ(one.before, profile::Spacing::in_lines(profile::Lines{50}));
  EXPECT_EQ(one.after, profile::Spacing::in_points(profile::Twips{120}));
  const profile::Requirement two =
      profile::read_requirement(profile::LevelSpec(profile["levels"]["2"]));
  EXPECT_EQ(two.before, profile::Spacing::in_points(profile::Twips{0}));
  EXPECT_EQ(two.after, profile::Spacing::in_lines(profile::Lines{0}));
}

// Margins are written top, bottom, left, right whatever order the form gave them in, so the row
// with "page_right" first still expects "top_cm" first. Zero is kept and 11 is over the limit.
// When all four are refused there is no "spec" at all.
TEST(BuildManualProfile, Margins) {
  struct Case {
    const char* values;
    const char* spec;
  };
  const Case cases[] = {
      {R"j({"page_left": "3"})j", R"j({"page": {"left_cm": 3.0}})j"},
      {R"j({"page_top": "３"})j", R"j({"page": {"top_cm": 3.0}})j"},
      {R"j({"page_right": "0", "page_top": "2.54"})j",
       R"j({"page": {"top_cm": 2.54, "right_cm": 0.0}})j"},
      // A negative margin would damage the package; none reads as given.
      {R"j({"page_top": "-1", "page_bottom": "11", "page_left": "inf", "page_right": "2cm"})j",
       "absent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    const Json profile = build_manual_profile(Json::parse(c.values));
    const Json* spec = base::json_get(profile, "spec");
    EXPECT_EQ(spec != nullptr ? base::dump_json(*spec, -1) : "absent", c.spec);
    if (spec != nullptr) {
      // The margins come after the levels, as the last key of the profile. Stepping back from the
      // end needs an object that is not empty, which the "spec" just found ensures.
      EXPECT_EQ(std::prev(profile.end()).key(), "spec");
    }
  }
}

}  // namespace
}  // namespace dvn::gui
