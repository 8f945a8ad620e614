// The line breaks of message texts, measured without a display: a Chinese
// character is 10 pixels wide, any other 5.
#include "dvn/gui/text_wrap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dvn/base/utf8.hpp"
#include "dvn/gui/button_width.hpp"

namespace dvn::gui {
namespace {

int width_of(std::string_view s) {
  int w = 0;
  for (std::size_t pos = 0; pos < s.size();)
    w += is_east_asian_wide(base::decode_utf8(s, pos)) ? 10 : 5;
  return w;
}

TEST(TextWrap, BreaksWhereChineseTextMayBreak) {
  struct Case {
    std::string_view name, text;
    int width;
    std::string_view wrapped;
  };
  const Case cases[] = {
      {"fits", "一二三", 30, "一二三"},
      {"between Chinese characters", "一二三四五六", 40, "一二三四\n五六"},
      // Never before 「。」 or 「，」: the character before it goes along.
      {"closing punctuation", "一二三四。五六", 40, "一二三\n四。五六"},
      {"opening punctuation", "一二三「四」", 40, "一二三\n「四」"},
      // A Latin word stays whole and holds to the Chinese text beside it.
      {"Chinese and Latin", "请在 Word 中取消密码", 80, "请在 Word 中取消\n密码"},
      {"Latin words", "one two three", 40, "one two\nthree"},
      // A path breaks after a separator, its file's name whole.
      {"path", "/home/学生/论文/终稿_已修正.docx", 120, "/home/学生/论文/\n终稿_已修正.docx"},
      {"path after Chinese text", "修正后论文：/home/学生/终稿.docx", 150,
       "修正后论文：/home/学生/\n终稿.docx"},
      // The text's own line breaks stay; a piece wider than a line breaks
      // between its characters.
      {"own breaks", "一二\n三四", 100, "一二\n三四"},
      {"too wide", "abcdefghij", 20, "abcd\nefgh\nij"},
      {"empty", "", 20, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrap_lines(c.text, width_of, c.width), c.wrapped);
  }
}

TEST(TextWrap, TheWidestPieceIsAFileNameWhole) {
  EXPECT_EQ(widest_piece("检查报告已保存至：\n/home/学生/终稿_格式检查报告.docx", width_of),
            width_of("终稿_格式检查报告.docx"));
}

}  // namespace
}  // namespace dvn::gui
