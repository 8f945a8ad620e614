/*
 * Turns a chosen document into a .docx path, converting it only when its extension or leading
 * bytes call for that. Existence and encryption are checked before any converter is started. Word
 * or WPS is asked only when LibreOffice is not found. Converted files lie in folders recorded in
 * `dirs_`, which both channels share.
 */
#include "dvn/engine/input.hpp"

#include <system_error>

#include "dvn/base/paths.hpp"
#include "dvn/base/process.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/engine/docx_probe.hpp"
#include "dvn/engine/errors.hpp"

namespace dvn::engine {

namespace fs = std::filesystem;

const std::string_view CONVERSION_ADVICE =
    "检测到旧格式文件（.doc / .wps），自动转换未成功。\n"
    "已尝试：LibreOffice（未安装）、本机 Word/WPS（转换结果异常，产物不是合法 .docx）。\n"
    "解决办法（任选其一）：\n"
    "① 安装免费的 LibreOffice（推荐，装好后本软件会自动转换）；\n"
    "② 用 Word 或 WPS 打开该文件，手动执行「另存为 → Word 文档(.docx)」后再用本软件处理。";

ConversionSettings conversion_settings_from_environment() {
  return ConversionSettings{base::search_path(), CHILD_TIMEOUT};
}

InputNormalizer::InputNormalizer(ConversionSettings settings, OfficeAutomation& office)
    : settings_(std::move(settings)), office_(office) {}

NormalizedInput InputNormalizer::normalize_input(const fs::path& path) {
  std::error_code ec;
  // With `ec`, a failed file query also ends as "not found" instead of a filesystem_error.
  if (!fs::is_regular_file(path, ec)) throw InputNotFound("文件不存在：" + base::path_utf8(path));
  // A name whose only dot is its first character has no extension.
  const std::string ext = base::lower(base::path_utf8(path.filename().extension()));
  // A password-protected .docx is a compound file as a legacy document is;
  // no converter opens it without the password.
  if (docxutils::is_encrypted_package(path)) {
    throw base::InputError("加密文档：" + base::path_utf8(path), base::ErrorKind::encrypted);
  }
  if (ext == ".docx") return {path, std::nullopt};
  // The content is probed only when the extension has not already decided.
  if (ext != ".doc" && ext != ".wps" && !looks_like_ole2(path)) return {path, std::nullopt};

  if (const auto soffice = find_soffice(settings_.search_path)) {
    return {convert_with_libreoffice(path, *soffice, dirs_, settings_.timeout),
            std::string(NOTE_LIBREOFFICE)};
  }
  // An empty result means no usable Office or no valid output; both lead to the advice below.
  if (const auto converted = convert_with_office(path, office_, dirs_, settings_.timeout)) {
    return {converted->docx, std::string(converted->note)};
  }
  throw ConversionError(std::string(CONVERSION_ADVICE));
}

void InputNormalizer::cleanup_conv_dirs() noexcept { dirs_.cleanup(); }

}  // namespace dvn::engine
