#include "dvn/gui/manual_profile.hpp"

#include <array>
#include <cmath>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::gui {

namespace {

using base::Json;

// The number text `s` in ASCII when it follows the grammar of m_num, else
// nullopt.
std::optional<std::string> number_grammar(std::string_view s) {
  const std::u32string cps = base::to_u32(s);
  std::string ascii;
  std::size_t i = 0;
  auto sign = [&] {
    if (i < cps.size() && (cps[i] == U'+' || cps[i] == U'-')) ascii += static_cast<char>(cps[i++]);
  };
  auto digits = [&] {
    std::size_t n = 0;
    for (int d; i < cps.size() && (d = base::digit_value(cps[i])) >= 0; ++i, ++n) {
      ascii += static_cast<char>('0' + d);
    }
    return n;
  };
  sign();
  std::size_t mantissa = digits();
  if (i < cps.size() && cps[i] == U'.') {
    ascii += '.';
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < cps.size() && (cps[i] == U'e' || cps[i] == U'E')) {
    ascii += 'e';
    ++i;
    sign();
    if (digits() == 0) return std::nullopt;
  }
  if (i != cps.size()) return std::nullopt;
  return ascii;
}

// A filled text: text that is not blank, as stored.
std::optional<std::string> filled_text(const Json& values, std::string_view key) {
  const Json* v = base::json_get(values, key);
  if (v == nullptr || !v->is_string() || base::is_blank(v->get_ref<const std::string&>())) {
    return std::nullopt;
  }
  return v->get<std::string>();
}

bool ticked(const Json& values, std::string_view key) {
  const Json* v = base::json_get(values, key);
  return v != nullptr && *v == true;
}

const Json& at(const Json& values, const std::string& key) {
  static const Json none = nullptr;
  const Json* v = base::json_get(values, key);
  return v != nullptr ? *v : none;
}

// The values of one form section, keyed "<prefix>_<item>".
class Section {
 public:
  Section(const Json& values, std::string prefix, const std::optional<std::string>& global_en)
      : values_(values), prefix_(std::move(prefix)), global_en_(global_en) {}

  const Json& value(std::string_view item) const { return at(values_, key(item)); }
  std::optional<std::string> text(std::string_view item) const {
    return filled_text(values_, key(item));
  }
  bool box(std::string_view item) const { return ticked(values_, key(item)); }

  // Steps shared by every section: the fonts and the size.
  void fonts_and_size(Json& out) const {
    if (std::optional<std::string> zh = text("zh_font")) out["zh_font"] = *zh;
    if (std::optional<std::string> en = text("en_font")) {
      out["en_font"] = *en;
    } else if (global_en_) {
      out["en_font"] = *global_en_;
    }
    if (auto size = m_sz(value("size")); size && size->first != 0) {
      out["sz"] = size->first;
      out["size"] = size->second;
    }
  }

  void align(Json& out) const {
    if (std::optional<std::string> code = m_align(value("align"))) out["align"] = *code;
  }

  void line(Json& out) const {
    if (auto line = m_line(value("line_type"), value("line_val"))) {
      out["line_rule"] = line->first;
      out["line_val"] = line->second;
    }
  }

 private:
  std::string key(std::string_view item) const { return prefix_ + "_" + std::string(item); }

  const Json& values_;
  std::string prefix_;
  const std::optional<std::string>& global_en_;
};

void store_filled(Json& levels, std::string_view key, Json entry) {
  if (!entry.empty()) levels[std::string(key)] = std::move(entry);
}

Json reference_entry(const Json& values, const std::optional<std::string>& global_en) {
  Json ref = Json::object();
  if (!ticked(values, REF_USE_DEFAULT_KEY)) {
    const Section entries(values, "ref_i", global_en);
    entries.fonts_and_size(ref);
    entries.line(ref);
    Json tiers = Json::array();
    for (int digits = 1; digits <= 3; ++digits) {
      const Json& v = at(values, "ref_i_hanging_" + std::to_string(digits));
      if (std::optional<double> chars = m_num(v, SPACING_RANGE)) {
        tiers.push_back(Json{{"digits", digits}, {"chars", *chars}});
      }
    }
    if (!tiers.empty()) {
      ref["hanging_tiers"] = std::move(tiers);
      ref["indent_type"] = "hanging";
    }
  }
  ref["style"] = "gb7714";
  ref["format"] = "sequential";
  return ref;
}

}  // namespace

std::optional<double> m_num(const Json& value, const NumberRange& range) {
  std::optional<double> x;
  if (value.is_number()) {
    x = value.get<double>();
  } else if (value.is_string()) {
    if (std::optional<std::string> ascii =
            number_grammar(base::strip(value.get_ref<const std::string&>()))) {
      x = base::py_float(*ascii);
    }
  }
  if (!x || !std::isfinite(*x) || !range.contains(*x)) return std::nullopt;
  return x;
}

std::optional<std::pair<std::int64_t, std::string>> m_sz(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  std::optional<double> points;
  if (const thesis::SizeEntry* entry = thesis::find_size(text)) {
    points = entry->points;
  } else {
    points = m_num(value, SIZE_PT_RANGE);
  }
  if (!points) return std::nullopt;
  return std::pair{static_cast<std::int64_t>(std::trunc(*points * 2)), text};
}

std::optional<std::pair<std::string, Json>> m_line(const Json& type, const Json& value) {
  if (!type.is_string()) return std::nullopt;
  const std::string_view t = type.get_ref<const std::string&>();
  if (t.starts_with("单倍")) return std::pair{std::string("single"), Json(240)};
  if (t.starts_with("1.5")) return std::pair{std::string("auto"), Json(360)};
  if (t.starts_with("2倍")) return std::pair{std::string("auto"), Json(480)};
  std::string rule;
  if (t.starts_with("固定")) {
    rule = "exact";
  } else if (t.starts_with("最小")) {
    rule = "atLeast";
  } else {
    return std::nullopt;
  }
  const std::optional<double> points = m_num(value, LINE_PT_RANGE);
  if (!points) return std::nullopt;
  return std::pair{rule, Json(*points)};
}

std::optional<std::string> m_align(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::optional<std::string_view> code = align_code(value.get_ref<const std::string&>());
  if (!code) return std::nullopt;
  return std::string(*code);
}

Json build_manual_profile(const ManualFormValues& values) {
  const std::optional<std::string> global_en = filled_text(values, "global_en_font");
  Json levels = Json::object();

  for (std::string_view level : {"1", "2", "3"}) {
    const Section s(values, std::string(level), global_en);
    Json entry = Json::object();
    s.fonts_and_size(entry);
    s.align(entry);
    if (s.box("bold")) entry["bold"] = true;
    if (auto pt = m_num(s.value("before"), SPACING_RANGE)) entry["before_pt"] = *pt;
    if (auto pt = m_num(s.value("after"), SPACING_RANGE)) entry["after_pt"] = *pt;
    s.line(entry);
    store_filled(levels, level, std::move(entry));
  }

  {
    const Section s(values, "body", global_en);
    Json entry = Json::object();
    s.fonts_and_size(entry);
    s.align(entry);
    s.line(entry);
    if (auto chars = m_num(s.value("indent"), SPACING_RANGE)) {
      entry["indent_chars"] = *chars;
      entry["indent_type"] = "first";
    }
    store_filled(levels, "body", std::move(entry));
  }

  {
    Json entry = Json::object();
    Section(values, "abs_t", global_en).fonts_and_size(entry);
    store_filled(levels, "abstract_title", std::move(entry));
  }

  {
    const Section s(values, "abs", global_en);
    Json entry = Json::object();
    s.fonts_and_size(entry);
    s.line(entry);
    store_filled(levels, "abstract", std::move(entry));
  }

  if (!ticked(values, REF_USE_DEFAULT_KEY)) {
    Json entry = Json::object();
    Section(values, "ref_t", global_en).fonts_and_size(entry);
    store_filled(levels, "reference_heading", std::move(entry));
  }
  levels["reference"] = reference_entry(values, global_en);

  Json heading_styles = Json::object();
  for (int n = 1; n <= 3; ++n) {
    heading_styles[std::to_string(n)] =
        Json{{"styleId", "Heading" + std::to_string(n)}, {"name", "标题 " + std::to_string(n)}};
  }

  Json margins = Json::object();
  constexpr std::array<std::pair<std::string_view, std::string_view>, 4> MARGIN_KEYS = {{
      {"page_top", "top_cm"},
      {"page_bottom", "bottom_cm"},
      {"page_left", "left_cm"},
      {"page_right", "right_cm"},
  }};
  for (const auto& [form_key, page_key] : MARGIN_KEYS) {
    if (auto cm = m_num(at(values, std::string(form_key)), MARGIN_CM_RANGE)) {
      margins[std::string(page_key)] = *cm;
    }
  }

  Json profile = Json::object();
  profile["source"] = MANUAL_SOURCE;
  profile["manual"] = true;
  profile["comment_count"] = 0;
  profile["headingStyles"] = std::move(heading_styles);
  profile["levels"] = std::move(levels);
  if (!margins.empty()) profile["spec"] = Json{{"page", std::move(margins)}};
  return profile;
}

}  // namespace dvn::gui
