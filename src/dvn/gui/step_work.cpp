/*
 * Carries out one wizard step on its StepContext and packs the result, or the error's text, into a
 * StepOutcome. run_step_work sends a profile step to do_profile; a check or a fix first has its
 * thesis normalised, then passes the profile gate, and only then reaches do_check or do_fix. The
 * engines read the normalised file, while output names and error texts come from the thesis as
 * chosen.
 */
#include "dvn/gui/step_work.hpp"

#include <exception>
#include <system_error>

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"
#include "dvn/engine/runner.hpp"
#include "dvn/gui/paths.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

const MessageText NO_TEMPLATE_NOTICE{
    "无需提取学校要求",
    "未选择学校模板，将按通用论文格式规范检查 / 修正。\n\n"
    "如需按学校具体要求处理，请点“上一步”回到第①步，先选择学校模板再重做。"};

// The gate before a check or a fix; a gate that gives no profile clears
// the profile in use (the loaded-profile strip goes).
std::optional<std::string> pass_gate(StepContext& ctx, ProfileHost& host) {
  std::optional<std::string> profile = confirm_profile_if_needed(ctx.profile, host);
  if (!profile) {
    ctx.profile.profile_path.clear();
    host.profile_changed(ctx.profile);
  }
  return profile;
}

}  // namespace

std::string_view running_status(StepMode mode) noexcept {
  switch (mode) {
    case StepMode::profile:
      return "正在提取学校模板要求…";
    case StepMode::check:
      return "正在检查论文格式…";
    case StepMode::fix:
      break;
  }
  // Stands after the switch so that the function returns a text on every path, even for a value
  // outside the enumerators.
  return "正在按学校要求修正论文…";
}

std::optional<MessageText> do_profile(StepContext& ctx, ProfileHost& host) {
  ProfileState& p = ctx.profile;
  if (p.input_mode == MODE_MANUAL) {
    if (!p.manual_filled || p.manual_profile_path.empty())
      return MessageText{std::string(MANUAL_UNFILLED_TITLE), std::string(MANUAL_UNFILLED_TEXT)};
    // Both fields are set before the host is told, because profile_changed is handed the whole
    // state.
    p.profile_path = p.manual_profile_path;
    p.profile_confirmed = true;
    host.profile_changed(p);
    return std::nullopt;
  }
  if (const auto t = chosen_template(p)) {
    host.debug("学校模板画像已保存：" + extract_profile(p, host, *t));
    return std::nullopt;
  }
  p.profile_path.clear();
  p.profile_confirmed = true;
  host.profile_changed(p);
  return NO_TEMPLATE_NOTICE;
}

engine::CheckReport do_check(StepContext& ctx, ProfileHost& host, const fs::path& docx,
                             const std::optional<std::string>& profile) {
  // No profile becomes an empty path, which stands for the general rules in the engines'
  // interface.
  engine::CheckReport report = ctx.engines->run_check(docx, profile.value_or(""));
  host.debug(report.text);
  return report;
}

FixOutput do_fix(StepContext& ctx, ProfileHost& host, const fs::path& docx,
                 const std::optional<std::string>& profile) {
  FixOutput out;
  out.source = ctx.thesis;
  out.template_path = ctx.profile.template_path;
  auto folder = OwnedFolder::make(FIX_DIR_PREFIX);
  out.folder = folder;
  // Built from ctx.thesis and not from docx, which may be a converted copy: for 终稿.doc the stem is
  // 终稿 inside the new folder, and the change report becomes 终稿_修改报告.docx.
  const std::string stem =
      base::path_utf8(folder->path() / base::utf8_path(file_name(base_no_ext(ctx.thesis))));
  const engine::FixStepFiles files{base::utf8_path(stem + "_已修正.docx"),
                                   base::utf8_path(stem + "_修改报告.docx"),
                                   base::utf8_path(stem + "_检查报告.docx")};
  const engine::FixStepResult done =
      ctx.engines->run_fix_step(docx, base::utf8_path(profile.value_or("")), files);
  for (const base::Notice& n : done.notices) host.debug(n.line);
  if (done.references_note) host.debug(*done.references_note);
  host.debug(done.change_list);
  out.thesis = base::path_utf8(files.copy);
  // Left unset when no report was written, so that the output names no file that is not there.
  if (done.change_report_written) out.change = base::path_utf8(files.change_report);
  if (done.check_report_written) {
    host.debug(done.check_report);
    out.check = base::path_utf8(files.check_report);
  }
  if (done.check_note) host.debug(*done.check_note);
  return out;
}

StepOutcome run_step_work(StepContext& ctx, ProfileHost& host) noexcept {
  StepOutcome out;
  out.idx = ctx.idx;
  out.mode = ctx.mode;
  out.thesis = ctx.thesis;
  out.template_path = ctx.profile.template_path;
  try {
    if (ctx.mode == StepMode::profile) {
      out.notice = do_profile(ctx, host);
    } else {
      // Comes before the gate, so a thesis that cannot be normalised ends the step before any
      // profile has to be confirmed.
      const engine::NormalizedInput input =
          ctx.engines->normalize_input(base::utf8_path(ctx.thesis));
      if (input.note && !input.note->empty()) host.debug(*input.note);
      const std::optional<std::string> profile = pass_gate(ctx, host);
      if (ctx.mode == StepMode::check) {
        out.check_report = do_check(ctx, host, input.docx, profile);
      } else {
        out.fix = do_fix(ctx, host, input.docx, profile);
      }
    }
  } catch (const std::exception& e) {
    // The file that the sentence names: the template at step 1 (a failed
    // extraction has its sentence already), the thesis after it.
    out.error = base::user_error_text(e, ctx.thesis);
    // The cast gives null for other exceptions, and fix_log then stays empty, as it does when the
    // failed attempts were not logged.
    const auto* failed = dynamic_cast<const engine::AttemptsFailed*>(&e);
    if (failed != nullptr && failed->logged()) out.fix_log = base::path_utf8(failed->log_path());
  } catch (...) {
    out.error = base::user_error_text(base::ErrorKind::other, "未知错误", ctx.thesis);
  }
  if (out.error) {
    // This function is noexcept, so an exception from host.debug that got out would end the
    // process.
    try {
      host.debug("[错误] " + *out.error);
    } catch (...) {
      // The window has gone: nobody is left to read the list.
    }
  }
  // Reached after success and failure alike, since the errors above are caught. It has to follow
  // the engines' work, because input.docx may lie in one of these folders.
  ctx.engines->cleanup_conv_dirs();
  return out;
}

}  // namespace dvn::gui
