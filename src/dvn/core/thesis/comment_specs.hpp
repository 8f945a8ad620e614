// The requirements that the Word comments of a school template state.
//
// A template writes most of its rules as comments anchored to sample text,
// each one a short prose requirement, often naming what it governs
// (一级标题, 正文, 参考文献, 页边距, ...). A comment states the requirement
// of the paragraph it marks: its category is that of the paragraph's role
// (a chapter heading's comment is h1's, a 参考文献 or 附录 title's is that
// title's whatever its style and its words), and a comment that marks no
// paragraph, or one whose role no category names, is sorted by its words
// (as is one on prose that names another category). Its prose
// goes to parse_comment_spec (or, for the margins, to parse_page_spec);
// where the comments of one category state different values of one
// property, the value most of them state wins, then the one nearest the
// category's first paragraph, and the disagreement is kept for the
// profile's summary. What the comments state wins over the template's
// styles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/comments.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/page_spec.hpp"
#include "dvn/core/thesis/roles.hpp"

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

// --- the paragraphs that comments mark -------------------------------------

// The category whose requirement a comment on a paragraph states, by what
// the paragraph is (`role`, the common reading's, and its stripped text
// `text`); empty where no category names it (the cover, tables, text
// boxes, pictures, contents lines, a heading below level 3, prose outside
// the body and the structural pages):
//   a keywords line (关键词：…, Key words: …) or title  keywords / en_keywords
//   a structural title    abstract_title, en_abstract_title, ack_title,
//                         appendix_title; the contents title toc
//   the reference heading reference_heading
//   a heading of level 1 to 3  h1 to h3, but a reference or structural
//                         title is that title whatever its style
//   body prose            body; on a structural page that page's category
//                         (abstract, en_abstract, ack, keywords); none for
//                         a line whose number reads as a heading's
//   a reference entry     reference;  appendix content  appendix
//   a caption or note     its category (figure, table, figure_note,
//                         table_note)
// The result views a static literal.
std::string_view anchor_category(const ParagraphRole& role, std::string_view text);

// Where the comments of a template stand.
struct CommentPlaces {
  struct Place {
    // The index of the marked paragraph, its category (anchor_category;
    // empty for none) and its text, for the summary.
    std::size_t paragraph = 0;
    std::string_view category;
    std::string text;
  };
  // Comment id -> its place (docxutils::comment_anchors); a comment that
  // marks no paragraph is absent.
  std::map<std::string, Place, std::less<>> by_id;
  // Category -> the index of its first paragraph in the template.
  std::map<std::string, std::size_t, std::less<>> first_paragraph;
};

// The places of the comments marked in the document `root`, whose scan
// (scan_document) is `scan` and whose roles (the common reading) `roles`.
// Throws std::invalid_argument when the roles are not those of the scan.
CommentPlaces comment_places(pugi::xml_node root, const docxutils::DocumentScan& scan,
                             const ThesisRoles& roles);

// --- the requirements of a template's comments -----------------------------

// Comments of one category that state different values of one property
// (an aspect: a key of a requirement map, or the keys that state one
// property together: size and sz; indent_chars and indent_type;
// before_pt and before_lines; after_pt and after_lines; line_rule and
// line_val).
struct CommentDispute {
  struct Statement {
    std::optional<std::string> id;
    // The comment's text, and the text of the paragraph it marks (nullopt
    // for none).
    std::string text;
    std::optional<std::string> paragraph;
    // The comment's keys of the aspect, in its order.
    base::Json value;
    // Its value is the one taken.
    bool taken = false;
  };
  std::string category;
  // The aspect's first key (size, indent, before, after, line, or the key
  // itself).
  std::string aspect;
  // The value taken: by the most comments ("majority"), or, where no
  // value holds more comments than every other, by the comment nearest the
  // category's first paragraph ("nearest").
  bool by_majority = false;
  base::Json taken;
  // Every comment of the category that states the aspect, in comment order.
  std::vector<Statement> statements;

  // {category, aspect, rule ("majority" or "nearest"), taken, comments:
  // [{id, text, paragraph, value, taken}]}.
  base::Json to_json() const;
};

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
  // Where the comments disagreed, by category in the order of `cats`,
  // then by aspect in the order of the category's map.
  std::vector<CommentDispute> disputes;

  // {cats, page, count}; page is null when unset.
  base::Json to_json() const;
  // The disputes as a JSON list.
  base::Json disputes_json() const;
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

// Gathers the requirements of `comments_list` (each `id` and `text` is
// read), placed by `places`:
//   - a page-margin comment (by its words) replaces the margins whole;
//   - a comment that marks a heading or a title (of a category,
//     anchor_category), or marks prose, a reference entry or a caption and
//     names no category by its words, states the requirement of that
//     paragraph's category from its whole text (a comment whose words name
//     footnotes or the conclusion title goes by its words wherever it
//     stands, as one set on prose that names another category does: a
//     school puts the comment on footnotes or on a caption's wording on the
//     sample text nearest to them); but where that category
//     is a title or the content of its page (reference_heading and
//     reference, abstract_title and abstract, en_abstract_title and
//     en_abstract, ack_title and ack, appendix_title and appendix) and the
//     text holds a separator (split_reference_comment), the part before it
//     is the title's and the rest the content's (all of it, when the
//     separator opens the comment); and a comment on the reference
//     heading without a separator that states a hanging indent (which no
//     title has) is the entries' ("reference");
//   - any other comment is sorted by its words (categorize_comment): a
//     reference comment with a heading part before its separator gives
//     "reference_heading" from that part and "reference" from the rest;
//     other comments give their own category from the whole text; a
//     comment that names no category gives nothing.
// Several comments of one category combine aspect by aspect: each aspect
// takes the value that the most of them state; where two or more values
// hold as many comments, the value of the comment nearest the category's
// first paragraph, comments that mark no paragraph (or whose category has
// no paragraph) after all others, and among equals the later one. A value
// with a null (首行缩进 without its number) counts only where no comment
// states the aspect in full. The aspect stands where the category's
// comments first state it. Each aspect whose comments disagree adds a
// CommentDispute.
CommentSpecs extract_comment_specs(const std::vector<docxutils::CommentRecord>& comments_list,
                                   const CommentPlaces& places = {});

}  // namespace dvn::thesis
