// The manual form's rows, kinds and choice lists, and the values a
// confirmed form yields.
#include "dvn/gui/manual_form.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dvn/base/json.hpp"

namespace dvn::gui {
namespace {

using base::Json;

TEST(ManualForm, RowsAndKeys) {
  const std::vector<FormRow>& rows = manual_form();
  ASSERT_EQ(rows.size(), 70u);
  std::set<std::string> keys;
  int sections = 0;
  for (const FormRow& row : rows) {
    SCOPED_TRACE(row.display);
    if (row.is_section()) {
      ++sections;
      EXPECT_FALSE(row.kind.has_value());
      EXPECT_FALSE(row.hint.has_value());
      continue;
    }
    EXPECT_TRUE(keys.insert(*row.key).second) << "duplicate key " << *row.key;
    ASSERT_TRUE(row.kind.has_value());
    ASSERT_TRUE(row.hint.has_value());
    // Every kind is one the form window knows, and a drop-down has a list.
    const FormKind* kind = find_form_kind(*row.kind);
    ASSERT_NE(kind, nullptr) << *row.kind;
    const bool choice =
        kind->control == FormControl::editable_choice || kind->control == FormControl::fixed_choice;
    EXPECT_EQ(choice, !kind->choices.empty());
    // The kind is the item part of the key, but for the named exceptions.
    std::string_view expected_kind = *row.kind;
    if (*row.key == "global_en_font") {
      expected_kind = "en_font";
    } else if (*row.key == "ref_use_default") {
      expected_kind = "ref_default";
    } else if (row.key->starts_with("ref_i_hanging_") || row.key->starts_with("page_")) {
      expected_kind = "num";
    } else {
      EXPECT_TRUE(row.key->ends_with("_" + std::string(*row.kind))) << *row.key;
    }
    EXPECT_EQ(*row.kind, expected_kind);
    // The display name never repeats its section.
    EXPECT_EQ(row.display.find("标题"), std::string_view::npos);
  }
  EXPECT_EQ(sections, 11);
  EXPECT_EQ(keys.size(), 59u);
  EXPECT_EQ(rows.front().display, "全局默认（留空=通用规范）");
  EXPECT_TRUE(rows.front().is_section());
  EXPECT_EQ(rows.back().key, "page_right");
  EXPECT_TRUE(keys.contains("ref_i_line_type"));
  EXPECT_TRUE(keys.contains("ref_i_line_val"));
  EXPECT_EQ(&manual_form(), &manual_form());
}

TEST(ManualForm, EmptyHintsAreTextNotNone) {
  const std::vector<FormRow>& rows = manual_form();
  for (int number : {7, 11, 17, 21, 27, 31, 37, 38, 49, 61}) {
    SCOPED_TRACE(number);
    const FormRow& row = rows[number - 1];
    ASSERT_TRUE(row.hint.has_value());
    EXPECT_EQ(*row.hint, "");
  }
  EXPECT_EQ(rows[62].display, "1-9 条·悬挂缩进");
  EXPECT_EQ(rows[62].key, "ref_i_hanging_1");
  EXPECT_EQ(rows[55].hint, "如 小四");  // the reference title's size
  EXPECT_EQ(rows[43].hint, "如 小二");  // the abstract title's size
}

TEST(ManualForm, ChoiceListsFollowTheTables) {
  ASSERT_EQ(MANUAL_SIZES.size(), 16u);
  EXPECT_EQ(MANUAL_SIZES.front(), "初号");
  EXPECT_EQ(MANUAL_SIZES.back(), "八号");
  EXPECT_EQ(MANUAL_ALIGNS,
            (std::array<std::string_view, 4>{"居中", "左对齐", "右对齐", "两端对齐"}));
  for (std::string_view name : MANUAL_ALIGNS) EXPECT_TRUE(align_code(name).has_value()) << name;
  // The line spacings are the vocabulary's, 多倍行距 among them.
  const FormKind* line_type = find_form_kind("line_type");
  ASSERT_NE(line_type, nullptr);
  EXPECT_EQ(std::vector<std::string_view>(line_type->choices.begin(), line_type->choices.end()),
            (std::vector<std::string_view>{"单倍行距", "1.5倍行距", "2倍行距", "多倍行距",
                                           "固定值(磅)", "最小值(磅)"}));
}

TEST(ManualFormValues, KeepsWhatWasGiven) {
  struct Case {
    const char* controls;
    const char* values;
  };
  const Case cases[] = {
      {R"({})", R"({})"},
      // Only the bold box of level 2 ticked on a prefilled form.
      {R"({"global_en_font": "Times New Roman", "1_bold": false, "2_bold": true, "1_zh_font": "",
           "1_size": "   ", "page_top": ""})",
       R"({"global_en_font": "Times New Roman", "2_bold": true})"},
      // A ticked reference default drops the reference details.
      {R"({"ref_use_default": true, "ref_t_zh_font": "黑体", "ref_i_size": "五号",
           "ref_i_hanging_1": "2", "body_size": "小四"})",
       R"({"body_size": "小四", "ref_use_default": true})"},
      {R"({"ref_use_default": false, "ref_t_zh_font": " 黑体 "})", R"({"ref_t_zh_font": "黑体"})"},
      // Keys that are no row, and values of the wrong kind, are left out;
      // the form's order holds.
      {R"({"page_right": "2.5", "colour": "red", "1_bold": "yes", "1_size": 12,
           "1_zh_font": "黑体"})",
       R"({"1_zh_font": "黑体", "page_right": "2.5"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controls);
    EXPECT_EQ(base::dump_json(form_values(Json::parse(c.controls)), -1),
              base::dump_json(Json::parse(c.values), -1));
  }
}

}  // namespace
}  // namespace dvn::gui
