// The corrections of an extracted profile: what each typed text gives, and
// how the corrections land in the profile.
#include "dvn/gui/profile_edits.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/margins.hpp"
#include "gui/support/edit_print.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

using base::Json;

// Looks a row up by its visible label, so the cases below do not depend on the order of the table.
// A label that is not there throws and fails the test instead of testing some other field.
const EditField& field_named(std::string_view label) {
  for (const EditField& f : edit_fields()) {
    if (f.label == label) return f;
  }
  throw std::invalid_argument("no field " + std::string(label));
}

TEST(EditFields, EveryFieldWritesWhereItsKindSays) {
  // The window test reads its rows up to the same number, so both change together when a field is
  // added.
  ASSERT_EQ(edit_fields().size(), 26u);
  for (const EditField& f : edit_fields()) {
    SCOPED_TRACE(f.label);
    // Must stop the test when it fails, as front() on an empty list is undefined.
    ASSERT_FALSE(f.candidates.empty());
    // The last step of the first candidate path is the key that the field stands for, as "sz" in
    // levels, body, sz.
    const std::string& key = f.candidates.front().back();
    switch (f.kind) {
      case EditKind::align:
        EXPECT_EQ(key, "align");
        break;
      case EditKind::ref:
        // The reference row is for display and gives no corrections, so only its label is checked
        // and not its key.
        EXPECT_EQ(f.label, "参考文献格式");
        break;
      case EditKind::text:
        // Margin keys are not listed by name; margin_twips_key() recognises them by their path.
        EXPECT_TRUE(key == "zh_font" || key == "sz" || key == "line_val" || key == "indent_chars" ||
                    margin_twips_key(f.candidates.front()))
            << key;
        break;
    }
  }
}

TEST(FieldEdits, TypedTextsGiveTheirCorrections) {
  using E = std::vector<Edit>;
  // The initial text is what the field showed when the window opened. It decides whether the typed
  // text is a change at all.
  struct Case {
    std::string label, typed, initial;
    E edits;
  };
  // A size gives the half-points and then a name: 12 becomes "24" and "小四". A size without a name
  // of its own is written in points, so 12.5 becomes "25" and "12.5pt".
  const KeyPath sz{"levels", "body", "sz"}, size{"levels", "body", "size"};
  // An empty list means that the extracted value stays, be it for unreadable, out-of-range,
  // cleared or unchanged text. Line spacings and indents bring a second key that says how the
  // number is meant, "exact" or "first". For the size 0.2 the doubled value 0.4 rounds to 0
  // half-points.
  const Case cases[] = {
      {"正文字号", "小四", "10.5", E{{sz, "24"}, {size, "小四"}}},
      {"正文字号", "12", "", E{{sz, "24"}, {size, "小四"}}},
      {"正文字号", "10.5", "", E{{sz, "21"}, {size, "五号"}}},
      {"正文字号", "10.25", "", E{{sz, "20"}, {size, "10pt"}}},  // 20.5: to the even neighbour
      {"正文字号", "10.75", "", E{{sz, "22"}, {size, "11pt"}}},  // 21.5: to the even 22
      {"正文字号", "12.5", "", E{{sz, "25"}, {size, "12.5pt"}}},
      {"正文字号", "12pt", "", E{{sz, "24"}, {size, "小四"}}},  // the field's own unit
      {"正文字号", "12厘米", "", E{}},                          // another unit
      {"正文字号", "0.2", "", E{}},                             // no half-point to write
      {"正文字号", "200", "", E{}},                             // out of range
      {"首行缩进(字符)", "1.5", "2",
       E{{{"levels", "body", "indent_chars"}, "1.5"},
         {{"levels", "body", "indent_type"}, "first"}}},
      {"首行缩进(字符)", "ab", "2", E{}},
      {"首行缩进(字符)", "-1", "2", E{}},
      {"正文行距(磅)", "20", "",
       E{{{"levels", "body", "line_val"}, "20"}, {{"levels", "body", "line_rule"}, "exact"}}},
      {"摘要正文行距(磅)", " 22 ", "",
       E{{{"levels", "abstract", "line_val"}, "22"},
         {{"levels", "abstract", "line_rule"}, "exact"}}},
      {"正文行距(磅)", "inf", "", E{}},
      {"页边距 上(厘米)", "2.5", "2.54", E{{{"spec", "page", "top_cm"}, "2.5"}}},
      {"页边距 上(厘米)", "2.5cm", "", E{{{"spec", "page", "top_cm"}, "2.5"}}},
      {"页边距 上(厘米)", "2,5", "", E{{{"spec", "page", "top_cm"}, "2.5"}}},
      {"首行缩进(字符)", "2字符", "1",
       E{{{"levels", "body", "indent_chars"}, "2"}, {{"levels", "body", "indent_type"}, "first"}}},
      {"首行缩进(字符)", "2字符", "2", E{}},  // reads as the extracted value
      {"页边距 左(厘米)", "11", "", E{}},     // beyond the margin range
      {"一级标题对齐", "两端对齐", "居中", E{{{"levels", "1", "align"}, "both"}}},
      {"一级标题对齐", "justify", "居中", E{{{"levels", "1", "align"}, "justify"}}},
      {"一级标题对齐", "distribute", "distribute", E{}},  // an unknown code, left as it was
      {"正文字体", "  黑体 ", "宋体", E{{{"levels", "body", "zh_font"}, "黑体"}}},
      {"正文字体", "宋体 ", "宋体", E{}},  // the same font as before
      {"正文字体", "   ", "宋体", E{}},    // cleared: the extracted value stays
      {"参考文献格式", "随便", "已提取", E{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label + " <- " + c.typed);
    EXPECT_EQ(field_edits(field_named(c.label), c.typed, c.initial), c.edits);
  }
}

// What the confirmation window refuses, keeping itself open: a changed,
// filled field that reads as no size, or as no number in its rule.
TEST(FieldRefused, ChangedFieldsThatReadAsNothingUsable) {
  struct Case {
    std::string label, typed, initial;
    bool refused;
  };
  // Only a changed and filled field can be refused. A cleared one keeps the extracted value, an
  // unchanged "abc" was not typed by the user, and a font accepts any name.
  const Case cases[] = {
      {"首行缩进(字符)", "abc", "2", true},    {"首行缩进(字符)", "2字符", "2", false},
      {"首行缩进(字符)", "11", "2", true},     {"首行缩进(字符)", "", "2", false},
      {"页边距 上(厘米)", "50", "2.5", true},  {"页边距 上(厘米)", "-1", "2.5", true},
      {"页边距 上(厘米)", "2,5", "", false},   {"正文行距(磅)", "2000", "20", true},
      {"正文字号", "大号", "12", true},        {"正文字号", "小四", "12", false},
      {"正文字体", "abc", "宋体", false},      {"参考文献格式", "x", "已提取", false},
      {"首行缩进(字符)", "abc", "abc", false},  // unchanged: as extracted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label + " <- " + c.typed);
    // Fresh for each case, so that a rule set by an earlier case cannot satisfy the check below.
    std::optional<FieldRule> rule;
    EXPECT_EQ(field_refused(field_named(c.label), c.typed, c.initial, rule), c.refused);
    // A refused number must come with the rule it broke. Size fields are left out of this check,
    // as they also take names and are refused for reading as no size.
    if (c.refused && c.label != "正文字号") {
      EXPECT_TRUE(rule.has_value());
    }
  }
}

TEST(InitialText, ShowsTheExtractedValueByKind) {
  const Json profile = Json::parse(R"({
    "levels": {"1": {"align": "center"}, "2": {"align": "distribute"}, "body": {"sz": 24}},
    "refExample": ["[1] 张三. 论文[J]. 2020."]
  })");
  EXPECT_EQ(initial_text(profile, field_named("一级标题对齐")), "居中");
  EXPECT_EQ(initial_text(profile, field_named("正文字号")), "12");
  EXPECT_EQ(initial_text(profile, field_named("参考文献格式")), REF_PRESENT);
  EXPECT_EQ(initial_text(Json::object(), field_named("参考文献格式")), REF_ABSENT);
  EXPECT_EQ(initial_text(Json::object(), field_named("一级标题对齐")), "");
  // A copy, so that pointing it at another heading level leaves the shared table as it is.
  EditField second = field_named("一级标题对齐");
  second.candidates = {{"levels", "2", "align"}};
  EXPECT_EQ(initial_text(profile, second), "distribute");  // a code the table lacks

  // A line spacing in points shows; a multiple of the line is no number of
  // points and leaves the field empty.
  const Json exact = Json::parse(R"({"levels": {"body": {"line_rule": "exact", "line_val": 20}}})");
  // With the rule "auto" the 360 is a multiple of the line and not 360 points; showing it would
  // invite a wrong correction.
  const Json multiple =
      Json::parse(R"({"levels": {"body": {"line_rule": "auto", "line_val": 360}}})");
  EXPECT_EQ(initial_text(exact, field_named("正文行距(磅)")), "20");
  EXPECT_EQ(initial_text(multiple, field_named("正文行距(磅)")), "");
}

TEST(ApplyEdits, WritesAtThePathsKeepingOrderAndUnknownKeys) {
  // The input mixes the awkward cases: an unknown key, a null where an object is needed, a level
  // that does not exist yet and a page set-up outside "spec".
  Json profile = Json::parse(R"({
    "source": "t.docx", "x_unknown": {"keep": [1, 2]},
    "levels": {"body": {"size": "五号", "sz": 21, "zh_font": "宋体"}},
    "spec": {"page": null},
    "page": {"top": "1440"}
  })");
  apply_edits(profile, {{{"levels", "body", "sz"}, "24"},
                        {{"levels", "body", "size"}, "小四"},
                        {{"spec", "page", "top_cm"}, "2.5"},
                        {{"levels", "ack", "zh_font"}, "黑体"}});
  // Changed keys keep their place, so "size" still stands before "sz", and the new "ack" goes to
  // the end. The null page becomes an object. Its top margin gains twips, 2.5 times 567 being
  // 1417.5, cut to 1417, while the template's own 1440 is untouched.
  EXPECT_EQ(base::dump_json(profile, -1),
            R"({"source": "t.docx", "x_unknown": {"keep": [1, 2]}, )"
            R"("levels": {"body": {"size": "小四", "sz": "24", "zh_font": "宋体"}, )"
            R"("ack": {"zh_font": "黑体"}}, "spec": {"page": {"top_cm": "2.5", "top": "1417"}}, )"
            R"("page": {"top": "1440"}})");
}

TEST(ApplyEdits, MarginTwipsFollowEverySide) {
  for (const char* side : {"top", "bottom", "left", "right"}) {
    SCOPED_TRACE(side);
    Json profile = Json::object();
    apply_edits(profile, {{{"spec", "page", std::string(side) + "_cm"}, "3.17"}});
    EXPECT_EQ(profile["spec"]["page"][side], "1797");  // 1797.39 truncated
  }
  Json profile = Json::object();
  apply_edits(profile, {{{"spec", "page", "top_cm"}, "abc"}});
  // Text that is no number yields no twips, so no made-up margin enters the profile.
  EXPECT_FALSE(profile["spec"]["page"].contains("top"));
  Json list = Json::array();
  // A profile that is not an object is rejected even when there is nothing to apply.
  EXPECT_THROW(apply_edits(list, {}), std::invalid_argument);
}

// A margin corrected in the window is a confirmation: the fix and the check
// name it so, and the sides left as shown keep the template's page set-up.
TEST(ApplyEdits, ACorrectedMarginIsAConfirmation) {
  // With "spec" holding no page, the values shown come from the template's twips: the left 1474 is
  // just under 2.60 cm.
  Json profile = Json::parse(R"({"source": "模板.docx", "spec": {"page": null},
    "page": {"top": "1701", "bottom": "1418", "left": "1474", "right": "1474", "gutter": "284"}})");
  const EditField& top = field_named("页边距 上(厘米)");
  const EditField& left = field_named("页边距 左(厘米)");
  std::vector<Edit> edits = field_edits(top, "2.8", initial_text(profile, top));
  // Typing 2.60 reads as the value already shown, so no correction arises. One here would turn the
  // left margin's source into a confirmation although the user changed nothing.
  const std::vector<Edit> unchanged = field_edits(left, "2.60", initial_text(profile, left));
  EXPECT_TRUE(unchanged.empty());
  apply_edits(profile, edits);
  std::vector<std::string> got;
  for (const thesis::RequiredMargin& m :
       thesis::required_margins(profile::FormatProfile(profile))) {
    // Side, twips and source go into one string, so a single comparison covers the values, their
    // origin and the order of the sides.
    got.push_back(std::string(m.side->attr) + "=" + std::to_string(m.twips) + " " +
                  std::string(thesis::margin_source_name(m.source)));
  }
  // The corrected 2.8 cm wins over the template's 1701: 2.8 times 567 is 1587.6, cut to 1587.
  EXPECT_EQ(got, (std::vector<std::string>{"top=1587 确认窗口修改", "bottom=1418 模板页面设置",
                                           "left=1474 模板页面设置", "right=1474 模板页面设置",
                                           "gutter=284 模板页面设置"}));
}

TEST(WriteProfileFile, ReplacesTheFileWholeOrNotAtAll) {
  testing::TempDir dir;
  const auto path = dir / "p.json";
  // Puts an older file in place, so the check below also shows that none of its content survives
  // the write.
  base::write_file_atomic(path, "{\"a\": 1}");
  write_profile_file(path, Json::parse(R"({"source": "模板", "b": [1]})"));
  // The exact bytes matter here: two spaces of indent, keys in their given order, Chinese text
  // unescaped and no newline at the end.
  EXPECT_EQ(base::read_file(path), "{\n  \"source\": \"模板\",\n  \"b\": [\n    1\n  ]\n}");
  // A missing folder is an error for the caller to handle; it is not created.
  EXPECT_THROW(write_profile_file(dir / "missing" / "p.json", Json::object()), std::runtime_error);
}

}  // namespace
}  // namespace dvn::gui
