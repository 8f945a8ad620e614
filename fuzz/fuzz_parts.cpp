// The package reader on raw part texts: the input holds the texts of
// word/document.xml, word/styles.xml and word/comments.xml, separated by
// two NUL bytes; they are written into a sound package, so that every run
// reaches the XML and the records instead of the ZIP layer. A part left
// empty is left out of the package.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr const char* NAMES[] = {"word/document.xml", "word/styles.xml",
                                          "word/comments.xml"};
  const std::vector<std::string_view> parts = dvn::fuzz::split_parts(
      std::string_view(reinterpret_cast<const char*>(data), size), std::size(NAMES));
  std::vector<std::pair<std::string, std::string_view>> entries;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i].empty()) entries.emplace_back(NAMES[i], parts[i]);
  }
  const auto& path = dvn::fuzz::scratch_path("parts.docx");
  dvn::fuzz::write_package(path, entries);
  dvn::fuzz::read_package(path);
  return 0;
}
