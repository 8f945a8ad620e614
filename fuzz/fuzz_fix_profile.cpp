// The fix run ("headings-fix") over a fixed thesis with a fuzzed profile
// file: the profile the window lets the user correct by hand, and the
// fix's largest input apart from the thesis. The thesis holds what every
// pass of the fix looks at: a contents, chapters and sections, a picture,
// a caption, a table, footnotes, a reference list, margins and comments.
//
// The fix answers with status 0 and a corrected copy that reads again, or
// throws an input error (a profile that is no profile) and leaves no
// corrected copy. Any other exception is a finding, and so is an internal
// error at a step that fails softly.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "fuzz_fix.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path thesis = [] {
    const std::filesystem::path p = dvn::fuzz::scratch_path("fix_thesis.docx");
    dvn::fuzz::write_package(p, dvn::fuzz::fix_thesis_parts());
    return p;
  }();
  const std::filesystem::path profile = dvn::fuzz::scratch_path("profile.json");
  dvn::fuzz::write_bytes(profile, std::string_view(reinterpret_cast<const char*>(data), size));
  dvn::fuzz::run_fix(thesis, profile);
  return 0;
}
