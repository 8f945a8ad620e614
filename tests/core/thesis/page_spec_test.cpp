#include "dvn/core/thesis/page_spec.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dvn::thesis {
namespace {

using profile::PAGE_SPEC_KEYS;
using profile::PageSpec;

TEST(ParsePageSpec, MarginPhrases) {
  const auto none = std::nullopt;
  const struct {
    std::string text;
    PageSpec want;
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
    for (const std::string_view key : PAGE_SPEC_KEYS) {
      EXPECT_EQ(got.get(key), c.want.get(key)) << key;
    }
  }
}

}  // namespace
}  // namespace dvn::thesis
