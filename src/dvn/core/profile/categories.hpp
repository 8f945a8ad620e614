// The categories of requirements: each names one kind of element of a
// thesis (a heading level, the body text, a structural page, captions, the
// reference list, ...) that a template's requirements govern.
#pragma once

#include <array>
#include <string_view>

namespace dvn::profile {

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

// Results of sorting a comment (thesis::categorize_comment) that never
// become category keys: the comment states page margins, or it names no
// category.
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

// What a category governs, in the words of the reports: 一级标题, 正文,
// 摘要标题, 参考文献条目, ...; the key itself for a key of no category.
std::string_view category_label(std::string_view key) noexcept;

}  // namespace dvn::profile
