/*
 * Checks how the page margins a profile asks for become twips per side, and how the sections of a
 * document are measured against them. required_margins builds the list of sides,
 * section_requirement turns it for a landscape page, and margin_changes compares the outcome with
 * each section's own values. margin_conforms and section_margins are tested apart, as the
 * tolerance test and the reading of the XML. Twips are 1440 to the inch, so centimetres convert by
 * 1440 / 2.54 and are rounded.
 */
#include "dvn/core/thesis/margins.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/deviations.hpp"
#include "support/level_spec.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

using dvn::testing::page_profile;

// The result follows the fixed order of the sides, not the order of the JSON keys: top comes
// before right although right_cm is written first. 2.5 cm is 1417.3 twips and becomes 1417; 3 cm
// is 1700.8 and becomes 1701, so the conversion rounds to nearest. A number and a numeric string
// both count, while "2.5cm" and null leave their side out.
TEST(RequiredMargins, TheSidesThatReadAsCentimetres) {
  const std::vector<RequiredMargin> got =
      required_margins(page_profile(R"({"right_cm": "3", "top_cm": 2.5, "bottom_cm": "2.5cm",
                                "left_cm": null})"));
  // Must be an ASSERT, since the lines below index the list and would read past its end if a side
  // were missing.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].side->attr, "top");
  EXPECT_EQ(got[0].twips, 1417);
  EXPECT_EQ(got[0].display, "2.50cm");
  // stated keeps the value as the profile writes it, while display has two decimals and the unit.
  EXPECT_EQ(got[0].stated, "2.5");
  EXPECT_EQ(got[1].side->attr, "right");
  EXPECT_EQ(got[1].twips, 1701);
  EXPECT_EQ(got[1].stated, "3");
  EXPECT_EQ(got[1].source, MarginSource::comment);
  EXPECT_TRUE(required_margins(profile::FormatProfile(base::parse_json("{}"))).empty());
  EXPECT_TRUE(required_margins(page_profile("[2.5]")).empty());
}

// Each side from the first source that states it: a correction of the
// confirmation window (its twips beside the centimetres), a comment or the
// form, the template's page set-up.
TEST(RequiredMargins, EachSideFromItsSource) {
  struct Case {
    const char* name;
    const char* profile;
    // attr=twips source, per side in the order of MARGIN_SIDES.
    std::vector<std::string> expected;
  };
  // The source of a side under spec depends on its keys: left_cm alone is a comment, but left_cm
  // with left beside it is a correction. In that row 3.2 cm is 1814.2 twips, which agrees with the
  // 1814 written. In the last row 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit
  // count, so the side is dropped like the fractional and empty ones.
  const Case cases[] = {
      {"the page set-up alone, in its own twips, gutter included",
       R"({"page": {"top": "1701", "bottom": "1417", "left": "1474", "right": "1474",
                    "header": "851", "gutter": "284"}})",
       {"top=1701 模板页面设置", "bottom=1417 模板页面设置", "left=1474 模板页面设置",
        "right=1474 模板页面设置", "gutter=284 模板页面设置"}},
      {"a comment wins side by side, and takes the gutter with the left margin",
       R"({"page": {"top": "1701", "left": "1474", "gutter": "284"},
           "spec": {"page": {"left_cm": 3, "bottom_cm": 2.5}}})",
       {"top=1701 模板页面设置", "bottom=1417 批注", "left=1701 批注"}},
      {"the manual form",
       R"({"manual": true, "spec": {"page": {"top_cm": 2.5}}})",
       {"top=1417 手动填写"}},
      // The window writes the twips of a side it corrected; a profile that
      // an older version corrected holds the same keys.
      {"a correction is a confirmation, not a comment",
       R"({"page": {"top": "1701", "bottom": "1417", "left": "1474", "right": "1474"},
           "spec": {"page": {"left_cm": "3.2", "left": "1814"}}})",
       {"top=1701 模板页面设置", "bottom=1417 模板页面设置", "left=1814 确认窗口修改",
        "right=1474 模板页面设置"}},
      {"page set-up values that are no whole twips ask for nothing",
       R"({"page": {"top": "1701.5", "bottom": "", "left": null,
                    "right": 18446744073709551615}})",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    for (const RequiredMargin& m :
         required_margins(profile::FormatProfile(base::parse_json(c.profile)))) {
      got.push_back(std::string(m.side->attr) + "=" + std::to_string(m.twips) + " " +
                    std::string(margin_source_name(m.source)));
    }
    EXPECT_EQ(got, c.expected);
  }
  // The profile is a temporary that ends with this statement, so the margins read below must not
  // refer into it.
  const std::vector<RequiredMargin> setup =
      required_margins(profile::FormatProfile(base::parse_json(R"({"page": {"right": "1474"}})")));
  ASSERT_EQ(setup.size(), 1u);
  // 1474 twips are 2.59997 cm, shown as 2.60. The page set-up holds no centimetre text to repeat,
  // so stated is that same rounded figure without its unit.
  EXPECT_EQ(setup[0].display, "2.60cm");
  EXPECT_EQ(setup[0].stated, "2.60");
}

TEST(SectionRequirement, ALandscapePageTurnsThem) {
  // Either sign is enough for landscape: the orient attribute, as in the fourth section, or a
  // width above the height, as in the third. A section without a page size counts as portrait.
  const docxutils::XmlDocument doc = dvn::testing::parse_fragment(
      "<w:body><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>"
      "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr>"
      "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/></w:sectPr>"
      "<w:sectPr><w:pgSz w:orient=\"landscape\"/></w:sectPr><w:sectPr/></w:body>");
  // The nodes are handles into doc and do not own it, so doc has to outlive them.
  const std::vector<pugi::xml_node> sects =
      docxutils::descendants(doc.root(), docxutils::WR + "sectPr");
  ASSERT_EQ(sects.size(), 5u);
  const bool expected[] = {false, true, true, true, false};
  for (std::size_t i = 0; i < sects.size(); ++i)
    EXPECT_EQ(is_landscape(sects[i]), expected[i]) << i;

  // The four sides have different values, so a swap of any two would show. Turned, the top takes
  // the left's 1474, the bottom the right's 1475, the left the bottom's 1418 and the right the
  // top's 1701. The gutter keeps its 284, and the sides stay in their usual order.
  const std::vector<RequiredMargin> portrait = required_margins(profile::FormatProfile(
      base::parse_json(R"({"page": {"top": "1701", "bottom": "1418", "left": "1474",
                                    "right": "1475", "gutter": "284"}})")));
  std::vector<std::string> got;
  for (const RequiredMargin& m : section_requirement(portrait, true)) {
    got.push_back(std::string(m.side->attr) + "=" + std::to_string(m.twips));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"top=1474", "bottom=1475", "left=1418", "right=1701",
                                           "gutter=284"}));
  EXPECT_EQ(section_requirement(portrait, false).size(), portrait.size());
}

TEST(MarginChanges, TheSectionsAndSidesTheFixSets) {
  // The first and third sections have no page size and are read as portrait. The third has its
  // left margin right, but its top of 1440 is 261 twips short of 1701, so that side is listed with
  // the value it has now.
  const docxutils::XmlDocument doc = dvn::testing::parse_fragment(
      "<w:body><w:sectPr><w:pgMar w:top=\"1701\" w:left=\"1474\"/></w:sectPr>"
      "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/>"
      "<w:pgMar w:top=\"1474\" w:left=\"1418\"/></w:sectPr>"
      "<w:sectPr><w:pgMar w:top=\"1440\" w:left=\"1474\"/></w:sectPr></w:body>");
  const std::vector<pugi::xml_node> sects =
      docxutils::descendants(doc.root(), docxutils::WR + "sectPr");
  const profile::FormatProfile prof(
      base::parse_json(R"({"page": {"top": "1701", "left": "1474", "bottom": "1418"}})"));
  // The portrait sections lack their bottom; the landscape one shows the
  // turned left and bottom margins at its top and left, and lacks the top
  // margin's turn at its right (no right margin is asked for, so nothing
  // at its bottom).
  const std::vector<SectionMarginChange> got = margin_changes(sects, prof);
  std::vector<std::string> lines;
  for (const SectionMarginChange& c : got) {
    std::string line = std::to_string(c.section) + (c.landscape ? " landscape:" : ":");
    for (const SectionMarginChange::Side& side : c.sides) {
      line += " " + std::string(side.want.side->attr) + "=" + std::to_string(side.want.twips) +
              (side.current ? " from " + std::to_string(*side.current) : " unset");
    }
    lines.push_back(line);
  }
  EXPECT_EQ(lines,
            (std::vector<std::string>{"0: bottom=1418 unset", "1 landscape: right=1701 unset",
                                      "2: top=1701 from 1440 bottom=1418 unset"}));
  EXPECT_TRUE(margin_changes(sects, profile::FormatProfile(base::parse_json("{}"))).empty());
}

TEST(MarginConforms, WithinTheToleranceAndStated) {
  const RequiredMargin top = required_margins(page_profile(R"({"top_cm": 2.5})")).at(0);
  // The rows are built from the constant itself, so they follow a change of the tolerance. A
  // difference of exactly t still conforms, one twip more does not, and an unset margin never
  // does.
  const std::int64_t t = Tolerance::margin_twips;
  struct Case {
    std::optional<std::int64_t> current;
    bool conforms;
  };
  const Case cases[] = {{1417, true},          {1417 + t, true},      {1417 - t, true},
                        {1417 + t + 1, false}, {1417 - t - 1, false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(margin_conforms(c.current, top), c.conforms) << c.current.value_or(-1);
  }
}

TEST(SectionMargins, EachSectionEachRequiredSide) {
  const docxutils::XmlDocument doc = dvn::testing::parse_fragment(
      "<w:body><w:sectPr><w:pgMar w:top=\"1440\" w:left=\" 1800 \"/></w:sectPr>"
      "<w:sectPr/><w:sectPr><w:pgMar w:top=\"1800.5\"/></w:sectPr></w:body>");
  const std::vector<pugi::xml_node> sects =
      docxutils::descendants(doc.root(), docxutils::WR + "sectPr");
  const std::vector<RequiredMargin> wants =
      required_margins(page_profile(R"({"left_cm": 3, "top_cm": 2})"));
  using Row = std::vector<std::optional<std::int64_t>>;
  // One row per section and one column per wanted side, in the order of wants: top, then left.
  // Blanks around " 1800 " are ignored, and a section without margins gives a row of empty values,
  // not a shorter row.
  EXPECT_EQ(section_margins({sects[0], sects[1]}, wants),
            (std::vector<Row>{{1440, 1800}, {std::nullopt, std::nullopt}}));
  // The third section's "1800.5" is no whole number of twips. It raises an error here, whereas the
  // same kind of value in a profile only drops its side.
  EXPECT_THROW(section_margins(sects, wants), docxutils::XmlError);
  // 1800 twips are exactly 3.175 cm, a tie between two roundings; the text expected is 3.17, not
  // 3.18.
  EXPECT_EQ(margin_cm(1800), "3.17cm");
}

}  // namespace
}  // namespace dvn::thesis
