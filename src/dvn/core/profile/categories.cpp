/*
 * Checks category keys and gives the Chinese label for each, by exact, case-sensitive comparison
 * over short fixed lists.
 */
#include "dvn/core/profile/categories.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace dvn::profile {

bool is_category_key(std::string_view key) noexcept {
  return std::find(CATEGORY_KEYS.begin(), CATEGORY_KEYS.end(), key) != CATEGORY_KEYS.end();
}

std::string_view category_label(std::string_view key) noexcept {
  using namespace category;
  // Separate from CATEGORY_KEYS, which this function does not consult. The row count is part of
  // the type, so a new row needs the number raised with it.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 26> LABELS = {{
      {H1, "一级标题"},
      {H2, "二级标题"},
      {H3, "三级标题"},
      {BODY, "正文"},
      {ABSTRACT, "中文摘要"},
      {ABSTRACT_TITLE, "摘要标题"},
      {KEYWORDS, "关键词"},
      {KEYWORDS_TITLE, "关键词标题"},
      {EN_ABSTRACT, "英文摘要"},
      {EN_ABSTRACT_TITLE, "英文摘要标题"},
      {EN_KEYWORDS, "英文关键词"},
      {EN_KEYWORDS_TITLE, "英文关键词标题"},
      {TOC, "目录"},
      {FIGURE, "图题"},
      {FIGURE_NOTE, "图注"},
      {TABLE, "表题"},
      {TABLE_NOTE, "表注"},
      {FOOTNOTE, "脚注"},
      {REFERENCE, "参考文献条目"},
      {REFERENCE_HEADING, "参考文献标题"},
      {TITLE, "论文题目"},
      {CONCLUSION, "结论标题"},
      {ACK, "致谢"},
      {ACK_TITLE, "致谢标题"},
      {APPENDIX, "附录"},
      {APPENDIX_TITLE, "附录标题"},
  }};
  for (const auto& [k, label] : LABELS) {
    if (k == key) return label;
  }
  // An unknown key serves as its own label. That view is the caller's and lives only as long as
  // the caller's text, while the labels above are static.
  return key;
}

}  // namespace dvn::profile
