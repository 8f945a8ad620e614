// The window module's small shared functions: button widths, default file
// names, nested profile values, the packaged-program test, the version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/gui/button_width.hpp"
#include "dvn/gui/nested_map.hpp"
#include "dvn/gui/packaged.hpp"
#include "dvn/gui/paths.hpp"
#include "dvn/gui/version.hpp"

namespace dvn::gui {
namespace {

using base::Json;

// Each test here runs a function on plain values, mostly from a table of inputs and expected
// results, and none shares state with another. Paths are handled as text, so both separators are
// tried on every platform, and the packaged-program check gets the environment value as an
// argument, which leaves the real environment untouched. A failing row is named by its
// SCOPED_TRACE.
TEST(ButtonWidth, CountsWideCharactersTwice) {
  struct Case {
    std::string text;
    int pad, width;
  };
  // The width is the sum of the characters, two for a wide one and one for a narrow one, plus pad,
  // and at least 6. "下一步 ›" gives 6 + 1 + 1 + 2 = 10, while the empty text gives 2 and is raised
  // to 6.
  const Case cases[] = {
      {"", 2, 6},
      {"上一步", 2, 8},
      {"下一步 ›", 2, 10},
      {"①✓", 2, 6},    // both narrow: 2 + 2, raised to 6
      {"（【", 2, 6},  // both wide: 4 + 2
      {"（【）", 2, 8},
      {"选择…", 2, 7},  // the ellipsis is narrow
      {"再处理一篇", 0, 10},
      {"OK", 10, 12},
      {"\xF0\xA0\x80\x80", 5, 7},  // U+20000, a CJK extension B ideograph
      {"한", 4, 6},                // a Hangul syllable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(btn_display_width(c.text, c.pad), c.width);
  }
  // Without a pad argument 2 is added: six wide characters make 12, and 12 + 2 = 14.
  EXPECT_EQ(btn_display_width("一键格式修正"), 14);
}

TEST(BaseNoExt, RemovesTheLastExtensionOfTheLastComponent) {
  struct Case {
    std::string path, base;
  };
  // A dot counts only after the last separator of either kind, and dots that open the name start
  // no extension: "..hidden" stays whole, while "..a.b" loses just ".b".
  const Case cases[] = {
      {"D:\\论文\\初稿.docx", "D:\\论文\\初稿"},
      {"D:\\a.b\\c", "D:\\a.b\\c"},
      {"x.tar.gz", "x.tar"},
      {"/home/u/论文.v2/终稿.docx", "/home/u/论文.v2/终稿"},
      {"/home/u/a.b/c", "/home/u/a.b/c"},
      {".bashrc", ".bashrc"},
      {"dir/..hidden", "dir/..hidden"},
      {"dir/..a.b", "dir/..a"},
      {"name.", "name"},
      {"C:/x\\y.z", "C:/x\\y"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(base_no_ext(c.path), c.base);
  }
}

TEST(FileName, IsTheLastComponentWithItsExtension) {
  struct Case {
    std::string path, name;
  };
  // The cut is at the last separator of either kind, so a path that ends in one has an empty name.
  const Case cases[] = {
      {"D:\\论文\\初稿.docx", "初稿.docx"},
      {"/home/u/论文 [终稿] {v2}.docx", "论文 [终稿] {v2}.docx"},
      {"C:/x\\y.z", "y.z"},
      {"plain.doc", "plain.doc"},
      {"/home/u/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(file_name(c.path), c.name);
  }
}

TEST(DeepGet, WalksMapsAndReadsNothingGivenAsNull) {
  const Json d = Json::parse(R"({"a": {"b": 1, "n": null, "s": "text"}, "l": [1, 2]})");
  struct Case {
    std::vector<std::string> path;
    Json value;
  };
  // A missing key, a step into something that is no map and a stored null all give null, so a
  // caller cannot tell them apart. An empty path gives the whole document.
  const Case cases[] = {
      {{"a", "b"}, 1},
      {{"a", "c"}, nullptr},
      {{"a", "b", "c"}, nullptr},  // 1 is no map
      {{"a", "n"}, nullptr},
      {{"a", "s"}, "text"},
      {{"l", "0"}, nullptr},  // a list is no map
      {{"x"}, nullptr},
      {{}, d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Json(c.path).dump());
    EXPECT_EQ(deep_get(d, c.path), c.value);
  }
}

TEST(DeepSet, MakesTheMapsOnTheWay) {
  Json replaced = Json::parse(R"({"a": 5, "z": 0})");
  // The 5 stands where a map is needed, so it is replaced and its value is lost; the neighbour "z"
  // is untouched.
  deep_set(replaced, {"a", "b"}, 2);
  EXPECT_EQ(replaced, Json::parse(R"({"a": {"b": 2}, "z": 0})"));

  Json empty = Json::object();
  deep_set(empty, {"spec", "page", "top_cm"}, "2.5");
  EXPECT_EQ(empty, Json::parse(R"({"spec": {"page": {"top_cm": "2.5"}}})"));

  // An existing map keeps its other keys, in their order; a null is replaced.
  Json kept = Json::parse(R"({"spec": {"x": 1, "page": null}})");
  deep_set(kept, {"spec", "page", "left_cm"}, 3.0);
  deep_set(kept, {"spec", "x"}, 7);
  // Compared as text because that also shows the order of the keys: "x" keeps its place after
  // being overwritten.
  EXPECT_EQ(kept.dump(), R"({"spec":{"x":7,"page":{"left_cm":3.0}}})");

  // Values on the way are replaced by maps, but the root is not: a list there is refused, and so
  // is an empty path.
  Json list = Json::array();
  EXPECT_THROW(deep_set(list, {"a"}, 1), std::invalid_argument);
  EXPECT_THROW(deep_set(empty, {}, 1), std::invalid_argument);
}

TEST(Packaged, BuildSettingWithEnvironmentOverride) {
  struct Case {
    bool build;
    const char* env;
    bool packaged;
  };
  // A null env means the variable is unset, and the build setting decides. In these rows only "1"
  // turns a plain build into a packaged one and only "0" does the reverse; "true" does not switch
  // it on.
  const Case cases[] = {
      {false, nullptr, false}, {true, nullptr, true}, {false, "1", true},     {true, "0", false},
      {false, "", false},      {true, "yes", true},   {false, "true", false},
  };
  for (const Case& c : cases) {
    // The null check is needed because appending a null pointer to a std::string is undefined.
    SCOPED_TRACE(std::string(c.build ? "packaged build, " : "plain build, ") +
                 (c.env ? c.env : "unset"));
    EXPECT_EQ(is_frozen_exe(c.build, c.env), c.packaged);
  }
}

// The number is written out here, so raising the project version means changing this line too.
TEST(Version, IsTheProjectVersion) { EXPECT_EQ(APP_VERSION, "1.3.134"); }

}  // namespace
}  // namespace dvn::gui
