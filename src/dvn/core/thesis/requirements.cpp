#include "dvn/core/thesis/requirements.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/phrases.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::thesis {

namespace {

using base::contains;
using base::Json;
using base::Match;
using base::Regex;
using profile::LevelSpec;

// The known Chinese font names, tried in this order when a text names a
// font without 中文字体.
constexpr std::array<std::string_view, 10> KNOWN_ZH_FONTS = {
    "微软雅黑", "方正小标宋", "华文行楷", "华文新魏", "黑体",
    "宋体",     "楷体",       "仿宋",     "隶书",     "幼圆"};

// Every pattern is compiled once, on first use.
struct Patterns {
  Regex zh_font{R"(中文字体(?:为|是|[:：])\s*([\x{4e00}-\x{9fff}]{1,4}))"};
  Regex en_font{R"(西文字体(?:为|是|[:：])\s*([A-Za-z ]+?)(?:[，,。；;]|$))"};
  Regex point_size{R"((\d+(?:\.\d+)?)\s*[pP][tT])"};
  Regex outline{R"(大纲级别\s*([0-9一二三四五])\s*级)"};
  Regex tier_range{R"(编号\s*(\d+)\s*[\-~—–]\s*(?:\d+|以上)?\s*悬挂缩进\s*([\d.]+)\s*厘米)"};
  Regex tier_open{R"(编号\s*(\d+)\s*以上\s*悬挂缩进\s*([\d.]+)\s*厘米)"};
  Regex page_break{R"(另起.?一页|另起页|新起.?一页)"};
};

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

// The parser never fails on any text: as with Regex::try_search, matches
// that the matcher gives up on (its limits guard against hostile input)
// count as none.
std::vector<Match> find_all(const Regex& re, std::string_view t) {
  try {
    return re.find_all(t);
  } catch (const base::RegexError&) {
    return {};
  }
}

static_assert(static_cast<double>(MAX_COMMENT_NUMBER) == profile::MAX_PHRASE_NUMBER,
              "a comment reads its numbers as its phrases do");

// A decimal number from a capture of digits and points: at least one digit
// and at most one point ("2." reads 2, ".5" reads 0.5); nullopt otherwise
// and beyond MAX_COMMENT_NUMBER.
std::optional<double> read_decimal(std::string_view capture) {
  const std::optional<double> value = base::read_decimal(capture);
  if (!value || !(*value <= static_cast<double>(MAX_COMMENT_NUMBER))) return std::nullopt;
  return value;
}

// Decimal digits of the number in a capture of \d+, leading zeros aside.
std::int64_t digit_count(std::string_view digits) {
  std::int64_t count = 0;
  bool leading = true;
  std::size_t pos = 0;
  while (pos < digits.size()) {
    const int d = base::digit_value(base::decode_utf8(digits, pos));
    if (leading && d == 0) continue;
    leading = false;
    ++count;
  }
  return std::max<std::int64_t>(count, 1);
}

// A font name stands before the words that ask for bold type: 「黑体加粗」
// names the font 黑体.
std::string_view without_bold_words(std::string_view name) {
  constexpr std::string_view words[] = {"加粗", "加黑"};
  bool cut = true;
  while (cut) {
    cut = false;
    for (std::string_view word : words) {
      if (name.size() >= word.size() && name.substr(name.size() - word.size()) == word) {
        name.remove_suffix(word.size());
        cut = true;
      }
    }
  }
  return name;
}

void read_zh_font(std::string_view t, LevelSpec& r) {
  if (std::optional<Match> m = patterns().zh_font.try_search(t)) {
    const std::string_view name = without_bold_words(m->str(1));
    if (!name.empty()) {
      r.set(profile::key::ZH_FONT, std::string(name));
      return;
    }
  }
  // Without 中文字体 a known font name counts only in a text that speaks of
  // type at all, and only when it stands before the first size name.
  std::size_t size_pos = std::string_view::npos;
  bool signal = contains(t, "号") || contains(t, "加粗") || contains(base::lower(t), "pt");
  for (std::string_view name : SIZE_ORDER) {
    const std::size_t pos = t.find(name);
    if (pos != std::string_view::npos) {
      signal = true;
      size_pos = std::min(size_pos, pos);
    }
  }
  if (!signal) return;
  for (std::string_view font : KNOWN_ZH_FONTS) {
    const std::size_t pos = t.find(font);
    if (pos != std::string_view::npos && (size_pos == std::string_view::npos || pos < size_pos)) {
      r.set(profile::key::ZH_FONT, std::string(font));
      return;
    }
  }
}

void read_size(std::string_view t, LevelSpec& r) {
  for (std::string_view name : SIZE_ORDER) {
    if (!contains(t, name)) continue;
    r.set(profile::key::SIZE, std::string(name));
    if (const SizeEntry* entry = find_size(name)) r.set(profile::key::SZ, entry->half_points);
    return;
  }
  if (std::optional<Match> m = patterns().point_size.try_search(t)) {
    if (std::optional<double> points = read_decimal(m->str(1))) {
      r.set(profile::key::SIZE, base::format_g(*points) + "pt");
      r.set(profile::key::SZ, profile::pt_to_half_points(*points));
    }
  }
}

// The first-line and hanging indents, in the words of the vocabulary
// (profile/phrases.hpp).
void read_indents(std::string_view t, LevelSpec& r) {
  if (const std::optional<profile::IndentPhrase> first = profile::find_first_line_phrase(t)) {
    profile::set_first_line(r, *first);
  }
  const profile::HangingPhrase hanging = profile::find_hanging_phrase(t);
  if (hanging.cm) r.set(profile::key::HANGING_CM, *hanging.cm);
  if (hanging.chars) r.set(profile::key::HANGING_CHARS, *hanging.chars);
}

// Reference entries whose hanging indent grows with the width of the
// entry number: 「编号1-9悬挂缩进0.6厘米编号10-99悬挂缩进0.74厘米」.
void read_hanging_tiers(std::string_view t, LevelSpec& r) {
  struct Tier {
    std::int64_t digits;
    double cm;
  };
  std::vector<Tier> tiers;
  for (const Match& m : find_all(patterns().tier_range, t)) {
    if (std::optional<double> cm = read_decimal(m.str(2))) {
      tiers.push_back({digit_count(m.str(1)), *cm});
    }
  }
  for (const Match& m : find_all(patterns().tier_open, t)) {
    const std::optional<double> cm = read_decimal(m.str(2));
    if (!cm) continue;
    const std::int64_t digits = digit_count(m.str(1));
    const bool known = std::any_of(tiers.begin(), tiers.end(),
                                   [&](const Tier& tier) { return tier.digits == digits; });
    if (!known) tiers.push_back({digits, *cm});
  }
  if (tiers.empty()) return;
  std::stable_sort(tiers.begin(), tiers.end(),
                   [](const Tier& a, const Tier& b) { return a.digits < b.digits; });
  Json rows = Json::array();
  std::optional<std::int64_t> last;
  for (const Tier& tier : tiers) {
    if (last == tier.digits) continue;
    last = tier.digits;
    Json row = Json::object();
    row[profile::key::DIGITS] = tier.digits;
    row[profile::key::CM] = tier.cm;
    rows.push_back(std::move(row));
  }
  const double first_cm = tiers.front().cm;
  r.set(profile::key::HANGING_TIERS, std::move(rows));
  if (!r.contains(profile::key::HANGING_CM)) r.set(profile::key::HANGING_CM, first_cm);
}

// The space before and after, in points or in lines, and the line
// spacing, each written so that read_requirement reads it back as stated.
void read_spacing(std::string_view t, LevelSpec& r) {
  const profile::SpacingPhrases spacing = profile::find_spacing_phrases(t);
  if (spacing.before) profile::set_spacing(r, true, *spacing.before);
  if (spacing.after) profile::set_spacing(r, false, *spacing.after);
}

void read_line_spacing(std::string_view t, LevelSpec& r) {
  if (const std::optional<profile::LinePhrase> line = profile::find_line_phrase(t)) {
    profile::set_line(r, *line);
  }
}

}  // namespace

LevelSpec parse_comment_spec(std::string_view text) {
  std::string repaired;
  if (!base::is_valid_utf8(text)) {
    repaired = base::repair_utf8(text);
    text = repaired;
  }
  const std::string_view t = text;
  const Patterns& p = patterns();
  LevelSpec r;

  read_zh_font(t, r);
  if (std::optional<Match> m = p.en_font.try_search(t)) {
    const std::string_view name = base::strip(m->str(1));
    if (!name.empty()) r.set(profile::key::EN_FONT, std::string(name));
  }
  read_size(t, r);
  if (contains(t, "加粗")) r.set(profile::key::BOLD, true);

  if (std::optional<Match> m = p.outline.try_search(t)) {
    const std::string_view level = m->str(1);
    constexpr std::string_view numerals[] = {"一", "二", "三", "四", "五"};
    std::int64_t value = 0;
    if (level.size() == 1) {
      value = level[0] - '0';
    } else {
      for (std::size_t i = 0; i < std::size(numerals); ++i) {
        if (level == numerals[i]) value = static_cast<std::int64_t>(i) + 1;
      }
    }
    r.set(profile::key::OUTLINE_LEVEL, value);
  } else if (contains(t, "大纲级别正文")) {
    r.set(profile::key::OUTLINE_LEVEL, 0);
  }

  if (contains(t, "居中")) {
    r.set(profile::key::ALIGN, "center");
  } else if (contains(t, "两端对齐")) {
    r.set(profile::key::ALIGN, "both");
  } else if (contains(t, "左对齐")) {
    r.set(profile::key::ALIGN, "left");
  } else if (contains(t, "右对齐")) {
    r.set(profile::key::ALIGN, "right");
  }

  read_indents(t, r);
  read_hanging_tiers(t, r);
  read_spacing(t, r);
  read_line_spacing(t, r);
  if (p.page_break.try_search(t)) r.set(profile::key::PAGE_BREAK_BEFORE, true);
  return r;
}

}  // namespace dvn::thesis
