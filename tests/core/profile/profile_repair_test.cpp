/*
 * Checks the repair that turns a heading style stored as plain text into an entry object with that
 * text as its styleId. The profile is changed in place, and the results are compared as dumps, so
 * the order of the keys counts too.
 */
#include "dvn/core/profile/profile_repair.hpp"

#include <gtest/gtest.h>

namespace dvn::profile {
namespace {

using dvn::base::Json;

struct RepairCase {
  const char* input;
  const char* expected;
};

TEST(ProfileRepairTest, NormalizeHeadingStyles) {
  // A text is wrapped when it is a direct member of a headingStyles object, even an empty one,
  // which becomes {"styleId":""}. The same text under body, or a headingStyles that is no object,
  // stays as it is.
  const RepairCase cases[] = {
      // Old text form next to the entry form; key order kept.
      {R"({"source":"t.docx","headingStyles":{"1":"Heading1","2":{"styleId":"2"}},"body":{}})",
       R"({"source":"t.docx","headingStyles":{"1":{"styleId":"Heading1"},"2":{"styleId":"2"}},"body":{}})"},
      {R"({"headingStyles":{"3":{"styleId":"3","name":"heading 3"},"1":"标题1"}})",
       R"({"headingStyles":{"3":{"styleId":"3","name":"heading 3"},"1":{"styleId":"标题1"}}})"},
      // Values of other kinds pass through.
      {R"({"headingStyles":{"1":7,"2":null,"3":["x"],"4":""}})",
       R"({"headingStyles":{"1":7,"2":null,"3":["x"],"4":{"styleId":""}}})"},
      // Nothing to repair.
      {R"({"headingStyles":{"1":{"styleId":"Heading1"}}})",
       R"({"headingStyles":{"1":{"styleId":"Heading1"}}})"},
      {R"({"headingStyles":{}})", R"({"headingStyles":{}})"},
      {R"({"body":{"1":"x"}})", R"({"body":{"1":"x"}})"},
      {R"({"headingStyles":["Heading1"]})", R"({"headingStyles":["Heading1"]})"},
      {R"({"headingStyles":"Heading1"})", R"({"headingStyles":"Heading1"})"},
      {R"({"headingStyles":null})", R"({"headingStyles":null})"},
      {R"(["headingStyles"])", R"(["headingStyles"])"},
      {R"("text")", R"("text")"},
      {R"(null)", R"(null)"},
      {R"(3)", R"(3)"},
  };
  for (const RepairCase& c : cases) {
    Json profile = Json::parse(c.input);
    Json& out = normalize_heading_styles(profile);
    // The returned reference must be the argument itself, not a copy.
    EXPECT_EQ(&out, &profile);
    EXPECT_EQ(profile.dump(), c.expected) << c.input;
  }
}

// After the first run the entries are objects, which a second run must not wrap again.
TEST(ProfileRepairTest, RepeatedRepairChangesNothing) {
  Json profile = Json::parse(R"({"headingStyles":{"1":"Heading1","2":"Heading2"}})");
  normalize_heading_styles(profile);
  const std::string once = profile.dump();
  normalize_heading_styles(profile);
  EXPECT_EQ(profile.dump(), once);
}

}  // namespace
}  // namespace dvn::profile
