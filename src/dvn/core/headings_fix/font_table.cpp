/*
 * Gives fonts that are named with alternates an entry or a name of their first family, in the font
 * table and in the styles part. Both functions read the part first and call package.edit only once
 * there is something to change, so an unaffected part is not marked for rewriting. An XmlError or
 * ZipError while reading ends the function with the package unchanged.
 */
#include "dvn/core/headings_fix/font_table.hpp"

#include <set>
#include <string>
#include <vector>

#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;
using dx::WR;

namespace {

// Whether some w:rFonts below `node` names a font with alternates.
bool names_alternates(pugi::xml_node node) {
  for (pugi::xml_node fonts : dx::descendants(node, WR + "rFonts")) {
    for (std::string_view slot : thesis::FONT_SLOTS) {
      if (thesis::has_alternates(dx::attr(fonts, WR + slot).value_or(""))) return true;
    }
  }
  return false;
}

// The w:font entries of a font table, and the names they hold.
std::vector<pugi::xml_node> fonts_of(pugi::xml_node root,
                                     std::set<std::string, std::less<>>& names) {
  std::vector<pugi::xml_node> out = dx::children(root, WR + "font");
  for (pugi::xml_node font : out) {
    if (const auto name = dx::attr(font, WR + "name")) names.emplace(*name);
  }
  return out;
}

}  // namespace

void add_first_family_fonts(dx::Package& package) {
  const dx::XmlDocument* table = nullptr;
  try {
    table = package.part(FONT_TABLE_PART);
  } catch (const dx::XmlError&) {
    return;
  } catch (const dx::ZipError&) {
    return;
  }
  if (table == nullptr) return;
  std::set<std::string, std::less<>> names;
  std::vector<pugi::xml_node> missing;
  // fonts_of fills names from the whole table before the loop body runs, so a plain entry that
  // stands later in the table also counts as present.
  for (pugi::xml_node font : fonts_of(table->root(), names)) {
    const std::string_view name = dx::attr(font, WR + "name").value_or("");
    if (!thesis::has_alternates(name)) continue;
    const std::string_view family = thesis::first_family(name);
    if (family.empty() || names.contains(family)) continue;
    // Entered at once, so that two entries with the same first family make one copy: after "A;B"
    // has added "A", an entry "A;C" is passed over.
    names.emplace(family);
    missing.push_back(font);
  }
  if (missing.empty()) return;
  dx::XmlDocument* edited = package.edit(FONT_TABLE_PART);
  for (pugi::xml_node font : missing) {
    const std::string family(thesis::first_family(dx::attr(font, WR + "name").value_or("")));
    // The copy takes over the content of the entry, and only its w:name is replaced; the source
    // entry keeps its full name.
    const pugi::xml_node copy = dx::import_element(edited->root(), font);
    dx::set_attr(copy, WR + "name", family);
  }
}

void first_family_style_fonts(dx::Package& package) {
  const dx::XmlDocument* styles = nullptr;
  try {
    styles = package.styles();
  } catch (const dx::XmlError&) {
    return;
  } catch (const dx::ZipError&) {
    return;
  }
  if (styles == nullptr || !names_alternates(styles->root())) return;
  thesis::fonts_to_first_families(package.edit(dx::STYLES_PART)->root());
}

}  // namespace dvn::headings_fix
