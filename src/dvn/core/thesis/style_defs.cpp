#include "dvn/core/thesis/style_defs.hpp"

#include <set>
#include <stdexcept>
#include <utility>

#include <pugixml.hpp>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/base/soft_fail.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/theme_fonts.hpp"
#include "dvn/core/profile/profile_file.hpp"
#include "dvn/core/thesis/alignment.hpp"
#include "dvn/core/thesis/first_line_indent.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::thesis {

namespace dx = docxutils;
using dx::WR;
using profile::Json;

namespace {

// A profile text in a message, cut short: a hand-edited profile may hold
// anything.
std::string shown(std::string_view s) {
  constexpr std::size_t limit = 60;
  if (base::cp_length(s) <= limit) return "\"" + std::string(s) + "\"";
  return "\"" + std::string(base::cp_prefix(s, limit)) + "…\"";
}

// The number of element children of the document node.
std::size_t top_elements(const dx::XmlDocument& doc) {
  std::size_t n = 0;
  for (pugi::xml_node node : doc.pugi().children()) {
    if (node.type() == pugi::node_element) ++n;
  }
  return n;
}

// The requirement of heading `level` in the profile's `levels` (the empty
// key without a level); empty when there is none.
profile::LevelSpec level_requirement(const profile::FormatProfile& prof,
                                     const std::optional<std::int64_t>& level) {
  const Json* levels = base::json_get(prof.json(), "levels");
  if (levels == nullptr) return {};
  const Json* spec = base::json_get(*levels, level ? std::to_string(*level) : std::string());
  return spec == nullptr ? profile::LevelSpec() : profile::LevelSpec(*spec);
}

// `defs` with `id` set to `xml`: an id already there keeps its place.
void set_def(StyleDefs& defs, std::string id, std::string xml) {
  for (StyleDef& d : defs) {
    if (d.style_id == id) {
      d.xml = std::move(xml);
      return;
    }
  }
  defs.push_back(StyleDef{std::move(id), std::move(xml)});
}

// The first w:style child of `styles_root` with w:styleId `id`, or null.
pugi::xml_node first_style(pugi::xml_node styles_root, std::string_view id) {
  for (pugi::xml_node s : dx::children(styles_root, WR + "style")) {
    if (dx::attr(s, WR + "styleId") == id) return s;
  }
  return {};
}

// The copy of a definition in the thesis's styles part gets the numbering
// of the thesis style, own or inherited, or none.
void keep_thesis_numbering(pugi::xml_node copy, const dx::StyleNumbering& numbering) {
  if (pugi::xml_node ppr = dx::child(copy, WR + "pPr")) dx::remove_children(ppr, WR + "numPr");
  if (!numbering.num_id) return;
  const pugi::xml_node num_pr = dx::get_or_add(dx::get_or_add(copy, WR + "pPr"), WR + "numPr");
  if (numbering.ilvl) {
    dx::set_attr(dx::get_or_add(num_pr, WR + "ilvl"), WR + "val", std::to_string(*numbering.ilvl));
  }
  dx::set_attr(dx::get_or_add(num_pr, WR + "numId"), WR + "val", *numbering.num_id);
}

// The id that the reference `name` (w:basedOn or w:next) of a style names,
// or nullopt without one.
std::optional<std::string_view> reference(pugi::xml_node style, const dx::QName& name) {
  return dx::attr(dx::child(style, name), WR + "val");
}

// The copy's reference `name` made to name a style of the thesis. The ids
// of two documents agree only by chance: 「a」 is Normal in one and a
// numbered reference-list style in another, whose numbers every heading
// based on it would show. The id stays when it names one of `defs`, or
// when the thesis's own style that the copy replaces names it too (a
// thesis written from the template shares its ids); otherwise the
// reference names `fallback`, the thesis's default paragraph style, and is
// taken out when there is none (or when a style would be based on itself).
void adopt_reference(pugi::xml_node copy, const dx::QName& name, pugi::xml_node replaced,
                     const StyleDefs& defs, const std::optional<std::string>& fallback) {
  const std::optional<std::string_view> id = reference(copy, name);
  if (!id) return;
  if (find_style_def(defs, *id) != nullptr) return;
  if (replaced && dx::attr(replaced, WR + "type") == "paragraph" && reference(replaced, name) == id)
    return;
  const bool self =
      fallback && name.local == "basedOn" && dx::attr(copy, WR + "styleId") == *fallback;
  if (fallback && !self) {
    dx::set_attr(dx::child(copy, name), WR + "val", *fallback);
  } else {
    dx::remove_children(copy, name);
  }
}

// The copy's w:link, the character style that Word pairs with a paragraph
// style, names a style of the template that is not copied: it stays only
// where the thesis's own style that the copy replaces links the same id (a
// thesis written from the template shares its ids), else it goes.
void keep_link_if_shared(pugi::xml_node copy, pugi::xml_node replaced) {
  const std::optional<std::string_view> id = reference(copy, WR + "link");
  if (!id) return;
  if (replaced && reference(replaced, WR + "link") == id) return;
  dx::remove_children(copy, WR + "link");
}

// The definition with every font of its w:rFonts elements that names
// alternates (「宋体;SimSun」, as a template converted from .doc by
// LibreOffice has them) set to its first family; `xml` unchanged when
// none does. Throws docxutils::XmlError when `xml` does not parse.
std::string fonts_as_families(std::string_view xml) {
  dx::XmlDocument doc = dx::parse_xml(xml, "style definition");
  return fonts_to_first_families(doc.root()) ? dx::serialize(doc.root()) : std::string(xml);
}

// The definition of `entry` prepared for the profile's requirements, or
// nullopt when it cannot be: not a single w:style of its id, or an outline
// level beyond 0 to 9.
std::optional<std::string> prepared_text(const profile::FormatProfile& prof,
                                         const profile::HeadingStyleEntry& entry) {
  try {
    parse_style_def(entry.style_id, *entry.xml);
    std::string text = fonts_as_families(*entry.xml);
    if (entry.outline_level) text = inject_outline(text, *entry.outline_level);
    return with_stated_indent(text, asks_no_indent(level_requirement(prof, entry.level)));
  } catch (const base::InputError&) {
    // A definition of the profile that cannot be used is left out.
  }
  return std::nullopt;
}

}  // namespace

bool asks_no_indent(const profile::LevelSpec& spec) {
  return spec.indent_type() == "none" || spec.indent_chars() == 0.0;
}

const std::string* find_style_def(const StyleDefs& defs, std::string_view style_id) noexcept {
  for (const StyleDef& d : defs) {
    if (d.style_id == style_id) return &d.xml;
  }
  return nullptr;
}

std::map<std::int64_t, std::string> style_map_from_profile(const profile::FormatProfile& prof) {
  std::map<std::int64_t, std::string> out;
  const Json* styles = base::json_get(prof.json(), "headingStyles");
  if (styles == nullptr || !styles->is_object()) return out;
  for (const auto& [key, value] : styles->items()) {
    std::optional<profile::HeadingStyleEntry> entry = profile::HeadingStyleEntry::from_json(value);
    if (!entry || entry->style_id.empty()) continue;
    const std::optional<std::int64_t> level = base::py_int(key);
    if (!level) {
      throw profile::ProfileError("headingStyles: the level " + shown(key) + " is no whole number");
    }
    out[*level] = std::move(entry->style_id);
  }
  return out;
}

dx::XmlDocument parse_style_def(std::string_view style_id, std::string_view xml) {
  dx::XmlDocument doc = dx::parse_xml(xml, "the definition of style " + shown(style_id));
  const pugi::xml_node root = doc.root();
  if (top_elements(doc) != 1 || !dx::is(root, WR + "style")) {
    throw profile::ProfileError("the definition of style " + shown(style_id) +
                                " is no single w:style element");
  }
  if (dx::attr(root, WR + "styleId") != style_id) {
    throw profile::ProfileError("the definition of style " + shown(style_id) +
                                " defines another style id");
  }
  return doc;
}

StyleDefs prepare_style_defs(const profile::FormatProfile& prof, base::Notices& notices) {
  StyleDefs defs;
  const Json* styles = base::json_get(prof.json(), "headingStyles");
  if (styles == nullptr || !styles->is_object()) return defs;
  for (const auto& [key, value] : styles->items()) {
    std::optional<profile::HeadingStyleEntry> entry = profile::HeadingStyleEntry::from_json(value);
    if (!entry || entry->style_id.empty() || !entry->xml || entry->xml->empty()) continue;
    std::optional<std::string> text = prepared_text(prof, *entry);
    if (!text) {
      notices.push_back(
          {base::Notice::Kind::step_skipped, std::string(STYLE_DEFS_SKIPPED) + entry->style_id});
      continue;
    }
    set_def(defs, std::move(entry->style_id), std::move(*text));
  }
  return defs;
}

PlacedStyleDefs place_style_defs(const StyleDefs& school, const dx::StyleMap& thesis) {
  PlacedStyleDefs out;
  // The ids given so far, by the key of their style's name.
  std::map<std::string, std::string, std::less<>> by_name;
  std::set<std::string, std::less<>> given;
  std::vector<dx::XmlDocument> docs;
  for (const StyleDef& d : school) {
    dx::XmlDocument doc = parse_style_def(d.style_id, d.xml);
    const std::string name(
        dx::attr(dx::child(doc.root(), WR + "name"), WR + "val").value_or(std::string_view()));
    const std::string key = dx::style_name_key(name);
    std::optional<std::string> id;
    if (const auto it = by_name.find(key); !key.empty() && it != by_name.end()) {
      id = it->second;
    } else {
      id = dx::style_named(thesis, name);
      if (id && given.contains(*id)) id.reset();
    }
    if (!id) {
      id = dx::free_style_id(d.style_id, [&](std::string_view candidate) {
        return thesis.contains(candidate) || given.contains(candidate);
      });
    }
    if (!key.empty()) by_name.emplace(key, *id);
    given.insert(*id);
    out.copy_ids[d.style_id] = *id;
    docs.push_back(std::move(doc));
  }
  for (std::size_t i = 0; i < school.size(); ++i) {
    const pugi::xml_node style = docs[i].root();
    const std::string& id = out.copy_ids.at(school[i].style_id);
    dx::set_attr(style, WR + "styleId", id);
    for (const dx::QName& name : {WR + "basedOn", WR + "next", WR + "link"}) {
      const pugi::xml_node ref = dx::child(style, name);
      const std::optional<std::string_view> target = dx::attr(ref, WR + "val");
      if (!target) continue;
      const auto placed = out.copy_ids.find(*target);
      if (placed == out.copy_ids.end()) continue;
      // A style based on itself once both take one id is based on nothing.
      if (placed->second == id && name.local == "basedOn") {
        dx::remove(ref);
      } else {
        dx::set_attr(ref, WR + "val", placed->second);
      }
    }
    set_def(out.defs, id, dx::serialize(style));
  }
  return out;
}

std::string inject_outline(std::string_view xml, std::int64_t level) {
  if (level < 0 || level > 9) {
    throw profile::ProfileError("outline level " + std::to_string(level) +
                                " is not one of 0 (body text) to 9");
  }
  dx::XmlDocument doc = dx::parse_xml(xml, "style definition");
  const pugi::xml_node ppr = dx::get_or_add(doc.root(), WR + "pPr");
  dx::remove_children(ppr, WR + "outlineLvl");
  const pugi::xml_node outline = dx::insert_ordered(ppr, WR + "outlineLvl");
  dx::set_attr(outline, WR + "val", std::to_string(level == 0 ? 9 : level - 1));
  return dx::serialize(doc.root());
}

std::string zero_indent_in_style_xml(std::string_view xml) {
  dx::XmlDocument doc = dx::parse_xml(xml, "style definition");
  const pugi::xml_node ppr = dx::get_or_add(doc.root(), WR + "pPr");
  pugi::xml_node ind = dx::child(ppr, WR + "ind");
  // The template's own zero stays as the template wrote it.
  if (ind && ind_indents(ind) == false) return dx::serialize(doc.root());
  if (!ind) ind = dx::insert_ordered(ppr, WR + "ind");
  for (std::string_view name : {"firstLineChars", "firstLine", "hangingChars", "hanging"}) {
    dx::remove_attr(ind, WR + name);
  }
  dx::set_attr(ind, WR + "firstLineChars", "0");
  dx::set_attr(ind, WR + "firstLine", "0");
  return dx::serialize(doc.root());
}

std::string with_stated_indent(std::string_view xml, bool no_indent) {
  if (!no_indent) {
    const dx::XmlDocument doc = dx::parse_xml(xml, "style definition");
    if (dx::child(dx::child(doc.root(), WR + "pPr"), WR + "ind")) return std::string(xml);
  }
  return zero_indent_in_style_xml(xml);
}

std::string inject_style_defs(const dx::Package& package, const StyleDefs& defs) {
  std::optional<dx::XmlDocument> styles = dx::read_part_xml(package.archive(), dx::STYLES_PART);
  if (!styles) {
    throw dx::ZipError("ZIP archive " + base::quoted(package.path()) + ": no entry \"" +
                       std::string(dx::STYLES_PART) + "\" to add the template's styles to");
  }
  const pugi::xml_node root = styles->root();
  // The thesis's styles that the definitions replace, found before any
  // definition is added (a second definition of one id would find a style
  // already removed).
  // Their numbering too, read through their base styles while those are
  // still the thesis's.
  std::vector<pugi::xml_node> replaced;
  std::vector<dx::StyleNumbering> numbering;
  for (const StyleDef& d : defs) {
    if (find_style_def(defs, d.style_id) != &d.xml) {
      throw profile::ProfileError("the template's style " + shown(d.style_id) +
                                  " is defined twice");
    }
    replaced.push_back(first_style(root, d.style_id));
    numbering.push_back(dx::style_numbering(root, replaced.back()));
  }
  const std::string default_style = dx::style_map_from(root).default_paragraph_style();
  const std::optional<std::string> normal =
      default_style.empty() ? std::nullopt : std::optional<std::string>(default_style);

  for (std::size_t i = 0; i < defs.size(); ++i) {
    const dx::XmlDocument def = parse_style_def(defs[i].style_id, defs[i].xml);
    const pugi::xml_node copy = dx::move_into(dx::import_element(root, def.root()), root);
    // Its children as the schema orders them, whatever program wrote the
    // template.
    for (const pugi::xml_node node :
         {copy, dx::child(copy, WR + "pPr"), dx::child(copy, WR + "rPr")}) {
      if (node) dx::put_in_declared_order(node);
    }
    keep_thesis_numbering(copy, numbering[i]);
    for (const dx::QName& name : {WR + "basedOn", WR + "next"}) {
      adopt_reference(copy, name, replaced[i], defs, normal);
    }
    keep_link_if_shared(copy, replaced[i]);
    if (replaced[i]) dx::remove(replaced[i]);
  }
  return dx::to_doc_xml(root);
}

std::optional<profile::LevelSpec> style_xml_to_hspec(std::string_view xml) {
  if (xml.empty()) return std::nullopt;
  dx::XmlDocument doc;
  try {
    doc = dx::parse_xml(xml, "style definition");
  } catch (const dx::XmlError&) {
    return std::nullopt;
  }
  profile::LevelSpec spec;
  const pugi::xml_node style = doc.root();
  if (const pugi::xml_node rpr = dx::child(style, WR + "rPr")) {
    if (const pugi::xml_node fonts = dx::child(rpr, WR + "rFonts")) {
      const std::string_view east = dx::attr(fonts, WR + "eastAsia").value_or("");
      if (!east.empty()) spec.set("zh_font", std::string(east));
      std::string_view latin = dx::attr(fonts, WR + "ascii").value_or("");
      if (latin.empty()) latin = dx::attr(fonts, WR + "hAnsi").value_or("");
      if (std::optional<std::string> en = normalize_en_font(latin); en && !en->empty()) {
        spec.set("en_font", std::move(*en));
      }
    }
    const std::string_view sz = dx::attr(dx::child(rpr, WR + "sz"), WR + "val").value_or("");
    if (!sz.empty()) {
      if (std::optional<std::int64_t> half_points = base::py_int(sz)) spec.set("sz", *half_points);
    }
    if (const pugi::xml_node bold = dx::child(rpr, WR + "b")) {
      const std::optional<std::string_view> val = dx::attr(bold, WR + "val");
      if (!val || (*val != "false" && *val != "0" && *val != "off")) spec.set("bold", true);
    }
  }
  const std::string_view jc =
      dx::attr(dx::child(dx::child(style, WR + "pPr"), WR + "jc"), WR + "val").value_or("");
  if (!jc.empty()) spec.set("align", std::string(align(jc)));
  if (spec.empty()) return std::nullopt;
  return spec;
}

dx::StyleMap output_styles(const dx::Package& package, const StyleDefs& defs) {
  dx::StyleMap styles;
  try {
    const dx::XmlDocument written =
        dx::parse_xml(inject_style_defs(package, defs), dx::STYLES_PART);
    styles = dx::style_map_from(written.root());
  } catch (const base::InputError&) {
    // The fix writes the thesis's own styles part then.
    styles = dx::style_map_or_empty(package);
  }
  styles.set_theme(dx::theme_fonts(package));
  return styles;
}

}  // namespace dvn::thesis
