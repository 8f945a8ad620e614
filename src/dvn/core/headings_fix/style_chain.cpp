/*
 * Flattens the styles part into one PropLevel per style, so that a later lookup is a map search
 * and not a walk up the based-on chain. add() only records what a style states; resolve() has to
 * follow it, because the lookups read `shown`. An element's own attributes come before these
 * levels, and the answer is a Shown that points into the element or into the chain. Calling
 * define() therefore ends the use of every Shown and every inherited() level taken earlier.
 */
#include "dvn/core/headings_fix/style_chain.hpp"

#include <cstdint>
#include <set>

#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/first_line_indent.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;

// A chain longer than this is a loop of based-on styles.
constexpr int kMaxDepth = 64;

// The groups from here on are run properties.
constexpr std::size_t kFirstRunProp = static_cast<std::size_t>(Prop::east_asia);

// Where each group stands: its element and its attributes (empty names
// past the last).
struct GroupPlace {
  std::string_view element;
  std::array<std::string_view, kPropAttrs> attrs;
  // The element alone states the group (w:b).
  bool element_states = false;
};

// One row per Prop in the enum's order, since place() indexes by the enum value. The attribute
// order matters too: callers ask for attributes by number, so index 0 of a font row must stay the
// font name and index 1 its theme.
constexpr std::array<GroupPlace, kPropCount> kPlaces = {{
    {"jc", {"val"}},
    {"spacing", {"before"}},
    {"spacing", {"after"}},
    {"spacing", {"line", "lineRule"}},
    {"ind", {"firstLineChars", "firstLine", "hangingChars", "hanging"}},
    {"ind", {"leftChars", "left"}},
    {"rFonts", {"eastAsia", "eastAsiaTheme"}},
    {"rFonts", {"ascii", "asciiTheme"}},
    {"rFonts", {"hAnsi", "hAnsiTheme"}},
    {"sz", {"val"}},
    {"b", {"val"}, true},
}};

const GroupPlace& place(Prop prop) { return kPlaces.at(static_cast<std::size_t>(prop)); }

using Views = std::array<std::optional<std::string_view>, kPropAttrs>;

// The attribute values of the group `prop` that its element `el` (a
// child of a w:pPr or w:rPr; null: none) states, or nullopt when it states
// none of them.
std::optional<Views> group_of(pugi::xml_node el, Prop prop) {
  const GroupPlace& at = place(prop);
  if (!el) return std::nullopt;
  Views out{};
  // For w:b this starts as true, so a bare w:b gives a group whose values are all nullopt. A w:sz
  // without w:val gives no group at all and leaves the decision to the next level.
  bool any = at.element_states;
  // An empty name ends the row: jc reads one attribute and its slots 1 to 3 stay nullopt.
  for (std::size_t i = 0; i < kPropAttrs && !at.attrs[i].empty(); ++i) {
    out[i] = dx::attr(el, WR + at.attrs[i]);
    any = any || out[i].has_value();
  }
  if (!any) return std::nullopt;
  return out;
}

// The same for the group as the w:pPr or w:rPr `props` states it itself.
std::optional<Views> own_group(pugi::xml_node props, Prop prop) {
  // Groups that share an element are told apart by attributes: a w:spacing with only w:before
  // states `before` and leaves `after` and `line` to the next level.
  return group_of(dx::child(props, WR + place(prop).element), prop);
}

// Ask this only of a stated group. An unstated one also has no value, and would read as on.
bool is_on(std::optional<std::string_view> val) {
  return !val || (*val != "false" && *val != "0" && *val != "off");
}

// The fonts of the styles part name their first family: the fix writes
// the part so (first_family_style_fonts).
void as_first_families(PropLevel& level) {
  for (const Prop prop : {Prop::east_asia, Prop::ascii, Prop::h_ansi}) {
    std::optional<std::string>& name = level[static_cast<std::size_t>(prop)].attrs[0];
    if (name && thesis::has_alternates(*name)) name = std::string(thesis::first_family(*name));
  }
}

}  // namespace

// The numbers follow the first_line row of kPlaces: firstLineChars, firstLine, hangingChars,
// hanging.
std::optional<bool> shows_indent(const Shown& first_line) {
  return thesis::indents_first_line(first_line.attr(0), first_line.attr(1), first_line.attr(2),
                                    first_line.attr(3));
}

PropLevel stated_props(pugi::xml_node props) {
  PropLevel out{};
  for (std::size_t g = 0; g < kPropCount; ++g) {
    const std::optional<Views> views = own_group(props, static_cast<Prop>(g));
    if (!views) continue;
    out[g].stated = true;
    for (std::size_t i = 0; i < kPropAttrs; ++i) {
      // The views are copied into strings here, so a level does not depend on the XML tree after
      // it is made.
      if ((*views)[i]) out[g].attrs[i].emplace(*(*views)[i]);
    }
  }
  return out;
}

StyleChain::StyleChain(pugi::xml_node styles_root) {
  const pugi::xml_node defaults = dx::child(styles_root, WR + "docDefaults");
  const PropLevel run_defaults =
      stated_props(dx::child(dx::child(defaults, WR + "rPrDefault"), WR + "rPr"));
  defaults_ = stated_props(dx::child(dx::child(defaults, WR + "pPrDefault"), WR + "pPr"));
  // stated_props() looks for all the groups in whichever element it gets. Taking the run groups
  // only from the w:rPr keeps a stray w:sz in the w:pPr from counting as a default.
  for (std::size_t g = kFirstRunProp; g < kPropCount; ++g) defaults_[g] = run_defaults[g];
  as_first_families(defaults_);
  for (pugi::xml_node s : dx::children(styles_root, WR + "style")) add(s);
  default_paragraph_ = dx::style_map_from(styles_root).default_paragraph_style();
  // Resolved only once every style is in the map, because a style may be based on one that stands
  // later in the part.
  resolve();
}

// Resolves the whole chain again, since styles based on this one, directly or through others,
// inherit the change.
void StyleChain::define(pugi::xml_node s) {
  add(s);
  resolve();
}

void StyleChain::add(pugi::xml_node s) {
  const std::optional<std::string_view> id = dx::attr(s, WR + "styleId");
  if (!id) return;
  Style style;
  if (const std::optional<std::string_view> based =
          dx::attr(dx::child(s, WR + "basedOn"), WR + "val")) {
    style.based_on.emplace(*based);
  }
  // Anything but "character" counts as a paragraph style, a missing w:type included, and falls
  // back to the document defaults. A character style must not: the defaults it carried would hide
  // what the paragraph's style states.
  style.paragraph = dx::attr(s, WR + "type") != std::optional<std::string_view>("character");
  // A style's paragraph and run properties make one level.
  const PropLevel ppr = stated_props(dx::child(s, WR + "pPr"));
  style.own = stated_props(dx::child(s, WR + "rPr"));
  for (std::size_t g = 0; g < kFirstRunProp; ++g) style.own[g] = ppr[g];
  as_first_families(style.own);
  styles_[std::string(*id)] = std::move(style);
}

void StyleChain::resolve() {
  // Each style over its base, the bases first; a loop of based-on styles
  // ends where it closes.
  std::set<std::string> done;
  const auto visit = [&](auto&& self, const std::string& id, int depth) -> void {
    // Marking a style before visiting its base is what ends a loop. With A based on B and B on A,
    // visiting A marks it and goes to B; B's visit to A returns at once, so B is filled from its
    // own groups, A's still empty level and the defaults. A is then filled over B.
    if (done.contains(id) || depth > kMaxDepth) return;
    done.insert(id);
    Style& style = styles_.at(id);
    // Stays valid through the recursion, as resolving adds no style to the map.
    const PropLevel* base = nullptr;
    if (style.based_on) {
      auto it = styles_.find(std::string_view(*style.based_on));
      if (it != styles_.end()) {
        self(self, it->first, depth + 1);
        // A base still being resolved (a loop) gives what it has.
        base = &it->second.shown;
      }
    }
    for (std::size_t g = 0; g < kPropCount; ++g) {
      // Decided group by group: a style with w:sz 24 on a base with w:sz 32 and w:jc center shows
      // 24 and center. The base's level is already complete, so one step up is enough.
      if (style.own[g].stated) {
        style.shown[g] = style.own[g];
      } else if (base != nullptr && (*base)[g].stated) {
        style.shown[g] = (*base)[g];
      } else if (style.paragraph) {
        style.shown[g] = defaults_[g];
      } else {
        // Left unstated, so that RunShown::get() and bold() go on to the paragraph's level.
        style.shown[g] = PropGroup{};
      }
    }
  };
  // All levels are emptied first; otherwise a loop would pick up values left from the previous
  // resolve().
  for (auto& [id, style] : styles_) style.shown = PropLevel{};
  for (const auto& entry : styles_) visit(visit, entry.first, 0);
}

const StyleChain& StyleChain::none() noexcept {
  static const StyleChain empty;
  return empty;
}

// Falls back in two steps: an id not in the map gives the default paragraph style, and if that is
// missing too, the bare document defaults.
const PropLevel& StyleChain::inherited(std::optional<std::string_view> id) const {
  auto it = styles_.find(id.value_or(default_paragraph_));
  if (it == styles_.end()) it = styles_.find(default_paragraph_);
  return it != styles_.end() ? it->second.shown : defaults_;
}

const PropLevel* StyleChain::character_level(std::string_view id) const {
  const auto it = styles_.find(id);
  return it != styles_.end() ? &it->second.shown : nullptr;
}

Shown StyleChain::paragraph(Prop prop, pugi::xml_node ppr,
                            std::optional<std::string_view> style_id) const {
  return paragraph(prop, ppr, inherited(style_id));
}

Shown StyleChain::paragraph(Prop prop, pugi::xml_node ppr, const PropLevel& level) const {
  Shown out;
  out.own_ = own_group(ppr, prop);
  // The own group hides the inherited one completely: with w:firstLine="0" on the paragraph and
  // w:hanging in its style, attr(3) is nullopt.
  if (out.own_) return out;
  const PropGroup& group = level[static_cast<std::size_t>(prop)];
  if (group.stated) out.inherited_ = &group;
  return out;
}

RunShown::RunShown(const StyleChain& chain, pugi::xml_node rpr, const PropLevel& para_inherited)
    : paragraph_(&para_inherited) {
  std::optional<std::string_view> run_style;
  for (pugi::xml_node c = rpr.first_child(); c; c = c.next_sibling()) {
    if (!fonts_ && dx::is(c, WR + "rFonts")) {
      fonts_ = c;
    } else if (!sz_ && dx::is(c, WR + "sz")) {
      sz_ = c;
    } else if (!b_ && dx::is(c, WR + "b")) {
      b_ = c;
    } else if (!run_style && dx::is(c, WR + "rStyle")) {
      run_style = dx::attr(c, WR + "val");
    }
  }
  // Stays null for an id the chain lacks; get() then goes straight to the paragraph's level.
  if (run_style) character_ = chain.character_level(*run_style);
}

// Meant for run groups only: any group other than size and bold is looked for in the w:rFonts.
Shown RunShown::get(Prop prop) const {
  Shown out;
  const pugi::xml_node el = prop == Prop::size ? sz_ : prop == Prop::bold ? b_ : fonts_;
  // A run's own font name comes back as written, alternates included; only styles and defaults are
  // cut to the first family.
  out.own_ = group_of(el, prop);
  if (out.own_) return out;
  const std::size_t g = static_cast<std::size_t>(prop);
  if (character_ != nullptr && (*character_)[g].stated) {
    out.inherited_ = &(*character_)[g];
  } else if ((*paragraph_)[g].stated) {
    out.inherited_ = &(*paragraph_)[g];
  }
  return out;
}

bool StyleChain::indents(std::optional<std::string_view> style_id) const {
  // The null w:pPr leaves the chain alone to decide, and a group that no level states counts as no
  // indent.
  return shows_indent(paragraph(Prop::first_line, pugi::xml_node(), style_id)).value_or(false);
}

bool StyleChain::bold(std::optional<std::string_view> para_style,
                      std::optional<std::string_view> run_style) const {
  if (run_style) {
    if (const PropLevel* level = character_level(*run_style)) {
      const PropGroup& b = (*level)[static_cast<std::size_t>(Prop::bold)];
      // A stated "off" decides as well: a character style with w:b w:val="0" is not bold inside a
      // bold paragraph style.
      if (b.stated) return is_on(b.attrs[0]);
    }
  }
  const PropGroup& b = inherited(para_style)[static_cast<std::size_t>(Prop::bold)];
  // `stated` is tested first because is_on() takes a missing value for bold.
  return b.stated && is_on(b.attrs[0]);
}

}  // namespace dvn::headings_fix
