/*
 * Checks which profile keys count as category keys: page and misc do not, en_keywords_title does.
 */
#include "dvn/core/profile/categories.hpp"

#include <gtest/gtest.h>

namespace dvn::profile {
namespace {

TEST(CategoryKeys, PageAndMiscAreNoCategoryKeys) {
  EXPECT_FALSE(is_category_key("page"));
  EXPECT_FALSE(is_category_key("misc"));
  EXPECT_TRUE(is_category_key("en_keywords_title"));
}

}  // namespace
}  // namespace dvn::profile
