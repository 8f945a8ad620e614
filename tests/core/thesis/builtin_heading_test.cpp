#include "dvn/core/thesis/builtin_heading.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace dvn::thesis {
namespace {

using docxutils::StyleEntry;
using docxutils::StyleMap;

TEST(BuiltinHeadingLevel, ByIdOrByName) {
  struct Case {
    const char* id;
    std::optional<std::string> name;  // nullopt: the map lacks the style
    std::optional<int> level;
  };
  const Case cases[] = {
      {"Heading1", "heading 1", 1},
      {"Heading3", std::nullopt, 3},
      {"Heading9", std::nullopt, 9},
      // Chinese Word: the ids 1, 2, 3 with Word's English names.
      {"1", "heading 1", 1},
      {"2", "heading 2", 2},
      {"3", "  HEADING 3\u3000", 3},
      {"a1", "heading 4", 4},
      // The id decides before the name; an id without its level takes it
      // from the name, else the level is unknown.
      {"Heading2", "heading 3", 2},
      {"Heading", "heading 1", 1},
      {"HeadingChar", std::nullopt, 0},
      {"Heading10", "Heading 10", 0},
      // No built-in heading style.
      {"heading1", std::nullopt, std::nullopt},  // ids are compared with their case
      {"1", std::nullopt, std::nullopt},
      {"1", "标题 1", std::nullopt},
      {"1", "heading", std::nullopt},
      {"1", "heading 0", std::nullopt},
      {"1", "heading  1", std::nullopt},
      {"1", "heading 12", std::nullopt},
      {"a2", "Subheading 2", std::nullopt},
      {"", "heading 1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " / " + c.name.value_or("<none>"));
    StyleMap styles;
    if (c.name) {
      StyleEntry entry;
      entry.name = *c.name;
      styles.insert_or_assign(std::string(c.id), entry);
    }
    EXPECT_EQ(builtin_heading_level(c.id, styles), c.level);
  }
  // A style without a name is judged by its id alone.
  const StyleEntry unnamed;
  EXPECT_EQ(builtin_heading_level("2", &unnamed), std::nullopt);
  EXPECT_EQ(builtin_heading_level("Heading2", &unnamed), 2);
}

// The style a fix gives a heading of the levels 1 to 3 without a school's
// style reads back as a built-in heading of its level.
TEST(BuiltinHeadingStyle, LevelsOneToThree) {
  for (std::int64_t level = 0; level <= BUILTIN_HEADING_LEVELS + 1; ++level) {
    SCOPED_TRACE(level);
    const std::optional<std::string_view> id = builtin_heading_style(level);
    ASSERT_EQ(id.has_value(), level >= 1 && level <= 3);
    if (id) {
      EXPECT_EQ(*id, "Heading" + std::to_string(level));
      EXPECT_EQ(builtin_heading_level(*id, StyleMap()), level);
    }
  }
}

}  // namespace
}  // namespace dvn::thesis
