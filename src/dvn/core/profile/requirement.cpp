/*
 * Turns the JSON values of one requirement map into typed amounts, and settles which map governs
 * an element. read_requirement hands fonts, indents and spacing to small readers that judge what
 * counts as stated. The Requirements constructor runs it over the general rules, then `levels`,
 * then `spec.cats`, and the lookups afterwards search those results. filled_in merges two finished
 * requirements and touches no JSON. The conversions between units stand apart and share no state.
 */
#include "dvn/core/profile/requirement.hpp"

#include <cmath>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/fonts.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::profile {
namespace {

using base::Json;

// A truthy text value of `key`, or nullptr.
const std::string* truthy_text(const LevelSpec& spec, std::string_view key) {
  if (!spec.is_set(key)) return nullptr;
  const Json* value = spec.get(key);
  return value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

bool is_text(const Json* value, std::string_view text) {
  return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == text;
}

std::optional<Align> read_align(const Json& value) {
  // Whether an alignment is stated is settled by the caller; here a value that is no text and a
  // word outside the three pairs both come out as `both`, so the result is never nullopt.
  if (!value.is_string()) return Align::both;
  const std::string& text = value.get_ref<const std::string&>();
  if (text == "center" || text == "居中") return Align::center;
  if (text == "left" || text == "左") return Align::left;
  if (text == "right" || text == "右") return Align::right;
  return Align::both;
}

std::optional<std::string> read_en_font(const LevelSpec& spec,
                                        const std::optional<std::string>& zh_font) {
  // A Chinese family is kept if it equals `zh_font`: 黑体 beside 黑体 stays, 黑体 beside 宋体 leaves the
  // Western font unstated.
  if (const std::string* en = truthy_text(spec, key::EN_FONT)) {
    const std::string_view family = font_family(*en);
    if (!family.empty() && !is_cjk_font(family)) return std::string(family);
    // The text set in one Chinese font throughout, as a template shows it.
    if (!family.empty() && zh_font == family) return std::string(family);
  }
  return std::nullopt;
}

// `r` with DEFAULT_EN_FONT for its Western font where it governs the
// runs and names none.
void with_default_en_font(Requirement& r) {
  if (!r.en_font && r.governs_runs()) r.en_font = std::string(DEFAULT_EN_FONT);
}

std::optional<Indent> read_indent(const LevelSpec& spec) {
  const bool cm = spec.present(key::HANGING_CM);
  const bool chars = spec.present(key::HANGING_CHARS);
  // Presence decides, not the amount: either hanging key makes this branch answer, and indent_type
  // and indent_chars are not looked at.
  if (cm || chars) {
    Indent out{Indent::Kind::hanging, std::nullopt, std::nullopt};
    // An amount that reads as no number states none: a hanging indent
    // without an amount.
    if (const std::optional<double> v = cm ? spec.number(key::HANGING_CM) : std::nullopt) {
      if (const std::optional<std::int64_t> t = rounded_whole(*v * TWIPS_PER_CM_ROUNDED)) {
        out.twips = Twips{*t};
      }
    }
    if (const std::optional<double> v = chars ? spec.number(key::HANGING_CHARS) : std::nullopt) {
      if (const std::optional<std::int64_t> c = rounded_whole(chars_to_hundredths(*v))) {
        out.chars = Chars{*c};
      }
    }
    // Characters outrank centimetres: 0 characters mean no indent even beside 0.75 cm, while 0 cm
    // count as none only when no character amount was read.
    if (out.chars == Chars{0} || (!out.chars && out.twips == Twips{0})) return Indent::no_indent();
    return out;
  }
  const std::optional<double> amount = spec.number(key::INDENT_CHARS);
  if (is_text(spec.get(key::INDENT_TYPE), "none") || amount == 0.0) return Indent::no_indent();
  if (!amount || *amount < 0) return std::nullopt;
  const std::optional<std::int64_t> hundredths = rounded_whole(chars_to_hundredths(*amount));
  if (!hundredths) return std::nullopt;
  // A small positive amount can round away: 0.004 characters are 0.4 hundredths, which become 0
  // and read as no indent, whereas 2 characters give 200.
  if (*hundredths == 0) return Indent::no_indent();
  return Indent::first_line(Chars{*hundredths});
}

std::vector<IndentTier> read_tiers(const LevelSpec& spec) {
  std::vector<IndentTier> out;
  for (const HangingTier& tier : spec.hanging_tiers()) {
    Indent indent{Indent::Kind::hanging, std::nullopt, std::nullopt};
    // A row with chars is not retried with its cm when the chars do not convert; a row left with
    // neither amount is dropped, so `out` may be shorter than the stored list.
    if (tier.chars) {
      if (const std::optional<std::int64_t> c = rounded_whole(chars_to_hundredths(*tier.chars))) {
        indent.chars = Chars{*c};
      }
    } else if (tier.cm) {
      if (const std::optional<std::int64_t> t = rounded_whole(*tier.cm * TWIPS_PER_CM_ROUNDED)) {
        indent.twips = Twips{*t};
      }
    }
    if (indent.chars || indent.twips) out.push_back({tier.digits, indent});
  }
  return out;
}

std::optional<LineSpacing> read_line(const LevelSpec& spec) {
  const Json* rule = spec.get(key::LINE_RULE);
  const std::optional<double> value = spec.number(key::LINE_VAL);
  if (is_text(rule, "single")) return LineSpacing::multiple(SINGLE_LINE);
  if (!value) return std::nullopt;
  std::optional<std::int64_t> amount;
  LineSpacing::Rule kind = LineSpacing::Rule::exact;
  if (rule == nullptr || rule->is_null() || is_text(rule, "exact")) {
    amount = rounded_whole(pt_to_twips(*value));
  } else if (is_text(rule, "atLeast")) {
    kind = LineSpacing::Rule::at_least;
    amount = rounded_whole(pt_to_twips(*value));
  } else if (is_text(rule, "auto")) {
    kind = LineSpacing::Rule::multiple;
    // Converting a double that does not fit into an int64 is undefined behaviour, so the range is
    // tested before the cast. The cast drops the fraction (360.7 gives 360), where the other rules
    // round.
    if (std::isfinite(*value) && std::abs(*value) < INT64_LIMIT) {
      amount = static_cast<std::int64_t>(*value);
    }
  } else if (is_text(rule, "multiple")) {
    kind = LineSpacing::Rule::multiple;
    // 1.5 lines are 1.5 * 240 = 360. A rule matched by no branch leaves `amount` empty and the
    // spacing unstated.
    amount = rounded_whole(*value * static_cast<double>(SINGLE_LINE.value()));
  }
  // A line of no height would set the text in lines of nothing.
  if (!amount || *amount <= 0) return std::nullopt;
  return LineSpacing{kind, *amount};
}

std::optional<Spacing> read_spacing(const LevelSpec& spec, std::string_view lines_key,
                                    std::string_view points_key) {
  // Lines win over points when they read as a number of 0 or more: 0.5 lines are 50 hundredths. A
  // lines value that is unreadable or negative falls through to the points key.
  if (spec.present(lines_key)) {
    if (const std::optional<double> lines = spec.number(lines_key)) {
      if (const std::optional<std::int64_t> h = rounded_whole(*lines * 100.0); h && *h >= 0) {
        return Spacing::in_lines(Lines{*h});
      }
    }
  }
  if (!spec.present(points_key)) return std::nullopt;
  // Once the points key is present the result is a stated spacing: 12 pt give 240 twips, and a
  // value that reads as no number, or as a negative one, gives 0.
  const std::optional<std::int64_t> twips =
      rounded_whole(pt_to_twips(spec.number(points_key).value_or(0.0)));
  if (!twips || *twips < 0) return Spacing::in_points(Twips{0});
  return Spacing::in_points(Twips{*twips});
}

bool non_empty_map(const Json* value) {
  return value != nullptr && value->is_object() && !value->empty();
}

}  // namespace

Twips lines_at_pitch(Lines lines, Twips pitch) {
  // Half a line (50) at a pitch of 312 twips is 50 * 312 / 100 = 156; at 313 the 156.5 goes to the
  // even 156.
  return Twips{base::round_to_int(static_cast<double>(lines.value()) *
                                  static_cast<double>(pitch.value()) / 100.0)};
}

Twips chars_at_size(Chars chars, HalfPoints size) {
  const double twips = static_cast<double>(chars.value()) *
                       static_cast<double>(size.value() * TWIPS_PER_HALF_POINT) /
                       static_cast<double>(HUNDREDTHS_PER_CHAR);
  return Twips{rounded_whole(twips).value_or(0)};
}

Chars twips_as_chars(Twips twips, HalfPoints size) {
  // The size is a divisor, so 0 or less is replaced by 20 half-points. For 12 pt, 480 twips are
  // 480 * 100 / (24 * 10) = 200 hundredths.
  const std::int64_t half_points = size.value() > 0 ? size.value() : 20;
  const double chars = static_cast<double>(twips.value()) *
                       static_cast<double>(HUNDREDTHS_PER_CHAR) /
                       static_cast<double>(half_points * TWIPS_PER_HALF_POINT);
  return Chars{rounded_whole(chars).value_or(0)};
}

std::string_view jc_value(Align align) noexcept {
  switch (align) {
    case Align::left:
      return "left";
    case Align::center:
      return "center";
    case Align::right:
      return "right";
    case Align::both:
      break;
  }
  return "both";
}

std::string_view LineSpacing::rule_value() const noexcept {
  switch (rule) {
    case Rule::exact:
      return "exact";
    case Rule::at_least:
      return "atLeast";
    case Rule::multiple:
      break;
  }
  return "auto";
}

// Compared with a default Requirement, so a new field is covered without a change here as long as
// its default means unstated.
bool Requirement::empty() const noexcept { return *this == Requirement{}; }

Requirement read_requirement(const LevelSpec& spec) {
  Requirement r;
  if (const std::string* zh = truthy_text(spec, key::ZH_FONT)) {
    const std::string_view family = font_family(*zh);
    if (!family.empty()) r.zh_font = std::string(family);
  }
  if (spec.is_set(key::SZ)) {
    if (const std::optional<double> sz = spec.number(key::SZ)) {
      // Checked before the cast: 0.5 would be cut to 0 and a value beyond int64 has no defined
      // result, while 24.9 becomes 24 half-points.
      if (std::isfinite(*sz) && *sz >= 1 && *sz < INT64_LIMIT) {
        r.size = HalfPoints{static_cast<std::int64_t>(*sz)};
      }
    }
  }
  if (spec.is_set(key::SIZE)) {
    const Json& size = *spec.get(key::SIZE);
    r.size_name = size.is_string() ? size.get<std::string>() : base::json_as_python_text(size);
  }
  if (const Json* bold = spec.get(key::BOLD)) {
    if (base::truthy(*bold)) {
      r.bold = Bold::required;
    } else if ((bold->is_boolean() && !bold->get<bool>()) ||
               (bold->is_number() && bold->get<double>() == 0.0)) {
      r.bold = Bold::forbidden;
    }
  }
  // Needs r.zh_font from above, against which a Chinese name is matched.
  r.en_font = read_en_font(spec, r.zh_font);
  if (spec.is_set(key::ALIGN)) r.align = read_align(*spec.get(key::ALIGN));
  r.indent = read_indent(spec);
  r.tiers = read_tiers(spec);
  r.line = read_line(spec);
  r.before = read_spacing(spec, key::BEFORE_LINES, key::BEFORE_PT);
  r.after = read_spacing(spec, key::AFTER_LINES, key::AFTER_PT);
  r.page_break_before = spec.is_set(key::PAGE_BREAK_BEFORE);
  r.outline_level = spec.integer(key::OUTLINE_LEVEL);
  return r;
}

Requirements::Requirements(const FormatProfile& profile, const GeneralRules& general)
    : general_body_(read_requirement(general.body)),
      general_heading_(read_requirement(general.heading)),
      manual_(is_manual_profile(profile.json())),
      has_profile_(profile.json().is_object() && !profile.json().empty()) {
  const Json* levels = base::json_get(profile.json(), key::LEVELS);
  const Json* spec = base::json_get(profile.json(), key::SPEC);
  const Json* cats = spec != nullptr ? base::json_get(*spec, key::CATS) : nullptr;
  // levels over spec.cats, key by key of either.
  const auto take = [&](const Json* from, bool cat) {
    if (from == nullptr || !from->is_object()) return;
    for (const auto& [name, value] : from->items()) {
      if (!non_empty_map(&value)) continue;
      // A level's heading requirement stands under "N", its comment's
      // under "hN".
      std::string key = name;
      // In `spec.cats` the names "h1" to "h3" are stored as "1" to "3", so a heading level has one
      // key for both sources; in `levels` the names stay as they are.
      if (cat && key.size() == 2 && key[0] == 'h' && key[1] >= '1' && key[1] <= '3') {
        key = key.substr(1);
      }
      bool known = false;
      // The first entry under a key stays, which makes the order of the two take calls below the
      // precedence: `levels` "1" hides `spec.cats` "h1".
      for (const Entry& e : stated_) known = known || e.key == key;
      if (!known) stated_.push_back({key, read_requirement(LevelSpec(value))});
    }
  };
  take(levels, false);
  take(cats, true);
  // The manual form sets Western text in DEFAULT_EN_FONT where the user
  // names none, as it says beside the box.
  if (manual_) {
    // Has to come after both take calls and before body_ is copied below, or the body would miss
    // the default.
    for (Entry& e : stated_) with_default_en_font(e.requirement);
  }
  const Requirement* body = stated(category::BODY);
  // A non-empty map can still read as nothing, for instance one with just an unreadable sz; the
  // general body then stands in.
  body_general_ = body == nullptr || body->empty();
  body_ = body_general_ ? general_body_ : *body;
}

Requirement filled_in(const Requirement& stated, const Requirement& fallback) {
  Requirement out = stated;
  if (!out.zh_font) out.zh_font = fallback.zh_font;
  // DEFAULT_EN_FONT, which profiles long wrote for a Western font they
  // did not know, gives way to the one the fallback names.
  if (fallback.en_font && (!stated.en_font || *stated.en_font == DEFAULT_EN_FONT)) {
    out.en_font = fallback.en_font;
  }
  if (!out.size) {
    out.size = fallback.size;
    out.size_name = fallback.size_name;
  }
  if (out.bold == Bold::unstated) out.bold = fallback.bold;
  if (!out.align) out.align = fallback.align;
  if (!out.indent) out.indent = fallback.indent;
  if (out.tiers.empty()) out.tiers = fallback.tiers;
  if (!out.line) out.line = fallback.line;
  if (!out.before) out.before = fallback.before;
  if (!out.after) out.after = fallback.after;
  // A plain bool cannot tell false from unstated, so `stated` has no way to switch off a page
  // break that the fallback asks for.
  out.page_break_before = out.page_break_before || fallback.page_break_before;
  if (!out.outline_level) out.outline_level = fallback.outline_level;
  return out;
}

const Requirement* Requirements::stated(std::string_view key) const {
  // The constructor keeps keys unique, so the first match is the only one. The pointer refers into
  // stated_ and must not outlive this object.
  for (const Entry& e : stated_) {
    if (e.key == key) return &e.requirement;
  }
  return nullptr;
}

const Requirement* Requirements::heading_stated(int level) const {
  if (level < 1 || level > 3) return nullptr;
  return stated(std::to_string(level));
}

}  // namespace dvn::profile
