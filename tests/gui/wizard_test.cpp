// The wizard as a model, without a display: the looks of the timeline, the
// counter, the button table for every position, the status bar, the
// transitions and the error boxes.
#include "dvn/gui/wizard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/gui/contacts.hpp"
#include "dvn/gui/theme.hpp"

namespace dvn::gui {
namespace {

// The three fields of AppState that place the wizard, grouped so that a table row can give them in
// one brace. For example, {1, FixPhase::idle, true} is the second step after a failure. The step
// index counts from zero.
struct Position {
  int step_index;
  FixPhase phase;
  bool errored;
};

// Writes just these three fields. Running, the fix output, the paths and the flags keep the values
// they had, so a test that depends on one of those sets it separately.
void put(AppState& state, const Position& p) {
  state.step_index = p.step_index;
  state.fix_phase = p.phase;
  state.errored = p.errored;
}

TEST(WizardSteps, TitlesAndDescriptionsInOrder) {
  // An assertion rather than an expectation: the lines below index up to 2, and with a shorter
  // table they would read past its end.
  ASSERT_EQ(STEP_DEFS.size(), 3u);
  EXPECT_EQ(STEP_DEFS[0].mode, StepMode::profile);
  EXPECT_EQ(STEP_DEFS[0].title, "提取学校模板要求");
  EXPECT_EQ(STEP_DEFS[0].desc, "识别字号、页边距与格式规范");
  EXPECT_EQ(STEP_DEFS[1].mode, StepMode::check);
  EXPECT_EQ(STEP_DEFS[1].title, "论文格式检查");
  EXPECT_EQ(STEP_DEFS[1].desc, "快速定位格式问题与待修正项");
  EXPECT_EQ(STEP_DEFS[2].mode, StepMode::fix);
  EXPECT_EQ(STEP_DEFS[2].title, "一键格式修正");
  EXPECT_EQ(STEP_DEFS[2].desc, "确认后生成符合规范的论文文件");
  EXPECT_EQ(mode_name(StepMode::check), "check");
}

TEST(WizardLooks, ColoursOfEachLook) {
  // The circle background is not a column because it is white for each look. The connecting line
  // differs from the shared "#e3dccb" only for the done look.
  struct Case {
    StepLook look;
    std::string_view fg, border, mark, title, line;
  };
  const Case cases[] = {
      {StepLook::done, OKC, OKC, "✔", INK, OKC},
      {StepLook::failed, ERRC, ERRC, "✕", INK, "#e3dccb"},
      {StepLook::current, ACCENT, ACCENT, "", INK, "#e3dccb"},
      {StepLook::pending, "#8b8378", "#c9c1ae", "", MUTED, "#e3dccb"},
  };
  for (const Case& c : cases) {
    // The look is traced as its number, since a failing row would otherwise not say which look it
    // belongs to.
    SCOPED_TRACE(static_cast<int>(c.look));
    const StepLookStyle& style = look_style(c.look);
    EXPECT_EQ(style.circle_bg, "#ffffff");
    EXPECT_EQ(style.circle_fg, c.fg);
    EXPECT_EQ(style.circle_border, c.border);
    EXPECT_EQ(style.mark, c.mark);
    EXPECT_EQ(style.title_fg, c.title);
    EXPECT_EQ(style.line_bg, c.line);
  }
  // A look with a mark shows the mark whatever the index. The others show the zero-based index
  // plus one, so current at index 1 reads "2" and pending at index 2 reads "3".
  EXPECT_EQ(circle_text(StepLook::done, 0), "✔");
  EXPECT_EQ(circle_text(StepLook::failed, 1), "✕");
  EXPECT_EQ(circle_text(StepLook::current, 1), "2");
  EXPECT_EQ(circle_text(StepLook::pending, 2), "3");
}

// Every position of the wizard: the looks of the three steps and the counter.
TEST(WizardLooks, TimelineAndCounterOfEveryPosition) {
  using L = StepLook;
  struct Case {
    Position at;
    std::array<L, 3> looks;
    std::string counter;
  };
  // The errored flag concerns just the step the wizard is on: {1, idle, true} still has the first
  // step done and the third pending. The phase matters to the looks on the last step, where fixed
  // and saved both turn it from current to done while the counter stays at "3 / 3".
  const Case cases[] = {
      {{0, FixPhase::idle, false}, {L::current, L::pending, L::pending}, "1 / 3"},
      {{0, FixPhase::idle, true}, {L::failed, L::pending, L::pending}, "1 / 3"},
      {{1, FixPhase::idle, false}, {L::done, L::current, L::pending}, "2 / 3"},
      {{1, FixPhase::idle, true}, {L::done, L::failed, L::pending}, "2 / 3"},
      {{2, FixPhase::idle, false}, {L::done, L::done, L::current}, "3 / 3"},
      {{2, FixPhase::idle, true}, {L::done, L::done, L::failed}, "3 / 3"},
      {{2, FixPhase::fixed, false}, {L::done, L::done, L::done}, "3 / 3"},
      {{2, FixPhase::saved, false}, {L::done, L::done, L::done}, "3 / 3"},
      // Done wins over failed on the last step once a copy exists.
      {{2, FixPhase::fixed, true}, {L::done, L::done, L::done}, "3 / 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.step_index) + " errored " + std::to_string(c.at.errored) +
                 " phase " + std::to_string(static_cast<int>(c.at.phase)));
    AppState state;
    put(state, c.at);
    const WizardDrawing drawing = draw_wizard(state);
    // The three looks are compared as one array, so a change that repairs one circle and spoils
    // its neighbour still fails the row.
    EXPECT_EQ(drawing.looks, c.looks);
    EXPECT_EQ(drawing.counter, c.counter);
  }
}

TEST(WizardButtons, TableOfEveryPositionIdleAndRunning) {
  using C = Command;
  // The expected buttons are whole ButtonSpec values: the text, the command sent, and whether the
  // button is enabled.
  struct Case {
    Position at;
    bool running;
    ButtonSpec next, back;
  };
  // Running disables the next button in each row where it was enabled, but the back button follows
  // the phase. At idle on steps two and three it is disabled while running; at fixed it stays
  // enabled, and at saved it has become the restart command, also enabled. In the saved phase the
  // next button is a disabled label with the command unchanged, so running alters nothing there.
  const Case cases[] = {
      {{0, FixPhase::idle, false},
       false,
       {"① 按通用规范继续", C::run_step, true},
       {"上一步", C::go_prev, false}},
      {{0, FixPhase::idle, false},
       true,
       {"① 按通用规范继续", C::run_step, false},
       {"上一步", C::go_prev, false}},
      {{1, FixPhase::idle, false},
       false,
       {"② 开始检查", C::run_step, true},
       {"上一步", C::go_prev, true}},
      {{1, FixPhase::idle, true},
       true,
       {"② 开始检查", C::run_step, false},
       {"上一步", C::go_prev, false}},
      {{2, FixPhase::idle, false},
       false,
       {"一键修正", C::run_step, true},
       {"上一步", C::go_prev, true}},
      {{2, FixPhase::idle, false},
       true,
       {"一键修正", C::run_step, false},
       {"上一步", C::go_prev, false}},
      {{2, FixPhase::fixed, false},
       false,
       {"保存修正后论文", C::export_fix, true},
       {"上一步", C::go_prev, true}},
      {{2, FixPhase::fixed, false},
       true,
       {"保存修正后论文", C::export_fix, false},
       {"上一步", C::go_prev, true}},
      {{2, FixPhase::saved, false},
       false,
       {"完成", C::unchanged, false},
       {"再处理一篇", C::reset_wizard, true}},
      {{2, FixPhase::saved, false},
       true,
       {"完成", C::unchanged, false},
       {"再处理一篇", C::reset_wizard, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.next.text) + (c.running ? " running" : " idle"));
    // A fresh state for each row keeps one row's values out of the next. It also leaves the
    // template path and input mode at their defaults, which is why the first step offers the
    // general rules in this table.
    AppState state;
    put(state, c.at);
    state.running = c.running;
    const ButtonRow row = button_row(state);
    // Compared field by field, so a failure tells a wrong label from a wrong command or a wrong
    // enabled state.
    EXPECT_EQ(row.next.text, c.next.text);
    EXPECT_EQ(row.next.command, c.next.command);
    EXPECT_EQ(row.next.enabled, c.next.enabled);
    EXPECT_EQ(row.back.text, c.back.text);
    EXPECT_EQ(row.back.command, c.back.command);
    EXPECT_EQ(row.back.enabled, c.back.enabled);
  }
}

TEST(WizardButtons, StepOneTextFollowsTheSourceOfTheRequirements) {
  struct Case {
    std::string mode;
    bool filled;
    std::string template_path;
    std::string_view text;
  };
  // Each mode looks at one source. In template mode the text depends on whether the path holds
  // more than blanks, and a filled form changes nothing. In manual mode it depends on the filled
  // flag alone.
  const Case cases[] = {
      {"template", false, "", "① 按通用规范继续"},
      {"template", false, " \t\u3000", "① 按通用规范继续"},  // blanks only, the ideographic one too
      {"template", false, "D:\\学校\\模板.docx", "① 提取模板要求"},
      {"template", true, "", "① 按通用规范继续"},
      {"manual", true, "", "① 使用手动格式"},
      {"manual", false, "", "① 填写格式要求"},
      {"manual", false, "模板.docx",
       "① 填写格式要求"},                          // the template does not count in manual mode
      {"", false, "模板.docx", "① 提取模板要求"},  // any other mode is template mode
  };
  for (const Case& c : cases) {
    // The brackets make a path of blanks visible in the trace and tell it from an empty one.
    SCOPED_TRACE(c.mode + " [" + c.template_path + "]");
    AppState state;
    state.input_mode = c.mode;
    state.manual_filled = c.filled;
    state.template_path = c.template_path;
    EXPECT_EQ(step1_next_text(state), c.text);
    // The row must carry the same text as the function that chooses it, so the label on the button
    // cannot drift from the rule tested above.
    EXPECT_EQ(button_row(state).next.text, c.text);
  }
}

TEST(WizardBar, FourStatesAndAnyOther) {
  const std::string idle = "就绪 · Dorvane v1.3.134 · 本机处理";
  struct Case {
    std::string state;
    // The optional keeps "no hint" apart from an empty hint. Both are tried with "running", and
    // both must fall back to the same default text.
    std::optional<std::string_view> hint;
    std::string left, right;
    std::string_view colour;
  };
  // The hint counts only while running: the row with "ignored" gives the same bar as the idle row
  // without a hint. An unknown state such as "paused" borrows both idle texts but takes the muted
  // colour, so it can still be told from a real idle.
  const Case cases[] = {
      {"idle", std::nullopt, idle, "请按步骤操作", OKC},
      {"idle", "ignored", idle, "请按步骤操作", OKC},
      {"running", "论文格式检查", "处理中…", "论文格式检查", RUN},
      {"running", "", "处理中…", "正在处理", RUN},
      {"running", std::nullopt, "处理中…", "正在处理", RUN},
      {"done", std::nullopt, "已完成", "可再处理一篇", OKC},
      {"step_done", std::nullopt, "已完成", "请继续下一步", OKC},
      {"fixed", std::nullopt, "已修正", "待保存", OKC},
      {"unsaved", std::nullopt, "已检查", "报告未保存", MUTED},
      {"error", std::nullopt, "出错", "请重试或联系客服", ERRC},
      {"paused", std::nullopt, idle, "请按步骤操作", MUTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const BarLook look = bar_look(c.state, c.hint);
    EXPECT_EQ(look.left, c.left);
    EXPECT_EQ(look.right, c.right);
    EXPECT_EQ(look.colour, c.colour);
  }
}

// The road through all three steps and back, with the status line of each
// transition.
TEST(WizardTransitions, ThroughTheThreeStepsAndStartOver) {
  // The fields set here are those the reset at the end either clears or keeps. They are given
  // values first, because an expectation on a field that was never set would pass even if the
  // reset did not touch it.
  AppState state;
  state.thesis_path = "D:\\论文\\终稿.docx";
  state.template_path = "D:\\学校\\模板.docx";
  state.profile_path = "/tmp/dvn_profile_x.json";
  state.input_mode = "manual";
  state.manual_form_values = base::Json{{"1_size", "小二"}};
  state.manual_remember = true;
  state.manual_filled = true;
  state.manual_profile_path = "/tmp/dvn_manual_profile_x.json";

  // Finishing the first step moves the index from 0 to 1, which alone makes the first circle done
  // and enables the way back.
  StatusLine status = finish_step(state, 0, StepMode::profile);
  EXPECT_EQ(status.text, "已完成");
  EXPECT_EQ(status.colour, OKC);
  EXPECT_EQ(state.step_index, 1);
  EXPECT_EQ(counter_text(state), "2 / 3");
  EXPECT_EQ(step_look(state, 0), StepLook::done);
  EXPECT_TRUE(button_row(state).back.enabled);

  // Gives the reset below a saved report to clear. The transition that follows does not need it.
  state.check_report_saved = "D:\\论文\\终稿_格式检查报告.docx";
  // Finishing the check moves on to the last step with the phase at idle, so the fix itself is
  // offered next and not the saving.
  finish_step(state, 1, StepMode::check);
  EXPECT_EQ(state.step_index, 2);
  EXPECT_EQ(state.fix_phase, FixPhase::idle);

  // The output is stored before the transition. There is no fourth step to move to, so finishing
  // the fix leaves the index at 2 and changes the phase to fixed, which turns the next button into
  // the saving one.
  state.fix_out = FixOutput{
      "/tmp/dvn_fix_1/终稿_已修正.docx", std::nullopt, std::nullopt, "终稿.docx", "", nullptr};
  status = finish_step(state, 2, StepMode::fix);
  EXPECT_EQ(status.text, "修正完成，请点击「保存修正后论文」");
  EXPECT_EQ(status.colour, OKC);
  EXPECT_EQ(state.step_index, 2);
  EXPECT_EQ(state.fix_phase, FixPhase::fixed);
  EXPECT_EQ(counter_text(state), "3 / 3");
  EXPECT_EQ(button_row(state).next.text, "保存修正后论文");

  // The phase and the saved path are set by hand here, so that the reset starts from the furthest
  // position the wizard reaches.
  state.fix_phase = FixPhase::saved;  // the export
  state.fix_saved = {"D:\\论文\\定稿.docx"};
  state.profile_confirmed = true;
  reset_choices(state);
  EXPECT_EQ(state.step_index, 0);
  EXPECT_EQ(state.fix_phase, FixPhase::idle);
  EXPECT_FALSE(state.errored);
  EXPECT_FALSE(state.profile_confirmed);
  EXPECT_FALSE(state.profile_abandoned);
  EXPECT_FALSE(state.check_report_saved);
  EXPECT_TRUE(state.fix_saved.empty());
  EXPECT_FALSE(state.fix_out);
  EXPECT_EQ(state.thesis_path, "");
  EXPECT_EQ(state.template_path, "");
  EXPECT_EQ(state.profile_path, "");
  // The filled flag goes although the form's values stay. That is why the last expectation of this
  // test wants the button to ask for the form again, and not to offer the manual format as ready.
  EXPECT_FALSE(state.manual_filled);
  EXPECT_EQ(state.manual_profile_path, "");
  // The source of the requirements and the form's values stay.
  EXPECT_EQ(state.input_mode, "manual");
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // comma inside them would split the macro's arguments.
  EXPECT_EQ(state.manual_form_values, (base::Json{{"1_size", "小二"}}));
  EXPECT_TRUE(state.manual_remember);
  EXPECT_EQ(counter_text(state), "1 / 3");
  EXPECT_EQ(button_row(state).next.text, "① 填写格式要求");
}

// Every position against each kind of change: the wizard goes back to the
// first step the change affects, the corrected copy goes, and the status
// line says so only when something was dropped.
TEST(WizardTransitions, AChangedInputTakesTheWizardBackToTheFirstStepItAffects) {
  // An empty status means the change dropped nothing worth telling. It is separate from the
  // errored column, since a failure can be cleared without a message.
  struct Case {
    Position from;
    InputChange change;
    int step;
    bool errored;
    std::optional<std::string_view> status;
  };
  constexpr std::string_view THESIS = "论文已更换，请重新检查";
  constexpr std::string_view REQUIREMENTS = "格式要求已更改，请从第①步重新开始";
  // A changed thesis sends the wizard to step index 1 at most, and changed requirements send it to
  // 0. From {1, idle, true} a new thesis keeps the index at 1 and clears the failure silently;
  // from {2, idle, false} it goes back to 1 and reports, as the finished check no longer applies.
  const Case cases[] = {
      {{0, FixPhase::idle, false}, InputChange::thesis, 0, false, std::nullopt},
      // A failed extraction is no matter of the thesis.
      {{0, FixPhase::idle, true}, InputChange::thesis, 0, true, std::nullopt},
      {{1, FixPhase::idle, true}, InputChange::thesis, 1, false, std::nullopt},
      {{2, FixPhase::idle, false}, InputChange::thesis, 1, false, THESIS},
      {{2, FixPhase::fixed, false}, InputChange::thesis, 1, false, THESIS},
      {{2, FixPhase::saved, false}, InputChange::thesis, 1, false, THESIS},
      {{0, FixPhase::idle, true}, InputChange::requirements, 0, false, std::nullopt},
      {{1, FixPhase::idle, false}, InputChange::requirements, 0, false, REQUIREMENTS},
      {{2, FixPhase::idle, true}, InputChange::requirements, 0, false, REQUIREMENTS},
      {{2, FixPhase::fixed, false}, InputChange::requirements, 0, false, REQUIREMENTS},
      {{2, FixPhase::saved, false}, InputChange::requirements, 0, false, REQUIREMENTS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.step_index) + " " +
                 std::to_string(static_cast<int>(c.from.phase)) + " " +
                 std::to_string(static_cast<int>(c.change)));
    AppState state;
    put(state, c.from);
    // A corrected copy is only set up for the phases that imply one. In those rows the
    // expectations below prove that it was cleared; in the idle rows they show that none appeared.
    if (c.from.phase != FixPhase::idle) {
      state.fix_out = FixOutput{
          "/tmp/dvn_fix_1/终稿_已修正.docx", std::nullopt, std::nullopt, "终稿.docx", "", nullptr};
      state.fix_saved = {"D:\\论文\\定稿.docx"};
    }
    state.profile_path = "/tmp/dvn_profile_x.json";
    state.profile_confirmed = true;
    const auto status = follow_input_change(state, c.change);
    EXPECT_EQ(state.step_index, c.step);
    EXPECT_EQ(state.errored, c.errored);
    EXPECT_EQ(state.fix_phase, FixPhase::idle);
    EXPECT_FALSE(state.fix_out);
    EXPECT_TRUE(state.fix_saved.empty());
    // Must stop the test on a mismatch, because the block below dereferences the expected status
    // whenever the actual one is present.
    ASSERT_EQ(status.has_value(), c.status.has_value());
    if (status) {
      EXPECT_EQ(status->text, *c.status);
      EXPECT_EQ(status->colour, MUTED);
    }
    // The profile and its flags are the caller's.
    EXPECT_EQ(state.profile_path, "/tmp/dvn_profile_x.json");
    EXPECT_TRUE(state.profile_confirmed);
    // The steps' circles: nothing before the step the wizard is on is done
    // of the dropped results, and the last step is no longer done.
    EXPECT_NE(step_look(state, 2), StepLook::done);
  }
}

TEST(WizardTransitions, FailedStepsKeepTheirStep) {
  AppState state;
  state.step_index = 1;
  // The failure keeps the index and marks the current step, so the same button is offered for
  // another try.
  StatusLine status = fail_step(state, StepMode::check);
  EXPECT_EQ(status.text, "未能完成，请查看提示");
  EXPECT_EQ(status.colour, ERRC);
  EXPECT_EQ(state.step_index, 1);
  EXPECT_EQ(step_look(state, 1), StepLook::failed);
  EXPECT_EQ(button_row(state).next.text, "② 开始检查");

  // A failed fix returns the third step to "idle", offering the fix again.
  state.step_index = 2;
  // Cleared by hand so that the failed look expected below can only come from the second call, not
  // from the failed check.
  state.errored = false;
  // Starting from fixed makes the return to idle visible. It also matters for the look: a last
  // step in the fixed phase shows as done even when errored, which would hide the failure.
  state.fix_phase = FixPhase::fixed;
  fail_step(state, StepMode::fix);
  EXPECT_EQ(state.fix_phase, FixPhase::idle);
  EXPECT_EQ(step_look(state, 2), StepLook::failed);
  EXPECT_EQ(button_row(state).next.text, "一键修正");
}

TEST(WizardTransitions, Back) {
  // The flag for moving is given separately from the target position because it decides whether a
  // status line is returned. A refused step back returns none and leaves the position as it was.
  struct Case {
    std::string label;
    Position from;
    bool running;
    bool moves;
    Position to;
  };
  // From a fixed or saved last step, going back only returns the phase to idle: {2, fixed} becomes
  // {2, idle}, and a second step back would be needed to reach index 1. A move clears the failure,
  // while a refusal on the first step keeps it.
  const Case cases[] = {
      {"step 1", {0, FixPhase::idle, false}, false, false, {0, FixPhase::idle, false}},
      {"step 1 failed", {0, FixPhase::idle, true}, false, false, {0, FixPhase::idle, true}},
      {"running", {1, FixPhase::idle, false}, true, false, {1, FixPhase::idle, false}},
      {"step 2", {1, FixPhase::idle, true}, false, true, {0, FixPhase::idle, false}},
      {"step 3 idle", {2, FixPhase::idle, true}, false, true, {1, FixPhase::idle, false}},
      {"step 3 fixed", {2, FixPhase::fixed, true}, false, true, {2, FixPhase::idle, false}},
      {"step 3 saved", {2, FixPhase::saved, false}, false, true, {2, FixPhase::idle, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AppState state;
    put(state, c.from);
    state.running = c.running;
    // Both flags start as true so that clearing shows. The abandoned flag falls only when the
    // index changes, for example from 2 to 1 but not from fixed to idle on the last step; the
    // confirmed flag stays in each row.
    state.profile_abandoned = true;
    state.profile_confirmed = true;
    // Set in each row, even the idle ones, because going back must keep the corrected copy. This
    // differs from a changed input, which drops it.
    state.fix_out = FixOutput{
        "/tmp/dvn_fix_1/a_已修正.docx", std::nullopt, std::nullopt, "a.docx", "", nullptr};
    state.thesis_path = "a.docx";
    const auto status = step_back(state);
    ASSERT_EQ(status.has_value(), c.moves);
    if (status) {
      EXPECT_EQ(status->text, "请按步骤操作");
      EXPECT_EQ(status->colour, MUTED);
    }
    EXPECT_EQ(state.step_index, c.to.step_index);
    EXPECT_EQ(state.fix_phase, c.to.phase);
    EXPECT_EQ(state.errored, c.to.errored);
    // Only a step back to an earlier step asks about the profile again.
    EXPECT_EQ(state.profile_abandoned, !(c.moves && c.from.step_index != c.to.step_index));
    EXPECT_TRUE(state.profile_confirmed);
    EXPECT_TRUE(state.fix_out);
    EXPECT_EQ(state.thesis_path, "a.docx");
  }
}

TEST(WizardErrorBox, ProfileAndCheckShowTheTextAloneTheFixNamesTheLogWhenWritten) {
  // The log path is passed for these modes too, and the expected message leaves it out: the error
  // text stands alone.
  for (const StepMode mode : {StepMode::profile, StepMode::check}) {
    const MessageText box =
        step_error_box(mode, "文件不存在：D:\\a.docx", "/tmp/x/dvn_fix_error.log");
    EXPECT_EQ(box.title, "处理出错");
    EXPECT_EQ(box.message, "文件不存在：D:\\a.docx");
  }
  // For the fix, the same arguments give a longer box with the error text embedded in it and the
  // log path after it. Without a path, the paragraph about the log disappears and the closing
  // request no longer mentions the file.
  const MessageText box = step_error_box(StepMode::fix, "boom", "/tmp/x/dvn_fix_error.log");
  EXPECT_EQ(box.title, "一键修正失败");
  EXPECT_EQ(box.message,
            "一键修正未能完成，论文原文件未被改动。\n\n错误信息：\nboom\n\n完整报错已记录到：\n"
            "/tmp/x/dvn_fix_error.log\n\n请把这段信息与该日志文件发给客服，以便定位原因。"
            "\n\n遇到问题？看帮助或关注公众号【Quennick】留言。");
  // No block in the log (the folder failed, or the log could not be
  // written): the box sends the user to no log.
  EXPECT_EQ(
      step_error_box(StepMode::fix, "boom", std::nullopt).message,
      "一键修正未能完成，论文原文件未被改动。\n\n错误信息：\nboom\n\n"
      "请把这段信息发给客服，以便定位原因。\n\n遇到问题？看帮助或关注公众号【Quennick】留言。");
}

}  // namespace
}  // namespace dvn::gui
