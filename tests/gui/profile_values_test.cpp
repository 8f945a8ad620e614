// The tables shared by the manual form and the profile confirmation, the
// reader of a typed font size and the text of one editable field.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/gui/profile_values.hpp"

namespace dvn::gui {
namespace {

using base::Json;

TEST(CnSizeToPt, ReadsNumbersAndSizeNames) {
  struct Case {
    std::string text;
    std::optional<double> pt;
  };
  const Case cases[] = {
      {" 12 ", 12.0},
      {"10.5", 10.5},
      {"１２", 12.0},  // full-width digits
      {"小四", 12.0},
      {"小四号", 12.0},  // never the 14 of 四号
      {"四号", 14.0},
      {"小初号", 36.0},
      {"初号", 42.0},
      {"五号字", 10.5},
      {"三号或四号", 16.0},  // the first name of the table that occurs
      {"小五或小四", 12.0},  // the 小 list decides in its own order
      {"小七", std::nullopt},
      {"12pt", std::nullopt},
      {"12磅", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"大号", std::nullopt},
      // Sizes that cannot be written.
      {"0", std::nullopt},
      {"-12", std::nullopt},
      {"100", 100.0},
      {"100.5", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e400", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cn_size_to_pt(c.text), c.pt);
  }
}

TEST(AlignTables, LookUpBothWays) {
  for (const Alignment& a : ALIGN_DISPLAY) {
    SCOPED_TRACE(a.code);
    EXPECT_EQ(align_code(a.display), a.code);
    EXPECT_EQ(align_display(a.code), a.display);
  }
  EXPECT_EQ(align_code("两端对齐"), "both");
  EXPECT_EQ(align_display("distribute"), std::nullopt);
  EXPECT_EQ(align_code("center"), std::nullopt);
}

TEST(PointTexts, DropTrailingZerosAndPoint) {
  EXPECT_EQ(half_points_text(21), "10.5");
  EXPECT_EQ(half_points_text(24), "12");
  EXPECT_EQ(half_points_text(25), "12.5");
  EXPECT_EQ(truncated_text(-0.5), "0");
  EXPECT_EQ(truncated_text(20.95), "20");
}

TEST(FieldValue, ConvertsByPath) {
  const Json profile = Json::parse(R"({
    "levels": {"body": {"sz": 21, "size": "", "zh_font": "宋体", "bold": false,
                        "indent_chars": 2.0, "line_val": "20"},
               "1": {"sz": "小四", "align": "center"}},
    "spec": {"page": {"top_cm": "2.5"}, "reference": null},
    "page": {"top": "1417", "left": 1701, "right": "wide"},
    "body": {"line": "400", "size": "24"},
    "refExample": [],
    "headings": {"1": {"font": "黑体"}}
  })");
  struct Case {
    std::vector<KeyPath> candidates;
    std::string text;
  };
  const Case cases[] = {
      {{{"levels", "body", "sz"}}, "10.5"},  // half-points in points
      {{{"levels", "1", "sz"}}, "小四"},     // no number: as stored
      {{{"levels", "body", "zh_font"}}, "宋体"},
      {{{"levels", "body", "indent_chars"}}, "2.0"},  // a float keeps its fraction
      {{{"levels", "body", "bold"}}, "False"},        // false is a value
      {{{"levels", "body", "line_val"}}, "20"},
      {{{"levels", "1", "align"}}, "center"},
      {{{"page", "top"}}, "2.50"},  // twips in centimetres
      {{{"page", "left"}}, "3.00"},
      {{{"page", "right"}}, "wide"},
      {{{"spec", "page", "top_cm"}}, "2.5"},
      {{{"body", "line"}}, "20"},  // twentieths of a point, truncated
      {{{"body", "size"}}, "24"},
      {{{"levels", "body", "size"}, {"body", "size"}}, "24"},  // empty text is skipped
      {{{"missing"}, {"levels", "x", "y"}}, ""},
      {{{"headings", "1", "font", "deeper"}, {"headings", "1", "font"}}, "黑体"},
      // The reference candidates: nothing anywhere.
      {{{"levels", "reference"}, {"spec", "reference"}, {"refExample"}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(field_value(profile, c.candidates), c.text);
  }
}

TEST(FieldValue, ZeroCountsAsAValue) {
  const Json profile = Json::parse(R"({"a": "", "b": 0, "c": {"sz": 0}})");
  EXPECT_EQ(field_value(profile, {{"a"}, {"b"}}), "0");
  EXPECT_EQ(field_value(profile, {{"c", "sz"}}), "0");
  EXPECT_EQ(field_value(Json("not a map"), {{"a"}}), "");
  EXPECT_EQ(field_value(profile, {{"c"}}), "{'sz': 0}");
}

}  // namespace
}  // namespace dvn::gui
