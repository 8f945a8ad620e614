// The gate end to end with the real engines: the sample template's profile
// extracted on a worker, shown in the confirmation window, corrected there,
// and the check of the sample thesis reading the corrected value.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "dvn/base/files.hpp"
#include "dvn/base/json.hpp"
#include "dvn/engine/steps.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/app_profile_host.hpp"
#include "dvn/gui/step_engines.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "gui/support/app_test.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

class ProfileGateWindowTest : public dvn::testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    open();
  }

  testing::TempDir tmp_;
  testing::ScopedTmpdir tmpdir_{tmp_.path()};
};

TEST_F(ProfileGateWindowTest, TheCheckReadsTheCorrectionMadeInTheWindow) {
  const fs::path examples = fs::path(DVN_SOURCE_DIR) / "examples";
  const fs::path sample_template = examples / "template.docx";
  const fs::path thesis = examples / "thesis.docx";
  const std::string template_bytes = base::read_file(sample_template);
  const std::string thesis_bytes = base::read_file(thesis);
  app_->state().template_path = sample_template.string();

  // The extraction runs on the worker first; once the window is open, the
  // first-level heading size becomes 二号 and the window is confirmed.
  std::string extracted_size;
  std::function<void()> answer_when_open = [&] {
    const std::vector<std::string> open = dialogs();
    if (open.empty()) {
      tk().after(50, "", answer_when_open);
      return;
    }
    const std::optional<std::string> win = open.front();
    tk().update();
    std::string entry;
    for (const std::string& w : tk::Obj(call({"winfo", "children", *win + ".form"})).elements()) {
      if (call({"winfo", "class", w}) == "Canvas") entry = w + ".inner.f5";  // 一级标题字号
    }
    extracted_size = call({entry, "get"});
    call({entry, "delete", 0, "end"});
    call({entry, "insert", 0, "二号"});
    tk::save_window_png(tk(), *win,
                        testing::screenshot_path("profile_confirm_sample_template.png"));
    call({*win + ".bar.ok", "invoke"});
  };
  tk().after(50, "", answer_when_open);

  ProfileState state = profile_state(app_->state());
  std::optional<std::string> used;
  std::exception_ptr error;
  std::atomic<bool> done{false};
  const std::shared_ptr<StepEngines> engines = engine_layer_steps();
  AppProfileHost host(app_->link(), *engines);
  std::thread worker([&] {
    try {
      used = confirm_profile_if_needed(state, host);
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
  });
  ASSERT_TRUE(serve_until(done)) << "the worker did not finish";
  worker.join();
  engines->cleanup_conv_dirs();
  if (error) std::rethrow_exception(error);

  // The window's state took the gate's answer over.
  ASSERT_TRUE(used);
  EXPECT_EQ(*used, profile_file_path(sample_template.string()).string());
  EXPECT_EQ(app_->state().profile_path, *used);
  EXPECT_TRUE(app_->state().profile_confirmed);
  EXPECT_FALSE(app_->state().profile_abandoned);
  EXPECT_EQ(extracted_size, "15");  // 小三 in the template's comments

  const base::Json profile = base::parse_json(base::read_file(*used));
  EXPECT_EQ(profile.at("levels").at("1").at("sz"), "44");
  EXPECT_EQ(profile.at("levels").at("1").at("size"), "二号");
  EXPECT_EQ(profile.at("comment_count"), 21);

  // The check applies the corrected size, and names it as corrected.
  const std::string report = engine::check_thesis(thesis, *used).text;
  EXPECT_NE(
      report.find("一级标题 L1：样式 `Heading1` ｜ 中文字体 黑体 ｜ 英文字体 Times New Roman ｜ "
                  "字号 二号 ｜"),
      std::string::npos)
      << report;
  // The thesis's chapters show 小三; none is asked to.
  EXPECT_EQ(report.find("应为 小三"), std::string::npos) << report;
  EXPECT_NE(report.find("字号应为 二号（模板），实为 小三"), std::string::npos) << report;

  EXPECT_EQ(base::read_file(sample_template), template_bytes);
  EXPECT_EQ(base::read_file(thesis), thesis_bytes);
}

}  // namespace
}  // namespace dvn::gui
