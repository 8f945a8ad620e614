#include "dvn/core/format_checker/table_checks.hpp"

#include <cstddef>
#include <string>

namespace dvn::format_checker {
namespace {

constexpr std::size_t kMaxTablesShown = 8;

std::string num(std::size_t n) { return std::to_string(n); }

}  // namespace

std::vector<Issue> check_three_line(const docxutils::TableBorders& tables) {
  std::size_t bad = 0;
  std::string shown;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const docxutils::BorderMap& b = tables[i];
    // An empty map takes its borders from a table style, or has none: it
    // cannot be judged, but it keeps its number.
    if (b.empty()) continue;
    if (!b.left && !b.right && !b.insideV) continue;
    if (bad < kMaxTablesShown) {
      if (bad) shown += "、";
      shown += num(i + 1);
    }
    ++bad;
  }
  if (bad == 0) return {};
  const std::string suffix = bad > kMaxTablesShown ? " 等 " + num(bad) + " 个" : "";
  return {{std::string(thesis::SEV_MEDIUM),
           "共 " + num(bad) + " 个表格含左右边线或竖线（非标准三线表特征，表 " + shown + suffix +
               "）；三线表应仅含顶线/底线/栏目线三条横线，无左右边线、无竖线。"}};
}

}  // namespace dvn::format_checker
