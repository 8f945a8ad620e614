/*
 * Pins how a reference entry gets its hanging indent from the width of its leading number. The
 * first table checks the digit count read from the text; the rest check the spec built from that
 * count and the hanging_tiers list of a base spec. The chosen tier decides between hanging_cm and
 * hanging_chars, and the unused key is dropped. A base without a usable tier comes back equal.
 */
#include "dvn/core/headings_fix/reference_tiers.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dvn/base/json.hpp"

namespace dvn::headings_fix {
namespace {

using base::Json;
using profile::LevelSpec;

// The width counts characters, not value: 007 has width 3. It stops at four, so 123456 gives 4.
// Full-width digits and brackets count like ASCII ones, and text without a leading number gives
// nullopt, not 0.
TEST(RefNumberDigits, WidthOfTheLeadingNumberAsWritten) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"[1] 张三. 论文[J].", 1},
      {"12. Smith J.", 2},
      {"(105) ...", 3},
      {"  [ 12 ] 李四", 2},
      {"[12]", 2},
      {"（3）王五", 1},
      {"007.", 3},
      {"2019年", 4},
      {"123456 五位以上", 4},
      {"[１２] 全角数字", 2},
      {"3、赵六", 1},
      {"张三. 论文[J].", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ref_number_digits(c.text), c.expected);
  }
}

LevelSpec spec(const char* json) { return LevelSpec(base::parse_json(json)); }

TEST(RefEntrySpec, TheTierOfTheNumbersWidth) {
  const LevelSpec cm = spec(R"({"zh_font": "宋体", "hanging_chars": 2, "hanging_cm": 1,
      "hanging_tiers": [{"digits": 1, "cm": 0.6}, {"digits": 2, "cm": 0.74},
                        {"digits": 3, "cm": 0.95}]})");
  const LevelSpec chars = spec(R"({"hanging_cm": 0.5,
      "hanging_tiers": [{"digits": 1, "chars": 1.5}, {"digits": 2, "chars": "2"},
                        {"digits": 3, "cm": 1.0, "chars": null}]})");
  struct Case {
    const LevelSpec* base;
    const char* text;
    const char* key;
    Json value;
  };
  const Case cases[] = {
      {&cm, "[8] 张三", "hanging_cm", 0.6},
      {&cm, "[56] 李四", "hanging_cm", 0.74},
      {&cm, "[100] 王五", "hanging_cm", 0.95},
      {&cm, "[1024] 赵六", "hanging_cm", 0.95},  // no tier of four digits: the last
      {&cm, "张三. 无编号", "hanging_cm", 0.6},  // no number: the first
      {&chars, "[9] a", "hanging_chars", 1.5},
      {&chars, "[10] b", "hanging_chars", "2"},  // numeric text passes as it is
      {&chars, "[100] c", "hanging_cm", 1.0},    // chars null: the tier's cm
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LevelSpec out = ref_entry_spec_for_text(c.text, *c.base);
    // Stops the test if the key is absent, because the next line dereferences the pointer.
    ASSERT_NE(out.get(c.key), nullptr);
    EXPECT_EQ(*out.get(c.key), c.value);
    // The base cm holds both keys. For [56] the result must carry hanging_cm 0.74 and lose the
    // base's hanging_chars 2, or two indents would compete.
    const char* other = std::string(c.key) == "hanging_cm" ? "hanging_chars" : "hanging_cm";
    EXPECT_FALSE(out.contains(other));
    EXPECT_EQ(*out.get("hanging_tiers"), *c.base->get("hanging_tiers"));
  }
  const LevelSpec out = ref_entry_spec_for_text("[1] x", cm);
  EXPECT_EQ(*out.get("zh_font"), "宋体");
  // The base itself is not changed.
  EXPECT_EQ(*cm.get("hanging_cm"), 1);
}

// A tier needs a numeric digits value to be usable: the entry 3, a tier without digits and one
// with 两位 are all skipped, which leaves none.
TEST(RefEntrySpec, WithoutUsableTiersTheBaseComesBack) {
  const char* bases[] = {
      R"({"zh_font": "宋体", "hanging_cm": 0.74})",
      R"({"hanging_cm": 0.74, "hanging_tiers": []})",
      R"({"hanging_cm": 0.74, "hanging_tiers": null})",
      R"({"hanging_cm": 0.74, "hanging_tiers": "0.74"})",
      R"({"hanging_cm": 0.74, "hanging_tiers": [3, {"cm": 1}, {"digits": "两位"}]})",
      "{}",
  };
  for (const char* base_json : bases) {
    SCOPED_TRACE(base_json);
    const LevelSpec base_spec = spec(base_json);
    EXPECT_EQ(ref_entry_spec_for_text("[12] x", base_spec), base_spec);
  }
}

// A tier with digits but no measure is still chosen. It replaces the base's hanging_chars 2 with a
// hanging_cm that is present but null, which is why contains and is_null are checked apart.
TEST(RefEntrySpec, ATierWithoutIndentGivesANullCentimetreValue) {
  const LevelSpec out = ref_entry_spec_for_text(
      "[1] x", spec(R"({"hanging_chars": 2, "hanging_tiers": [{"digits": 1}]})"));
  ASSERT_TRUE(out.contains("hanging_cm"));
  EXPECT_TRUE(out.get("hanging_cm")->is_null());
  EXPECT_FALSE(out.contains("hanging_chars"));
}

}  // namespace
}  // namespace dvn::headings_fix
