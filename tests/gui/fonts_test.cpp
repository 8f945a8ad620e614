/*
 * Checks which font family a request ends up with and how the named fonts follow the width of the
 * window. The family table runs without a display: the installed families and the system name are
 * passed in, so the Windows and Darwin rows run on Linux too. The other tests create Fonts on the
 * test display and read family, size and weight back with Tk's "font configure", which is what a
 * widget using the name gets. In the scaling test a geometry change takes effect once events are
 * served, so each check follows an update.
 */
#include "dvn/gui/fonts.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gui/support/tk_test.hpp"

namespace dvn::gui {
namespace {

TEST(ResolveFamily, TakesKnownFamiliesElseThePlatformsSubstitute) {
  const std::set<std::string> noto = {"Noto Sans CJK SC", "Noto Serif CJK SC", "DejaVu Sans"};
  const std::set<std::string> with_kaiti = {"KaiTi", "Noto Serif CJK SC"};
  struct Case {
    std::string family;
    // A pointer lets several rows share one set; the sets are declared before the table and
    // outlive it.
    const std::set<std::string>* known;
    std::string os, resolved;
  };
  const std::set<std::string> none;
  const Case cases[] = {
      {"KaiTi", &noto, "Linux", "Noto Serif CJK SC"},
      {"Microsoft YaHei", &noto, "Linux", "Noto Sans CJK SC"},
      {"SimSun", &noto, "Linux", "Noto Sans CJK SC"},  // every other family takes the sans
      {"kaiti", &noto, "Linux", "Noto Sans CJK SC"},   // the test is exact, with case
      {"DejaVu Sans", &noto, "Linux", "DejaVu Sans"},
      {"KaiTi", &with_kaiti, "Linux", "KaiTi"},  // installed: used as written
      {"KaiTi", &noto, "Windows", "KaiTi"},      // no substitutes on Windows
      {"Microsoft YaHei", &noto, "Windows", "Microsoft YaHei"},
      {"Microsoft YaHei", &noto, "Darwin", "Microsoft YaHei"},  // PingFang SC not installed
      {"KaiTi", &none, "Linux", "KaiTi"},                       // nothing to substitute with
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family + " on " + c.os);
    EXPECT_EQ(resolve_family(c.family, *c.known, c.os), c.resolved);
  }
#ifdef _WIN32
  EXPECT_EQ(os_name(), "Windows");
#else
  EXPECT_EQ(os_name(), "Linux");
#endif
}

class FontsTest : public dvn::testing::TkTest {
 protected:
  // Tk answers in text; a reply that is not a number makes std::stoi throw, which fails the test.
  int size_of(std::string_view font) {
    return std::stoi(call({"font", "configure", font, "-size"}));
  }
};

#ifdef _WIN32
// Windows has the families themselves (Wine has neither: what it draws with
// instead is not looked at).
TEST_F(FontsTest, MakesTheNamedFontsWithTheWindowsFamilies) {
  Fonts fonts(tk(), os_name());
  for (const FontBase& entry : FONT_BASE) {
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_EQ(call({"font", "configure", entry.name, "-family"}), std::string(entry.family));
    EXPECT_EQ(size_of(entry.name), entry.size);
    EXPECT_EQ(call({"font", "configure", entry.name, "-weight"}), entry.bold ? "bold" : "normal");
  }
  EXPECT_EQ(fonts.fixed("KaiTi", 13).text(), "KaiTi 13 normal");
  // The text is a Tcl list of family, size and weight, so a family with spaces stands in braces
  // while KaiTi stays bare.
  EXPECT_EQ(fonts.fixed("Microsoft YaHei", 12, true).text(), "{Microsoft YaHei} 12 bold");
}
#else
TEST_F(FontsTest, MakesTheNamedFontsWithTheLinuxSubstitutes) {
  Fonts fonts(tk(), os_name());
  for (const FontBase& entry : FONT_BASE) {
    SCOPED_TRACE(std::string(entry.name));
    // As in the table above, KaiTi takes the serif and any other family of FONT_BASE the sans.
    const std::string expected = entry.family == "KaiTi" ? "Noto Serif CJK SC" : "Noto Sans CJK SC";
    EXPECT_EQ(call({"font", "configure", entry.name, "-family"}), expected);
    // Installed (scripts/install-deps installs fonts-noto-cjk): the display
    // really draws with it.
    EXPECT_EQ(call({"font", "actual", entry.name, "-family"}), expected);
    EXPECT_EQ(size_of(entry.name), entry.size);
    EXPECT_EQ(call({"font", "configure", entry.name, "-weight"}), entry.bold ? "bold" : "normal");
  }
  EXPECT_EQ(fonts.scale(), 1.0);
  // Fixed fonts are resolved the same way and stay as given.
  EXPECT_EQ(fonts.fixed("KaiTi", 13).text(), "{Noto Serif CJK SC} 13 normal");
  EXPECT_EQ(fonts.fixed("Microsoft YaHei", 12, true).text(), "{Noto Sans CJK SC} 12 bold");
}
#endif  // _WIN32

TEST_F(FontsTest, TheWindowsWidthScalesEveryWidgetThroughTheNamedFonts) {
  Fonts fonts(tk(), os_name());
  WidthScaling state;
  bind_width_scaling(tk(), fonts, state);
  call({"label", ".l", "-text", "论文格式检查", "-font", F_BODY});
  call({"pack", ".l"});
  call({"wm", "geometry", ".", "1000x500"});
  tk().update();
  // The height at full scale. The label is not configured again, so a smaller height later can
  // come only from its named font.
  const int tall = std::stoi(call({"winfo", "reqheight", ".l"}));
  EXPECT_EQ(size_of(F_BODY), 12);

  call({"wm", "geometry", ".", "720x500"});
  tk().update();
  EXPECT_DOUBLE_EQ(fonts.scale(), 0.8);
  // At 0.8 the title goes from 20 to 16 and the body from 12 over 9.6 to 10. The small font would
  // come to 8 from its 10 but stops at 9, so small text shrinks less than the scale says.
  EXPECT_EQ(size_of(F_TITLE), 16);
  EXPECT_EQ(size_of(F_CARD_HDR), 10);
  EXPECT_EQ(size_of(F_BODY), 10);
  EXPECT_EQ(size_of(F_SMALL), 9);
  // Window sizes use the same factor: 960 x 0.8 = 768 and 780 x 0.8 = 624.
  EXPECT_EQ(fonts.geo(960, 780), "768x624");
  EXPECT_LT(std::stoi(call({"winfo", "reqheight", ".l"})), tall)
      << "the label did not follow its font";

  // Widening never enlarges a font beyond its base size.
  call({"wm", "geometry", ".", "1400x500"});
  tk().update();
  EXPECT_EQ(size_of(F_TITLE), 20);
  EXPECT_EQ(size_of(F_SMALL), 10);
  EXPECT_EQ(fonts.geo(960, 780), "960x780");
}

}  // namespace
}  // namespace dvn::gui
