// The number fields of the manual form and the profile confirmation: what
// a typed value reads as, and which filled fields a form refuses.
#include "dvn/gui/form_numbers.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"

namespace dvn::gui {
namespace {

using base::Json;

// Each row pairs a typed text with the unit of the field it stands in, since the same text can be
// right in one field and wrong in another: "2字符" reads as 2 for chars and as nothing for cm.
TEST(TypedNumber, DigitsOnePointAndTheFieldsOwnUnit) {
  struct Case {
    const char* typed;
    NumberUnit unit;
    // The number stays text and is not turned into a double: full-width digits and a comma come
    // back as plain digits and a point, while ".5" keeps its missing zero. No value means that the
    // text cannot be read.
    std::optional<std::string> number;
  };
  const Case cases[] = {
      {"2", NumberUnit::chars, "2"},
      {" 2.5 ", NumberUnit::cm, "2.5"},
      {"２．５", NumberUnit::cm, "2.5"},  // full-width digits and point
      {"2,5", NumberUnit::cm, "2.5"},     // a decimal comma
      {"2，5", NumberUnit::cm, "2.5"},
      {"2字符", NumberUnit::chars, "2"},
      {"2 字符", NumberUnit::chars, "2"},
      {"2.5厘米", NumberUnit::cm, "2.5"},
      {"2.5cm", NumberUnit::cm, "2.5"},
      {"2.5CM", NumberUnit::cm, "2.5"},
      {"20磅", NumberUnit::points, "20"},
      {"20pt", NumberUnit::points, "20"},
      {"1.5倍", NumberUnit::lines, "1.5"},
      {".5", NumberUnit::lines, ".5"},
      {"0.5行", NumberUnit::spacing_lines, "0.5"},
      {"１ 行", NumberUnit::spacing_lines, "1"},
      // Another field's unit, signs, exponents, a second point, words.
      {"2字符", NumberUnit::cm, std::nullopt},
      {"2cm", NumberUnit::chars, std::nullopt},
      {"20磅", NumberUnit::chars, std::nullopt},
      {"0.5行", NumberUnit::points, std::nullopt},
      {"1.5倍", NumberUnit::spacing_lines, std::nullopt},
      {"-1", NumberUnit::cm, std::nullopt},
      {"+1", NumberUnit::cm, std::nullopt},
      {"1e400", NumberUnit::points, std::nullopt},
      {"1.2.3", NumberUnit::points, std::nullopt},
      {"2,5,0", NumberUnit::cm, std::nullopt},
      {"abc", NumberUnit::points, std::nullopt},
      {"字符", NumberUnit::chars, std::nullopt},
      {".", NumberUnit::chars, std::nullopt},
      {"", NumberUnit::chars, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(read_typed_number(c.typed, c.unit), c.number);
  }
}

// Each limit is tried on the value itself and just past it. Margins take 0 to 10 and refuse 10.01,
// spacing takes 100 and refuses 100.5. The same "0.5" is accepted as a line multiple and refused
// as line points, whose range starts at 1.
TEST(TypedNumber, RangesIncludeTheirEnds) {
  EXPECT_EQ(read_field_number("0", MARGIN_RULE), "0");
  EXPECT_EQ(read_field_number("10", MARGIN_RULE), "10");
  EXPECT_EQ(read_field_number("10.01", MARGIN_RULE), std::nullopt);
  EXPECT_EQ(read_field_number("50", MARGIN_RULE), std::nullopt);
  EXPECT_EQ(read_field_number("100", SPACING_RULE), "100");
  EXPECT_EQ(read_field_number("100.5", SPACING_RULE), std::nullopt);
  EXPECT_EQ(read_field_number("0.5", LINE_MULTIPLE_RULE), "0.5");
  EXPECT_EQ(read_field_number("0.4", LINE_MULTIPLE_RULE), std::nullopt);
  EXPECT_EQ(read_field_number("1", LINE_POINTS_RULE), "1");
  EXPECT_EQ(read_field_number("0.5", LINE_POINTS_RULE), std::nullopt);
  EXPECT_EQ(read_field_number("2000", LINE_POINTS_RULE), std::nullopt);
}

// The values that the form used to drop without a word are each refused
// and named; the form's other values stand.
TEST(ManualFormRefusals, NamesEachFieldItCannotUse) {
  // Six of the ten entries are refused. "2字符" and "2,5" can be read, and the line type and the
  // font name are not number fields, so these four must not turn up in the list.
  const Json values = {{"1_before", "abc"},    {"1_after", "1e400"},
                       {"2_before", "-3"},     {"1_line_type", "固定值(磅)"},
                       {"1_line_val", "2000"}, {"body_indent", "2字符"},
                       {"page_top", "-1"},     {"page_bottom", "50"},
                       {"page_left", "2,5"},   {"1_zh_font", "黑体"}};
  const std::vector<FieldRefusal> refused = manual_form_refusals(values);
  std::vector<std::string> keys;
  for (const FieldRefusal& r : refused) keys.push_back(r.key);
  // The refusals come in the order of the form, neither as the values are written above nor by the
  // alphabet: 1_before stands ahead of 1_after, and 1_line_val ahead of 2_before.
  EXPECT_EQ(keys, (std::vector<std::string>{"1_before", "1_after", "1_line_val", "2_before",
                                            "page_top", "page_bottom"}));
  // Stops the test here if the list is empty, before its elements are read.
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused[0].name, "① 一级标题 · 段前间距");
  EXPECT_EQ(refused[0].typed, "abc");
  EXPECT_EQ(refused[0].takes, "0–100 磅 之间的数字");
  // Entry 2 is 1_line_val. Its range starts at 1 because the type chosen beside it is a fixed
  // value in points.
  EXPECT_EQ(refused[2].takes, "1–100 磅 之间的数字");  // a fixed line spacing

  // The message joins field name, typed text and accepted range for each refusal. Parts of it are
  // searched for, so the wording around them may change without breaking the test.
  const std::string message = refusal_message(refused);
  for (const char* part : {"① 一级标题 · 段前间距：「abc」", "② 二级标题 · 段前间距：「-3」",
                           "页面边距（留空用通用规范 2.5 厘米） · 下：「50」——请填 0–10 厘米"}) {
    EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
  }
}

// The type picks the range for the value: 0.5 is too small as a fixed value in points, where 1 is
// the least. With no type chosen, 2 passes and 20 does not, so the value is not taken as points,
// where 20 would pass.
TEST(ManualFormRefusals, LineValueFollowsItsType) {
  struct Case {
    const char* type;  // nullptr: none chosen
    const char* value;
    bool refused;
  };
  const Case cases[] = {
      {"固定值(磅)", "20", false}, {"最小值(磅)", "20磅", false}, {"固定值(磅)", "0.5", true},
      {"1.5倍行距", "1.5", false}, {nullptr, "2", false},         {nullptr, "20", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type != nullptr ? c.type : "-") + " " + c.value);
    Json values = {{"body_line_val", c.value}};
    // Without a choice the key is left out altogether instead of being set to an empty text.
    if (c.type != nullptr) values["body_line_type"] = c.type;
    EXPECT_EQ(manual_form_refusals(values).size(), c.refused ? 1u : 0u);
  }
}

// A space before or after is in points, or in lines where the text says
// so; a line value follows its line type.
TEST(ManualFormRefusals, SpacingInPointsOrLines) {
  struct Case {
    const char* typed;
    std::optional<std::string> takes;  // nullopt: taken
  };
  // The ending of the text decides which range a refusal quotes. "半行" holds no digit but ends in
  // the line unit, so it is told 0–10 lines; "0.5倍" carries a unit that spacing does not know and
  // is told the range in points.
  const Case cases[] = {
      {"12", std::nullopt},           {"12磅", std::nullopt},
      {"0.5行", std::nullopt},        {" 1 行", std::nullopt},
      {"0行", std::nullopt},          {"10行", std::nullopt},
      {"11行", "0–10 行 之间的数字"}, {"半行", "0–10 行 之间的数字"},
      {"120", "0–100 磅 之间的数字"}, {"0.5倍", "0–100 磅 之间的数字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::vector<FieldRefusal> refused = manual_form_refusals(Json{{"2_after", c.typed}});
    // Must be an ASSERT: the element read below exists only if the size is right.
    ASSERT_EQ(refused.size(), c.takes ? 1u : 0u);
    if (c.takes) {
      EXPECT_EQ(refused[0].takes, *c.takes);
    }
  }
  // A multiple may lie between 0.5 and 5, so 1.25 is taken and 6 refused, with the range quoted in
  // multiples instead of points.
  const Json multiple = {{"abs_line_type", "多倍行距"}, {"abs_line_val", "1.25"}};
  EXPECT_TRUE(manual_form_refusals(multiple).empty());
  const Json too_many = {{"abs_line_type", "多倍行距"}, {"abs_line_val", "6"}};
  ASSERT_EQ(manual_form_refusals(too_many).size(), 1u);
  EXPECT_EQ(manual_form_refusals(too_many)[0].takes, "0.5–5 倍 之间的数字");
}

TEST(ManualFormRefusals, ReadValuesReplaceWhatWasTyped) {
  // Mixes the spellings on purpose: "２.５cm" has full-width digits around a plain point, and "0,5
  // 行" has a decimal comma and a space before the unit. Values that cannot be read and fields that
  // hold no number must come through unchanged.
  const Json values = {{"body_indent", "2字符"}, {"page_left", "2,5"},     {"page_top", "２.５cm"},
                       {"1_before", "abc"},      {"ref_i_hanging_1", "2"}, {"1_zh_font", "黑体"},
                       {"2_before", "0,5 行"},   {"2_after", "6磅"}};
  const Json read = with_numbers_read(values);
  EXPECT_EQ(read["body_indent"], "2");
  EXPECT_EQ(read["page_left"], "2.5");
  EXPECT_EQ(read["page_top"], "2.5");
  EXPECT_EQ(read["1_before"], "abc");  // refused: left as typed
  EXPECT_EQ(read["ref_i_hanging_1"], "2");
  EXPECT_EQ(read["1_zh_font"], "黑体");
  // A spacing in lines keeps its unit, one in points loses it.
  EXPECT_EQ(read["2_before"], "0.5行");
  EXPECT_EQ(read["2_after"], "6");
}

}  // namespace
}  // namespace dvn::gui
