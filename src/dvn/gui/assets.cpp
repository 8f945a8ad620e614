/*
 * Finds asset files by building an ordered list of full paths and taking the first that is a
 * regular file. The constructor cleans the base folders once; candidates then combines them with
 * the program's folder for a given name, and find_asset and missing_assets both rest on that list.
 * Paths are compared after normalising, so one folder reached in two ways is tried once. File
 * system errors are swallowed on the way: a place that cannot be examined counts as not holding
 * the asset.
 */
#include "dvn/gui/assets.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "dvn/gui/executable.hpp"

namespace dvn::gui {
namespace {

// Works on the text of the path, without resolving symbolic links, so it also serves paths that do
// not exist. If the absolute form cannot be had, the path is normalised as given.
std::filesystem::path normal(const std::filesystem::path& p) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(p, error);
  return (error ? p : absolute).lexically_normal();
}

void add_once(std::vector<std::filesystem::path>& list, const std::filesystem::path& p) {
  if (p.empty()) return;
  std::filesystem::path n = normal(p);
  if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(std::move(n));
}

}  // namespace

AssetLocator::AssetLocator(std::filesystem::path program_dir,
                           std::vector<std::filesystem::path> bases)
    : program_dir_(std::move(program_dir)) {
  for (const auto& base : bases) add_once(bases_, base);
}

// A bare argv0 such as "prog" is made absolute against the working folder, so its parent is the
// working folder. Duplicates and an empty executable folder are left in here, as the constructor
// drops them.
AssetLocator AssetLocator::for_process(std::string_view argv0) {
  std::error_code error;
  std::filesystem::path exe_dir = running_executable().parent_path();
  std::vector<std::filesystem::path> bases;
  if (!argv0.empty()) bases.push_back(normal(std::filesystem::path(argv0)).parent_path());
  bases.push_back(exe_dir);
  std::filesystem::path cwd = std::filesystem::current_path(error);
  if (!error) bases.push_back(cwd);
  return AssetLocator(exe_dir, std::move(bases));
}

std::filesystem::path AssetLocator::asset_dir() const { return normal(program_dir_ / "assets"); }

std::vector<std::filesystem::path> AssetLocator::candidates(std::string_view name) const {
  std::vector<std::filesystem::path> out;
  // With an empty program folder these paths would be relative and point into the working folder,
  // ahead of the bases.
  if (!program_dir_.empty()) {
    add_once(out, program_dir_ / "assets" / name);
    // For /opt/app/bin this normalises to /opt/app/assets.
    add_once(out, program_dir_ / ".." / "assets" / name);
  }
  for (const auto& base : bases_) {
    add_once(out, base / "assets" / name);
    add_once(out, base / name);
  }
  return out;
}

std::optional<std::filesystem::path> AssetLocator::find_asset(std::string_view name) const {
  for (const auto& candidate : candidates(name)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> AssetLocator::missing_assets() const {
  std::vector<std::string> missing;
  for (const std::string_view name : REQUIRED_ASSETS) {
    if (!find_asset(name)) missing.emplace_back(name);
  }
  return missing;
}

}  // namespace dvn::gui
