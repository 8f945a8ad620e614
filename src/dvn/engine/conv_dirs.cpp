#include "dvn/engine/conv_dirs.hpp"

#include "dvn/base/files.hpp"

namespace dvn::engine {

std::filesystem::path ConvDirs::make() {
  // Reserve the slot first, so that registering cannot fail once the
  // folder exists.
  folders_.reserve(folders_.size() + 1);
  folders_.push_back(base::make_private_temp_subdir(CONV_DIR_PREFIX));
  return folders_.back();
}

void ConvDirs::cleanup() noexcept {
  while (!folders_.empty()) {
    base::remove_tree_quietly(folders_.back());
    folders_.pop_back();
  }
}

}  // namespace dvn::engine
