#include "dvn/core/format_profile/extract.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "dvn/base/ordered_map.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_profile/template_specs.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/thesis/builtin_heading.hpp"
#include "dvn/core/thesis/contents_line.hpp"
#include "dvn/core/thesis/fonts.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_profile {

namespace {

using base::Json;
using base::Slot;
using docxutils::ParagraphRecord;
using docxutils::StyleEntry;
using docxutils::StyleMap;
using profile::ExtractedProfile;
using profile::FormatProfile;
using profile::HeadingStyleEntry;
using profile::LevelSpec;
using profile::make_spec_section;
using profile::make_tables_verdict;
using profile::StyleDefRecord;

constexpr std::array<std::string_view, 3> LEVEL_KEYS = {"1", "2", "3"};
constexpr std::array<std::string_view, 3> HEADING_CATS = {"h1", "h2", "h3"};

// The value of a slot, or the empty text when it is absent or null.
std::string slot_text(const Slot<std::string>& slot) { return slot.value_or(std::string()); }

// The Chinese font a style names (its East-Asian font, else its ASCII font
// when that is a CJK font), or the empty text.
std::string style_font(const StyleEntry& entry) {
  return thesis::chinese_font(entry.rPr).value_or(std::string());
}

bool search(const base::Regex& pattern, std::string_view text) {
  if (text.empty()) return false;
  try {
    return pattern.search(text).has_value();
  } catch (const base::RegexError&) {
    // The patterns here cannot backtrack; a search the matcher still gives
    // up on (an absurdly long name) finds nothing.
    return false;
  }
}

// --- the styles part -------------------------------------------------------

// The template's style map, for each style whether it is a paragraph
// style (w:type "paragraph", or no type at all), and the default paragraph
// style, which every paragraph without a w:pStyle uses: the first paragraph
// style marked w:default, else "Normal". A later style of a repeated id
// replaces the earlier one, as in the map.
struct TemplateStyles {
  StyleMap map;
  std::unordered_map<std::string, bool> paragraph_kind;
  bool null_key_paragraph = true;
  std::string default_paragraph_style = "Normal";

  bool is_paragraph_style(const StyleMap::Key& key) const {
    if (!key) return null_key_paragraph;
    const auto it = paragraph_kind.find(*key);
    return it == paragraph_kind.end() || it->second;
  }
};

TemplateStyles read_template_styles(const docxutils::Package& package) {
  TemplateStyles out;
  const docxutils::XmlDocument* part = package.styles();
  if (part == nullptr) return out;
  const pugi::xml_node root = part->root();
  out.map = docxutils::style_map_from(root);
  bool default_found = false;
  for (pugi::xml_node s = root.child("w:style"); s; s = s.next_sibling("w:style")) {
    const pugi::xml_attribute type = s.attribute("w:type");
    const bool paragraph =
        !type || type.value()[0] == '\0' || std::string_view(type.value()) == "paragraph";
    const pugi::xml_attribute id = s.attribute("w:styleId");
    if (id) {
      out.paragraph_kind[id.value()] = paragraph;
    } else {
      out.null_key_paragraph = paragraph;
    }
    const std::string_view is_default = s.attribute("w:default").value();
    if (paragraph && id && !default_found &&
        (is_default == "1" || is_default == "true" || is_default == "on")) {
      out.default_paragraph_style = id.value();
      default_found = true;
    }
  }
  return out;
}

// --- style definition records ----------------------------------------------

// A StyleDefRecord together with whether its style had no id (written as
// null, as the style map keys it).
struct StyleRecord {
  StyleDefRecord record;
  bool null_id = false;

  Json to_json(const LevelSpec& level) const {
    Json out = record.to_json(level);
    if (null_id) out[profile::key::STYLE_ID] = nullptr;
    return out;
  }
};

StyleRecord style_record(const StyleMap::Key& sid, const std::string& name,
                         const StyleEntry& entry) {
  StyleRecord out;
  out.record.style_id = sid.value_or(std::string());
  out.null_id = !sid;
  out.record.name = name;
  out.record.font = style_font(entry);
  out.record.size = slot_text(entry.rPr.sz);
  out.record.first_line_chars = slot_text(entry.pPr.firstLineChars);
  out.record.line = slot_text(entry.pPr.line);
  return out;
}

// Word's built-in heading style of level 1, 2 or 3.
bool is_builtin_heading_1_to_3(std::string_view sid, const StyleEntry* entry) {
  const std::optional<int> level = thesis::builtin_heading_level(sid, entry);
  return level && *level >= 1 && *level <= 3;
}

bool names_heading_level(std::string_view sid, const StyleEntry& entry) {
  static const base::Regex numbered(R"(标题\s*+\d)");
  return is_builtin_heading_1_to_3(sid, &entry) ||
         search(numbered, entry.name.value_or(std::string()));
}

// The body record among the styles that pass the body-style test (in
// style-map order): the one the template's paragraphs use most (ties to
// the later style), since a template's styles part often holds body-named
// styles that no paragraph uses; when no paragraph uses any of them, the
// last one. A paragraph without a paragraph style uses `default_style`.
std::optional<StyleRecord> choose_body(const std::vector<StyleRecord>& candidates,
                                       const std::vector<ParagraphRecord>& records,
                                       std::string_view default_style) {
  if (candidates.empty()) return std::nullopt;
  std::unordered_map<std::string_view, std::size_t> uses;
  for (const ParagraphRecord& record : records) {
    ++uses[record.style && !record.style->empty() ? std::string_view(*record.style)
                                                  : default_style];
  }
  std::size_t best = candidates.size() - 1;
  std::size_t best_uses = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i].null_id) continue;
    const auto it = uses.find(candidates[i].record.style_id);
    if (it != uses.end() && it->second >= best_uses) {
      best = i;
      best_uses = it->second;
    }
  }
  return candidates[best];
}

// A JSON map's entry as a LevelSpec (the empty map when missing or no map).
LevelSpec level_of(const Json& map, std::string_view key) {
  const Json* value = base::json_get(map, key);
  return value != nullptr ? LevelSpec(*value) : LevelSpec();
}

// --- counting heading styles -----------------------------------------------

}  // namespace

// --- public ------------------------------------------------------------------

Json build_spec(const thesis::CommentSpecs& comment_specs) {
  const Json page = comment_specs.page ? comment_specs.page->to_json() : Json(nullptr);
  return make_spec_section(comment_specs.count, page, comment_specs.cats);
}

bool is_heading_style_id(std::string_view sid, const StyleEntry* info) {
  static const base::Regex heading("heading|标题", {.ignore_case = true});
  const std::string_view name = info != nullptr && info->name ? *info->name : std::string_view();
  return search(heading, name) || is_builtin_heading_1_to_3(sid, info);
}

HeadingStyleMap heading_style_map(const std::filesystem::path& path, const StyleMap& styles,
                                  const docxutils::LoadedDocx& loaded) {
  return detail::heading_style_map(docxutils::Package(path), styles,
                                   docxutils::paragraphs(loaded.root()));
}

namespace detail {

HeadingStyleMap heading_style_map(const docxutils::Package& package, const StyleMap& styles,
                                  const std::vector<ParagraphRecord>& records) {
  // Paragraphs per style id, in the order in which ids were first counted.
  std::array<base::OrderedCounter<std::string>, 3> counters;
  // A contents entry repeats a heading's text in a contents style: its role
  // is no heading.
  const thesis::ThesisRoles roles =
      thesis::paragraph_roles(records, styles, thesis::Variant::profile);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ParagraphRecord& record = records[i];
    const thesis::ParagraphRole& role = roles.paragraphs[i];
    if (!record.style || record.style->empty()) continue;
    if (role.role != thesis::Role::heading || role.level < 1 || role.level > 3) continue;
    counters[static_cast<std::size_t>(role.level - 1)].add(*record.style);
  }

  HeadingStyleMap out;
  for (std::size_t i = 0; i < counters.size(); ++i) {
    if (counters[i].empty()) continue;
    // The most counted id; on a tie, the first counted.
    const std::string sid = counters[i].most_common(1).front().first;
    const StyleEntry* entry = styles.find(sid);
    if (!is_heading_style_id(sid, entry)) continue;
    HeadingStyleEntry hs;
    hs.level = static_cast<std::int64_t>(i + 1);
    hs.style_id = sid;
    hs.name = entry != nullptr && entry->name && !entry->name->empty() ? *entry->name : sid;
    hs.font = entry != nullptr ? style_font(*entry) : std::string();
    hs.size = entry != nullptr ? slot_text(entry->rPr.sz) : std::string();
    hs.xml = docxutils::style_xml(package, sid);
    out.emplace(std::string(LEVEL_KEYS[i]), std::move(hs));
  }
  return out;
}

std::vector<std::string> ref_examples(const std::vector<ParagraphRecord>& records,
                                      const StyleMap& styles) {
  static const base::Regex entry_number(R"(\[\d++\])");
  std::vector<std::string> out;
  const std::optional<std::size_t> found =
      thesis::paragraph_roles(records, styles, thesis::Variant::profile).reference_heading;
  if (!found) return out;
  const std::size_t start = *found;

  const std::size_t stop = std::min(records.size(), start + REF_EXAMPLE_WINDOW);
  std::string joined;
  for (std::size_t i = start; i < stop; ++i) {
    if (i > start) joined += '\n';
    joined += records[i].text;
  }
  for (std::string_view line : base::splitlines(joined)) {
    line = base::strip(line);
    bool is_entry = false;
    try {
      is_entry = entry_number.match(line).has_value();
    } catch (const base::RegexError&) {
      is_entry = false;
    }
    if (!is_entry) continue;
    out.emplace_back(line);
    if (out.size() == REF_EXAMPLE_MAX) break;
  }
  return out;
}

Json tables_verdict(const docxutils::TableBorders& tables) {
  if (tables.empty()) return make_tables_verdict(std::nullopt);
  // The border map holds only edges that are drawn (not "none" or "nil").
  const docxutils::BorderMap& first = tables.front();
  const bool vertical = first.insideV || first.left || first.right;
  return make_tables_verdict(!vertical && first.top && first.bottom);
}

std::string source_name(std::string_view path) {
  const std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace detail

FormatProfile extract(const std::filesystem::path& path) {
  return extract(docxutils::Package(path));
}

FormatProfile extract(const docxutils::Package& package) {
  // 1. Style records: the heading styles by level and the body style.
  const TemplateStyles template_styles = read_template_styles(package);
  const StyleMap& styles = template_styles.map;
  std::vector<std::pair<std::string, StyleRecord>> headings;
  std::vector<StyleRecord> body_candidates;
  for (const auto& [key, entry] : styles) {
    const std::string sid = key.value_or(std::string());
    const std::string name = entry.name.value_or(std::string());
    if (names_heading_level(sid, entry)) {
      const std::optional<int> level =
          style_level(key ? std::optional<std::string_view>(*key) : std::nullopt,
                      entry.name ? std::optional<std::string_view>(*entry.name) : std::nullopt);
      if (level && *level >= 1 && *level <= 3) {
        const std::string level_key(LEVEL_KEYS[static_cast<std::size_t>(*level - 1)]);
        StyleRecord record = style_record(key, name, entry);
        auto it = std::find_if(headings.begin(), headings.end(),
                               [&](const auto& item) { return item.first == level_key; });
        if (it != headings.end()) {
          it->second = std::move(record);
        } else {
          headings.emplace_back(level_key, std::move(record));
        }
      }
    }
    // Only paragraph styles describe body text: the table style "Normal
    // Table" and the character style "Default Paragraph Font" carry body
    // names too, but not the body text's formatting.
    if (template_styles.is_paragraph_style(key) &&
        (thesis::is_body_style_name(sid) || thesis::is_body_style_name(name))) {
      body_candidates.push_back(style_record(key, name, entry));
    }
  }

  // 2. The document: margins and tables. Its tree is read, never changed,
  // so the one parse serves every later step.
  const pugi::xml_node root = package.document().root();
  const std::vector<ParagraphRecord> records = docxutils::paragraphs(root);
  const std::optional<StyleRecord> body =
      choose_body(body_candidates, records, template_styles.default_paragraph_style);
  Json page = docxutils::to_json(docxutils::margins(root));

  // 3. The verdict on the first table.
  Json tables = detail::tables_verdict(docxutils::tables(root));

  // 4. Sample reference entries.
  std::vector<std::string> ref_example = detail::ref_examples(records, styles);

  // 5. and 6. The comments' requirements, completed from the structural
  // sample pages where the comments left a category open.
  thesis::CommentSpecs comment_specs = thesis::extract_comment_specs(docxutils::comments(package));
  if (!comment_specs.cats.is_object()) comment_specs.cats = Json::object();
  extract_structural_dual_specs(root, comment_specs.cats, &styles);

  // 7. The comment section.
  Json spec = build_spec(comment_specs);
  const Json& cats = spec[profile::key::CATS];

  // 8. and 9. The heading styles the sample headings use, with the level
  // comments laid over them.
  HeadingStyleMap hs = detail::heading_style_map(package, styles, records);
  for (std::size_t i = 0; i < LEVEL_KEYS.size(); ++i) {
    const auto it = hs.find(LEVEL_KEYS[i]);
    if (it == hs.end()) continue;
    const LevelSpec comment = level_of(cats, HEADING_CATS[i]);
    if (!comment.empty()) it->second.apply_comment(comment);
  }

  // 10. Heading levels: the heading style's definition, overlaid by the
  // level comment.
  Json levels = Json::object();
  for (std::size_t i = 0; i < LEVEL_KEYS.size(); ++i) {
    LevelSpec base;
    if (const auto it = hs.find(LEVEL_KEYS[i]); it != hs.end()) {
      base = style_spec(styles.find(it->second.style_id));
    }
    const LevelSpec comment = level_of(cats, HEADING_CATS[i]);
    levels[std::string(LEVEL_KEYS[i])] = merge_specs(&base, &comment).json();
  }

  // 11. Body text: the body style's definition (or Normal's), overlaid by
  // the body comment.
  const std::string body_id =
      body && !body->null_id && !body->record.style_id.empty() ? body->record.style_id : "Normal";
  const LevelSpec body_base = style_spec(styles.find(body_id));
  const LevelSpec body_comment = level_of(cats, profile::category::BODY);
  levels[profile::category::BODY] = merge_specs(&body_base, &body_comment).json();

  // 12. Every other category, as the comments or the sample pages gave it.
  for (const auto& [key, value] : cats.items()) {
    if (key == profile::category::BODY || key == profile::category::H1 ||
        key == profile::category::H2 || key == profile::category::H3) {
      continue;
    }
    levels[key] = value;
  }

  // 13. Back-fill of the style records from their level entries, and 14.
  // the profile.
  ExtractedProfile parts;
  parts.source = base::repair_utf8(detail::source_name(base::path_utf8(package.path())));
  for (const auto& [level_key, record] : headings) {
    parts.headings[level_key] = record.to_json(level_of(levels, level_key));
  }
  for (const auto& [level_key, entry] : hs) {
    parts.heading_styles[level_key] = entry.to_json(level_of(levels, level_key));
  }
  parts.body = body ? body->to_json(level_of(levels, profile::category::BODY)) : Json(nullptr);
  parts.levels = std::move(levels);
  parts.page = std::move(page);
  parts.tables = std::move(tables);
  parts.ref_example = std::move(ref_example);
  parts.spec = std::move(spec);
  parts.comment_count = comment_specs.count;
  return FormatProfile::from_parts(std::move(parts));
}

}  // namespace dvn::format_profile
