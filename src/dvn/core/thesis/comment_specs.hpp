// The requirements that the Word comments of a school template state.
//
// A template writes most of its rules as comments anchored to sample text,
// each one a short prose requirement that begins by naming what it governs
// (一级标题, 正文, 参考文献, 页边距, ...). This module sorts each comment
// (as docxutils reads it) into a category of requirements, hands its prose
// to parse_comment_spec (or, for the margins, to parse_page_spec) and
// gathers the results into one requirement map per category plus the page
// margins. What the comments state wins over the template's styles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/comments.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/page_spec.hpp"

namespace dvn::thesis {

// --- sorting comments into categories --------------------------------------

// One row of the token table: a comment that contains `token` belongs to
// `key` (a category key or "page").
struct CommentCat {
  std::string_view key;
  std::string_view token;
};

// The words that sort a comment into a category, tried from first to last
// (case-sensitive). Where a token contains a shorter token of another
// category, the longer one stands first (二级节标题 before 节标题, 致谢标题
// before 致谢, 英文摘要 before 摘要). 图表标题 stands under figure and under
// table; the figure row wins.
inline constexpr std::array<CommentCat, 57> COMMENT_CATS = {{
    {profile::category::H1, "一级标题"},
    {profile::category::H1, "章节标题"},
    {profile::category::H1, "章标题"},
    {profile::category::H3, "二级节标题"},
    {profile::category::H3, "二级节"},
    {profile::category::H2, "一级节标题"},
    {profile::category::H2, "一级节"},
    {profile::category::H2, "二级标题"},
    {profile::category::H3, "小节标题"},
    {profile::category::H2, "节标题"},
    {profile::category::H3, "三级标题"},
    {profile::category::CONCLUSION, "结论标题"},
    {profile::category::ACK_TITLE, "致谢标题"},
    {profile::category::APPENDIX_TITLE, "附录标题"},
    {profile::category::ACK, "致谢"},
    {profile::category::ACK, "Acknowledgement"},
    {profile::category::ACK, "Acknowledgements"},
    {profile::category::ACK, "Acknowledgment"},
    {profile::category::ACK, "Acknowledgments"},
    {profile::category::APPENDIX, "附录"},
    {profile::category::APPENDIX, "Appendix"},
    {profile::category::APPENDIX, "Appendices"},
    {profile::category::TOC, "目录"},
    {profile::category::FIGURE_NOTE, "图注"},
    {profile::category::FIGURE_NOTE, "图片来源"},
    {profile::category::FIGURE_NOTE, "图源"},
    {profile::category::FIGURE_NOTE, "图下说明"},
    {profile::category::FIGURE, "图题"},
    {profile::category::FIGURE, "图名"},
    {profile::category::FIGURE, "图标题"},
    {profile::category::FIGURE, "图表标题"},
    {profile::category::FIGURE, "插图标题"},
    {profile::category::TABLE_NOTE, "表注"},
    {profile::category::TABLE_NOTE, "数据来源"},
    {profile::category::TABLE_NOTE, "资料来源"},
    {profile::category::TABLE_NOTE, "来源说明"},
    {profile::category::TABLE_NOTE, "注记"},
    {profile::category::TABLE, "表题"},
    {profile::category::TABLE, "表头"},
    {profile::category::TABLE, "表标题"},
    {profile::category::TABLE, "图表标题"},
    {profile::category::FOOTNOTE, "脚注"},
    {profile::category::REFERENCE, "参考文献"},
    {profile::category::REFERENCE, "参考资料"},
    {profile::category::REFERENCE, "引用文献"},
    {profile::category::REFERENCE, "References"},
    {profile::category::REFERENCE, "Bibliography"},
    {profile::category::REFERENCE_HEADING, "__REF_HEADING__"},
    {profile::category::EN_KEYWORDS, "Key words"},
    {profile::category::KEYWORDS, "关键词"},
    {profile::category::EN_ABSTRACT, "英文摘要"},
    {profile::category::ABSTRACT_TITLE, "摘要标题"},
    {profile::category::ABSTRACT, "摘要"},
    {profile::category::TITLE, "题目"},
    {profile::category::TITLE, "论文题目"},
    {profile::category::PAGE, "页边距"},
    {profile::category::BODY, "正文"},
}};

// A comment's category is decided first by the tokens within its head,
// this many characters long (a category word normally opens a comment),
// and only then by the tokens anywhere in it.
inline constexpr std::size_t COMMENT_HEAD_CHARS = 20;

// The separator between the heading part and the entry part of one
// reference comment (「……。参考文献内容：……」): an optional list word,
// optional white space, 内容, 正文 or 条目, optional white space and a colon.
// The leftmost match counts.
inline constexpr std::string_view REF_SPLIT_PATTERN =
    R"((?:参考文献|参考资料|引用文献|References|Bibliography)?\s*(?:内容|正文|条目)\s*[：:])";

// --- the requirements of a template's comments -----------------------------

// What the comments of one template state.
struct CommentSpecs {
  // Category key -> requirement map (a JSON object of LevelSpec maps), in
  // the order in which the categories were first given; only categories
  // for which some comment yielded a requirement.
  base::Json cats = base::Json::object();
  // The margins of the last page-margin comment (possibly empty); nullopt
  // when there is none.
  std::optional<profile::PageSpec> page;
  // Every comment passed in, also those that yielded nothing.
  std::int64_t count = 0;

  // {cats, page, count}; page is null when unset.
  base::Json to_json() const;
};

// Splits a reference comment at REF_SPLIT_PATTERN: (nullopt, the text)
// when there is no separator, else (the text before it without trailing
// 。.，,；; blanks and tabs, the text after it trimmed). The heading part is
// empty when the separator opens the comment. A null text counts as empty.
// Never fails; linear in the length of the text.
std::pair<std::optional<std::string>, std::string> split_reference_comment(
    std::optional<std::string_view> text);

// The category of a comment: a category key, "page" or "misc". The first
// row of COMMENT_CATS whose token lies within the first COMMENT_HEAD_CHARS
// characters decides; failing that, the first row whose token occurs
// anywhere; failing that, "misc". The result views a static literal. A null
// text counts as empty. Never fails.
std::string_view categorize_comment(std::optional<std::string_view> text);

// Gathers the requirements of `comments_list` (only each `text` is read):
// a page-margin comment replaces the margins whole; a reference comment
// with a heading part before its separator gives "reference_heading" from
// that part and "reference" from the rest; other comments give their own
// category from the whole text; a comment that names no category gives
// nothing. Several comments of one category merge key by key, the later
// one winning (a null replaces an earlier number too).
CommentSpecs extract_comment_specs(const std::vector<docxutils::CommentRecord>& comments_list);

}  // namespace dvn::thesis
