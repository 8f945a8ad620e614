// Closing the main window at any moment: while each step runs (a converter
// running, the profile extraction, the fix after it has written its copy)
// and while each kind of dialog is open (the save dialogs of the export
// and of the check report, the confirmation window, the manual form, a
// message box, a result dialog). The program ends at once with status 0
// and leaves no work folder, no unsaved corrected copy and no converter
// behind.
//
// Each case runs in a child of the test (a death test, re-run from the
// start by GoogleTest), since the program leaves through std::_Exit; the
// test then looks at what the child left in the private temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/base/process.hpp"
#include "dvn/engine/conv_dirs.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/step_engines.hpp"
#include "gui/support/app_test.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

// Where a step stops and waits for ever.
enum class Stall { none, converter, profile, fix };

void wait_for_ever() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// Engines that stall where the case says; the converter is a real child
// process (a shell that writes its process id, then sleeps).
class StallingEngines : public StepEngines {
 public:
  StallingEngines(Stall stall, fs::path pid_file) : stall_(stall), pid_file_(std::move(pid_file)) {}

  engine::NormalizedInput normalize_input(const fs::path& path) override {
    if (stall_ == Stall::converter) {
      const fs::path folder = dirs_.make();
      base::write_file_atomic(folder / "_converted.docx", "half written");
      base::run_process({"/bin/sh", "-c", "echo $$ > \"$0\"; exec sleep 600", pid_file_.string()},
                        std::chrono::minutes(10));
    }
    return {path, std::nullopt};
  }
  void cleanup_conv_dirs() noexcept override { dirs_.cleanup(); }
  void close_conv_dirs() noexcept override { dirs_.close(); }
  std::string build_profile(const fs::path&, const fs::path& out_json) override {
    if (stall_ == Stall::profile) wait_for_ever();
    const std::string json = R"({"source": "模板.docx", "comment_count": 0})";
    base::write_file_atomic(out_json, json);
    return json;
  }
  engine::CheckReport run_check(const fs::path&, const fs::path&) override {
    return {{}, "# 报告\n"};
  }
  engine::FixStepResult run_fix_step(const fs::path& src, const fs::path&,
                                     const engine::FixStepFiles& files) override {
    fs::copy_file(src, files.copy);
    if (stall_ == Stall::fix) wait_for_ever();
    engine::FixStepResult done;
    done.change_list = "修改清单";
    return done;
  }

 private:
  Stall stall_;
  fs::path pid_file_;
  engine::ConvDirs dirs_;
};

// The folder of the test's temporary files, the same in the child that a
// death test starts (it inherits the variable that names it), and whether
// this process is that child: GoogleTest runs the whole test there up to
// the case, so the checks of what a child left run in the test alone.
struct TestTmp {
  fs::path path;
  bool in_child;
};
const TestTmp& test_tmp_info() {
  static const TestTmp info = [] {
    if (const char* given = std::getenv("DVN_CLOSE_TEST_TMP")) return TestTmp{given, true};
    static const testing::TempDir dir;
    setenv("DVN_CLOSE_TEST_TMP", dir.path().c_str(), 1);
    return TestTmp{dir.path(), false};
  }();
  return info;
}
const fs::path& test_tmp() { return test_tmp_info().path; }
bool in_child() { return test_tmp_info().in_child; }

class CloseTest : public dvn::testing::AppTest {
 public:
  // The cases' drivers call these.
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("TMPDIR", (test_tmp() / "tmp").c_str(), 1);
    fs::create_directories(test_tmp() / "tmp");
    AppTest::SetUp();
  }

  fs::path pid_file() const { return test_tmp() / "converter.pid"; }
  fs::path thesis() const { return test_tmp() / "论文.docx"; }

  // In the child: the window with `stall`'s engines and a thesis chosen.
  App& start(Stall stall) {
    App& app = open();
    app.set_engines(std::make_shared<StallingEngines>(stall, pid_file()));
    base::write_file_atomic(thesis(), "论文");
    app.state().thesis_path = thesis().string();
    return app;
  }
  // In the child: the main window is closed from its title bar after `ms`.
  void close_after(int ms) {
    tk().after(ms, "", [this] { close_from_title_bar("."); });
  }
  // In the child: serves the window until the program has left (it never
  // returns then).
  void serve() {
    for (int i = 0; i < 6000; ++i) {
      tk().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // In the child: runs the current step until `done`, for at most 30 s.
  void run_step_until(const std::function<bool()>& done) {
    app_->steps().run_step();
    for (int i = 0; i < 6000 && !done(); ++i) {
      tk().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // In the test: what the child left among the program's own files.
  std::vector<std::string> left_behind() {
    std::vector<std::string> found;
    const fs::path dir = base::private_temp_dir();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("dvn_fix_") || name.starts_with("dvn_conv_")) found.push_back(name);
    }
    return found;
  }
  // In the test: whether the process `pid` still runs (a zombie does not).
  static bool still_runs(pid_t pid) {
    for (int i = 0; i < 100; ++i) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      if (!std::getline(stat, line)) return false;
      const std::size_t paren = line.rfind(')');
      if (paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z')
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
};

TEST_F(CloseTest, DuringEachStepTheProgramEndsAndLeavesNothing) {
  struct Case {
    const char* label;
    Stall stall;
    int step;
    bool with_template;
  };
  const Case cases[] = {
      {"the profile extraction", Stall::profile, 0, true},
      {"a converter of the check", Stall::converter, 1, false},
      {"the fix, its copy written", Stall::fix, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(pid_file());
    EXPECT_EXIT(
        {
          App& app = start(c.stall);
          if (c.with_template) {
            base::write_file_atomic(test_tmp() / "模板.docx", "模板");
            app.state().template_path = (test_tmp() / "模板.docx").string();
          }
          app.state().step_index = c.step;
          app.steps().run_step();
          close_after(1500);
          serve();
        },
        ::testing::ExitedWithCode(0), "");
    if (in_child()) continue;
    EXPECT_EQ(left_behind(), std::vector<std::string>{});
    if (c.stall == Stall::converter) {
      std::ifstream in(pid_file());
      pid_t pid = 0;
      ASSERT_TRUE(in >> pid) << "the converter did not start";
      EXPECT_FALSE(still_runs(pid)) << "the converter outlived the program";
    }
  }
}

TEST_F(CloseTest, WithEachDialogOpenTheDialogGoesAndTheProgramEnds) {
  struct Case {
    const char* label;
    std::function<void(CloseTest&, App&)> open_dialog;  // returns once the program has left
  };
  const Case cases[] = {
      {"the save dialog of the export, a corrected copy waiting",
       [](CloseTest& t, App& app) {
         app.state().step_index = 2;
         t.run_step_until([&] { return app.state().fix_out.has_value() && !app.state().running; });
         t.close_after(1000);
         app.steps().export_fix();
       }},
      {"the save dialog of the check report",
       [](CloseTest& t, App& app) {
         app.state().step_index = 1;
         t.close_after(2000);
         t.run_step_until([] { return false; });
       }},
      {"the confirmation window, its step waiting",
       [](CloseTest& t, App& app) {
         base::write_file_atomic(test_tmp() / "模板.docx", "模板");
         app.state().template_path = (test_tmp() / "模板.docx").string();
         app.state().step_index = 1;
         t.close_after(2000);
         t.run_step_until([] { return false; });
       }},
      {"the manual form",
       [](CloseTest& t, App& app) {
         t.close_after(1000);
         app.manual_form().open();
       }},
      {"a message box",
       [](CloseTest& t, App& app) {
         app.state().thesis_path.clear();
         t.close_after(1000);
         app.steps().run_step();  // 缺少输入
       }},
      {"a result dialog",
       [](CloseTest& t, App& app) {
         t.close_after(1000);
         app.messages().ask("格式检查完成", "检查报告已保存",
                            {{"open", "打开所在文件夹"}, {"ok", "完成"}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EXIT(
        {
          App& app = start(Stall::none);
          c.open_dialog(*this, app);
          serve();
        },
        ::testing::ExitedWithCode(0), "");
    if (in_child()) continue;
    EXPECT_EQ(left_behind(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace dvn::gui
