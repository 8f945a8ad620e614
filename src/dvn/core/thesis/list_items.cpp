#include "dvn/core/thesis/list_items.hpp"

#include <limits>

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::thesis {

std::optional<LeadingNumber> leading_number(std::string_view text) {
  static const base::Regex number(
      R"(^(?:第([一二三四五六七八九十百千\d]+)[章篇编]|(\d+)|([一二三四五六七八九十百千]+)、))");
  const std::string_view t = base::strip(text);
  const std::optional<base::Match> m = number.match(t);
  if (!m) return std::nullopt;
  if (m->matched(1)) return LeadingNumber{cn2int(m->str(1)), 0};
  if (m->matched(3)) return LeadingNumber{cn2int(m->str(3)), U'一'};
  std::size_t pos = m->end();
  const char32_t after = pos < t.size() ? base::decode_utf8(t, pos) : 0;
  return LeadingNumber{cn2int(m->str(2)), base::is_space(after) ? U' ' : after};
}

std::optional<std::int64_t> section_chapter(std::string_view text) {
  static const base::Regex section(R"(^(\d{1,3})[.．]\d)");
  if (const auto m = section.match(base::strip(text))) return cn2int(m->str(1));
  return std::nullopt;
}

std::vector<bool> numbered_list_items(const std::vector<OutlineLine>& lines, std::size_t start) {
  using Kind = OutlineLine::Kind;
  const std::size_t n = lines.size();
  std::vector<bool> out(n, false);
  if (start >= n) return out;
  // After each line: the chapter of the next section, up to the next
  // chapter line or title, and the number of the next chapter line, up to
  // the next title. Candidates do not stop the look ahead.
  std::vector<std::optional<std::int64_t>> next(n);
  std::vector<std::optional<std::int64_t>> next_chapter(n);
  std::optional<std::int64_t> section_ahead;
  std::optional<std::int64_t> chapter_ahead;
  for (std::size_t i = n; i-- > start;) {
    next[i] = section_ahead;
    next_chapter[i] = chapter_ahead;
    if (lines[i].kind == Kind::title) {
      section_ahead.reset();
      chapter_ahead.reset();
    } else if (lines[i].kind == Kind::boundary) {
      section_ahead.reset();
      chapter_ahead = lines[i].chapter;
    } else if (lines[i].kind == Kind::section) {
      section_ahead = lines[i].chapter;
    }
  }
  // The chapter that the text so far lies in: that of the last section,
  // or of the last chapter line, by its number or else counted on from the
  // chapter before it. A counted number is a guess: a chapter line of its
  // own sections (the next section has its number) is taken all the same,
  // as in 「引言」 (no number) followed by 「1 理论基础」 and 「1.1 ……」.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  bool inside = false;  // whether `chapter` is the chapter the text lies in
  bool counted = false;
  std::int64_t chapter = 0;
  const auto enter = [&](std::optional<std::int64_t> number) {
    counted = !number;
    chapter = number ? *number : chapter < kMax ? chapter + 1 : chapter;
    inside = true;
  };
  // The last item found, while nothing but text has followed it: its
  // number and its form.
  bool after_item = false;
  std::int64_t item_number = 0;
  char32_t item_form = 0;
  for (std::size_t i = start; i < n; ++i) {
    const OutlineLine& l = lines[i];
    switch (l.kind) {
      case Kind::title:
        inside = false;
        after_item = false;
        break;
      case Kind::boundary:
        enter(l.chapter);
        after_item = false;
        break;
      case Kind::section:
        if (l.chapter) enter(l.chapter);
        after_item = false;
        break;
      case Kind::candidate: {
        if (!l.chapter) break;
        const std::int64_t number = *l.chapter;
        const bool own_sections = next[i] && *next[i] == number;
        const bool within = inside && chapter >= number && !(counted && own_sections);
        const bool before_own =
            (next[i] && *next[i] < number) || (next_chapter[i] && *next_chapter[i] <= number);
        // The list's next number, written alike.
        const bool goes_on = after_item && l.form == item_form && item_number < kMax &&
                             number == item_number + 1 && !own_sections;
        if (i != start && (within || before_own || goes_on)) {
          out[i] = true;
          after_item = true;
          item_number = number;
          item_form = l.form;
        } else {
          enter(number);
          after_item = false;
        }
        break;
      }
      case Kind::other:
        break;
    }
  }
  return out;
}

}  // namespace dvn::thesis
