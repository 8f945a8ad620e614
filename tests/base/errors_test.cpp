// The Chinese sentences of the errors: which kind each error is, and how
// the sentence leads the text that a student reads.
#include "dvn/base/errors.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace dvn::base {
namespace {

TEST(ErrorKinds, EachErrorHasTheKindOfItsCause) {
  const std::error_code none;
  const auto code = [](int e) { return std::error_code(e, std::generic_category()); };
  struct Case {
    const char* label;
    ErrorKind kind;
    ErrorKind want;
  };
  const Case cases[] = {
      {"input error", error_kind(InputError("x")), ErrorKind::other},
      {"input error of a kind", error_kind(InputError("x", ErrorKind::not_docx)),
       ErrorKind::not_docx},
      {"same file", error_kind(ArgumentError("x", ErrorKind::output_is_input)),
       ErrorKind::output_is_input},
      {"json", error_kind(JsonError("x")), ErrorKind::not_a_profile},
      {"missing", error_kind(FileError("x", code(ENOENT))), ErrorKind::missing_file},
      {"denied", error_kind(FileError("x", code(EACCES))), ErrorKind::no_permission},
      {"read-only", error_kind(FileError("x", code(EROFS))), ErrorKind::no_permission},
      {"full", error_kind(FileError("x", code(ENOSPC))), ErrorKind::disk_full},
      {"no code", error_kind(FileError("x", none)), ErrorKind::other},
      {"filesystem", error_kind(std::filesystem::filesystem_error("x", code(ENOSPC))),
       ErrorKind::disk_full},
      {"system", error_kind(std::system_error(code(EPERM))), ErrorKind::no_permission},
      {"anything else", error_kind(std::runtime_error("x")), ErrorKind::other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.kind, c.want);
  }
}

TEST(ErrorSentences, OneChineseSentencePerKind) {
  EXPECT_EQ(error_sentence(ErrorKind::not_docx, "论文.docx"),
            "无法读取「论文.docx」：它不是有效的 Word 文档（.docx），可能已损坏，或是其他格式改了"
            "扩展名。请在 Word 中打开并另存为 .docx 后重试。");
  // Every kind says what to do, and names the file where it speaks of one.
  for (const ErrorKind kind :
       {ErrorKind::other, ErrorKind::not_docx, ErrorKind::missing_file, ErrorKind::no_permission,
        ErrorKind::disk_full, ErrorKind::output_is_input, ErrorKind::not_a_profile,
        ErrorKind::converter_failed, ErrorKind::converter_timeout}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string sentence = error_sentence(kind, "终稿.doc");
    EXPECT_NE(sentence.find("请"), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find("「」"), std::string::npos) << sentence;
  }
  for (const ErrorKind kind : {ErrorKind::other, ErrorKind::not_docx, ErrorKind::missing_file,
                               ErrorKind::converter_failed, ErrorKind::converter_timeout}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_NE(error_sentence(kind, "终稿.doc").find("「终稿.doc」"), std::string::npos);
  }
  EXPECT_NE(error_sentence(ErrorKind::missing_file).find("该文件"), std::string::npos);
}

TEST(UserErrorText, TheSentenceLeadsAndTheDetailFollows) {
  const InputError zip("ZIP archive \"/home/x/论文.docx\": not a ZIP archive", ErrorKind::not_docx);
  EXPECT_EQ(user_error_text(zip, "/home/x/论文.docx"),
            error_sentence(ErrorKind::not_docx, "论文.docx") +
                "\n\n详情：ZIP archive \"/home/x/论文.docx\": not a ZIP archive");
  EXPECT_EQ(user_error_text(zip, "C:\\论文\\论文.docx", DETAIL_LINE_MARK),
            error_sentence(ErrorKind::not_docx, "论文.docx") +
                " 详情：ZIP archive \"/home/x/论文.docx\": not a ZIP archive");

  // An engine's error line, read back in the window: its sentence once,
  // its program's name gone.
  const std::string line = "format_checker: " + error_sentence(ErrorKind::not_docx, "论文.docx") +
                           " 详情：ZIP archive \"C:/a b/论文.docx\": not a ZIP archive";
  const std::string box = error_sentence(ErrorKind::not_docx, "论文.docx") +
                          "\n\n详情：ZIP archive \"C:/a b/论文.docx\": not a ZIP archive";
  EXPECT_EQ(box_text_of_error_line(line), box);
  EXPECT_EQ(user_error_text(std::runtime_error(line), "other.docx"), box);
  // A text that has its sentence already stays as it is.
  EXPECT_EQ(user_error_text(std::runtime_error(box), "other.docx"), box);
  EXPECT_EQ(box_text_of_error_line("format_checker: plain"), "plain");
}

}  // namespace
}  // namespace dvn::base
