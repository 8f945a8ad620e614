// Read-only findings on the structural pages of a thesis: the cover, the
// abstract with its keywords, the declaration page, whether Word can build
// a table of contents, the acknowledgements and the appendix. These pages
// differ much from school to school and the fix leaves them alone, so each
// finding ("info" or "低") is advice to compare the page with the school's
// template by hand.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/format_checker/stats.hpp"

namespace dvn::format_checker {

// The cover, abstract and declaration are looked for in this many first
// paragraphs (table paragraphs included).
inline constexpr std::size_t STRUCT_SCAN_PARAGRAPHS = 30;
// Paragraphs after the abstract heading searched for keywords and abstract
// text: positions heading + 1 up to heading + 14.
inline constexpr std::size_t ABSTRACT_LOOK_AHEAD = 15;
// An abstract of fewer characters (white space not counted) is short.
inline constexpr std::size_t ABSTRACT_MIN_CHARS = 100;

// Six or seven findings, one per group in this order: cover, abstract and
// keywords (one or two), declaration, table-of-contents capability (from
// the heading counts of `stats`), acknowledgements, appendix. With
// `manual_form` (the thesis is checked against a manual profile) the
// findings send the student to the school's rules (profile::SCHOOL_RULES)
// where they name the template, also for the acknowledgements and the
// appendix, which the form has no rows for and the fix then leaves alone.
std::vector<Issue> check_structural_pages(const std::vector<docxutils::ParagraphRecord>& paras,
                                          const DiagnosisStats& stats, bool manual_form = false);

namespace detail {

// Typical words of a cover page.
inline constexpr std::array<std::string_view, 6> COVER_KEYWORDS = {
    "毕业论文", "学位论文", "分类号", "密级", "UDC", "学校代码"};

// One element of a cover page: the words that show it and its label.
struct CoverField {
  std::array<std::string_view, 5> keywords;  // unused slots are empty
  std::string_view label;
};

inline constexpr std::array<CoverField, 6> COVER_FIELDS = {{
    {{"大学", "学院", "学校", "单位", "研究院"}, "学校/单位名"},
    {{"论文题目", "题目", "题名"}, "论文题目"},
    {{"作者姓名", "姓名", "作者", "研究生姓名"}, "作者姓名"},
    {{"指导教师", "导师", "导师姓名", "指导老师"}, "导师姓名"},
    {{"专业", "学科", "学科专业", "专业学位"}, "专业/学科"},
    {{"日期", "年", "月"}, "日期"},
}};

inline constexpr std::array<std::string_view, 5> DECLARATION_KEYWORDS = {
    "原创性声明", "学位论文版权使用授权书", "版权使用授权", "学术诚信声明", "原创声明"};

inline constexpr std::array<std::string_view, 4> ABSTRACT_KEYWORDS = {"摘要", "摘 要", "ABSTRACT",
                                                                      "Abstract"};

inline constexpr std::array<std::string_view, 5> KEYWORDS_LABELS = {
    "关键词", "Key Words", "Keywords", "KEY WORDS", "关键字"};

inline constexpr std::array<std::string_view, 4> ACK_TITLES = {"致谢", "acknowledgements",
                                                               "acknowledgment", "acknowledgments"};

inline constexpr std::array<std::string_view, 3> APPENDIX_TITLES = {"附录", "appendix",
                                                                    "appendices"};

// `text` with every white-space character removed, lower-cased.
std::string ack_norm(std::string_view text);

// ack_norm of `text` with the marks "：:；;" trimmed from both ends: the
// form in which acknowledgement and appendix titles are compared.
std::string title_norm(std::string_view text);

// True for a title_norm form that names an appendix page: one of
// APPENDIX_TITLES, or "附录" followed by one lower-case Latin letter, ASCII
// digit or numeral 一 to 十.
bool is_appendix_title(std::string_view norm);

}  // namespace detail
}  // namespace dvn::format_checker
