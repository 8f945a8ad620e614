// Lines that open or close the pages around the body of a thesis: the
// keywords line of an abstract, the titles that follow a reference list.
#pragma once

#include <array>
#include <string_view>

namespace dvn::thesis {

// True when `text` is a keywords line that holds the label and the
// keywords in one paragraph: stripped, without any white space and
// lower-cased (normalise_keyword_text), it begins with
// "关键词：" (full-width colon) or "keywords:" (ASCII colon; "Key words:"
// too) and something follows the label. A label alone, 关键词 with an
// ASCII colon and keywords with a full-width colon are no such line. The
// fix leaves such a line unformatted (its bold label and plain keywords
// cannot be told apart in its runs) and records a keywords hint instead.
bool is_keywords_line(std::string_view text);

// Words of the headings that may follow a reference list.
inline constexpr std::array<std::string_view, 7> REF_END = {"附录",     "致谢",     "攻读", "后记",
                                                            "个人简历", "作者简介", "声明"};

// Whether `text` holds one of REF_END.
bool holds_ref_end_word(std::string_view text);

// 附录 followed by a Latin letter or an ASCII digit: 附录A, 附录1.
bool is_lettered_appendix(std::string_view text);

}  // namespace dvn::thesis
