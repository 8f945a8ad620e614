#include "dvn/core/profile/phrases.hpp"

#include <cmath>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::profile {
namespace {

using base::Json;
using base::Match;
using base::Regex;

// Every pattern is compiled once, on first use. A number is written as
// digits of any script and points ([\d.]+), read by number().
struct Patterns {
  Regex multiple_n{R"(多倍行距\s*(?:为|[:：])?\s*([\d.]+)\s*倍?)"};
  Regex n_lines{R"(([\d.]+)\s*倍行距|行距\s*(?:为|[:：])?\s*([\d.]+)\s*倍)"};
  Regex exact{R"(固定值\s*(?:为|[:：])?\s*([\d.]+)\s*磅)"};
  Regex at_least{R"(最小值\s*(?:为|[:：])?\s*([\d.]+)\s*磅)"};
  Regex before{R"(段前\s*(?:间距)?\s*(?:为|[:：])?\s*空?\s*([\d.]+)\s*(磅|行))"};
  Regex after{R"(段后\s*(?:间距)?\s*(?:为|[:：])?\s*空?\s*([\d.]+)\s*(磅|行))"};
  Regex both{R"(段前段后(?:均|各)\s*(?:为)?\s*空?\s*([\d.]+)\s*(磅|行))"};
  Regex first_line{R"(首行缩进\s*(?:为|[:：])?\s*([\d.]+)\s*个?\s*字符)"};
  Regex hanging_cm{R"(悬挂缩进\s*(?:为|[:：])?\s*([\d.]+)\s*厘米)"};
  Regex hanging_chars{R"(悬挂缩进\s*(?:为|[:：])?\s*([\d.]+)\s*个?\s*字符)"};
  Regex typed_spacing{R"(^\s*([\d.]+)\s*(磅|行|pt)?\s*$)"};
};

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

// The parser never fails on any text: a search that the matcher gives up
// on (its limits guard against hostile input) counts as no match.
std::optional<Match> search(const Regex& re, std::string_view t) {
  try {
    return re.search(t);
  } catch (const base::RegexError&) {
    return std::nullopt;
  }
}

bool contains(std::string_view t, std::string_view part) {
  return t.find(part) != std::string_view::npos;
}

// A captured number: at least one digit and at most one point, and no
// larger than MAX_PHRASE_NUMBER.
std::optional<double> number(std::string_view capture) {
  const std::optional<double> value = base::read_decimal(capture);
  if (!value || !(*value <= MAX_PHRASE_NUMBER)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> rounded(double value, double factor) {
  const double x = value * factor;
  if (!std::isfinite(x) || std::abs(x) >= 9.2e18) return std::nullopt;
  return base::round_to_int(x);
}

std::optional<Spacing> spacing_of(std::string_view amount, std::string_view unit) {
  const std::optional<double> n = number(amount);
  if (!n) return std::nullopt;
  if (unit == "行") {
    if (const std::optional<std::int64_t> h = rounded(*n, 100.0)) return Spacing::in_lines(Lines{*h});
    return std::nullopt;
  }
  if (const std::optional<std::int64_t> t = rounded(*n, static_cast<double>(TWIPS_PER_POINT))) {
    return Spacing::in_points(Twips{*t});
  }
  return std::nullopt;
}

std::optional<Spacing> spacing_match(const Regex& re, std::string_view text) {
  const std::optional<Match> m = search(re, text);
  if (!m) return std::nullopt;
  return spacing_of(m->str(1), m->str(2));
}

// %g of a value in its unit.
std::string g(double value) { return base::format_g(value); }

std::optional<std::int64_t> lines_of(std::optional<double> n) {
  if (!n || *n <= 0) return std::nullopt;
  return rounded(*n, static_cast<double>(SINGLE_LINE.value()));
}

std::optional<std::int64_t> height_of(std::optional<double> points) {
  if (!points || *points <= 0) return std::nullopt;
  return rounded(*points, static_cast<double>(TWIPS_PER_POINT));
}

}  // namespace

std::optional<LinePhrase> find_line_phrase(std::string_view t) {
  const Patterns& p = patterns();
  using Rule = LineSpacing::Rule;
  if (contains(t, "单倍行距")) return LinePhrase{Rule::multiple, SINGLE_LINE.value()};
  if (contains(t, "1.5倍行距") || contains(t, "1.5 倍行距")) {
    return LinePhrase{Rule::multiple, 360};
  }
  if (contains(t, "双倍行距") || contains(t, "2倍行距") || contains(t, "2 倍行距")) {
    return LinePhrase{Rule::multiple, 480};
  }
  if (contains(t, "多倍行距")) {
    std::optional<std::int64_t> lines;
    if (const std::optional<Match> m = search(p.multiple_n, t)) lines = lines_of(number(m->str(1)));
    return LinePhrase{Rule::multiple, lines};
  }
  if (contains(t, "固定值")) {
    std::optional<std::int64_t> height;
    if (const std::optional<Match> m = search(p.exact, t)) height = height_of(number(m->str(1)));
    return LinePhrase{Rule::exact, height};
  }
  if (contains(t, "最小值")) {
    std::optional<std::int64_t> height;
    if (const std::optional<Match> m = search(p.at_least, t)) height = height_of(number(m->str(1)));
    return LinePhrase{Rule::at_least, height};
  }
  if (const std::optional<Match> m = search(p.n_lines, t)) {
    const std::string_view n = m->matched(1) ? m->str(1) : m->str(2);
    if (const std::optional<std::int64_t> lines = lines_of(number(n))) {
      return LinePhrase{Rule::multiple, lines};
    }
  }
  return std::nullopt;
}

SpacingPhrases find_spacing_phrases(std::string_view t) {
  const Patterns& p = patterns();
  SpacingPhrases out;
  out.before = spacing_match(p.before, t);
  out.after = spacing_match(p.after, t);
  if (const std::optional<Spacing> both = spacing_match(p.both, t)) {
    out.before = both;
    out.after = both;
  }
  return out;
}

std::optional<IndentPhrase> find_first_line_phrase(std::string_view t) {
  if (contains(t, "首行缩进")) {
    IndentPhrase out{Indent{Indent::Kind::first_line, std::nullopt, std::nullopt}, true};
    if (const std::optional<Match> m = search(patterns().first_line, t)) {
      if (const std::optional<double> n = number(m->str(1))) {
        if (const std::optional<std::int64_t> h = rounded(*n, 100.0)) {
          out.amount_missing = false;
          out.indent = *h == 0 ? Indent::no_indent() : Indent::first_line(Chars{*h});
        }
      }
    }
    return out;
  }
  if (contains(t, "顶格") || contains(t, "无缩进")) return IndentPhrase{Indent::no_indent(), false};
  return std::nullopt;
}

HangingPhrase find_hanging_phrase(std::string_view t) {
  const Patterns& p = patterns();
  HangingPhrase out;
  if (const std::optional<Match> m = search(p.hanging_cm, t)) out.cm = number(m->str(1));
  if (const std::optional<Match> m = search(p.hanging_chars, t)) out.chars = number(m->str(1));
  return out;
}

std::optional<LineSpacing> line_of_choice(std::string_view choice, std::optional<double> value) {
  const std::string_view c = base::strip(choice);
  if (c.starts_with("单倍")) return LineSpacing::multiple(SINGLE_LINE);
  if (c.starts_with("1.5")) return LineSpacing::multiple(AutoLines{360});
  if (c.starts_with("2倍") || c.starts_with("双倍")) return LineSpacing::multiple(AutoLines{480});
  if (c.starts_with("多倍")) {
    if (const std::optional<std::int64_t> lines = lines_of(value)) {
      return LineSpacing::multiple(AutoLines{*lines});
    }
    return std::nullopt;
  }
  const bool exact = c.starts_with("固定");
  if (!exact && !c.starts_with("最小")) return std::nullopt;
  const std::optional<std::int64_t> height = height_of(value);
  if (!height) return std::nullopt;
  return exact ? LineSpacing::exact(Twips{*height}) : LineSpacing::at_least(Twips{*height});
}

std::optional<Spacing> spacing_of_text(std::string_view text) {
  const std::optional<Match> m = search(patterns().typed_spacing, text);
  if (!m) return std::nullopt;
  return spacing_of(m->str(1), m->str(2) == "行" ? "行" : "磅");
}

std::string line_words(const LineSpacing& line) {
  switch (line.rule) {
    case LineSpacing::Rule::exact:
      return "固定值 " + g(static_cast<double>(line.value) / TWIPS_PER_POINT) + " 磅";
    case LineSpacing::Rule::at_least:
      return "最小值 " + g(static_cast<double>(line.value) / TWIPS_PER_POINT) + " 磅";
    case LineSpacing::Rule::multiple:
      break;
  }
  if (line.value == SINGLE_LINE.value()) return "单倍行距";
  if (line.value == 360) return "1.5倍行距";
  if (line.value == 480) return "2倍行距";
  return "多倍行距 " + base::format_g(static_cast<double>(line.value) / SINGLE_LINE.value(), 3);
}

std::string spacing_words(const Spacing& spacing) {
  if (spacing.lines) return g(static_cast<double>(spacing.lines->value()) / 100.0) + " 行";
  return g(static_cast<double>(spacing.points.value()) / TWIPS_PER_POINT) + " 磅";
}

std::string indent_words(const Indent& indent) {
  switch (indent.kind) {
    case Indent::Kind::none:
      return "顶格";
    case Indent::Kind::first_line:
      return "首行缩进 " + g(static_cast<double>(indent.chars.value_or(Chars{}).value()) / 100.0) +
             " 字符";
    case Indent::Kind::hanging:
      break;
  }
  if (indent.chars) {
    return "悬挂缩进 " + g(static_cast<double>(indent.chars->value()) / 100.0) + " 字符";
  }
  return "悬挂缩进 " +
         base::format_g(static_cast<double>(indent.twips.value_or(Twips{}).value()) /
                            TWIPS_PER_CM_ROUNDED,
                        3) +
         " 厘米";
}

void set_line(LevelSpec& spec, const LineSpacing& line) {
  spec.set(key::LINE_RULE, std::string(line.rule_value()));
  if (line.rule == LineSpacing::Rule::multiple) {
    spec.set(key::LINE_VAL, line.value);
    return;
  }
  if (line.value % TWIPS_PER_POINT == 0) {
    spec.set(key::LINE_VAL, line.value / TWIPS_PER_POINT);
  } else {
    spec.set(key::LINE_VAL, static_cast<double>(line.value) / TWIPS_PER_POINT);
  }
}

void set_spacing(LevelSpec& spec, bool before, const Spacing& spacing) {
  if (spacing.lines) {
    const std::int64_t h = spacing.lines->value();
    const Json value = h % 100 == 0 ? Json(h / 100) : Json(static_cast<double>(h) / 100.0);
    spec.set(before ? key::BEFORE_LINES : key::AFTER_LINES, value);
    return;
  }
  const std::int64_t t = spacing.points.value();
  const Json value = t % TWIPS_PER_POINT == 0
                         ? Json(t / TWIPS_PER_POINT)
                         : Json(static_cast<double>(t) / static_cast<double>(TWIPS_PER_POINT));
  spec.set(before ? key::BEFORE_PT : key::AFTER_PT, value);
}

}  // namespace dvn::profile
