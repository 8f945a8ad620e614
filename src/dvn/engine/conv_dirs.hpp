// The registry of conversion folders: every folder that a conversion makes
// is registered the moment it exists, before any work in it, so that the
// clean-up at the end of a step removes it whether the conversion
// succeeded, gave nothing or failed.
//
// A step's worker makes and removes the folders; the window thread may
// close the registry at any moment (the program is leaving), so every
// member is guarded.
#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

namespace dvn::engine {

// The name prefix of every conversion folder.
inline constexpr std::string_view CONV_DIR_PREFIX = "dvn_conv_";

class ConvDirs {
 public:
  ConvDirs() = default;
  ConvDirs(const ConvDirs&) = delete;
  ConvDirs& operator=(const ConvDirs&) = delete;

  // A new folder "dvn_conv_" + random characters in the program's private
  // temporary folder (mode 0700), registered before it is returned. Throws
  // std::runtime_error when the folder cannot be made or the registry is
  // closed.
  std::filesystem::path make();

  // Removes every registered folder with everything in it, the newest
  // first, and forgets them all; a folder that cannot be removed stays on
  // disk and is forgotten too. Symbolic links inside are removed, never
  // followed. Never throws.
  void cleanup() noexcept;

  // cleanup(), after which make() makes no folder any more: for a program
  // that leaves while a conversion may still run. Never throws.
  void close() noexcept;

  // The registered folders, oldest first.
  std::vector<std::filesystem::path> folders() const;

 private:
  mutable std::mutex mutex_;
  bool closed_ = false;
  std::vector<std::filesystem::path> folders_;
};

}  // namespace dvn::engine
