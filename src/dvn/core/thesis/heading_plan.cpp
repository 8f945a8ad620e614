/*
 * Chooses a style id and a display name for each heading level, in two stages. plan_heading_styles
 * reads the profile alone and gives ids as the profile or the built-in table spells them.
 * place_heading_plan then rewrites that plan in place, once the school definitions have their
 * places, so that its ids are those of the corrected copy. The set builtin_levels links the
 * stages: it tells the second which levels to look up by heading name and which to translate
 * through copy_ids.
 */
#include "dvn/core/thesis/heading_plan.hpp"

#include "dvn/base/json.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/profile_file.hpp"
#include "dvn/core/thesis/builtin_heading.hpp"
#include "dvn/core/thesis/style_defs.hpp"

namespace dvn::thesis {

namespace {

using base::Json;

std::int64_t level_of_key(const std::string& key) {
  const std::optional<std::int64_t> level = base::py_int(key);
  if (!level)
    throw profile::ProfileError("the headingStyles key \"" + key + "\" is no whole number");
  return *level;
}

void generic(HeadingPlan& plan) {
  for (std::int64_t level = 1; level <= BUILTIN_HEADING_LEVELS; ++level) {
    const StyleDisplay& d = DISP_GENERIC[static_cast<std::size_t>(level - 1)];
    plan.style_for[level] = std::string(STYLE_FOR[static_cast<std::size_t>(level - 1)]);
    plan.disp[level] = StyleName{std::string(d.style_id), std::string(d.name)};
    plan.builtin_levels.insert(level);
  }
}

// The id of the built-in heading style of `level` in the corrected copy.
std::string builtin_style_id(std::int64_t level, const PlacedStyleDefs& placed,
                             const docxutils::StyleMap& thesis) {
  const std::string name = "heading " + std::to_string(level);
  if (std::optional<std::string> id = docxutils::style_named(thesis, name)) return *id;
  for (const StyleDef& d : placed.defs) {
    const docxutils::XmlDocument doc = docxutils::parse_xml(d.xml, "style definition");
    const std::string_view own =
        docxutils::attr(docxutils::child(doc.root(), docxutils::WR + "name"), docxutils::WR + "val")
            .value_or(std::string_view());
    if (docxutils::style_name_key(own) == name) return d.style_id;
  }
  // The index needs a level from 1 to 3, which place_heading_plan checks before it calls. A
  // candidate is refused when the thesis or a placed definition holds it, since two styles must
  // not share an id.
  return docxutils::free_style_id(
      STYLE_FOR[static_cast<std::size_t>(level - 1)], [&](std::string_view candidate) {
        return thesis.contains(candidate) || find_style_def(placed.defs, candidate) != nullptr;
      });
}

}  // namespace

std::string template_name(std::string_view source) {
  if (source.size() >= 2 && source[1] == ':' &&
      ((source[0] >= 'A' && source[0] <= 'Z') || (source[0] >= 'a' && source[0] <= 'z'))) {
    source.remove_prefix(2);
  }
  // Both separators count, so "a\b/c.docx" gives "c.docx"; a source that ends in a separator gives
  // the empty name.
  const std::size_t cut = source.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? source : source.substr(cut + 1));
}

HeadingPlan plan_heading_styles(const profile::FormatProfile& profile) {
  HeadingPlan plan;
  // Whether the profile states anything: given and not the empty map.
  const bool stated = profile.json().is_object() && !profile.json().empty();
  const Json* styles =
      stated ? base::json_get(profile.json(), profile::key::HEADING_STYLES) : nullptr;
  const bool template_mode = styles != nullptr && styles->is_object() && !styles->empty();
  if (!template_mode) {
    generic(plan);
    plan.tmpl_name = std::string(GENERIC_TEMPLATE_NAME);
    return plan;
  }

  plan.template_exact = true;
  plan.heading_sids = heading_style_ids(profile);
  plan.heading_levels = heading_style_levels(profile);
  for (const auto& [level, sid] : style_map_from_profile(profile)) plan.style_for[level] = sid;
  for (const auto& [key, entry] : styles->items()) {
    const std::string sid = base::json_text(entry, profile::key::STYLE_ID).value_or(std::string());
    const std::string name = base::json_text(entry, profile::key::NAME).value_or(std::string());
    // Keys that read as the same number, such as "1" and "01", share one slot, and the entry
    // visited last wins.
    plan.disp[level_of_key(key)] = StyleName{sid, name.empty() ? sid : name};
  }
  const Json* source = base::json_get(profile.json(), profile::key::SOURCE);
  plan.tmpl_name = source != nullptr && source->is_string()
                       ? template_name(source->get<std::string>())
                       : std::string(UNNAMED_TEMPLATE_NAME);

  HeadingPlan builtin;
  generic(builtin);
  for (std::int64_t level = 1; level <= BUILTIN_HEADING_LEVELS; ++level) {
    // With a profile that names only level 1, levels 2 and 3 are filled here. try_emplace keeps a
    // name already read from an entry that has no styleId.
    if (plan.style_for.contains(level)) continue;
    plan.style_for[level] = builtin.style_for[level];
    plan.builtin_levels.insert(level);
    plan.disp.try_emplace(level, builtin.disp[level]);
  }
  return plan;
}

void place_heading_plan(HeadingPlan& plan, const PlacedStyleDefs& placed,
                        const docxutils::StyleMap& thesis) {
  const auto copy_id = [&](const std::string& id) {
    const auto it = placed.copy_ids.find(id);
    return it == placed.copy_ids.end() ? id : it->second;
  };
  // Maps each built-in id as planned to the id it got, because style_for is overwritten in this
  // loop while disp still holds the planned ids.
  std::map<std::string, std::string> builtin;
  for (auto& [level, id] : plan.style_for) {
    if (plan.builtin_levels.contains(level) && level >= 1 && level <= BUILTIN_HEADING_LEVELS) {
      const std::string placed_id = builtin_style_id(level, placed, thesis);
      builtin[id] = placed_id;
      id = placed_id;
    } else {
      id = copy_id(id);
    }
  }
  StyleIds sids;
  for (const std::string& id : plan.heading_sids) sids.insert(copy_id(id));
  plan.heading_sids = std::move(sids);
  HeadingStyleLevels levels;
  // Inserting instead of assigning merges the levels when two ids translate to the same one.
  for (const auto& [id, of] : plan.heading_levels) levels[copy_id(id)].insert(of.begin(), of.end());
  plan.heading_levels = std::move(levels);
  for (auto& [level, name] : plan.disp) {
    const auto b = builtin.find(name.style_id);
    // The level must be tested as well as the id: if the profile gives level 1 the id "Heading2"
    // and leaves level 2 out, both entries hold "Heading2", but level 1 means the school's style
    // and goes through copy_id.
    name.style_id = plan.builtin_levels.contains(level) && b != builtin.end()
                        ? b->second
                        : copy_id(name.style_id);
  }
}

}  // namespace dvn::thesis
