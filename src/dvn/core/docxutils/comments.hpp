// The Word comments of a school template and the requirements they state.
//
// A template writes most of its rules as comments anchored to sample text,
// each one a short prose requirement that begins by naming what it governs
// (一级标题, 正文, 参考文献, 页边距, ...). This module reads the comments of a
// package, sorts each one into a category of requirements, hands its prose
// to parse_comment_spec (or, for the margins, to parse_page_spec) and
// gathers the results into one requirement map per category plus the page
// margins. What the comments state wins over the template's styles.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/page_spec.hpp"
#include "dvn/core/format_profile/profile.hpp"

namespace dvn::docxutils {

class Package;

// One Word comment. Key order of the JSON form: id, author, text.
struct CommentRecord {
  std::optional<std::string> id;  // w:id as written; nullopt without one
  std::string author;             // w:author, or empty text
  std::string text;               // every w:t joined, then trimmed

  base::Json to_json() const;
  bool operator==(const CommentRecord&) const = default;
};

// --- categories ------------------------------------------------------------

// The names of the categories of requirements: the keys of the comment
// categories map, of a profile's `levels` and of its `spec.cats`.
namespace category {
inline constexpr std::string_view H1 = "h1";
inline constexpr std::string_view H2 = "h2";
inline constexpr std::string_view H3 = "h3";
inline constexpr std::string_view BODY = "body";
inline constexpr std::string_view ABSTRACT = "abstract";
inline constexpr std::string_view ABSTRACT_TITLE = "abstract_title";
inline constexpr std::string_view KEYWORDS = "keywords";
inline constexpr std::string_view KEYWORDS_TITLE = "keywords_title";
inline constexpr std::string_view EN_ABSTRACT = "en_abstract";
inline constexpr std::string_view EN_ABSTRACT_TITLE = "en_abstract_title";
inline constexpr std::string_view EN_KEYWORDS = "en_keywords";
inline constexpr std::string_view EN_KEYWORDS_TITLE = "en_keywords_title";
inline constexpr std::string_view TOC = "toc";
inline constexpr std::string_view FIGURE = "figure";
inline constexpr std::string_view FIGURE_NOTE = "figure_note";
inline constexpr std::string_view TABLE = "table";
inline constexpr std::string_view TABLE_NOTE = "table_note";
inline constexpr std::string_view FOOTNOTE = "footnote";
inline constexpr std::string_view REFERENCE = "reference";
inline constexpr std::string_view REFERENCE_HEADING = "reference_heading";
inline constexpr std::string_view TITLE = "title";
inline constexpr std::string_view CONCLUSION = "conclusion";
inline constexpr std::string_view ACK = "ack";
inline constexpr std::string_view ACK_TITLE = "ack_title";
inline constexpr std::string_view APPENDIX = "appendix";
inline constexpr std::string_view APPENDIX_TITLE = "appendix_title";

// Results of categorize_comment that never become category keys: the
// comment states page margins, or it names no category.
inline constexpr std::string_view PAGE = "page";
inline constexpr std::string_view MISC = "misc";
}  // namespace category

// Every category key, in the order above.
inline constexpr std::array<std::string_view, 26> CATEGORY_KEYS = {
    category::H1,          category::H2,
    category::H3,          category::BODY,
    category::ABSTRACT,    category::ABSTRACT_TITLE,
    category::KEYWORDS,    category::KEYWORDS_TITLE,
    category::EN_ABSTRACT, category::EN_ABSTRACT_TITLE,
    category::EN_KEYWORDS, category::EN_KEYWORDS_TITLE,
    category::TOC,         category::FIGURE,
    category::FIGURE_NOTE, category::TABLE,
    category::TABLE_NOTE,  category::FOOTNOTE,
    category::REFERENCE,   category::REFERENCE_HEADING,
    category::TITLE,       category::CONCLUSION,
    category::ACK,         category::ACK_TITLE,
    category::APPENDIX,    category::APPENDIX_TITLE,
};

// Whether `key` is one of CATEGORY_KEYS ("page" and "misc" are not).
bool is_category_key(std::string_view key) noexcept;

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
    {category::H1, "一级标题"},
    {category::H1, "章节标题"},
    {category::H1, "章标题"},
    {category::H3, "二级节标题"},
    {category::H3, "二级节"},
    {category::H2, "一级节标题"},
    {category::H2, "一级节"},
    {category::H2, "二级标题"},
    {category::H3, "小节标题"},
    {category::H2, "节标题"},
    {category::H3, "三级标题"},
    {category::CONCLUSION, "结论标题"},
    {category::ACK_TITLE, "致谢标题"},
    {category::APPENDIX_TITLE, "附录标题"},
    {category::ACK, "致谢"},
    {category::ACK, "Acknowledgement"},
    {category::ACK, "Acknowledgements"},
    {category::ACK, "Acknowledgment"},
    {category::ACK, "Acknowledgments"},
    {category::APPENDIX, "附录"},
    {category::APPENDIX, "Appendix"},
    {category::APPENDIX, "Appendices"},
    {category::TOC, "目录"},
    {category::FIGURE_NOTE, "图注"},
    {category::FIGURE_NOTE, "图片来源"},
    {category::FIGURE_NOTE, "图源"},
    {category::FIGURE_NOTE, "图下说明"},
    {category::FIGURE, "图题"},
    {category::FIGURE, "图名"},
    {category::FIGURE, "图标题"},
    {category::FIGURE, "图表标题"},
    {category::FIGURE, "插图标题"},
    {category::TABLE_NOTE, "表注"},
    {category::TABLE_NOTE, "数据来源"},
    {category::TABLE_NOTE, "资料来源"},
    {category::TABLE_NOTE, "来源说明"},
    {category::TABLE_NOTE, "注记"},
    {category::TABLE, "表题"},
    {category::TABLE, "表头"},
    {category::TABLE, "表标题"},
    {category::TABLE, "图表标题"},
    {category::FOOTNOTE, "脚注"},
    {category::REFERENCE, "参考文献"},
    {category::REFERENCE, "参考资料"},
    {category::REFERENCE, "引用文献"},
    {category::REFERENCE, "References"},
    {category::REFERENCE, "Bibliography"},
    {category::REFERENCE_HEADING, "__REF_HEADING__"},
    {category::EN_KEYWORDS, "Key words"},
    {category::KEYWORDS, "关键词"},
    {category::EN_ABSTRACT, "英文摘要"},
    {category::ABSTRACT_TITLE, "摘要标题"},
    {category::ABSTRACT, "摘要"},
    {category::TITLE, "题目"},
    {category::TITLE, "论文题目"},
    {category::PAGE, "页边距"},
    {category::BODY, "正文"},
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
  std::optional<PageSpec> page;
  // Every comment passed in, also those that yielded nothing.
  std::int64_t count = 0;

  // {cats, page, count}; page is null when unset.
  base::Json to_json() const;
};

// The comments of the package at `path`, in document order: one record per
// w:comment child of the root of "word/comments.xml"; the empty list when
// the package has no such entry. Throws ZipError (missing file, no ZIP
// archive, damaged, two entries of one name) or XmlError (not UTF-8, not
// well-formed), naming the file.
std::vector<CommentRecord> comments(const std::filesystem::path& path);

// The comments of an open package, read as above; throws what
// Package::part throws.
std::vector<CommentRecord> comments(const Package& package);

// The comments of an already parsed comments part (its w:comments root).
std::vector<CommentRecord> comments_from(pugi::xml_node comments_root);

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
CommentSpecs extract_comment_specs(const std::vector<CommentRecord>& comments_list);

}  // namespace dvn::docxutils
