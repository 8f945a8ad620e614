/*
 * Collects the numbers that heading texts begin with and looks for holes in them. One walk over
 * the paragraphs puts chapter numbers in a list and section numbers in groups keyed by their
 * parent number; the two finders then work on those collections alone. Chapter numbers stay
 * decimal texts because their length is unbounded, while a section part has at most three digits
 * and fits an int.
 */
#include "dvn/core/format_checker/numbering_check.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <utility>

#include "dvn/base/decimal.hpp"
#include "dvn/base/ordered_map.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::format_checker {
namespace {

using base::Regex;

bool all_ascii_digits(std::string_view s) noexcept {
  // The empty text is refused explicitly, since all_of holds for an empty range.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string join_dotted(const std::vector<int>& nums) {
  std::string out;
  for (std::size_t i = 0; i < nums.size(); ++i) {
    if (i) out += '.';
    out += std::to_string(nums[i]);
  }
  return out;
}

std::vector<Issue> chapter_findings(const std::vector<std::string>& chapters) {
  if (chapters.empty()) return {};
  // The set drops repeated chapters and orders them as numbers, so its last element is the highest
  // chapter: with 9 and 10 that is 10, where plain text order would give 9.
  const std::set<std::string, base::DecimalLess> present(chapters.begin(), chapters.end());
  const std::string& maxc = *present.rbegin();
  // Every present number lies in 0..maxc, so the missing ones in 1..maxc
  // number maxc minus the present non-zero ones.
  const std::uint64_t nonzero = present.size() - (present.count("0") ? 1 : 0);
  // Chapters 1, 2 and 5 have maximum 5 and three non-zero members, so 5 - 3 = 2 are missing.
  const std::string missing_count = base::decimal_subtract(maxc, std::to_string(nonzero));
  if (missing_count == "0") return {};

  // The first five missing numbers lie below present.size() + 6, so they
  // are found without walking the range up to maxc.
  std::vector<std::uint64_t> first_missing;
  // Stops at five finds or once n passes maxc. For chapters 1 and 9 it collects 2 to 6, although
  // seven are missing.
  for (std::uint64_t n = 1; first_missing.size() < 5; ++n) {
    const std::string text = std::to_string(n);
    if (base::decimal_less(maxc, text)) break;
    if (!present.count(text)) first_missing.push_back(n);
  }

  std::vector<Issue> out;
  // With so few missing the loop above cannot have stopped at five, so first_missing is complete
  // and one finding per entry covers them.
  if (missing_count == "1" || missing_count == "2") {
    for (const std::uint64_t c : first_missing) {
      out.push_back(
          {std::string(thesis::SEV_HIGH),
           "缺少第" + std::to_string(c) + "章标题（检测到章节跨度 1–" + maxc + " 但有缺）"});
    }
    return out;
  }
  out.push_back({std::string(thesis::SEV_MEDIUM),
                 "章节编号疑似不连续：1–" + maxc + " 中缺 " + missing_count + " 章（" +
                     detail::fmt_nums(first_missing) + "等），请人工核对目录。"});
  return out;
}

// Sibling numbers by parent number, parents in order of first appearance.
using SiblingGroups = base::OrderedMap<std::vector<int>, std::vector<int>>;

std::vector<Issue> section_findings(const SiblingGroups& siblings) {
  std::vector<Issue> out;
  for (const auto& [parent, numbers] : siblings) {
    std::vector<int> ks = numbers;
    std::sort(ks.begin(), ks.end());
    // Repeats must go before the size test, so that 2.1, 2.1, 2.2 counts as two siblings and is
    // not judged. unique removes adjacent equals only, hence the sort first.
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    if (ks.size() < static_cast<std::size_t>(GAP_MIN_SIBLINGS)) continue;
    const int first = ks.front();
    const int last = ks.back();
    // Numbers 1 to 30 pass and 1 to 31 are skipped. Gaps are sought between the lowest and highest
    // sibling only, so a group that starts at 2.2 is not reported for lacking 2.1.
    if (last - first + 1 > GAP_MAX_SPAN) continue;
    std::vector<int> gaps;
    for (int n = first; n <= last; ++n) {
      if (!std::binary_search(ks.begin(), ks.end(), n)) gaps.push_back(n);
    }
    if (gaps.empty() || gaps.size() > static_cast<std::size_t>(GAP_MAX_MISSING)) continue;
    const std::string p = join_dotted(parent);
    std::string g;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
      if (i) g += "、";
      g += p + "." + std::to_string(gaps[i]);
    }
    out.push_back({std::string(thesis::SEV_LOW),
                   "编号疑似跳号：" + p + " 下从 " + p + "." + std::to_string(first) + " 到 " + p +
                       "." + std::to_string(last) + "，未见 " + g + "（若该层本就如此请忽略）。"});
  }
  return out;
}

}  // namespace

namespace detail {

std::string fmt_nums(const std::vector<std::uint64_t>& nums) {
  std::string out;
  for (std::size_t i = 0; i < nums.size(); ++i) {
    if (i) out += "、";
    out += std::to_string(nums[i]);
  }
  return out;
}

std::string chapter_number(std::string_view s) {
  if (all_ascii_digits(s)) return base::decimal_digits(s);
  return std::to_string(thesis::cn2int(s));
}

}  // namespace detail

std::vector<Issue> check_headings(const ThesisReading& reading) {
  static const Regex chapter("^第([0-9一二三四五六七八九十]+)章");
  // A separator must follow the number. In "2.1标题" the match falls back to "2" with the dot as
  // separator, which leaves a single number that is dropped below.
  static const Regex section(
      R"(^(\d{1,3})(?:\.(\d{1,3}))?(?:\.(\d{1,3}))?(?:\.(\d{1,3}))?[\s、.．])");

  std::vector<std::string> chapters;
  SiblingGroups siblings;
  for (std::size_t i = 0; i < reading.paras.size(); ++i) {
    if (reading.roles().paragraphs[i].role != thesis::Role::heading) continue;
    const std::string_view t = base::strip(reading.paras[i].text);
    if (t.empty()) continue;
    if (const std::optional<base::Match> m = chapter.match(t)) {
      chapters.push_back(detail::chapter_number(m->str(1)));
      continue;  // a text that begins with 第 is no section number
    }
    if (const std::optional<base::Match> m = section.match(t)) {
      std::vector<int> numbers;
      for (std::size_t group = 1; group <= 4 && m->matched(group); ++group) {
        numbers.push_back(base::small_decimal_value(m->str(group)));
      }
      if (numbers.size() < 2) continue;  // a single number is never grouped
      const int last = numbers.back();
      // The key is what remains after the last part is taken off: 2.1.4 files sibling 4 under
      // parent {2, 1}.
      numbers.pop_back();
      siblings.get_or_add(std::move(numbers)).push_back(last);
    }
  }

  std::vector<Issue> out = chapter_findings(chapters);
  std::vector<Issue> sections = section_findings(siblings);
  out.insert(out.end(), std::make_move_iterator(sections.begin()),
             std::make_move_iterator(sections.end()));
  return out;
}

}  // namespace dvn::format_checker
