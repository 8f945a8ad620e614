// The engines "format-profile", "format-checker" and "ref-reformat" run
// in-process on a package made from fuzzed part texts: word/document.xml,
// word/styles.xml and word/comments.xml, and optionally a fourth text, a
// profile file. The package is the template of format-profile and the
// thesis of format-checker, which runs against the fourth text when there
// is one, else against the profile just extracted, and once more by the
// general rules with "--json"; ref-reformat re-sets its reference list
// into a new package, in which every comment it added must keep its
// reference in the main part.
//
// Each engine runs through its `run`, the entry without the error handling
// of `main`: it answers with status 0 and its output, or throws an input
// error (base::InputError: a damaged package, a profile that is no profile)
// and writes nothing. Any other exception is a failure of the program and a
// finding, and so is a status other than 0 without an exception.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/cli.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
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

// The largest comment id of the package at `path`; nullopt when its
// comments part does not read (the engine then adds no comment, or fails).
std::optional<std::int64_t> max_comment_id(const std::string& path) {
  try {
    return dvn::docxutils::max_comment_id(dvn::docxutils::Package(path));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Every comment of `written` whose id is above `old_max` (one that
// ref-reformat added) has its w:commentReference in the main part.
void check_new_comments(const std::string& written, std::int64_t old_max) {
  namespace dx = dvn::docxutils;
  const dx::Package package(written);
  std::set<std::string> referenced;
  for (const pugi::xml_node r :
       dx::descendants(package.document().root(), dx::WR + "commentReference")) {
    referenced.insert(std::string(dx::attr(r, dx::WR + "id").value_or("")));
  }
  const dx::XmlDocument* comments = package.comments();
  if (comments == nullptr) return;
  for (const pugi::xml_node c : dx::children(comments->root(), dx::WR + "comment")) {
    const std::string id(dx::attr(c, dx::WR + "id").value_or(""));
    if (dx::attr(c, dx::WR + "author") != "Dorvane·提示") continue;
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
    if (ec != std::errc() || end != id.data() + id.size() || n <= old_max) continue;
    if (!referenced.contains(id)) fault("ref-reformat: comment " + id + " has no reference");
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

  const Run extracted =
      run("format-profile", dvn::format_profile::run, {"format-profile", package});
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
  const std::string reset = dvn::fuzz::scratch_path("reset.docx").string();
  std::filesystem::remove(reset);
  const std::optional<std::int64_t> old_max = max_comment_id(package);
  const Run reformatted =
      run("ref-reformat", dvn::ref_reformat::run, {"ref-reformat", package, "-o", reset});
  if (reformatted.ok() && std::filesystem::exists(reset) && old_max) {
    try {
      check_new_comments(reset, *old_max);
    } catch (const std::exception& e) {
      fault(std::string("ref-reformat: the written package does not read: ") + e.what());
    }
  }
  return 0;
}
