/*
 * Runs the diagnosis from a command line: the profile is read and normalised, the thesis
 * diagnosed, and the result rendered as JSON or Markdown and sent to a file or to `out`. `run`
 * does this work and lets exceptions through; `main` wraps it for use as a program.
 * read_check_profile and markdown_report offer the profile step and the Markdown step singly, so
 * other callers can reach the same text. Nothing is written until the report is complete, so a
 * failed diagnosis leaves neither output nor file.
 */
#include "dvn/core/format_checker/cli.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/format_checker/report.hpp"
#include "dvn/core/profile/profile_file.hpp"
#include "dvn/core/profile/profile_repair.hpp"
#include "dvn/core/profile/summary.hpp"

namespace dvn::format_checker {

// Visible to other translation units only because the header declares it `extern`; a const at
// namespace level has internal linkage otherwise.
const std::string_view USAGE =
    "\n"
    "文档格式自动校验脚本（纯标准库，零第三方依赖，复用 docxutils 单一真源）\n"
    "\n"
    "用法：\n"
    "  format-checker 论文.docx\n"
    "  format-checker 论文.docx --json        # 输出 JSON，便于平台展示/计费\n"
    "  format-checker 论文.docx -o report.md  # 报告写文件\n"
    "\n"
    "【通用规范体检】——不依赖学校模板，按学术通用红线检查。\n"
    "  注意：通用检查只能覆盖\"各校普遍要求\"的规则（全角标点、标题层级、目录能力、\n"
    "  三线表、文献格式、字体/字号/缩进/页边距的明显异常）。学校特有的精确数值\n"
    "  （如上边距必须 2.5cm、正文必须宋体小四、行距固定 20 磅、指定标题字号）\n"
    "  需【上传模板】做\"模板驱动诊断\"才能逐项核对。无模板时本报告对\"学校特有\n"
    "  规则\"存在漏报可能，建议补传模板复检。\n"
    "\n"
    "检查维度（10 项）：\n"
    "  1. 章节标题层级与编号连续性（第N章 / 1.1 / 1.1.1 缺章、跳号）\n"
    "  2. 标题样式与\"一键出目录\"能力（内置 Heading vs 自定义样式）\n"
    "  3. 三线表规范（仅 顶/底/栏目 三条横线）\n"
    "  4. 中文字体分布（≥3 种疑似随意混用）\n"
    "  5. 字号分布（正文与标题是否明显分层）\n"
    "  6. 首行缩进（中文正文通常 2 字符 = firstLineChars 200）\n"
    "  7. 页边距（上下/左右对称）\n"
    "  8. 中文半角标点（排除参考文献区，降低误报）\n"
    "  9. 参考文献 [n] 连续性 + GB/T 7714 出版年\n"
    " 10. 图/表题编号与表格数匹配\n";

namespace {

struct Arguments {
  std::string thesis;
  bool json = false;
  std::optional<std::string> output;
  std::optional<std::string> profile;
};

// Needs args[1]. The thesis is taken by position and the flags by text, independently of each
// other: with "--json" as the only argument, the thesis is named "--json" and JSON mode is on as
// well.
Arguments parse_arguments(const std::vector<std::string>& args) {
  Arguments parsed;
  parsed.thesis = args[1];
  parsed.json = std::find(args.begin() + 1, args.end(), "--json") != args.end();
  parsed.output = base::flag_value(args, "-o");
  parsed.profile = base::flag_value(args, "--profile");
  return parsed;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out) {
  if (base::asks_for_help(args)) {
    out << USAGE << "\n";
    return 0;
  }
  if (args.size() < 2) {
    out << USAGE << "\n";
    return 1;
  }
  const Arguments parsed = parse_arguments(args);
  // Null stands for "no profile" all the way through: diagnose then runs its generic checks.
  base::Json profile = nullptr;
  if (parsed.profile) profile = read_profile(base::utf8_path(*parsed.profile));
  // Also runs on the null of a call without "--profile". It must come before diagnose, which uses
  // the profile as given; the report below then describes the same normalised values that were
  // checked.
  profile::normalize_heading_styles(profile);

  const std::filesystem::path thesis = base::utf8_path(parsed.thesis);
  const DiagnosisResult result = diagnose(thesis, profile);

  const std::string report = parsed.json
                                 ? base::dump_json(json_summary(parsed.thesis, result, profile), 2)
                                 : markdown_report(parsed.thesis, result, profile);
  // The path is tested after the diagnosis but before the write, the one step that could replace
  // an input. The profile is compared only when one was named, as there is no second path
  // otherwise.
  if (parsed.output) {
    const std::filesystem::path output = base::utf8_path(*parsed.output);
    base::refuse_input_as_output(output, "output file", thesis, "thesis");
    if (parsed.profile) {
      base::refuse_input_as_output(output, "output file", base::utf8_path(*parsed.profile),
                                   "profile");
    }
    base::write_output_file(output, base::text_mode(report));
    out << "已写入 " << *parsed.output << "\n";
  } else {
    out << report << "\n";
  }
  return 0;
}

base::Json read_profile(const std::filesystem::path& path) {
  return profile::read_profile_file(path);
}

// Takes the same two steps as `run`. A caller that passes a plain read_profile result to diagnose
// skips the normalising and may get other findings than the command prints.
base::Json read_check_profile(const std::filesystem::path& path) {
  base::Json profile = read_profile(path);
  profile::normalize_heading_styles(profile);
  return profile;
}

// The summary block is passed in as a function, so render_report is given the means to make it
// rather than finished lines.
std::string markdown_report(std::string_view shown, const DiagnosisResult& result,
                            const base::Json& profile) {
  return render_report(shown, result, profile, profile::profile_summary_lines);
}

// `run` is handed over as a callback so that it executes inside run_command; called outside it,
// its exceptions would leave `main`.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return base::run_command(args, err, "format-checker", [&] { return run(args, out); });
}

}  // namespace dvn::format_checker
