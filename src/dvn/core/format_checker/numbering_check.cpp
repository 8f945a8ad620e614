#include "dvn/core/format_checker/numbering_check.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/heuristics.hpp"

namespace dvn::format_checker {
namespace {

using base::Regex;

// Non-negative whole numbers as decimal texts without leading zeros, so
// that chapter numbers of any length compare exactly.
struct DecimalLess {
  bool operator()(const std::string& a, const std::string& b) const noexcept {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  }
};

bool all_ascii_digits(std::string_view s) noexcept {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `a` - `k` for a decimal text a >= k.
std::string subtract(std::string a, std::uint64_t k) {
  std::size_t i = a.size();
  while (k > 0 && i > 0) {
    --i;
    const int digit = a[i] - '0';
    const int sub = static_cast<int>(k % 10);
    k /= 10;
    if (digit >= sub) {
      a[i] = static_cast<char>('0' + digit - sub);
    } else {
      a[i] = static_cast<char>('0' + digit + 10 - sub);
      ++k;  // borrow
    }
  }
  const std::size_t first = a.find_first_not_of('0');
  return first == std::string::npos ? "0" : a.substr(first);
}

// The value of a run of decimal digits of any script (at most three here).
int digits_value(std::string_view digits) {
  int value = 0;
  for (std::size_t pos = 0; pos < digits.size();) {
    const int d = base::digit_value(base::decode_utf8(digits, pos));
    value = value * 10 + (d < 0 ? 0 : d);
  }
  return value;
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
  const std::set<std::string, DecimalLess> present(chapters.begin(), chapters.end());
  const std::string& maxc = *present.rbegin();
  // Every present number lies in 0..maxc, so the missing ones in 1..maxc
  // number maxc minus the present non-zero ones.
  const std::uint64_t nonzero = present.size() - (present.count("0") ? 1 : 0);
  const std::string missing_count = subtract(maxc, nonzero);
  if (missing_count == "0") return {};

  // The first five missing numbers lie below present.size() + 6, so they
  // are found without walking the range up to maxc.
  std::vector<std::uint64_t> first_missing;
  for (std::uint64_t n = 1; first_missing.size() < 5; ++n) {
    const std::string text = std::to_string(n);
    if (DecimalLess{}(maxc, text)) break;
    if (!present.count(text)) first_missing.push_back(n);
  }

  std::vector<Issue> out;
  if (missing_count == "1" || missing_count == "2") {
    for (const std::uint64_t c : first_missing) {
      out.push_back({std::string(SEV_HIGH), "缺少第" + std::to_string(c) +
                                                "章标题（检测到章节跨度 1–" + maxc + " 但有缺）"});
    }
    return out;
  }
  out.push_back({std::string(SEV_MEDIUM),
                 "章节编号疑似不连续：1–" + maxc + " 中缺 " + missing_count + " 章（" +
                     detail::fmt_nums(first_missing) + "等），请人工核对目录。"});
  return out;
}

// Sibling numbers by parent number, parents in order of first appearance.
class SiblingGroups {
 public:
  void add(std::vector<int> parent, int last) {
    auto [it, inserted] = index_.try_emplace(parent, groups_.size());
    if (inserted) groups_.push_back({std::move(parent), {}});
    groups_[it->second].second.push_back(last);
  }
  const std::vector<std::pair<std::vector<int>, std::vector<int>>>& groups() const {
    return groups_;
  }

 private:
  std::vector<std::pair<std::vector<int>, std::vector<int>>> groups_;
  std::map<std::vector<int>, std::size_t> index_;
};

std::vector<Issue> section_findings(const SiblingGroups& siblings) {
  std::vector<Issue> out;
  for (const auto& [parent, numbers] : siblings.groups()) {
    std::vector<int> ks = numbers;
    std::sort(ks.begin(), ks.end());
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    if (ks.size() < static_cast<std::size_t>(GAP_MIN_SIBLINGS)) continue;
    const int first = ks.front();
    const int last = ks.back();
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
    out.push_back({std::string(SEV_LOW),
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
  if (all_ascii_digits(s)) {
    const std::size_t first = s.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(s.substr(first));
  }
  return std::to_string(docxutils::cn2int(s));
}

}  // namespace detail

std::vector<Issue> check_headings(const std::vector<docxutils::ParagraphRecord>& paras) {
  static const Regex chapter("^第([0-9一二三四五六七八九十]+)章");
  static const Regex section(
      R"(^(\d{1,3})(?:\.(\d{1,3}))?(?:\.(\d{1,3}))?(?:\.(\d{1,3}))?[\s、.．])");

  std::vector<std::string> chapters;
  SiblingGroups siblings;
  for (const docxutils::ParagraphRecord& p : paras) {
    const std::string_view t = base::strip(p.text);
    if (t.empty() || docxutils::is_toc_residue(t)) continue;
    if (const std::optional<base::Match> m = chapter.match(t)) {
      chapters.push_back(detail::chapter_number(m->str(1)));
      continue;  // a text that begins with 第 is no section number
    }
    if (const std::optional<base::Match> m = section.match(t)) {
      std::vector<int> numbers;
      for (std::size_t group = 1; group <= 4 && m->matched(group); ++group) {
        numbers.push_back(digits_value(m->str(group)));
      }
      if (numbers.size() < 2) continue;  // a single number is never grouped
      const int last = numbers.back();
      numbers.pop_back();
      siblings.add(std::move(numbers), last);
    }
  }

  std::vector<Issue> out = chapter_findings(chapters);
  std::vector<Issue> sections = section_findings(siblings);
  out.insert(out.end(), std::make_move_iterator(sections.begin()),
             std::make_move_iterator(sections.end()));
  return out;
}

}  // namespace dvn::format_checker
