/*
 * Turns Chinese phrases about line spacing, paragraph spacing and indents into typed amounts, and
 * those amounts into words or requirement keys. The readers search one shared set of patterns,
 * pass the captured text through number(), and round the result to whole twips, 240ths of a line
 * or hundredths; a step that fails gives nullopt instead of a guess. Since the readers must
 * understand what the writers produce, a change to a pattern or to a wording has to be checked
 * against the other side.
 */
#include "dvn/core/profile/phrases.hpp"

#include <array>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::profile {
namespace {

using base::contains;
using base::Json;
using base::Match;
using base::Regex;

// Every pattern is compiled once, on first use. A number is written as
// digits of any script and points, ASCII or full-width ([\d.．]+), and read
// by number(); 为 or a colon may stand between the words and it.
struct Patterns {
  Regex multiple_n{R"(多倍行(?:间)?距\s*(?:为|[:：])?\s*([\d.．]+))"};
  // The number lands in group 1 for 1.5倍行距 and in group 2 for 行距1.5倍, so a caller must ask which
  // group matched.
  Regex n_lines{R"(([\d.．]+)\s*倍\s*行(?:间)?距|行(?:间)?距\s*(?:为|[:：])?\s*([\d.．]+)\s*倍)"};
  // Finds the rule alone; the pattern after it also demands a number and a unit. The words
  // accepted must stay the same in both, or a stated height would be lost.
  Regex exact_rule{R"(固定值|固定行(?:间)?距|行(?:间)?距\s*(?:为|[:：])?\s*固定)"};
  Regex exact{
      R"((?:固定值|固定行(?:间)?距|行(?:间)?距\s*(?:为|[:：])?\s*固定)\s*(?:为|[:：])?\s*([\d.．]+)\s*(?:磅|[pP][tT]))"};
  Regex at_least{R"(最小值\s*(?:为|[:：])?\s*([\d.．]+)\s*(?:磅|[pP][tT]))"};
  // Group 2 is the unit, which decides between lines and points. The optional 空 admits 段前空一行.
  Regex before{
      R"(段前\s*(?:间距)?\s*(?:为|[:：])?\s*空?\s*([\d.．]+|[一二两三四五半])\s*(磅|行|[pP][tT]))"};
  Regex after{
      R"(段后\s*(?:间距)?\s*(?:为|[:：])?\s*空?\s*([\d.．]+|[一二两三四五半])\s*(磅|行|[pP][tT]))"};
  Regex both{
      R"(段前\s*[、和与及/]?\s*段?后\s*(?:间距)?\s*(?:均|各)?\s*(?:为|[:：])?\s*空?\s*([\d.．]+|[一二两三四五半])\s*(磅|行|[pP][tT]))"};
  // A unit of characters is required, so 首行缩进2厘米 does not match and its amount counts as missing.
  Regex first_line{
      R"(首行缩进\s*(?:为|[:：])?\s*([\d.．]+|[一二两三四五])\s*个?\s*(?:汉?字符|汉字|字))"};
  Regex hanging_cm{R"(悬挂缩进\s*(?:为|[:：])?\s*([\d.．]+)\s*厘米)"};
  Regex hanging_chars{R"(悬挂缩进\s*(?:为|[:：])?\s*([\d.．]+)\s*个?\s*字符)"};
  // Anchored at both ends, so extra words make the whole entry fail; only the unit may be left
  // out.
  Regex typed_spacing{R"(^\s*([\d.．]+)\s*(磅|行|[pP][tT])?\s*$)"};
};

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

// The small numbers a school writes in words: 段前空一行, 首行缩进两字符,
// 段后半行.
constexpr std::array<std::pair<std::string_view, double>, 7> NUMERALS = {
    {{"一", 1}, {"二", 2}, {"两", 2}, {"三", 3}, {"四", 4}, {"五", 5}, {"半", 0.5}}};

// A captured number: at least one digit and at most one point, and no
// larger than MAX_PHRASE_NUMBER; or one of NUMERALS.
std::optional<double> number(std::string_view capture) {
  for (const auto& [word, value] : NUMERALS) {
    if (capture == word) return value;
  }
  std::string ascii_points;
  ascii_points.reserve(capture.size());
  constexpr std::string_view FULL_WIDTH_POINT = "．";
  // Copies byte by byte except for the full-width point, which takes several bytes. Digits of
  // other scripts pass through whole for read_decimal.
  for (std::size_t i = 0; i < capture.size();) {
    if (capture.substr(i, FULL_WIDTH_POINT.size()) == FULL_WIDTH_POINT) {
      ascii_points += '.';
      i += FULL_WIDTH_POINT.size();
    } else {
      ascii_points += capture[i++];
    }
  }
  const std::optional<double> value = base::read_decimal(ascii_points);
  // Written as a negated comparison so that a NaN would be refused as well.
  if (!value || !(*value <= MAX_PHRASE_NUMBER)) return std::nullopt;
  return value;
}

bool is_lines_unit(std::string_view unit) { return unit == "行"; }

std::optional<Spacing> spacing_of(std::string_view amount, std::string_view unit) {
  const std::optional<double> n = number(amount);
  if (!n) return std::nullopt;
  // Lines are kept in hundredths: 半行 gives 0.5 * 100 = 50. Zero is a valid amount here, unlike in
  // lines_of and height_of.
  if (is_lines_unit(unit)) {
    if (const std::optional<std::int64_t> h = rounded_whole(*n * 100.0))
      return Spacing::in_lines(Lines{*h});
    return std::nullopt;
  }
  if (const std::optional<std::int64_t> t = rounded_whole(pt_to_twips(*n))) {
    return Spacing::in_points(Twips{*t});
  }
  return std::nullopt;
}

std::optional<Spacing> spacing_match(const Regex& re, std::string_view text) {
  const std::optional<Match> m = re.try_search(text);
  if (!m) return std::nullopt;
  // Reads both groups without asking whether they matched, so it suits only patterns in which
  // amount and unit are mandatory. typed_spacing, with its optional unit, is handled in
  // spacing_of_text.
  return spacing_of(m->str(1), m->str(2));
}

// 240ths of a line of `n` lines, when above 0.
std::optional<std::int64_t> lines_of(std::optional<double> n) {
  if (!n || *n <= 0) return std::nullopt;
  const std::optional<std::int64_t> lines =
      rounded_whole(*n * static_cast<double>(SINGLE_LINE.value()));
  // Checked again after rounding, because a tiny positive number can become 0: 0.001 lines is 0.24
  // of a 240th. For comparison, 1.25 lines gives 300.
  if (!lines || *lines <= 0) return std::nullopt;
  return lines;
}

// Twips of a height of `points`, when above 0.
std::optional<std::int64_t> height_of(std::optional<double> points) {
  if (!points || *points <= 0) return std::nullopt;
  const std::optional<std::int64_t> twips = rounded_whole(pt_to_twips(*points));
  if (!twips || *twips <= 0) return std::nullopt;
  return twips;
}

// The number captured by group `group` of the first match of `re`, or none.
std::optional<double> captured(const Regex& re, std::string_view t, std::size_t group = 1) {
  const std::optional<Match> m = re.try_search(t);
  if (!m || !m->matched(group)) return std::nullopt;
  return number(m->str(group));
}

}  // namespace

std::optional<LinePhrase> find_line_phrase(std::string_view t) {
  const Patterns& p = patterns();
  using Rule = LineSpacing::Rule;
  // 行间距 is said for 行距 as well.
  const auto names = [&](std::string_view words) {
    return contains(t, std::string(words) + "行距") || contains(t, std::string(words) + "行间距");
  };
  // The order of the tests decides which rule wins when a text holds several. 多倍 returns even
  // without a number, so the later rules are not tried for it.
  if (names("单倍")) return LinePhrase{Rule::multiple, SINGLE_LINE.value()};
  if (names("双倍")) return LinePhrase{Rule::multiple, 2 * SINGLE_LINE.value()};
  if (names("多倍")) return LinePhrase{Rule::multiple, lines_of(captured(p.multiple_n, t))};
  if (const std::optional<Match> m = p.n_lines.try_search(t)) {
    const std::optional<double> n = number(m->matched(1) ? m->str(1) : m->str(2));
    if (const std::optional<std::int64_t> lines = lines_of(n)) {
      return LinePhrase{Rule::multiple, lines};
    }
  }
  // The rule and its height are searched separately: 固定值20磅 gives 400 twips, while 固定值20, lacking
  // a unit, still gives the exact rule but no height.
  if (p.exact_rule.try_search(t)) return LinePhrase{Rule::exact, height_of(captured(p.exact, t))};
  if (contains(t, "最小值")) return LinePhrase{Rule::at_least, height_of(captured(p.at_least, t))};
  return std::nullopt;
}

SpacingPhrases find_spacing_phrases(std::string_view t) {
  const Patterns& p = patterns();
  SpacingPhrases out;
  out.before = spacing_match(p.before, t);
  out.after = spacing_match(p.after, t);
  // Must come last, because the single patterns can catch half of a joint phrase: in 段前段后6磅 only
  // the pattern for 段后 matches, and this step supplies the space before. In 段前段后均6磅 neither single
  // pattern matches.
  if (const std::optional<Spacing> both = spacing_match(p.both, t)) {
    out.before = both;
    out.after = both;
  }
  return out;
}

std::optional<IndentPhrase> find_first_line_phrase(std::string_view t) {
  if (contains(t, "首行缩进")) {
    // Starts as an indent with no amount; the flag is cleared only once a number has been read and
    // rounded.
    IndentPhrase out{Indent{Indent::Kind::first_line, std::nullopt, std::nullopt}, true};
    if (const std::optional<double> n = captured(patterns().first_line, t)) {
      if (const std::optional<std::int64_t> h = rounded_whole(chars_to_hundredths(*n))) {
        out.amount_missing = false;
        // A stated 0 is an answer, not a missing amount: 首行缩进0字符 becomes no indent with the flag
        // cleared.
        out.indent = *h == 0 ? Indent::no_indent() : Indent::first_line(Chars{*h});
      }
    }
    return out;
  }
  if (contains(t, "顶格") || contains(t, "无缩进")) return IndentPhrase{Indent::no_indent(), false};
  return std::nullopt;
}

HangingPhrase find_hanging_phrase(std::string_view t) {
  const Patterns& p = patterns();
  // The two searches are independent, so a text may fill both members, one or neither.
  return HangingPhrase{captured(p.hanging_cm, t), captured(p.hanging_chars, t)};
}

std::optional<LineSpacing> line_of_choice(std::string_view choice, std::optional<double> value) {
  const std::string_view c = base::strip(choice);
  if (c.starts_with("单倍")) return LineSpacing::multiple(SINGLE_LINE);
  // 360 is 1.5 * 240 and 480 below is 2 * 240; these choices never look at `value`.
  if (c.starts_with("1.5")) return LineSpacing::multiple(AutoLines{360});
  if (c.starts_with("2倍") || c.starts_with("双倍")) return LineSpacing::multiple(AutoLines{480});
  if (c.starts_with("多倍")) {
    if (const std::optional<std::int64_t> lines = lines_of(value)) {
      return LineSpacing::multiple(AutoLines{*lines});
    }
    return std::nullopt;
  }
  // Remembers which height rule was chosen, so that both share the same check of the number.
  const bool exact = c.starts_with("固定");
  if (!exact && !c.starts_with("最小")) return std::nullopt;
  const std::optional<std::int64_t> height = height_of(value);
  if (!height) return std::nullopt;
  return exact ? LineSpacing::exact(Twips{*height}) : LineSpacing::at_least(Twips{*height});
}

std::optional<Spacing> spacing_of_text(std::string_view text) {
  const std::optional<Match> m = patterns().typed_spacing.try_search(text);
  if (!m) return std::nullopt;
  // A bare number counts as points: 12 is read like 12磅, while 0.5行 gives 50 hundredths of a line.
  // Counting words such as 半 are not accepted here.
  return spacing_of(m->str(1), m->matched(2) ? m->str(2) : "磅");
}

// Multiples of 240, 360 and 480 get their names and others a number, so 300 becomes 多倍行距 1.25.
// Rounding to three decimals survives the way back: 281 / 240 is written 1.171, and 1.171 * 240 =
// 281.04 rounds to 281.
std::string line_words(const LineSpacing& line) {
  const double points = static_cast<double>(line.value) / TWIPS_PER_POINT;
  switch (line.rule) {
    case LineSpacing::Rule::exact:
      return "固定值 " + base::format_g(points) + " 磅";
    case LineSpacing::Rule::at_least:
      return "最小值 " + base::format_g(points) + " 磅";
    case LineSpacing::Rule::multiple:
      break;
  }
  if (line.value == SINGLE_LINE.value()) return "单倍行距";
  if (line.value == 360) return "1.5倍行距";
  if (line.value == 480) return "2倍行距";
  // Three decimals tell every 240th of a line apart.
  return "多倍行距 " +
         base::trimmed_decimal(static_cast<double>(line.value) / SINGLE_LINE.value(), 3);
}

std::string spacing_words(const Spacing& spacing) {
  // Lines take precedence whenever they are set; the points are used only without them.
  if (spacing.lines)
    return base::format_g(static_cast<double>(spacing.lines->value()) / 100.0) + " 行";
  return base::format_g(static_cast<double>(spacing.points.value()) / TWIPS_PER_POINT) + " 磅";
}

std::string indent_words(const Indent& indent) {
  const auto chars = [](Chars c) {
    return base::format_g(static_cast<double>(c.value()) / HUNDREDTHS_PER_CHAR) + " 字符";
  };
  switch (indent.kind) {
    case Indent::Kind::none:
      return "顶格";
    case Indent::Kind::first_line:
      return indent.chars ? "首行缩进 " + chars(*indent.chars) : std::string("首行缩进");
    case Indent::Kind::hanging:
      break;
  }
  if (indent.chars) return "悬挂缩进 " + chars(*indent.chars);
  // Reached only when no characters are given, so the centimetres below never hide a character
  // count.
  if (!indent.twips) return "悬挂缩进";
  return "悬挂缩进 " +
         base::trimmed_decimal(static_cast<double>(indent.twips->value()) / TWIPS_PER_CM_ROUNDED,
                               2) +
         " 厘米";
}

std::string_view align_words(Align align) noexcept {
  switch (align) {
    case Align::left:
      return "左对齐";
    case Align::center:
      return "居中";
    case Align::right:
      return "右对齐";
    case Align::both:
      break;
  }
  // Standing outside the switch, this return gives every path a result, even for a value that is
  // none of the enumerators.
  return "两端对齐";
}

void set_line(LevelSpec& spec, const LineSpacing& line) {
  if (line.rule == LineSpacing::Rule::multiple) {
    // One line keeps the rule under which profiles have always stated it.
    spec.set(key::LINE_RULE,
             line.value == SINGLE_LINE.value() ? "single" : std::string(line.rule_value()));
    // A multiple is stored in 240ths as it stands, but a height below is converted from twips to
    // points, so line_val can be read only together with line_rule.
    spec.set(key::LINE_VAL, line.value);
    return;
  }
  spec.set(key::LINE_RULE, std::string(line.rule_value()));
  spec.set(key::LINE_VAL, whole_or_decimal(line.value, TWIPS_PER_POINT));
}

void set_line(LevelSpec& spec, const LinePhrase& line) {
  if (line.value) {
    // Delegates so that a phrase with a number is stored exactly like a LineSpacing, including the
    // special name for one line.
    set_line(spec, LineSpacing{line.rule, *line.value});
    return;
  }
  // The 0 only fills the struct; the text written here comes from the rule.
  spec.set(key::LINE_RULE, std::string(LineSpacing{line.rule, 0}.rule_value()));
  spec.set(key::LINE_VAL, nullptr);
}

void set_spacing(LevelSpec& spec, bool before, const Spacing& spacing) {
  const std::string_view lines_key = before ? key::BEFORE_LINES : key::AFTER_LINES;
  const std::string_view points_key = before ? key::BEFORE_PT : key::AFTER_PT;
  if (spacing.lines) {
    // Lines count over points, so a leftover lines key would override points written later. Each
    // branch therefore erases the other unit before setting its own: 50 hundredths leave only 0.5
    // under the lines key.
    spec.json().erase(std::string(points_key));
    spec.set(lines_key, whole_or_decimal(spacing.lines->value(), 100));
    return;
  }
  spec.json().erase(std::string(lines_key));
  spec.set(points_key, whole_or_decimal(spacing.points.value(), TWIPS_PER_POINT));
}

void set_first_line(LevelSpec& spec, const IndentPhrase& phrase) {
  if (phrase.indent.kind == Indent::Kind::none) {
    spec.set(key::INDENT_CHARS, 0);
    spec.set(key::INDENT_TYPE, "none");
    return;
  }
  // The flag outranks any characters in the indent. 200 hundredths are written as 2 and 150 as
  // 1.5, while a missing amount becomes null, which keeps it distinct from the 0 of no indent.
  const std::optional<Chars> chars = phrase.amount_missing ? std::nullopt : phrase.indent.chars;
  spec.set(key::INDENT_CHARS,
           chars ? whole_or_decimal(chars->value(), HUNDREDTHS_PER_CHAR) : Json());
  spec.set(key::INDENT_TYPE, "first");
}

}  // namespace dvn::profile
