/*
 * Runs the command from arguments to printed report. The entries that read_refs finds in the
 * opened package go through reformat, and render turns the results into text. When an output name
 * is given, replace_in_docx takes the same entries and results and returns a plan for the entries,
 * which render then includes. main wraps run, so that failures thrown there become an error line
 * and a status.
 */
#include "dvn/core/ref_reformat/cli.hpp"

#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>

#include "dvn/base/cli.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/ref_reformat/entries.hpp"
#include "dvn/core/ref_reformat/reformat.hpp"
#include "dvn/core/ref_reformat/report.hpp"
#include "dvn/core/ref_reformat/rewrite.hpp"

namespace dvn::ref_reformat {

int run(const std::vector<std::string>& args, std::ostream& out) {
  if (base::asks_for_help(args)) {
    out << USAGE << "\n";
    return 0;
  }
  const std::optional<base::InputOutputArgs> parsed = base::input_output_args(args, "thesis");
  if (!parsed) {
    out << USAGE << "\n";
    return 1;
  }
  docxutils::Package package(parsed->input);
  const RefList list = read_refs(package);
  // This refers into `list`, which must stay alive as long as `refs` is used.
  const std::vector<RefEntry>& refs = list.entries;
  if (refs.empty()) {
    // Finding nothing still counts as success, so a caller must read the text, not the status, to
    // notice it.
    out << (list.heading_found ? NO_ENTRIES : NO_REFERENCES) << "\n";
    return 0;
  }
  const std::vector<RefResult> results = reformat(refs);
  if (parsed->output.empty()) {
    out << render(results) << "\n";
    return 0;
  }
  // Everything is decided and written before the first line is printed, so
  // that a failure prints nothing but its error line.
  const std::vector<EntryPlan> plans =
      replace_in_docx(package, base::utf8_path(parsed->output), refs, results, std::time(nullptr));
  out << render(results, plans) << "\n\n" << WRITTEN_PREFIX << parsed->output << "\n";
  return 0;
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return base::run_command(args, err, "ref-reformat", [&] { return run(args, out); });
}

}  // namespace dvn::ref_reformat
