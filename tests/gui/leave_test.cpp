// How the window program leaves while a step's worker still runs an
// engine: through std::_Exit after its clean-up, so that no static object
// (the compiled patterns of the reference engine) is destroyed under the
// worker. Returning from main, or std::exit, ran the static destructors
// under it and crashed in the pattern matcher now and then; under
// AddressSanitizer every such use is an error and a non-zero exit.
#include "dvn/gui/leave.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "dvn/engine/steps.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

// One fix step of `thesis` into the folder `out`, its files numbered `i`,
// its failures ignored.
void fix_step_once(const fs::path& thesis, const fs::path& out, int i) {
  const fs::path log = out / "fix_errors.log";
  const engine::FixErrorLog errors{[log] { return log; },
                                   [] { return std::chrono::system_clock::now(); }};
  const std::string n = std::to_string(i);
  const engine::FixStepFiles files{out / (n + "_copy.docx"), out / (n + "_changes.docx"),
                                   out / (n + "_check.docx")};
  std::ostringstream diagnostics;
  try {
    (void)engine::run_fix_step(thesis, {}, files, diagnostics, std::time(nullptr), errors);
  } catch (const std::exception&) {
  }
}

TEST(LeaveProcess, AnEngineOnAWorkerEndsCleanlyWithTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path thesis = fs::path(DVN_SOURCE_DIR) / "examples" / "thesis.docx";
  for (int run = 0; run < 8; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EXIT(
        {
          const testing::TempDir out;
          std::atomic<int> calls{0};
          // The fix step, with its reference engine, over and over, as a
          // step's worker that nobody waits for.
          std::thread([&] {
            for (int i = 0;; ++i) {
              fix_step_once(thesis, out.path(), i);
              ++calls;
            }
          }).detach();
          while (calls == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          // In the middle of a later call.
          std::this_thread::sleep_for(std::chrono::milliseconds(7 * run));
          leave_process(nullptr, 0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace dvn::gui
