// The command line of the reference re-formatting, "ref-reformat":
//
//   ref-reformat 输入.docx [-o 输出.docx]
//
// Finds the numbered entries of the thesis's reference list, re-renders
// them after GB/T 7714 and prints the Markdown report; with "-o" and a file
// name it also writes a new copy of the thesis with the entries re-set and
// Word comments on them (rewrite.hpp), and the report says which entries
// kept their text. The thesis is only read.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace dvn::ref_reformat {

inline constexpr std::string_view USAGE = "用法: ref-reformat 输入.docx [-o 输出.docx]";
inline constexpr std::string_view NO_REFERENCES = "未检测到参考文献区。";
inline constexpr std::string_view NO_ENTRIES =
    "已找到参考文献标题，但未识别出条目（条目须以 [n] 开头或使用自动编号）。";
inline constexpr std::string_view WRITTEN_PREFIX = "已写出重排后文档 -> ";

// The entry: `args[0]` is the program's name, then the thesis and
// optionally "-o" with an output file (the argument after the first "-o";
// an empty name writes nothing). Prints NO_REFERENCES and a line end when
// the thesis has no reference heading, NO_ENTRIES and a line end when it
// has one but no entry was recognised (nothing is written then, also with
// "-o"); otherwise the report (render() of report.hpp) and a line end, and
// after writing the output file an empty line and WRITTEN_PREFIX with the
// file name. Returns the exit status: 0 with the usage line on `out` for
// "--help" or "-h" alone (base::asks_for_help); 0 on success; 1 with the usage line
// on `out` when no thesis is given or "-o" is the last argument; 1 with one
// error line on `err`, nothing on `out` and no output file on any failure
// (a thesis that is missing, no .docx or damaged; an output file that is
// the thesis itself or cannot be written). Never exits and never throws.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `main` without its error handling, for callers that tell the input's
// errors apart (the fuzz targets): the same status and output, but a
// failure is thrown instead of written to an error stream (base::InputError
// or a class derived from it for a fault of the input or the arguments).
int run(const std::vector<std::string>& args, std::ostream& out);

}  // namespace dvn::ref_reformat
