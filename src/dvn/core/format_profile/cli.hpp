// The command line of "format-profile":
//
//   format-profile 模板.docx [-o profile.json]
//
// Extracts the format profile of the template and prints it as JSON
// followed by one line break; with "-o" and a file name it writes the JSON
// (without a final line break) into that file instead, atomically, and
// prints only a confirmation line.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace dvn::format_profile {

inline constexpr std::string_view USAGE = "用法: format-profile 模板.docx [-o profile.json]";
inline constexpr std::string_view WRITTEN_PREFIX = "已写出格式画像 -> ";

// The entry: `args[0]` is the program's name, then the template and
// optionally "-o" with an output file (the argument after the first "-o";
// an empty name prints the JSON instead). Returns the exit status: 0 with
// the usage line on `out` for "--help" or "-h" alone (base::asks_for_help); 0 on
// success; 1 with the usage line on `out` when no template is given or "-o"
// is the last argument; 1 with one error line on `err`, nothing on `out`
// and no output file on any failure (a template that is missing, no .docx
// or damaged; an output file that is the template itself or cannot be
// written). Never exits and never throws.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `main` without its error handling, for callers that tell the input's
// errors apart (the fuzz targets): the same status and output, but a
// failure is thrown instead of written to an error stream. A fault of the
// input or of the arguments throws base::InputError or a class derived from
// it; any other exception is a failure of the program or of the machine.
int run(const std::vector<std::string>& args, std::ostream& out);

}  // namespace dvn::format_profile
