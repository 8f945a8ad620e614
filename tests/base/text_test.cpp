/*
 * Checks the text helpers on UTF-8 input against fixed expectations, mostly in tables that run
 * several related functions over the same string. White space is the common thread: is_space is
 * checked over the whole code point range, and the strip, split and blank tests then show the same
 * set at work on encoded text. Many inputs put multi-byte or broken sequences at the edges, where
 * working on bytes instead of code points would cut a character apart.
 */
#include "dvn/base/text.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dvn::base {
namespace {

using namespace std::string_view_literals;
using Parts = std::vector<std::string_view>;

// Expected values below are those of Python 3.11's str methods.

TEST(TextTest, IsSpaceIsExactlyPythonIsspace) {
  // [c for c in range(0x110000) if chr(c).isspace()]
  const std::set<char32_t> python = {0x9,    0xa,    0xb,    0xc,    0xd,    0x1c,   0x1d,   0x1e,
                                     0x1f,   0x20,   0x85,   0xa0,   0x1680, 0x2000, 0x2001, 0x2002,
                                     0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200a,
                                     0x2028, 0x2029, 0x202f, 0x205f, 0x3000};
  // Covers the surrogates as well, which are no white space. ASSERT stops at the first mismatch,
  // so a wrong table does not print a failure for each code point.
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    ASSERT_EQ(is_space(cp), python.count(cp) == 1) << std::hex << static_cast<unsigned>(cp);
  }
  // Near misses that other white-space tables include.
  for (char32_t cp : {0x200Bu, 0x180Eu, 0xFEFFu, 0x2060u, 0x1Bu}) EXPECT_FALSE(is_space(cp));
}

TEST(TextTest, IsLetterIsPythonIsalpha) {
  // The script small l (U+2113) and the modifier h (U+02B0) count as letters although they look
  // like symbols.
  for (char32_t cp : {U'a', U'Z', U'\u00e9', U'\u03b1', U'\u4e2d', U'\u2113', U'\u02b0'}) {
    EXPECT_TRUE(is_letter(cp)) << std::hex << static_cast<unsigned>(cp);
  }
  // The circled one (U+2460) and the Roman numeral one (U+2160) are numbers to Unicode, and the
  // degree Celsius sign (U+2103) is a symbol, so none of them is a letter.
  for (char32_t cp : {U'1', U' ', U'\u2460', U'\u2103', U'\u2026', U'\u2160', U'\uff0c'}) {
    EXPECT_FALSE(is_letter(cp)) << std::hex << static_cast<unsigned>(cp);
  }
}

struct StripCase {
  std::string_view s, strip, lstrip, rstrip;
};

TEST(TextTest, Strip) {
  // The bytes are octal because an octal escape ends after three digits. A hex escape would take
  // in a following letter such as the a after U+200B. U+3000 (\343\200\200) and U+00A0 (\302\240)
  // are stripped; U+200B, U+FEFF and U+180E stay.
  const StripCase cases[] = {
      {" \343\200\200中文\302\240 "sv, "中文"sv, "中文\302\240 "sv, " \343\200\200中文"sv},
      {"\034\037a b\302\205"sv, "a b"sv, "a b\302\205"sv, "\034\037a b"sv},
      {"\342\200\213a\342\200\213"sv, "\342\200\213a\342\200\213"sv, "\342\200\213a\342\200\213"sv,
       "\342\200\213a\342\200\213"sv},
      {""sv, ""sv, ""sv, ""sv},
      {"\343\200\200\t\n"sv, ""sv, ""sv, ""sv},
      {"\357\273\277文\341\240\216"sv, "\357\273\277文\341\240\216"sv,
       "\357\273\277文\341\240\216"sv, "\357\273\277文\341\240\216"sv},
      {"\342\200\250x\342\200\251"sv, "x"sv, "x\342\200\251"sv, "\342\200\250x"sv},
      {"😀 "sv, "😀"sv, "😀 "sv, "😀"sv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.s)));
    EXPECT_EQ(strip(c.s), c.strip);
    EXPECT_EQ(lstrip(c.s), c.lstrip);
    EXPECT_EQ(rstrip(c.s), c.rstrip);
    // Blank means that nothing is left after strip, so the empty string is blank too.
    EXPECT_EQ(is_blank(c.s), c.strip.empty());
  }
}

TEST(TextTest, StripDoesNotCutIntoAnIllFormedTail) {
  // A stray continuation byte after a space must not be read as part of it.
  EXPECT_EQ(rstrip("a \x80"sv), "a \x80"sv);
  // The tail is U+3000 without its last byte, so it is no white space and stays whole.
  EXPECT_EQ(rstrip("a\xe3\x80"sv), "a\xe3\x80"sv);
  // The stray byte at the front stops the left side, while the complete U+3000 after it is removed
  // from the right.
  EXPECT_EQ(strip("\x80\xe3\x80\x80"sv), "\x80"sv);
}

TEST(TextTest, StripCharsRemovesTheGivenCodePointsOnly) {
  // The second argument is a set of code points, not a suffix: their order does not matter, and
  // removal stops at the first code point outside the set.
  EXPECT_EQ(strip_chars("。. 题名. 。"sv, U". 。"), "题名"sv);
  EXPECT_EQ(lstrip_chars("。. 题名. 。"sv, U". 。"), "题名. 。"sv);
  EXPECT_EQ(rstrip_chars("。. 题名. 。"sv, U". 。"), "。. 题名"sv);
  EXPECT_EQ(strip_chars("\t题名\u3000"sv, U". "), "\t题名\u3000"sv);  // other white space stays
  EXPECT_EQ(strip_chars("...."sv, U"."), ""sv);
  EXPECT_EQ(strip_chars("a.b"sv, U""), "a.b"sv);
  // A code point whose last byte is a listed character is not cut into.
  EXPECT_EQ(rstrip_chars("a\xe3\x80\x82"sv, U"\x82"), "a\xe3\x80\x82"sv);
  EXPECT_EQ(rstrip_chars("a \x80"sv, U" "), "a \x80"sv);
}

struct SplitWsCase {
  std::string_view s;
  Parts parts;
};

TEST(TextTest, SplitWs) {
  // A run of white space separates once, and runs at either end give no empty parts. U+200B and
  // U+180E do not separate; the control character \034 does.
  const SplitWsCase cases[] = {
      {""sv, {}},
      {"  "sv, {}},
      {"a b"sv, {"a"sv, "b"sv}},
      {"\343\200\200第一章\343\200\200\343\200\200绪论\302\240"sv, {"第一章"sv, "绪论"sv}},
      {"a\342\200\213b c"sv, {"a\342\200\213b"sv, "c"sv}},
      {" 中\034文\t\n"sv, {"中"sv, "文"sv}},
      {"x\341\240\216y\342\200\211z"sv, {"x\341\240\216y"sv, "z"sv}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.s)));
    EXPECT_EQ(split_ws(c.s), c.parts);
  }
}

struct SplitCase {
  std::string_view s, sep;
  Parts parts;
};

TEST(TextTest, SplitKeepsEmptyParts) {
  // Separators are found from the left without overlap: "aaa" by "aa" matches at 0 and leaves ""
  // and "a". There is one part more than there are matches, so an empty string gives one empty
  // part.
  const SplitCase cases[] = {
      {"a,,b,"sv, ","sv, {"a"sv, ""sv, "b"sv, ""sv}},
      {""sv, ","sv, {""sv}},
      {","sv, ","sv, {""sv, ""sv}},
      {"中文中"sv, "中"sv, {""sv, "文"sv, ""sv}},
      {"aaa"sv, "aa"sv, {""sv, "a"sv}},
      {"a\343\200\200b"sv, "\343\200\200"sv, {"a"sv, "b"sv}},
      {"abc"sv, "abcd"sv, {"abc"sv}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.s)));
    EXPECT_EQ(split(c.s, c.sep), c.parts);
  }
  EXPECT_THROW(split("abc", ""), std::invalid_argument);
}

struct SplitlinesCase {
  std::string_view s;
  // The same lines with and without their line breaks; joined together, with_ends gives s back.
  Parts lines, with_ends;
};

TEST(TextTest, Splitlines) {
  // CR LF is one break, but LF CR is two: "a\n\rb" has an empty line in the middle. A break at the
  // very end opens no further line. \037 is white space to is_space but breaks no line.
  const SplitlinesCase cases[] = {
      {""sv, {}, {}},
      {"a"sv, {"a"sv}, {"a"sv}},
      {"a\n"sv, {"a"sv}, {"a\n"sv}},
      {"a\015\nb"sv, {"a"sv, "b"sv}, {"a\015\n"sv, "b"sv}},
      {"a\n\015b"sv, {"a"sv, ""sv, "b"sv}, {"a\n"sv, "\015"sv, "b"sv}},
      {"a\015\015\nb"sv, {"a"sv, ""sv, "b"sv}, {"a\015"sv, "\015\n"sv, "b"sv}},
      {"\n\n"sv, {""sv, ""sv}, {"\n"sv, "\n"sv}},
      {"a\034b\035c\036d\037e"sv,
       {"a"sv, "b"sv, "c"sv, "d\037e"sv},
       {"a\034"sv, "b\035"sv, "c\036"sv, "d\037e"sv}},
      {"a\342\200\250b\342\200\251c\302\205d"sv,
       {"a"sv, "b"sv, "c"sv, "d"sv},
       {"a\342\200\250"sv, "b\342\200\251"sv, "c\302\205"sv, "d"sv}},
      {"a\013b\014c"sv, {"a"sv, "b"sv, "c"sv}, {"a\013"sv, "b\014"sv, "c"sv}},
      {"x\015"sv, {"x"sv}, {"x\015"sv}},
      {"一\n二\015\n"sv, {"一"sv, "二"sv}, {"一\n"sv, "二\015\n"sv}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.s)));
    EXPECT_EQ(splitlines(c.s), c.lines);
    EXPECT_EQ(splitlines(c.s, true), c.with_ends);
  }
}

struct LowerCase {
  std::string_view s, lower;
};

TEST(TextTest, LowerIsTheFullUnicodeMapping) {
  // Σ becomes ς at the end of a word; case-ignorable characters (marks,
  // apostrophes, full-width points and colons) are looked through.
  const LowerCase cases[] = {
      {"ABC xyz"sv, "abc xyz"sv},
      {"ÄÖÜ"sv, "äöü"sv},
      {"ΟΔΟΣ"sv, "οδος"sv},
      {"Σ"sv, "σ"sv},
      {"ΣΑ"sv, "σα"sv},
      {"ΑΣ Α"sv, "ας α"sv},
      {"ΑΣ．Α"sv, "ασ．α"sv},
      {"ΑΣ‘Α"sv, "ασ‘α"sv},
      {"ΑΣ："sv, "ας："sv},
      {"ªΣ"sv, "ªς"sv},
      {"ΑΣ́Α"sv, "ασ́α"sv},
      {"ΑΣ́"sv, "ας́"sv},
      {"İstanbul"sv, "i̇stanbul"sv},
      {"Ⓐ"sv, "ⓐ"sv},
      {"ǅ"sv, "ǆ"sv},
      {"ＡＢＣ"sv, "ａｂｃ"sv},
      {"第一章 INTRODUCTION"sv, "第一章 introduction"sv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s));
    // The result can be longer in bytes than the input: İ (2 bytes) becomes i and a combining dot
    // (3 bytes). A sigma alone stays σ, since the final form needs a cased character before it; ª
    // counts as one.
    EXPECT_EQ(lower(c.s), c.lower);
  }
}

TEST(TextTest, ReplaceAllAndJoin) {
  // Matches are taken from the left without overlap: the first two letters become b and the last a
  // stays.
  EXPECT_EQ(replace_all("aaa", "aa", "b"), "ba");
  EXPECT_EQ(replace_all("第1章第2章", "章", "节"), "第1节第2节");
  // An empty pattern changes nothing, unlike Python's replace, which would insert the new text
  // around each character.
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
  EXPECT_EQ(join(Parts{"a", "", "b"}, "、"), "a、、b");
  EXPECT_EQ(join(std::vector<std::string>{}, ","), "");
}

}  // namespace
}  // namespace dvn::base
