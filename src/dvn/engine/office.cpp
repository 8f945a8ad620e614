#include "dvn/engine/office.hpp"

#include <system_error>

#include "dvn/base/files.hpp"
#include "dvn/engine/convert_script.hpp"
#include "dvn/engine/docx_probe.hpp"
#include "dvn/engine/errors.hpp"

namespace dvn::engine {

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// Neither Word nor WPS Office can be driven here.
class NoOfficeAutomation final : public OfficeAutomation {
 public:
  bool has_com() const override { return false; }
  bool convert_with_com(const fs::path&, const fs::path&) noexcept override { return false; }
  bool has_script_host() const override { return false; }
  base::ProcessResult run_script_host(const std::vector<std::string>&,
                                      std::chrono::milliseconds) override {
    throw base::ProcessError("the Windows script host does not exist on this platform");
  }
};
#endif

void remove_quietly(const fs::path& p) noexcept {
  std::error_code ec;
  fs::remove(p, ec);
}

// The save formats tried in turn: the application's own choice, Word's XML
// document format, Word's default document format.
constexpr std::string_view SAVE_FORMATS[] = {"", "12", "16"};

std::optional<fs::path> convert_with_script_host(const fs::path& source, const fs::path& folder,
                                                 OfficeAutomation& office,
                                                 std::chrono::milliseconds timeout) {
  const fs::path dst = folder / CONVERTED_FILE_NAME;
  const fs::path script = folder / SCRIPT_FILE_NAME;
  base::write_file_atomic(script, script_file_bytes(VBS_CONVERT));
  for (const std::string_view format : SAVE_FORMATS) {
    remove_quietly(dst);
    std::vector<std::string> args = {"//nologo", script.string(), source.string(), dst.string()};
    if (!format.empty()) args.emplace_back(format);
    base::ProcessResult result;
    try {
      result = office.run_script_host(args, timeout);
    } catch (const base::ProcessError& e) {
      throw ConversionError(std::string("调用本机 Word/WPS 转换失败：") + e.what());
    }
    // "OK" is plain ASCII, so it is found in the raw bytes exactly when it
    // is in their decoded text.
    if (result.out.find("OK") != std::string::npos && is_valid_docx(dst)) return dst;
  }
  return std::nullopt;
}

}  // namespace

OfficeAutomation& platform_office_automation() {
#ifdef _WIN32
#error "The Windows office automation is built with the Windows port."
#else
  static NoOfficeAutomation none;
  return none;
#endif
}

std::optional<OfficeConversion> convert_with_office(const fs::path& source,
                                                    OfficeAutomation& office, ConvDirs& dirs,
                                                    std::chrono::milliseconds timeout) {
  const bool com = office.has_com();
  const bool script_host = office.has_script_host();
  if (!com && !script_host) return std::nullopt;
  const fs::path folder = fs::absolute(dirs.make()).lexically_normal();
  const fs::path src = fs::absolute(source).lexically_normal();
  const fs::path dst = folder / CONVERTED_FILE_NAME;
  if (com && office.convert_with_com(src, dst) && is_valid_docx(dst)) {
    return OfficeConversion{dst, NOTE_COM};
  }
  if (script_host) {
    if (auto docx = convert_with_script_host(src, folder, office, timeout)) {
      return OfficeConversion{*docx, NOTE_SCRIPT_HOST};
    }
  }
  return std::nullopt;
}

}  // namespace dvn::engine
