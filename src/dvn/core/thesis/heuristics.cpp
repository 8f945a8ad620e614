#include "dvn/core/thesis/heuristics.hpp"

#include <algorithm>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/decimal.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::thesis {
namespace {

using base::Regex;

// The Chinese ordinal characters of numbered headings: exactly these
// twelve (no 零, 〇 or 两).
#define DVN_CN_ORD "一二三四五六七八九十百千"

// Parenthesised parts (full-width or ASCII brackets, nothing nested): a
// chapter mentioned in brackets does not make a title a list of chapters.
const Regex& bracketed_part() {
  static const Regex re(R"([（(][^（）()]*[）)])");
  return re;
}

// True when `re` occurs at least twice, without overlap, in `s`.
bool occurs_twice(const Regex& re, std::string_view s) {
  const std::optional<base::Match> first = re.search(s);
  if (!first) return false;
  // Every pattern counted here matches at least one character.
  return re.search(s, first->end()).has_value();
}

// A numbering rule that decides once its start pattern matches: rejects an
// enumeration in running text (when `enumeration` is given) and a list of
// several such numbers outside brackets; otherwise gives `hit`.
HeadingGuess decide_numbered(std::string_view t, const Regex* enumeration, const Regex& counted,
                             HeadingGuess hit) {
  if (enumeration && enumeration->match(t)) return {};
  const std::string core = bracketed_part().sub("", t);
  if (occurs_twice(counted, core)) return {};
  return hit;
}

bool starts_with(std::string_view s, std::string_view prefix) noexcept {
  return s.substr(0, prefix.size()) == prefix;
}

// A keyword table normalised once.
template <std::size_t N>
std::vector<std::string> normalised(const std::array<std::string_view, N>& table) {
  std::vector<std::string> out;
  out.reserve(N);
  for (const std::string_view k : table) out.push_back(normalise_keyword_text(k));
  return out;
}

// The normalised form of the first `limit` + 1 non-space characters of `s`:
// all that a test for a normalised prefix of at most `limit` characters
// needs, so that a long paragraph is not lower-cased whole. (Lower-casing
// the head alone differs from lower-casing the whole text only in the
// final-sigma rule, and no keyword holds a sigma.)
std::string normalised_head(std::string_view s, std::size_t limit) {
  const std::string_view stripped = base::strip(s);
  std::string head;
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < stripped.size() && count <= limit;) {
    const std::size_t start = pos;
    if (base::is_space(base::decode_utf8(stripped, pos))) continue;
    head.append(stripped, start, pos - start);
    ++count;
  }
  return base::lower(head);
}

// Normalised keywords with the length of the longest, in characters.
struct KeywordTable {
  std::vector<std::string> keys;
  std::size_t longest = 0;
};

template <std::size_t N>
KeywordTable keyword_table(const std::array<std::string_view, N>& table) {
  KeywordTable out{normalised(table), 0};
  for (const std::string& k : out.keys) out.longest = std::max(out.longest, base::cp_length(k));
  return out;
}

// Whether a key of `table` could begin the normalised head of `text`: one
// that its first normalised character begins (or that begins with a key,
// should lower-casing give more than one character). Most paragraphs begin
// with a character that begins no key, and this spares them building and
// lower-casing the head.
bool may_hit(std::string_view text, const KeywordTable& table) {
  const std::string first = normalised_first(text);
  if (first.empty()) return false;
  for (const std::string& k : table.keys) {
    if (starts_with(k, first) || starts_with(first, k)) return true;
  }
  return false;
}

// The first code point of a non-empty text.
char32_t first_cp(std::string_view s) noexcept {
  std::size_t pos = 0;
  return base::decode_utf8(s, pos);
}

constexpr bool is_cjk_ideograph(char32_t cp) noexcept { return cp >= 0x3400 && cp <= 0x9FFF; }

// Whether a numbered heading or contents line may begin with `cp`: 第, a
// Chinese ordinal or a digit. The patterns' \d takes the digits of every
// script, so any character beyond ASCII and the CJK ideographs may.
bool may_begin_numbering(char32_t cp) noexcept {
  if (cp < 0x80) return cp >= '0' && cp <= '9';
  if (is_cjk_ideograph(cp))
    return std::u32string_view(
               U"第"
               U"一二三四五六七八九十百千")
               .find(cp) != std::u32string_view::npos;
  return true;
}

bool hit_normalised(std::string_view text, const KeywordTable& table) {
  if (!may_hit(text, table)) return false;
  const std::string t = normalised_head(text, table.longest);
  if (t.empty()) return false;
  for (const std::string& k : table.keys) {
    if (starts_with(t, k)) return true;
  }
  return false;
}

// The last code point of a non-empty text.
char32_t last_cp(std::string_view s) noexcept {
  std::size_t start = s.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  return base::decode_utf8(s, start);
}

int cn_digit(std::string_view s) noexcept {
  static constexpr std::array<std::string_view, 10> kDigits = {"一", "二", "三", "四", "五",
                                                               "六", "七", "八", "九", "十"};
  for (std::size_t i = 0; i < kDigits.size(); ++i) {
    if (s == kDigits[i]) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

std::string normalised_first(std::string_view s) {
  const std::string_view stripped = base::strip(s);
  for (std::size_t pos = 0; pos < stripped.size();) {
    const std::size_t start = pos;
    const char32_t cp = base::decode_utf8(stripped, pos);
    if (base::is_space(cp)) continue;
    const std::string_view bytes = stripped.substr(start, pos - start);
    // CJK ideographs have no case.
    return is_cjk_ideograph(cp) ? std::string(bytes) : base::lower(bytes);
  }
  return {};
}

std::string normalise_keyword_text(std::string_view s) {
  const std::string lowered = base::lower(base::strip(s));
  std::string out;
  out.reserve(lowered.size());
  for (std::size_t pos = 0; pos < lowered.size();) {
    const std::size_t start = pos;
    const char32_t cp = base::decode_utf8(lowered, pos);
    if (!base::is_space(cp)) out.append(lowered, start, pos - start);
  }
  return out;
}

HeadingGuess detect_heading(std::string_view text) {
  static const Regex chapter_start("^第[" DVN_CN_ORD R"(\d]+[章篇编])");
  static const Regex chapter_enum("^第[" DVN_CN_ORD R"(\d]+[章篇编][、，；,])");
  static const Regex chapter_any("第[" DVN_CN_ORD R"(\d]+[章篇编])");
  static const Regex section_start("^第[" DVN_CN_ORD R"(\d]+节)");
  static const Regex section_enum("^第[" DVN_CN_ORD R"(\d]+节[、，；,])");
  static const Regex section_any("第[" DVN_CN_ORD R"(\d]+节)");
  static const Regex ordinal_start("^[" DVN_CN_ORD "]+、");
  static const Regex ordinal_any("[" DVN_CN_ORD "]+、");
  static const Regex dotted_start(R"(^\d{1,3}(?:\.\d{1,3})+)");
  static const Regex dotted_parts(R"(^(\d{1,3})(?:\.(\d{1,3}))?(?:\.(\d{1,3}))?(?:\.(\d{1,3}))?)");
  static const Regex single_number(R"(^(\d{1,3})(?=[\s、：:（(\t]|\.(?!\d)))");

  const std::string_view t = base::strip(text);
  if (t.empty()) return {};
  // Every pattern below is anchored at the start: a text that cannot begin
  // a numbering is answered before the one check for the matches.
  if (!may_begin_numbering(first_cp(t))) return {};
  const base::CheckedUtf8Scope checked(t);
  if (chapter_start.match(t)) return decide_numbered(t, &chapter_enum, chapter_any, {1, 0.95});
  if (section_start.match(t)) return decide_numbered(t, &section_enum, section_any, {2, 0.9});
  if (ordinal_start.match(t)) return decide_numbered(t, nullptr, ordinal_any, {1, 0.85});
  if (dotted_start.match(t)) {
    const std::optional<base::Match> m = dotted_parts.match(t);
    if (!m) return {};
    int count = 0;
    for (std::size_t group = 1; group <= 4; ++group) {
      if (!m->matched(group)) break;
      const int value = base::small_decimal_value(m->str(group));
      if (value > (group == 1 ? 50 : 99)) return {};
      ++count;
    }
    return {count, 0.95};
  }
  if (single_number.match(t)) return {1, 0.95};
  return {};
}

bool is_toc_residue(std::string_view text) {
  static const Regex tc_field(R"(TC\s)");
  static const Regex level_switch(R"(\\l[\s"])");
  static const Regex plain_toc_line(R"(^(?:\d+(?:\.\d+)*|第[)" DVN_CN_ORD
                                    R"(\d]+[章篇节])\s+[^\d\s].*?(?<!\d)\d{1,3}\s*$)");
  // Each pattern is tried only when the text holds what it must begin
  // with, and the text is checked once, before the first one is tried.
  std::optional<base::CheckedUtf8Scope> checked;
  const auto check = [&] {
    if (!checked) checked.emplace(text);
    return true;
  };
  constexpr std::size_t npos = std::string_view::npos;
  if (text.find("TC") != npos && check() && tc_field.search(text)) return true;
  if (text.find("Chapter ") != npos || text.find("\"Chapter") != npos) return true;
  if (text.find("\\l") != npos && check() && level_switch.search(text)) return true;
  const std::string_view t = base::strip(text);
  return !t.empty() && may_begin_numbering(first_cp(t)) && check() &&
         plain_toc_line.match(t).has_value();
}

namespace {

// Where the first sentence mark (。！？；) of `text` ends, or npos.
std::size_t after_sentence_mark(std::string_view text) {
  static constexpr std::u32string_view kMarks = U"。！？；";
  for (std::size_t pos = 0; pos < text.size();) {
    if (kMarks.find(base::decode_utf8(text, pos)) != std::u32string_view::npos) return pos;
  }
  return std::string_view::npos;
}

// Whether a sentence mark stands in `text` with more text after it.
bool sentence_ends_inside(std::string_view text) {
  const std::size_t end = after_sentence_mark(text);
  return end != std::string_view::npos && !base::strip(text.substr(end)).empty();
}

}  // namespace

bool holds_sentence_mark(std::string_view text) {
  return after_sentence_mark(text) != std::string_view::npos;
}

bool reads_as_numbered_heading(std::string_view t) {
  return !t.empty() && detect_heading(t).level.has_value() &&
         !looks_like_body_despite_heading_style(t);
}

namespace {

// The verbs with which a line reports what a part of the text does (介绍,
// 阐述, ...; one that may open a title, such as 分析 or 设计, only with 了
// after it, or 对……进行), and the adverbs that may come before them.
#define DVN_ADVERBS \
  R"((?:(?:主要|首先|其次|然后|接着|随后|最后|详细|重点|简要|具体|进一步|则|将|中|里)地?)*)"
#define DVN_REPORTS                                                                                   \
  R"((?:介绍|阐述|论述|叙述|描述|讲述|说明|概述|回顾|给出|)"                      \
  R"((?:分析|讨论|探讨|研究|总结|归纳|设计|实现|构建|搭建|验证|测试|评估|)" \
  R"(比较|提出|建立|推导)了|对.{1,30}?进行))"

// Whether a numbered line reports what its part does: after its number a
// reporting verb (DVN_REPORTS), as the outline of a thesis describes its
// chapters: 「第二章介绍了……」, 「第三章 主要对……进行了分析」.
bool reports_after_number(std::string_view t) {
  static const Regex re("^(?:第[" DVN_CN_ORD
                        R"(\d]+[章篇编节]|\d{1,3}(?:\.\d{1,3})*[.、]?|[)" DVN_CN_ORD
                        R"(]+、)\s*[:：]?\s*)" DVN_ADVERBS DVN_REPORTS);
  return may_begin_numbering(first_cp(t)) && re.match(t).has_value();
}

// Whether a line opens with the word for its own part (本章, 本节, 本文) and
// goes on to say what that part does, more text following: from where it
// looks at its matter (「本章从……三个方面」) or with a reporting verb
// (DVN_REPORTS: 「本章介绍系统的设计」, 「本文对……进行了研究」). A title that
// names its part stays one: 「本章小结」, 「本文的主要工作」, 「本章概述」.
bool reports_after_part_word(std::string_view t) {
  static const Regex re(R"(^本[章节文]\s*[:：]?\s*)" DVN_ADVERBS "(?:从|" DVN_REPORTS ").");
  return t.starts_with("本") && re.match(t).has_value();
}

#undef DVN_ADVERBS
#undef DVN_REPORTS

}  // namespace

bool looks_like_body_despite_heading_style(std::string_view text) {
  static const Regex chapter_prefix("^第[" DVN_CN_ORD R"(\d]+[章篇编节]\s*)");
  static const Regex argument_phrase(
      R"((通过.{0,12}分析|得出|因此|从而|综上所述|本文认为|本文|笔者|可见|研究发现|我们(认为|发现)))");
  static const Regex number_then_text(R"(^\d+\.[^\d\s])");
  static const Regex dotted_number(R"(^\d+\.\d+)");
  static const Regex ordinal_start("^[" DVN_CN_ORD "]+、");

  const std::string_view t = base::strip(text);
  if (t.empty()) return false;
  // A sentence is no heading, whatever its number: it ends in 。, or it
  // runs on past a title's length and reports what its part does. The line
  // as the reader sees it may open with the number its list draws (「1.2
  // 第二章介绍了……」, 「1.2 本章从……」): the sentence is read after it too.
  if (last_cp(t) == U'。') return true;
  // The patterns below run over one text, which is checked once; and a
  // length is counted only as far as it is compared, so that a long text
  // (a paragraph holding text boxes in text boxes) is not read again for
  // each question.
  const base::CheckedUtf8Scope checked(t);
  const auto longer_than = [](std::string_view s, std::size_t n) {
    return base::cp_prefix(s, n).size() < s.size();
  };
  static const Regex list_number(R"(^\d{1,3}(?:\.\d{1,3})*[.、]?\s*(?=\S))");
  const std::optional<base::Match> number = list_number.match(t);
  for (const std::string_view line : {t, number ? t.substr(number->end()) : t}) {
    if (longer_than(line, TITLE_MAX_CHARS) && reports_after_number(line)) return true;
    if (reports_after_part_word(line)) return true;
  }
  if (const std::optional<base::Match> m = chapter_prefix.match(t)) {
    // A 第N章/节 title stays a heading unless its tail argues, or a sentence
    // ends inside it and another follows: a title is one phrase, and
    // 「第三章 推算平台。介绍了……」 describes a chapter in the outline of the
    // thesis.
    const std::string_view tail = t.substr(m->end());
    if (sentence_ends_inside(tail)) return true;
    if (!argument_phrase.search(tail)) return false;
  }
  // A dotted number is a heading's unless it is a value, its unit right
  // after it (「3.3V单电源供电」, 「5.5%的样本」), or the line ends a clause
  // (「1.2 供电电压；」, an item of a list).
  static const Regex value_with_unit(
      R"(^\d+(?:\.\d+)+(?:[kMGmμu]?(?:V|A|W|Hz|Ω)|dB|mm|cm|km|nm|ms|℃|%|％)(?![A-Za-z]))");
  if (dotted_number.match(t)) {
    return value_with_unit.match(t).has_value() || last_cp(t) == U'；' || last_cp(t) == U';';
  }
  if (ordinal_start.match(t)) return false;
  // What follows may say body only of prose: a long line, or one that
  // holds a sentence mark ("1.神经网络" and "2.研究展望" stay headings).
  if (!longer_than(t, 40) && !holds_sentence_mark(t)) return false;
  if (number_then_text.match(t)) return true;
  static constexpr std::u32string_view kSentenceEnds = U"。！？；.!?;";
  if (kSentenceEnds.find(last_cp(t)) != std::u32string_view::npos) return true;
  return longer_than(t, TITLE_MAX_CHARS);
}

std::int64_t cn2int(std::string_view s) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (!s.empty()) {
    bool all_digits = true;
    std::int64_t value = 0;
    for (std::size_t pos = 0; pos < s.size();) {
      const int d = base::digit_value(base::decode_utf8(s, pos));
      if (d < 0) {
        all_digits = false;
        break;
      }
      // Saturate rather than overflow on digit runs of any length.
      value = value > (kMax - d) / 10 ? kMax : value * 10 + d;
    }
    if (all_digits) return value;
  }
  if (s == "十") return 10;
  if (s.find("十") != std::string_view::npos) {
    const std::vector<std::string_view> parts = base::split(s, "十");
    const int tens = cn_digit(parts[0]);
    const int units = parts.size() > 1 ? cn_digit(parts[1]) : 0;
    return (tens == 0 ? 1 : tens) * 10 + units;
  }
  return cn_digit(s);
}

bool kw_hit(std::string_view text, std::span<const std::string_view> keywords) {
  const std::string t = normalise_keyword_text(text);
  if (t.empty()) return false;
  for (const std::string_view keyword : keywords) {
    if (starts_with(t, normalise_keyword_text(keyword))) return true;
  }
  return false;
}

bool is_reference_heading(std::string_view text) {
  static const KeywordTable keys = keyword_table(REFERENCE_KEYWORDS);
  return hit_normalised(text, keys);
}

bool is_structural_title(std::string_view text) {
  static const KeywordTable keys = keyword_table(STRUCTURAL_KEYWORDS);
  return hit_normalised(text, keys) && !holds_sentence_mark(text);
}

bool is_body_style_name(std::string_view name) {
  static const KeywordTable keys = keyword_table(BODY_STYLE_NAMES);
  return hit_normalised(name, keys);
}

std::optional<std::string_view> classify_structural_title(std::string_view text,
                                                          bool seen_en_abstract) {
  static const Regex appendix_numbered(R"(^附录[a-z0-9一二三四五六七八九十])");
  static constexpr std::u32string_view edge_marks = U"：:；;,.，。";
  // Every title below has at most 16 characters once white space and the
  // edge marks are gone; a text with more other characters is none of them.
  std::size_t others = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = base::decode_utf8(text, pos);
    if (!base::is_space(cp) && edge_marks.find(cp) == std::u32string_view::npos && ++others > 16) {
      return std::nullopt;
    }
  }
  // A sentence is no title ("摘要正文内容。").
  if (holds_sentence_mark(text)) return std::nullopt;
  const std::string normal = normalise_keyword_text(text);
  const std::string_view t = base::strip_chars(normal, edge_marks);
  const std::size_t length = base::cp_length(t);

  if (t == "摘要" || (starts_with(t, "摘要") && length <= 8)) return "abstract";
  if (t == "关键词" || t == "keywords") return seen_en_abstract ? "en_keywords" : "keywords";
  if (t == "英文摘要" || t == "abstract") return "en_abstract";
  if (t == "致谢" || t == "acknowledgements" || t == "acknowledgment" || t == "acknowledgments") {
    return "ack";
  }
  if (t == "附录" || t == "appendix" || t == "appendices" ||
      (length <= 10 && appendix_numbered.match(t))) {
    return "appendix";
  }
  return std::nullopt;
}

}  // namespace dvn::thesis

#undef DVN_CN_ORD
