// One finding of the template-comparison checker "format-check": four
// texts, a severity, a category, the finding and the suggested correction.
// This checker keeps its own record, apart from the diagnosis's Issue: its
// findings carry a category and a fix text, and its report sorts them by
// severity.
#pragma once

#include <string>
#include <string_view>

#include "dvn/core/thesis/severity.hpp"

namespace dvn::format_check {

// Categories.
inline constexpr std::string_view CAT_HEADING_LEVEL = "标题层级";
inline constexpr std::string_view CAT_HEADING_STYLE = "标题样式";
inline constexpr std::string_view CAT_BODY = "正文";
inline constexpr std::string_view CAT_MARGINS = "页边距";
inline constexpr std::string_view CAT_TABLE = "表格";
inline constexpr std::string_view CAT_REFERENCES = "参考文献";

struct TemplateCheckIssue {
  std::string sev;  // thesis::SEV_HIGH, thesis::SEV_MEDIUM or thesis::SEV_LOW
  std::string cat;  // one of the categories above
  std::string msg;  // the finding
  std::string fix;  // the suggested correction

  friend bool operator==(const TemplateCheckIssue&, const TemplateCheckIssue&) = default;
};

}  // namespace dvn::format_check
