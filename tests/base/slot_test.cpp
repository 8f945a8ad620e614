/*
 * Checks that a Slot keeps three states apart, absent, null and holding a value, when it is
 * queried, compared and read.
 */
#include "dvn/base/slot.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dvn::base {
namespace {

TEST(Slot, KeepsAbsentNullAndValueApart) {
  const Slot<std::string> absent;
  const auto null = Slot<std::string>::null();
  const Slot<std::string> value("360");

  EXPECT_FALSE(absent.present());
  EXPECT_TRUE(null.present());
  EXPECT_TRUE(null.is_null());
  EXPECT_FALSE(null.has_value());
  EXPECT_TRUE(value.has_value());
  EXPECT_EQ(value.value(), "360");

  // Neither holds a value, yet they compare unequal; of() turns nullopt into null, not into
  // absent.
  EXPECT_NE(absent, null);
  EXPECT_EQ(Slot<std::string>::of(std::nullopt), null);
  EXPECT_EQ(Slot<std::string>::of("360"), value);
  EXPECT_THROW(null.value(), std::logic_error);
  EXPECT_EQ(absent.value_or("x"), "x");
}

}  // namespace
}  // namespace dvn::base
