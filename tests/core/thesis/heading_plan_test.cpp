/*
 * Checks heading planning from three sides: cutting a template's name from its path, rejecting a
 * bad level key, and falling back to built-in styles for a default profile.
 */
#include "dvn/core/thesis/heading_plan.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/profile_file.hpp"

namespace dvn::thesis {
namespace {

TEST(TemplateName, IsTheLastComponentOfThePath) {
  // Both slashes separate components, but only a letter makes a drive prefix: C:模板.docx loses it,
  // 1:模板.docx stays whole.
  const struct {
    const char* source;
    const char* name;
  } cases[] = {
      {"/schools/模板.docx", "模板.docx"},
      {"D:\\学校\\模板.docx", "模板.docx"},
      {"C:模板.docx", "模板.docx"},
      {"a/b\\c.docx", "c.docx"},
      {"模板.docx", "模板.docx"},
      {"1:模板.docx", "1:模板.docx"},
      {"dir/", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(template_name(c.source), c.name);
  }
}

TEST(PlanHeadingStyles, RefusesAHeadingStyleKeyThatIsNoWholeNumber) {
  // Built outside EXPECT_THROW, so the profile must load with the key 一 and the error must come
  // from planning.
  const profile::FormatProfile profile(
      base::parse_json(R"({"headingStyles": {"一": {"styleId": "H"}}})"));
  EXPECT_THROW(plan_heading_styles(profile), profile::ProfileError);
}

TEST(PlanHeadingStyles, GenericModeAppliesTheBuiltInStyles) {
  const HeadingPlan plan = plan_heading_styles(profile::FormatProfile());
  EXPECT_FALSE(plan.template_exact);
  EXPECT_EQ(plan.tmpl_name, GENERIC_TEMPLATE_NAME);
  // at() throws on a missing level, so a gap in either map fails the test.
  for (std::int64_t level = 1; level <= BUILTIN_HEADING_LEVELS; ++level) {
    EXPECT_EQ(plan.style_for.at(level), builtin_heading_style(level));
    EXPECT_EQ(plan.disp.at(level).style_id, builtin_heading_style(level));
  }
  EXPECT_EQ(plan.disp.at(2).name, "标题2");
  EXPECT_TRUE(plan.heading_sids.empty());
}

}  // namespace
}  // namespace dvn::thesis
