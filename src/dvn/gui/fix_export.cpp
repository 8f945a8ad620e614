// The export of the corrected thesis: where it goes, its reports copied
// beside it, the temporary folder removed, and the result dialog.
#include "dvn/gui/step_runner.hpp"

#include <filesystem>
#include <set>
#include <system_error>

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/output_unit.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"
#include "dvn/gui/contacts.hpp"
#include "dvn/gui/paths.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view NOT_MADE = "（本次未生成，可点“再处理一篇”重试）";
constexpr std::string_view KEPT = "（未保存：已有同名文件，未覆盖）";

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// Stages a copy of `from` for `to` in `unit`: `to` is replaced only when
// the unit is put in place.
void stage_copy(base::OutputUnit& unit, const std::string& from, const std::string& to) {
  base::write_file_atomic(unit.stage(base::utf8_path(to)), base::read_file(base::utf8_path(from)));
}

}  // namespace

void StepRunner::export_fix() {
  if (!state_.fix_out) return;
  const FixOutput fix = *state_.fix_out;
  std::string base_src = base_no_ext(base::strip(fix.source));
  if (base_src.empty()) base_src = "论文";
  const SaveRequest request{"选择修正后论文的保存位置", file_name(base_src) + "_已修正.docx",
                            folder_part(base_src), ".docx", DOCX_FILE_TYPES};
  // The reports go beside the thesis, named after it.
  struct Companions {
    std::optional<std::string> rep, chk;
  };
  const auto companions = [&fix](const std::string& out) {
    const std::string base = base_no_ext(out);
    Companions c;
    if (fix.change) c.rep = base + "_修改报告.docx";
    if (fix.check) c.chk = base + "_检查报告.docx";
    return c;
  };
  const std::optional<std::string> out = ask_save_target(
      request, {fix.source, fix.template_path, state_.thesis_path, state_.template_path},
      [&companions](const std::string& path) {
        const Companions c = companions(path);
        std::vector<std::string> paths;
        for (const auto& p : {c.rep, c.chk})
          if (p) paths.push_back(*p);
        return paths;
      });
  if (!out) {
    show_message(interp_, root_, MessageIcon::info, "未导出",
                 "未选择保存位置，本次修正结果未导出。\n如需导出，请点“上一步”回到第③步重新执行。");
    return;
  }

  Companions c = companions(*out);
  std::string names;
  for (const auto& p : {c.rep, c.chk}) {
    if (p && exists(*p)) names += "\n" + file_name(*p);
  }
  const bool keep = !names.empty() &&
                    !ask_yes_no(interp_, root_, "文件已存在", "以下文件已存在，是否覆盖？" + names);
  const bool rep_kept = keep && c.rep && exists(*c.rep);
  const bool chk_kept = keep && c.chk && exists(*c.chk);
  if (rep_kept) c.rep.reset();
  if (chk_kept) c.chk.reset();

  // The thesis and its reports are one unit: each is copied complete
  // beside its place, and only then are they put in place, the thesis
  // first; a failure leaves none of them, and files there before stand.
  try {
    base::OutputUnit unit;
    std::set<std::string> saved;
    stage_copy(unit, fix.thesis, *out);
    saved.insert(*out);
    if (c.rep) {
      stage_copy(unit, *fix.change, *c.rep);
      saved.insert(*c.rep);
    }
    if (c.chk) {
      stage_copy(unit, *fix.check, *c.chk);
      saved.insert(*c.chk);
    }
    unit.commit();
    state_.fix_saved = std::move(saved);
  } catch (const std::exception& e) {
    show_message(interp_, root_, MessageIcon::error, "导出失败",
                 base::user_error_text(e, *out) + HELP_HINT);
    return;
  }

  base::remove_tree_quietly(base::utf8_path(fix.thesis).parent_path());
  state_.fix_out->folder.reset();
  state_.fix_phase = FixPhase::saved;
  views_.card.set_status("已保存，可再处理一篇", OKC);
  views_.frame.set_bar("done");
  views_.card.refresh_wizard();
  show_fix_done(*out, c.chk, c.rep, chk_kept, rep_kept);
}

void StepRunner::show_fix_done(const std::string& dst, const std::optional<std::string>& chk,
                               const std::optional<std::string>& rep, bool chk_kept,
                               bool rep_kept) {
  const auto shown = [](const std::optional<std::string>& path, bool kept) {
    return path ? *path : std::string(kept ? KEPT : NOT_MADE);
  };
  const std::string text = "已为您保存以下文件：\n\n① 修正后论文：" + dst + "\n② 修改报告：" +
                           shown(rep, rep_kept) + "\n③ 检查报告：" + shown(chk, chk_kept) +
                           "\n\n全程在本机完成，原文件未改动。";
  if (views_.messages.ask("修正完成", text, {{"open", "打开所在文件夹"}, {"ok", "完成"}}) ==
      "open") {
    open_folder(dst);
  }
}

}  // namespace dvn::gui
