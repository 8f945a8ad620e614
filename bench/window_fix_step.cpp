#include "window_fix_step.hpp"

#include <exception>
#include <iostream>
#include <system_error>

#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/engine/engines.hpp"
#include "dvn/engine/markdown_report.hpp"

namespace dvn::bench {

namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

WindowFixStepOutput run_window_fix_step(const fs::path& src, const fs::path& profile,
                                        const fs::path& out_dir) {
  WindowFixStepOutput out;
  const std::string stem = base::path_utf8(out_dir / src.stem());
  const fs::path dst = base::utf8_path(stem + "_已修正.docx");
  const fs::path rep = base::utf8_path(stem + "_修改报告.docx");
  const fs::path chk = base::utf8_path(stem + "_检查报告.docx");

  std::string report = engine::run_fix_headings(src, dst, profile, rep, std::cerr);
  try {
    const fs::path ref = base::utf8_path(stem + "_已修正_ref.docx");
    engine::run_reformat_refs(dst, ref, std::cerr);
    if (is_file(ref)) {
      std::error_code ec;
      fs::rename(ref, dst, ec);
      if (ec) fs::remove(ref, ec);
      report += "\n\n> 参考文献已按 GB/T 7714 自动重排。";
    }
  } catch (const std::exception& e) {
    out.skipped.push_back(std::string("[参考文献重排跳过] ") + e.what());
  }
  out.thesis = dst;
  if (is_file(rep)) out.change = rep;
  try {
    const std::string check = engine::run_check(dst, profile, {}, std::cerr);
    engine::md_to_docx(check, chk);
    out.check = chk;
  } catch (const std::exception& e) {
    out.skipped.push_back(std::string("[检查报告生成失败，已跳过] ") + e.what());
  }
  return out;
}

}  // namespace dvn::bench
