#include "dvn/base/output_unit.hpp"

#include <optional>
#include <system_error>

#include "dvn/base/files.hpp"
#include "dvn/base/files_detail.hpp"

namespace dvn::base {

namespace fs = std::filesystem;

namespace {

// Removes what an unfinished unit leaves: its temporaries, and the outputs
// it had put in place. Never throws.
void remove_all_of(const std::vector<fs::path>& paths) noexcept {
  for (const fs::path& p : paths) discard_temp_file(p);
}

}  // namespace

OutputUnit::~OutputUnit() {
  if (committed_) return;
  for (const Output& o : outputs_) discard_temp_file(o.temp);
}

fs::path OutputUnit::stage(const fs::path& path) {
  const fs::path target = output_target(path);
  detail::require_folder(target);
  const fs::path temp = make_temp_beside(target);
  try {
    outputs_.push_back({temp, target});
  } catch (...) {
    discard_temp_file(temp);
    throw;
  }
  return temp;
}

void OutputUnit::commit() {
  committed_ = true;
  std::vector<fs::path> left;  // what goes when the unit fails from here on
  for (const Output& o : outputs_) left.push_back(o.temp);
  try {
    // The permission bits of each file removed go to the output that
    // replaces it, as when it is renamed over a file.
    std::vector<std::optional<fs::perms>> kept(outputs_.size());
    for (std::size_t i = 1; i < outputs_.size(); ++i) {
      std::error_code ec;
      const fs::file_status st = fs::status(outputs_[i].target, ec);
      if (!ec && fs::is_regular_file(st)) kept[i] = st.permissions();
      fs::remove(outputs_[i].target, ec);
      if (ec && ec != std::errc::no_such_file_or_directory) {
        detail::fail_output("cannot remove", outputs_[i].target, ec.message(), ec,
                            outputs_[i].target);
      }
    }
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
      commit_temp_file(outputs_[i].temp, outputs_[i].target);
      left[i] = outputs_[i].target;
      if (kept[i]) {
        std::error_code ec;
        fs::permissions(outputs_[i].target, *kept[i], ec);
      }
    }
  } catch (...) {
    remove_all_of(left);
    throw;
  }
}

}  // namespace dvn::base
