/*
 * Pins down how font values and Chinese size names are read. Most font checks rest on two steps: a
 * value with alternates is cut to its first family, and that family is then judged CJK or not;
 * chinese_font and normalize_en_font combine the two. FontScript is the one stateful helper here,
 * since a shared mark takes its font from the text around it, so a paragraph's runs must be given
 * to it in order. The name and size tables are checked for consistency as well as content, and the
 * last test rewrites w:rFonts in place.
 */
#include "dvn/core/thesis/fonts.hpp"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

using base::Slot;
using docxutils::RunProps;

// An absent name and an empty one are separate inputs, hence the optional; both count as not CJK.
struct FontCase {
  std::optional<std::string> name;
  bool cjk;
};

TEST(FontsTest, IsCjkFont) {
  const FontCase cases[] = {
      {"宋体", true},
      {"  宋体\t", true},
      {"\u3000宋体\u3000", true},  // ideographic space is trimmed
      {"SimSun", true},
      {"SIMHEI", true},
      {"Microsoft YaHei", true},
      {"微软雅黑 Light", true},  // set member after lower-casing
      {"NSimSun", true},
      {"Heiti TC", true},  // only through the fragment "hei"
      {"Kailasa", true},   // contains "kai"
      {"Source Han Serif SC", true},
      {"Noto Sans CJK JP", true},
      {"等线", true},
      {"Times New Roman", false},
      {"Arial", false},
      {"华文细黑", false},  // not in the set; no Latin fragment can match
      {"Calibri", false},
      {"", false},
      {" \u3000 ", false},
      {std::nullopt, false},
  };
  for (const FontCase& c : cases) {
    std::optional<std::string_view> arg;
    // The view borrows from the case's string, which outlives the call.
    if (c.name) arg = *c.name;
    EXPECT_EQ(is_cjk_font(arg), c.cjk) << (c.name ? *c.name : "<null>");
  }
}

TEST(FontsTest, FontValuesWithAlternatesCountAsTheirFirstFamily) {
  struct Case {
    const char* value;
    const char* first;   // first_family
    // Differs from first_family only where there is no separator: " 楷体 " keeps its blanks here,
    // while first_family trims them.
    const char* family;  // font_family
    // True as soon as a separator occurs, half-width or full-width, even if nothing stands before
    // it, as in ";SimSun".
    bool alternates;
  };
  const Case cases[] = {
      {"宋体;SimSun", "宋体", "宋体", true},
      {"Times New Roman;Times", "Times New Roman", "Times New Roman", true},
      {"黑体，SimHei", "黑体", "黑体", true},
      {"楷体；KaiTi", "楷体", "楷体", true},
      {"Arial,Helvetica", "Arial", "Arial", true},
      {" 仿宋 ; FangSong", "仿宋", "仿宋", true},
      {"\u3000黑体\u3000;SimHei", "黑体", "黑体", true},
      {"SimSun;宋体,NSimSun", "SimSun", "SimSun", true},
      {";SimSun", "", "", true},
      {" 楷体 ", "楷体", " 楷体 ", false},
      {"Times New Roman", "Times New Roman", "Times New Roman", false},
      {"宋体", "宋体", "宋体", false},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(first_family(c.value), c.first);
    EXPECT_EQ(font_family(c.value), c.family);
    EXPECT_EQ(has_alternates(c.value), c.alternates);
  }
}

TEST(FontsTest, ChineseFontTakesTheAsciiFontOnlyWhenItIsCjk) {
  struct Case {
    const char* name;
    // A slot can be unset, null or hold a string. Unset, null, an empty string and a value whose
    // first family is empty all pass the decision on to the ascii font.
    Slot<std::string> east_asia;
    Slot<std::string> ascii;
    std::optional<std::string> expected;
  };
  // Traced for the last row: ";SimSun" has an empty first family, so the ascii value "黑体,SimHei"
  // is cut to 黑体, which is CJK and is returned. With "Times New Roman;SimSun" the cut leaves a
  // Latin name, and the result is nullopt.
  const Case cases[] = {
      {"EastAsia", std::string("黑体"), std::string("Times New Roman"), "黑体"},
      {"LatinAsciiOnly", {}, std::string("Times New Roman"), std::nullopt},
      {"CjkAscii", {}, std::string("宋体"), "宋体"},
      {"CjkLatinName", std::string(""), std::string("SimSun"), "SimSun"},
      {"NullEastAsia", Slot<std::string>::null(), std::string("Arial"), std::nullopt},
      {"Nothing", {}, {}, std::nullopt},
      {"EastAsiaWithAlternates", std::string("宋体;SimSun"), std::string("Times New Roman;Times"),
       "宋体"},
      {"CjkAsciiWithAlternates", {}, std::string("SimSun;宋体"), "SimSun"},
      // The first family decides: a Latin font stays Latin whatever its
      // alternates are.
      {"LatinAsciiWithAlternates", {}, std::string("Times New Roman;Times"), std::nullopt},
      {"LatinAsciiWithCjkAlternate", {}, std::string("Times New Roman;SimSun"), std::nullopt},
      {"EastAsiaWithoutFamily", std::string(";SimSun"), std::string("黑体,SimHei"), "黑体"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunProps props;
    props.eastAsia = c.east_asia;
    props.ascii = c.ascii;
    EXPECT_EQ(chinese_font(props), c.expected);
  }
}

TEST(FontsTest, NormalizeEnFont) {
  EXPECT_EQ(normalize_en_font("宋体"), std::nullopt);
  EXPECT_EQ(normalize_en_font("SimSun"), std::nullopt);
  EXPECT_EQ(normalize_en_font(""), std::nullopt);
  EXPECT_EQ(normalize_en_font(std::nullopt), std::nullopt);
  // Returned as stored, blanks included.
  EXPECT_EQ(normalize_en_font(" Arial "), std::optional<std::string>(" Arial "));
  EXPECT_EQ(normalize_en_font("Times New Roman"), std::optional<std::string>("Times New Roman"));
  // A blank-only name is no CJK font and comes back unchanged.
  EXPECT_EQ(normalize_en_font("  "), std::optional<std::string>("  "));
  // A name with alternates is read as its first family.
  EXPECT_EQ(normalize_en_font("Times New Roman;Times"),
            std::optional<std::string>("Times New Roman"));
  EXPECT_EQ(normalize_en_font("Times New Roman;SimSun"),
            std::optional<std::string>("Times New Roman"));
  // The order of the families matters: with SimSun in front the value is Chinese, and the Latin
  // alternate is not taken instead.
  EXPECT_EQ(normalize_en_font("SimSun;Times New Roman"), std::nullopt);
  // The separator makes this a value with alternates, so the part before it is trimmed to nothing
  // and no font remains. The blank-only name above has no separator and is kept.
  EXPECT_EQ(normalize_en_font(" ;Arial"), std::nullopt);
}

// Each case: the texts of a paragraph's runs, in order, and whether each
// shows its Western font.
TEST(FontsTest, FontScriptSetsSharedMarksAfterChineseTextInTheChineseFont) {
  struct Case {
    const char* name;
    std::vector<std::string> runs;
    // One Western letter or digit is enough for true, so "第1章" is true although Chinese characters
    // surround the digit.
    std::vector<bool> western;
  };
  // Traced for the last row: "中文 x" holds a letter and is true; the ellipsis follows that x and is
  // true too; "中" is false and turns the next ellipsis false.
  const Case cases[] = {
      {"Chinese text, full-width marks and blanks", {"正文，「引」\u3000文。 "}, {false}},
      {"letters and digits", {"第1章", "pH"}, {true, true}},
      {"an ellipsis run after Chinese text", {"此后内容略", "\u2026\u2026"}, {false, false}},
      {"quotes, a dash, \u2103 and \u2460 after Chinese text",
       {"他说\u201c好\u201d\u2014\u201425\u2103", "温度\u2103", "\u2460"},
       {true, false, false}},
      {"an ellipsis after Western text", {"etc", "\u2026"}, {true, true}},
      {"marks opening Chinese text", {"\u201c", "正文\u201d"}, {false, false}},
      {"a \u2460 opening Chinese text", {"\u2460", " 酯化松香"}, {false, false}},
      {"marks opening Western text", {"\u201c", "pH\u201d"}, {true, true}},
      {"marks alone", {"\u2460", "\u2026"}, {true, true}},
      {"a letter among the shared marks", {"长度", "\u2113"}, {false, true}},
      {"Latin-1 signs stay Western", {"角度", "\u00b0\u00d7\u00b7"}, {false, true}},
      {"the last text decides", {"中文 x", "\u2026", "中", "\u2026"}, {true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string paragraph;
    for (const std::string& run : c.runs) paragraph += run;
    // The whole paragraph is needed up front: an opening quote in a run of its own has no text
    // before it and takes its script from what follows, Chinese before 正文 and Western before pH.
    FontScript script(paragraph);
    // Stops the test before western is indexed past its end.
    ASSERT_EQ(c.runs.size(), c.western.size());
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      // The call also moves the state on, so a run asked twice or out of order could change the
      // answers for later marks.
      EXPECT_EQ(script.shows_western_font(c.runs[i]), c.western[i]) << i;
    }
  }
  // Read without the paragraph, a mark with nothing before it is Western.
  FontScript alone;
  EXPECT_TRUE(alone.shows_western_font("\u201c"));
}

// Whether a text decides the script of the marks that open its paragraph.
TEST(FontsTest, HoldsScriptCharacter) {
  EXPECT_FALSE(holds_script_character(""));
  // Blanks, quotes, circled numbers and ellipses are shared by both scripts and decide nothing.
  EXPECT_FALSE(holds_script_character(" \u201c\u2460\u2026\u3000"));
  EXPECT_TRUE(holds_script_character("\u201c正"));
  EXPECT_TRUE(holds_script_character("\u2460 pH"));
}

TEST(FontsTest, CjkNameTablesAreConsistent) {
  std::set<std::string_view> seen;
  for (std::string_view name : CJK_FONT_NAMES) {
    EXPECT_FALSE(name.empty());
    // insert reports false in its second member when the name is already in the set.
    EXPECT_TRUE(seen.insert(name).second) << "duplicate " << name;
    // The lookup lower-cases the name it is given, so an entry stored with a capital could not be
    // matched as a set member.
    EXPECT_EQ(base::lower(name), name) << "set members are stored lower-cased";
    EXPECT_TRUE(is_cjk_font(name)) << name;
    // Every Latin name also holds a fragment.
    if (static_cast<unsigned char>(name[0]) < 0x80) {
      // Reached for names that begin with an ASCII byte. The cast matters where char is signed:
      // the first byte of 宋 would be negative there and pass the comparison.
      bool has_fragment = false;
      for (std::string_view f : CJK_FONT_FRAGMENTS) has_fragment |= name.find(f) != name.npos;
      EXPECT_TRUE(has_fragment) << name;
    }
  }
  // An empty fragment is found in any string, which would make the fragment check above pass for
  // every name.
  for (std::string_view f : CJK_FONT_FRAGMENTS) EXPECT_FALSE(f.empty());
}

TEST(FontsTest, SizeMapLookup) {
  struct Case {
    const char* name;
    int half_points;
    double points;
  };
  const Case cases[] = {
      {"初号", 84, 42.0}, {"小初", 72, 36.0}, {"三号", 32, 16.0},
      {"小四", 24, 12.0}, {"五号", 21, 10.5}, {"六号", 15, 7.5},
      {"小六", 13, 6.5},  {"七号", 11, 5.5},  {"八号", 10, 5.0},
  };
  for (const Case& c : cases) {
    const SizeEntry* e = find_size(c.name);
    // Must be an ASSERT, as the lines below dereference the pointer.
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->half_points, c.half_points) << c.name;
    // Exact comparison of doubles is fine here: whole and half points such as 10.5 have exact
    // binary forms.
    EXPECT_EQ(e->points, c.points) << c.name;
    EXPECT_EQ(e->points * 2, e->half_points) << c.name;
  }
  EXPECT_EQ(find_size("小七"), nullptr);
  EXPECT_EQ(find_size("小八"), nullptr);
  // The lookup wants the full name; the bare 四 does not find 四号.
  EXPECT_EQ(find_size("四"), nullptr);
  // Largest first, each row's points half its half-points.
  for (std::size_t i = 1; i < SIZE_MAP.size(); ++i) {
    // Strictly smaller, so two rows with the same size fail as well.
    EXPECT_LT(SIZE_MAP[i].half_points, SIZE_MAP[i - 1].half_points);
  }
}

TEST(FontsTest, SizeOrderPutsSmallFormFirst) {
  // Each "小X" comes right before the plain form it contains as a suffix
  // ("小四" before "四号"), so a first-match search never takes 四号 for 小四.
  ASSERT_EQ(SIZE_ORDER.size(), 18u);
  // Steps through pairs; the even length asserted above keeps i + 1 in range.
  for (std::size_t i = 0; i < SIZE_ORDER.size(); i += 2) {
    EXPECT_EQ(SIZE_ORDER[i].substr(0, 3), "小") << SIZE_ORDER[i];
    // Offsets are bytes, and these characters take three each in UTF-8: bytes 3 to 5 of 小四 are 四,
    // which must equal bytes 0 to 2 of 四号.
    EXPECT_EQ(SIZE_ORDER[i].substr(3, 3), SIZE_ORDER[i + 1].substr(0, 3));
  }
  // A size missing from the search order would never be found by a search that walks it.
  for (const SizeEntry& e : SIZE_MAP) {
    bool listed = false;
    for (std::string_view n : SIZE_ORDER) listed |= n == e.name;
    EXPECT_TRUE(listed) << e.name;
  }
}

TEST(FontsTest, FontsToFirstFamiliesSetsEverySlotBelowTheNode) {
  docxutils::XmlDocument doc = dvn::testing::parse_fragment(
      "<w:style><w:pPr><w:rPr><w:rFonts w:eastAsia=\"宋体，SimSun\"/></w:rPr></w:pPr>"
      "<w:rPr><w:rFonts w:ascii=\"Times New Roman;Times\" w:eastAsia=\"黑体\" "
      "w:hAnsi=\"Times New Roman;Times\" w:cs=\"Arial,Helvetica\" w:hint=\"a;b\"/></w:rPr>"
      "</w:style>");
  // The result tells whether anything changed. Both w:rFonts are reached, the one inside w:pPr
  // too, while w:hint keeps "a;b" because it names no font.
  EXPECT_TRUE(fonts_to_first_families(doc.root()));
  EXPECT_XML_EQ(
      "<w:style><w:pPr><w:rPr><w:rFonts w:eastAsia=\"宋体\"/></w:rPr></w:pPr>"
      "<w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:eastAsia=\"黑体\" "
      "w:hAnsi=\"Times New Roman\" w:cs=\"Arial\" w:hint=\"a;b\"/></w:rPr></w:style>",
      doc.root());
  // A second pass finds no alternates left and reports no change.
  EXPECT_FALSE(fonts_to_first_families(doc.root()));
}

}  // namespace
}  // namespace dvn::thesis
