/*
 * Checks how a format profile is read, searched and written. Loose JSON values become numbers
 * through profile_number and profile_integer, and LevelSpec gives typed access to one set of
 * requirements while keeping the raw JSON. FormatProfile finds the LevelSpec for a heading or
 * category, first under "levels" and then under "spec". In the other direction, style records are
 * written with the keys of a LevelSpec filled in, and FormatProfile::from_parts joins the sections
 * into one profile whose dump is compared byte for byte.
 */
#include "dvn/core/profile/profile.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace dvn::profile {
namespace {

// One value with its result in both modes: plain wants the whole text to be a number, lenient also
// takes one with other characters around it. nullopt means no number.
struct NumberCase {
  Json value;
  std::optional<double> plain;
  std::optional<double> lenient;
};

// Surrounding space, the ideographic one included, and full-width digits are accepted in both
// modes. The lenient reading drops letters and joins the digits left over, so "2e5" is 200000 when
// read plainly but 25 leniently. "1e999" is too large for a double and gives nothing plainly, yet
// 1999 leniently.
TEST(ProfileNumber, ReadsNumbersAndNumericText) {
  const std::vector<NumberCase> cases = {
      {24, 24, 24},
      {2.5, 2.5, 2.5},
      {-3, -3, -3},
      {"24", 24, 24},
      {" 2.5\u3000", 2.5, 2.5},
      {"２４", 24, 24},
      {"20.5", 20.5, 20.5},
      // Text with a unit: only the lenient reading finds the number.
      {"20磅", std::nullopt, 20},
      {"２０磅", std::nullopt, 20},
      {"-0.5cm", std::nullopt, -0.5},
      {"2e5", 200000, 25},
      {"1.2.3", std::nullopt, std::nullopt},
      {"小四", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      // Values no reader can compute with.
      {"nan", std::nullopt, std::nullopt},
      {"-inf", std::nullopt, std::nullopt},
      {"1e999", std::nullopt, 1999},
      // Booleans and containers are no numbers.
      {true, std::nullopt, std::nullopt},
      {false, std::nullopt, std::nullopt},
      {nullptr, std::nullopt, std::nullopt},
      {Json::array({24}), std::nullopt, std::nullopt},
      {Json::object(), std::nullopt, std::nullopt},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(profile_number(c.value), c.plain) << c.value.dump();
    EXPECT_EQ(profile_number(c.value, NumberText::lenient), c.lenient) << c.value.dump();
  }
  // A null pointer reads as no number, like a JSON null.
  EXPECT_EQ(profile_number(static_cast<const Json*>(nullptr)), std::nullopt);
}

// Truncation goes toward zero, so -2.5 gives -2 and not -3. A value outside the range of
// std::int64_t gives nullopt, because converting such a double to an integer would be undefined
// behaviour.
TEST(ProfileNumber, IntegersTruncateAndNeverOverflow) {
  EXPECT_EQ(profile_integer(Json(24.9)), 24);
  EXPECT_EQ(profile_integer(Json(-2.5)), -2);
  EXPECT_EQ(profile_integer(Json("24")), 24);
  EXPECT_EQ(profile_integer(Json("24.0")), 24);
  EXPECT_EQ(profile_integer(Json("24磅"), NumberText::lenient), 24);
  // The largest std::int64_t has no exact double; by way of a double it would round up to 2^63 and
  // fall out of range. Integers therefore have to be read as integers.
  EXPECT_EQ(profile_integer(Json(std::numeric_limits<std::int64_t>::max())),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(profile_integer(Json(std::numeric_limits<std::uint64_t>::max())), std::nullopt);
  EXPECT_EQ(profile_integer(Json(1e300)), std::nullopt);
  EXPECT_EQ(profile_integer(Json("9" + std::string(30, '9'))), std::nullopt);
  EXPECT_EQ(profile_integer(Json(true)), std::nullopt);
}

// A wrong type makes the typed read return nullopt but leaves the key in place. The presence tests
// differ: contains accepts a null, present does not, and is_set also rejects the 0 of before_pt.
TEST(LevelSpec, TypedReadsTolerateTextAndWrongTypes) {
  const LevelSpec spec(Json::parse(R"({
    "zh_font": "黑体", "en_font": 7, "sz": "24", "bold": "true", "align": null,
    "indent_chars": "2", "line_val": "20磅", "before_pt": 0, "after_pt": "x",
    "outline_level": "1", "page_break_before": true, "custom": [1]
  })"));
  EXPECT_EQ(spec.zh_font(), "黑体");
  EXPECT_EQ(spec.en_font(), std::nullopt);
  EXPECT_EQ(spec.sz(), 24);
  EXPECT_EQ(spec.bold(), std::nullopt);
  // The text "true" is no boolean, so bold() is empty although the key counts as set.
  EXPECT_TRUE(spec.is_set("bold"));
  EXPECT_EQ(spec.align(), std::nullopt);
  EXPECT_TRUE(spec.contains("align"));
  EXPECT_FALSE(spec.present("align"));
  EXPECT_EQ(spec.indent_chars(), 2.0);
  // This field is read leniently: "20磅" gives 20.
  EXPECT_EQ(spec.line_val(), 20.0);
  EXPECT_EQ(spec.before_pt(), 0.0);
  EXPECT_TRUE(spec.present("before_pt"));
  EXPECT_FALSE(spec.is_set("before_pt"));
  EXPECT_EQ(spec.after_pt(), std::nullopt);
  EXPECT_EQ(spec.outline_level(), 1);
  EXPECT_EQ(spec.page_break_before(), true);
  EXPECT_EQ(spec.size(), std::nullopt);
  EXPECT_FALSE(spec.contains("size"));

  // JSON that is no object leaves an empty spec and does not throw.
  EXPECT_TRUE(LevelSpec(Json("text")).empty());
  EXPECT_TRUE(LevelSpec(Json::array()).empty());
}

TEST(LevelSpec, SetKeepsThePositionOfAKeyAndUnknownKeysSurvive) {
  LevelSpec spec(Json::parse(R"({"sz": 24, "custom": {"a": 1}, "align": "center"})"));
  // The value is stored as given, here as text, and sz stays first; bold is new and goes to the
  // end.
  spec.set("sz", "32");
  spec.set("bold", true);
  EXPECT_EQ(spec.json().dump(), R"({"sz":"32","custom":{"a":1},"align":"center","bold":true})");
}

// A row needs a readable number of digits, as number or text. Rows without one are dropped, while
// an unreadable width keeps its row with both widths empty, as for 3 digits.
TEST(LevelSpec, HangingTiersSkipRowsWithoutDigits) {
  const LevelSpec spec(Json::parse(R"({"hanging_tiers": [
    {"digits": 1, "cm": 0.6}, "bad", {"cm": 0.7}, {"digits": "2", "chars": "2.5"},
    {"digits": 3, "cm": "x"}
  ]})"));
  const std::vector<HangingTier> expected = {
      {1, 0.6, std::nullopt}, {2, std::nullopt, 2.5}, {3, std::nullopt, std::nullopt}};
  EXPECT_EQ(spec.hanging_tiers(), expected);
  EXPECT_TRUE(LevelSpec(Json::parse(R"({"hanging_tiers": "1"})")).hanging_tiers().empty());
}

struct LookupCase {
  const char* name;
  const char* profile;
  int level;  // 0: body
  const char* expected;
};

// An entry under levels wins if it is a non-empty object; otherwise the one under spec.cats is
// used, and without either the result is empty. The two places name headings differently, "1" in
// levels and "h1" in cats, while body has the same name in both. Level 4 gives nothing even though
// the profile holds an entry for it.
TEST(FormatProfile, LookupTakesLevelsThenSpecCatsThenNothing) {
  const std::vector<LookupCase> cases = {
      {"levels entry wins",
       R"({"levels": {"1": {"sz": 32}}, "spec": {"cats": {"h1": {"sz": 30}}}})", 1, R"({"sz":32})"},
      {"empty levels entry falls back to cats",
       R"({"levels": {"2": {}}, "spec": {"cats": {"h2": {"sz": 30}}}})", 2, R"({"sz":30})"},
      {"levels entry that is no map falls back",
       R"({"levels": {"3": "Heading3"}, "spec": {"cats": {"h3": {"bold": true}}}})", 3,
       R"({"bold":true})"},
      {"no levels at all", R"({"spec": {"cats": {"body": {"sz": 24}}}})", 0, R"({"sz":24})"},
      {"empty cats entry gives nothing", R"({"levels": {}, "spec": {"cats": {"h1": {}}}})", 1,
       "{}"},
      {"spec null", R"({"levels": {}, "spec": null})", 1, "{}"},
      {"level 4 has no entry", R"({"levels": {"4": {"sz": 24}}, "spec": {"cats": {"h4": {}}}})", 4,
       "{}"},
      {"profile that is no map", "[1, 2]", 1, "{}"},
      {"heading keys are not the body keys",
       R"({"levels": {"body": {"sz": 24}}, "spec": {"cats": {"1": {"sz": 30}}}})", 1, "{}"},
  };
  for (const LookupCase& c : cases) {
    const FormatProfile profile(Json::parse(c.profile));
    const LevelSpec got =
        c.level == 0 ? profile.category_requirement("body") : profile.heading_requirement(c.level);
    EXPECT_EQ(got.json().dump(), c.expected) << c.name;
  }

  const FormatProfile profile(Json::parse(
      R"({"levels": {"reference": {"hanging_cm": 0.74}}, "spec": {"cats": {"ack": {"sz": 24}}}})"));
  EXPECT_EQ(profile.category_requirement("reference").hanging_cm(), 0.74);
  EXPECT_EQ(profile.category_requirement("ack").sz(), 24);
  // Takes the key for levels and the key for cats separately: there is no "1" under levels here,
  // so "ack" under cats answers.
  EXPECT_EQ(profile.requirement("1", "ack").sz(), 24);
}

// Numbers that were turned into text by an edit must still work through each way of access: the
// typed reads of a level, the raw page section and the comment count.
TEST(FormatProfile, CorrectedTextNumbersReadAsNumbers) {
  const FormatProfile profile = FormatProfile::parse(
      R"({"levels": {"body": {"sz": "24", "indent_chars": "2", "line_val": "20.5"}},
          "spec": {"page": {"top_cm": "2.5", "top": "1417"}}, "comment_count": "3"})");
  const LevelSpec body = profile.category_requirement("body");
  EXPECT_EQ(body.sz(), 24);
  EXPECT_EQ(body.indent_chars(), 2.0);
  EXPECT_EQ(body.line_val(), 20.5);
  EXPECT_EQ(profile_number(base::json_get(profile.spec_page(), "top_cm")), 2.5);
  EXPECT_EQ(profile.comment_count(), 3);
}

TEST(FormatProfile, MissingPartsReadAsEmpty) {
  const FormatProfile manual(Json::parse(
      R"({"source": "手动填写格式", "manual": true, "comment_count": 0,
          "headingStyles": {"1": "Heading1", "2": {"name": "x"}},
          "refExample": ["[1] a", 5]})"));
  EXPECT_EQ(manual.source(), "手动填写格式");
  // A profile without a page section gives an empty object rather than null, so a lookup by key
  // needs no check first.
  EXPECT_TRUE(manual.spec_page().is_object());
  EXPECT_TRUE(manual.spec_page().empty());
  // The plain text form of a heading style is read as its styleId; an object without a styleId, as
  // for level 2, counts as no style.
  EXPECT_EQ(manual.heading_style(1)->style_id, "Heading1");
  EXPECT_EQ(manual.heading_style(2), std::nullopt);
  EXPECT_EQ(manual.heading_style(3), std::nullopt);
  // The 5 is skipped because it is no text.
  EXPECT_EQ(manual.ref_examples(), std::vector<std::string>{"[1] a"});
  EXPECT_TRUE(manual.heading_requirement(1).empty());

  const FormatProfile nothing;
  EXPECT_EQ(nothing.source(), "");
  EXPECT_EQ(nothing.comment_count(), 0);
  // Broken JSON throws, unlike valid JSON of the wrong shape, which reads as empty.
  EXPECT_THROW(FormatProfile::parse("{\"source\": "), std::runtime_error);
  // This parser accepts a leading UTF-8 byte order mark, whereas read_profile_file refuses a file
  // with one.
  EXPECT_EQ(FormatProfile::parse("\xEF\xBB\xBF{\"source\": \"a\"}").source(), "a");
}

TEST(HeadingStyleEntry, CommentOverridesAndBackFill) {
  HeadingStyleEntry entry{1, "Heading1", "heading 1", "宋体", "32", "<w:style/>", false, {}};
  // An empty font in the comment states nothing and leaves 宋体, while the size is replaced. The
  // entry is marked as coming from a comment either way.
  entry.apply_comment(LevelSpec(Json::parse(R"({"zh_font": "", "size": "小三"})")));
  EXPECT_TRUE(entry.from_comment);
  EXPECT_EQ(entry.font, "宋体");
  EXPECT_EQ(entry.size, "小三");
  EXPECT_EQ(entry.outline_level, std::nullopt);

  // Outline level 0 is a value of its own and must not be taken for a missing one.
  entry.apply_comment(LevelSpec(Json::parse(R"({"outline_level": 0})")));
  EXPECT_EQ(entry.outline_level, 0);

  // This level fills in what the entry does not write itself. Its size 三号 loses to the entry's 小三,
  // zh_font and sz are added at the end, and the null line_val is left out.
  const LevelSpec level(
      Json::parse(R"({"zh_font": "黑体", "size": "三号", "sz": 30, "line_val": null})"));
  EXPECT_EQ(entry.to_json(level).dump(),
            R"({"level":1,"styleId":"Heading1","name":"heading 1","font":"宋体","size":"小三",)"
            R"("xml":"<w:style/>","from_comment":true,"outline_level":0,)"
            R"("outline_from_comment":true,"zh_font":"黑体","sz":30})");

  // With no level, font, size or comment given, only the two set fields are written.
  const HeadingStyleEntry manual{.style_id = "Heading2", .name = "标题 2"};
  EXPECT_EQ(manual.to_json().dump(), R"({"styleId":"Heading2","name":"标题 2"})");

  // The filled-in keys zh_font and sz have no field in the entry, so reading drops them and the
  // result equals the original.
  const auto read = HeadingStyleEntry::from_json(entry.to_json(level));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, entry);
  // The styleId is what an entry cannot do without; a level alone gives nullopt.
  EXPECT_EQ(HeadingStyleEntry::from_json(Json::parse(R"({"level": 1})")), std::nullopt);
  EXPECT_EQ(HeadingStyleEntry::from_json(Json(3)), std::nullopt);
}

// All six raw keys are written even when empty, and a key of the same name in the level never
// replaces them: size stays "32" and line stays "360". The level adds sz, and its null bold is
// left out.
TEST(StyleDefRecord, RawKeysAreNeverReplacedByTheBackFill) {
  const StyleDefRecord record{"Heading1", "heading 1", "黑体", "32", "", "360"};
  const LevelSpec level(Json::parse(R"({"size": "小二", "sz": 36, "bold": null, "line": 1})"));
  EXPECT_EQ(record.to_json(level).dump(),
            R"({"styleId":"Heading1","name":"heading 1","font":"黑体","size":"32",)"
            R"("firstLineChars":"","line":"360","sz":36})");
  EXPECT_EQ(StyleDefRecord::from_json(record.to_json(level)), record);
  // A record is still returned when styleId is no text; the field is just empty, unlike
  // HeadingStyleEntry, where a missing id gives nullopt.
  EXPECT_EQ(StyleDefRecord::from_json(Json::parse(R"({"styleId": 5, "name": "n"})")),
            (StyleDefRecord{"", "n", "", "", "", ""}));
}

// There are three results, not two: without a table to judge, threeLine is null and not false.
TEST(ProfileSections, TablesVerdict) {
  EXPECT_EQ(make_tables_verdict(std::nullopt).dump(),
            R"({"threeLine":null,"note":"模板未检测到表格样例"})");
  EXPECT_EQ(make_tables_verdict(true).dump(),
            R"({"threeLine":true,"note":"模板首表判定为三线表"})");
  EXPECT_EQ(make_tables_verdict(false).dump(),
            R"({"threeLine":false,"note":"模板首表含竖线/左右边线（非标准三线表）"})");
}

// A whole extracted profile, built the way the extraction builds it, is
// written byte for byte in the file form.
TEST(FormatProfile, DumpOfAFullProfile) {
  const LevelSpec h1(Json::parse(R"({"zh_font": "黑体", "size": "三号", "sz": 32, "bold": true,
                                     "align": "center", "outline_level": 1})"));
  // The null before_pt tests two rules at once: it stays in the copy under levels but is left out
  // where this spec fills in the body record.
  const LevelSpec body(Json::parse(R"({"zh_font": "宋体", "sz": 24, "indent_type": "first",
                                       "indent_chars": 2, "line_rule": "exact",
                                       "line_val": 20, "before_pt": null})"));
  Json reference = Json::object();
  reference["hanging_cm"] = 0.74;
  // 2.0 is a double and keeps its decimal in the dump, while the digits stay an integer.
  reference["hanging_tiers"] = Json::array({Json::object({{"digits", 1}, {"cm", 2.0}})});

  Json cats = Json::object();
  cats["h1"] = h1.json();
  cats["reference"] = reference;
  // An empty category still appears in cats as {}, but it gets no copy beside cats.
  cats["figure_note"] = Json::object();
  Json page = Json::object();
  page["top_cm"] = 2.5;
  page["left_cm"] = 3.0;

  HeadingStyleEntry heading{1, "Heading1", "heading 1", "宋体", "32", "<w:style/>", false, {}};
  // The comment replaces font and size in this entry, so headingStyles shows 黑体 and 三号. The record
  // for headings below keeps the raw 宋体 and "32" and has the comment's font beside it as zh_font.
  heading.apply_comment(h1);

  ExtractedProfile parts;
  parts.source = "模板.docx";
  parts.headings["1"] = StyleDefRecord{"Heading1", "heading 1", "宋体", "32", "", ""}.to_json(h1);
  parts.heading_styles["1"] = heading.to_json(h1);
  parts.body = StyleDefRecord{"Normal", "Normal", "", "21", "200", "360"}.to_json(body);
  parts.levels["1"] = h1.json();
  // Levels without requirements are stored as empty objects and show up as {} in the dump.
  parts.levels["2"] = Json::object();
  parts.levels["3"] = Json::object();
  parts.levels["body"] = body.json();
  parts.levels["reference"] = reference;
  parts.page["top"] = "1701";
  parts.page["gutter"] = "0";
  parts.tables = make_tables_verdict(true);
  parts.ref_example = {"[1] 张三. 论文[J]. 2020."};
  // The section holds each category twice: under cats, and again beside it for the names in
  // SPEC_COPY_KEYS, with null where the category is absent, as for h2.
  parts.spec = make_spec_section(2, page, cats);
  parts.comment_count = 2;

  const FormatProfile profile = FormatProfile::from_parts(parts);
  // The exact text counts, including the indentation of two spaces, the order of the keys and the
  // absence of a newline at the end.
  const std::string expected = R"({
  "source": "模板.docx",
  "headings": {
    "1": {
      "styleId": "Heading1",
      "name": "heading 1",
      "font": "宋体",
      "size": "32",
      "firstLineChars": "",
      "line": "",
      "zh_font": "黑体",
      "sz": 32,
      "bold": true,
      "align": "center",
      "outline_level": 1
    }
  },
  "headingStyles": {
    "1": {
      "level": 1,
      "styleId": "Heading1",
      "name": "heading 1",
      "font": "黑体",
      "size": "三号",
      "xml": "<w:style/>",
      "from_comment": true,
      "outline_level": 1,
      "outline_from_comment": true,
      "zh_font": "黑体",
      "sz": 32,
      "bold": true,
      "align": "center"
    }
  },
  "body": {
    "styleId": "Normal",
    "name": "Normal",
    "font": "",
    "size": "21",
    "firstLineChars": "200",
    "line": "360",
    "zh_font": "宋体",
    "sz": 24,
    "indent_type": "first",
    "indent_chars": 2,
    "line_rule": "exact",
    "line_val": 20
  },
  "levels": {
    "1": {
      "zh_font": "黑体",
      "size": "三号",
      "sz": 32,
      "bold": true,
      "align": "center",
      "outline_level": 1
    },
    "2": {},
    "3": {},
    "body": {
      "zh_font": "宋体",
      "sz": 24,
      "indent_type": "first",
      "indent_chars": 2,
      "line_rule": "exact",
      "line_val": 20,
      "before_pt": null
    },
    "reference": {
      "hanging_cm": 0.74,
      "hanging_tiers": [
        {
          "digits": 1,
          "cm": 2.0
        }
      ]
    }
  },
  "page": {
    "top": "1701",
    "gutter": "0"
  },
  "tables": {
    "threeLine": true,
    "note": "模板首表判定为三线表"
  },
  "refExample": [
    "[1] 张三. 论文[J]. 2020."
  ],
  "spec": {
    "authoritative_source": "comments",
    "comment_count": 2,
    "note": "以下规范来自模板批注（用户明确要求以批注写明的要求为准），已覆盖并优先于样式定义中的同名项。",
    "page": {
      "top_cm": 2.5,
      "left_cm": 3.0
    },
    "cats": {
      "h1": {
        "zh_font": "黑体",
        "size": "三号",
        "sz": 32,
        "bold": true,
        "align": "center",
        "outline_level": 1
      },
      "reference": {
        "hanging_cm": 0.74,
        "hanging_tiers": [
          {
            "digits": 1,
            "cm": 2.0
          }
        ]
      },
      "figure_note": {}
    },
    "h1": {
      "zh_font": "黑体",
      "size": "三号",
      "sz": 32,
      "bold": true,
      "align": "center",
      "outline_level": 1
    },
    "h2": null,
    "h3": null,
    "body": null,
    "abstract": null,
    "abstract_title": null,
    "keywords": null,
    "toc": null,
    "reference": {
      "hanging_cm": 0.74,
      "hanging_tiers": [
        {
          "digits": 1,
          "cm": 2.0
        }
      ]
    },
    "reference_heading": null,
    "figure": null,
    "table": null,
    "footnote": null,
    "title": null,
    "conclusion": null,
    "ack": null,
    "ack_title": null,
    "appendix": null,
    "appendix_title": null,
    "en_abstract": null,
    "en_keywords": null
  },
  "comment_count": 2
})";
  EXPECT_EQ(profile.dump(), expected);

  // Read back, the copies are independent and every value is equal.
  FormatProfile read = FormatProfile::parse(profile.dump());
  EXPECT_EQ(read.json(), profile.json());
  EXPECT_EQ(read.dump(), expected);
  // The requirements of heading 1 stand in three places. After the edit under levels, the lookup
  // must return 30, as levels comes first, and the two copies under spec must keep 32.
  read.json()["levels"]["1"]["sz"] = "30";
  EXPECT_EQ(read.heading_requirement(1).sz(), 30);
  EXPECT_EQ(read.json()["spec"]["cats"]["h1"]["sz"], 32);
  EXPECT_EQ(read.json()["spec"]["h1"]["sz"], 32);
}

TEST(ProfileSections, SpecSectionWithoutComments) {
  // A null page is kept as null, but cats always becomes an object, so that the categories can be
  // looked up.
  const Json spec = make_spec_section(0, nullptr, Json("not a map"));
  EXPECT_EQ(spec["page"], nullptr);
  EXPECT_EQ(spec["cats"], Json::object());
  // The five are authoritative_source, comment_count, note, page and cats; each copied key is
  // present as well, with null when there is no category for it.
  ASSERT_EQ(spec.size(), 5u + SPEC_COPY_KEYS.size());
  for (std::string_view key : SPEC_COPY_KEYS) EXPECT_EQ(spec[std::string(key)], nullptr) << key;
}

}  // namespace
}  // namespace dvn::profile
