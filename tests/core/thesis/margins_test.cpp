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

TEST(RequiredMargins, TheSidesThatReadAsCentimetres) {
  const std::vector<RequiredMargin> got =
      required_margins(page_profile(R"({"right_cm": "3", "top_cm": 2.5, "bottom_cm": "2.5cm",
                                "left_cm": null})"));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].side->attr, "top");
  EXPECT_EQ(got[0].twips, 1417);
  EXPECT_EQ(got[0].display, "2.50cm");
  EXPECT_EQ(got[0].stated, "2.5");
  EXPECT_EQ(got[1].side->attr, "right");
  EXPECT_EQ(got[1].twips, 1701);
  EXPECT_EQ(got[1].stated, "3");
  EXPECT_TRUE(required_margins(profile::FormatProfile(base::parse_json("{}"))).empty());
  EXPECT_TRUE(required_margins(page_profile("[2.5]")).empty());
}

TEST(MarginConforms, WithinTheToleranceAndStated) {
  const RequiredMargin top = required_margins(page_profile(R"({"top_cm": 2.5})")).at(0);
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
  EXPECT_EQ(section_margins({sects[0], sects[1]}, wants),
            (std::vector<Row>{{1440, 1800}, {std::nullopt, std::nullopt}}));
  EXPECT_THROW(section_margins(sects, wants), docxutils::XmlError);
  EXPECT_EQ(margin_cm(1800), "3.17cm");
}

}  // namespace
}  // namespace dvn::thesis
