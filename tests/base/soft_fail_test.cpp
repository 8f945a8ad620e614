#include "dvn/base/soft_fail.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/errors.hpp"

namespace dvn::base {
namespace {

// An input error is the step's own to report; anything else is said as an
// internal error with its class, on one line.
TEST(SoftFail, OnlyFailuresThatAreNoInputErrorAreSaidAsInternal) {
  struct Case {
    std::function<void()> raise;
    bool input;
    std::string line;
  };
  const std::vector<Case> cases = {
      {[] { throw InputError("bad"); }, true, ""},
      {[] { throw ArgumentError("bad"); }, true, ""},
      {[] { throw JsonError("bad"); }, true, ""},
      {[] { throw std::out_of_range("vector::at\nindex 3"); }, false,
       "[图片归一化跳过] 内部错误（已跳过此步）std::out_of_range: vector::at index 3\n"},
      {[] { throw std::runtime_error("disk full"); }, false,
       "[图片归一化跳过] 内部错误（已跳过此步）std::runtime_error: disk full\n"},
  };
  for (const Case& c : cases) {
    Notices notices;
    try {
      c.raise();
    } catch (const std::exception& e) {
      SCOPED_TRACE(e.what());
      EXPECT_EQ(input_failure(e, notices, "[图片归一化跳过] "), c.input);
    }
    std::ostringstream printed;
    print_notices(notices, printed);
    EXPECT_EQ(printed.str(), c.line);
    for (const Notice& n : notices) EXPECT_EQ(n.kind, Notice::Kind::internal_error);
  }
}

}  // namespace
}  // namespace dvn::base
