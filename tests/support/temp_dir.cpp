/*
 * Creates a randomly named folder under the system's temporary directory and deletes it again with
 * the object.
 */
#include "support/temp_dir.hpp"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace dvn::testing {

TempDir::TempDir() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    const std::filesystem::path dir = base / ("dvn-test-" + std::to_string(random()));
    std::error_code ec;
    if (std::filesystem::create_directory(dir, ec)) {
      path_ = dir;
      return;
    }
    // A name already taken returns false without an error and leads to another try; a real error
    // ends the search at once.
    if (ec) throw std::runtime_error("cannot create a test folder: " + ec.message());
  }
  throw std::runtime_error("cannot create a test folder: every name tried was taken");
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace dvn::testing
