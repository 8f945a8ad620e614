#include "dvn/core/format_profile/shown_format.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dvn/core/profile/fonts.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::format_profile {

namespace {

using base::Json;
using docxutils::ShownParagraph;
using docxutils::ShownRun;
using profile::LevelSpec;
namespace key = profile::key;

// The kinds of value of a requirement, each with the keys that state it.
struct Kind {
  std::array<std::string_view, 5> keys;
};
constexpr std::array<Kind, 9> KINDS = {{
    {{key::ZH_FONT}},
    {{key::EN_FONT}},
    {{key::SZ}},
    {{key::BOLD}},
    {{key::ALIGN}},
    {{key::INDENT_TYPE, key::INDENT_CHARS, key::HANGING_CHARS, key::HANGING_CM,
      key::HANGING_TIERS}},
    {{key::LINE_RULE, key::LINE_VAL}},
    {{key::BEFORE_LINES, key::BEFORE_PT}},
    {{key::AFTER_LINES, key::AFTER_PT}},
}};
enum KindIndex : std::size_t { zh, en, sz, bold, align, indent, line, before, after };
// The vote of a paragraph that shows no indent to ask for: where it wins,
// the requirement states none.
constexpr std::string_view kNoIndentAsked = "no_indent_asked";

// The values of one kind in a spec, as a map of its keys (empty: none).
Json kind_values(const LevelSpec& spec, const Kind& kind) {
  Json out = Json::object();
  for (std::string_view k : kind.keys) {
    if (k.empty()) continue;
    if (const Json* v = spec.get(k); v != nullptr && !v->is_null()) out[std::string(k)] = *v;
  }
  return out;
}

// `amount` in units of `per` (hundredths per character, twips per
// point), a whole number where it divides.
Json in_units(std::int64_t amount, std::int64_t per) {
  if (amount % per == 0) return amount / per;
  return static_cast<double>(amount) / static_cast<double>(per);
}

// Of the values that `get` gives for the runs `keep` holds for, the one
// covering most characters (the first met on a tie); nullopt without such
// runs.
template <class Value, class Keep, class Get>
std::optional<Value> covering_most(const std::vector<ShownRun>& runs, Keep keep, Get get) {
  std::vector<std::pair<Value, std::size_t>> tally;
  for (const ShownRun& run : runs) {
    if (!keep(run)) continue;
    Value v = get(run);
    auto it = std::find_if(tally.begin(), tally.end(), [&](const auto& e) { return e.first == v; });
    if (it == tally.end()) {
      tally.emplace_back(std::move(v), run.characters);
    } else {
      it->second += run.characters;
    }
  }
  if (tally.empty()) return std::nullopt;
  std::size_t best = 0;
  for (std::size_t i = 1; i < tally.size(); ++i) {
    if (tally[i].second > tally[best].second) best = i;
  }
  return std::move(tally[best].first);
}

// The font that most of the characters of one script show, as a kind's
// map; in a paragraph without characters of that script, the font that
// the runs of most of its characters name for it. Empty where no level
// names the font.
Json font_shown(const ShownParagraph& shown, bool east_asian, std::string_view name) {
  const auto of_script = [&](const ShownRun& r) {
    return east_asian ? r.east_asian_text : r.western_text;
  };
  const bool any = std::any_of(shown.runs.begin(), shown.runs.end(), of_script);
  const auto font = covering_most<std::optional<std::string>>(
      shown.runs, [&](const ShownRun& r) { return !any || of_script(r); },
      [&](const ShownRun& r) { return east_asian ? r.east_asia : r.latin; });
  Json out = Json::object();
  if (font && *font && !(*font)->empty()) out[std::string(name)] = **font;
  return out;
}

// The first line's indent as the reader sees it, as a kind's map: in
// characters of the paragraph's size, typed blanks included, to the tenth
// of a character; empty for a paragraph moved in as a block, which no
// first-line indent states.
Json indent_shown(const ShownParagraph& shown) {
  constexpr std::int64_t tenth = profile::HUNDREDTHS_PER_CHAR / 10;
  const auto at_size = [&](profile::Chars chars, profile::Twips twips, bool in_chars) {
    return in_chars ? chars.value() : profile::twips_as_chars(twips, shown.size).value();
  };
  const std::int64_t first =
      at_size(shown.first_line, shown.first_line_twips, shown.in_chars) + shown.typed.width.value();
  const std::int64_t left = at_size(shown.left, shown.left_twips, shown.left_in_chars);
  const auto tenths = [&](std::int64_t v) { return (v + tenth / 2) / tenth * tenth; };
  Json out = Json::object();
  if (shown.align == profile::Align::center && std::abs(left) <= tenth && std::abs(first) > tenth &&
      std::abs(first) < profile::HUNDREDTHS_PER_CHAR) {
    // A centred line moved by less than a character (a title's stray
    // 0.62 字符) asks for no indent of its own.
    out[std::string(kNoIndentAsked)] = true;
  } else if (std::abs(first) <= tenth && std::abs(left) <= tenth) {
    out[std::string(key::INDENT_TYPE)] = "none";
  } else if (first > tenth && std::abs(left) <= tenth) {
    out[std::string(key::INDENT_TYPE)] = "first";
    out[std::string(key::INDENT_CHARS)] = in_units(tenths(first), profile::HUNDREDTHS_PER_CHAR);
  } else if (first < -tenth) {
    out[std::string(key::INDENT_TYPE)] = "hanging";
    out[std::string(key::HANGING_CHARS)] = in_units(tenths(-first), profile::HUNDREDTHS_PER_CHAR);
  }
  return out;
}

Json line_shown(const profile::LineSpacing& line) {
  Json out = Json::object();
  switch (line.rule) {
    case profile::LineSpacing::Rule::multiple:
      out[std::string(key::LINE_RULE)] = "auto";
      out[std::string(key::LINE_VAL)] = line.value;
      break;
    case profile::LineSpacing::Rule::exact:
    case profile::LineSpacing::Rule::at_least:
      out[std::string(key::LINE_RULE)] = std::string(line.rule_value());
      out[std::string(key::LINE_VAL)] = in_units(line.value, profile::TWIPS_PER_POINT);
      break;
  }
  return out;
}

Json spacing_shown(profile::Twips twips, const std::optional<profile::Lines>& lines,
                   std::string_view lines_key, std::string_view points_key) {
  Json out = Json::object();
  if (lines) {
    out[std::string(lines_key)] = in_units(lines->value(), 100);
  } else {
    out[std::string(points_key)] = in_units(twips.value(), profile::TWIPS_PER_POINT);
  }
  return out;
}

// What one paragraph shows, kind by kind (an empty map: nothing).
std::array<Json, KINDS.size()> values_shown(const ShownParagraph& shown) {
  std::array<Json, KINDS.size()> out;
  for (Json& v : out) v = Json::object();
  if (shown.has_text()) {
    out[zh] = font_shown(shown, true, key::ZH_FONT);
    out[en] = font_shown(shown, false, key::EN_FONT);
    out[sz][std::string(key::SZ)] = shown.size.value();
    const auto any = [](const ShownRun&) { return true; };
    out[bold][std::string(key::BOLD)] =
        *covering_most<bool>(shown.runs, any, [](const ShownRun& r) { return r.bold; });
    if (shown.align)
      out[align][std::string(key::ALIGN)] = std::string(profile::jc_value(*shown.align));
    out[indent] = indent_shown(shown);
  }
  out[line] = line_shown(shown.line);
  out[before] = spacing_shown(shown.before, shown.before_lines, key::BEFORE_LINES, key::BEFORE_PT);
  out[after] = spacing_shown(shown.after, shown.after_lines, key::AFTER_LINES, key::AFTER_PT);
  return out;
}

// Whether a Western font shown (the kind's map) can be asked for beside
// the Chinese font `spec` asks for: a Western font can, and a Chinese one
// where it is that font too (宋体 throughout); 宋体 numbers in 黑体 headings
// are no Western font of their own, as a requirement reads it.
bool latin_font_asked(const Json& value, const LevelSpec& spec) {
  const auto it = value.find(std::string(key::EN_FONT));
  if (it == value.end() || !it->is_string()) return true;
  const std::string& font = it->get_ref<const std::string&>();
  if (!profile::is_cjk_font(font)) return true;
  const std::optional<std::string> zh = spec.text(key::ZH_FONT);
  return zh && profile::font_family(*zh) == font;
}

}  // namespace

ShownRequirement shown_requirement(const docxutils::Look& look,
                                   const std::vector<pugi::xml_node>& ps, const LevelSpec& style) {
  ShownRequirement out;
  if (ps.empty()) {
    out.spec = style;
    return out;
  }
  std::vector<std::array<Json, KINDS.size()>> shown;
  shown.reserve(ps.size());
  for (pugi::xml_node p : ps) shown.push_back(values_shown(look.paragraph(p)));

  for (std::size_t k = 0; k < KINDS.size(); ++k) {
    // The values of this kind, counted in the order first met.
    std::vector<std::pair<const Json*, std::size_t>> tally;
    std::size_t voters = 0;
    for (const auto& values : shown) {
      const Json& v = values[k];
      if (v.empty()) continue;
      ++voters;
      auto it =
          std::find_if(tally.begin(), tally.end(), [&](const auto& e) { return *e.first == v; });
      if (it == tally.end()) {
        tally.emplace_back(&v, 1);
      } else {
        ++it->second;
      }
    }
    const auto best =
        std::max_element(tally.begin(), tally.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    Json value;
    if (best != tally.end() && best->second * 2 > voters) {
      value = *best->first;
      // Text that is not bold forbids bold only where its style states
      // bold at all: the words a school sets in bold within its prose stay
      // bold.
      const bool plain_text = k == bold && value.value(std::string(key::BOLD), true) == false &&
                              kind_values(style, KINDS[k]).empty();
      if ((k == en && !latin_font_asked(value, out.spec)) || plain_text) {
        value = kind_values(style, KINDS[k]);
      }
    } else {
      if (voters > 0) out.disagreed.emplace_back(KINDS[k].keys.front());
      value = kind_values(style, KINDS[k]);
    }
    if (value.contains(std::string(kNoIndentAsked))) continue;
    for (const auto& [name, v] : value.items()) out.spec.set(name, v);
  }
  return out;
}

LevelSpec overlay_by_kind(const LevelSpec& base, const LevelSpec& over) {
  LevelSpec out = base;
  // A key that `over` sets keeps its place; the kind's other keys go.
  for (const Kind& kind : KINDS) {
    const Json stated = kind_values(over, kind);
    if (stated.empty()) continue;
    for (std::string_view k : kind.keys) {
      if (!k.empty() && !stated.contains(std::string(k))) out.json().erase(std::string(k));
    }
  }
  if (!over.json().is_object()) return out;
  for (const auto& [name, v] : over.json().items()) {
    if (!v.is_null()) out.set(name, v);
  }
  return out;
}

bool states_kind(const LevelSpec& spec, std::string_view first_key) {
  for (const Kind& kind : KINDS) {
    if (kind.keys.front() == first_key) return !kind_values(spec, kind).empty();
  }
  return false;
}

LevelSpec with_missing_kinds(const LevelSpec& spec, const LevelSpec& from) {
  LevelSpec out = spec;
  for (const Kind& kind : KINDS) {
    if (!kind_values(out, kind).empty()) continue;
    const Json values = kind_values(from, kind);
    for (const auto& [name, v] : values.items()) out.set(name, v);
  }
  return out;
}

}  // namespace dvn::format_profile
