// The step runner with engines that wait on the test: the start checks, one
// step at a time until its conversion folders are gone, the error path, the
// outcome handled on the window thread once the step no longer runs, and
// the debug list. Also built and run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "gui/support/app_test.hpp"
#include "gui/support/box_answerer.hpp"
#include "gui/support/scripted_dialogs.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

// Engines whose diagnosis and clean-up each wait for the test to let them
// go, after telling it that they were reached.
class LatchedEngines : public StepEngines {
 public:
  std::latch check_reached{1}, check_go{1};
  std::latch cleanup_reached{1}, cleanup_go{1};
  std::atomic<int> cleanups{0};
  std::string check_error;  // set before the step starts: the diagnosis fails
  std::string checked;      // the document the diagnosis was given

  engine::NormalizedInput normalize_input(const fs::path& path) override {
    return {path, std::nullopt};
  }
  void cleanup_conv_dirs() noexcept override {
    if (++cleanups == 1) {
      cleanup_reached.count_down();
      cleanup_go.wait();
    }
  }
  std::string build_profile(const fs::path&, const fs::path&) override {
    throw std::logic_error("no template in these tests");
  }
  engine::CheckReport run_check(const fs::path& docx, const fs::path&) override {
    checked = docx.string();
    check_reached.count_down();
    check_go.wait();
    if (!check_error.empty()) throw std::runtime_error(check_error);
    return {{{base::LineKind::heading1, {{"格式检查报告"}}}}, "# 格式检查报告\n"};
  }
  engine::FixStepResult run_fix_step(const fs::path&, const fs::path&,
                                     const engine::FixStepFiles&) override {
    throw std::logic_error("no fix in these tests");
  }
};

class StepRunnerTest : public dvn::testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    App& app = open();
    engines_ = std::make_shared<LatchedEngines>();
    app.set_engines(engines_);
    auto dialogs = std::make_unique<dvn::testing::ScriptedDialogs>();
    dialogs_ = dialogs.get();
    app.set_dialogs(std::move(dialogs));
    thesis_ = tmp_.path() / "论文.docx";
    base::write_file_atomic(thesis_, "not read by these engines");
    // At the check step, with the thesis chosen and no template.
    app.state().thesis_path = thesis_.string();
    app.processing().on_step_done(0, StepMode::profile);
    settle();
  }

  App& app() { return *app_; }
  // Serves the window until `latch` is reached.
  void serve_until_reached(std::latch& latch) {
    std::atomic<bool> reached{false};
    std::thread watcher([&] {
      latch.wait();
      reached = true;
    });
    const bool ok = serve_until(reached);
    if (!ok) latch.count_down();  // release the watcher; the test fails below
    watcher.join();
    ASSERT_TRUE(ok) << "the worker never got there";
  }
  // Serves the window until the step no longer runs.
  void serve_until_idle() {
    for (int i = 0; i < 2000 && app().state().running; ++i) {
      tk().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    settle();
    ASSERT_FALSE(app().state().running);
  }
  std::string progress_manager() {
    return call({"winfo", "manager", app().processing().widgets().progress});
  }

  testing::TempDir tmp_;
  testing::ScopedTmpdir tmpdir_{tmp_.path()};
  fs::path thesis_;
  std::shared_ptr<LatchedEngines> engines_;
  dvn::testing::ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(StepRunnerTest, NoThesisOrAMissingOneStartsNothing) {
  const std::string gone = thesis_.string() + ".gone";
  for (const std::string& path : {std::string(), std::string("  "), gone}) {
    SCOPED_TRACE(path);
    app().state().thesis_path = path;
    dvn::testing::BoxAnswerer boxes(tk());
    app().steps().run_step();
    ASSERT_EQ(boxes.seen.size(), 1u);
    if (path == gone) {
      // Chosen, then moved: said as that, not as never chosen.
      EXPECT_EQ(boxes.seen[0].title, "处理出错");
      EXPECT_EQ(boxes.seen[0].text,
                base::error_sentence(base::ErrorKind::missing_file,
                                     base::path_utf8(fs::path(gone).filename())) +
                    "\n\n详情：文件不存在：" + gone);
    } else {
      EXPECT_EQ(boxes.seen[0].title, "缺少输入");
      EXPECT_EQ(boxes.seen[0].text, "请先选择“待处理论文”。");
    }
    EXPECT_FALSE(app().state().running);
  }
  settle();
  EXPECT_EQ(progress_manager(), "");
  EXPECT_EQ(engines_->cleanups, 0);
}

TEST_F(StepRunnerTest, OneStepAtATimeUntilItsFoldersAreGoneThenTheOutcomeWithRunningFalse) {
  bool running_at_save = true;
  dialogs_->on_ask = [&] { running_at_save = app().state().running; };
  dialogs_->answers = {std::nullopt};  // the check report is not saved
  {
    dvn::testing::BoxAnswerer boxes(tk());
    app().steps().run_step();
    // A second press before the running look is drawn.
    app().steps().run_step();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "正在处理");
    EXPECT_EQ(boxes.seen[0].text, "上一步还在处理中，请稍候…");
    settle();
    EXPECT_EQ(progress_manager(), "pack");
    EXPECT_EQ(cget(app().processing().widgets().next_btn, "-state"), "disabled");
    EXPECT_EQ(cget(app().file_card().widgets().manual_btn, "-state"), "disabled");
    EXPECT_EQ(call({"set", app().processing().status_var()}), "正在检查论文格式…");
    serve_until_reached(engines_->check_reached);
    settle();
    tk::save_window_png(tk(), ".", shot("step_running.png"));

    app().steps().run_step();
    ASSERT_EQ(boxes.seen.size(), 2u);

    // The diagnosis is done, the clean-up still runs: still one step.
    engines_->check_go.count_down();
    serve_until_reached(engines_->cleanup_reached);
    settle();
    EXPECT_TRUE(app().state().running);
    EXPECT_TRUE(dialogs_->asked.empty());
    app().steps().run_step();
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[2].title, "正在处理");
  }
  engines_->cleanup_go.count_down();
  serve_until_idle();

  ASSERT_EQ(dialogs_->asked.size(), 1u);
  EXPECT_FALSE(running_at_save);
  EXPECT_EQ(engines_->cleanups, 1);
  EXPECT_EQ(app().state().step_index, 2);
  EXPECT_EQ(progress_manager(), "");
  EXPECT_EQ(cget(app().processing().widgets().next_btn, "-state"), "normal");
  EXPECT_EQ(cget(app().file_card().widgets().manual_btn, "-state"), "normal");
  EXPECT_EQ(cget(app().processing().widgets().prev_btn, "-state"), "normal");
  EXPECT_EQ(app().state().msgs.back(), "客户未选择保存位置，检查报告未落盘");
}

// The thesis changed while the check runs: no chooser, radio button or
// strip button takes a click, a call that comes anyway changes nothing, the
// report is of the thesis the check started with; once the check has
// ended, another thesis takes the wizard back to the check.
TEST_F(StepRunnerTest, TheInputsOfARunningStepCannotChangeAndItsReportIsOfItsOwnThesis) {
  const std::string other = (tmp_.path() / "另一篇.docx").string();
  base::write_file_atomic(other, "not read by these engines");
  engines_->cleanup_go.count_down();
  const FileCardWidgets& card = app().file_card().widgets();
  const ProcessingWidgets& steps = app().processing().widgets();
  app().steps().run_step();
  serve_until_reached(engines_->check_reached);
  settle();
  for (const std::string& control : card.inputs) {
    SCOPED_TRACE(control);
    EXPECT_EQ(cget(control, "-state"), "disabled");
  }
  EXPECT_EQ(cget(steps.prev_btn, "-state"), "disabled") << "上一步 looks enabled";
  dialogs_->answers = {other, other};
  call({card.inputs.at(0), "invoke"});  // disabled: nothing
  app().file_card().pick_input();       // a call that came anyway
  app().file_card().pick_template();
  call({"set", app().file_card().input_mode_var(), "manual"});
  app().file_card().choose_input_mode();
  EXPECT_TRUE(dialogs_->asked.empty());
  EXPECT_EQ(app().state().thesis_path, thesis_.string());
  EXPECT_EQ(app().state().input_mode, "template");

  dialogs_->answers = {(tmp_.path() / "报告.docx").string()};
  dvn::testing::BoxAnswerer boxes(tk());  // the result dialog
  engines_->check_go.count_down();
  serve_until_idle();
  EXPECT_EQ(engines_->checked, thesis_.string());
  ASSERT_EQ(dialogs_->asked.size(), 1u);
  EXPECT_EQ(dialogs_->asked[0].initial_file, "论文_格式检查报告.docx");
  EXPECT_EQ(app().state().step_index, 2);
  for (const std::string& control : card.inputs) {
    SCOPED_TRACE(control);
    EXPECT_EQ(cget(control, "-state"), "normal");
  }
  // The bar tells the wizard goes on; "可再处理一篇" only after the export.
  EXPECT_EQ(cget(app().frame().status_bar().right, "-text"), "请继续下一步");

  dialogs_->answers = {other};
  call({card.inputs.at(0), "invoke"});
  settle();
  EXPECT_EQ(app().state().thesis_path, other);
  EXPECT_EQ(app().state().step_index, 1) << "the fix would correct a thesis never checked";
  EXPECT_EQ(cget(steps.next_btn, "-text"), "② 开始检查");
  EXPECT_EQ(cget(steps.step_circle[1], "-text"), "2");
  EXPECT_EQ(call({"set", app().processing().status_var()}), "论文已更换，请重新检查");
}

TEST_F(StepRunnerTest, AFailedStepLogsOneErrorShowsItsTextAndLeavesTheWindowIdle) {
  engines_->check_error = "诊断失败：文档已损坏";
  engines_->check_go.count_down();
  engines_->cleanup_go.count_down();
  dvn::testing::BoxAnswerer boxes(tk());
  app().steps().run_step();
  serve_until_idle();

  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].title, "处理出错");
  // The Chinese sentence naming the thesis first, the error's own text after it.
  const std::string text =
      base::error_sentence(base::ErrorKind::other, "论文.docx") + "\n\n详情：诊断失败：文档已损坏";
  EXPECT_EQ(boxes.seen[0].text, text);
  std::vector<std::string> errors;
  for (const std::string& m : app().state().msgs)
    if (m.starts_with("[错误] ")) errors.push_back(m);
  EXPECT_EQ(errors, std::vector<std::string>{"[错误] " + text});
  EXPECT_EQ(progress_manager(), "");
  EXPECT_EQ(cget(app().processing().widgets().next_btn, "-state"), "normal");
  EXPECT_EQ(cget(app().processing().widgets().step_circle[1], "-text"), "✕");
  EXPECT_EQ(app().state().step_index, 1);
  EXPECT_EQ(engines_->cleanups, 1);
  EXPECT_TRUE(dialogs_->asked.empty());
}

TEST_F(StepRunnerTest, TheDebugListKeepsTheLast200FromAnyThread) {
  std::thread worker([&] {
    for (int i = 1; i <= 201; ++i) app().link().debug(std::to_string(i));
  });
  worker.join();
  settle();
  const std::vector<std::string>& msgs = app().state().msgs;
  ASSERT_EQ(msgs.size(), 200u);
  EXPECT_EQ(msgs.front(), "2");
  EXPECT_EQ(msgs.back(), "201");
}

}  // namespace
}  // namespace dvn::gui
