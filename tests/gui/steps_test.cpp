// The step bodies with the real engine layer and scripted dialogs: the
// profile step and the gate's own extraction ending on their error path,
// the profile that the gate answers being the one the check uses, the
// check report's default name (after a legacy thesis too), its save
// dialog refusing the thesis and the template, cancelled saves, and the
// fix step's temporary folder, export, companions and clean-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/soft_fail.hpp"
#include "dvn/engine/input.hpp"
#include "dvn/gui/app.hpp"
#include "dvn/gui/profile_gate.hpp"
#include "dvn/gui/step_engines.hpp"
#include "gui/support/app_test.hpp"
#include "gui/support/box_answerer.hpp"
#include "gui/support/scripted_dialogs.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

// The engine layer of the program, with the profile of every diagnosis and
// fix kept.
class RecordingEngines : public StepEngines {
 public:
  std::shared_ptr<StepEngines> real = engine_layer_steps();

  std::vector<std::string> check_profiles() {
    const std::lock_guard lock(mutex_);
    return check_profiles_;
  }

  engine::NormalizedInput normalize_input(const fs::path& path) override {
    return real->normalize_input(path);
  }
  void cleanup_conv_dirs() noexcept override { real->cleanup_conv_dirs(); }
  std::string build_profile(const fs::path& docx, const fs::path& out_json) override {
    return real->build_profile(docx, out_json);
  }
  engine::CheckReport run_check(const fs::path& docx, const fs::path& profile) override {
    {
      const std::lock_guard lock(mutex_);
      check_profiles_.push_back(profile.string());
    }
    return real->run_check(docx, profile);
  }
  engine::FixStepResult run_fix_step(const fs::path& src, const fs::path& profile,
                                     const engine::FixStepFiles& files) override {
    {
      const std::lock_guard lock(mutex_);
      check_profiles_.push_back(profile.string());
    }
    engine::FixStepResult done = real->run_fix_step(src, profile, files);
    if (notice) done.notices.push_back(*notice);
    return done;
  }
  // A notice that the fix step says besides its own (set before a step).
  std::optional<base::Notice> notice;

 private:
  std::mutex mutex_;
  std::vector<std::string> check_profiles_;
};

const fs::path EXAMPLES = fs::path(DVN_SOURCE_DIR) / "examples";

class StepsTest : public dvn::testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    App& app = open();
    engines_ = std::make_shared<RecordingEngines>();
    app.set_engines(engines_);
    auto dialogs = std::make_unique<dvn::testing::ScriptedDialogs>();
    dialogs_ = dialogs.get();
    app.set_dialogs(std::move(dialogs));
    fs::create_directories(docs_);
  }

  App& app() { return *app_; }
  // A copy of the sample thesis in the documents folder under `name`.
  fs::path thesis(const std::string& name) {
    const fs::path path = docs_ / name;
    fs::copy_file(EXAMPLES / "thesis.docx", path, fs::copy_options::overwrite_existing);
    app().state().thesis_path = path.string();
    return path;
  }
  // Runs the current step and serves the window until it has ended.
  void run() {
    app().steps().run_step();
    for (int i = 0; i < 12000 && app().state().running; ++i) {
      tk().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    settle();
    ASSERT_FALSE(app().state().running) << "the step did not end";
  }
  // The folders in the private temporary folder that begin
  // with `prefix`.
  std::vector<fs::path> temp_folders(std::string_view prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(base::private_temp_dir()))
      if (e.is_directory() && e.path().filename().string().starts_with(prefix))
        found.push_back(e.path());
    return found;
  }
  std::vector<std::string> errors() {
    std::vector<std::string> found;
    for (const std::string& m : app().state().msgs)
      if (m.starts_with("[错误] ")) found.push_back(m);
    return found;
  }

  testing::TempDir tmp_;
  testing::ScopedTmpdir tmpdir_{tmp_.path()};
  fs::path docs_ = tmp_.path() / "文档";
  std::shared_ptr<RecordingEngines> engines_;
  dvn::testing::ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(StepsTest, AnExtractionThatFailsEndsTheStepThroughTheErrorPath) {
  thesis("论文.docx");
  const fs::path broken = docs_ / "模板.docx";
  base::write_file_atomic(broken, "no package at all");
  app().state().template_path = broken.string();

  // In the profile step, and in the gate's own extraction before a check.
  for (const int step : {0, 1}) {
    SCOPED_TRACE(step);
    app().state().step_index = step;
    app().state().msgs.clear();
    dvn::testing::BoxAnswerer boxes(tk());
    ASSERT_NO_FATAL_FAILURE(run());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "处理出错");
    EXPECT_TRUE(boxes.seen[0].text.starts_with("未能从模板提取格式要求：")) << boxes.seen[0].text;
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "[错误] " + boxes.seen[0].text);
    EXPECT_EQ(app().state().step_index, step);
    EXPECT_EQ(
        cget(app().processing().widgets().step_circle[static_cast<std::size_t>(step)], "-text"),
        "✕");
    EXPECT_EQ(app().state().profile_path, "");
  }
  EXPECT_TRUE(engines_->check_profiles().empty());
  EXPECT_TRUE(dialogs_->asked.empty());
}

// A text file renamed to .docx: the error box leads with the Chinese
// sentence that names it, the engine's own message after it.
TEST_F(StepsTest, ARenamedTextFileGetsTheChineseSentenceInItsErrorBox) {
  const fs::path path = docs_ / "论文.docx";
  base::write_file_atomic(path, "这是一份纯文本，只是扩展名改成了 .docx。\n");
  app().state().thesis_path = path.string();
  app().state().step_index = 1;

  dvn::testing::BoxAnswerer boxes(tk());
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].title, "处理出错");
  const std::string& text = boxes.seen[0].text;
  EXPECT_EQ(text.rfind("无法读取「论文.docx」：它不是有效的 Word 文档（.docx），可能已损坏，"
                       "或是其他格式改了扩展名。请在 Word 中打开并另存为 .docx 后重试。\n\n详情：",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("ZIP"), std::string::npos) << text;  // the detail stays
  EXPECT_EQ(text.find("format_checker: "), std::string::npos) << text;
}

// After step 1 with one school's template, another template: its profile,
// not the first school's, is the one the check follows.
TEST_F(StepsTest, AnotherTemplateAfterStepOneIsTheOneTheCheckFollows) {
  thesis("论文.docx");
  const fs::path first = docs_ / "学校甲模板.docx";
  const fs::path second = docs_ / "学校乙模板.docx";
  fs::copy_file(EXAMPLES / "template.docx", first);
  fs::copy_file(EXAMPLES / "template.docx", second);
  dvn::testing::BoxAnswerer boxes(tk());
  dialogs_->answers = {first.string()};
  app().file_card().pick_template();
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_EQ(app().state().step_index, 1);
  EXPECT_EQ(app().state().profile_path, profile_file_path(first.string()).string());

  dialogs_->answers = {second.string()};
  app().file_card().pick_template();
  settle();
  EXPECT_EQ(app().state().step_index, 0);
  EXPECT_EQ(app().state().profile_path, "");
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_EQ(app().state().step_index, 1);
  const std::string profile = profile_file_path(second.string()).string();
  EXPECT_EQ(app().state().profile_path, profile);

  app().state().profile_confirmed = true;  // as the confirmation window leaves it
  dialogs_->answers = {std::nullopt};
  ASSERT_NO_FATAL_FAILURE(run());
  EXPECT_EQ(engines_->check_profiles(), std::vector<std::string>{profile});
  EXPECT_TRUE(errors().empty());
}

// A template chosen on the card and deleted afterwards: the step stops with
// the sentence that names it, and the general rules never stand in for it.
TEST_F(StepsTest, ATemplateGoneAfterItWasChosenStopsTheStepWithItsSentence) {
  thesis("论文.docx");
  const fs::path tpl = docs_ / "学校模板.docx";
  fs::copy_file(EXAMPLES / "template.docx", tpl);
  dialogs_->answers = {tpl.string()};
  app().file_card().pick_template();
  settle();
  fs::remove(tpl);
  const std::string sentence = base::error_sentence(base::ErrorKind::missing_file, "学校模板.docx");
  // In step 1, and in the gate's extraction before a check.
  for (const int step : {0, 1}) {
    SCOPED_TRACE(step);
    app().state().step_index = step;
    dvn::testing::BoxAnswerer boxes(tk());
    ASSERT_NO_FATAL_FAILURE(run());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "处理出错");
    EXPECT_EQ(boxes.seen[0].text.rfind(sentence + "\n\n详情：", 0), 0u) << boxes.seen[0].text;
    EXPECT_EQ(app().state().step_index, step);
    EXPECT_EQ(
        cget(app().processing().widgets().step_circle[static_cast<std::size_t>(step)], "-text"),
        "✕");
    EXPECT_EQ(app().state().profile_path, "");
    EXPECT_EQ(app().state().template_path, tpl.string());
  }
  EXPECT_TRUE(engines_->check_profiles().empty());
}

// A thesis moved after it was chosen is named as that, not as never chosen.
TEST_F(StepsTest, AThesisGoneAfterItWasChosenStopsTheStepWithItsSentence) {
  const fs::path path = thesis("论文.docx");
  fs::remove(path);
  const std::string sentence = base::error_sentence(base::ErrorKind::missing_file, "论文.docx");
  for (const int step : {0, 1, 2}) {
    SCOPED_TRACE(step);
    app().state().step_index = step;
    dvn::testing::BoxAnswerer boxes(tk());
    ASSERT_NO_FATAL_FAILURE(run());
    ASSERT_EQ(boxes.seen.size(), 1u);
    // The fix step's box puts its own first line before the sentence.
    const std::string& text = boxes.seen[0].text;
    EXPECT_NE(text.find(sentence + "\n\n详情："), std::string::npos) << text;
    if (step < 2) {
      EXPECT_EQ(text.rfind(sentence, 0), 0u) << text;
    }
    EXPECT_EQ(app().state().step_index, step);
    EXPECT_TRUE(app().state().errored);
  }
  // None chosen at all: still asked for.
  app().state().thesis_path = "";
  dvn::testing::BoxAnswerer boxes(tk());
  app().steps().run_step();
  settle();
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].text, "请先选择“待处理论文”。");
}

// A password-protected thesis is named as such in the window, and a check
// report saved into a folder that may not be written names the report and
// that cause, never the thesis as damaged.
TEST_F(StepsTest, AnEncryptedThesisAndAnUnwritableReportFolderAreToldAsSuch) {
  const fs::path locked_thesis = docs_ / "加密.docx";
  std::string bytes = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  bytes.resize(512, '\0');
  for (const char c : std::string_view("EncryptedPackage")) {
    bytes += c;
    bytes += '\0';
  }
  bytes.resize(4096, '\0');
  base::write_file_atomic(locked_thesis, bytes);
  app().state().thesis_path = locked_thesis.string();
  app().state().step_index = 1;
  {
    dvn::testing::BoxAnswerer boxes(tk());
    ASSERT_NO_FATAL_FAILURE(run());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text.rfind(
                  base::error_sentence(base::ErrorKind::encrypted, "加密.docx") + "\n\n详情：", 0),
              0u)
        << boxes.seen[0].text;
  }

  thesis("论文.docx");
  app().state().step_index = 1;
  const fs::path locked = tmp_.path() / "只读";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms(0555));
  dialogs_->answers = {(locked / "check.docx").string()};
  dvn::testing::BoxAnswerer boxes(tk());
  ASSERT_NO_FATAL_FAILURE(run());
  fs::permissions(locked, fs::perms(0755));
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].title, "保存失败");
  EXPECT_EQ(
      boxes.seen[0].text.rfind(
          base::error_sentence(base::ErrorKind::output_no_permission, "check.docx") + "\n\n详情：",
          0),
      0u)
      << boxes.seen[0].text;
  EXPECT_FALSE(fs::exists(locked / "check.docx"));
}

TEST_F(StepsTest, AfterClearingTheManualProfileTheCheckStillUsesIt) {
  thesis("论文.docx");
  // A filled manual form, a template that was never confirmed behind it,
  // and the loaded-profile strip cleared.
  const fs::path manual = tmp_.path() / "manual_profile.json";
  base::write_file_atomic(manual, R"({"source": "手动填写格式", "manual": true})");
  app().state().input_mode = std::string(MODE_MANUAL);
  app().state().manual_filled = true;
  app().state().manual_profile_path = manual.string();
  app().state().template_path = (EXAMPLES / "template.docx").string();
  app().state().profile_path = manual.string();
  app().file_card().clear_profile();
  app().state().step_index = 1;
  dialogs_->answers = {std::nullopt};

  dvn::testing::BoxAnswerer boxes(tk());
  ASSERT_NO_FATAL_FAILURE(run());
  EXPECT_EQ(engines_->check_profiles(), std::vector<std::string>{manual.string()});
  EXPECT_TRUE(boxes.seen.empty());  // no confirmation window, no error
  EXPECT_EQ(app().state().step_index, 2);
}

TEST_F(StepsTest, TheCheckReportOfALegacyThesisIsOfferedUnderItsNameAndNeverOverTheInputs) {
  const fs::path legacy = thesis("终稿.doc");
  const std::string bytes = base::read_file(legacy);
  const fs::path tpl = docs_ / "学校模板.docx";
  fs::copy_file(EXAMPLES / "template.docx", tpl);
  const std::string tpl_bytes = base::read_file(tpl);
  app().state().template_path = tpl.string();
  // The template's profile abandoned: the check follows the general rules.
  app().state().profile_path = "";
  app().state().profile_abandoned = true;
  app().state().step_index = 1;

  const fs::path report = tmp_.path() / "报告.docx";
  dialogs_->answers = {legacy.string(), tpl.string(), report.string()};
  std::vector<std::vector<std::string>> spawned;
  app().set_spawner([&](const std::vector<std::string>& argv) { spawned.push_back(argv); });
  dvn::testing::BoxAnswerer boxes(tk(), {"ok", "ok", "打开所在文件夹"});
  ASSERT_NO_FATAL_FAILURE(run());
  // "打开所在文件夹" hands the report's folder to the desktop's opener.
  EXPECT_EQ(spawned, (std::vector<std::vector<std::string>>{{"xdg-open", tmp_.path().string()}}));

  ASSERT_EQ(dialogs_->asked.size(), 3u);
  const auto& asked = dialogs_->asked[0];
  EXPECT_EQ(asked.title, "选择检查报告保存位置");
  EXPECT_EQ(asked.initial_file, "终稿_格式检查报告.docx");
  EXPECT_EQ(asked.initial_dir, docs_.string());
  EXPECT_EQ(asked.default_ext, ".docx");
  using Types = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(asked.types, (Types{{"Word 文档", "*.docx"}}));
  ASSERT_EQ(boxes.titles(), (std::vector<std::string>{"无法保存", "无法保存", "格式检查完成"}));
  EXPECT_EQ(boxes.seen[0].text, "不能覆盖原论文或学校模板，请另选文件名。");
  EXPECT_EQ(boxes.seen[2].text,
            "检查报告已保存至：\n" + report.string() + "\n\n如需按学校要求修正论文，请继续第③步。");
  EXPECT_EQ(base::read_file(legacy), bytes);
  EXPECT_EQ(base::read_file(tpl), tpl_bytes);
  EXPECT_TRUE(base::read_file(report).starts_with("PK"));
  EXPECT_EQ(app().state().check_report_saved, report.string());
  EXPECT_EQ(app().state().step_index, 2);
  // The conversion note went to the debug list, its folder is gone.
  EXPECT_NE(std::find(app().state().msgs.begin(), app().state().msgs.end(),
                      std::string(engine::NOTE_LIBREOFFICE)),
            app().state().msgs.end());
  EXPECT_TRUE(temp_folders("dvn_conv_").empty());

  // A second check over the same file: saved again only when the user says
  // so.
  app().state().step_index = 1;
  const std::string saved = base::read_file(report);
  dialogs_->answers = {report.string()};
  boxes.answers = {"no"};
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_EQ(boxes.seen.size(), 4u);
  EXPECT_EQ(boxes.seen[3].title, "已保存过");
  EXPECT_EQ(boxes.seen[3].text, "检查报告之前已保存过：\n报告.docx\n\n确定要再次保存（覆盖）吗？");
  EXPECT_EQ(base::read_file(report), saved);
  EXPECT_EQ(app().state().check_report_saved, report.string());
  EXPECT_EQ(app().state().step_index, 2);

  // Into another file: it replaces nothing of the earlier report, so no
  // question about overwriting.
  app().state().step_index = 1;
  const fs::path second = tmp_.path() / "再次.docx";
  dialogs_->answers = {second.string()};
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_EQ(boxes.titles().size(), 5u);
  EXPECT_EQ(boxes.titles().back(), "格式检查完成");
  EXPECT_TRUE(fs::exists(second));
  EXPECT_EQ(app().state().check_report_saved, second.string());
}

TEST_F(StepsTest, ACancelledSaveStillReachesTheThirdStep) {
  thesis("论文.docx");
  app().state().step_index = 1;
  dialogs_->answers = {std::nullopt};
  dvn::testing::BoxAnswerer boxes(tk());
  ASSERT_NO_FATAL_FAILURE(run());
  EXPECT_TRUE(boxes.seen.empty());
  EXPECT_EQ(app().state().step_index, 2);
  EXPECT_FALSE(app().state().check_report_saved);
  EXPECT_EQ(app().state().msgs.back(), "客户未选择保存位置，检查报告未落盘");
  EXPECT_EQ(cget(app().processing().widgets().next_btn, "-text"), "一键修正");
  // The status bar does not call the check done: its report is nowhere.
  EXPECT_EQ(cget(app().frame().status_bar().left, "-text"), "已检查");
  EXPECT_EQ(cget(app().frame().status_bar().right, "-text"), "报告未保存");

  // A folder that is gone opens nothing, and says where it was.
  bool spawned = false;
  app().set_spawner([&](const std::vector<std::string>&) { spawned = true; });
  app().steps().open_folder((tmp_.path() / "不在" / "报告.docx").string());
  EXPECT_FALSE(spawned);
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].title, "无法打开文件夹");
  EXPECT_EQ(boxes.seen[0].text,
            "未能打开文件管理器，请手动打开以下文件夹：\n" + (tmp_.path() / "不在").string());
  // No file manager to start: said as well.
  app().set_spawner(
      [](const std::vector<std::string>&) { throw std::runtime_error("xdg-open: not found"); });
  app().steps().open_folder((tmp_.path() / "报告.docx").string());
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_EQ(boxes.seen[1].text,
            "未能打开文件管理器，请手动打开以下文件夹：\n" + tmp_.path().string());
}

// The files in `folder`, by name.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST_F(StepsTest, ALegacyThesisIsFixedIntoItsFolderAndExportedBesideTheChosenName) {
  const fs::path legacy = thesis("终稿.doc");
  const std::string bytes = base::read_file(legacy);
  app().state().step_index = 2;
  dvn::testing::BoxAnswerer boxes(tk());
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
  ASSERT_TRUE(app().state().fix_out);
  const FixOutput fix = *app().state().fix_out;
  const fs::path folder = fs::path(fix.thesis).parent_path();
  EXPECT_EQ(folder.parent_path(), base::private_temp_dir());
  EXPECT_TRUE(folder.filename().string().starts_with("dvn_fix_")) << folder;
  EXPECT_EQ(names_in(folder), (std::set<std::string>{"终稿_已修正.docx", "终稿_修改报告.docx",
                                                     "终稿_检查报告.docx"}));
  EXPECT_EQ(fix.change, (folder / "终稿_修改报告.docx").string());
  EXPECT_EQ(fix.check, (folder / "终稿_检查报告.docx").string());
  EXPECT_EQ(cget(app().processing().widgets().next_btn, "-text"), "保存修正后论文");
  EXPECT_TRUE(temp_folders("dvn_conv_").empty());
  // Not done before the copy is where the student chose.
  EXPECT_EQ(cget(app().frame().status_bar().left, "-text"), "已修正");
  EXPECT_EQ(cget(app().frame().status_bar().right, "-text"), "待保存");

  const std::string corrected = base::read_file(fix.thesis);
  EXPECT_TRUE(corrected.starts_with("PK"));

  // A thesis chosen since does not rename the export.
  thesis("另一篇.docx");
  const fs::path out_dir = tmp_.path() / "导出";
  fs::create_directories(out_dir);
  base::write_file_atomic(out_dir / "定稿_检查报告.docx", "kept");
  const fs::path out = out_dir / "定稿.docx";
  dialogs_->answers = {legacy.string(), out.string()};
  boxes.answers = {"ok", "no"};
  boxes.shots = shot("fix_done");
  app().steps().export_fix();
  settle();

  ASSERT_EQ(dialogs_->asked.size(), 2u);
  EXPECT_EQ(dialogs_->asked[0].title, "选择修正后论文的保存位置");
  EXPECT_EQ(dialogs_->asked[0].initial_file, "终稿_已修正.docx");
  EXPECT_EQ(dialogs_->asked[0].initial_dir, docs_.string());
  ASSERT_EQ(boxes.titles(), (std::vector<std::string>{"无法保存", "文件已存在", "修正完成"}));
  EXPECT_EQ(boxes.seen[1].text, "以下文件已存在，是否覆盖？\n定稿_检查报告.docx");
  const std::string rep = (out_dir / "定稿_修改报告.docx").string();
  EXPECT_EQ(boxes.seen[2].text, "已为您保存以下文件：\n\n① 修正后论文：" + out.string() +
                                    "\n② 修改报告：" + rep +
                                    "\n③ 检查报告：（未保存：已有同名文件，未覆盖）"
                                    "\n\n全程在本机完成，原文件未改动。");
  EXPECT_EQ(base::read_file(out), corrected);
  EXPECT_TRUE(base::read_file(rep).starts_with("PK"));
  EXPECT_EQ(base::read_file(out_dir / "定稿_检查报告.docx"), "kept");
  EXPECT_EQ(app().state().fix_saved, (std::set<std::string>{out.string(), rep}));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(app().state().fix_phase, FixPhase::saved);
  EXPECT_EQ(cget(app().processing().widgets().prev_btn, "-text"), "再处理一篇");
  EXPECT_EQ(cget(app().frame().status_bar().left, "-text"), "已完成");
  EXPECT_EQ(cget(app().frame().status_bar().right, "-text"), "可再处理一篇");
  EXPECT_EQ(base::read_file(legacy), bytes);
}

// What the fix says of itself (a step it skipped) reaches the debug list.
TEST_F(StepsTest, TheFixStepsNoticesGoToTheDebugList) {
  thesis("论文.docx");
  app().state().step_index = 2;
  engines_->notice = base::Notice{base::Notice::Kind::step_skipped, "[页边距修正跳过] 页面太窄"};
  dvn::testing::BoxAnswerer boxes(tk());
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
  ASSERT_TRUE(app().state().fix_out);
  const std::vector<std::string>& msgs = app().state().msgs;
  EXPECT_NE(std::find(msgs.begin(), msgs.end(), "[页边距修正跳过] 页面太窄"), msgs.end());
}

// The thesis and its reports are exported as one unit: a report that
// cannot be written leaves no exported thesis either, and the box names it.
TEST_F(StepsTest, AnExportThatHalfFailsLeavesNothingAndNamesTheFile) {
  thesis("论文.docx");
  app().state().step_index = 2;
  dvn::testing::BoxAnswerer boxes(tk());
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_TRUE(app().state().fix_out);
  ASSERT_TRUE(app().state().fix_out->change);

  const fs::path out_dir = tmp_.path() / "导出";
  fs::create_directories(out_dir / "定稿_修改报告.docx");  // a folder where the report goes
  const fs::path out = out_dir / "定稿.docx";
  dialogs_->answers = {out.string()};
  boxes.answers = {"yes", "ok"};
  app().steps().export_fix();
  settle();
  ASSERT_EQ(boxes.titles(), (std::vector<std::string>{"文件已存在", "导出失败"}));
  EXPECT_NE(boxes.seen[1].text.find("定稿_修改报告.docx"), std::string::npos) << boxes.seen[1].text;
  EXPECT_EQ(names_in(out_dir), std::set<std::string>{"定稿_修改报告.docx"});
  EXPECT_EQ(app().state().fix_phase, FixPhase::fixed);
  EXPECT_TRUE(fs::exists(app().state().fix_out->thesis));
}

TEST_F(StepsTest, ACopyNotExportedGoesWithANewFixAResetAndTheWindow) {
  thesis("论文.docx");
  app().state().step_index = 2;
  dvn::testing::BoxAnswerer boxes(tk());
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_TRUE(app().state().fix_out);
  const fs::path first = fs::path(app().state().fix_out->thesis).parent_path();

  // Cancelled twice: the copy stays, and the dialog opens each time.
  dialogs_->answers = {std::nullopt, std::nullopt};
  app().steps().export_fix();
  app().steps().export_fix();
  settle();
  EXPECT_EQ(dialogs_->asked.size(), 2u);
  ASSERT_EQ(boxes.titles(), (std::vector<std::string>{"未导出", "未导出"}));
  EXPECT_EQ(boxes.seen[0].text,
            "未选择保存位置，本次修正结果未导出。\n如需导出，请点“上一步”回到第③步重新执行。");
  EXPECT_TRUE(fs::exists(first));
  EXPECT_EQ(app().state().fix_phase, FixPhase::fixed);

  app().processing().go_prev();
  ASSERT_NO_FATAL_FAILURE(run());
  EXPECT_FALSE(fs::exists(first));
  const fs::path second = fs::path(app().state().fix_out->thesis).parent_path();
  EXPECT_TRUE(fs::exists(second));

  app().reset_wizard();
  EXPECT_FALSE(fs::exists(second));

  thesis("论文.docx");
  app().state().step_index = 2;
  ASSERT_NO_FATAL_FAILURE(run());
  const fs::path third = fs::path(app().state().fix_out->thesis).parent_path();
  EXPECT_TRUE(fs::exists(third));
  app_.reset();
  EXPECT_FALSE(fs::exists(third));
  EXPECT_TRUE(temp_folders("dvn_fix_").empty());
}

TEST_F(StepsTest, TheFixErrorBoxNamesTheLogOnlyWhenAnAttemptWasWrittenThere) {
  const fs::path damaged = docs_ / "损坏.docx";
  base::write_file_atomic(damaged, "no package at all");
  app().state().thesis_path = damaged.string();
  app().state().step_index = 2;
  {
    dvn::testing::BoxAnswerer boxes(tk());
    ASSERT_NO_FATAL_FAILURE(run());
    ASSERT_EQ(boxes.titles(), std::vector<std::string>{"一键修正失败"});
    const std::string log = (base::private_temp_dir() / "dvn_fix_error.log").string();
    EXPECT_NE(boxes.seen[0].text.find("\n\n完整报错已记录到：\n" + log + "\n\n"), std::string::npos)
        << boxes.seen[0].text;
    EXPECT_NE(base::read_file(log).find("尝试模式: 模板（无修改报告）"), std::string::npos);
  }
  EXPECT_EQ(app().state().fix_phase, FixPhase::idle);
  EXPECT_FALSE(app().state().fix_out);
  EXPECT_TRUE(temp_folders("dvn_fix_").empty());

  // The gate's extraction fails before any attempt: no log to send.
  thesis("论文.docx");
  const fs::path broken = docs_ / "模板.docx";
  base::write_file_atomic(broken, "no package at all");
  app().state().template_path = broken.string();
  dvn::testing::BoxAnswerer boxes(tk());
  ASSERT_NO_FATAL_FAILURE(run());
  ASSERT_EQ(boxes.titles(), std::vector<std::string>{"一键修正失败"});
  EXPECT_EQ(boxes.seen[0].text.find("完整报错已记录到"), std::string::npos);
  EXPECT_TRUE(boxes.seen[0].text.starts_with(
      "一键修正未能完成，论文原文件未被改动。\n\n错误信息：\n未能从模板提取格式要求："));
  EXPECT_TRUE(
      boxes.seen[0].text.ends_with("\n\n请把这段信息发给客服，以便定位原因。\n\n遇到问题？看帮助或"
                                   "关注公众号【Quennick】留言。"));
}

}  // namespace
}  // namespace dvn::gui
