// The file selection card and the inputs behind it on the test display: the
// card's rows in order, the file choosers (answered by a scripted dialog,
// and once by the toolkit's own), the switch between template and manual
// mode, the manual-form button, the loaded-profile strip with a real
// profile file, the reset, and the priority note's rounded box. Screenshots
// go to build/test/screenshots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dvn/gui/app.hpp"
#include "dvn/gui/rounded_box.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "gui/support/app_test.hpp"
#include "gui/support/scripted_dialogs.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

TEST(RoundPts, ListsTheTwelvePointsFromTheTopEdgeClockwise) {
  struct Case {
    int x1, y1, x2, y2, r;
    std::array<int, 24> points;
  };
  const Case cases[] = {
      {0, 0, 100, 40, 10, {10, 0,  90, 0,  100, 0,  100, 10, 100, 30, 100, 40,
                           90, 40, 10, 40, 0,   40, 0,   30, 0,   10, 0,   0}},
      // The note's box on a canvas 300 wide over a text 30 high.
      {1, 1, 298, 32, 10, {11,  1,  288, 1,  298, 1,  298, 11, 298, 22, 298, 32,
                           288, 32, 11,  32, 1,   32, 1,   22, 1,   11, 1,   1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x2);
    EXPECT_EQ(round_pts(c.x1, c.y1, c.x2, c.y2, c.r), c.points);
  }
}

using dvn::testing::ScriptedDialogs;

class FileCardTest : public dvn::testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    open();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs_ = dialogs.get();
    app_->set_dialogs(std::move(dialogs));
    settle();
  }

  App& app() { return *app_; }
  const FileCardWidgets& w() { return app_->file_card().widgets(); }
  const ProcessingWidgets& steps() { return app_->processing().widgets(); }
  // The card's rows that the packer shows, by their names, top to bottom
  // (the footer mark, packed at the bottom side, comes last).
  std::vector<std::string> rows() {
    std::vector<std::string> names;
    for (const std::string& s : tk::Obj(call({"pack", "slaves", kCard})).elements())
      names.push_back(s.substr(s.rfind('.') + 1));
    return names;
  }
  bool strip_shown() { return call({"winfo", "manager", w().profile_box}) == "pack"; }
  std::string strip_text() { return call({"set", w().profile_info_var}); }
  // Presses a widget's button as a click would.
  void press(const std::string& widget) {
    call({widget, "invoke"});
    settle();
  }
  // A real profile file, as step 1 leaves it in the temporary folder.
  std::string profile_file(std::string_view name = "dvn_profile_test.json") {
    const fs::path path = dir_ / name;
    dvn::testing::write_bytes(path, R"({"source": "模板"})");
    return path.string();
  }
  void card_shot(const std::string& name) { tk::save_window_png(tk(), kCard, shot(name)); }

  static constexpr const char* kCard = ".main.left.card";
  static constexpr const char* kTemplateRadio = ".main.left.card.mode.template";
  static constexpr const char* kManualRadio = ".main.left.card.mode.manual";
  static constexpr const char* kThesisButton = ".main.left.card.thesis.row.choose";
  static constexpr const char* kTemplateButton = ".main.left.card.template.row.choose";
  static constexpr const char* kClearButton = ".main.left.card.profile.clear";

  dvn::testing::TempDir dir_;
  ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(FileCardTest, AtStartTheCardShowsTemplateModeWithNothingChosen) {
  EXPECT_EQ(rows(), (std::vector<std::string>{"hdr", "thesis", "mode", "template", "tpl_info",
                                              "thesis_row", "tpl_row", "mark"}));
  struct Label {
    std::string widget, text, fg;
  };
  const std::string card = kCard;
  const Label labels[] = {
      {card + ".hdr.title", "文件选择", std::string(INK)},
      {card + ".hdr.tag", "本机离线", std::string(ACCENT)},
      {card + ".thesis.row.icon", "论", std::string(CINNABAR)},
      {card + ".thesis.row.txt.tl.title", "待处理论文", std::string(INK)},
      {card + ".thesis.row.txt.tl.mark", " 必选", std::string(CINNABAR)},
      {w().thesis_name, "Word 文档 .docx / .doc / .wps", std::string(MUTED)},
      {card + ".mode.title", "格式来源", std::string(INK)},
      {card + ".template.row.icon", "模", std::string(CINNABAR)},
      {card + ".template.row.txt.tl.title", "学校模板", std::string(INK)},
      {card + ".template.row.txt.tl.mark", " 可选", std::string(MUTED)},
      {w().template_name, "用于按学校要求检查 / 修正，更贴合要求", std::string(MUTED)},
      {w().thesis_dot, "○", std::string(MUTED)},
      {w().thesis_lbl, "未选择论文", std::string(MUTED)},
      {w().tpl_dot, "○", std::string(MUTED)},
      {w().tpl_lbl, "模板未选（可选）", std::string(MUTED)},
      {card + ".mark", "壹 · 选择", "#b8b0a0"},
      {w().manual_btn, "手动填写格式要求 ›", "#5a3d12"},
      {w().manual_status, "", "#7a4e0e"},
  };
  for (const Label& l : labels) {
    SCOPED_TRACE(l.widget);
    EXPECT_EQ(cget(l.widget, "-text"), l.text);
    EXPECT_EQ(cget(l.widget, "-foreground"), l.fg);
  }
  EXPECT_EQ(call({"set", app().file_card().input_mode_var()}), "template");
  EXPECT_EQ(cget(kThesisButton, "-text"), "选择…");
  EXPECT_EQ(cget(kThesisButton, "-style"), STYLE_GHOST);
  EXPECT_EQ(call({"winfo", "manager", w().manual_frame}), "");
  EXPECT_FALSE(strip_shown());
  EXPECT_EQ(strip_text(), "已载入模板格式");
  card_shot("file_card_start.png");
}

TEST_F(FileCardTest, TheRadioButtonsSwitchTheRowsBetweenTheTwoSources) {
  press(kManualRadio);
  EXPECT_EQ(app().state().input_mode, "manual");
  EXPECT_EQ(rows(), (std::vector<std::string>{"hdr", "thesis", "mode", "manual", "tpl_info",
                                              "thesis_row", "tpl_row", "mark"}));
  // One variable: the other button is deselected.
  EXPECT_EQ(call({"set", app().file_card().input_mode_var()}), "manual");
  EXPECT_EQ(cget(steps().next_btn, "-text"), "① 填写格式要求");
  card_shot("file_card_manual.png");

  press(kTemplateRadio);
  EXPECT_EQ(app().state().input_mode, "template");
  EXPECT_EQ(rows(), (std::vector<std::string>{"hdr", "thesis", "mode", "template", "tpl_info",
                                              "thesis_row", "tpl_row", "mark"}));
  EXPECT_EQ(cget(steps().next_btn, "-text"), "① 按通用规范继续");

  // The state's mode, applied from the code (as the restore of the
  // remembered form does), moves the radio buttons too.
  app().state().input_mode = std::string(MODE_MANUAL);
  app().file_card().set_input_mode();
  EXPECT_EQ(call({"set", app().file_card().input_mode_var()}), "manual");
}

TEST_F(FileCardTest, TheStripShowsWhileTheProfileFileExists) {
  const std::string profile = profile_file();
  app().state().profile_path = "  " + profile + "\n";  // surrounding white space is no part of it
  app().file_card().update_profile_box();
  settle();
  ASSERT_TRUE(strip_shown());
  EXPECT_EQ(strip_text(), "已载入模板格式");
  // Below the template row, above the priority note.
  EXPECT_EQ(rows(), (std::vector<std::string>{"hdr", "thesis", "mode", "template", "profile",
                                              "tpl_info", "thesis_row", "tpl_row", "mark"}));
  EXPECT_EQ(cget(kClearButton, "-text"), "清除");
  card_shot("file_card_profile_loaded.png");

  // Below the manual frame in manual mode.
  app().state().input_mode = std::string(MODE_MANUAL);
  app().file_card().set_input_mode();
  app().file_card().update_profile_box();
  EXPECT_EQ(rows(), (std::vector<std::string>{"hdr", "thesis", "mode", "manual", "profile",
                                              "tpl_info", "thesis_row", "tpl_row", "mark"}));
  EXPECT_EQ(strip_text(), "已载入模板格式");

  // The file removed: the next refresh hides the strip.
  fs::remove(profile);
  app().file_card().update_profile_box();
  EXPECT_FALSE(strip_shown());

  // A path that names a folder is no profile either.
  app().state().profile_path = dir_.path().string();
  app().file_card().update_profile_box();
  EXPECT_FALSE(strip_shown());
}

TEST_F(FileCardTest, ChoosingTheTemplateModeAgainDropsTheProfile) {
  app().state().profile_path = profile_file();
  app().file_card().update_profile_box();
  ASSERT_TRUE(strip_shown());
  press(kTemplateRadio);
  EXPECT_EQ(app().state().profile_path, "");
  EXPECT_FALSE(strip_shown());
}

TEST_F(FileCardTest, AStripNotOnScreenIsStillHiddenWhenTheProfileGoes) {
  // Shown and dropped within one handler: packed, but not yet mapped.
  app().state().profile_path = profile_file();
  app().file_card().update_profile_box();
  ASSERT_EQ(call({"winfo", "ismapped", w().profile_box}), "0");
  app().state().profile_path.clear();
  app().file_card().update_profile_box();
  settle();
  EXPECT_FALSE(strip_shown());
  EXPECT_EQ(call({"winfo", "ismapped", w().profile_box}), "0");

  app().state().profile_path = profile_file();
  app().file_card().update_profile_box();
  settle();
  ASSERT_TRUE(strip_shown());
  // Off the screen (the test display has no window manager to iconify
  // the window, so it is withdrawn), nothing of the window is viewable, but
  // the strip is still packed: a refresh that finds no profile must unpack
  // it all the same.
  call({"wm", "withdraw", "."});
  settle();
  ASSERT_EQ(call({"winfo", "viewable", w().profile_box}), "0");
  app().state().profile_path.clear();
  app().file_card().update_profile_box();
  EXPECT_FALSE(strip_shown());
  // And a profile set meanwhile is packed once, in its place.
  app().state().profile_path = profile_file();
  app().file_card().update_profile_box();
  app().file_card().update_profile_box();
  call({"wm", "deiconify", "."});
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"hdr", "thesis", "mode", "template", "profile",
                                              "tpl_info", "thesis_row", "tpl_row", "mark"}));
  EXPECT_EQ(call({"winfo", "ismapped", w().profile_box}), "1");
}

TEST_F(FileCardTest, ClearInManualModeKeepsTheFilledForm) {
  press(kManualRadio);
  // What the manual form leaves once confirmed.
  const std::string profile = profile_file("dvn_manual_profile_x.json");
  app().state().manual_filled = true;
  app().state().manual_profile_path = profile;
  app().state().profile_path = profile;
  app().file_card().refresh_manual_status();
  app().file_card().update_profile_box();
  settle();
  EXPECT_EQ(strip_text(), "已填写手动格式");
  EXPECT_EQ(cget(w().manual_btn, "-text"), "重新填写格式 ›");
  EXPECT_EQ(cget(w().manual_btn, "-background"), "#f0e7d2");
  EXPECT_EQ(cget(w().manual_btn, "-foreground"), "#6f5526");
  EXPECT_EQ(cget(w().manual_btn, "-activebackground"), "#e3dccb");
  EXPECT_EQ(cget(w().manual_status, "-text"), "✓ 已填写手动格式（点此修改）");
  card_shot("file_card_manual_filled.png");

  press(kClearButton);
  EXPECT_FALSE(strip_shown());
  EXPECT_EQ(app().state().profile_path, "");
  EXPECT_TRUE(app().state().manual_filled);
  EXPECT_EQ(app().state().manual_profile_path, profile);
  EXPECT_EQ(cget(w().manual_btn, "-text"), "重新填写格式 ›");
  EXPECT_EQ(cget(w().manual_status, "-text"), "✓ 已填写手动格式（点此修改）");

  // Template mode clears the form's state; back in manual mode the button
  // asks for the form again.
  press(kTemplateRadio);
  EXPECT_FALSE(app().state().manual_filled);
  EXPECT_EQ(app().state().manual_profile_path, "");
  press(kManualRadio);
  EXPECT_EQ(cget(w().manual_btn, "-text"), "手动填写格式要求 ›");
  EXPECT_EQ(cget(w().manual_btn, "-background"), "#e3a93b");
  EXPECT_EQ(cget(w().manual_status, "-text"), "");
}

TEST_F(FileCardTest, TheChoosersShowTheChosenFilesAndACancelChangesNothing) {
  // A name full of what Tcl would read as script, and Chinese characters.
  const std::string thesis = "/home/学生/论文 [终稿] $HOME {v2} ;x.docx";
  dialogs_->answers = {thesis, std::nullopt};
  const std::string next_before = cget(steps().next_btn, "-text");
  press(kThesisButton);
  EXPECT_EQ(app().state().thesis_path, thesis);
  EXPECT_EQ(cget(w().thesis_name, "-text"), "论文 [终稿] $HOME {v2} ;x.docx");
  EXPECT_EQ(cget(w().thesis_name, "-foreground"), INK);
  EXPECT_EQ(cget(w().thesis_dot, "-text"), "✓");
  EXPECT_EQ(cget(w().thesis_dot, "-foreground"), OKC);
  EXPECT_EQ(cget(w().thesis_lbl, "-text"), "论文已选择");
  EXPECT_EQ(cget(w().thesis_lbl, "-foreground"), INK);
  EXPECT_EQ(cget(steps().next_btn, "-text"), next_before);

  press(kThesisButton);  // cancelled
  EXPECT_EQ(app().state().thesis_path, thesis);
  EXPECT_EQ(cget(w().thesis_name, "-text"), "论文 [终稿] $HOME {v2} ;x.docx");

  ASSERT_EQ(dialogs_->asked.size(), 2u);
  EXPECT_EQ(dialogs_->asked[0].parent, ".");
  EXPECT_EQ(dialogs_->asked[0].title, "选择待处理论文");
  const std::vector<std::pair<std::string, std::string>> types = {
      {"Word 文档", "*.docx *.doc *.wps"}, {"所有文件", "*.*"}};
  EXPECT_EQ(dialogs_->asked[0].types, types);

  dialogs_->answers = {std::nullopt};
  press(kTemplateButton);
  EXPECT_EQ(app().state().template_path, "");
  EXPECT_EQ(cget(w().template_name, "-text"), TEMPLATE_NAME_START);
  EXPECT_EQ(cget(w().tpl_lbl, "-foreground"), MUTED);
  EXPECT_EQ(dialogs_->asked.back().title, "选择学校模板");
  EXPECT_EQ(dialogs_->asked.back().types, types);
}

TEST_F(FileCardTest, ANewTemplateDropsTheProfileOfTheEarlierOneAndItsFlags) {
  dialogs_->answers = {"/data/模板一.docx"};
  press(kTemplateButton);
  EXPECT_EQ(cget(steps().next_btn, "-text"), "① 提取模板要求");
  // Step 1 extracted the first template's profile, the user confirmed it.
  app().state().profile_path = profile_file();
  app().state().profile_confirmed = true;
  app().state().profile_abandoned = true;
  app().file_card().update_profile_box();

  dialogs_->answers = {"/data/模板二 [新].docx"};
  press(kTemplateButton);
  EXPECT_EQ(app().state().template_path, "/data/模板二 [新].docx");
  EXPECT_FALSE(app().state().profile_confirmed);
  EXPECT_FALSE(app().state().profile_abandoned);
  EXPECT_EQ(app().state().profile_path, "");
  EXPECT_FALSE(strip_shown());
  EXPECT_EQ(cget(w().template_name, "-text"), "模板二 [新].docx");
  EXPECT_EQ(cget(w().template_name, "-foreground"), INK);
  EXPECT_EQ(cget(w().tpl_dot, "-text"), "✓");
  EXPECT_EQ(cget(w().tpl_lbl, "-text"), "模板已选择");
  EXPECT_EQ(cget(w().tpl_lbl, "-foreground"), INK);
  dialogs_->answers = {"/home/学生/论文.docx"};
  press(kThesisButton);
  card_shot("file_card_chosen.png");
}

// Each input changed after each step: the wizard goes back to the first
// step the change affects, the timeline's circles and the status bar
// follow, and the profile of the earlier requirements goes.
TEST_F(FileCardTest, EachInputChangedAfterEachStepTakesTheWizardBack) {
  enum class Reached { profile, check, fixed, saved };
  // The wizard after `reached`, with a template and its confirmed profile.
  const auto reach = [&](Reached reached) {
    app().state().input_mode = std::string(MODE_TEMPLATE);
    app().reset_wizard();
    app().state().thesis_path = "/data/论文一.docx";
    app().state().template_path = "/data/模板一.docx";
    app().state().profile_path = profile_file();
    app().state().profile_confirmed = true;
    app().file_card().update_profile_box();
    ProcessingCard& card = app().processing();
    card.on_step_done(0, StepMode::profile);
    if (reached >= Reached::check) card.on_step_done(1, StepMode::check);
    if (reached >= Reached::fixed) {
      app().state().fix_out = FixOutput{"/tmp/dvn_fix_1/论文一_已修正.docx",
                                        std::nullopt,
                                        std::nullopt,
                                        "/data/论文一.docx",
                                        "",
                                        nullptr};
      card.on_step_done(2, StepMode::fix, "fixed");
    }
    if (reached == Reached::saved) {
      app().state().fix_phase = FixPhase::saved;
      app().frame().set_bar("done");
      card.refresh_wizard();
    }
    settle();
  };
  const auto circles = [&] {
    std::string marks;
    for (const std::string& c : steps().step_circle) marks += cget(c, "-text");
    return marks;
  };
  const auto bar = [&] {
    return cget(app().frame().status_bar().left, "-text") + " | " +
           cget(app().frame().status_bar().right, "-text");
  };
  struct Change {
    std::string_view name;
    std::function<void()> make;
    bool requirements;  // else the thesis
  };
  const Change changes[] = {
      {"thesis",
       [&] {
         dialogs_->answers = {"/data/论文二.docx"};
         press(kThesisButton);
       },
       false},
      {"template",
       [&] {
         dialogs_->answers = {"/data/模板二.docx"};
         press(kTemplateButton);
       },
       true},
      {"manual mode", [&] { press(kManualRadio); }, true},
      {"template mode again", [&] { press(kTemplateRadio); }, true},
      {"清除", [&] { press(kClearButton); }, true},
  };
  const std::string idle_bar = "就绪 · Dorvane v1.3.134 · 本机处理 | 请按步骤操作";
  for (const Reached reached : {Reached::profile, Reached::check, Reached::fixed, Reached::saved}) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::to_string(static_cast<int>(reached)) + " " + std::string(change.name));
      reach(reached);
      change.make();
      settle();
      const AppState& st = app().state();
      EXPECT_EQ(st.fix_phase, FixPhase::idle);
      EXPECT_FALSE(st.fix_out);
      if (change.requirements) {
        // Back to step 1; the earlier profile is gone with its flags.
        EXPECT_EQ(st.step_index, 0);
        EXPECT_EQ(circles(), "123");
        EXPECT_EQ(st.profile_path, "");
        EXPECT_FALSE(st.profile_confirmed);
        EXPECT_FALSE(strip_shown());
        EXPECT_EQ(bar(), idle_bar);
        EXPECT_EQ(call({"set", app().processing().status_var()}),
                  "格式要求已更改，请从第①步重新开始");
        EXPECT_EQ(cget(steps().prev_btn, "-state"), "disabled");
      } else {
        // Back to step 2 at most; the profile stays, it is the template's.
        const bool moved = reached != Reached::profile;
        EXPECT_EQ(st.step_index, 1);
        EXPECT_EQ(circles(), "✔23");
        EXPECT_EQ(cget(steps().next_btn, "-text"), "② 开始检查");
        EXPECT_NE(st.profile_path, "");
        EXPECT_TRUE(st.profile_confirmed);
        EXPECT_EQ(st.thesis_path, "/data/论文二.docx");
        if (moved) {
          EXPECT_EQ(bar(), idle_bar);
          EXPECT_EQ(call({"set", app().processing().status_var()}), "论文已更换，请重新检查");
        } else {
          EXPECT_EQ(bar(), "已完成 | 请继续下一步");
        }
      }
    }
  }
}

// While a step runs no control of the card takes a click, and a call that
// comes anyway changes nothing; afterwards they all take clicks again.
TEST_F(FileCardTest, WhileAStepRunsTheInputsAreLocked) {
  app().state().thesis_path = "/data/论文一.docx";
  app().state().template_path = "/data/模板一.docx";
  app().state().profile_path = profile_file();
  app().file_card().update_profile_box();
  app().state().running = true;
  app().steps().show_running(true);
  settle();
  for (const std::string& control : w().inputs) {
    SCOPED_TRACE(control);
    EXPECT_EQ(cget(control, "-state"), "disabled");
  }
  EXPECT_EQ(cget(steps().prev_btn, "-state"), "disabled");
  EXPECT_EQ(cget(steps().next_btn, "-state"), "disabled");
  tk::save_window_png(tk(), ".main", shot("main_window_step_running.png"));

  dialogs_->answers = {"/data/论文二.docx", "/data/模板二.docx"};
  app().file_card().pick_input();
  app().file_card().pick_template();
  app().file_card().clear_profile();
  call({"set", app().file_card().input_mode_var(), "manual"});
  app().file_card().choose_input_mode();
  EXPECT_TRUE(dialogs_->asked.empty()) << "no chooser opens";
  EXPECT_EQ(app().state().thesis_path, "/data/论文一.docx");
  EXPECT_EQ(app().state().template_path, "/data/模板一.docx");
  EXPECT_NE(app().state().profile_path, "");
  EXPECT_EQ(app().state().input_mode, "template");
  EXPECT_EQ(call({"set", app().file_card().input_mode_var()}), "template");

  app().state().running = false;
  app().steps().show_running(false);
  for (const std::string& control : w().inputs) {
    SCOPED_TRACE(control);
    EXPECT_EQ(cget(control, "-state"), "normal");
  }
}

TEST_F(FileCardTest, TheResetRestoresTheStartTextsAndKeepsTheMode) {
  dialogs_->answers = {"/home/a/论文.docx", "/home/a/模板.docx"};
  press(kThesisButton);
  press(kTemplateButton);
  app().state().profile_path = profile_file();
  app().file_card().update_profile_box();
  press(kManualRadio);
  app().reset_wizard();
  settle();
  struct Label {
    std::string widget, text;
  };
  const Label starts[] = {
      {w().thesis_name, "Word 文档 .docx / .doc / .wps"},
      {w().template_name, "用于按学校要求检查 / 修正，更贴合要求"},
      {w().thesis_dot, "○"},
      {w().thesis_lbl, "未选择论文"},
      {w().tpl_dot, "○"},
      {w().tpl_lbl, "模板未选（可选）"},
  };
  for (const Label& l : starts) {
    SCOPED_TRACE(l.widget);
    EXPECT_EQ(cget(l.widget, "-text"), l.text);
    EXPECT_EQ(cget(l.widget, "-foreground"), MUTED);
  }
  EXPECT_FALSE(strip_shown());
  EXPECT_EQ(app().state().input_mode, "manual");
  EXPECT_EQ(call({"winfo", "manager", w().manual_frame}), "pack");
  EXPECT_EQ(call({"winfo", "manager", w().template_box}), "");
}

TEST_F(FileCardTest, ThePriorityNoteSpansTheCardAndFollowsItsText) {
  const std::string canvas = w().tpl_info;
  const std::string body = canvas + ".body";
  // The rounded box as the last redraw left it.
  const auto expect_fitted = [&] {
    const int cw = winfo("width", canvas);
    const int h = winfo("reqheight", body);
    // The text frame lies 2 pixels inside the outline on every side.
    EXPECT_EQ(winfo("reqheight", canvas), h + 8);
    std::vector<std::string> expected;
    for (const int v : round_pts(1, 1, cw - 2, h + 6, 10)) expected.push_back(std::to_string(v));
    std::vector<std::string> coords;
    for (const std::string& c : tk::Obj(call({canvas, "coords", "1"})).elements())
      coords.push_back(std::to_string(static_cast<int>(std::stod(c))));
    EXPECT_EQ(coords, expected);
    EXPECT_EQ(winfo("width", body), cw - 8);
    EXPECT_EQ(winfo("x", body), 4);
    EXPECT_EQ(winfo("y", body), 4);
  };
  expect_fitted();
  // The card's width less its padding.
  EXPECT_EQ(winfo("width", canvas), winfo("width", kCard) - 2 - 28);

  // The fonts scaled down (a narrow window) and back to their base sizes.
  const int base = winfo("reqheight", canvas);
  fonts_->apply_scale(0.5);
  settle();
  const int small = winfo("reqheight", canvas);
  EXPECT_LT(small, base);
  expect_fitted();
  card_shot("file_card_small_font.png");
  fonts_->apply_scale(1.0);
  settle();
  EXPECT_EQ(winfo("reqheight", canvas), base);
  expect_fitted();

  call({"wm", "geometry", ".", "1400x880"});
  settle();
  expect_fitted();
}

TEST_F(FileCardTest, ThePriorityNoteWaitsUntilTheCanvasIsLaidOut) {
  app_.reset();
  app_.emplace(tk(), *fonts_);
  const std::string canvas = w().tpl_info;
  // Built but not laid out: one pixel wide, and a redraw leaves the
  // placeholder box as it is.
  ASSERT_LE(winfo("width", canvas), 2);
  call({"event", "generate", canvas, "<Configure>"});
  EXPECT_EQ(call({canvas, "coords", "1"}), "0.0 0.0 20.0 20.0");
  settle();
  EXPECT_EQ(tk::Obj(call({canvas, "coords", "1"})).elements().size(), 24u);
  EXPECT_EQ(winfo("reqheight", canvas), winfo("reqheight", canvas + ".body") + 8);
}

// The toolkit's own open-file dialog, answered by typing the path into its
// entry: the path comes back exactly, whatever it holds.
TEST_F(FileCardTest, TheToolkitDialogGivesBackTheChosenPathAsItIs) {
  app().set_dialogs(toolkit_file_dialogs(tk()));
  const fs::path thesis = dir_ / "论文 [终稿] $x {v2}.docx";
  dvn::testing::write_bytes(thesis, "not read here");
  std::string filter;
  tk().after(300, "", [&] {
    tk().update();
    const std::string dlg = ".__tk_filedialog";
    filter = call({dlg + ".contents.f2.menu", "cget", "-text"});
    call({dlg + ".contents.f2.ent", "delete", 0, "end"});
    call({dlg + ".contents.f2.ent", "insert", 0, thesis.string()});
    call({dlg + ".contents.f2.ok", "invoke"});
  });
  press(kThesisButton);
  EXPECT_EQ(filter, "Word 文档 (*.docx,*.doc,*.wps)");
  EXPECT_EQ(app().state().thesis_path, thesis.string());
  EXPECT_EQ(cget(w().thesis_name, "-text"), "论文 [终稿] $x {v2}.docx");

  // Cancelled: nothing changes.
  tk().after(300, "", [&] { call({".__tk_filedialog.contents.f2.cancel", "invoke"}); });
  press(kTemplateButton);
  EXPECT_EQ(app().state().template_path, "");
  EXPECT_EQ(cget(w().tpl_lbl, "-text"), "模板未选（可选）");
}

}  // namespace
}  // namespace dvn::gui
