// The three steps on the sample thesis by the general rules (no template),
// as a user runs them on the test display: the profile step, the check with
// its report saved, the fix with the corrected copy exported, both outputs
// opened in LibreOffice, the thesis unchanged. A screenshot of each step
// goes to build/test/screenshots/.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "gui/support/app_test.hpp"
#include "gui/support/box_answerer.hpp"
#include "gui/support/scripted_dialogs.hpp"
#include "support/libreoffice.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_text.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

class ThreeStepsTest : public dvn::testing::AppTest {
 protected:
  // Presses the next button and serves the window until the step ended.
  void press_next() {
    call({app_->processing().widgets().next_btn, "invoke"});
    for (int i = 0; i < 24000 && app_->state().running; ++i) {
      tk().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    settle();
    ASSERT_FALSE(app_->state().running) << "the step did not end";
  }

  testing::TempDir tmp_;
  testing::ScopedTmpdir tmpdir_{tmp_.path()};
};

TEST_F(ThreeStepsTest, TheSampleThesisByTheGeneralRules) {
  App& app = open();
  auto scripted = std::make_unique<dvn::testing::ScriptedDialogs>();
  dvn::testing::ScriptedDialogs& dialogs = *scripted;
  app.set_dialogs(std::move(scripted));
  const fs::path sample = fs::path(DVN_SOURCE_DIR) / "examples" / "thesis.docx";
  const fs::path docs = tmp_.path() / "docs";
  const fs::path out = tmp_.path() / "out";
  fs::create_directories(docs);
  fs::create_directories(out);
  const fs::path thesis = docs / "论文.docx";
  fs::copy_file(sample, thesis);
  const std::string bytes = base::read_file(thesis);

  dialogs.answers = {thesis.string()};
  app.file_card().pick_input();
  dvn::testing::BoxAnswerer boxes(tk());
  boxes.shots = shot("steps_result_dialog");

  ASSERT_NO_FATAL_FAILURE(press_next());
  EXPECT_EQ(boxes.titles(), std::vector<std::string>{"无需提取学校要求"});
  EXPECT_EQ(app.state().step_index, 1);
  tk::save_window_png(tk(), ".", shot("steps_1_profile.png"));

  const fs::path report = out / "论文_格式检查报告.docx";
  dialogs.answers = {report.string()};
  ASSERT_NO_FATAL_FAILURE(press_next());
  EXPECT_EQ(dialogs.asked.back().initial_file, "论文_格式检查报告.docx");
  EXPECT_EQ(boxes.titles().back(), "格式检查完成");
  EXPECT_EQ(app.state().step_index, 2);
  tk::save_window_png(tk(), ".", shot("steps_2_check.png"));

  ASSERT_NO_FATAL_FAILURE(press_next());
  ASSERT_EQ(app.state().fix_phase, FixPhase::fixed) << boxes.seen.back().text;
  tk::save_window_png(tk(), ".", shot("steps_3_fix.png"));

  const fs::path fixed = out / "论文_已修正.docx";
  dialogs.answers = {fixed.string()};
  call({app.processing().widgets().next_btn, "invoke"});  // 保存修正后论文
  settle();
  EXPECT_EQ(boxes.titles().back(), "修正完成");
  EXPECT_EQ(app.state().fix_phase, FixPhase::saved);
  tk::save_window_png(tk(), ".", shot("steps_3_saved.png"));

  EXPECT_EQ(base::read_file(thesis), bytes);
  EXPECT_TRUE(fs::exists(out / "论文_已修正_修改报告.docx"));
  EXPECT_TRUE(fs::exists(out / "论文_已修正_检查报告.docx"));
  for (const fs::path& written : {report, fixed}) {
    SCOPED_TRACE(written.string());
    docxutils::XmlDocument odt;
    const fs::path work = tmp_.path() / ("lo_" + written.stem().string());
    fs::create_directories(work);
    ASSERT_NO_FATAL_FAILURE(dvn::testing::convert_to_fodt(work, written, odt));
    EXPECT_FALSE(dvn::testing::all_text(odt.root()).empty());
  }
}

}  // namespace
}  // namespace dvn::gui
