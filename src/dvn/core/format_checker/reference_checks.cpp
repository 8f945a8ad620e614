/*
 * Derives two generic findings about a thesis, one on its reference list and one on its table
 * captions, from a ThesisReading that it leaves unchanged. The reference check walks the
 * paragraphs after the reference heading, collects the number of each entry, counts the entries
 * without a year, and then has missing_numbers name the gaps. The caption check sets the number of
 * caption paragraphs against the number of tables it is handed. Both rely on the paragraph records
 * and the roles sharing one index.
 */
#include "dvn/core/format_checker/reference_checks.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "dvn/base/decimal.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/format_checker/stats.hpp"
#include "dvn/core/thesis/reference_list.hpp"

namespace dvn::format_checker {
namespace {

using base::Regex;

// Searched for anywhere in the entry, not only at its start; group 1 is the digits without their
// brackets.
const Regex& entry_number() {
  static const Regex re(R"(\[(\d+)\])");
  return re;
}

const Regex& year() {
  static const Regex re(R"((19|20)\d{2})");
  return re;
}

// A table caption numbered by chapter, at the start of the stripped text as
// every caption wording is (an optional 续 first): a mention of a table in
// running text is no caption.
const Regex& table_caption() {
  // The chapter part and its separator are required: 表 3-2 and 续表三.1 match, 表 5 does not.
  static const Regex re(
      R"(^(?:续\s*)?表\s*[0-9一二三四五六七八九十]+\s*[-\.]\s*[0-9一二三四五六七八九十]+)");
  return re;
}

std::string bracket_list(const std::vector<std::string>& nums) {
  std::string out = "[";
  for (std::size_t i = 0; i < nums.size(); ++i) {
    if (i) out += ", ";
    out += nums[i];
  }
  return out + "]";
}

}  // namespace

namespace detail {

std::vector<std::string> missing_numbers(std::vector<std::string> numbers, std::size_t limit) {
  return base::decimal_gaps(numbers, limit).first;
}

}  // namespace detail

std::vector<Issue> check_references(const ThesisReading& reading) {
  const std::vector<docxutils::ParagraphRecord>& paras = reading.paras;
  const thesis::ThesisRoles& roles = reading.roles();
  std::vector<Issue> out;
  if (!roles.reference_heading) return out;

  // With the heading at index 100 the walk covers indexes 101 to 299 at most, which is 199
  // paragraphs, and stops sooner where the list or the document ends. A heading in the last
  // paragraph gives an empty range.
  const std::size_t first = *roles.reference_heading + 1;
  const std::size_t last = std::min(
      {paras.size(), first + REF_SCAN_PARAGRAPHS, roles.reference_end.value_or(paras.size())});
  std::vector<std::string> numbers;
  std::size_t entries = 0;
  std::size_t no_year = 0;
  for (std::size_t i = first; i < last; ++i) {
    if (roles.paragraphs[i].role != thesis::Role::reference_entry) continue;
    const std::string_view t = base::strip(paras[i].text);
    // An entry that Word numbers shows its number in its list label, which
    // its text lacks.
    std::optional<std::string> labelled;
    // The label is tried first; a label that yields no number still leaves the bracketed number in
    // the text to be found.
    if (paras[i].list_label) labelled = thesis::entry_label_number(*paras[i].list_label);
    if (labelled) {
      numbers.push_back(std::move(*labelled));
    } else if (const std::optional<base::Match> num = entry_number().search(t)) {
      numbers.push_back(base::decimal_digits(num->str(1)));
    } else {
      // Skipped before entries is raised, so the year finding is a share of the numbered entries
      // alone.
      continue;
    }
    ++entries;
    if (!year().search(t)) ++no_year;
  }

  // Entries 1, 2 and 5 give the list [3, 4]. The numbers can be moved away here because entries
  // keeps the count that the next finding needs.
  if (!numbers.empty()) {
    const std::vector<std::string> missing =
        detail::missing_numbers(std::move(numbers), REF_MISSING_SHOWN);
    if (!missing.empty()) {
      out.push_back({std::string(thesis::SEV_MEDIUM),
                     "参考文献编号不连续，缺 [n]：" + bracket_list(missing)});
    }
  }
  if (no_year > 0) {
    out.push_back({std::string(thesis::SEV_LOW),
                   "有 " + std::to_string(no_year) + "/" + std::to_string(entries) +
                       " 条参考文献未检测到出版年（GB/T 7714 通常需含年份）"});
  }
  return out;
}

std::vector<Issue> check_captions(const ThesisReading& reading,
                                  const docxutils::TableBorders& tables) {
  std::vector<Issue> out;
  if (tables.empty()) return out;
  std::size_t captions = 0;
  for (std::size_t i = 0; i < reading.paras.size(); ++i) {
    // A list of tables repeats the captions, so counting its lines would hide tables that have
    // none.
    if (reading.roles().paragraphs[i].role == thesis::Role::contents_line) continue;
    if (table_caption().match(base::strip(reading.paras[i].text))) ++captions;
  }
  // Only the totals are compared, no caption being matched to its table: 5 tables with 3 captions
  // give the finding, 5 with 6 give none.
  if (captions < tables.size()) {
    out.push_back(
        {std::string(thesis::SEV_LOW), "检测到 " + std::to_string(tables.size()) +
                                           " 个表格，但仅 " + std::to_string(captions) +
                                           " 处\"表X-X\"题注，部分表可能缺题注或未按章编号。"});
  }
  return out;
}

}  // namespace dvn::format_checker
