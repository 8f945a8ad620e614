// Text heuristics over one paragraph's plain text (or one style name):
// numbered headings and their level, table-of-contents residue, headings
// that read as body text, structural page titles (abstract, keywords,
// acknowledgements, appendix, references, ...) and body-text style names.
//
// Every engine asks these questions through this one module, so that the
// diagnosis and the fix agree on what a paragraph is. The functions look at
// text only, keep no state, and never fail on any text; a missing text is
// passed as the empty text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dvn::thesis {

// A heading level judged from a paragraph's numbering alone. `level` is 1
// to 4, or unset when the text reads as no numbered heading (confidence
// 0.0 then). The fix run carries the confidence into its change records.
struct HeadingGuess {
  std::optional<int> level;
  double confidence = 0.0;

  bool operator==(const HeadingGuess&) const = default;
};

// Keywords of reference-list headings.
inline constexpr std::array<std::string_view, 7> REFERENCE_KEYWORDS = {
    "参考文献",  "参考资料",     "引用文献",      "references",
    "reference", "bibliography", "bibliographies"};

// Keywords of structural page titles.
inline constexpr std::array<std::string_view, 18> STRUCTURAL_KEYWORDS = {"结论",
                                                                         "致谢",
                                                                         "附录",
                                                                         "参考文献",
                                                                         "目录",
                                                                         "摘要",
                                                                         "abstract",
                                                                         "references",
                                                                         "reference",
                                                                         "bibliography",
                                                                         "conclusion",
                                                                         "acknowledgement",
                                                                         "acknowledgments",
                                                                         "acknowledgment",
                                                                         "appendix",
                                                                         "appendices",
                                                                         "contents",
                                                                         "summary"};

// Names of body-text styles.
inline constexpr std::array<std::string_view, 9> BODY_STYLE_NAMES = {
    "正文",     "正文文本", "normal",   "body text",
    "bodytext", "body",     "standard", "default paragraph font",
    "text body"};

// The heading level of a numbered heading: 第N章/篇/编 (level 1), 第N节
// (level 2), a Chinese ordinal with 、 (level 1), two to four dotted numbers
// (their count) or one number followed by a separator (level 1). Runs of
// such numbering in running text (enumerations, lists of chapters) are
// rejected.
HeadingGuess detect_heading(std::string_view text);

// True when the paragraph is residue of a table-of-contents field: a TC
// field code, a "Chapter" switch text, a \l level switch, or a contents line
// copied as plain text with its page number at the end ("1.1 研究背景1").
bool is_toc_residue(std::string_view text);

// A title runs to this many characters at most.
inline constexpr std::size_t TITLE_MAX_CHARS = 30;

// True when a paragraph recognised as a heading reads as body text and is
// to be treated as body text, so that it is never made a heading: a
// sentence, whatever its number (it ends in 。, or it runs on past
// TITLE_MAX_CHARS with a verb after its number that reports what its part
// does: 「第二章介绍了……」, 「第三章 主要对……进行了分析」; or it opens with the
// word for its part and says what the part does, at any length: 「本章从……
// 三个方面」, 「本文对……进行了研究」, while 「本章小结」 stays a title), or other prose
// (more than 40 characters, or holding one of 。！？；) that is a sentence
// or a long line. A 第N章/节 title stays a heading unless its tail argues,
// and so does a dotted number ("3.2 为什么选择LoRa？") or a Chinese ordinal
// with 、.
bool looks_like_body_despite_heading_style(std::string_view text);

// Whether the stripped text `t` reads as a heading by its number alone, as
// the fix and the diagnosis read a paragraph without a heading style: a
// number that detect_heading takes, and no prose
// (looks_like_body_despite_heading_style).
bool reads_as_numbered_heading(std::string_view t);

// Whether `text` holds one of the sentence marks 。！？； anywhere.
bool holds_sentence_mark(std::string_view text);

// The value of a small numeral: decimal digits of any script ("１２" is 12),
// or a Chinese numeral up to 九十九 (十五 15, 二十 20); 0 for anything else
// (百, 一百, "abc", ""). Digit texts too large for 64 bits saturate at
// INT64_MAX.
std::int64_t cn2int(std::string_view s);

// `s` stripped, lower-cased (base::lower) and without any white space: the
// form in which titles and labels are compared with their keywords.
std::string normalise_keyword_text(std::string_view s);

// The first character of normalise_keyword_text(s) (lower-cased, so it may
// be more than one code point), found without normalising the whole text:
// a cheap first test against keywords. Empty when `s` holds nothing but
// white space. It differs from the normalised text's beginning only for a
// leading capital sigma, whose lower case depends on what follows.
std::string normalised_first(std::string_view s);

// True when `text`, stripped, lower-cased and without white space, equals
// or begins with one of `keywords` normalised the same way.
bool kw_hit(std::string_view text, std::span<const std::string_view> keywords);

bool is_reference_heading(std::string_view text);
// A text that holds a sentence mark (holds_sentence_mark) is no title.
bool is_structural_title(std::string_view text);
bool is_body_style_name(std::string_view name);

// The category of a structural page title: "abstract", "keywords",
// "en_keywords", "en_abstract", "ack" or "appendix", or nullopt. The result
// views a static literal. `seen_en_abstract` tells whether an English
// abstract title was met earlier in the same document; a keywords title
// after it is "en_keywords".
std::optional<std::string_view> classify_structural_title(std::string_view text,
                                                          bool seen_en_abstract = false);

}  // namespace dvn::thesis
