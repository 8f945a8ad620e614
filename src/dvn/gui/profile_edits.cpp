/*
 * Turns what the user types in the profile correction form into changes of the profile, a JSON
 * object. One static table gives each form row its label, its kind and its candidate key paths in
 * order of preference. initial_text finds the starting text of a row along those paths;
 * field_refused and field_edits then judge the typed text against that same starting text, so both
 * must be given what initial_text returned. Values are looked up along all candidates, but a
 * correction is written to the first one and, for some keys, to a sibling beside it. apply_edits
 * puts the resulting path and value pairs into the profile.
 */
#include "dvn/gui/profile_edits.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "dvn/base/files.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/gui/manual_profile.hpp"
#include "dvn/gui/nested_map.hpp"

namespace dvn::gui {
namespace {

// The points of a typed size: a size name or a number of points, which may
// carry the unit 磅 or pt (cn_size_to_pt of the number read).
std::optional<double> typed_size_pt(const std::string& text) {
  // The whole text is tried first, and only then a number with its unit taken off. An empty result
  // becomes a refusal in field_refused and no edit in field_edits.
  if (const std::optional<double> pt = cn_size_to_pt(text)) return pt;
  const std::optional<std::string> number = read_typed_number(text, NumberUnit::points);
  return number ? cn_size_to_pt(*number) : std::nullopt;
}

namespace key = profile::key;
namespace cat = profile::category;

using Path = std::initializer_list<std::string_view>;

// The order of `paths` matters: the first receives the corrections, and its last key decides how
// typed text is read. Neither the list nor a path may be empty, because later code takes front()
// and back() unchecked.
EditField field(std::string label, std::initializer_list<Path> paths,
                EditKind kind = EditKind::text) {
  EditField f{std::move(label), {}, kind};
  // The keys are copied, since the arrays behind the initializer lists do not outlive the call.
  for (const Path& p : paths) f.candidates.emplace_back(p.begin(), p.end());
  return f;
}

// The requirement of a heading level under `levels` ("1") and under `spec`
// ("h1").
struct Level {
  std::string_view digit, comment;
};
constexpr Level LEVEL_1{"1", cat::H1};
constexpr Level LEVEL_2{"2", cat::H2};
constexpr Level LEVEL_3{"3", cat::H3};

// ZH_FONT under LEVELS stands first, so a corrected heading font is written there even if the old
// one was found under SPEC or HEADINGS.
EditField heading_font(std::string label, const Level& l) {
  return field(std::move(label), {{key::LEVELS, l.digit, key::ZH_FONT},
                                  {key::SPEC, l.comment, key::ZH_FONT},
                                  {key::SPEC, l.comment, key::FONT},
                                  {key::HEADINGS, l.digit, key::FONT}});
}

// SZ has to end the first path: that is how field_edits and field_refused recognise a size, and
// SIZE is then written beside it.
EditField heading_size(std::string label, const Level& l) {
  return field(std::move(label), {{key::LEVELS, l.digit, key::SZ},
                                  {key::LEVELS, l.digit, key::SIZE},
                                  {key::SPEC, l.comment, key::SZ},
                                  {key::SPEC, l.comment, key::SIZE}});
}

// The order is that of the rows on the form. For a text row, a first path ending in SZ means a
// size and one ending in a key of num_fields a checked number; other text is stored as typed.
// Reordering candidates can therefore change both where a correction lands and how it is read. The
// title rows of ABSTRACT, ACK and APPENDIX fall back last on the value of the plain category.
std::vector<EditField> build_edit_fields() {
  return {
      field("正文字体", {{key::LEVELS, cat::BODY, key::ZH_FONT},
                         {key::SPEC, cat::BODY, key::ZH_FONT},
                         {key::SPEC, cat::BODY, key::FONT},
                         {key::BODY, key::FONT}}),
      field("正文字号", {{key::LEVELS, cat::BODY, key::SZ},
                         {key::LEVELS, cat::BODY, key::SIZE},
                         {key::SPEC, cat::BODY, key::SZ},
                         {key::SPEC, cat::BODY, key::SIZE}}),
      field("正文行距(磅)", {{key::LEVELS, cat::BODY, key::LINE_VAL},
                             {key::SPEC, cat::BODY, key::LINE_VAL},
                             {key::BODY, key::LINE_VAL},
                             {key::BODY, key::LINE}}),
      field("首行缩进(字符)", {{key::LEVELS, cat::BODY, key::INDENT_CHARS},
                               {key::SPEC, cat::BODY, key::INDENT_CHARS},
                               {key::BODY, key::INDENT_CHARS},
                               {key::BODY, key::FIRST_LINE_CHARS}}),
      heading_font("一级标题字体", LEVEL_1),
      heading_size("一级标题字号", LEVEL_1),
      field("一级标题对齐",
            {{key::LEVELS, LEVEL_1.digit, key::ALIGN}, {key::SPEC, LEVEL_1.comment, key::ALIGN}},
            EditKind::align),
      heading_font("二级标题字体", LEVEL_2),
      heading_size("二级标题字号", LEVEL_2),
      heading_font("三级标题字体", LEVEL_3),
      heading_size("三级标题字号", LEVEL_3),
      field("页边距 上(厘米)", {{key::SPEC, key::PAGE, key::TOP_CM}, {key::PAGE, key::TOP}}),
      field("页边距 下(厘米)", {{key::SPEC, key::PAGE, key::BOTTOM_CM}, {key::PAGE, key::BOTTOM}}),
      field("页边距 左(厘米)", {{key::SPEC, key::PAGE, key::LEFT_CM}, {key::PAGE, key::LEFT}}),
      field("页边距 右(厘米)", {{key::SPEC, key::PAGE, key::RIGHT_CM}, {key::PAGE, key::RIGHT}}),
      field("参考文献格式",
            {{key::LEVELS, cat::REFERENCE},
             {key::SPEC, cat::REFERENCE},
             {key::REF_EXAMPLE},
             {cat::REFERENCE}},
            EditKind::ref),
      field("摘要标题字体", {{key::LEVELS, cat::ABSTRACT_TITLE, key::ZH_FONT},
                             {key::SPEC, cat::ABSTRACT_TITLE, key::ZH_FONT},
                             {key::LEVELS, cat::ABSTRACT, key::ZH_FONT}}),
      field("摘要标题字号", {{key::LEVELS, cat::ABSTRACT_TITLE, key::SZ},
                             {key::LEVELS, cat::ABSTRACT_TITLE, key::SIZE},
                             {key::SPEC, cat::ABSTRACT_TITLE, key::SZ},
                             {key::LEVELS, cat::ABSTRACT, key::SZ}}),
      field("摘要正文字体",
            {{key::LEVELS, cat::ABSTRACT, key::ZH_FONT}, {key::SPEC, cat::ABSTRACT, key::ZH_FONT}}),
      field("摘要正文字号", {{key::LEVELS, cat::ABSTRACT, key::SZ},
                             {key::LEVELS, cat::ABSTRACT, key::SIZE},
                             {key::SPEC, cat::ABSTRACT, key::SZ}}),
      field("摘要正文行距(磅)", {{key::LEVELS, cat::ABSTRACT, key::LINE_VAL},
                                 {key::SPEC, cat::ABSTRACT, key::LINE_VAL}}),
      field("致谢标题字体", {{key::LEVELS, cat::ACK_TITLE, key::ZH_FONT},
                             {key::SPEC, cat::ACK_TITLE, key::ZH_FONT},
                             {key::LEVELS, cat::ACK, key::ZH_FONT}}),
      field("致谢标题字号", {{key::LEVELS, cat::ACK_TITLE, key::SZ},
                             {key::LEVELS, cat::ACK_TITLE, key::SIZE},
                             {key::SPEC, cat::ACK_TITLE, key::SZ},
                             {key::LEVELS, cat::ACK, key::SZ}}),
      field("致谢正文字体",
            {{key::LEVELS, cat::ACK, key::ZH_FONT}, {key::SPEC, cat::ACK, key::ZH_FONT}}),
      field("附录标题字体", {{key::LEVELS, cat::APPENDIX_TITLE, key::ZH_FONT},
                             {key::SPEC, cat::APPENDIX_TITLE, key::ZH_FONT},
                             {key::LEVELS, cat::APPENDIX, key::ZH_FONT}}),
      field("附录标题字号", {{key::LEVELS, cat::APPENDIX_TITLE, key::SZ},
                             {key::LEVELS, cat::APPENDIX_TITLE, key::SIZE},
                             {key::SPEC, cat::APPENDIX_TITLE, key::SZ},
                             {key::LEVELS, cat::APPENDIX, key::SZ}}),
  };
}

// The path with its last key replaced by `key`.
KeyPath sibling(KeyPath p, std::string_view key) {
  // `p` is a copy, so the field's own path is untouched; it must have at least one key.
  p.back() = key;
  return p;
}

// The size text for `half_points`: the Chinese size name of exactly that
// size, else the points in %g with "pt".
std::string size_text(std::int64_t half_points) {
  // Whole half-points are compared, so no floating-point tolerance is needed.
  for (const thesis::SizeEntry& entry : CN_SIZE_PT) {
    if (entry.half_points == half_points) return std::string(entry.name);
  }
  // Dividing by 2.0 keeps the half: 25 gives "12.5pt", and 26 gives "13pt" because %g drops the
  // zeros. This is reached only when no named size matches.
  return base::format_g(static_cast<double>(half_points) / 2.0) + "pt";
}

// The pointer leads into the static table of num_fields and stays valid; null means that the key
// has no number rule.
const NumberField* number_field(std::string_view key) {
  for (const NumberField& f : num_fields()) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

}  // namespace

// Built on the first call and never changed afterwards, so callers may keep pointers to the
// elements, as the rows of the confirmation window do.
const std::vector<EditField>& edit_fields() {
  static const std::vector<EditField> fields = build_edit_fields();
  return fields;
}

// A numeric key has to be listed here to be checked; without an entry field_edits would store the
// typed text as it stands.
const std::vector<NumberField>& num_fields() {
  static const std::vector<NumberField> fields = {
      {key::INDENT_CHARS, INDENT_RULE}, {key::LINE_VAL, LINE_POINTS_RULE},
      {key::TOP_CM, MARGIN_RULE},       {key::BOTTOM_CM, MARGIN_RULE},
      {key::LEFT_CM, MARGIN_RULE},      {key::RIGHT_CM, MARGIN_RULE},
      {key::BEFORE_PT, SPACING_RULE},   {key::AFTER_PT, SPACING_RULE},
      {key::HANGING_CM, MARGIN_RULE},
  };
  return fields;
}

namespace {

// The line spacing that the field's first candidate holding a value
// states is a multiple of the line, as the requirement reads it.
bool is_line_multiple(const base::Json& profile, const EditField& field) {
  if (field.candidates.front().back() != key::LINE_VAL) return false;
  for (const KeyPath& p : field.candidates) {
    // The first candidate with a value decides alone; later ones are not asked, even if their rule
    // differs.
    if (field_value(profile, {p}).empty()) continue;
    // The path without its last key leads to the object around the value. The whole object is
    // needed because the line rule stands beside the number, not in it.
    const KeyPath owner(p.begin(), p.end() - 1);
    const std::optional<profile::LineSpacing> line =
        profile::read_requirement(profile::LevelSpec(deep_get(profile, owner))).line;
    return line && line->rule == profile::LineSpacing::Rule::multiple;
  }
  return false;
}

}  // namespace

// The result is also the baseline for "unchanged" in field_edits and field_refused, so altering
// its form alters what counts as a correction.
std::string initial_text(const base::Json& profile, const EditField& field) {
  // The field takes points; a multiple of the line (shown as such in the
  // summary) would read as a number of points here.
  if (is_line_multiple(profile, field)) return "";
  const std::string current = field_value(profile, field.candidates);
  switch (field.kind) {
    case EditKind::align:
      if (const auto name = align_display(current)) return std::string(*name);
      // A value without a display name is shown raw rather than hidden.
      return current;
    case EditKind::ref:
      return std::string(current.empty() ? REF_ABSENT : REF_PRESENT);
    case EditKind::text:
      break;
  }
  return current;
}

// Gives the writes for one row, and none for text that is blank, unchanged or unreadable.
// Unreadable text is dropped without a word, so field_refused must be asked as well if the user is
// to hear of it.
std::vector<Edit> field_edits(const EditField& field, std::string_view typed,
                              std::string_view initial) {
  if (field.kind == EditKind::ref) return {};
  const std::string text(base::strip(typed));
  // Blank text keeps the extracted value, so a correction can replace a value but not erase it.
  if (text.empty() || text == base::strip(initial)) return {};
  const KeyPath& first = field.candidates.front();
  if (field.kind == EditKind::align) {
    const auto code = align_code(text);
    return {{first, code ? std::string(*code) : text}};
  }
  const std::string& last = first.back();
  if (last == key::SZ) {
    const std::optional<double> pt = typed_size_pt(text);
    if (!pt) return {};
    // SZ counts half-points: 12.3 points double to 24.6 and are stored as 25. The tie 12.25 gives
    // 24.5 and goes to the even 24.
    const std::int64_t half_points = base::round_to_int(*pt * 2);  // half to even
    // 0.25 points double to 0.5 and round to 0, which is no size.
    if (half_points < 1) return {};
    // Both forms are written together, so that an older SIZE cannot contradict the new SZ; for 25
    // they are "25" and "12.5pt".
    return {{first, std::to_string(half_points)},
            {sibling(first, key::SIZE), size_text(half_points)}};
  }
  if (const NumberField* number = number_field(last)) {
    const std::optional<std::string> read = read_field_number(text, number->rule);
    // "2字符" where 2 was extracted changes nothing.
    if (!read || *read == base::strip(initial)) return {};
    std::vector<Edit> edits = {{first, *read}};
    // The number alone does not say which indent it means, so the type is set with it and an
    // earlier type does not linger.
    if (last == key::INDENT_CHARS) edits.push_back({sibling(first, key::INDENT_TYPE), "first"});
    // The field takes points. If the profile held a multiple of the line, the row started empty,
    // and a typed 20 would be read under that old rule unless it is replaced here.
    if (last == key::LINE_VAL) edits.push_back({sibling(first, key::LINE_RULE), "exact"});
    return edits;
  }
  return {{first, text}};
}

// Follows the same branches as field_edits and must change with it, or text could be accepted here
// and then dropped there. `rule` is set only for a refused number; for a refused size it is left
// alone, and the caller supplies its own wording.
bool field_refused(const EditField& field, std::string_view typed, std::string_view initial,
                   std::optional<FieldRule>& rule) {
  if (field.kind != EditKind::text) return false;
  const std::string text(base::strip(typed));
  // An extracted value that breaks its rule is still accepted while the user leaves it alone, so
  // it does not keep the window from being confirmed.
  if (text.empty() || text == base::strip(initial)) return false;
  const std::string& last = field.candidates.front().back();
  if (last == key::SZ) {
    const std::optional<double> pt = typed_size_pt(text);
    // Rounds as field_edits does, so 0.25 points, which come to 0 half-points, are refused.
    return !pt || base::round_to_int(*pt * 2) < 1;
  }
  const NumberField* number = number_field(last);
  if (number == nullptr || read_field_number(text, number->rule)) return false;
  rule = number->rule;
  return true;
}

// Only a path of exactly SPEC, PAGE and one of the four centimetre keys has a counterpart; the
// fallback path of PAGE and TOP gives none. The view returned refers to the key constant, not to
// `path`.
std::optional<std::string_view> margin_twips_key(const KeyPath& path) noexcept {
  if (path.size() != 3 || path[0] != key::SPEC || path[1] != key::PAGE) return std::nullopt;
  constexpr std::array<std::array<std::string_view, 2>, 4> SIDES = {{
      {key::TOP_CM, key::TOP},
      {key::BOTTOM_CM, key::BOTTOM},
      {key::LEFT_CM, key::LEFT},
      {key::RIGHT_CM, key::RIGHT},
  }};
  for (const auto& [cm, twips] : SIDES) {
    if (path[2] == cm) return twips;
  }
  return std::nullopt;
}

void apply_edits(base::Json& profile, const std::vector<Edit>& edits) {
  // Checked before the first write, so a profile that is refused is left as it was.
  if (!profile.is_object()) throw std::invalid_argument("a profile to correct must be an object");
  for (const Edit& edit : edits) {
    deep_set(profile, edit.path, edit.value);
    // A margin is kept twice under SPEC and PAGE, in centimetres and in twips, and the second must
    // follow the first.
    if (const auto twips = margin_twips_key(edit.path)) {
      // A value that is no finite number leaves the twips key as it was, while the edit itself has
      // already been written.
      if (const auto cm = base::json_number(base::Json(edit.value)); cm && std::isfinite(*cm)) {
        deep_set(profile, {std::string(key::SPEC), std::string(key::PAGE), std::string(*twips)},
                 truncated_text(*cm * TWIPS_PER_CM));
      }
    }
  }
}

void write_profile_file(const std::filesystem::path& path, const base::Json& profile) {
  // The JSON text is complete before the file is touched, so a failure in dump_json leaves the old
  // file in place.
  base::write_file_atomic(path, base::dump_json(profile, 2));
}

}  // namespace dvn::gui
