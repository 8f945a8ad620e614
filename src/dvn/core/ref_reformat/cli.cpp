#include "dvn/core/ref_reformat/cli.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>

#include "dvn/base/cli.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/ref_reformat/entries.hpp"
#include "dvn/core/ref_reformat/reformat.hpp"
#include "dvn/core/ref_reformat/report.hpp"
#include "dvn/core/ref_reformat/rewrite.hpp"

namespace dvn::ref_reformat {

namespace {

int run(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() < 2) {
    out << USAGE << "\n";
    return 1;
  }
  const std::filesystem::path input = args[1];
  std::optional<std::string> output;
  const auto o = std::find(args.begin() + 1, args.end(), "-o");
  if (o != args.end()) {
    if (o + 1 == args.end()) {
      out << USAGE << "\n";
      return 1;
    }
    output = *(o + 1);
  }
  const bool write_output = output && !output->empty();
  // A copy written over the thesis would destroy the user's own file.
  if (write_output) base::refuse_input_as_output(*output, "output file", input, "thesis");

  docxutils::Package package(input);
  const docxutils::XmlDocument* styles = package.styles();
  const std::vector<RefEntry> refs =
      extract_refs(docxutils::paragraphs(package.document().root()),
                   styles != nullptr ? docxutils::style_map_from(styles->root())
                                     : docxutils::StyleMap{});
  if (refs.empty()) {
    out << NO_REFERENCES << "\n";
    return 0;
  }
  const std::vector<RefResult> results = reformat(refs);
  if (!write_output) {
    out << render(results) << "\n";
    return 0;
  }
  // Everything is decided and written before the first line is printed, so
  // that a failure prints nothing but its error line.
  const std::vector<EntryPlan> plans =
      replace_in_docx(package, *output, refs, results, std::time(nullptr));
  out << render(results, plans) << "\n\n" << WRITTEN_PREFIX << *output << "\n";
  return 0;
}

}  // namespace

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return base::run_command(args, err, "ref-reformat", [&] { return run(args, out); });
}

}  // namespace dvn::ref_reformat
