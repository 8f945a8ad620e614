/*
 * Builds w:style definitions for heading styles that were applied to headings but that the thesis
 * does not define. builtin_heading_defs first collects the levels in need and then has
 * builtin_heading_def write the XML for each, adding the indent statement to the result. The id of
 * a level comes from one helper throughout, so the test and the definition speak of the same
 * style.
 */
#include "dvn/core/thesis/builtin_heading_defs.hpp"

#include <set>
#include <stdexcept>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/builtin_heading.hpp"

namespace dvn::thesis {

namespace dx = docxutils;
using dx::WR;

std::string builtin_heading_def(std::int64_t level, const std::optional<std::string>& based_on,
                                const std::optional<std::string>& given_id) {
  const std::optional<std::string_view> builtin = builtin_heading_style(level);
  if (!builtin)
    throw std::invalid_argument("no built-in heading style for level " + std::to_string(level));
  const std::string_view id = given_id ? std::string_view(*given_id) : *builtin;
  dx::XmlDocument doc;
  const pugi::xml_node style = doc.create_root(WR + "style");
  dx::set_attr(style, WR + "type", "paragraph");
  dx::set_attr(style, WR + "styleId", id);
  dx::set_attr(dx::get_or_add(style, WR + "name"), WR + "val", "heading " + std::to_string(level));
  if (based_on) {
    dx::set_attr(dx::get_or_add(style, WR + "basedOn"), WR + "val", *based_on);
    dx::set_attr(dx::get_or_add(style, WR + "next"), WR + "val", *based_on);
  }
  const pugi::xml_node ppr = dx::get_or_add(style, WR + "pPr");
  // Outline levels count from zero in WordprocessingML: heading 2 gets the value 1.
  dx::set_attr(dx::get_or_add(ppr, WR + "outlineLvl"), WR + "val", std::to_string(level - 1));
  return dx::serialize(style);
}

StyleDefs builtin_heading_defs(const StyleIds& applied, const dx::StyleMap& styles,
                               const profile::FormatProfile& prof,
                               const std::map<std::int64_t, std::string>& ids) {
  const auto id_of = [&](std::int64_t level) {
    const auto it = ids.find(level);
    // The dereference relies on the level being 1 to 3, which the loop below guarantees.
    return it != ids.end() ? it->second : std::string(*builtin_heading_style(level));
  };
  std::set<std::int64_t> levels;
  for (std::int64_t level = 1; level <= BUILTIN_HEADING_LEVELS; ++level) {
    const std::string id = id_of(level);
    // A level needs a definition only if its id was given to a heading, the thesis has no style of
    // that id, and the lookup by name returns the id unchanged, meaning that no existing style
    // stands in for it.
    if (applied.contains(id) && !styles.contains(id) &&
        resolve_heading_style(id, styles, static_cast<int>(level)) == id) {
      levels.insert(level);
    }
  }
  StyleDefs defs;
  if (levels.empty()) return defs;
  const std::string& default_style = styles.default_paragraph_style();
  // An empty id means there is no default paragraph style; w:basedOn and w:next are then left out
  // rather than written with an empty value.
  const std::optional<std::string> based_on =
      default_style.empty() ? std::nullopt : std::optional<std::string>(default_style);
  for (std::int64_t level : levels) {
    defs.push_back(StyleDef{
        id_of(level),
        with_stated_indent(builtin_heading_def(level, based_on, id_of(level)),
                           asks_no_indent(prof.heading_requirement(static_cast<int>(level))))});
  }
  return defs;
}

}  // namespace dvn::thesis
