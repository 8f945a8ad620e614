/*
 * Renders a profile as the Chinese summary of a report. profile_summary_lines gives a fixed notice
 * for a profile that states nothing and otherwise calls block, which appends lines in display
 * order: title, counts, heading levels, body, margins, references, disagreements, disputes and at
 * most one closing warning. profile_summary_block joins that result into Markdown. Many values are
 * shown straight from the stored JSON; read_requirement comes in where the wording depends on the
 * typed reading, as for indents and line spacing. The helpers pass pointers and references into
 * the profile, which has to outlive the calls.
 */
#include "dvn/core/profile/summary.hpp"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/pynum.hpp"
#include "dvn/base/report_lines.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/phrases.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::profile {

namespace {

using base::Json;
using base::LineKind;
using base::ReportLine;

const Json& empty_map() {
  // A static object, so map_at can hand out a reference to it that stays valid after the call.
  static const Json empty = Json::object();
  return empty;
}

// The member `key` of `map` when it is a map itself, else the empty map:
// a section of the wrong kind reads as empty.
const Json& map_at(const Json& map, std::string_view key) {
  // A missing section and one of the wrong kind look the same to callers, who can chain lookups
  // without null checks; a section that is found lives no longer than `map`.
  const Json* value = base::json_get(map, key);
  return value != nullptr && value->is_object() ? *value : empty_map();
}

// The first of `values` that is set (present and truthy), or nullptr.
const Json* first_set(std::initializer_list<const Json*> values) {
  // The order of the arguments is the order of preference, and falsy values such as null are
  // passed over like missing ones.
  for (const Json* value : values) {
    if (value != nullptr && base::truthy(*value)) return value;
  }
  return nullptr;
}

const Json* member(const Json& map, std::string_view key) { return base::json_get(map, key); }

// A value as the block shows it: text unchanged, numbers in decimal.
std::string shown(const Json& value) { return base::json_as_python_text(value); }

// The Western font of a requirement that names none: the manual form's
// default; a template's text keeps the Western font it shows.
std::string default_en_font(bool manual) {
  return manual ? std::string(DEFAULT_EN_FONT) + "（默认，未填写）" : std::string("—");
}

// A size as the block shows it: a number in points with its unit
// (「16pt」, 「10.5pt」), a name as written (「小四」).
std::string size_shown(const Json& size) {
  // A stored 32 is above 20, so summary_pt reads it as half-points and the block shows 16pt; text
  // that is no number, such as 小四, gets no unit.
  const std::string text = detail::summary_pt(size);
  return profile_number(size) ? text + "pt" : text;
}

// The first-line indent of a body that states no kind of indent: its
// characters (indent_chars, or firstLineChars in hundredths) named as
// such, any other value as stored.
std::string indent_shown(const Json& body, const Json* indent) {
  if (indent == nullptr) return "首行缩进 —";
  std::optional<double> chars = profile_number(*indent);
  // Compares addresses, not values, to learn which key `indent` came from: a firstLineChars of 200
  // is divided to 2, an indent_chars of 2 stays 2.
  if (chars && indent != member(body, key::INDENT_CHARS)) *chars /= 100.0;
  if (!chars) return "首行缩进 " + shown(*indent);
  return "首行缩进 " + base::format_g(*chars) + " 字符";
}

// An alignment in the words of the vocabulary (居中, 两端对齐 …); a value
// that names no alignment Word knows shows as stored.
std::string align_shown(const Json& spec, const Json& align) {
  if (!align.is_string()) return shown(align);
  const Requirement r = read_requirement(LevelSpec(spec));
  return r.align ? std::string(align_words(*r.align)) : shown(align);
}

// The heading style of one level. An older profile may hold the bare style
// id as text; it reads as an entry with only that id.
struct HeadingShown {
  const Json* style_id = nullptr;
  const Json* font = nullptr;
  const Json* size = nullptr;
};

HeadingShown heading_shown(const Json& heading_styles, std::string_view key) {
  HeadingShown out;
  const Json* entry = member(heading_styles, key);
  if (entry == nullptr) return out;
  if (entry->is_string()) {
    out.style_id = entry;
  } else if (entry->is_object()) {
    out.style_id = member(*entry, key::STYLE_ID);
    out.font = member(*entry, key::FONT);
    out.size = member(*entry, key::SIZE);
  }
  return out;
}

std::string join(const std::vector<std::string>& parts) { return base::join(parts, " ｜ "); }

// True when the profile carries no requirement: no heading style, and no
// `levels` entry with anything in it.
bool carries_no_requirements(const Json& heading_styles, const Json& levels) {
  // One heading style is enough to count as a requirement. Entries in `levels` count by content,
  // so {"1": {}} alone still carries nothing.
  if (!heading_styles.empty()) return false;
  for (const auto& item : levels.items()) {
    if (base::truthy(item.value())) return false;
  }
  return true;
}

// The words of a role (a levels key: a heading level or a category) and
// of a kind of value (its first key) in the disagreement line; a key
// without words shows as stored.
std::string role_words(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> levels = {{
      {"1", category::H1},
      {"2", category::H2},
      {"3", category::H3},
  }};
  // Level digits are tried first, then categories, then kinds of value, because one function
  // serves both the roles and the kinds of the disagreement line.
  for (const auto& [level, cat] : levels) {
    if (level == key) return std::string(category_label(cat));
  }
  if (is_category_key(key)) return std::string(category_label(key));
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kinds = {{
      {key::ZH_FONT, "中文字体"},
      {key::EN_FONT, "英文字体"},
      {key::SZ, "字号"},
      {key::BOLD, "加粗"},
      {key::ALIGN, "对齐"},
      {key::INDENT_TYPE, "缩进"},
      {key::LINE_RULE, "行距"},
      {key::BEFORE_LINES, "段前"},
      {key::AFTER_LINES, "段后"},
  }};
  for (const auto& [k, w] : kinds) {
    if (k == key) return std::string(w);
  }
  return std::string(key);
}

// The text of the item that names the roles whose template paragraphs
// disagreed, each with the kinds of value for which the style's value
// stands; empty when there are none.
std::string disagreements_line(const Json& split) {
  std::vector<std::string> roles;
  for (const auto& [role, kinds] : split.items()) {
    if (!kinds.is_array() || kinds.empty()) continue;
    std::vector<std::string> names;
    for (const Json& k : kinds)
      names.push_back(k.is_string() ? role_words(k.get<std::string>()) : shown(k));
    // Kinds are joined by 、 after the role's words: sz and bold come out as 字号、加粗.
    roles.push_back(role_words(role) + " " + base::join(names, "、"));
  }
  if (roles.empty()) return {};
  return "模板段落不一致，沿用样式定义：" + join(roles);
}

// --- the disputes of the comments -------------------------------------------

std::string_view aspect_label(std::string_view aspect) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> LABELS = {{
      {"zh_font", "中文字体"},
      {"en_font", "英文字体"},
      {"size", "字号"},
      {"bold", "加粗"},
      {"outline_level", "大纲级别"},
      {"align", "对齐"},
      {"indent", "首行缩进"},
      {"hanging_cm", "悬挂缩进"},
      {"hanging_chars", "悬挂缩进"},
      {"hanging_tiers", "按编号位数的悬挂缩进"},
      {"before", "段前间距"},
      {"after", "段后间距"},
      {"line", "行距"},
      {"page_break_before", "另起一页"},
  }};
  // An unknown aspect is returned as it came, as a view of the caller's text, so that text has to
  // outlive the result.
  for (const auto& [key, label] : LABELS) {
    if (key == aspect) return label;
  }
  return aspect;
}

// A value of one aspect (the keys a comment states of it) in the words of
// the vocabulary.
std::string value_words(const Json& value, std::string_view aspect) {
  if (!value.is_object()) return shown(value);
  // The map is read whole and the branch for `aspect` picks one property. A branch that also tests
  // the property, such as r.indent, is passed over when the reading gave none, so the value ends
  // up as the JSON dump at the end rather than vanishing.
  const Requirement r = read_requirement(LevelSpec(value));
  const Json* text = nullptr;
  if (aspect == key::ZH_FONT || aspect == key::EN_FONT) {
    text = first_set({member(value, aspect)});
  } else if (aspect == key::SIZE) {
    // The name as written comes before the number: 小四 is shown as such, and an entry with just an
    // sz of 24 shows 12.
    if (!r.size_name.empty()) return r.size_name;
    text = first_set({member(value, key::SZ)});
    if (text != nullptr) return detail::summary_pt(*text);
  } else if (aspect == key::ALIGN && r.align) {
    return std::string(align_words(*r.align));
  } else if ((aspect == "indent" || aspect == key::HANGING_CM || aspect == key::HANGING_CHARS) &&
             r.indent) {
    return indent_words(*r.indent);
  } else if (aspect == "before" && r.before) {
    return spacing_words(*r.before);
  } else if (aspect == "after" && r.after) {
    return spacing_words(*r.after);
  } else if (aspect == "line" && r.line) {
    return line_words(*r.line);
  } else if (aspect == key::OUTLINE_LEVEL && r.outline_level) {
    return std::to_string(*r.outline_level) + " 级";
  }
  if (text != nullptr) return shown(*text);
  return base::dump_json(value, -1);
}

std::string excerpt(std::string_view text) {
  const std::string_view cut = base::cp_prefix(text, DISPUTE_EXCERPT_CHARS);
  // Byte lengths are compared: `cut` is a prefix of `text`, so it is shorter exactly when
  // something was left off, and then the ellipsis is added.
  return std::string(cut) + (cut.size() < text.size() ? "…" : "");
}

std::optional<std::string> dispute_line(const Json& dispute) {
  if (!dispute.is_object()) return std::nullopt;
  const Json* category = member(dispute, "category");
  const Json* aspect = member(dispute, "aspect");
  const Json* comments = member(dispute, "comments");
  // The sentence cannot be built without these three, so a record lacking one, or holding another
  // type there, yields no line; the other members have fallbacks.
  if (category == nullptr || !category->is_string() || aspect == nullptr || !aspect->is_string() ||
      comments == nullptr || !comments->is_array()) {
    return std::nullopt;
  }
  const std::string_view aspect_key = aspect->get_ref<const std::string&>();
  const std::string_view label = category_label(category->get_ref<const std::string&>());
  const Json* taken = member(dispute, "taken");
  const std::string taken_words = taken != nullptr ? value_words(*taken, aspect_key) : "—";
  std::size_t agreeing = 0;
  std::vector<std::string> others;
  for (const Json& c : *comments) {
    if (!c.is_object()) continue;
    const Json* is_taken = member(c, "taken");
    // A comment that agrees with the value taken is just counted; the other maps in the list are
    // quoted one by one after 未采用.
    if (is_taken != nullptr && base::truthy(*is_taken)) {
      ++agreeing;
      continue;
    }
    const Json* text = member(c, "text");
    const Json* paragraph = member(c, "paragraph");
    const Json* value = member(c, "value");
    // A comment without text still appears, with empty quotation marks, so its differing value is
    // not lost.
    std::string item = "批注「" +
                       excerpt(text != nullptr && text->is_string()
                                   ? std::string_view(text->get_ref<const std::string&>())
                                   : std::string_view()) +
                       "」";
    if (paragraph != nullptr && paragraph->is_string()) {
      item += "（标于「" + excerpt(paragraph->get_ref<const std::string&>()) + "」）";
    }
    item += "写 " + (value != nullptr ? value_words(*value, aspect_key) : std::string("—"));
    others.push_back(std::move(item));
  }
  const Json* rule = member(dispute, "rule");
  // A missing rule or another word than "majority" selects the wording about the nearest comment.
  const bool majority = rule != nullptr && rule->is_string() && *rule == "majority";
  std::string line =
      "批注不一致：" + std::string(label) + "的" + std::string(aspect_label(aspect_key));
  if (majority) {
    line += "按多数批注取 " + taken_words + "（" + std::to_string(agreeing) + "/" +
            std::to_string(comments->size()) + " 条）";
  } else {
    line += "各批注所写不一，取离首个" + std::string(label) + "最近的批注所写 " + taken_words;
  }
  if (!others.empty()) line += "；未采用：" + base::join(others, "；");
  return line;
}

ReportLine item(std::string text) { return {LineKind::item, {std::move(text)}}; }
ReportLine note(std::string text) { return {LineKind::note, {std::move(text)}}; }

std::vector<ReportLine> block(const Json& profile) {
  std::vector<ReportLine> lines;

  const Json* source = first_set({member(profile, key::SOURCE)});
  const std::string src = source != nullptr ? shown(*source) : "（未知）";
  // A missing or null count is no comment at all.
  const Json* count = member(profile, key::COMMENT_COUNT);
  // Dropping a JSON null here lets the tests below treat it as a missing count: shown as 0 and
  // taken for no comments.
  if (count != nullptr && count->is_null()) count = nullptr;
  const std::string n = count != nullptr ? shown(*count) : "0";
  // A count that does not read as a number is unequal to 0.0, so it counts as having comments and
  // raises no warning about missing ones.
  const bool no_comments = count == nullptr || profile_number(*count) == 0.0;
  const Json& hs = map_at(profile, key::HEADING_STYLES);
  const Json& levels = map_at(profile, key::LEVELS);
  const bool manual = is_manual_profile(profile);

  if (manual) {
    // A manual profile has no template or comments to report, so the source span and the comment
    // count are left out.
    lines.push_back(
        {LineKind::heading3, {"手动填写格式摘要（" + std::string(MANUAL_SOURCE_SENTENCE) + "）"}});
    lines.push_back(note("标题样式 " + std::to_string(hs.size()) + " 级 ｜ 分级要求 " +
                         std::to_string(levels.size()) + " 组"));
  } else {
    lines.push_back({LineKind::heading3, {"学校模板画像摘要（来源：", base::code_span(src), "）"}});
    lines.push_back(note("批注 " + n + " 条 ｜ 标题样式 " + std::to_string(hs.size()) +
                         " 级 ｜ 分级要求 " + std::to_string(levels.size()) + " 组"));
  }

  constexpr std::array<std::string_view, 3> keys = {"1", "2", "3"};
  constexpr std::array<std::string_view, 3> names = {"一级标题", "二级标题", "三级标题"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const HeadingShown h = heading_shown(hs, keys[i]);
    const Json& ls = map_at(levels, keys[i]);
    const Json* sid = first_set({h.style_id});
    // The `levels` entry outranks the template's heading style; falsy entries are skipped, so a
    // null zh_font falls back to the next candidate.
    const Json* font = first_set({member(ls, key::ZH_FONT), member(ls, key::FONT), h.font});
    // The named size is preferred to the number: with 小四 and an sz of 24 both stored, 小四 is shown.
    const Json* size = first_set({member(ls, key::SIZE), member(ls, key::SZ), h.size});
    const Json* align = first_set({member(ls, key::ALIGN)});
    const Json* en_font = first_set({member(ls, key::EN_FONT)});

    // The style's name is a code span; the parts after it are plain.
    ReportLine line{LineKind::item,
                    {std::string(names[i]) + " L" + std::string(keys[i]) + "：" +
                     (sid != nullptr ? "样式 " : "样式（未提取）")}};
    if (sid != nullptr) line.spans.push_back(base::code_span(shown(*sid)));
    std::vector<std::string> parts;
    parts.push_back("中文字体 " + (font != nullptr ? shown(*font) : "—"));
    parts.push_back("英文字体 " + (en_font != nullptr ? shown(*en_font) : default_en_font(manual)));
    parts.push_back("字号 " + (size != nullptr ? size_shown(*size) : "—"));
    if (align != nullptr) parts.push_back("对齐 " + align_shown(ls, *align));
    line.spans.emplace_back(" ｜ " + join(parts));
    lines.push_back(std::move(line));
  }

  const Json& b = map_at(levels, category::BODY);
  {
    const Json* font = first_set({member(b, key::ZH_FONT), member(b, key::FONT)});
    const Json* en_font = first_set({member(b, key::EN_FONT)});
    const Json* size = first_set({member(b, key::SIZE), member(b, key::SZ)});
    const Json* indent =
        first_set({member(b, key::INDENT_CHARS), member(b, key::FIRST_LINE_CHARS)});
    const Json* line = first_set({member(b, key::LINE_VAL), member(b, key::LINE)});
    std::vector<std::string> parts;
    parts.push_back("中文字体 " + (font != nullptr ? shown(*font) : "—"));
    parts.push_back("英文字体 " + (en_font != nullptr ? shown(*en_font) : default_en_font(manual)));
    parts.push_back("字号 " + (size != nullptr ? size_shown(*size) : "—"));
    const Requirement r = read_requirement(LevelSpec(b));
    // read_requirement does not look at firstLineChars, so a body with just that key has no
    // r.indent and goes through indent_shown, where 200 becomes 2 字符.
    parts.push_back(r.indent ? indent_words(*r.indent) : indent_shown(b, indent));
    if (r.line) {
      // 单倍行距 names itself; 固定值 20 磅 needs its name.
      const std::string words = line_words(*r.line);
      parts.push_back(words.find("行距") == std::string::npos ? "行距 " + words : words);
    } else {
      // Reached when read_line found no usable spacing, for instance when just the LINE key is
      // stored; the raw value is shown then, or a dash.
      parts.push_back("行距 " + (line != nullptr ? shown(*line) : "—"));
    }
    lines.push_back(item("正文：" + join(parts)));
  }

  const Json& page = map_at(profile, key::PAGE);
  // The margins line appears once the section holds anything; a side it lacks shows as a dash.
  if (!page.empty()) {
    lines.push_back(item("页边距：上 " + detail::summary_cm(member(page, "top")) + " ｜ 下 " +
                         detail::summary_cm(member(page, "bottom")) + " ｜ 左 " +
                         detail::summary_cm(member(page, "left")) + " ｜ 右 " +
                         detail::summary_cm(member(page, "right"))));
  }

  const Json* refs = member(profile, key::REF_EXAMPLE);
  const std::size_t ref_count = refs != nullptr && refs->is_array() ? refs->size() : 0;
  const Json& spec = map_at(profile, key::SPEC);
  // Stored examples are one sign among three: a truthy "reference" entry in `levels` or `spec`
  // suffices, in which case the line can read 已提取（0 条例）.
  const bool ref_extracted = ref_count > 0 || first_set({member(levels, "reference")}) != nullptr ||
                             first_set({member(spec, "reference")}) != nullptr;
  lines.push_back(
      item("参考文献格式：" + (ref_extracted ? "已提取（" + std::to_string(ref_count) + " 条例）"
                                             : std::string("未提取"))));

  if (std::string split = disagreements_line(map_at(profile, key::SHOWN_DISAGREEMENTS));
      !split.empty()) {
    lines.push_back(item(std::move(split)));
  }
  for (std::string& line : dispute_lines(profile)) lines.push_back(item(std::move(line)));

  // The test for missing requirements comes before the one for missing comments, so a template
  // with neither gets just the notice about falling back to the general rules.
  if (manual) {
    // The student's own requirements: no template, no comments to warn of.
  } else if (carries_no_requirements(hs, levels)) {
    lines.emplace_back();
    lines.push_back({LineKind::text,
                     {"⚠️ ", base::strong_span("该模板未提取到格式要求"),
                      "（无标准标题样式，且批注未写明要求）。"}});
    lines.push_back(note("本次修正/检查将退化为【通用规范】，可能无法满足学校精确要求。"));
    lines.push_back(
        note("建议：① 确认模板是 Word 文档且内含标题样式或批注；② 换用学校官方模板文件重试。"));
  } else if (no_comments) {
    lines.emplace_back();
    lines.push_back({LineKind::text,
                     {"⚠️ 该模板", base::strong_span("未检测到批注"),
                      "：以下要素来自模板样式定义，可能与学校要求有出入。"}});
    lines.push_back(
        note("学校批注是最权威的格式要求；如学校有含批注的官方模板，请更换后重新提取。"));
  }

  return lines;
}

}  // namespace

std::vector<std::string> dispute_lines(const Json& profile) {
  std::vector<std::string> out;
  // Callable on its own, so it does its own test of the profile; a dispute that yields no line is
  // skipped and the others keep their stored order.
  if (!profile.is_object()) return out;
  const Json* disputes = member(map_at(profile, key::SPEC), key::DISPUTES);
  if (disputes == nullptr || !disputes->is_array()) return out;
  for (const Json& dispute : *disputes) {
    if (std::optional<std::string> line = dispute_line(dispute)) out.push_back(std::move(*line));
  }
  return out;
}

std::vector<ReportLine> profile_summary_lines(const Json& profile) {
  // block relies on this test to receive a non-empty map. An empty profile and a value that is no
  // map both end in the notice.
  if (!profile.is_object() || profile.empty()) {
    return {{LineKind::text,
             {"⚠️ ", base::strong_span("未使用学校模板画像"), "：本次按【通用规范】处理。"}},
            note("如需按学校模板驱动，请在第①步选择学校模板并重新提取。")};
  }
  return block(profile);
}

std::string profile_summary_block(const Json& profile) {
  return base::markdown_text(profile_summary_lines(profile)) + "\n";
}

std::string profile_summary_block(const FormatProfile& profile) {
  return profile_summary_block(profile.json());
}

namespace detail {

std::string summary_pt(const Json& value) {
  const std::optional<double> number = profile_number(value);
  if (!number) return shown(value);
  // Numbers above 20 are read as half-points, the others as points: 24 gives 12 and 21 gives 10.5,
  // while 20 stays 20 and 12 stays 12.
  if (*number > 20) {
    // One decimal is printed, then trailing zeros and a bare point are trimmed: 32 becomes 16.0,
    // then 16.
    std::string text = base::format_fixed(half_points_to_pt(*number), 1);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
  return base::format_g(*number, 6);
}

std::string summary_cm(const Json* value) {
  if (value == nullptr || value->is_null()) return "—";
  const std::optional<double> number = profile_number(*value);
  if (!number) return shown(*value);
  // The stored margin is in twips: 1440 of them come out as 2.54cm. A value that is no number was
  // returned above as stored, without the unit.
  return base::format_fixed(twips_to_cm_rounded(*number), 2) + "cm";
}

}  // namespace detail

}  // namespace dvn::profile
