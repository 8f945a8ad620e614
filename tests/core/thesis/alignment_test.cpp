/*
 * Checks how an alignment word, whether Chinese or a Word value, becomes the expected alignment
 * value, with "both" as the result for words that match nothing.
 */
#include "dvn/core/thesis/alignment.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace dvn::thesis {
namespace {

TEST(Align, ProfileWordsAndWordValuesGiveTheirJc) {
  struct Case {
    std::string_view value;
    std::string_view expected;
  };
  // Matching is exact: "Center" and " left" miss by a capital and a blank, so they give "both".
  const Case cases[] = {
      {"center", "center"},
      {"居中", "center"},
      {"both", "both"},
      {"两端", "both"},
      {"justify", "both"},
      {"left", "left"},
      {"左", "left"},
      {"right", "right"},
      {"右", "right"},
      {"居中对齐", "both"},
      {"Center", "both"},
      {" left", "both"},
      {"", "both"},
      {"distribute", "both"},
      // The newer names of left and right (LibreOffice writes them).
      {"start", "left"},
      {"end", "right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(align(c.value), c.expected);
  }
}

}  // namespace
}  // namespace dvn::thesis
