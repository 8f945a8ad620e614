/*
 * Turns an exception into a Chinese sentence for the user, followed by a mark and the technical
 * message. error_kind sorts the exception into an ErrorKind, from the kind it carries or from its
 * system error code, and error_sentence words that kind around a file name. user_error_text joins
 * the parts. Its result may come back as the message of another error, so it first looks for
 * either detail mark, and box_text_of_error_line takes a printed error line apart again.
 */
#include "dvn/base/errors.hpp"

#include <filesystem>
#include <new>

namespace dvn::base {

namespace {

ErrorKind kind_of_code(const std::error_code& code) noexcept {
  // A code of zero means that no system error was recorded, so there is nothing to classify.
  if (!code) return ErrorKind::other;
  // The default condition maps a platform's own code to a portable one where a mapping exists, so
  // that system codes on Windows can match the std::errc values below.
  const std::error_condition condition = code.default_error_condition();
  if (condition == std::errc::no_such_file_or_directory) return ErrorKind::missing_file;
  if (condition == std::errc::permission_denied ||
      condition == std::errc::operation_not_permitted ||
      condition == std::errc::read_only_file_system) {
    return ErrorKind::no_permission;
  }
  if (condition == std::errc::no_space_on_device || condition == std::errc::file_too_large) {
    return ErrorKind::disk_full;
  }
  return ErrorKind::other;
}

// The file as a sentence names it.
std::string named(std::string_view file_name) {
  // With no name to quote, the sentence speaks of "this file" in general.
  return file_name.empty() ? std::string("该文件") : "「" + std::string(file_name) + "」";
}

std::string last_component(std::string_view path) {
  // "out/" is named by its folder's name.
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
  // Both separators count on every system. A lone "/" survives the trimming above but yields an
  // empty name here, which named then replaces with its general words.
  const std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace

// Sorts the code of a failed write more finely than kind_of_code does. The same condition can mean
// something else here: no_such_file_or_directory is a missing input there, but a missing target
// folder for an output. A code of zero has no check of its own and ends as output_failed.
ErrorKind output_kind_of_code(const std::error_code& code) noexcept {
  const std::error_condition condition = code.default_error_condition();
  if (condition == std::errc::no_such_file_or_directory ||
      condition == std::errc::not_a_directory) {
    return ErrorKind::output_no_folder;
  }
  if (condition == std::errc::is_a_directory) return ErrorKind::output_is_folder;
  if (condition == std::errc::permission_denied ||
      condition == std::errc::operation_not_permitted) {
    return ErrorKind::output_no_permission;
  }
  if (condition == std::errc::read_only_file_system) return ErrorKind::output_read_only;
  if (condition == std::errc::no_space_on_device || condition == std::errc::file_too_large) {
    return ErrorKind::disk_full;
  }
  if (condition == std::errc::filename_too_long) return ErrorKind::output_name_too_long;
  if (condition == std::errc::too_many_symbolic_link_levels) return ErrorKind::output_link_loop;
  if (condition == std::errc::no_such_device_or_address || condition == std::errc::invalid_seek) {
    return ErrorKind::output_not_file;
  }
  return ErrorKind::output_failed;
}

ErrorKind error_kind(const std::exception& e) noexcept {
  // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, as this
  // noexcept function needs. Exceptions that carry a kind are asked first, since that kind says
  // more than a system code could.
  if (const auto* input = dynamic_cast<const InputError*>(&e)) return input->kind();
  if (const auto* output = dynamic_cast<const OutputError*>(&e)) return output->kind();
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return ErrorKind::out_of_memory;
  if (const auto* file = dynamic_cast<const FileError*>(&e)) return kind_of_code(file->code());
  // filesystem_error derives from system_error, so this test has to stand before the general one
  // to be reached at all; both read the code in the same way.
  if (const auto* fs_error = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
    return kind_of_code(fs_error->code());
  }
  if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
    return kind_of_code(system->code());
  }
  return ErrorKind::other;
}

// The one table of the sentences.
std::string error_sentence(ErrorKind kind, std::string_view file_name) {
  const std::string file = named(file_name);
  // There is no default label, so a compiler can warn about a kind that has no case; at run time
  // such a kind would get the general sentence after the switch.
  switch (kind) {
    case ErrorKind::not_docx:
      return "无法读取" + file +
             "：它不是有效的 Word 文档（.docx），可能已损坏，或是其他格式改了扩展名。"
             "请在 Word 中打开并另存为 .docx 后重试。";
    case ErrorKind::encrypted:
      return "无法读取" + file +
             "：该文件设置了打开密码，本软件无法读取加密的文档。请在 Word 中取消密码后另存为 "
             ".docx，再重试。";
    case ErrorKind::utf16_part:
      return "无法读取" + file +
             "：文档中有部分内容以 UTF-16 编码保存，本软件只能读取 UTF-8 编码的 Word 文档。"
             "请在 Word 中打开并另存为 .docx 后重试。";
    case ErrorKind::missing_file:
      return "找不到" + file + "：它可能已被移动、改名或删除。请重新选择该文件后重试。";
    case ErrorKind::no_permission:
      // kind_of_code cannot tell reading from writing, so this sentence covers both and names no
      // file.
      return "没有权限读取或写入所需的文件：请确认文件未被其他程序（如 Word）占用、"
             "所在文件夹允许写入，或另选一个文件夹后重试。";
    case ErrorKind::disk_full:
      return "磁盘空间不足，文件未能写入：请清理磁盘，或另选一个有空余空间的位置后重试。";
    case ErrorKind::out_of_memory:
      return "内存不足，处理未能完成：请关闭其他程序以释放内存后重试。";
    case ErrorKind::output_is_input:
      return "输出文件不能与输入文件相同：为保护您的原文件，请另选一个文件名后重试。";
    case ErrorKind::not_a_profile:
      return "格式画像文件无法使用：它不是本软件写出的格式画像（JSON），或已损坏。"
             "请重新提取学校模板，或重新填写手动格式后重试。";
    case ErrorKind::profile_wrong_type:
      return "格式画像文件无法使用：其中某一项的类型不对（如该写一组设置处写了数字或文字）。"
             "请重新提取学校模板，或重新填写手动格式后重试。";
    case ErrorKind::converter_failed:
      return "无法转换" + file +
             "：旧版 Word / WPS 文档未能转换为 .docx。请在 Word 或 WPS 中打开并另存为 .docx "
             "后重试。";
    case ErrorKind::converter_timeout:
      return "转换" + file +
             "超时：旧版文档未能在规定时间内转换为 .docx。请在 Word 或 WPS 中打开并另存为 "
             ".docx 后重试。";
    case ErrorKind::output_no_folder:
      return "无法保存" + file +
             "：要保存到的文件夹不存在（可能已被移动或删除）。请另选一个保存位置后重试。";
    case ErrorKind::output_is_folder:
      return "无法保存" + file +
             "：保存位置是一个文件夹，不是文件。请在文件夹中写上文件名，或另选一个文件名后重试。";
    case ErrorKind::output_not_file:
      return "无法保存" + file +
             "：保存位置是设备、管道或套接字等特殊文件，不是普通文件。请另选一个文件名后重试。";
    case ErrorKind::output_link_loop:
      return "无法保存" + file +
             "：保存路径中的链接互相指向，形成了循环。请另选一个保存位置后重试。";
    case ErrorKind::output_no_permission:
      return "无法保存" + file +
             "：没有写入该位置的权限。请确认文件未被其他程序（如 Word）占用，或另选一个允许写入的"
             "文件夹后重试。";
    case ErrorKind::output_read_only:
      return "无法保存" + file +
             "：保存位置所在的磁盘是只读的（如光盘或只读挂载的磁盘）。请另选一个保存位置后重试。";
    case ErrorKind::output_name_too_long:
      return "无法保存" + file + "：文件名或保存路径太长。请换一个较短的文件名或保存位置后重试。";
    case ErrorKind::output_failed:
      return "无法保存" + file +
             "：写入输出文件时出错，您的原文件未受影响。请另选一个保存位置后重试。";
    case ErrorKind::other:
      break;
  }
  // The sentence points the user to the details below it, so it relies on the caller to append the
  // message, as user_error_text does.
  return "处理" + file + "时出错：请重试；如仍失败，请把下面的详情发给客服。";
}

// Builds sentence, mark and message in that order. Text that already holds a mark keeps its first
// sentence, whatever kind and subject say, so wrapping an error twice does not stack two
// sentences.
std::string user_error_text(ErrorKind kind, std::string_view message, std::string_view subject,
                            std::string_view mark) {
  // A text made here before carries its sentence already: a box text as it
  // is, an engine's error line read back.
  if (message.find(DETAIL_BOX_MARK) != std::string_view::npos) return std::string(message);
  if (message.find(DETAIL_LINE_MARK) != std::string_view::npos) {
    const std::string box = box_text_of_error_line(message);
    // The line is always brought to box form first, which also drops the program's name in front;
    // run_command can then put its own name there without doubling it.
    if (mark == DETAIL_BOX_MARK) return box;
    // The box mark is sure to be found: the message holds a line mark, which the conversion has
    // just replaced, and the test above has ruled out an earlier box mark.
    const std::size_t at = box.find(DETAIL_BOX_MARK);
    return box.substr(0, at) + std::string(mark) + box.substr(at + DETAIL_BOX_MARK.size());
  }
  // Only the last part of the path enters the sentence: "in/a.docx" is shown as 「a.docx」.
  return error_sentence(kind, last_component(subject)) + std::string(mark) + std::string(message);
}

std::string user_error_text(const std::exception& e, std::string_view subject,
                            std::string_view mark) {
  // An output error concerns the file being written, so its own path replaces the caller's
  // subject, which in run_command is the input.
  if (const auto* output = dynamic_cast<const OutputError*>(&e)) subject = output->path();
  return user_error_text(error_kind(e), e.what(), subject, mark);
}

std::string box_text_of_error_line(std::string_view line) {
  // When the mark is absent this is npos, and the search below then covers the whole line.
  const std::size_t detail = line.find(DETAIL_LINE_MARK);
  // "<program>: " ends before the sentence (the program's name holds no
  // colon and blank; a path before it may).
  const std::size_t colon = line.substr(0, detail).find(": ");
  // Only text before the mark was searched, so a ": " inside the message cannot be cut at. In
  // "tool: S", the colon is at 4 and six characters go, leaving "S". The sentences themselves use
  // the full-width colon, which does not match.
  if (colon != std::string_view::npos) line.remove_prefix(colon + 2);
  // Removing the prefix has shifted the text, so the earlier position no longer holds and the mark
  // is looked up again.
  const std::size_t at = line.find(DETAIL_LINE_MARK);
  if (at == std::string_view::npos) return std::string(line);
  return std::string(line.substr(0, at)) + std::string(DETAIL_BOX_MARK) +
         std::string(line.substr(at + DETAIL_LINE_MARK.size()));
}

}  // namespace dvn::base
