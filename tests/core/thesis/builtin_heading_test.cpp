#include "dvn/core/thesis/builtin_heading.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace dvn::thesis {
namespace {

using docxutils::StyleEntry;
using docxutils::StyleMap;

// A built-in heading style is known by its name alone: its id says nothing
// (Word's 「Heading1」 is WPS's 「2」, another thesis's 「2」 its heading 2).
TEST(BuiltinHeadingLevel, ByTheNameAlone) {
  struct Case {
    const char* id;
    std::optional<std::string> name;  // nullopt: the map lacks the style
    std::optional<int> level;
  };
  const Case cases[] = {
      {"Heading1", "heading 1", 1},
      // Chinese Word: the ids 1, 2, 3 with Word's English names; WPS: 2 for
      // heading 1.
      {"1", "heading 1", 1},
      {"2", "heading 2", 2},
      {"2", "Heading 1", 1},
      {"3", "  HEADING 3\u3000", 3},
      {"a1", "heading 4", 4},
      // The localised name and the name without its blank.
      {"1", "标题 1", 1},
      {"q", "heading2", 2},
      // The id decides nothing.
      {"Heading2", "heading 3", 3},
      {"Heading3", std::nullopt, std::nullopt},
      {"HeadingChar", "Heading Char", std::nullopt},
      {"Heading10", "Heading 10", std::nullopt},
      // No built-in heading style.
      {"1", std::nullopt, std::nullopt},
      {"1", "heading", std::nullopt},
      {"1", "heading 0", std::nullopt},
      {"1", "heading 12", std::nullopt},
      {"1", "标题", std::nullopt},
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
  const StyleEntry unnamed;
  EXPECT_EQ(builtin_heading_level("Heading2", &unnamed), std::nullopt);
}

// Word's usual ids of the built-in heading styles, which a fix gives a
// heading style it adds where the thesis has the id free.
TEST(BuiltinHeadingStyle, LevelsOneToThree) {
  for (std::int64_t level = 0; level <= BUILTIN_HEADING_LEVELS + 1; ++level) {
    SCOPED_TRACE(level);
    const std::optional<std::string_view> id = builtin_heading_style(level);
    ASSERT_EQ(id.has_value(), level >= 1 && level <= 3);
    if (id) {
      EXPECT_EQ(*id, "Heading" + std::to_string(level));
    }
  }
}

}  // namespace
}  // namespace dvn::thesis
