// What a judgement of a paragraph found, as the properties it names, for
// the tests of the judgement and of the writers that act on it:
//
//   EXPECT_EQ(properties(deviations(shown, r)), (std::vector<Property>{Property::size}));
#pragma once

#include <vector>

#include "dvn/core/thesis/deviations.hpp"

namespace dvn::testing {

// The property of each deviation, in order.
inline std::vector<thesis::Property> properties(const std::vector<thesis::Deviation>& found) {
  std::vector<thesis::Property> out;
  for (const thesis::Deviation& d : found) out.push_back(d.property);
  return out;
}

}  // namespace dvn::testing
