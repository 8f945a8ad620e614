// The Chinese sentences of the errors: which kind each error is, and how
// the sentence leads the text that a student reads.
#include "dvn/base/errors.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace dvn::base {
namespace {

// An error made with a kind keeps it. The others are judged by their type, as JsonError and
// bad_alloc are, or by the system code they carry, as FileError, filesystem_error and system_error
// are. What fits neither way is other.
TEST(ErrorKinds, EachErrorHasTheKindOfItsCause) {
  const std::error_code none;
  // The generic category gives the errno values their POSIX meaning on each platform.
  const auto code = [](int e) { return std::error_code(e, std::generic_category()); };
  struct Case {
    const char* label;
    ErrorKind kind;
    ErrorKind want;
  };
  // error_kind runs while the table is built, so the loop only compares results, and the label is
  // what tells a failing row apart. In the last row the kind given beats the code: EROFS alone
  // would mean no_permission, as the "read-only" row shows.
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
      {"memory", error_kind(std::bad_alloc()), ErrorKind::out_of_memory},
      {"output", error_kind(OutputError("x", "out.docx", ErrorKind::output_read_only, code(EROFS))),
       ErrorKind::output_read_only},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.kind, c.want);
  }
}

// The same code means something else for a file being written. ENOENT is missing_file for an
// input, but for an output it is the folder that is not there; EROFS gets a kind of its own, while
// ENOSPC stays disk_full in both.
TEST(ErrorKinds, AnOutputsSystemErrorIsToldAsTheOutputs) {
  const auto code = [](int e) { return std::error_code(e, std::generic_category()); };
  // ENOTDIR goes with ENOENT, since a part of the path that is no folder leaves nowhere to write.
  // EIO stands for the codes without a kind of their own.
  const std::pair<int, ErrorKind> cases[] = {
      {ENOENT, ErrorKind::output_no_folder},
      {ENOTDIR, ErrorKind::output_no_folder},
      {EISDIR, ErrorKind::output_is_folder},
      {EACCES, ErrorKind::output_no_permission},
      {EPERM, ErrorKind::output_no_permission},
      {EROFS, ErrorKind::output_read_only},
      {ENOSPC, ErrorKind::disk_full},
      {EFBIG, ErrorKind::disk_full},
      {ENAMETOOLONG, ErrorKind::output_name_too_long},
      {ELOOP, ErrorKind::output_link_loop},
      {ENXIO, ErrorKind::output_not_file},
      {EIO, ErrorKind::output_failed},
  };
  for (const auto& [e, want] : cases) {
    SCOPED_TRACE(e);
    EXPECT_EQ(output_kind_of_code(code(e)), want);
  }
  // A default error_code holds 0, which tells nothing about the cause, so the general kind is
  // used.
  EXPECT_EQ(output_kind_of_code({}), ErrorKind::output_failed);
}

TEST(ErrorSentences, OneChineseSentencePerKind) {
  // One sentence is pinned word for word, so a change to its wording has to be made here too; the
  // other kinds are checked by what their sentences contain.
  EXPECT_EQ(error_sentence(ErrorKind::not_docx, "论文.docx"),
            "无法读取「论文.docx」：它不是有效的 Word 文档（.docx），可能已损坏，或是其他格式改了"
            "扩展名。请在 Word 中打开并另存为 .docx 后重试。");
  // Every kind says what to do, and names the file where it speaks of one.
  for (const ErrorKind kind : {ErrorKind::other,
                               ErrorKind::not_docx,
                               ErrorKind::encrypted,
                               ErrorKind::utf16_part,
                               ErrorKind::missing_file,
                               ErrorKind::no_permission,
                               ErrorKind::disk_full,
                               ErrorKind::out_of_memory,
                               ErrorKind::output_is_input,
                               ErrorKind::not_a_profile,
                               ErrorKind::profile_wrong_type,
                               ErrorKind::converter_failed,
                               ErrorKind::converter_timeout,
                               ErrorKind::output_no_folder,
                               ErrorKind::output_is_folder,
                               ErrorKind::output_not_file,
                               ErrorKind::output_link_loop,
                               ErrorKind::output_no_permission,
                               ErrorKind::output_read_only,
                               ErrorKind::output_name_too_long,
                               ErrorKind::output_failed}) {
    // The list above is written out by hand: a kind added to ErrorKind is checked only once it is
    // added there.
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string sentence = error_sentence(kind, "终稿.doc");
    // "请" opens the request to the reader, so its presence stands for a sentence that says what to
    // do.
    EXPECT_NE(sentence.find("请"), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find("「」"), std::string::npos) << sentence;
  }
  for (const ErrorKind kind :
       {ErrorKind::other, ErrorKind::not_docx, ErrorKind::encrypted, ErrorKind::utf16_part,
        ErrorKind::missing_file, ErrorKind::converter_failed, ErrorKind::converter_timeout,
        ErrorKind::output_no_folder, ErrorKind::output_is_folder, ErrorKind::output_not_file,
        ErrorKind::output_link_loop, ErrorKind::output_no_permission, ErrorKind::output_read_only,
        ErrorKind::output_name_too_long, ErrorKind::output_failed}) {
    // Kinds such as disk_full and out_of_memory are not in this list, so their sentences are free
    // to leave the name out.
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_NE(error_sentence(kind, "终稿.doc").find("「终稿.doc」"), std::string::npos);
  }
  // An output's sentence says it could not be saved; it never calls the
  // file damaged.
  for (const ErrorKind kind :
       {ErrorKind::output_no_folder, ErrorKind::output_is_folder, ErrorKind::output_not_file,
        ErrorKind::output_link_loop, ErrorKind::output_no_permission, ErrorKind::output_read_only,
        ErrorKind::output_name_too_long, ErrorKind::output_failed}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string sentence = error_sentence(kind, "check.docx");
    // rfind from position 0 can match only at the start, which makes this a test of the prefix.
    EXPECT_EQ(sentence.rfind("无法保存「check.docx」：", 0), 0u) << sentence;
    EXPECT_EQ(sentence.find("损坏"), std::string::npos) << sentence;
  }
  // Only this part is compared, which leaves the rest of the sentence open.
  EXPECT_NE(
      error_sentence(ErrorKind::encrypted, "论文.docx")
          .find("该文件设置了打开密码，本软件无法读取加密的文档。请在 Word 中取消密码后另存为 "
                ".docx"),
      std::string::npos);
  // Without a name the sentence speaks of "该文件" instead.
  EXPECT_NE(error_sentence(ErrorKind::missing_file).find("该文件"), std::string::npos);
}

TEST(UserErrorText, TheSentenceLeadsAndTheDetailFollows) {
  // The kind picks the sentence, the path passed to user_error_text gives the name in it, and this
  // message is kept whole as the detail.
  const InputError zip("ZIP archive \"/home/x/论文.docx\": not a ZIP archive", ErrorKind::not_docx);
  EXPECT_EQ(user_error_text(zip, "/home/x/论文.docx"),
            error_sentence(ErrorKind::not_docx, "论文.docx") +
                "\n\n详情：ZIP archive \"/home/x/论文.docx\": not a ZIP archive");
  // A path with backslashes is cut to its last part on every platform, as no #ifdef guards this
  // case. DETAIL_LINE_MARK puts the detail after a blank instead of an empty line, which keeps the
  // text on one line.
  EXPECT_EQ(user_error_text(zip, "C:\\论文\\论文.docx", DETAIL_LINE_MARK),
            error_sentence(ErrorKind::not_docx, "论文.docx") +
                " 详情：ZIP archive \"/home/x/论文.docx\": not a ZIP archive");

  // An engine's error line, read back in the window: its sentence once,
  // its program's name gone.
  const std::string line = "format_checker: " + error_sentence(ErrorKind::not_docx, "论文.docx") +
                           " 详情：ZIP archive \"C:/a b/论文.docx\": not a ZIP archive";
  // The same sentence and detail as in the line, now parted by an empty line. The detail's path
  // has a colon and a blank in it, so a cut at the wrong one of either would show.
  const std::string box = error_sentence(ErrorKind::not_docx, "论文.docx") +
                          "\n\n详情：ZIP archive \"C:/a b/论文.docx\": not a ZIP archive";
  EXPECT_EQ(box_text_of_error_line(line), box);
  // "other.docx" must not turn up: the text brings its own sentence, which already names the file,
  // and no second one is put before it.
  EXPECT_EQ(user_error_text(std::runtime_error(line), "other.docx"), box);
  // A text that has its sentence already stays as it is.
  EXPECT_EQ(user_error_text(std::runtime_error(box), "other.docx"), box);
  // A line without a known sentence loses only the program's name.
  EXPECT_EQ(box_text_of_error_line("format_checker: plain"), "plain");
}

TEST(UserErrorText, AnOutputIsNamedItselfNotTheInput) {
  // An OutputError carries the path it could not write, and that path wins over the input's path
  // passed below.
  const OutputError e("cannot write '/tmp/报告/check.docx': Read-only file system",
                      "/tmp/报告/check.docx", ErrorKind::output_read_only);
  EXPECT_EQ(user_error_text(e, "/home/x/论文.docx"),
            error_sentence(ErrorKind::output_read_only, "check.docx") +
                "\n\n详情：cannot write '/tmp/报告/check.docx': Read-only file system");
  // A folder given with its separator is named by its name.
  const OutputError folder("x", "/tmp/报告/", ErrorKind::output_is_folder);
  // The part after the last separator is empty here, so the name has to come from the part before
  // it. No input path is passed, which leaves the error as the only source of a name.
  EXPECT_NE(user_error_text(folder, {}).find("「报告」"), std::string::npos);
}

}  // namespace
}  // namespace dvn::base
