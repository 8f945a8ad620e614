#include "dvn/core/format_checker/page_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "dvn/base/pynum.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/format_checker/stats.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/contents_line.hpp"

namespace dvn::format_checker {
namespace {

constexpr std::size_t kMaxExamples = 5;
constexpr std::ptrdiff_t kContext = 8;

bool is_cjk(char32_t cp) noexcept { return cp >= CJK_FIRST && cp <= CJK_LAST; }

bool is_half_punct(char32_t cp) noexcept {
  return std::find(HALF_PUNCT.begin(), HALF_PUNCT.end(), cp) != HALF_PUNCT.end();
}

// Both margins of a pair in centimetres, when both read and differ by
// 0.5 cm or more.
std::optional<std::pair<double, double>> asymmetric(const std::optional<std::string>& a,
                                                    const std::optional<std::string>& b) {
  const std::optional<double> x = detail::margin_cm(a);
  const std::optional<double> y = detail::margin_cm(b);
  if (!x || !y || !(std::fabs(*x - *y) >= 0.5)) return std::nullopt;
  return std::make_pair(*x, *y);
}

}  // namespace

namespace detail {

std::optional<double> margin_cm(const std::optional<std::string>& twips) {
  if (!twips) return std::nullopt;
  const std::optional<std::int64_t> value = base::py_int(*twips);
  if (!value) return std::nullopt;
  return profile::twips_to_cm_2(static_cast<double>(*value));
}

}  // namespace detail

std::vector<Issue> check_margins(const std::optional<docxutils::PageMargins>& margins) {
  std::vector<Issue> out;
  if (!margins || margins->empty()) return out;
  if (const auto tb = asymmetric(margins->top, margins->bottom)) {
    out.push_back(
        {std::string(thesis::SEV_MEDIUM), "页边距上下不对称（上 " + base::float_repr(tb->first) +
                                              "cm / 下 " + base::float_repr(tb->second) +
                                              "cm），多数学校要求上下一致（常见 2.5–3cm）。"});
  }
  if (const auto lr = asymmetric(margins->left, margins->right)) {
    out.push_back({std::string(thesis::SEV_MEDIUM),
                   "页边距左右不对称（左 " + base::float_repr(lr->first) + "cm / 右 " +
                       base::float_repr(lr->second) + "cm），通常要求左右一致。"});
  }
  return out;
}

std::vector<Issue> check_punct(const std::vector<docxutils::ParagraphRecord>& paras,
                               const docxutils::StyleMap& styles) {
  return check_punct(paras, thesis::find_ref_start(paras, styles));
}

std::vector<Issue> check_punct(const std::vector<docxutils::ParagraphRecord>& paras,
                               std::optional<std::size_t> ref_start) {
  const std::size_t end = ref_start ? std::min(*ref_start, paras.size()) : paras.size();
  std::int64_t count = 0;
  std::vector<std::string> examples;
  for (std::size_t idx = 0; idx < end; ++idx) {
    const std::u32string t = base::to_u32(paras[idx].text);
    if (std::none_of(t.begin(), t.end(), is_cjk)) continue;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(t.size());
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      if (!is_half_punct(t[i])) continue;
      const bool prev = i > 0 && is_cjk(t[i - 1]);
      const bool next = i + 1 < n && is_cjk(t[i + 1]);
      if (!prev && !next) continue;
      ++count;
      if (examples.size() < kMaxExamples) {
        const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, i - kContext);
        const std::ptrdiff_t to = std::min(n, i + kContext);
        std::u32string ex = t.substr(from, to - from);
        std::replace(ex.begin(), ex.end(), U'\n', U' ');
        examples.push_back(base::to_utf8(ex));
      }
    }
  }
  if (count == 0) return {};
  std::string joined;
  for (std::size_t i = 0; i < examples.size(); ++i) {
    if (i) joined += " │ ";
    joined += examples[i];
  }
  return {{std::string(thesis::SEV_MEDIUM), "中文正文检测到 " + std::to_string(count) +
                                                " 处半角标点（应为全角 ，。；：！？（））。示例：" +
                                                joined}};
}

}  // namespace dvn::format_checker
