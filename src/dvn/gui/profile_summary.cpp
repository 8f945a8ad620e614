/*
 * Describes a profile in short Chinese lines: margins, body, three heading levels, other
 * categories and disputes, in that order. For body and headings, first_map picks one source map,
 * looking in the levels, then in the spec, then among the raw style records at the profile root,
 * and the add_ functions append its parts to a list that `joined` turns into a line. The Source's
 * root_record flag travels along, because raw records state size, indent and line spacing in other
 * units. A builder without anything to say returns nullopt and its line is left out.
 */
#include "dvn/gui/profile_summary.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/phrases.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/profile/summary.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/margins.hpp"
#include "dvn/gui/profile_values.hpp"

namespace dvn::gui {

namespace {

using base::Json;
namespace key = profile::key;
namespace cat = profile::category;

constexpr std::string_view DEFAULT_EN_SHOWN = "Times New Roman(默认)";
constexpr std::string_view NO_MARGIN_SHOWN = "—";
// Counted in code points and not in bytes, so the cut cannot split a Chinese character.
constexpr std::size_t CATEGORY_TEXT_CHARS = 40;

// One heading level under its two names: comment_key finds it in the spec, level_key in the levels
// and among the root's headings.
struct HeadingRow {
  std::string_view comment_key, level_key, label;
};
constexpr std::array<HeadingRow, 3> HEADING_ROWS = {{
    {cat::H1, "1", "一级标题"},
    {cat::H2, "2", "二级标题"},
    {cat::H3, "3", "三级标题"},
}};

struct CategoryRow {
  std::string_view key, label;
};
constexpr std::array<CategoryRow, 8> CATEGORY_ROWS = {{
    {cat::ABSTRACT, "摘要"},
    {cat::KEYWORDS, "关键词"},
    {cat::TOC, "目录"},
    {cat::REFERENCE, "参考文献"},
    {cat::TITLE, "论文题目"},
    {cat::TABLE, "表格"},
    {cat::FIGURE, "插图"},
    {cat::FOOTNOTE, "脚注"},
}};

// Static, so that the reference map_at returns stays valid after the call when the member is
// missing.
const Json& empty_map() {
  static const Json empty = Json::object();
  return empty;
}

// The member `key` of `m` when it is a non-empty map, else the empty map.
const Json& map_at(const Json& m, std::string_view key) {
  const Json* v = base::json_get(m, key);
  return v != nullptr && v->is_object() && !v->empty() ? *v : empty_map();
}

// The member `key` of `m` when it is truthy, else nullptr.
const Json* set_at(const Json& m, std::string_view key) {
  const Json* v = base::json_get(m, key);
  return v != nullptr && base::truthy(*v) ? v : nullptr;
}

// A requirement map to describe, and whether it is a raw style record of
// the profile root.
struct Source {
  // Null when no candidate held a non-empty map; the line builders test this before they read
  // anything.
  const Json* map = nullptr;
  bool root_record = false;
};

std::string shown(const Json& v) { return base::json_as_python_text(v); }

// The margins the fix sets (thesis::required_margins), each as its source
// states it, "—" for a side it leaves; the gutter only where one is set.
std::optional<std::string> margin_line(const Json& profile) {
  const std::vector<thesis::RequiredMargin> required =
      thesis::required_margins(profile::FormatProfile(profile));
  if (required.empty()) return std::nullopt;
  std::string line = "· 页边距：";
  for (const thesis::MarginSide& side : thesis::MARGIN_SIDES) {
    // Sides are matched by address, so `side` must stay a reference into MARGIN_SIDES; a copy
    // would match no requirement and every side would show as left alone.
    const auto want =
        std::find_if(required.begin(), required.end(),
                     [&](const thesis::RequiredMargin& m) { return m.side == &side; });
    const bool gutter = side.page_key.empty();
    if (gutter && want == required.end()) continue;
    if (&side != thesis::MARGIN_SIDES.data()) line += " ";
    line += std::string(side.label) + " " +
            (want != required.end() ? want->stated : std::string(NO_MARGIN_SHOWN));
  }
  return line + "（厘米）";
}

// The Chinese font key wins over the general one. The English part is added even when no font is
// set, so the list is not empty afterwards.
void add_font_parts(const Json& m, std::string_view font_label, std::vector<std::string>& parts) {
  const Json* font = set_at(m, key::ZH_FONT);
  if (font == nullptr) font = set_at(m, key::FONT);
  if (font != nullptr) parts.push_back(std::string(font_label) + " " + shown(*font));
  const Json* en = set_at(m, key::EN_FONT);
  parts.push_back("英文 " + (en != nullptr ? shown(*en) : std::string(DEFAULT_EN_SHOWN)));
}

// SIZE hides SZ whenever it is set. In a root record a numeric SIZE counts half-points, so 21
// means 10.5 points; elsewhere it is shown as stated. SZ is in half-points in both kinds of map,
// and one that is no number adds no part.
void add_size_part(const Source& src, std::vector<std::string>& parts) {
  if (const Json* size = set_at(*src.map, key::SIZE)) {
    const std::optional<double> half_points =
        src.root_record ? profile::profile_number(*size) : std::nullopt;
    parts.push_back("字号 " + (half_points ? half_points_text(*half_points) : shown(*size)));
  } else if (const Json* sz = set_at(*src.map, key::SZ)) {
    if (std::optional<double> half_points = profile::profile_number(*sz)) {
      parts.push_back("字号 " + half_points_text(*half_points));
    }
  }
}

// The template's body style states its raw values where the requirement
// states none: firstLineChars in hundredths of a character, and line, the
// spacing of its paragraph properties, in 240ths of a line under the rule
// "auto" and otherwise in twentieths of a point of a rule it does not say.
std::optional<profile::Indent> style_indent(const Source& src) {
  if (!src.root_record) return std::nullopt;
  const Json* hundredths = set_at(*src.map, key::FIRST_LINE_CHARS);
  const std::optional<double> n = hundredths ? profile::profile_number(*hundredths) : std::nullopt;
  // The bound keeps the value well inside the range of a 64-bit integer, where the conversion is
  // defined; NaN and infinity are turned away for the same reason.
  if (!n || !std::isfinite(*n) || std::abs(*n) >= 1e15) return std::nullopt;
  const std::int64_t chars = base::round_to_int(*n);
  // 200 gives an indent of 2 characters; a negative value, or one that rounds to 0 such as 0.3, is
  // told as no indent.
  if (chars <= 0) return profile::Indent::no_indent();
  return profile::Indent::first_line(profile::Chars{chars});
}

std::optional<std::string> style_line_part(const Source& src) {
  if (!src.root_record) return std::nullopt;
  const Json* line_val = base::json_get(*src.map, key::LINE_VAL);
  // A line_val that is present but gave no readable requirement still blocks the raw value, so the
  // summary does not put the style's spacing in place of a stated one.
  if (line_val != nullptr && !line_val->is_null()) return std::nullopt;
  const Json* line = set_at(*src.map, key::LINE);
  const std::optional<double> n = line ? profile::profile_number(*line) : std::nullopt;
  if (!n || !std::isfinite(*n) || std::abs(*n) >= 1e15) return std::nullopt;
  if (base::json_text(*src.map, key::LINE_RULE) == std::optional<std::string>("auto")) {
    // The cast below truncates, so anything under 1 would become a spacing of zero or less. 360
    // gives 1.5 lines.
    if (*n < 1) return std::nullopt;
    return profile::line_words(
        profile::LineSpacing::multiple(profile::AutoLines{static_cast<std::int64_t>(*n)}));
  }
  // Under another rule 400 is 20 points, shown without naming the rule.
  const std::string points = truncated_text(profile::twips_to_pt(*n));
  if (points == "0") return std::nullopt;
  return "行距 " + points + " 磅";
}

// The indent, line spacing and spacing that the engines apply, in the
// words of the vocabulary: 首行缩进 2 字符 (or 顶格, 悬挂缩进 …), 单倍行距 /
// 1.5倍行距 / 多倍行距 1.25 / 行距 固定值 20 磅 / 行距 最小值 12 磅, 段前 0.5 行,
// 段后 6 磅. A template's body style adds its raw values where the
// requirement states none.
void add_paragraph_parts(const Source& src, std::vector<std::string>& parts) {
  const profile::Requirement r = profile::read_requirement(profile::LevelSpec(*src.map));
  // The requirement's own indent wins, and the raw one is only computed when it is missing; the
  // condition then tests whichever was chosen.
  if (const std::optional<profile::Indent> indent = r.indent ? r.indent : style_indent(src)) {
    parts.push_back(profile::indent_words(*indent));
  }
  if (r.line) {
    const std::string words = profile::line_words(*r.line);
    // Most wordings already contain 行距; the prefix is added only where it is missing, so it is not
    // said twice.
    parts.push_back(words.find("行距") == std::string::npos ? "行距 " + words : words);
  } else if (std::optional<std::string> part = style_line_part(src)) {
    parts.push_back(std::move(*part));
  }
  if (r.before) parts.push_back("段前 " + profile::spacing_words(*r.before));
  if (r.after) parts.push_back("段后 " + profile::spacing_words(*r.after));
}

std::string joined(std::string_view label, const std::vector<std::string>& parts) {
  return "· " + std::string(label) + "：" + base::join(parts, "，");
}

// The first of `candidates` that is a non-empty map.
Source first_map(std::initializer_list<Source> candidates) {
  // The first usable map wins whole and nothing is merged: a levels entry that states only a font
  // hides a size stated in the spec.
  for (const Source& c : candidates) {
    if (c.map != nullptr && c.map->is_object() && !c.map->empty()) return c;
  }
  return {};
}

std::optional<std::string> body_line(const Json& profile, const Json& levels, const Json& spec) {
  const Source body = first_map({{base::json_get(levels, cat::BODY), false},
                                 {base::json_get(spec, cat::BODY), false},
                                 {base::json_get(profile, key::BODY), true}});
  if (body.map == nullptr) return std::nullopt;
  std::vector<std::string> parts;
  add_font_parts(*body.map, "字体", parts);
  add_size_part(body, parts);
  add_paragraph_parts(body, parts);
  return joined("正文", parts);
}

std::optional<std::string> heading_line(const HeadingRow& row, const Json& profile,
                                        const Json& levels, const Json& spec) {
  // map_at stands in an empty map for missing headings, so the third lookup needs no test of its
  // own.
  const Source h =
      first_map({{base::json_get(levels, row.level_key), false},
                 {base::json_get(spec, row.comment_key), false},
                 {base::json_get(map_at(profile, key::HEADINGS), row.level_key), true}});
  if (h.map == nullptr) return std::nullopt;
  std::vector<std::string> parts;
  add_font_parts(*h.map, "字体", parts);
  add_size_part(h, parts);
  if (const Json* align = set_at(*h.map, key::ALIGN)) {
    // A code without a display name, or a value that is no string, is shown as it stands instead
    // of being dropped.
    std::optional<std::string_view> name;
    if (align->is_string()) name = align_display(align->get_ref<const std::string&>());
    parts.push_back("对齐 " + (name ? std::string(*name) : shown(*align)));
  }
  if (set_at(*h.map, key::BOLD) != nullptr) parts.emplace_back("加粗");
  add_paragraph_parts(h, parts);
  return joined(row.label, parts);
}

std::optional<std::string> category_line(const CategoryRow& row, const Json& levels,
                                         const Json& spec) {
  // A set value in the levels hides the spec's even when it gives no line, as a number or blank
  // text does. A map is summed up by its fonts alone, a string by its beginning.
  const Json* v = set_at(levels, row.key);
  if (v == nullptr) v = base::json_get(spec, row.key);
  if (v == nullptr) return std::nullopt;
  if (v->is_object() && !v->empty()) {
    std::vector<std::string> parts;
    add_font_parts(*v, "中文字体", parts);
    return joined(row.label, parts);
  }
  if (v->is_string()) {
    // Stripped before the cut, so leading white space does not use up the 40 characters and blank
    // text gives no line.
    const std::string_view text = base::strip(v->get_ref<const std::string&>());
    if (!text.empty()) {
      return "· " + std::string(row.label) + "：" +
             std::string(base::cp_prefix(text, CATEGORY_TEXT_CHARS));
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> profile_summary(const Json& profile) {
  // Both are references into `profile` or to the shared empty map, so the builders can look up
  // members without checking that spec or levels exist.
  const Json& spec = map_at(profile, key::SPEC);
  const Json& levels = map_at(profile, key::LEVELS);
  std::vector<std::string> lines;
  auto add = [&](std::optional<std::string> line) {
    if (line) lines.push_back(std::move(*line));
  };
  add(margin_line(profile));
  add(body_line(profile, levels, spec));
  for (const HeadingRow& row : HEADING_ROWS) add(heading_line(row, profile, levels, spec));
  for (const CategoryRow& row : CATEGORY_ROWS) add(category_line(row, levels, spec));
  for (std::string& line : profile::dispute_lines(profile)) lines.push_back("· " + std::move(line));
  // The caller gets at least one line, even for an empty profile.
  if (lines.empty()) lines.emplace_back(SUMMARY_NOTHING_FOUND);
  return lines;
}

}  // namespace dvn::gui
