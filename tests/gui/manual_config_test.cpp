// The manual form's files without a display: the remembered form in the
// home folder (its bytes, a failed save, what a start-up takes of hand-made
// or damaged contents), the name of a form's temporary profile, and where
// the form window goes and how far the wheel scrolls it.
#include "dvn/gui/manual_config.hpp"
#include "dvn/gui/profile_edits.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "dvn/base/files.hpp"
#include "dvn/gui/manual_window.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;
using base::Json;

// Runs the form's file functions against temporary folders and its calculations against tables of
// inputs and wanted results. Reading a remembered form takes two stages: `load_manual_config`
// turns the file into JSON or gives nothing, and `remembered_values` then decides which of its
// entries count. Damaged bytes and well-formed but odd content are therefore tested apart. Saved
// files are compared byte for byte, so a change in spacing, key order or escaping fails here even
// if the JSON means the same.
TEST(ManualConfigTest, PathLiesInTheDataFolderOfTheHomeFolder) {
  EXPECT_EQ(manual_config_path("/home/li"), fs::path("/home/li/.dorvane/manual_profile.json"));
  const dvn::testing::TempDir home;
#ifdef _WIN32
  const dvn::testing::ScopedEnv env("USERPROFILE", home.path().string());
#else
  const dvn::testing::ScopedEnv env("HOME", home.path().string());
#endif
  // The home folder has to follow the environment at the time of the call, so `env` must still be
  // in scope here.
  EXPECT_EQ(home_dir(), home.path());
}

TEST(ManualConfigTest, SaveWritesOneLineAndMakesTheFolder) {
  const dvn::testing::TempDir home;
  const fs::path path = manual_config_path(home.path());
  save_manual_config(path, Json{{"1_size", "小三"}, {"1_bold", true}});
  // The bytes fix several rules at once: a space after each colon and comma, Chinese text written
  // as it is, no final newline, and keys in the order they were inserted. Sorting would put
  // "1_bold" before "1_size" and "remember" before "values".
  EXPECT_EQ(base::read_file(path),
            R"({"values": {"1_size": "小三", "1_bold": true}, "remember": true})");
  const std::optional<Json> loaded = load_manual_config(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(remembered_values(*loaded), (Json{{"1_size", "小三"}, {"1_bold", true}}));

  // An empty form is saved like any other and replaces the earlier one; it does not delete the
  // file.
  save_manual_config(path, Json::object());
  EXPECT_EQ(base::read_file(path), R"({"values": {}, "remember": true})");
  delete_manual_config(path);
  EXPECT_FALSE(fs::exists(path));
  delete_manual_config(path);  // nothing there: nothing happens
}

TEST(ManualConfigTest, SaveFailsWhenTheDataFolderCannotBeMade) {
  const dvn::testing::TempDir home;
  // A plain file takes the name the folder needs, so the folder cannot be made. The failure must
  // reach the caller as an exception, and the file in the way must keep its content.
  base::write_file_atomic(home / ".dorvane", "a file where the folder belongs");
  EXPECT_ANY_THROW(save_manual_config(manual_config_path(home.path()), Json::object()));
  EXPECT_EQ(base::read_file(home / ".dorvane"), "a file where the folder belongs");
}

TEST(ManualConfigTest, LoadGivesNothingForWhatCannotBeRead) {
  const dvn::testing::TempDir home;
  const fs::path path = manual_config_path(home.path());
  EXPECT_FALSE(load_manual_config(path));  // no file
  fs::create_directories(path);            // a folder of that name
  EXPECT_FALSE(load_manual_config(path));
  // The folder has to go before the loop can write a file under the same name. `fs::remove` is
  // enough because the folder is empty.
  fs::remove(path);
  // In turn: JSON cut off in the middle, text that is no JSON, a string with bytes that are not
  // valid UTF-8, and a byte order mark before an otherwise good `{}`. Each gives nothing and
  // throws nothing.
  for (const std::string& bytes :
       {std::string("{\"values\": {"), std::string("not json"),
        std::string("{\"values\": {\"a\": \"\xff\xfe\"}}"), std::string("\xef\xbb\xbf{}")}) {
    SCOPED_TRACE(bytes);
    base::write_file_atomic(path, bytes);
    EXPECT_FALSE(load_manual_config(path));
  }
}

// What a start-up takes of a remembered form's content. A hand-made or
// damaged file never stops the start: what is of the wrong kind counts as
// absent.
TEST(ManualConfigTest, RememberedValuesOfEveryContent) {
  const Json empty = Json::object();
  // Nothing and the empty form are different results. `std::nullopt` means that there is no form
  // to restore, as for `{}` or a list, while an object with some content but no usable "values"
  // gives an empty form.
  const struct {
    const char* name;
    const char* content;
    std::optional<Json> values;
  } cases[] = {
      {"empty object: nothing", "{}", std::nullopt},
      {"a list: nothing", "[1, 2]", std::nullopt},
      {"a text: nothing", "\"values\"", std::nullopt},
      {"null: nothing", "null", std::nullopt},
      {"only remember: the empty form", R"({"remember": true})", empty},
      {"remember false: restored all the same",
       R"({"values": {"1_size": "小三"}, "remember": false})", Json{{"1_size", "小三"}}},
      {"values no map: the empty form", R"({"values": ["1_size"], "remember": true})", empty},
      {"values null: the empty form", R"({"values": null})", empty},
      {"unknown keys kept, in order", R"({"values": {"zz": "a", "1_size": "五号", "x_y": true}})",
       Json{{"zz", "a"}, {"1_size", "五号"}, {"x_y", true}}},
      {"values of another kind left out",
       R"({"values": {"1_size": 12, "1_bold": false, "body_size": ["小四"], "page_top": {"cm": 2},
                      "ref_use_default": true, "body_zh_font": "宋体", "n": null}})",
       Json{{"ref_use_default", true}, {"body_zh_font", "宋体"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only texts and `true` survive the filter. In the last case seven entries go in and two come
    // out: the number, `false`, the list, the map and the null are dropped one by one without
    // spoiling the rest.
    EXPECT_EQ(remembered_values(base::parse_json(c.content)), c.values);
  }
}

TEST(ManualConfigTest, ProfileNameIsTheDigestOfTheSortedCompactJson) {
  const struct {
    Json values;
    const char* name;
  } cases[] = {
      // sha1('{}'), sha1('{"a": true, "b": "宋体"}'),
      // sha1('{"global_en_font": "Times New Roman"}'): first 10 digits.
      {Json::object(), "dvn_manual_profile_bf21a9e8fb.json"},
      {Json{{"b", "宋体"}, {"a", true}}, "dvn_manual_profile_55f45baf48.json"},
      {Json{{"a", true}, {"b", "宋体"}}, "dvn_manual_profile_55f45baf48.json"},
      {Json{{"global_en_font", "Times New Roman"}}, "dvn_manual_profile_0e3ae6627c.json"},
  };
  // The second and third cases hold the same values in opposite order and must share one name.
  // Json keeps insertion order, so the keys have to be sorted before the digest is taken, or one
  // form could end up under two names.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values.dump());
    EXPECT_EQ(manual_profile_file_name(c.values), c.name);
  }
}

TEST(ManualConfigTest, ProfileFileHasIndentTwoAndReplacesAnEarlierOne) {
  const dvn::testing::TempDir dir;
  const fs::path path = dir / "p.json";
  write_profile_file(path, Json{{"source", "旧"}});
  write_profile_file(
      path, Json{{"source", "手动填写格式"}, {"levels", {{"reference", {{"style", "gb7714"}}}}}});
  // Nothing of the first write may remain, and the file ends at the closing brace without a
  // newline.
  EXPECT_EQ(base::read_file(path),
            "{\n  \"source\": \"手动填写格式\",\n  \"levels\": {\n    \"reference\": {\n"
            "      \"style\": \"gb7714\"\n    }\n  }\n}");
}

TEST(ManualWindowTest, FormWindowKeepsItsButtonsOnTheScreen) {
  // The full size is 960 x 780 times the scale, placed 40 right of and 20 below the main window.
  // In the last case 780 x 0.9 = 702 exceeds the 688 pixels left on the screen, so the height
  // becomes 688, y moves from 20 up to 0 and `shrunk` is set. The width of 864 fits and stays.
  const struct {
    const char* name;
    double scale;
    int main_x, main_y, screen_w, screen_h;
    DialogPlacement want;
  } cases[] = {
      {"large screen: full size at the offset",
       1.0,
       100,
       50,
       1920,
       1080,
       {140, 70, 960, 780, false}},
      {"scaled fonts: a smaller window", 0.8, 0, 0, 1920, 1080, {40, 20, 768, 624, false}},
      // 768 less the title bar (32) and a task bar (48).
      {"1366 x 768: shrunk to fit", 0.9, 0, 0, 1366, 768, {40, 0, 864, 688, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DialogPlacement p =
        manual_form_placement(c.scale, c.main_x, c.main_y, c.screen_w, c.screen_h);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
    EXPECT_EQ(p.shrunk, c.want.shrunk);
  }
}

TEST(ManualWindowTest, OneWheelEventIsOneStepOfThreeUnits) {
  // With button 0 only the sign of the delta counts: 1 and 360 both give -3, and a delta of 0
  // falls on the downward side with 3. Buttons 4 and 5 are the wheel events of X11, which carry no
  // delta, so there the button gives the direction.
  const struct {
    int button, delta, units;
  } cases[] = {{0, 120, -3}, {0, 360, -3}, {0, 1, -3}, {0, -120, 3},
               {0, -720, 3}, {0, 0, 3},    {4, 0, -3}, {5, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + " " + std::to_string(c.delta));
    EXPECT_EQ(manual_form_wheel_units(c.button, c.delta), c.units);
  }
}

}  // namespace
}  // namespace dvn::gui
