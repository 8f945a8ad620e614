#include "dvn/engine/office.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/engine/convert_script.hpp"
#include "dvn/engine/docx_probe.hpp"
#include "dvn/engine/errors.hpp"
#include "dvn/engine/office_files.hpp"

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

// The save formats tried in turn: the application's own choice, Word's XML
// document format, Word's default document format.
constexpr std::string_view SAVE_FORMATS[] = {"", "12", "16"};

// The answer of office.convert_with_com(), asked on a thread of its own;
// nullopt when none came within `timeout`. That thread is then left to
// end alone: it holds its own copies of the paths and of the place for its
// answer, and `office` outlives it by contract.
std::optional<bool> convert_with_com_in_time(OfficeAutomation& office, const fs::path& src,
                                             const fs::path& dst,
                                             std::chrono::milliseconds timeout) {
  struct Answer {
    std::mutex mutex;
    std::condition_variable given;
    std::optional<bool> converted;
  };
  auto answer = std::make_shared<Answer>();
  std::thread([answer, &office, src, dst] {
    const bool converted = office.convert_with_com(src, dst);
    const std::lock_guard lock(answer->mutex);
    answer->converted = converted;
    answer->given.notify_all();
  }).detach();
  std::unique_lock lock(answer->mutex);
  answer->given.wait_for(lock, timeout, [&] { return answer->converted.has_value(); });
  return answer->converted;
}

std::optional<fs::path> convert_with_script_host(const fs::path& source, const fs::path& folder,
                                                 OfficeAutomation& office,
                                                 std::chrono::milliseconds timeout) {
  const fs::path dst = folder / CONVERTED_FILE_NAME;
  const fs::path script = folder / SCRIPT_FILE_NAME;
  base::write_file_atomic(script, script_file_bytes(VBS_CONVERT));
  for (const std::string_view format : SAVE_FORMATS) {
    remove_quietly(dst);
    std::vector<std::string> args = {"//nologo", base::path_utf8(script), base::path_utf8(source),
                                     base::path_utf8(dst)};
    if (!format.empty()) args.emplace_back(format);
    base::ProcessResult result;
    try {
      result = office.run_script_host(args, timeout);
    } catch (const base::ProcessError& e) {
      throw ConversionError(std::string(OFFICE_FAILURE) + e.what());
    }
    // "OK" is plain ASCII, so it is found in the raw bytes exactly when it
    // is in their decoded text.
    if (result.out.find("OK") != std::string::npos && is_valid_docx(dst)) return dst;
  }
  return std::nullopt;
}

}  // namespace

#ifndef _WIN32
OfficeAutomation& platform_office_automation() {
  static NoOfficeAutomation none;
  return none;
}
#endif

std::string com_timeout_failure(std::chrono::milliseconds timeout) {
  const double seconds = std::chrono::duration<double>(timeout).count();
  return std::string(OFFICE_FAILURE) + "转换超时（" + base::format_g(seconds) + " 秒）";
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
  if (com) {
    const std::optional<bool> converted = convert_with_com_in_time(office, src, dst, timeout);
    if (!converted)
      throw ConversionError(com_timeout_failure(timeout), base::ErrorKind::converter_timeout);
    if (*converted && is_valid_docx(dst)) return OfficeConversion{dst, NOTE_COM};
  }
  if (script_host) {
    if (auto docx = convert_with_script_host(src, folder, office, timeout)) {
      return OfficeConversion{*docx, NOTE_SCRIPT_HOST};
    }
  }
  return std::nullopt;
}

}  // namespace dvn::engine
