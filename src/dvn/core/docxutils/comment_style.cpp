/*
 * Finds the character style for comment reference marks by its name, or adds one to the styles
 * tree. A single pass over the styles gathers what a new style would need, the ids in use and the
 * default character style, and ends early on a match, leaving the tree unchanged.
 */
#include "dvn/core/docxutils/comment_style.hpp"

#include <set>
#include <string>

#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"

namespace dvn::docxutils {

namespace {

std::optional<std::string_view> name_of(pugi::xml_node style) {
  return attr(child(style, WR + "name"), WR + "val");
}

}  // namespace

std::string comment_reference_style(pugi::xml_node styles_root) {
  std::set<std::string, std::less<>> ids;
  std::optional<std::string> default_character;
  for (pugi::xml_node style : children(styles_root, WR + "style")) {
    const std::optional<std::string_view> id = attr(style, WR + "styleId");
    if (!id) continue;
    // Recorded before the kind is checked, because a paragraph or table style with the same id
    // also blocks it for the new style.
    ids.emplace(*id);
    if (style_kind(style) != StyleKind::character) continue;
    const std::optional<std::string_view> name = name_of(style);
    if (name && base::lower(*name) == COMMENT_REFERENCE_NAME) return std::string(*id);
    if (!default_character && marked_default(style)) {
      default_character = std::string(*id);
    }
  }

  std::string id(COMMENT_REFERENCE_ID);
  // If CommentReference is taken, CommentReference1 is tried, then CommentReference2, until one is
  // free.
  for (int n = 1; ids.contains(id); ++n) id = std::string(COMMENT_REFERENCE_ID) + std::to_string(n);
  const pugi::xml_node style = insert_ordered(styles_root, WR + "style");
  set_attr(style, WR + "type", "character");
  set_attr(style, WR + "styleId", id);
  set_attr(insert_ordered(style, WR + "name"), WR + "val", COMMENT_REFERENCE_NAME);
  if (default_character)
    set_attr(insert_ordered(style, WR + "basedOn"), WR + "val", *default_character);
  set_attr(insert_ordered(style, WR + "uiPriority"), WR + "val", "99");
  insert_ordered(style, WR + "semiHidden");
  insert_ordered(style, WR + "unhideWhenUsed");
  const pugi::xml_node rpr = insert_ordered(style, WR + "rPr");
  // Sizes are in half-points, so 16 is 8 pt.
  set_attr(insert_ordered(rpr, WR + "sz"), WR + "val", "16");
  set_attr(insert_ordered(rpr, WR + "szCs"), WR + "val", "16");
  return id;
}

std::optional<std::string> comment_reference_style(Package& package) {
  try {
    // Reading the part first turns a missing or unreadable one into nullopt before `edit` is
    // called; errors thrown by the edit itself still reach the caller.
    if (package.styles() == nullptr) return std::nullopt;
  } catch (const XmlError&) {
    return std::nullopt;
  } catch (const ZipError&) {
    return std::nullopt;
  }
  return comment_reference_style(package.edit(STYLES_PART)->root());
}

}  // namespace dvn::docxutils
