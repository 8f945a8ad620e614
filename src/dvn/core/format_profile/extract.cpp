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
#include "dvn/core/docxutils/document_reading.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_profile/shown_format.hpp"
#include "dvn/core/format_profile/style_choice.hpp"
#include "dvn/core/format_profile/template_paragraphs.hpp"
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

// --- the styles part -------------------------------------------------------

// The template's style map, and whether a style without an id is a
// paragraph style (the map finds styles by id only).
struct TemplateStyles {
  StyleMap map;
  bool null_key_paragraph = true;

  bool is_paragraph_style(const StyleMap::Key& key) const {
    return key ? map.is_paragraph_style(*key) : null_key_paragraph;
  }
};

TemplateStyles read_template_styles(const docxutils::Package& package) {
  TemplateStyles out;
  const docxutils::XmlDocument* part = package.styles();
  if (part == nullptr) return out;
  const pugi::xml_node root = part->root();
  out.map = docxutils::style_map_from(root);
  for (pugi::xml_node s = root.child("w:style"); s; s = s.next_sibling("w:style")) {
    if (s.attribute("w:styleId")) continue;
    const pugi::xml_attribute type = s.attribute("w:type");
    out.null_key_paragraph =
        !type || type.value()[0] == '\0' || std::string_view(type.value()) == "paragraph";
  }
  return out;
}

// The requirement of the style `sid`: its own definition, each kind
// of value it does not state taken from its base styles, nearest first,
// and then from the document defaults, as Word shows its paragraphs.
LevelSpec inherited_style_spec(const StyleMap& styles, const docxutils::Package& package,
                               const std::string& sid) {
  LevelSpec out = style_spec(styles.find(sid));
  const std::vector<const StyleEntry*> chain = docxutils::based_on_chain(styles, sid);
  for (std::size_t i = 1; i < chain.size(); ++i) {
    out = with_missing_kinds(out, style_spec(chain[i]));
  }
  if (const docxutils::XmlDocument* part = package.styles()) {
    const pugi::xml_node defaults = part->root().child("w:docDefaults");
    StyleEntry doc_defaults;
    doc_defaults.rPr = docxutils::rpr_to_dict(defaults.child("w:rPrDefault").child("w:rPr"));
    doc_defaults.pPr = docxutils::ppr_to_dict(defaults.child("w:pPrDefault").child("w:pPr"));
    out = with_missing_kinds(out, style_spec(doc_defaults));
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

// The heading style entry of `level` for the style `sid`, before any
// comment is laid over it.
HeadingStyleEntry heading_style_entry(const docxutils::Package& package, const StyleMap& styles,
                                      std::size_t level, const std::string& sid) {
  const StyleEntry* entry = styles.find(sid);
  HeadingStyleEntry hs;
  hs.level = static_cast<std::int64_t>(level);
  hs.style_id = sid;
  hs.name = entry != nullptr && entry->name && !entry->name->empty() ? *entry->name : sid;
  hs.font = entry != nullptr ? style_font(*entry) : std::string();
  hs.size = entry != nullptr ? slot_text(entry->rPr.sz) : std::string();
  hs.xml = docxutils::style_xml(package, sid);
  return hs;
}

// A JSON map's entry as a LevelSpec (the empty map when missing or no map).
LevelSpec level_of(const Json& map, std::string_view key) {
  const Json* value = base::json_get(map, key);
  return value != nullptr ? LevelSpec(*value) : LevelSpec();
}

// --- the paragraphs of each role ---------------------------------------------

// The caption categories, whose requirements the template's captions show.
constexpr std::array<std::string_view, 4> CAPTION_CATS = {"figure", "table", "figure_note",
                                                          "table_note"};

bool is_open_category(const Json& cats, std::string_view key) {
  const Json* value = base::json_get(cats, key);
  return value == nullptr || value->is_null() || (value->is_object() && value->empty());
}

// The template's paragraphs of the category `key`, as the common reading
// gives them roles: a structural title ("abstract_title"), the prose of an
// abstract or acknowledgement page, a caption; the entries of the
// reference list as `list_roles` (the fix's reading) finds the list, not
// a section titled 参考文献 before it. Empty for a category whose
// paragraphs the reading does not tell (a keywords line's words; the
// reference heading, which is the one the list's scan found).
std::vector<std::size_t> role_samples(const TemplateParagraphs& paragraphs,
                                      const thesis::ThesisRoles& list_roles, std::string_view key) {
  constexpr std::string_view title_suffix = "_title";
  std::vector<std::size_t> out;
  const bool title = key.ends_with(title_suffix) && key != profile::category::REFERENCE_HEADING;
  const std::string_view cat = title ? key.substr(0, key.size() - title_suffix.size()) : key;
  const bool caption =
      std::find(CAPTION_CATS.begin(), CAPTION_CATS.end(), key) != CAPTION_CATS.end();
  const bool page = key == "abstract" || key == "en_abstract" || key == "ack";
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (!paragraphs.has_text(i)) continue;
    const thesis::ParagraphRole& role = paragraphs.role(i);
    bool of_key = false;
    if (title) {
      of_key = role.role == thesis::Role::structural_title && role.category == cat;
    } else if (key == "reference") {
      of_key = list_roles.reference_heading && i > *list_roles.reference_heading &&
               i < list_roles.reference_end.value_or(list_roles.paragraphs.size()) &&
               list_roles.paragraphs[i].role == thesis::Role::reference_entry;
    } else if (caption) {
      of_key = role.role == thesis::Role::caption && role.category == key;
    } else if (page) {
      of_key = thesis::is_prose(role.role) && role.page == key;
    }
    if (of_key) out.push_back(i);
  }
  return out;
}

// The headings of `level` (1 to 3): a heading in Word's built-in heading
// style of a level is of that level, as the fix reads it; cover lines and
// titles in a heading style are no headings.
std::vector<std::size_t> heading_samples(const TemplateParagraphs& paragraphs,
                                         const StyleMap& styles, int level) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (!paragraphs.is_heading(i) || !paragraphs.has_text(i)) continue;
    const std::optional<int> named = thesis::builtin_heading_level(paragraphs.style_of(i), styles);
    if ((named && *named >= 1 ? *named : paragraphs.role(i).level) == level) out.push_back(i);
  }
  return out;
}

// The style of a role: `chosen` when it is not empty (a heading level's
// heading style), else the one that most of the paragraphs `samples` are
// in (the first met on a tie). A role whose paragraphs disagree keeps the
// value of this style.
std::string role_style(const TemplateParagraphs& paragraphs,
                       const std::vector<std::size_t>& samples, const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  base::OrderedCounter<std::string> counter;
  for (std::size_t i : samples) counter.add(paragraphs.style_of(i));
  if (counter.empty()) return chosen;
  return counter.most_common(1).front().first;
}

// --- counting heading styles -----------------------------------------------

}  // namespace

// --- public ------------------------------------------------------------------

bool gives_requirements(const thesis::CommentSpecs& comment_specs) {
  if (comment_specs.page && !comment_specs.page->to_json().empty()) return true;
  if (!comment_specs.cats.is_object()) return false;
  for (const auto& [key, value] : comment_specs.cats.items()) {
    if (value.is_object() && !value.empty()) return true;
  }
  return false;
}

Json build_spec(const thesis::CommentSpecs& comment_specs, bool from_comments) {
  const Json page = comment_specs.page ? comment_specs.page->to_json() : Json(nullptr);
  Json spec = make_spec_section(
      comment_specs.count, page, comment_specs.cats,
      from_comments ? profile::SpecSource::comments : profile::SpecSource::styles);
  if (!comment_specs.disputes.empty()) spec[profile::key::DISPUTES] = comment_specs.disputes_json();
  return spec;
}

bool is_heading_style_id(std::string_view sid, const StyleEntry* info) {
  static const base::Regex heading("heading|标题", {.ignore_case = true});
  const std::string_view name = info != nullptr && info->name ? *info->name : std::string_view();
  // The pattern cannot backtrack; a search the matcher still gives up on
  // (an absurdly long name) finds nothing.
  return heading.try_search(name) || is_builtin_heading_1_to_3(sid, info);
}

HeadingStyleMap heading_style_map(const std::filesystem::path& path, const StyleMap& styles,
                                  const docxutils::LoadedDocx& loaded) {
  return detail::heading_style_map(docxutils::Package(path), styles,
                                   docxutils::paragraphs(loaded.root()));
}

namespace detail {

HeadingStyleMap heading_style_map(const docxutils::Package& package, const StyleMap& styles,
                                  const std::vector<ParagraphRecord>& records) {
  return heading_style_map(package, styles, records,
                           thesis::paragraph_roles(records, styles, thesis::Variant::profile));
}

HeadingStyleMap heading_style_map(const docxutils::Package& package, const StyleMap& styles,
                                  const std::vector<ParagraphRecord>& records,
                                  const thesis::ThesisRoles& roles) {
  // Paragraphs per style id, in the order in which ids were first counted.
  // A contents entry repeats a heading's text in a contents style: its role
  // is no heading.
  std::array<base::OrderedCounter<std::string>, 3> counters;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ParagraphRecord& record = records[i];
    const thesis::ParagraphRole& role = roles.paragraphs[i];
    if (!record.style || record.style->empty() || role.role != thesis::Role::heading) continue;
    const std::optional<int> named = thesis::builtin_heading_level(*record.style, styles);
    const int level = named && *named >= 1 ? *named : role.level;
    if (level < 1 || level > 3) continue;
    counters[static_cast<std::size_t>(level - 1)].add(*record.style);
  }

  HeadingStyleMap out;
  for (std::size_t i = 0; i < counters.size(); ++i) {
    if (counters[i].empty()) continue;
    // The most counted id; on a tie, the first counted.
    const std::string sid = counters[i].most_common(1).front().first;
    if (!is_heading_style_id(sid, styles.find(sid))) continue;
    HeadingStyleEntry hs = heading_style_entry(package, styles, i + 1, sid);
    out.emplace(std::string(LEVEL_KEYS[i]), std::move(hs));
  }
  return out;
}

std::vector<std::string> ref_examples(const std::vector<ParagraphRecord>& records,
                                      const StyleMap& styles) {
  return ref_examples(records, thesis::paragraph_roles(records, styles, thesis::Variant::profile));
}

std::vector<std::string> ref_examples(const std::vector<ParagraphRecord>& records,
                                      const thesis::ThesisRoles& roles) {
  static const base::Regex entry_number(R"(\[\d++\])");
  std::vector<std::string> out;
  const std::optional<std::size_t> found = roles.reference_heading;
  if (!found) return out;
  const std::size_t start = *found;

  // The list's own entries: the window ends where the list does, when the
  // reading found its end.
  const std::size_t stop = std::min(
      {records.size(), start + REF_EXAMPLE_WINDOW, roles.reference_end.value_or(records.size())});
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
  const TemplateStyles template_styles = read_template_styles(package);
  const StyleMap& styles = template_styles.map;
  // The document's tree is read, never changed, so the one parse serves
  // every step.
  const pugi::xml_node root = package.document().root();
  // One walk reads the records and the scan of the template's paragraphs.
  docxutils::DocumentReading reading = docxutils::read_document(root);
  const std::vector<ParagraphRecord>& records = reading.records;
  // The profile's reading of the records serves the sample headings, the
  // reference examples and the structural pages; the common reading of the
  // template's paragraphs, the choice of its styles.
  const thesis::ThesisRoles profile_roles =
      thesis::paragraph_roles(records, styles, thesis::Variant::profile);
  const TemplateParagraphs paragraphs(std::move(reading.scan), styles);

  // 1. Style records: the heading style of each level and the body style,
  // paragraph styles only.
  std::vector<std::pair<std::string, StyleRecord>> headings;
  for (std::size_t i = 0; i < LEVEL_KEYS.size(); ++i) {
    const std::optional<std::string> sid =
        heading_record_style(static_cast<int>(i + 1), styles, paragraphs);
    if (!sid) continue;
    const StyleEntry& entry = *styles.find(*sid);
    headings.emplace_back(std::string(LEVEL_KEYS[i]),
                          style_record(*sid, entry.name.value_or(std::string()), entry));
  }
  std::vector<StyleRecord> body_candidates;
  std::vector<std::string> body_ids;
  for (const auto& [key, entry] : styles) {
    // Only paragraph styles describe body text: the table style "Normal
    // Table" and the character style "Default Paragraph Font" carry body
    // names too, but not the body text's formatting.
    const std::string sid = key.value_or(std::string());
    const std::string name = entry.name.value_or(std::string());
    if (template_styles.is_paragraph_style(key) && names_body_text(sid, name)) {
      body_candidates.push_back(style_record(key, name, entry));
      body_ids.push_back(key ? sid : std::string());
    }
  }
  std::optional<StyleRecord> body;
  if (const auto chosen = choose_body(body_ids, paragraphs)) body = body_candidates[*chosen];

  // 2. and 3. The margins of the body section (a cover often has margins
  // of its own) and the verdict on the first table.
  Json page = docxutils::to_json(docxutils::margins_of(paragraphs.body_section()));
  Json tables = detail::tables_verdict(docxutils::tables(root));

  // 4. Sample reference entries.
  std::vector<std::string> ref_example = detail::ref_examples(records, profile_roles);

  // 5. and 6. The comments' requirements, completed from the structural
  // sample pages where the comments left a category open: each such
  // category as the template's paragraphs of its role show it. Each
  // comment states the requirement of the paragraph it marks, as the
  // common reading gives that paragraph's role.
  thesis::CommentSpecs comment_specs = thesis::extract_comment_specs(
      docxutils::comments(package),
      thesis::comment_places(root, paragraphs.scan(), paragraphs.roles()));
  if (!comment_specs.cats.is_object()) comment_specs.cats = Json::object();
  const bool from_comments = gives_requirements(comment_specs);
  const docxutils::Look look(package, root);
  Json disagreements = Json::object();
  const auto shown_role = [&](std::string_view key, const std::vector<std::size_t>& samples,
                              const std::string& style_id) {
    std::vector<pugi::xml_node> nodes;
    nodes.reserve(samples.size());
    for (std::size_t i : samples) nodes.push_back(paragraphs.node(i));
    const ShownRequirement shown = shown_requirement(
        look, nodes,
        inherited_style_spec(styles, package, role_style(paragraphs, samples, style_id)));
    if (!shown.disagreed.empty()) {
      Json list = Json::array();
      for (const std::string& k : shown.disagreed) list.push_back(k);
      disagreements[std::string(key)] = std::move(list);
    }
    return shown.spec;
  };
  const detail::SampleReader read_sample = [&](std::string_view key, pugi::xml_node sample) {
    std::vector<std::size_t> samples = role_samples(paragraphs, profile_roles, key);
    if (samples.empty()) {
      if (const std::optional<std::size_t> at = paragraphs.index_of(sample)) samples.push_back(*at);
    }
    if (samples.empty()) {
      // A sample that the paragraphs read do not hold: as it shows.
      return shown_requirement(look, {sample}, LevelSpec()).spec;
    }
    return shown_role(key, samples, std::string());
  };
  detail::extract_structural_dual_specs(root, records, profile_roles, comment_specs.cats, &styles,
                                        read_sample);
  // A kind of value that a comment rules is no disagreement of the profile.
  const auto drop_ruled = [&](std::string_view key, const LevelSpec& comment) {
    const auto it = disagreements.find(std::string(key));
    if (it == disagreements.end()) return;
    Json kept = Json::array();
    for (const Json& k : *it) {
      if (!states_kind(comment, k.get<std::string>())) kept.push_back(k);
    }
    if (kept.empty()) {
      disagreements.erase(it);
    } else {
      *it = std::move(kept);
    }
  };
  // Captions, which no page scan finds.
  for (std::string_view cat : CAPTION_CATS) {
    if (!is_open_category(comment_specs.cats, cat)) continue;
    const std::vector<std::size_t> samples = role_samples(paragraphs, profile_roles, cat);
    if (samples.empty()) continue;
    comment_specs.cats[std::string(cat)] = shown_role(cat, samples, std::string()).json();
  }

  // 7. The comment section.
  Json spec = build_spec(comment_specs, from_comments);
  const Json& cats = spec[profile::key::CATS];

  // 8. The heading style of each level: the one the template's numbered
  // sample headings use, else the level's heading record, with the level
  // comment laid over it. The style's own values stay: the fix gives the
  // thesis this style.
  HeadingStyleMap hs = detail::heading_style_map(package, styles, records, profile_roles);
  for (std::size_t i = 0; i < LEVEL_KEYS.size(); ++i) {
    const auto it = hs.find(LEVEL_KEYS[i]);
    if (it != hs.end() && !styles.is_paragraph_style(it->second.style_id)) {
      hs.erase(it);
    }
    if (hs.contains(LEVEL_KEYS[i])) continue;
    const auto record = std::find_if(headings.begin(), headings.end(),
                                     [&](const auto& item) { return item.first == LEVEL_KEYS[i]; });
    if (record != headings.end()) {
      hs.emplace(std::string(LEVEL_KEYS[i]),
                 heading_style_entry(package, styles, i + 1, record->second.record.style_id));
    }
  }

  // 9. and 10. Heading levels: what the level's headings show (cover lines
  // and titles in a heading style are none of them), the heading style's
  // definition, completed from its base styles and the document defaults,
  // where they show nothing, overlaid by the level comment.
  Json levels = Json::object();
  for (std::size_t i = 0; i < LEVEL_KEYS.size(); ++i) {
    const LevelSpec comment = level_of(cats, HEADING_CATS[i]);
    const auto it = hs.find(LEVEL_KEYS[i]);
    const std::string style_id = it != hs.end() ? it->second.style_id : std::string();
    const std::vector<std::size_t> samples =
        heading_samples(paragraphs, styles, static_cast<int>(i + 1));
    LevelSpec base;
    if (!samples.empty()) {
      base = shown_role(LEVEL_KEYS[i], samples, style_id);
    } else if (!style_id.empty()) {
      base = inherited_style_spec(styles, package, style_id);
    }
    if (it != hs.end() && !comment.empty()) it->second.apply_comment(comment);
    drop_ruled(LEVEL_KEYS[i], comment);
    levels[std::string(LEVEL_KEYS[i])] = overlay_by_kind(base, comment).json();
  }

  // 11. Body text: what the template's prose shows, whatever its style (the
  // style most of it uses where it disagrees), overlaid by the body
  // comment; without prose, the body style's definition (or the default
  // paragraph style's: Normal, whatever its id).
  const std::string body_id = body && !body->null_id && !body->record.style_id.empty()
                                  ? body->record.style_id
                                  : styles.default_paragraph_style();
  std::vector<std::size_t> prose;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    // Not the reference list as the fix finds it, which a template's
    // guide section titled 参考文献 may hide from the common reading.
    const thesis::Role list_role =
        i < profile_roles.paragraphs.size() ? profile_roles.paragraphs[i].role : thesis::Role::body;
    if (list_role == thesis::Role::reference_entry ||
        list_role == thesis::Role::reference_heading) {
      continue;
    }
    if (paragraphs.is_body_prose(i)) prose.push_back(i);
  }
  const LevelSpec body_base = prose.empty()
                                  ? inherited_style_spec(styles, package, body_id)
                                  : shown_role(profile::category::BODY, prose, std::string());
  const LevelSpec body_comment = level_of(cats, profile::category::BODY);
  drop_ruled(profile::category::BODY, body_comment);
  levels[profile::category::BODY] = overlay_by_kind(body_base, body_comment).json();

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
  parts.shown_disagreements = std::move(disagreements);
  return FormatProfile::from_parts(std::move(parts));
}

}  // namespace dvn::format_profile
