/*
 * Turns loosely typed profile JSON into typed values and back, treating a missing or mistyped
 * value as absent. Number reads share one path: optional text filtering, conversion, a finiteness
 * check, then truncation for integers. Extraction flows outwards: records are serialised first and
 * then back-filled from a requirement map, so a record's own keys win, and the finished parts are
 * assembled in a fixed key order. Reading flows inwards: a requirement lookup tries the `levels`
 * entry, then the `spec.cats` entry, and hands the result out as a copy.
 */
#include "dvn/core/profile/profile.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::profile {

namespace {

// The digits (any script), points and minus signs of `s`, in order.
std::string numeric_chars(std::string_view s) {
  // The original bytes are copied, not the decoded digit, so full-width "２０磅" becomes "２０" and the
  // later number conversion must understand such digits. Text without any of these characters
  // gives an empty string.
  std::string out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t start = pos;
    // `decode_utf8` moves `pos` past the character it read; both the loop's progress and the
    // length of the copied slice depend on that.
    const char32_t cp = base::decode_utf8(s, pos);
    if (cp == U'.' || cp == U'-' || base::digit_value(cp) >= 0) {
      out.append(s.substr(start, pos - start));
    }
  }
  return out;
}

// An empty map counts as no entry here, which is what lets a lookup move on to its next source.
bool non_empty_map(const Json* value) {
  return value != nullptr && value->is_object() && !value->empty();
}

// The object is static so that a function returning a reference has something to refer to when the
// profile holds no map.
const Json& empty_map() {
  static const Json empty = Json::object();
  return empty;
}

std::optional<std::string> text_of(const Json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace

// --- numbers ---------------------------------------------------------------

std::optional<double> profile_number(const Json& value, NumberText text) {
  std::optional<double> number;
  // Only text is filtered; numbers and other types take the same path in both modes. For example
  // "行距20磅" is reduced to "20" and reads 20, while "10-12" keeps its inner minus and does not form
  // one number.
  if (value.is_string() && text == NumberText::lenient) {
    number = base::json_number(Json(numeric_chars(value.get_ref<const std::string&>())));
  } else {
    number = base::json_number(value);
  }
  if (number && !std::isfinite(*number)) return std::nullopt;
  return number;
}

std::optional<double> profile_number(const Json* value, NumberText text) {
  if (value == nullptr) return std::nullopt;
  return profile_number(*value, text);
}

// Going through double would change large identifiers or counts: 9007199254740993 would come back
// as 9007199254740992. Fractions and numeric text have no such exact form and take the double path
// below.
std::optional<std::int64_t> profile_integer(const Json& value, NumberText text) {
  if (value.is_number_integer()) {
    // Integers are taken exactly (a double would round large values); an
    // unsigned value beyond the signed range does not fit.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX) return std::nullopt;
    return value.get<std::int64_t>();
  }
  const std::optional<double> number = profile_number(value, text);
  if (!number) return std::nullopt;
  // Truncation comes before the range test, so 2.9 gives 2 and -2.9 gives -2. The bounds are
  // asymmetric because -2^63 fits in int64 while 2^63 does not. NaN cannot reach the comparisons,
  // since `profile_number` has already rejected it.
  const double truncated = std::trunc(*number);
  // [-2^63, 2^63): the doubles that convert to int64 without overflow.
  if (truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(truncated);
}

std::optional<std::int64_t> profile_integer(const Json* value, NumberText text) {
  if (value == nullptr) return std::nullopt;
  return profile_integer(*value, text);
}

bool is_manual_profile(const Json& profile) noexcept {
  const Json* manual = base::json_get(profile, key::MANUAL);
  // The type test must come first: `get<bool>` throws on a non-boolean, and an exception leaving a
  // noexcept function ends the program. The text "true" and the number 1 therefore do not count as
  // manual.
  return manual != nullptr && manual->is_boolean() && manual->get<bool>();
}

// --- LevelSpec -------------------------------------------------------------

LevelSpec::LevelSpec(Json value) {
  // A value that is no map is dropped and `json_` keeps its default empty object. `set` relies on
  // this, because indexing by key throws on a list or a scalar. Code that writes through the
  // mutable `json()` has to keep it a map.
  if (value.is_object()) json_ = std::move(value);
}

// The pointer refers into `json_`, so finish with it before changing the map.
const Json* LevelSpec::get(std::string_view key) const noexcept {
  return base::json_get(json_, key);
}

bool LevelSpec::contains(std::string_view key) const noexcept { return get(key) != nullptr; }

bool LevelSpec::present(std::string_view key) const noexcept {
  const Json* value = get(key);
  return value != nullptr && !value->is_null();
}

bool LevelSpec::is_set(std::string_view key) const noexcept {
  const Json* value = get(key);
  return value != nullptr && base::truthy(*value);
}

void LevelSpec::set(std::string_view key, Json value) {
  json_[std::string(key)] = std::move(value);
}

std::optional<std::string> LevelSpec::text(std::string_view key) const { return text_of(get(key)); }

std::optional<double> LevelSpec::number(std::string_view key) const {
  return profile_number(get(key), NumberText::lenient);
}

std::optional<std::int64_t> LevelSpec::integer(std::string_view key) const {
  return profile_integer(get(key), NumberText::lenient);
}

std::optional<bool> LevelSpec::flag(std::string_view key) const {
  const Json* value = get(key);
  if (value == nullptr || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::vector<HangingTier> LevelSpec::hanging_tiers() const {
  std::vector<HangingTier> tiers;
  const Json* rows = get(key::HANGING_TIERS);
  if (rows == nullptr || !rows->is_array()) return tiers;
  for (const Json& row : *rows) {
    if (!row.is_object()) continue;
    const std::optional<std::int64_t> digits =
        profile_integer(base::json_get(row, key::DIGITS), NumberText::lenient);
    // A row without readable digits cannot be matched to any reference number, so it is skipped. A
    // row with digits but neither width is kept: {"digits": "2位", "chars": 2.5} gives digits 2, no
    // `cm`, and `chars` 2.5.
    if (!digits) continue;
    tiers.push_back({*digits, profile_number(base::json_get(row, key::CM), NumberText::lenient),
                     profile_number(base::json_get(row, key::CHARS), NumberText::lenient)});
  }
  return tiers;
}

void back_fill(Json& target, const LevelSpec& level) {
  if (!target.is_object()) return;
  for (const auto& [key, value] : level.json().items()) {
    // A null in `target` still counts as held. With target {"size": "24", "bold": null} and level
    // {"size": "小四", "bold": true, "align": "center", "sz": null}, only `align` is added.
    if (!value.is_null() && !target.contains(key)) target[key] = value;
  }
}

// --- StyleDefRecord --------------------------------------------------------

Json StyleDefRecord::to_json(const LevelSpec& level) const {
  // All six keys are written even when empty, and before the back-fill. An empty `size` therefore
  // also blocks the level's `size`, which readers must take from the requirement instead.
  Json out = Json::object();
  out[key::STYLE_ID] = style_id;
  out[key::NAME] = name;
  out[key::FONT] = font;
  out[key::SIZE] = size;
  out[key::FIRST_LINE_CHARS] = first_line_chars;
  out[key::LINE] = line;
  back_fill(out, level);
  return out;
}

StyleDefRecord StyleDefRecord::from_json(const Json& value) {
  auto read = [&](std::string_view key) {
    return text_of(base::json_get(value, key)).value_or(std::string());
  };
  // The values are matched to the fields by position, and all are strings, so a changed order in
  // the struct would compile and silently swap them. Keep both orders the same.
  return {read(key::STYLE_ID),         read(key::NAME), read(key::FONT), read(key::SIZE),
          read(key::FIRST_LINE_CHARS), read(key::LINE)};
}

// --- HeadingStyleEntry -----------------------------------------------------

void HeadingStyleEntry::apply_comment(const LevelSpec& comment) {
  if (std::optional<std::string> text = comment.size(); text && !text->empty()) {
    size = std::move(*text);
    from_comment = true;
  }
  if (std::optional<std::string> text = comment.zh_font(); text && !text->empty()) {
    font = std::move(*text);
    from_comment = true;
  }
  // Taking an outline level does not set `from_comment`, which speaks only for size and font. A
  // comment without a readable level leaves the earlier value in place.
  if (std::optional<std::int64_t> outline = comment.outline_level()) outline_level = *outline;
}

// Unlike `StyleDefRecord`, an unset optional leaves its key free, so the back-fill can supply it:
// with no `size` in the entry, a level `size` of "小三" appears in the output.
Json HeadingStyleEntry::to_json(const LevelSpec& level_spec) const {
  Json out = Json::object();
  if (level) out[key::LEVEL] = *level;
  out[key::STYLE_ID] = style_id;
  if (name) out[key::NAME] = *name;
  if (font) out[key::FONT] = *font;
  if (size) out[key::SIZE] = *size;
  if (xml) out[key::XML] = *xml;
  if (from_comment) out[key::FROM_COMMENT] = true;
  if (outline_level) {
    out[key::OUTLINE_LEVEL] = *outline_level;
    out[key::OUTLINE_FROM_COMMENT] = true;
  }
  back_fill(out, level_spec);
  return out;
}

std::optional<HeadingStyleEntry> HeadingStyleEntry::from_json(const Json& value) {
  HeadingStyleEntry entry;
  if (value.is_string()) {
    entry.style_id = value.get<std::string>();
    return entry;
  }
  std::optional<std::string> style_id = text_of(base::json_get(value, key::STYLE_ID));
  // The style id is the one value an entry cannot do without, so its absence discards the whole
  // entry. Empty text is still accepted as an id.
  if (!style_id) return std::nullopt;
  entry.style_id = std::move(*style_id);
  entry.level = profile_integer(base::json_get(value, key::LEVEL), NumberText::lenient);
  entry.name = text_of(base::json_get(value, key::NAME));
  entry.font = text_of(base::json_get(value, key::FONT));
  entry.size = text_of(base::json_get(value, key::SIZE));
  entry.xml = text_of(base::json_get(value, key::XML));
  const Json* from_comment = base::json_get(value, key::FROM_COMMENT);
  entry.from_comment =
      from_comment != nullptr && from_comment->is_boolean() && from_comment->get<bool>();
  // The stored `outline_from_comment` is not read, because `to_json` derives it again from whether
  // `outline_level` is set.
  entry.outline_level =
      profile_integer(base::json_get(value, key::OUTLINE_LEVEL), NumberText::lenient);
  return entry;
}

// --- sections --------------------------------------------------------------

Json make_spec_section(std::int64_t comment_count, const Json& page, const Json& cats,
                       SpecSource source) {
  const bool comments = source == SpecSource::comments;
  Json out = Json::object();
  out[key::AUTHORITATIVE_SOURCE] = comments ? SPEC_AUTHORITATIVE_SOURCE : SPEC_SOURCE_STYLES;
  out[key::COMMENT_COUNT] = comment_count;
  out[key::NOTE] = comments ? SPEC_NOTE : SPEC_NOTE_STYLES;
  out[key::PAGE] = page.is_object() ? page : Json(nullptr);
  out[key::CATS] = cats.is_object() ? cats : Json::object();
  // Every listed key is written, with null where `cats` has no entry. These are independent
  // copies: `requirement` reads `cats` alone, so an edit to a copy does not change a lookup.
  for (std::string_view key : SPEC_COPY_KEYS) {
    const Json* entry = base::json_get(cats, key);
    out[std::string(key)] = entry != nullptr ? *entry : Json(nullptr);
  }
  return out;
}

Json make_tables_verdict(std::optional<bool> three_line) {
  Json out = Json::object();
  // No table is stored as null, which keeps it distinct from false, a table that is not
  // three-line.
  out[key::THREE_LINE] = three_line ? Json(*three_line) : Json(nullptr);
  out[key::NOTE] =
      !three_line ? TABLES_NOTE_NONE : (*three_line ? TABLES_NOTE_THREE_LINE : TABLES_NOTE_OTHER);
  return out;
}

// --- FormatProfile ---------------------------------------------------------

FormatProfile FormatProfile::from_parts(ExtractedProfile parts) {
  Json out = Json::object();
  out[key::SOURCE] = std::move(parts.source);
  out[key::HEADINGS] = std::move(parts.headings);
  out[key::HEADING_STYLES] = std::move(parts.heading_styles);
  out[key::BODY] = std::move(parts.body);
  out[key::LEVELS] = std::move(parts.levels);
  out[key::PAGE] = std::move(parts.page);
  out[key::TABLES] = std::move(parts.tables);
  // The array is created before the loop so that a template without examples stores [] and not a
  // missing key.
  out[key::REF_EXAMPLE] = Json::array();
  for (std::string& line : parts.ref_example) out[key::REF_EXAMPLE].push_back(std::move(line));
  out[key::SPEC] = std::move(parts.spec);
  out[key::COMMENT_COUNT] = parts.comment_count;
  if (parts.shown_disagreements.is_object() && !parts.shown_disagreements.empty()) {
    out[key::SHOWN_DISAGREEMENTS] = std::move(parts.shown_disagreements);
  }
  return FormatProfile(std::move(out));
}

FormatProfile FormatProfile::parse(std::string_view text) {
  // Files saved by some editors start with a byte-order mark.
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  // `substr` clamps its length, so text shorter than the mark is compared without error.
  if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
  return FormatProfile(base::parse_json(text));
}

std::string FormatProfile::dump() const { return base::dump_json(json_, 2); }

std::string FormatProfile::source() const {
  return text_of(base::json_get(json_, key::SOURCE)).value_or(std::string());
}

std::int64_t FormatProfile::comment_count() const {
  // This read uses plain text mode, unlike the requirement numbers: " 3 " gives 3, but "3条" gives
  // 0.
  return profile_integer(base::json_get(json_, key::COMMENT_COUNT)).value_or(0);
}

LevelSpec FormatProfile::levels_requirement(std::string_view key) const {
  if (const Json* levels = base::json_get(json_, key::LEVELS)) {
    const Json* entry = base::json_get(*levels, key);
    if (non_empty_map(entry)) return LevelSpec(*entry);
  }
  return LevelSpec();
}

LevelSpec FormatProfile::requirement(std::string_view level_key, std::string_view cat_key) const {
  // The first non-empty source wins whole; the two are not merged. If `levels` holds {"bold":
  // true} and `spec.cats` holds {"size": "小三"}, the result has no size.
  if (LevelSpec level = levels_requirement(level_key); !level.empty()) return level;
  if (const Json* spec = base::json_get(json_, key::SPEC)) {
    if (const Json* cats = base::json_get(*spec, key::CATS)) {
      const Json* entry = base::json_get(*cats, cat_key);
      if (non_empty_map(entry)) return LevelSpec(*entry);
    }
  }
  return LevelSpec();
}

LevelSpec FormatProfile::heading_requirement(int level) const {
  if (level < 1 || level > 3) return LevelSpec();
  const std::string key = std::to_string(level);
  // Level 2 looks up "2" under `levels` and "h2" under `spec.cats`.
  return requirement(key, "h" + key);
}

// The reference points into this profile or to the shared empty map, so it must not outlive the
// profile or be used after its JSON changes.
const Json& FormatProfile::spec_page() const {
  if (const Json* spec = base::json_get(json_, key::SPEC)) {
    const Json* page = base::json_get(*spec, key::PAGE);
    if (page != nullptr && page->is_object()) return *page;
  }
  return empty_map();
}

std::optional<HeadingStyleEntry> FormatProfile::heading_style(int level) const {
  if (level < 1 || level > 3) return std::nullopt;
  const Json* styles = base::json_get(json_, key::HEADING_STYLES);
  if (styles == nullptr) return std::nullopt;
  const Json* entry = base::json_get(*styles, std::to_string(level));
  if (entry == nullptr) return std::nullopt;
  return HeadingStyleEntry::from_json(*entry);
}

std::vector<std::string> FormatProfile::ref_examples() const {
  std::vector<std::string> out;
  const Json* examples = base::json_get(json_, key::REF_EXAMPLE);
  if (examples == nullptr || !examples->is_array()) return out;
  for (const Json& line : *examples) {
    // Items that are not text are dropped, so positions in the result can differ from those in the
    // stored list.
    if (line.is_string()) out.push_back(line.get<std::string>());
  }
  return out;
}

}  // namespace dvn::profile
