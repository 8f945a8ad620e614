/*
 * Reads what was typed into number fields, checks it against the range of its field, and words the
 * refusals. Reading goes in layers: the text is first reduced to plain decimal digits, then
 * compared with the limits of a rule. For the manual form the rule is chosen from the row's kind
 * and sometimes from other typed text, and both the refusals and the final rewriting use that same
 * choice, so a form without refusals has all its filled number fields rewritten.
 */
#include "dvn/gui/form_numbers.hpp"

#include <array>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/gui/manual_form.hpp"

namespace dvn::gui {

namespace {

// The third one is the full-width blank. Line breaks are not in the set, so a text containing one
// is refused.
bool is_blank_cp(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// The names a value may carry after its number, in lower case.
std::vector<std::u32string> unit_names(NumberUnit unit) {
  switch (unit) {
    case NumberUnit::points:
      return {U"磅", U"pt"};
    case NumberUnit::chars:
      return {U"字符"};
    case NumberUnit::cm:
      return {U"厘米", U"cm"};
    case NumberUnit::spacing_lines:
      return {U"行"};
    case NumberUnit::lines:
      break;
  }
  return {U"倍"};
}

// Folds ASCII letters only, which lets "CM" and "Pt" match the lower-case unit names.
char32_t lower_ascii(char32_t c) {
  return c >= U'A' && c <= U'Z' ? static_cast<char32_t>(c + (U'a' - U'A')) : c;
}

std::string unit_text(NumberUnit unit) {
  switch (unit) {
    case NumberUnit::points:
      return "磅";
    case NumberUnit::chars:
      return "字符";
    case NumberUnit::cm:
      return "厘米";
    case NumberUnit::spacing_lines:
      return "行";
    case NumberUnit::lines:
      break;
  }
  return "倍";
}

}  // namespace

std::string rule_text(const FieldRule& rule) {
  return base::format_g(rule.low) + "–" + base::format_g(rule.high) + " " + unit_text(rule.unit) +
         " 之间的数字";
}

// Scans the number from the left and compares whatever remains with the unit. For a field in
// centimetres, " 2,5 CM " is trimmed to "2,5 CM", read as "2.5", and the rest "cm" matches. A sign
// stops the scan before any digit and so gives nullopt.
std::optional<std::string> read_typed_number(std::string_view typed, NumberUnit unit) {
  const std::u32string cps = base::to_u32(typed);
  std::size_t i = 0;
  std::size_t end = cps.size();
  while (i < end && is_blank_cp(cps[i])) ++i;
  while (end > i && is_blank_cp(cps[end - 1])) --end;
  std::string ascii;
  std::size_t digits = 0;
  bool point = false;
  for (; i < end; ++i) {
    const char32_t c = cps[i];
    if (const int d = base::digit_value(c); d >= 0) {
      ascii += static_cast<char>('0' + d);
      ++digits;
    } else if (c == U'.' || c == U',' || c == U'．' || c == U'，') {
      // "1.2.3" ends here, while "1,000" has a single point and is read as "1.000", that is one.
      if (point) return std::nullopt;
      point = true;
      ascii += '.';
    } else {
      break;
    }
  }
  // Digits are counted apart from the text because a lone "." leaves text but no number; ".5"
  // passes.
  if (digits == 0) return std::nullopt;
  while (i < end && is_blank_cp(cps[i])) ++i;
  if (i < end) {
    std::u32string rest;
    for (std::size_t k = i; k < end; ++k) rest += lower_ascii(cps[k]);
    bool own = false;
    // The whole rest must equal a name, so "2cm2" is refused.
    for (const std::u32string& name : unit_names(unit)) own = own || rest == name;
    if (!own) return std::nullopt;
  }
  return ascii;
}

std::optional<std::string> read_field_number(std::string_view typed, const FieldRule& rule) {
  std::optional<std::string> number = read_typed_number(typed, rule.unit);
  if (!number) return std::nullopt;
  // The double serves for the range check only; the caller gets the text back, so "2.50" stays
  // "2.50".
  const std::optional<double> x = base::py_float(*number);
  if (!x || *x < rule.low || *x > rule.high) return std::nullopt;
  return number;
}

std::string refusal_message(const std::vector<FieldRefusal>& refusals) {
  std::string text = "以下项目无法使用（已标红），请改正或清空后再确认：\n";
  for (const FieldRefusal& r : refusals) {
    text += "\n· " + r.name + "：「" + r.typed + "」——请填 " + r.takes;
  }
  text +=
      "\n\n数字可用全角或半角，小数点也可写作逗号，可带本项的单位（如 "
      "2字符、2.5厘米、20磅、0.5行）。";
  return text;
}

std::optional<FieldRule> manual_field_rule(const base::Json& values, std::string_view key) {
  const FormRow* row = nullptr;
  for (const FormRow& r : manual_form()) {
    if (r.key && *r.key == key) row = &r;
  }
  if (row == nullptr || !row->kind) return std::nullopt;
  const std::string_view kind = *row->kind;
  if (kind == "before" || kind == "after") {
    const base::Json* typed = base::json_get(values, key);
    // The unit typed decides the range: "20" is accepted as points (0 to 100), but "20行" falls
    // under the rule for lines (0 to 10) and is refused.
    const bool lines = typed != nullptr && typed->is_string() &&
                       base::strip(typed->get_ref<const std::string&>()).ends_with("行");
    return lines ? SPACING_LINES_RULE : SPACING_RULE;
  }
  if (kind == "indent") return INDENT_RULE;
  // Margins and indents share this kind, so the key's prefix tells them apart.
  if (kind == "num") return key.starts_with("page_") ? MARGIN_RULE : INDENT_RULE;
  if (kind == "line_val") {
    // Swaps the ending of the key to find the sibling field that holds the line type; this relies
    // on a key of this kind ending in "line_val".
    const std::string type_key =
        std::string(key.substr(0, key.size() - std::string_view("line_val").size())) + "line_type";
    const base::Json* type = base::json_get(values, type_key);
    const std::string t = type != nullptr && type->is_string() ? type->get<std::string>() : "";
    // With a type starting with 固定 a value of "20" is fine as points; without such a type it
    // exceeds the largest multiple, 5.
    if (t.starts_with("固定") || t.starts_with("最小")) return LINE_POINTS_RULE;
    return LINE_MULTIPLE_RULE;
  }
  return std::nullopt;
}

std::vector<FieldRefusal> manual_form_refusals(const base::Json& values) {
  std::vector<FieldRefusal> out;
  std::string section;
  for (const FormRow& row : manual_form()) {
    if (row.is_section()) {
      // Rows follow their section's heading, so the last heading seen names the section of each
      // refused field.
      section = std::string(row.display);
      continue;
    }
    const std::optional<FieldRule> rule = manual_field_rule(values, *row.key);
    if (!rule) continue;
    const base::Json* value = base::json_get(values, *row.key);
    if (value == nullptr) continue;
    // A remembered value of another kind is shown as its JSON text.
    const std::string typed = value->is_string() ? value->get<std::string>() : value->dump();
    // An empty field counts as not filled in and is never refused.
    if (base::is_blank(typed)) continue;
    if (read_field_number(typed, *rule)) continue;
    out.push_back({*row.key, section + " · " + std::string(row.display), typed, rule_text(*rule)});
  }
  return out;
}

base::Json with_numbers_read(const base::Json& values) {
  base::Json out = values;
  if (!out.is_object()) return out;
  for (auto& item : out.items()) {
    if (!item.value().is_string()) continue;
    // The rule is looked up in the untouched input, not in the copy being rewritten, so it does
    // not depend on which fields were replaced already.
    const std::optional<FieldRule> rule = manual_field_rule(values, item.key());
    if (!rule) continue;
    if (auto number = read_field_number(item.value().get<std::string>(), *rule)) {
      // The unit is put back because the rule is chosen by that ending: "0.5 行" reduced to "0.5"
      // would later count as half a point.
      item.value() = rule->unit == NumberUnit::spacing_lines ? *number + "行" : *number;
    }
  }
  return out;
}

}  // namespace dvn::gui
