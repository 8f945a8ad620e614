/*
 * Checks PageSpec, a record of optional page measurements in centimetres: its JSON form, the
 * reading of JSON changed by hand, and access by key name. An unset measurement is nullopt and
 * writes no key, so an empty record dumps as "{}".
 */
#include "dvn/core/profile/page_spec.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dvn/base/json.hpp"

namespace dvn::profile {
namespace {

using base::Json;

TEST(PageSpecRecord, JsonKeepsKeyOrderAndFloatForm) {
  const auto none = std::nullopt;
  const PageSpec spec{2.8, none, 3.0, 2.5, none, 1.75};
  EXPECT_EQ(base::dump_json(spec.to_json()),
            "{\n"
            "  \"top_cm\": 2.8,\n"
            "  \"left_cm\": 3.0,\n"
            "  \"right_cm\": 2.5,\n"
            "  \"footer_cm\": 1.75\n"
            "}");
  EXPECT_EQ(PageSpec::from_json(spec.to_json()), spec);
  EXPECT_EQ(base::dump_json(PageSpec{}.to_json()), "{}");
  EXPECT_TRUE(PageSpec{}.empty());
  EXPECT_FALSE(spec.empty());
}

// A numeric text reads as its number, so "１.５" with full-width digits gives 1.5. A text with a
// unit, a boolean or a null leaves its field unset, and JSON that is no object gives an empty
// record.
TEST(PageSpecRecord, FromJsonToleratesEditedValues) {
  const Json edited = base::parse_json(R"({
    "top_cm": "2.5", "top": "1417", "bottom_cm": 2, "left_cm": "2.5cm",
    "right_cm": true, "header_cm": null, "footer_cm": "１.５"
  })");
  const PageSpec spec = PageSpec::from_json(edited);
  EXPECT_EQ(spec.top_cm, 2.5);
  EXPECT_EQ(spec.bottom_cm, 2.0);
  EXPECT_EQ(spec.left_cm, std::nullopt);
  EXPECT_EQ(spec.right_cm, std::nullopt);
  EXPECT_EQ(spec.header_cm, std::nullopt);
  EXPECT_EQ(spec.footer_cm, 1.5);
  EXPECT_TRUE(PageSpec::from_json(Json::array({1, 2})).empty());
  EXPECT_TRUE(PageSpec::from_json(Json()).empty());
}

TEST(PageSpecRecord, GetAndSetByKey) {
  PageSpec spec;
  spec.set("left_cm", 3.0);
  spec.set("gutter_cm", 1.0);  // unknown keys are ignored
  EXPECT_EQ(spec.left_cm, 3.0);
  EXPECT_EQ(spec.get("left_cm"), 3.0);
  EXPECT_EQ(spec.get("gutter_cm"), std::nullopt);
  spec.set("left_cm", std::nullopt);
  EXPECT_TRUE(spec.empty());
}

}  // namespace
}  // namespace dvn::profile
