#include "dvn/engine/conv_dirs.hpp"

#include <stdexcept>

#include "dvn/base/files.hpp"

namespace dvn::engine {

std::filesystem::path ConvDirs::make() {
  // Made under the lock, so that a close() finds every folder that exists.
  const std::lock_guard<std::mutex> lock(mutex_);
  if (closed_) throw std::runtime_error("the program is closing: no conversion folder is made");
  // Reserve the slot first, so that registering cannot fail once the
  // folder exists.
  folders_.reserve(folders_.size() + 1);
  folders_.push_back(base::make_private_temp_subdir(CONV_DIR_PREFIX));
  return folders_.back();
}

void ConvDirs::cleanup() noexcept {
  const std::lock_guard<std::mutex> lock(mutex_);
  while (!folders_.empty()) {
    base::remove_tree_quietly(folders_.back());
    folders_.pop_back();
  }
}

void ConvDirs::close() noexcept {
  const std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
  while (!folders_.empty()) {
    base::remove_tree_quietly(folders_.back());
    folders_.pop_back();
  }
}

std::vector<std::filesystem::path> ConvDirs::folders() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return folders_;
}

}  // namespace dvn::engine
