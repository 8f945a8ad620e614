/*
 * Reduces font names to a single family and looks up Chinese size names; the readers return copies
 * or nothing, and only fonts_to_first_families edits, in place, the tree it is given.
 */
#include "dvn/core/thesis/fonts.hpp"

#include <algorithm>
#include <optional>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::thesis {

std::optional<std::string> normalize_en_font(std::optional<std::string_view> name) {
  if (!name) return std::nullopt;
  const std::string_view family = font_family(*name);
  if (family.empty() || is_cjk_font(family)) return std::nullopt;
  return std::string(family);
}

std::optional<std::string> chinese_font(const docxutils::RunProps& props) {
  if (props.eastAsia.has_value()) {
    const std::string_view family = font_family(props.eastAsia.value());
    if (!family.empty()) return std::string(family);
  }
  // Reached also when eastAsia is set but its family is empty; ascii counts only if it names a CJK
  // font.
  if (props.ascii.has_value()) {
    const std::string_view family = font_family(props.ascii.value());
    if (!family.empty() && is_cjk_font(family)) return std::string(family);
  }
  return std::nullopt;
}

bool fonts_to_first_families(pugi::xml_node node) {
  bool changed = false;
  for (pugi::xml_node fonts : docxutils::descendants(node, docxutils::WR + "rFonts")) {
    for (std::string_view slot : FONT_SLOTS) {
      const std::optional<std::string_view> font = docxutils::attr(fonts, docxutils::WR + slot);
      if (!font || !has_alternates(*font)) continue;
      // The font is only a view, so the new value is built as its own string before the same
      // attribute is overwritten.
      docxutils::set_attr(fonts, docxutils::WR + slot, std::string(first_family(*font)));
      changed = true;
    }
  }
  return changed;
}

const SizeEntry* find_size(std::string_view name) noexcept {
  for (const SizeEntry& entry : SIZE_MAP) {
    // Exact match only; the pointer leads into the constant table, so callers never free it.
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace dvn::thesis
