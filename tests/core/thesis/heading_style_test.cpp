/*
 * Table-driven tests for how a heading level gets its paragraph style. The first takes a target
 * id, a styles part and the ids to be injected, and expects the id to use for the heading. The
 * second reads a profile's JSON two ways, as style ids and as the levels behind each id. The last
 * judges an id by its text alone. Failing rows are named by SCOPED_TRACE, and the rows after them
 * still run.
 */
#include "dvn/core/thesis/heading_style.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/json.hpp"
#include "support/look_doc.hpp"

namespace dvn::thesis {
namespace {

// The id and name go into the XML unescaped, so a row must keep quotes, & and < out of them.
// Joined results form one styles part, where order decides between two matching names.
std::string style(std::string_view id, std::string_view name) {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + std::string(id) + "\"><w:name w:val=\"" +
         std::string(name) + "\"/></w:style>";
}

TEST(ResolveHeadingStyle, FindsTheThesisStyleOfTheLevel) {
  struct Case {
    const char* name;
    std::string styles;
    const char* target;
    int level;
    StyleIds injected;
    const char* expected;
  };
  // The rows fix the order of the rules: an empty target stays empty, a target that exists or will
  // be injected wins, then the first style named for the level, then the target itself. Names are
  // compared whole: "标题 20" begins with "标题 2" and still must not match level 2.
  const Case cases[] = {
      {"target defined in the thesis, whatever its name",
       style("00001d", "正文") + style("Heading2", "heading 2"),
       "00001d",
       2,
       {},
       "00001d"},
      {"target missing: the style named for the level",
       style("Heading2", "heading 2"),
       "00001d",
       2,
       {},
       "Heading2"},
      {"name with surrounding blanks and capitals",
       style("h", "  Heading 2\u3000"),
       "x",
       2,
       {},
       "h"},
      {"each of the five names", style("a", "标题 3"), "x", 3, {}, "a"},
      {"headingN", style("a", "HEADING4"), "x", 4, {}, "a"},
      {"标题N", style("a", "标题1"), "x", 1, {}, "a"},
      {"N级标题", style("a", "2级标题"), "x", 2, {}, "a"},
      {"the first of two in the styles part",
       style("zh", "标题 2") + style("en", "heading 2"),
       "x",
       2,
       {},
       "zh"},
      {"a name that only contains one does not match",
       style("c", "heading 2 char") + style("d", "标题 20") + style("e", "heading 3"),
       "x",
       2,
       {},
       "x"},
      {"the id to be injected counts as existing",
       style("Heading2", "heading 2"),
       "00001d",
       2,
       {"00001d"},
       "00001d"},
      {"another level's id to be injected does not",
       style("Heading2", "heading 2"),
       "00001d",
       2,
       {"00001e"},
       "Heading2"},
      {"no match: the target", style("Normal", "Normal"), "00001d", 2, {}, "00001d"},
      {"empty target", style("Heading2", "heading 2"), "", 2, {}, ""},
      {"a style without an id is never the answer",
       "<w:style w:type=\"paragraph\"><w:name w:val=\"heading 2\"/></w:style>",
       "x",
       2,
       {},
       "x"},
  };
  for (const Case& c : cases) {
    // A document may bind the WordprocessingML namespace to a prefix other than w, so each row has
    // to give the same answer under both.
    for (const char* prefix : {"w", "ns7"}) {
      SCOPED_TRACE(std::string(c.name) + " / prefix " + prefix);
      EXPECT_EQ(resolve_heading_style(c.target, dvn::testing::style_map(c.styles, prefix), c.level,
                                      c.injected),
                c.expected);
    }
  }
}

// The one test of a heading style by its id that the template check and
// the reference list's end share.
// The school's heading styles, which the fix restyles headings with and
// the diagnosis reads the paragraphs by alike, with the levels the school
// names each for.
TEST(HeadingStyleIds, TheStyleIdsOfTheProfilesHeadingStyles) {
  struct Case {
    const char* name;
    const char* profile;
    StyleIds expected;
    // The profile's map turned round, from style id to levels: levels 2 and 3 both naming "3" give
    // {"3", {2, 3}}. An id under the key "x" or "0" is absent here but still in expected.
    HeadingStyleLevels levels;
  };
  const Case cases[] = {
      {"entries",
       R"({"headingStyles": {"1": {"styleId": "a1"}, "2": {"styleId": "2"}}})",
       {"2", "a1"},
       {{"a1", {1}}, {"2", {2}}}},
      {"one style for two levels, chapters in heading 2",
       R"({"headingStyles": {"1": {"styleId": "2"}, "2": {"styleId": "3"}, "3": {"styleId": "3"}}})",
       {"2", "3"},
       {{"2", {1}}, {"3", {2, 3}}}},
      {"keys that read no level",
       R"({"headingStyles": {"x": {"styleId": "a1"}, "0": {"styleId": "a0"}, " 2 ": {"styleId": "b"}}})",
       {"a0", "a1", "b"},
       {{"b", {2}}}},
      {"empty or missing ids",
       R"({"headingStyles": {"1": {"styleId": ""}, "2": {"name": "x"}}})",
       {},
       {}},
      {"a plain id is no entry", R"({"headingStyles": {"1": "a1"}})", {}, {}},
      {"no map", R"({"headingStyles": ["a1"]})", {}, {}},
      {"no headingStyles", R"({"levels": {}})", {}, {}},
      {"the empty profile", "{}", {}, {}},
      {"no profile", "null", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const profile::FormatProfile profile(base::parse_json(c.profile));
    EXPECT_EQ(heading_style_ids(profile), c.expected);
    EXPECT_EQ(heading_style_levels(profile), c.levels);
  }
}

// 标题 has to come before the digit, directly or across a blank, which may be the ideographic one.
// Text around the pair does not matter: "论文标题3" matches, "1标题" and "标题一" do not.
TEST(HeadingStylePattern, FoundAnywhereInTheId) {
  const std::vector<std::pair<std::string_view, bool>> cases = {
      {"标题1", true},       {"标题 2", true}, {"标题\u30003", true}, {"论文标题3", true},
      {"标题 1 Char", true}, {"标题", false},  {"标题一", false},     {"Heading1", false},
      {"1标题", false},      {"", false},
  };
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(has_heading_style_pattern(id), expected);
  }
}

}  // namespace
}  // namespace dvn::thesis
