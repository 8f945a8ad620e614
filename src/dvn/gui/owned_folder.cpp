#include <mutex>
#include <set>
#include <stdexcept>

#include "dvn/gui/app_state.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;

struct Registry {
  std::mutex mutex;
  bool closed = false;
  std::set<fs::path> folders;
};

Registry& registry() {
  // Never destroyed: a worker may still drop its folder while the program
  // leaves.
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

std::shared_ptr<const OwnedFolder> OwnedFolder::make(std::string_view prefix) {
  Registry& r = registry();
  // Made and listed in one step, so that close_owned_folders() finds every
  // folder that exists.
  const std::lock_guard<std::mutex> lock(r.mutex);
  if (r.closed) throw std::runtime_error("the program is closing: no work folder is made");
  fs::path path = base::make_private_temp_subdir(prefix);
  try {
    r.folders.insert(path);
    return std::shared_ptr<const OwnedFolder>(new OwnedFolder(path, Listed{}));
  } catch (...) {
    r.folders.erase(path);
    base::remove_tree_quietly(path);
    throw;
  }
}

OwnedFolder::OwnedFolder(fs::path path) : path_(std::move(path)) {
  Registry& r = registry();
  const std::lock_guard<std::mutex> lock(r.mutex);
  r.folders.insert(path_);
}

OwnedFolder::~OwnedFolder() {
  Registry& r = registry();
  const std::lock_guard<std::mutex> lock(r.mutex);
  r.folders.erase(path_);
  if (!r.closed) base::remove_tree_quietly(path_);
}

void close_owned_folders() noexcept {
  Registry& r = registry();
  const std::lock_guard<std::mutex> lock(r.mutex);
  r.closed = true;
  for (const fs::path& folder : r.folders) {
    // A worker may be writing into it: what it adds meanwhile goes in a
    // second pass.
    for (int pass = 0; pass < 3; ++pass) {
      base::remove_tree_quietly(folder);
      std::error_code ec;
      if (!fs::exists(folder, ec)) break;
    }
  }
}

}  // namespace dvn::gui
