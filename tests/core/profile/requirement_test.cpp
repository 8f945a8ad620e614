#include "dvn/core/profile/requirement.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "dvn/base/json.hpp"
#include "support/level_spec.hpp"

namespace dvn::profile {
namespace {

using dvn::testing::requirement;

// A heading's requirement with what the school's style declares beside it:
// what the profile states stays, what it leaves open comes from the style.
TEST(FilledIn, WhatIsStatedStaysAndTheRestComesFromTheFallback) {
  const Requirement stated = requirement(R"({"zh_font": "黑体", "sz": 32, "align": "center"})");
  const Requirement style = requirement(R"({"zh_font": "宋体", "en_font": "Arial", "sz": 28,
      "bold": true, "align": "left", "indent_type": "none", "line_rule": "exact", "line_val": 20,
      "before_pt": 24, "after_lines": 0.5})");
  const Requirement got = filled_in(stated, style);
  EXPECT_EQ(got.zh_font, stated.zh_font);
  EXPECT_EQ(got.size, stated.size);
  EXPECT_EQ(got.align, stated.align);
  // The Western font the stated requirement only defaulted to gives way.
  EXPECT_EQ(got.en_font, std::string("Arial"));
  EXPECT_EQ(got.bold, Bold::required);
  EXPECT_EQ(got.indent, style.indent);
  EXPECT_EQ(got.line, style.line);
  EXPECT_EQ(got.before, style.before);
  EXPECT_EQ(got.after, style.after);

  // A Western font stated otherwise than the default stays.
  EXPECT_EQ(filled_in(requirement(R"({"en_font": "Calibri"})"), style).en_font,
            std::string("Calibri"));
  // Nothing to fill from: the stated requirement.
  EXPECT_EQ(filled_in(stated, Requirement{}), stated);
  // Runs the fallback alone governs keep their Western font where neither
  // names one.
  const Requirement from_style = filled_in(Requirement{}, requirement(R"({"sz": 24})"));
  EXPECT_EQ(from_style.en_font, std::nullopt);
}

TEST(ReadRequirement, Indents) {
  using Kind = Indent::Kind;
  struct Case {
    const char* spec;
    std::optional<Indent> indent;
  };
  const Case cases[] = {
      {R"({"indent_chars": 2})", Indent::first_line(Chars{200})},
      {R"({"indent_chars": "1.5"})", Indent::first_line(Chars{150})},
      {R"({"indent_chars": 0})", Indent::no_indent()},
      {R"({"indent_type": "none", "indent_chars": 2})", Indent::no_indent()},
      {R"({"indent_chars": -1})", std::nullopt},
      {R"({"indent_chars": "两字符"})", std::nullopt},
      {R"({"hanging_chars": 2})", Indent{Kind::hanging, Chars{200}, std::nullopt}},
      {R"({"hanging_cm": 1})", Indent{Kind::hanging, std::nullopt, Twips{567}}},
      {R"({"hanging_chars": 0, "hanging_cm": 1})", Indent::no_indent()},
      {R"({"hanging_cm": 0})", Indent::no_indent()},
      // An amount that reads as none states a hanging indent without one.
      {R"({"hanging_cm": "abc"})", Indent{Kind::hanging, std::nullopt, std::nullopt}},
      {R"({"hanging_chars": null, "hanging_cm": 0.5})",
       Indent{Kind::hanging, std::nullopt, Twips{284}}},
      {"{}", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(requirement(c.spec).indent, c.indent) << c.spec;
}

// The Western font is the one the requirement names, else none: the
// runs keep what they show. A Chinese name counts where it is the East
// Asian font too.
TEST(ReadRequirement, TheWesternFontIsTheOneNamed) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {R"({"en_font": "Arial"})", "Arial"},
      {R"({"en_font": "Times New Roman;Times"})", "Times New Roman"},
      {R"({"zh_font": "宋体", "sz": 24})", std::nullopt},
      {R"({"zh_font": "宋体", "en_font": "宋体;SimSun"})", "宋体"},
      {R"({"zh_font": "黑体", "en_font": "宋体"})", std::nullopt},
      {R"({"en_font": ""})", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const auto& [spec, font] : cases) EXPECT_EQ(requirement(spec).en_font, font) << spec;
}

// The manual form says Times New Roman is its default: what it governs and
// names no Western font for takes it. A template's requirements do not.
TEST(Requirements, TheManualFormDefaultsTheWesternFont) {
  const GeneralRules general{LevelSpec(base::parse_json(R"({"zh_font": "宋体"})")),
                             LevelSpec(base::parse_json(R"({"zh_font": "黑体"})"))};
  const char* const levels =
      R"("levels": {"body": {"zh_font": "宋体", "sz": 24}, "1": {"en_font": "Arial"},
                    "figure": {"align": "center"}})";
  const Requirements manual(
      FormatProfile(base::parse_json(std::string(R"({"manual": true, )") + levels + "}")), general);
  EXPECT_EQ(manual.body().en_font, std::string(DEFAULT_EN_FONT));
  EXPECT_EQ(manual.heading_stated(1)->en_font, std::string("Arial"));
  EXPECT_EQ(manual.stated("figure")->en_font, std::nullopt);
  const Requirements from_template(FormatProfile(base::parse_json(std::string("{") + levels + "}")),
                                   general);
  EXPECT_EQ(from_template.body().en_font, std::nullopt);
}

TEST(Requirements, TheBodyIsTheGeneralOneWhereTheProfileStatesNone) {
  const GeneralRules general{LevelSpec(base::parse_json(R"({"zh_font": "宋体"})")),
                             LevelSpec(base::parse_json(R"({"zh_font": "黑体"})"))};
  const auto body_of = [&](const char* profile) {
    return Requirements(FormatProfile(base::parse_json(profile)), general);
  };
  for (const char* none :
       {"{}", "null", R"({"levels": {"body": {}}})", R"({"levels": {"1": {"zh_font": "黑体"}}})"}) {
    const Requirements r = body_of(none);
    EXPECT_TRUE(r.body_is_general()) << none;
    EXPECT_EQ(r.body(), r.general_body()) << none;
  }
  for (const char* stated : {R"({"levels": {"body": {"zh_font": "仿宋"}}})",
                             R"({"spec": {"cats": {"body": {"zh_font": "仿宋"}}}})"}) {
    const Requirements r = body_of(stated);
    EXPECT_FALSE(r.body_is_general()) << stated;
    EXPECT_EQ(r.body().zh_font, std::string("仿宋")) << stated;
  }
}

}  // namespace
}  // namespace dvn::profile
