// The package reader on raw bytes: the input is the whole .docx file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& path = dvn::fuzz::scratch_path("package.docx");
  dvn::fuzz::write_bytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
  dvn::fuzz::read_package(path);
  return 0;
}
