#include "dvn/gui/profile_summary.hpp"

#include <array>
#include <initializer_list>
#include <optional>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/gui/profile_values.hpp"

namespace dvn::gui {

namespace {

using base::Json;

constexpr std::string_view DEFAULT_EN_SHOWN = "Times New Roman(默认)";
constexpr std::string_view NO_MARGIN_SHOWN = "—";
constexpr std::size_t CATEGORY_TEXT_CHARS = 40;

struct HeadingRow {
  std::string_view comment_key, level_key, label;
};
constexpr std::array<HeadingRow, 3> HEADING_ROWS = {{
    {"h1", "1", "一级标题"},
    {"h2", "2", "二级标题"},
    {"h3", "3", "三级标题"},
}};

struct CategoryRow {
  std::string_view key, label;
};
constexpr std::array<CategoryRow, 8> CATEGORY_ROWS = {{
    {"abstract", "摘要"},
    {"keywords", "关键词"},
    {"toc", "目录"},
    {"reference", "参考文献"},
    {"title", "论文题目"},
    {"table", "表格"},
    {"figure", "插图"},
    {"footnote", "脚注"},
}};

constexpr std::array<std::string_view, 4> SIDES = {"top", "bottom", "left", "right"};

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
  const Json* map = nullptr;
  bool root_record = false;
};

std::string shown(const Json& v) { return base::json_as_python_text(v); }

std::string with_sides(const std::array<std::string, 4>& v) {
  return "· 页边距：上 " + v[0] + " 下 " + v[1] + " 左 " + v[2] + " 右 " + v[3] + "（厘米）";
}

std::optional<std::string> margin_line(const Json& profile, const Json& spec) {
  const Json* page = &map_at(spec, "page");
  if (set_at(*page, "top_cm") == nullptr && set_at(*page, "top") == nullptr) {
    page = &map_at(profile, "page");
  }
  auto given = [&](std::string_view key) -> const Json* {
    const Json* v = base::json_get(*page, key);
    return v != nullptr && !v->is_null() ? v : nullptr;
  };
  std::array<std::string, 4> sides;
  if (given("top_cm") != nullptr) {
    for (std::size_t i = 0; i < SIDES.size(); ++i) {
      const Json* v = given(std::string(SIDES[i]) + "_cm");
      sides[i] = v != nullptr ? shown(*v) : std::string(NO_MARGIN_SHOWN);
    }
    return with_sides(sides);
  }
  if (given("top") == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < SIDES.size(); ++i) {
    const std::optional<double> twips = profile::profile_number(given(SIDES[i]));
    if (!twips) return "· 页边距：已提取";
    sides[i] = base::format_fixed(*twips / TWIPS_PER_CM, 2);
  }
  return with_sides(sides);
}

void add_font_parts(const Json& m, std::string_view font_label, std::vector<std::string>& parts) {
  const Json* font = set_at(m, "zh_font");
  if (font == nullptr) font = set_at(m, "font");
  if (font != nullptr) parts.push_back(std::string(font_label) + " " + shown(*font));
  const Json* en = set_at(m, "en_font");
  parts.push_back("英文 " + (en != nullptr ? shown(*en) : std::string(DEFAULT_EN_SHOWN)));
}

void add_size_part(const Source& src, std::vector<std::string>& parts) {
  if (const Json* size = set_at(*src.map, "size")) {
    const std::optional<double> half_points =
        src.root_record ? profile::profile_number(*size) : std::nullopt;
    parts.push_back("字号 " + (half_points ? half_points_text(*half_points) : shown(*size)));
  } else if (const Json* sz = set_at(*src.map, "sz")) {
    if (std::optional<double> half_points = profile::profile_number(*sz)) {
      parts.push_back("字号 " + half_points_text(*half_points));
    }
  }
}

void add_indent_part(const Source& src, std::vector<std::string>& parts) {
  std::string value;
  if (const Json* chars = set_at(*src.map, "indent_chars")) {
    value = shown(*chars);
  } else if (const Json* hundredths = set_at(*src.map, "firstLineChars")) {
    const std::optional<double> n =
        src.root_record ? profile::profile_number(*hundredths) : std::nullopt;
    value = n ? trimmed_decimal(*n / 100.0, 2) : shown(*hundredths);
  } else {
    return;
  }
  parts.push_back("首行缩进 " + value + " 字符");
}

// The line spacing: `line_val` as stored in points, under the rule "auto"
// as a multiple of 240ths of a line; without a `line_val`, the raw `line`
// in twentieths of a point (or 240ths under "auto"). No part for a value
// that comes to nothing (0, no number).
void add_line_part(const Json& m, std::vector<std::string>& parts) {
  const bool automatic = base::json_text(m, "line_rule") == std::optional<std::string>("auto");
  auto multiple = [&](const Json& v) {
    const std::optional<double> n = profile::profile_number(v);
    if (n && *n != 0) parts.push_back("行距 " + trimmed_decimal(*n / 240.0, 2) + " 倍");
  };
  const Json* line_val = base::json_get(m, "line_val");
  if (line_val != nullptr && !line_val->is_null()) {
    if (automatic) {
      multiple(*line_val);
    } else if (base::truthy(*line_val)) {
      parts.push_back("行距 " + shown(*line_val) + " 磅");
    }
    return;
  }
  const Json* line = set_at(m, "line");
  if (line == nullptr) return;
  if (automatic) {
    multiple(*line);
    return;
  }
  if (std::optional<double> n = profile::profile_number(*line)) {
    const std::string points = truncated_text(*n / 20.0);
    if (points != "0") parts.push_back("行距 " + points + " 磅");
  }
}

std::string joined(std::string_view label, const std::vector<std::string>& parts) {
  return "· " + std::string(label) + "：" + base::join(parts, "，");
}

// The first of `candidates` that is a non-empty map.
Source first_map(std::initializer_list<Source> candidates) {
  for (const Source& c : candidates) {
    if (c.map != nullptr && c.map->is_object() && !c.map->empty()) return c;
  }
  return {};
}

std::optional<std::string> body_line(const Json& profile, const Json& levels, const Json& spec) {
  const Source body = first_map({{base::json_get(levels, "body"), false},
                                 {base::json_get(spec, "body"), false},
                                 {base::json_get(profile, "body"), true}});
  if (body.map == nullptr) return std::nullopt;
  std::vector<std::string> parts;
  add_font_parts(*body.map, "字体", parts);
  add_size_part(body, parts);
  add_indent_part(body, parts);
  add_line_part(*body.map, parts);
  return joined("正文", parts);
}

std::optional<std::string> heading_line(const HeadingRow& row, const Json& profile,
                                        const Json& levels, const Json& spec) {
  const Source h = first_map({{base::json_get(levels, row.level_key), false},
                              {base::json_get(spec, row.comment_key), false},
                              {base::json_get(map_at(profile, "headings"), row.level_key), true}});
  if (h.map == nullptr) return std::nullopt;
  std::vector<std::string> parts;
  add_font_parts(*h.map, "字体", parts);
  add_size_part(h, parts);
  if (const Json* align = set_at(*h.map, "align")) {
    std::optional<std::string_view> name;
    if (align->is_string()) name = align_display(align->get_ref<const std::string&>());
    parts.push_back("对齐 " + (name ? std::string(*name) : shown(*align)));
  }
  if (set_at(*h.map, "bold") != nullptr) parts.emplace_back("加粗");
  return joined(row.label, parts);
}

std::optional<std::string> category_line(const CategoryRow& row, const Json& levels,
                                         const Json& spec) {
  const Json* v = set_at(levels, row.key);
  if (v == nullptr) v = base::json_get(spec, row.key);
  if (v == nullptr) return std::nullopt;
  if (v->is_object() && !v->empty()) {
    std::vector<std::string> parts;
    add_font_parts(*v, "中文字体", parts);
    return joined(row.label, parts);
  }
  if (v->is_string()) {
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
  const Json& spec = map_at(profile, "spec");
  const Json& levels = map_at(profile, "levels");
  std::vector<std::string> lines;
  auto add = [&](std::optional<std::string> line) {
    if (line) lines.push_back(std::move(*line));
  };
  add(margin_line(profile, spec));
  add(body_line(profile, levels, spec));
  for (const HeadingRow& row : HEADING_ROWS) add(heading_line(row, profile, levels, spec));
  for (const CategoryRow& row : CATEGORY_ROWS) add(category_line(row, levels, spec));
  if (lines.empty()) lines.emplace_back(SUMMARY_NOTHING_FOUND);
  return lines;
}

}  // namespace dvn::gui
