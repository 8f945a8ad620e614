// Numbered list items that only look like chapters.
//
// A short line "1. 数据导入", "1、研究结论" or "一、背景" in body text reads as
// a level-1 heading by its number alone. Inside a chapter it is an item of
// a list: the section numbers around it say so. The last section before it
// (or its chapter's own number) belongs to a chapter numbered as high or
// higher ("4.3 …" and then "1. 数据导入"), or the next section after it to a
// lower one ("5. GIS展示" and then "4.4 …"), or the next chapter line has a
// number no higher than its own ("2. 数据查询" and then 「第2章」). A real
// chapter has none of these.
// After a chapter line without a number (「结论与展望」) the chapter's number
// is counted on from the one before. The next number of a list, written
// alike, goes on the list ("3." after the items "1." and "2." of chapter 2),
// unless sections of its own follow it.
// 第N章 lines, heading styles and outline levels are not judged here: what
// the author set as a heading stays one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dvn::thesis {

// What the list reading needs of one paragraph of the outline.
struct OutlineLine {
  enum class Kind : unsigned char {
    other,      // none of the kinds below: passed over
    title,      // a structural title (摘要, 致谢, 参考文献, 附录, ...)
    boundary,   // a chapter: a 第N章 line, a level-1 heading style or outline level
    candidate,  // a level-1 line by its short number alone
    section,    // a line numbered m.k (m.k.l, ...)
  };
  Kind kind = Kind::other;
  // The chapter number: of a boundary (when its text gives one), of a
  // candidate, and of a section (its first number, m).
  std::optional<std::int64_t> chapter;
  // How a candidate's number is written (LeadingNumber::form).
  char32_t form = 0;
};

// The number that opens a line's text, as a chapter's: 第N章 (N in digits
// or Chinese numerals), a number ("1. ", "1、", "１ ") or a Chinese ordinal
// before 、; and how it is written (`form`): the mark after the digits
// ('.', U'、', U'．', ...; ' ' for any white space, 0 at the end of the
// text), U'一' for the ordinal, 0 for 第N章. The items of one list share
// their form. nullopt for any other text.
struct LeadingNumber {
  std::int64_t value = 0;
  char32_t form = 0;
};
std::optional<LeadingNumber> leading_number(std::string_view text);

// The chapter part m of a section number m.k at the start of a text.
std::optional<std::int64_t> section_chapter(std::string_view text);

// For each line, whether it is a candidate that the section numbers around
// it (read from `start` on, the body's first chapter) place inside a
// chapter. The line at `start` is the first chapter and is never one.
std::vector<bool> numbered_list_items(const std::vector<OutlineLine>& lines, std::size_t start);

}  // namespace dvn::thesis
