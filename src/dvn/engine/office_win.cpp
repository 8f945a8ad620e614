// The office automation of Windows: COM through the system's automation
// objects, and the console script host of the system folder.
#ifdef _WIN32

#include <thread>

#include "dvn/base/paths.hpp"
#include "dvn/base/process.hpp"
#include "dvn/base/win32.hpp"
#include "dvn/engine/office.hpp"
#include "dvn/engine/office_com.hpp"

namespace dvn::engine {

namespace {

class WindowsOfficeAutomation final : public OfficeAutomation {
 public:
  bool has_com() const override { return true; }

  bool convert_with_com(const std::filesystem::path& source,
                        const std::filesystem::path& dst) noexcept override {
    try {
      // Made, used and released on this thread, after every object.
      const std::unique_ptr<ComClient> client = make_windows_com_client();
      return convert_through_com(*client, source, dst, [](std::chrono::milliseconds d) {
        std::this_thread::sleep_for(d);
      });
    } catch (...) {
      return false;
    }
  }

  bool has_script_host() const override { return true; }

  base::ProcessResult run_script_host(const std::vector<std::string>& args,
                                      std::chrono::milliseconds timeout) override {
    // By its absolute path in the system folder; run_process starts every
    // child without a console window.
    std::vector<std::string> words = {base::path_utf8(base::system_program(L"cscript.exe"))};
    words.insert(words.end(), args.begin(), args.end());
    return base::run_process(words, timeout);
  }
};

}  // namespace

OfficeAutomation& platform_office_automation() {
  // Never destroyed: a COM conversion abandoned at its time-out may still
  // be running in it when the program ends.
  static auto* const office = new WindowsOfficeAutomation;
  return *office;
}

}  // namespace dvn::engine

#endif  // _WIN32
