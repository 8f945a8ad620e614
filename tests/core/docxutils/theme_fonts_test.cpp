#include "dvn/core/docxutils/theme_fonts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::parse_fragment;

// A theme's font scheme whose major and minor East Asian typefaces are
// `major_ea` and `minor_ea`, with the script fonts of a Chinese Office (a
// fragment: parse_fragment declares the prefix a).
std::string theme_xml(const std::string& major_ea, const std::string& minor_ea) {
  const auto collection = [](const char* name, const char* latin, const std::string& ea,
                             const char* hans) {
    return std::string("<a:") + name + "><a:latin typeface=\"" + latin + "\"/><a:ea typeface=\"" +
           ea + "\"/><a:cs typeface=\"\"/><a:font script=\"Jpan\" typeface=\"游明朝\"/>" +
           "<a:font script=\"Hans\" typeface=\"" + hans + "\"/>" +
           "<a:font script=\"Hant\" typeface=\"新細明體\"/></a:" + name + ">";
  };
  return "<a:theme><a:themeElements><a:fontScheme>" +
         collection("majorFont", "Calibri Light", major_ea, "等线 Light") +
         collection("minorFont", "Calibri", minor_ea, "等线") +
         "</a:fontScheme></a:themeElements></a:theme>";
}

// Which font each theme attribute value names, by the theme's own East
// Asian typeface or, where that is empty, by the script of the language.
TEST(ThemeFonts, EachThemeValueNamesItsFont) {
  struct Case {
    const char* name;
    std::string major_ea, minor_ea;
    const char* lang;
    const char* value;
    std::optional<std::string> font;
  };
  const Case cases[] = {
      {"minor Latin", "", "", "zh-CN", "minorHAnsi", "Calibri"},
      {"minor ASCII", "", "", "zh-CN", "minorAscii", "Calibri"},
      {"major Latin", "", "", "zh-CN", "majorHAnsi", "Calibri Light"},
      {"minor East Asian of simplified Chinese", "", "", "zh-CN", "minorEastAsia", "等线"},
      {"major East Asian of simplified Chinese", "", "", "zh-CN", "majorEastAsia", "等线 Light"},
      {"Singapore writes simplified Chinese", "", "", "zh-SG", "minorEastAsia", "等线"},
      {"Taiwan writes traditional Chinese", "", "", "zh-TW", "minorEastAsia", "新細明體"},
      {"Japanese", "", "", "ja-JP", "minorEastAsia", "游明朝"},
      {"an East Asian typeface of the theme's own wins", "黑体", "宋体", "zh-CN", "minorEastAsia",
       "宋体"},
      {"no language: only the theme's own typeface", "", "", "", "minorEastAsia", std::nullopt},
      {"no language, the theme's own typeface", "", "宋体", "", "minorEastAsia", "宋体"},
      {"a language without a script font of the theme", "", "", "ko-KR", "minorEastAsia",
       std::nullopt},
      {"a value of no font", "", "", "zh-CN", "minorBidi", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument theme = parse_fragment(theme_xml(c.major_ea, c.minor_ea));
    const ThemeFonts fonts = theme_fonts(theme.root(), c.lang);
    const std::optional<std::string_view> font = fonts.font(c.value);
    EXPECT_EQ(font ? std::optional<std::string>(std::string(*font)) : std::nullopt, c.font);
  }
}

// A theme part as a package holds it.
std::string declared(std::string xml) {
  return xml.replace(0, 9,
                     "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">");
}

// A package's theme is read with the language its settings give the theme
// fonts; without a theme, or with one that cannot be read, nothing
// resolves.
TEST(ThemeFonts, APackageReadsItsThemeWithItsSettings) {
  testing::TempDir dir;
  const std::string settings =
      "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:themeFontLang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/></w:settings>";
  const Package with(testing::DocxBuilder()
                         .body("<w:p/>")
                         .entry(THEME_PART, declared(theme_xml("", "")))
                         .entry(SETTINGS_PART, settings)
                         .write(dir / "with.docx"));
  EXPECT_EQ(theme_fonts(with).font("minorEastAsia"), "等线");
  const Package without(testing::DocxBuilder().body("<w:p/>").write(dir / "without.docx"));
  EXPECT_FALSE(theme_fonts(without).font("minorHAnsi"));
  const Package broken(testing::DocxBuilder()
                           .body("<w:p/>")
                           .entry(THEME_PART, "<a:theme")
                           .write(dir / "broken.docx"));
  EXPECT_FALSE(theme_fonts(broken).font("minorHAnsi"));
}

}  // namespace
}  // namespace dvn::docxutils
