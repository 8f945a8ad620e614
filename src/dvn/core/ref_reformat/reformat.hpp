// Re-rendering reference entries after GB/T 7714.
//
// An entry keeps its own number and its words. A parsed entry (authors and
// a type mark found) is set as "[n] Author. Title[Type]. Source." (or
// "[Type]//Container." for a part of a larger work); any other entry only
// gets safe normalisation of blanks and punctuation. An entry that its
// list numbering labels gets no typed "[n] ": the label stays its number.
// A missing year is never supplied. The new text never carries a hint: hints travel in
// `warn`, which the document gets as a Word comment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/ref_reformat/entries.hpp"

namespace dvn::ref_reformat {

// The hint of a parsed entry without a year of publication.
inline constexpr std::string_view WARN_NO_YEAR = "此条缺出版年份，请人工核对补全（引擎不编造年份）";
// The hint of an entry that could not be parsed reliably.
inline constexpr std::string_view WARN_UNCERTAIN =
    "此条格式解析不确定，已做基本标点/空格归一，请人工核对";

// The result for one entry. Key order: num, old, new, conf, warn, label.
struct RefResult {
  std::string num;                  // the entry's number (RefEntry::num)
  std::string old;                  // the entry's raw text, without its number mark
  std::string new_text;             // the whole new entry text: "[", num, "] " (none for a
                                    // labelled entry), body
  double conf = 0.0;                // parse_ref's confidence
  std::optional<std::string> warn;  // WARN_NO_YEAR, WARN_UNCERTAIN or none
  std::string label{};              // the entry's list label (RefEntry::label), or empty

  friend bool operator==(const RefResult&, const RefResult&) = default;
};

// The safe normalisation of an entry that could not be parsed: clean(),
// then one blank after a full stop (. or 。) that is directly followed by
// an ASCII letter or digit, except inside a token (after a Latin letter or
// digit: "2.5", "Node.js", "U.S.A" and "learning.Nature" stay) and inside
// a URL ("http://", "https://", "www.") or a DOI ("10.NNNN/"), so that
// numbers, names and addresses keep their form. Never throws on any text.
std::string fallback_normalize(std::string_view raw);

// One result per entry of `refs`, in the same order. Never throws.
std::vector<RefResult> reformat(const std::vector<RefEntry>& refs);

}  // namespace dvn::ref_reformat
