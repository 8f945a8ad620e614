/*
 * Turns a map of form values into the JSON of a format profile. build_manual_profile goes through
 * the form's sections; a Section joins its prefix with an item name to find each value, the m_
 * readers convert it, and the result is set on a LevelSpec. A reader answers nullopt for a value
 * it cannot use, and that setting is then left out of the profile without an error. JSON types are
 * tested before a value is read, because a remembered form may hold any JSON. No state is carried
 * from one call to the next.
 */
#include "dvn/gui/manual_profile.hpp"

#include <array>
#include <cmath>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/phrases.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::gui {

namespace {

using base::Json;
using profile::LevelSpec;
namespace category = profile::category;
namespace key = profile::key;

// The number text `s` in ASCII when it follows the grammar of m_num, else
// nullopt.
std::optional<std::string> number_grammar(std::string_view s) {
  const std::u32string cps = base::to_u32(s);
  std::string ascii;
  std::size_t i = 0;
  auto sign = [&] {
    if (i < cps.size() && (cps[i] == U'+' || cps[i] == U'-')) ascii += static_cast<char>(cps[i++]);
  };
  // Appends a run of digits as ASCII and returns how many there were, so that the caller can tell
  // an absent run from a zero.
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
  // One digit on either side of the point is enough: "5." and ".5" pass, while ".", "+" and "inf"
  // fail here.
  if (mantissa == 0) return std::nullopt;
  if (i < cps.size() && (cps[i] == U'e' || cps[i] == U'E')) {
    ascii += 'e';
    ++i;
    sign();
    // An exponent mark needs digits after it, so "1e" is refused as a whole and not read as 1.
    if (digits() == 0) return std::nullopt;
  }
  // The whole text must be used up: "12pt" gives nullopt, not 12.
  if (i != cps.size()) return std::nullopt;
  return ascii;
}

// A filled text: text that is not blank, as stored.
std::optional<std::string> filled_text(const Json& values, std::string_view key) {
  const Json* v = base::json_get(values, key);
  if (v == nullptr || !v->is_string() || base::is_blank(v->get_ref<const std::string&>())) {
    return std::nullopt;
  }
  // The text keeps its surrounding white space; only the blank test ignores it.
  return v->get<std::string>();
}

// Only the JSON value true counts; the number 1 or the string "true" does not.
bool ticked(const Json& values, std::string_view key) {
  const Json* v = base::json_get(values, key);
  return v != nullptr && *v == true;
}

// Returns a reference into `values`, or to a shared null when the key is absent, so `values` must
// outlive the result. The readers take that null as they take any value of the wrong type.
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
  void fonts_and_size(LevelSpec& out) const {
    if (std::optional<std::string> zh = text("zh_font")) out.set(key::ZH_FONT, *zh);
    // The section's own English font wins over the global one. With a global font given, each
    // section that calls this gets an entry even when all its own fields are blank.
    if (std::optional<std::string> en = text("en_font")) {
      out.set(key::EN_FONT, *en);
    } else if (global_en_) {
      out.set(key::EN_FONT, *global_en_);
    }
    // m_sz cuts down to whole half-points, so a size under 0.5 would become 0; such a size is
    // dropped here, together with its text.
    if (auto size = m_sz(value("size")); size && size->first != 0) {
      out.set(key::SZ, size->first);
      out.set(key::SIZE, size->second);
    }
  }

  void align(LevelSpec& out) const {
    if (std::optional<std::string> code = m_align(value("align"))) out.set(key::ALIGN, *code);
  }

  void spacing(LevelSpec& out) const {
    if (const auto before = m_spacing(value("before"))) profile::set_spacing(out, true, *before);
    if (const auto after = m_spacing(value("after"))) profile::set_spacing(out, false, *after);
  }

  void line(LevelSpec& out) const {
    if (const auto line = m_line(value("line_type"), value("line_val"))) {
      profile::set_line(out, *line);
    }
  }

 private:
  // Shares its name with the namespace alias `key`. Inside this class key(...) calls this
  // function, while key::NAME still reaches the namespace, since lookup before :: ignores
  // functions.
  std::string key(std::string_view item) const { return prefix_ + "_" + std::string(item); }

  // `values_` and `global_en_` are references, so a Section must not outlive the map and the
  // optional it was built from; the prefix is its own copy.
  const Json& values_;
  std::string prefix_;
  const std::optional<std::string>& global_en_;
};

// A section with nothing usable gets no key at all, rather than an empty object.
void store_filled(Json& levels, std::string_view key, LevelSpec entry) {
  if (!entry.empty()) levels[std::string(key)] = std::move(entry.json());
}

LevelSpec reference_entry(const Json& values, const std::optional<std::string>& global_en) {
  LevelSpec ref;
  if (!ticked(values, REF_USE_DEFAULT_KEY)) {
    const Section entries(values, "ref_i", global_en);
    entries.fonts_and_size(ref);
    entries.line(ref);
    Json tiers = Json::array();
    // A tier is added only for a field that holds a usable number, so the array may have gaps:
    // with only ref_i_hanging_2 filled with "2", it holds the single tier of digits 2 and chars 2.
    for (int digits = 1; digits <= 3; ++digits) {
      const Json& v = at(values, "ref_i_hanging_" + std::to_string(digits));
      if (std::optional<double> chars = m_num(v, SPACING_RANGE)) {
        Json tier = Json::object();
        tier[key::DIGITS] = digits;
        tier[key::CHARS] = *chars;
        tiers.push_back(std::move(tier));
      }
    }
    if (!tiers.empty()) {
      ref.set(key::HANGING_TIERS, std::move(tiers));
      ref.set(key::INDENT_TYPE, "hanging");
    }
  }
  // Set whether or not the default box is ticked, so this entry is never empty.
  ref.set(key::STYLE, "gb7714");
  ref.set(key::FORMAT, "sequential");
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
  // Finiteness is tested apart from the grammar, since a text such as "1e999" is well formed but
  // too large for a double.
  if (!x || !std::isfinite(*x) || !range.contains(*x)) return std::nullopt;
  return x;
}

// Gives the size in half-points with the text as entered. The fraction is cut, not rounded: "10.5"
// gives 21, and "12.3" gives 24 from 24.6.
std::optional<std::pair<std::int64_t, std::string>> m_sz(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  std::optional<double> points;
  // The size names are tried first, with the text exactly as stored; a text that is no name is
  // then read as a number of points.
  if (const thesis::SizeEntry* entry = thesis::find_size(text)) {
    points = entry->points;
  } else {
    points = m_num(value, SIZE_PT_RANGE);
  }
  if (!points) return std::nullopt;
  return std::pair{static_cast<std::int64_t>(std::trunc(*points * 2)), text};
}

std::optional<profile::LineSpacing> m_line(const Json& type, const Json& value) {
  if (!type.is_string()) return std::nullopt;
  const std::string_view t = type.get_ref<const std::string&>();
  // The unit of the value depends on the type: lines for a type that starts with 多倍, points for
  // the others. A value outside the range reaches line_of_choice as nullopt, like a blank one.
  const NumberRange& range = t.starts_with("多倍") ? LINE_LINES_RANGE : LINE_PT_RANGE;
  return profile::line_of_choice(t, m_num(value, range));
}

std::optional<profile::Spacing> m_spacing(const Json& value) {
  // A bare JSON number is taken as points; only a text can carry the unit for lines.
  if (value.is_number()) {
    const std::optional<double> points = m_num(value, SPACING_RANGE);
    if (!points) return std::nullopt;
    return profile::Spacing::in_points(profile::Twips{
        base::round_to_int(*points * static_cast<double>(profile::TWIPS_PER_POINT))});
  }
  if (!value.is_string()) return std::nullopt;
  const std::optional<profile::Spacing> spacing =
      profile::spacing_of_text(value.get_ref<const std::string&>());
  if (!spacing) return std::nullopt;
  // The range is checked in the unit that was entered, so the stored value is converted back
  // first: lines are held in hundredths, so 0.5行 is 50 and is checked as 0.5.
  const bool in_range =
      spacing->lines
          ? SPACING_LINES_RANGE.contains(static_cast<double>(spacing->lines->value()) / 100.0)
          : SPACING_RANGE.contains(static_cast<double>(spacing->points.value()) /
                                   static_cast<double>(profile::TWIPS_PER_POINT));
  if (!in_range) return std::nullopt;
  return spacing;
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
    LevelSpec entry;
    s.fonts_and_size(entry);
    s.align(entry);
    // Written only when ticked; an unticked box leaves the key out instead of storing false.
    if (s.box("bold")) entry.set(key::BOLD, true);
    s.spacing(entry);
    s.line(entry);
    store_filled(levels, level, std::move(entry));
  }

  {
    const Section s(values, "body", global_en);
    LevelSpec entry;
    s.fonts_and_size(entry);
    s.align(entry);
    s.line(entry);
    // The test is for presence, not for a nonzero value, so a 0 that the range admits is still
    // stored.
    if (auto chars = m_num(s.value("indent"), SPACING_RANGE)) {
      entry.set(key::INDENT_CHARS, *chars);
      entry.set(key::INDENT_TYPE, "first");
    }
    store_filled(levels, category::BODY, std::move(entry));
  }

  {
    LevelSpec entry;
    Section(values, "abs_t", global_en).fonts_and_size(entry);
    store_filled(levels, category::ABSTRACT_TITLE, std::move(entry));
  }

  {
    const Section s(values, "abs", global_en);
    LevelSpec entry;
    s.fonts_and_size(entry);
    s.line(entry);
    store_filled(levels, category::ABSTRACT, std::move(entry));
  }

  // Tested here again because a remembered map can hold ref_t_ values beside a ticked box; they
  // are then ignored.
  if (!ticked(values, REF_USE_DEFAULT_KEY)) {
    LevelSpec entry;
    Section(values, "ref_t", global_en).fonts_and_size(entry);
    store_filled(levels, category::REFERENCE_HEADING, std::move(entry));
  }
  // Stored without store_filled, since reference_entry always sets the style and format.
  levels[std::string(category::REFERENCE)] = std::move(reference_entry(values, global_en).json());

  Json heading_styles = Json::object();
  // The three heading styles are written whatever the form holds, even for a level without an
  // entry in `levels`.
  for (int n = 1; n <= 3; ++n) {
    Json style = Json::object();
    style[key::STYLE_ID] = "Heading" + std::to_string(n);
    style[key::NAME] = "标题 " + std::to_string(n);
    heading_styles[std::to_string(n)] = std::move(style);
  }

  Json margins = Json::object();
  constexpr std::array<std::pair<std::string_view, std::string_view>, 4> MARGIN_KEYS = {{
      {"page_top", key::TOP_CM},
      {"page_bottom", key::BOTTOM_CM},
      {"page_left", key::LEFT_CM},
      {"page_right", key::RIGHT_CM},
  }};
  for (const auto& [form_key, page_key] : MARGIN_KEYS) {
    if (auto cm = m_num(at(values, std::string(form_key)), MARGIN_CM_RANGE)) {
      margins[page_key] = *cm;
    }
  }

  Json profile = Json::object();
  profile[key::SOURCE] = MANUAL_SOURCE;
  profile[key::MANUAL] = true;
  profile[key::COMMENT_COUNT] = 0;
  profile[key::HEADING_STYLES] = std::move(heading_styles);
  profile[key::LEVELS] = std::move(levels);
  // The page settings appear only when at least one margin was usable; margins left blank are
  // absent from them.
  if (!margins.empty()) {
    Json spec = Json::object();
    spec[key::PAGE] = std::move(margins);
    profile[key::SPEC] = std::move(spec);
  }
  return profile;
}

}  // namespace dvn::gui
