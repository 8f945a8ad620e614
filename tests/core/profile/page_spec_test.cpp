#include "dvn/core/profile/page_spec.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dvn/base/json.hpp"

namespace dvn::profile {
namespace {

using base::Json;

struct Margins {
  std::optional<double> top, bottom, left, right, header, footer;
};

PageSpec make(const Margins& m) {
  PageSpec spec;
  spec.top_cm = m.top;
  spec.bottom_cm = m.bottom;
  spec.left_cm = m.left;
  spec.right_cm = m.right;
  spec.header_cm = m.header;
  spec.footer_cm = m.footer;
  return spec;
}

TEST(ParsePageSpec, MarginPhrases) {
  const auto none = std::nullopt;
  const struct {
    std::string text;
    Margins want;
  } cases[] = {
      {"页边距：上—2.8 cm，下—2.5 cm，左—3.0 cm，右—2.5 cm", {2.8, 2.5, 3.0, 2.5, none, none}},
      {"页边距上2.5cm下2cm左3cm右2cm，页眉1.5cm，页脚1.75cm", {2.5, 2.0, 3.0, 2.0, 1.5, 1.75}},
      {"页眉距1.5cm，页脚边2cm", {none, none, none, none, 1.5, 2.0}},
      {"上-2cm 下~2.54 cm", {2.0, 2.54, none, none, none, none}},
      {"上\u30002.5\u3000cm", {2.5, none, none, none, none, none}},
      {"上２.５cm", {2.5, none, none, none, none, none}},  // full-width digits
      {"上2.cm，下.5cm", {2.0, 0.5, none, none, none, none}},
      // Nothing else may stand between the side word and the number.
      {"上：2.5cm", {}},
      {"上边距2.5cm", {}},
      {"上——2cm", {}},
      {"上 - 2cm", {}},
      {"页眉边距1.5cm", {}},
      {"页边距：上下各2.5cm", {}},
      {"左右3cm", {none, none, none, 3.0, none, none}},
      // Only the unit cm, in lower case.
      {"上2.5厘米，下2.5CM，左25mm，右30 mm", {}},
      // An unreadable number leaves its key out; the others are still read.
      {"上..cm，下2cm", {none, 2.0, none, none, none, none}},
      {"上1.2.3cm 左3cm", {none, none, 3.0, none, none, none}},
      // Only the first match counts.
      {"上2.5cm，上3cm", {2.5, none, none, none, none, none}},
      {"上..cm，上3cm", {}},
      {"上" + std::string(400, '9') + "cm，下2cm", {none, 2.0, none, none, none, none}},
      {"", {}},
      {"页边距：按学校要求", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    const PageSpec got = parse_page_spec(c.text);
    const PageSpec want = make(c.want);
    for (const std::string_view key : PAGE_SPEC_KEYS) {
      EXPECT_EQ(got.get(key), want.get(key)) << key;
    }
  }
}

TEST(PageSpecRecord, JsonKeepsKeyOrderAndFloatForm) {
  PageSpec spec = parse_page_spec("页脚1.75cm，右2.5cm，左3cm，上2.8cm");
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
