/*
 * Works out the Latin and East Asian fonts of a theme's major and minor collections, and looks
 * them up by theme attribute value. The package overload fetches the theme and the settings'
 * language, the element overload turns that language into a script and fills a ThemeFonts, and
 * font() then picks one of its four slots. A font that cannot be found stays nullopt all the way
 * through.
 */
#include "dvn/core/docxutils/theme_fonts.hpp"

#include <tuple>
#include <utility>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {
namespace {

// The script whose font the theme lists for an East Asian language tag.
std::string_view script_of(std::string_view lang) {
  const std::string_view primary = lang.substr(0, lang.find('-'));
  if (primary == "zh") {
    // "zh-TW" has its region from index 3, "TW", and gives Hant; a bare "zh" has none and gives
    // Hans.
    const std::string_view region = lang.size() > 3 ? lang.substr(3) : "";
    return region == "TW" || region == "HK" || region == "MO" ? "Hant" : "Hans";
  }
  if (primary == "ja") return "Jpan";
  if (primary == "ko") return "Hang";
  return {};
}

std::optional<std::string> typeface(pugi::xml_node font) {
  const std::optional<std::string_view> face = attr(font, QName{{}, "typeface"});
  // An empty typeface counts as absent, which is what sends fonts_of() on to the list of scripts.
  if (!face || face->empty()) return std::nullopt;
  return std::string(*face);
}

// The Latin and East Asian fonts of an a:majorFont or a:minorFont.
std::pair<std::optional<std::string>, std::optional<std::string>> fonts_of(
    pugi::xml_node collection, std::string_view script) {
  std::optional<std::string> east_asia = typeface(child(collection, AR + "ea"));
  if (!east_asia && !script.empty()) {
    for (const pugi::xml_node font : children(collection, AR + "font")) {
      // The loop runs on after a match, so the last a:font of the script decides.
      if (attr(font, QName{{}, "script"}) == script) east_asia = typeface(font);
    }
  }
  return {typeface(child(collection, AR + "latin")), std::move(east_asia)};
}

}  // namespace

std::optional<std::string_view> ThemeFonts::font(std::string_view theme) const {
  const std::optional<std::string>* slot =
      theme == "majorAscii" || theme == "majorHAnsi"   ? &major_latin
      : theme == "minorAscii" || theme == "minorHAnsi" ? &minor_latin
      : theme == "majorEastAsia"                       ? &major_east_asia
      : theme == "minorEastAsia"                       ? &minor_east_asia
                                                       : nullptr;
  if (slot == nullptr || !*slot) return std::nullopt;
  // The view points into this ThemeFonts and must not outlive it or a change to the slot.
  return std::string_view(**slot);
}

ThemeFonts theme_fonts(pugi::xml_node theme_root, std::string_view east_asian_lang) {
  const pugi::xml_node font_scheme =
      child(child(theme_root, AR + "themeElements"), AR + "fontScheme");
  const std::string_view script = script_of(east_asian_lang);
  ThemeFonts out;
  // fonts_of() returns Latin first and East Asian second; the order in the tie has to match.
  std::tie(out.major_latin, out.major_east_asia) =
      fonts_of(child(font_scheme, AR + "majorFont"), script);
  std::tie(out.minor_latin, out.minor_east_asia) =
      fonts_of(child(font_scheme, AR + "minorFont"), script);
  return out;
}

ThemeFonts theme_fonts(const Package& package) {
  try {
    const XmlDocument* theme = package.part(THEME_PART);
    if (theme == nullptr) return {};
    std::string lang;
    if (const XmlDocument* settings = package.part(SETTINGS_PART)) {
      // Without a settings part or this attribute `lang` stays empty, script_of() gives no script,
      // and only a:ea counts.
      lang = attr(child(settings->root(), WR + "themeFontLang"), WR + "eastAsia").value_or("");
    }
    return theme_fonts(theme->root(), lang);
  } catch (const ZipError&) {
    return {};
  } catch (const XmlError&) {
    return {};
  }
}

}  // namespace dvn::docxutils
