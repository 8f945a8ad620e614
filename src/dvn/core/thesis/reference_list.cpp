#include "dvn/core/thesis/reference_list.hpp"

#include <algorithm>
#include <string>

#include "dvn/base/decimal.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/page_lines.hpp"

namespace dvn::thesis {
namespace {

bool is_title_word(std::string_view t) {
  return std::find(REFERENCE_TITLES.begin(), REFERENCE_TITLES.end(), t) != REFERENCE_TITLES.end();
}

// `t` without its opening and closing bracket, ASCII or full-width, or
// nullopt when it is not bracketed.
std::optional<std::string_view> bracketed(std::string_view t) {
  for (const std::string_view open : {"(", "（"}) {
    if (!t.starts_with(open)) continue;
    const std::string_view inner = t.substr(open.size());
    for (const std::string_view close : {")", "）"}) {
      if (inner.ends_with(close)) return inner.substr(0, inner.size() - close.size());
    }
  }
  return std::nullopt;
}

// `text` with its white space taken out, as the titles are compared.
std::string without_white_space(std::string_view text) {
  std::string flat;
  for (std::string_view part : base::split_ws(text)) flat += part;
  return flat;
}

// A title is short: at most kMaxStopTitle characters without white space;
// a longer line that begins like one is an entry's text.
constexpr std::size_t kMaxStopTitle = 24;

bool is_short_title(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    if (!base::is_space(base::decode_utf8(text, pos)) && ++n > kMaxStopTitle) return false;
  }
  return true;
}

}  // namespace

namespace {

// A title is short; a longer text is no title, whatever it begins with.
constexpr std::size_t kMaxTitleBytes = 256;

// The text of a title as the two readings compare it: normalised, without
// a trailing colon and a leading chapter number; nullopt for a text too
// long to be a title or not UTF-8.
std::optional<std::string> title_text(std::string_view text) {
  if (text.size() > kMaxTitleBytes || !base::is_valid_utf8(text)) return std::nullopt;
  static const base::Regex chapter_number(
      "^(?:第[0-9一二三四五六七八九十百]+章|第?[0-9一二三四五六七八九十百]+[.、]*)");
  const std::string flat = normalise_keyword_text(text);
  std::string_view t = base::rstrip_chars(flat, U":：");
  if (const std::optional<base::Match> m = chapter_number.match(t)) t.remove_prefix(m->end());
  return std::string(t);
}

}  // namespace

bool is_reference_title(std::string_view text) {
  const std::optional<std::string> flat = title_text(text);
  if (!flat) return false;
  const std::string_view t = *flat;
  for (const std::string_view title : REFERENCE_TITLES) {
    if (!t.starts_with(title)) continue;
    const std::string_view rest = t.substr(title.size());
    if (rest.empty()) return true;
    if (const std::optional<std::string_view> other = bracketed(rest)) {
      if (is_title_word(*other)) return true;
    }
  }
  return false;
}

bool is_worded_reference_title(std::string_view text) {
  static const base::Regex words(R"(^[^\p{P}\p{S}\d]{1,)" +
                                 std::to_string(MAX_WORDS_BEFORE_REFERENCE_TITLE) + "}$");
  const std::optional<std::string> flat = title_text(text);
  if (!flat) return false;
  const std::string_view t = *flat;
  if (std::find(REFERENCE_TITLES.begin(), REFERENCE_TITLES.end(), t) != REFERENCE_TITLES.end()) {
    return false;
  }
  for (const std::string_view title : REFERENCE_TITLES) {
    if (t.size() <= title.size() || !t.ends_with(title)) continue;
    if (words.match(t.substr(0, t.size() - title.size()))) return true;
  }
  return false;
}

std::optional<std::string> entry_label_number(std::string_view label) {
  static const base::Regex re(R"(^\s*(?:\[(\d+)\]\.?|(\d+)\.|\((\d+)\)|（(\d+)）)\s*$)");
  if (!base::is_valid_utf8(label)) return std::nullopt;
  const std::optional<base::Match> m = re.match(label);
  if (!m) return std::nullopt;
  for (std::size_t group = 1; group <= 4; ++group) {
    if (m->matched(group)) return base::decimal_digits(m->str(group));
  }
  return std::nullopt;
}

bool is_section_title_after_list(std::string_view text) {
  static const base::Regex re(
      R"(^(?:第?[0-9一二三四五六七八九十百]+[\.、\s]*)?(?:结论|致谢|附录|目录|摘要|abstract|conclusion|acknowledg|appendix|reference|bibliograph))",
      {.ignore_case = true});
  const std::string flat = without_white_space(text);
  return !flat.empty() && base::cp_length(flat) <= kMaxStopTitle && re.match(flat).has_value();
}

namespace {

// The list under the heading at `heading`: where it ends, and whether it
// opens any entry.
struct ListUnder {
  std::optional<std::size_t> end;
  bool entries = false;
};

ListUnder list_under(std::span<const ReferenceLine> lines, std::size_t heading) {
  ListUnder out;
  for (std::size_t i = heading + 1; i < lines.size(); ++i) {
    const ReferenceLine& l = lines[i];
    if (l.passed_over || l.in_table) continue;
    if (l.entry) {
      out.entries = true;
      continue;
    }
    if (l.heading || is_section_title_after_list(l.text) || is_lettered_appendix(l.text) ||
        ((is_structural_title(l.text) || holds_ref_end_word(without_white_space(l.text))) &&
         is_short_title(l.text))) {
      out.end = i;
      break;
    }
  }
  return out;
}

// How a line may title the reference list.
enum class Candidate { none, title, worded };

Candidate heading_candidate(const ReferenceLine& l) {
  if (l.passed_over || l.contents) return Candidate::none;
  if (is_reference_title(l.text)) return Candidate::title;
  if (is_worded_reference_title(l.text)) return Candidate::worded;
  return Candidate::none;
}

}  // namespace

ReferenceBounds find_reference_list(std::span<const ReferenceLine> lines) {
  // The first title whose list opens an entry: a section of a chapter
  // titled 参考文献 that only talks about references (a template's guide
  // does) is passed for the list after it. Without entries under any, the
  // first title; a title with words before it titles a list only when
  // entries follow it.
  ReferenceBounds first;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Candidate candidate = heading_candidate(lines[i]);
    if (candidate == Candidate::none) continue;
    const ListUnder list = list_under(lines, i);
    if (list.entries) return {i, list.end};
    if (candidate == Candidate::worded) continue;
    if (!first.heading) first = {i, list.end};
    // The next title can only stand after this list.
    if (!list.end) break;
    i = *list.end - 1;
  }
  return first;
}

}  // namespace dvn::thesis
