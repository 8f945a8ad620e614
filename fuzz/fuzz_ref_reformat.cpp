// "ref-reformat" over a package made from fuzzed part texts
// (word/document.xml, word/styles.xml, word/comments.xml, in the format of
// fuzz_parts), writing the thesis with its reference list re-set.
//
// The engine answers with status 0 and its report, or throws an input
// error and writes nothing. When it wrote a package, the package reads
// again and every comment it added has an id that Word reads (0 to
// 2^31 - 1), given once, with its reference in the main part. Any other
// exception is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "fuzz_fix.hpp"
#include "fuzz_support.hpp"

namespace {

using dvn::fuzz::fault;

void check_written(const std::filesystem::path& written, const std::set<std::string>& source_ids) {
  namespace dx = dvn::docxutils;
  const dx::Package package(written);
  std::set<std::string> referenced;
  for (const pugi::xml_node r :
       dx::descendants(package.document().root(), dx::WR + "commentReference")) {
    referenced.insert(std::string(dx::attr(r, dx::WR + "id").value_or("")));
  }
  std::set<std::string> added;
  for (const auto& [id, author] : dvn::fuzz::comment_ids_and_authors(package)) {
    if (source_ids.contains(id) || author != "Dorvane·提示") continue;
    const std::optional<std::int64_t> n = dvn::base::py_int(id);
    if (!n || *n < 0 || *n > 2147483647) fault("ref-reformat: new comment id out of range: " + id);
    if (!added.insert(id).second) fault("ref-reformat: new comment id given twice: " + id);
    if (!referenced.contains(id)) fault("ref-reformat: comment " + id + " has no reference");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr const char* NAMES[] = {"word/document.xml", "word/styles.xml",
                                          "word/comments.xml"};
  const std::vector<std::string_view> parts = dvn::fuzz::split_parts(
      std::string_view(reinterpret_cast<const char*>(data), size), std::size(NAMES));
  std::vector<std::pair<std::string, std::string_view>> entries;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i].empty()) entries.emplace_back(NAMES[i], parts[i]);
  }
  const std::filesystem::path package = dvn::fuzz::scratch_path("refs.docx");
  const std::filesystem::path written = dvn::fuzz::scratch_path("refs_out.docx");
  dvn::fuzz::write_package(package, entries);
  std::error_code ec;
  std::filesystem::remove(written, ec);

  std::set<std::string> source_ids;
  bool source_comments_read = true;
  try {
    for (const auto& [id, author] :
         dvn::fuzz::comment_ids_and_authors(dvn::docxutils::Package(package))) {
      source_ids.insert(id);
    }
  } catch (const dvn::base::InputError&) {
    // A comments part that does not read goes into the copy as it is, when
    // the engine adds no comment.
    source_comments_read = false;
  }
  std::ostringstream out;
  int status = 0;
  bool input_error = false;
  try {
    status =
        dvn::ref_reformat::run({"ref-reformat", package.string(), "-o", written.string()}, out);
  } catch (const dvn::base::InputError& e) {
    if (std::string_view(e.what()).empty()) fault("ref-reformat: an input error without a message");
    input_error = true;
  } catch (...) {
    dvn::fuzz::unexpected_exception("ref-reformat");
  }
  if (input_error) {
    if (!out.str().empty()) fault("ref-reformat: output before an input error: " + out.str());
    if (std::filesystem::exists(written)) fault("ref-reformat: a package after an input error");
    return 0;
  }
  if (status != 0) fault("ref-reformat: status " + std::to_string(status) + " without an error");
  if (out.str().empty()) fault("ref-reformat: status 0 without output");
  if (std::filesystem::exists(written)) {
    try {
      if (source_comments_read) {
        check_written(written, source_ids);
      } else {
        (void)dvn::docxutils::Package(written).document();
      }
    } catch (const std::exception& e) {
      fault(std::string("ref-reformat: the written package does not read: ") + e.what());
    }
  }
  return 0;
}
