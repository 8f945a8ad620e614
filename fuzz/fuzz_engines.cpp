// The engines "format-profile" and "format-checker" run in-process on a
// package made from fuzzed part texts: word/document.xml, word/styles.xml
// and word/comments.xml, and optionally a fourth text, a profile file. The
// package is the template of format-profile and the thesis of
// format-checker, which runs against the fourth text when there is one,
// else against the profile just extracted, and once more by the general
// rules with "--json".
//
// Each engine runs through its `run`, the entry without the error handling
// of `main`: it answers with status 0 and its output, or throws an input
// error (base::InputError: a damaged package, a profile that is no profile)
// and writes nothing. Any other exception is a failure of the program and a
// finding, and so is a status other than 0 without an exception.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/cli.hpp"
#include "fuzz_support.hpp"

namespace {

using dvn::fuzz::fault;

using Entry = int (*)(const std::vector<std::string>&, std::ostream&);

struct Run {
  bool input_error = false;
  std::string out;
  bool ok() const { return !input_error; }
};

Run run(std::string_view engine, Entry entry, const std::vector<std::string>& args) {
  const std::string what(engine);
  std::ostringstream out;
  Run r;
  int status = 0;
  try {
    status = entry(args, out);
  } catch (const dvn::base::InputError& e) {
    if (std::string_view(e.what()).empty()) fault(what + ": an input error without a message");
    r.input_error = true;
  } catch (...) {
    dvn::fuzz::unexpected_exception(engine);
  }
  r.out = out.str();
  if (r.input_error) {
    if (!r.out.empty()) fault(what + ": output before an input error: " + r.out);
  } else if (status != 0) {
    fault(what + ": status " + std::to_string(status) + " without an error");
  } else if (r.out.empty()) {
    fault(what + ": status 0 without output");
  }
  return r;
}

dvn::base::Json parsed_output(std::string_view engine, const std::string& out) {
  try {
    return dvn::base::parse_json(out);
  } catch (const std::exception& e) {
    fault(std::string(engine) + ": the output is no JSON: " + e.what() + "\n" + out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr const char* NAMES[] = {"word/document.xml", "word/styles.xml",
                                          "word/comments.xml"};
  const std::vector<std::string_view> parts = dvn::fuzz::split_parts(
      std::string_view(reinterpret_cast<const char*>(data), size), std::size(NAMES) + 1);
  std::vector<std::pair<std::string, std::string_view>> entries;
  for (std::size_t i = 0; i < parts.size() && i < std::size(NAMES); ++i) {
    if (!parts[i].empty()) entries.emplace_back(NAMES[i], parts[i]);
  }
  const std::string package = dvn::fuzz::scratch_path("engines.docx").string();
  const std::string profile = dvn::fuzz::scratch_path("profile.json").string();
  dvn::fuzz::write_package(package, entries);

  const Run extracted = run("format-profile", dvn::format_profile::run, {"format-profile", package});
  if (extracted.ok()) {
    if (!parsed_output("format-profile", extracted.out).is_object()) {
      fault("format-profile: the profile is no JSON object");
    }
  }
  if (parts.size() > std::size(NAMES)) {
    dvn::fuzz::write_bytes(profile, parts[std::size(NAMES)]);
  } else if (extracted.ok()) {
    dvn::fuzz::write_bytes(profile, extracted.out);
  }
  if (parts.size() > std::size(NAMES) || extracted.ok()) {
    run("format-checker", dvn::format_checker::run,
        {"format-checker", package, "--profile", profile});
  }
  const Run summary =
      run("format-checker --json", dvn::format_checker::run, {"format-checker", package, "--json"});
  if (summary.ok()) (void)parsed_output("format-checker --json", summary.out);
  return 0;
}
