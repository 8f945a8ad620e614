/*
 * Checks UTF-8 validation, decoding, encoding, repair, and counting and slicing by code point. One
 * rule ties decoding, counting and repair together: a byte that starts no well-formed sequence
 * counts as one U+FFFD and moves the position by one byte. Lengths and offsets therefore stay
 * defined on broken input. The slicing tests use CJK text, where code point and byte positions
 * differ.
 */
#include "dvn/base/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dvn::base {
namespace {

using namespace std::string_view_literals;
constexpr std::size_t npos = std::string_view::npos;

struct ValidationCase {
  std::string_view bytes;
  // A byte offset to the start of the bad sequence, not to the byte that breaks it; npos if there
  // is none. In "ab\344\270A" the sequence opened at 2 is broken by the A at 4, and the answer is
  // 2.
  std::size_t first_invalid;  // the start of Python's UnicodeDecodeError
};

TEST(Utf8Test, Validation) {
  // Shortest forms at each length, U+10FFFF and U+D7FF/U+E000 around the
  // surrogates are valid; overlong forms, surrogates, values above U+10FFFF,
  // stray continuation bytes and truncated sequences are not.
  const ValidationCase cases[] = {
      {""sv, npos},
      {"\141\142\143"sv, npos},
      {"\344\270\255\346\226\207"sv, npos},
      {"\360\237\230\200"sv, npos},
      {"\364\217\277\277"sv, npos},
      {"\302\200"sv, npos},
      {"\340\240\200"sv, npos},
      {"\360\220\200\200"sv, npos},
      {"\355\237\277"sv, npos},
      {"\356\200\200"sv, npos},
      {"\300\257"sv, 0},
      {"\301\277"sv, 0},
      {"\340\200\257"sv, 0},
      {"\340\237\277"sv, 0},
      {"\360\200\200\257"sv, 0},
      {"\360\217\277\277"sv, 0},
      {"\355\240\200"sv, 0},
      {"\141\355\277\277"sv, 1},
      {"\364\220\200\200"sv, 0},
      {"\365\200\200\200"sv, 0},
      {"\370\210\200\200\200"sv, 0},
      {"\200"sv, 0},
      {"\141\277"sv, 1},
      {"\344\270"sv, 0},
      {"\344\270\255\346\226"sv, 3},
      {"\360\237\230"sv, 0},
      {"\303"sv, 0},
      {"\377"sv, 0},
      {"\376"sv, 0},
      {"\141\142\344\270\101"sv, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(first_invalid_utf8(c.bytes), c.first_invalid);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.first_invalid == npos);
  }
}

TEST(Utf8Test, DecodeAdvancesOneByteOverIllFormedInput) {
  // The literal is split before b because b is a hex digit and would be read as part of \xb8.
  const std::string_view s =
      "a\xe4\xb8"
      "b\xf0\x9f\x98\x80\xed\xa0\x80\xc3"
      "\xe4\xb8\xad\xe1\x80\x80\xef\xbf\xbf\xee\x80\xe4\xb8"sv;
  // Each pair is a code point and the position after it. The cut-off \xe4\xb8 gives two U+FFFD,
  // not one, and the encoded surrogate \xed\xa0\x80 gives three. U+FFFF is well formed and decodes
  // as itself.
  const std::vector<std::pair<char32_t, std::size_t>> expected = {
      {U'a', 1},    {0xFFFD, 2},  {0xFFFD, 3},  {U'b', 4},    {0x1F600, 8}, {0xFFFD, 9},
      {0xFFFD, 10}, {0xFFFD, 11}, {0xFFFD, 12}, {U'中', 15},  {0x1000, 18}, {0xFFFF, 21},
      {0xFFFD, 22}, {0xFFFD, 23}, {0xFFFD, 24}, {0xFFFD, 25},
  };
  std::vector<std::pair<char32_t, std::size_t>> got;
  // The loop has no step of its own: it ends because decode_utf8 moves pos forward on each call,
  // also over bad bytes.
  for (std::size_t pos = 0; pos < s.size();) {
    const char32_t cp = decode_utf8(s, pos);
    got.emplace_back(cp, pos);
  }
  EXPECT_EQ(got, expected);
  // Counting and converting must agree with the decode loop, replacements included: 16 here.
  EXPECT_EQ(cp_length(s), expected.size());
  EXPECT_EQ(to_u32(s).size(), expected.size());
}

TEST(Utf8Test, EncodeBoundaries) {
  // The last and first code point at each change of length: 1 to 2 bytes at U+0080, 2 to 3 at
  // U+0800, 3 to 4 at U+10000.
  const std::pair<char32_t, std::string_view> cases[] = {
      {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},
      {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {0xFFFF, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x10FFFF, "\xf4\x8f\xbf\xbf"},
      // Not encodable: a surrogate and a value past the last code point.
      {0xD800, "\xef\xbf\xbd"},
      {0x110000, "\xef\xbf\xbd"},
  };
  for (const auto& [cp, bytes] : cases) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    std::string out;
    append_utf8(out, cp);
    EXPECT_EQ(out, bytes);
  }
  const std::u32string text = U"第一章 Intro😀";
  EXPECT_EQ(to_u32(to_utf8(text)), text);
}

TEST(Utf8Test, CpLength) {
  EXPECT_EQ(cp_length(""), 0u);
  EXPECT_EQ(cp_length("abc"), 3u);
  // 3 + 1 + 2 + 1 code points, in 22 bytes.
  EXPECT_EQ(cp_length("第一章\u3000绪论😀"), 7u);
}

struct SliceCase {
  std::ptrdiff_t start, stop;
  std::string_view expected;
};

TEST(Utf8Test, CpSliceLikePythonSlices) {
  const std::string_view s = "第一章绪论😀";
  // The text has 6 code points. A negative index counts from the end and is then clamped: 2:-2 is
  // 2:4, and -1:-100 becomes 5:0, which is empty rather than an error.
  const SliceCase cases[] = {
      {0, 3, "第一章"sv}, {3, 100, "绪论😀"sv}, {-2, 6, "论😀"sv},   {-100, 2, "第一"sv},
      {-1, -100, ""sv},   {2, -2, "章绪"sv},   {-3, -1, "绪论"sv}, {4, 2, ""sv},
      {6, 7, ""sv},       {0, 0, ""sv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ":" << c.stop);
    EXPECT_EQ(cp_slice(s, c.start, c.stop), c.expected);
  }
}

TEST(Utf8Test, PrefixSuffixAndOffsetOnCjk) {
  const std::string_view s = "摘要：本文研究";
  EXPECT_EQ(cp_prefix(s, 0), "");
  EXPECT_EQ(cp_prefix(s, 3), "摘要：");
  EXPECT_EQ(cp_suffix_from(s, 3), "本文研究");
  EXPECT_EQ(cp_prefix(s, 100), s);
  EXPECT_EQ(cp_suffix_from(s, 100), "");
  // Takes a code point index and returns a byte offset: two characters of 3 bytes each give 6. An
  // index past the end gives the size in bytes.
  EXPECT_EQ(cp_offset(s, 2), 6u);
  EXPECT_EQ(cp_offset(s, 100), s.size());
}

}  // namespace
}  // namespace dvn::base

namespace dvn::base {
namespace {

TEST(RepairUtf8, ReplacesEachBadByteAndKeepsGoodText) {
  EXPECT_EQ(repair_utf8("第1章"), "第1章");
  EXPECT_EQ(repair_utf8("a\xFF"
                        "b"),
            "a\xEF\xBF\xBD"
            "b");
  // Two bad bytes become two replacements, so the text grows from 2 to 6 bytes.
  EXPECT_EQ(repair_utf8("\xE7\xAC"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // truncated 第
  // An encoded surrogate and an overlong form: whatever is replaced, the result must be valid.
  EXPECT_TRUE(is_valid_utf8(repair_utf8("\xED\xA0\x80 \xC0\xAF")));
}

}  // namespace
}  // namespace dvn::base
