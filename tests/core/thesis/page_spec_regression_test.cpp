// Inputs found by fuzzing the margin parser.
#include <gtest/gtest.h>

#include <string>

#include "dvn/core/thesis/page_spec.hpp"

namespace dvn::thesis {
namespace {

// Text that is not valid UTF-8 is read, not refused: the bad bytes stand
// for U+FFFD and the margins around them are still found.
TEST(PageSpecRegression, IllFormedUtf8IsRead) {
  EXPECT_TRUE(parse_page_spec("\xff").empty());
  const profile::PageSpec spec = parse_page_spec("页边距：上2.5cm\xe4\xb8，下\xc0 2cm，左3cm");
  EXPECT_EQ(spec.top_cm, 2.5);
  EXPECT_EQ(spec.left_cm, 3.0);
  EXPECT_FALSE(spec.bottom_cm.has_value());
}

}  // namespace
}  // namespace dvn::thesis
