// The fonts of a document's theme, which a w:rFonts theme attribute
// (w:asciiTheme="minorHAnsi", w:eastAsiaTheme="minorEastAsia", …) shows
// in place of the font that its slot names.
//
// The theme's East Asian font is its a:ea typeface; where that is empty,
// the typeface its a:font lists for the script of the East Asian language
// that the settings give the theme fonts (w:themeFontLang w:eastAsia:
// zh-CN and zh-SG write Hans, zh-TW, zh-HK and zh-MO Hant, ja Jpan, ko
// Hang), as Word picks it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace dvn::docxutils {

class Package;

struct ThemeFonts {
  std::optional<std::string> major_latin;
  std::optional<std::string> minor_latin;
  std::optional<std::string> major_east_asia;
  std::optional<std::string> minor_east_asia;

  // The font that the theme attribute value `theme` names (majorAscii,
  // minorHAnsi, majorEastAsia, …); nullopt for another value and where the
  // theme gives none.
  std::optional<std::string_view> font(std::string_view theme) const;
};

// The fonts of the theme element `theme_root` (a:theme), its East Asian
// ones for the language `east_asian_lang` (empty: only an a:ea typeface
// counts).
ThemeFonts theme_fonts(pugi::xml_node theme_root, std::string_view east_asian_lang);

// The fonts of the package's theme part, with the language of its
// settings part; none where the package has no theme, or where a part
// cannot be read (a theme that cannot be read resolves nothing).
ThemeFonts theme_fonts(const Package& package);

}  // namespace dvn::docxutils
