// The fix run ("headings-fix") over a package made from fuzzed part texts:
// word/document.xml, word/styles.xml, word/comments.xml and
// word/footnotes.xml, in the format of fuzz_parts. It runs without a
// profile and with the profile of the tests' template
// (tests/data/template_profile.json), which states every kind of
// requirement the fix applies, writing the corrected copy and the change
// report.
//
// The fix answers with status 0 (and a corrected copy that reads again,
// every comment it added anchored in the main part) or throws an input
// error and leaves no corrected copy. Any other exception is a finding, and
// so is an internal error at a step that fails softly (the fuzz build
// aborts there, base/soft_fail.hpp).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_fix.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr const char* NAMES[] = {"word/document.xml", "word/styles.xml",
                                          "word/comments.xml", "word/footnotes.xml"};
  const std::vector<std::string_view> parts = dvn::fuzz::split_parts(
      std::string_view(reinterpret_cast<const char*>(data), size), std::size(NAMES));
  std::vector<std::pair<std::string, std::string_view>> entries;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i].empty()) entries.emplace_back(NAMES[i], parts[i]);
  }
  const std::filesystem::path thesis = dvn::fuzz::scratch_path("thesis.docx");
  dvn::fuzz::write_package(thesis, entries);

  dvn::fuzz::run_fix(thesis, std::nullopt);
  static const std::filesystem::path profile =
      std::filesystem::path(DVN_ROOT_DIR) / "tests" / "data" / "template_profile.json";
  dvn::fuzz::run_fix(thesis, profile);
  return 0;
}
