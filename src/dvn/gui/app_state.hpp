// The main window's state: every field of the window object that is not a
// widget, as plain values that tests can set and read without a display.
//
// The window thread owns the state. `running` is the one field that a step's
// worker writes while the window thread reads it, hence atomic; any other
// write of a worker has to reach the window thread (the dispatcher's
// call_and_wait) or be guarded.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/base/json.hpp"

namespace dvn::gui {

// The three steps of the wizard.
enum class StepMode { profile, check, fix };

// The third step's sub-state: not fixed yet, a corrected copy waiting to be
// saved, saved.
enum class FixPhase { idle, fixed, saved };

// The input modes: where the requirements come from.
inline constexpr std::string_view MODE_TEMPLATE = "template";
inline constexpr std::string_view MODE_MANUAL = "manual";

// A temporary folder that this object owns: removed, with everything in
// it, when the object goes (errors ignored). Every owned folder of the
// process is listed from its making until it goes, so that a program that
// leaves at once (close_owned_folders) removes them all, whichever thread
// holds them. Thread-safe.
class OwnedFolder {
 public:
  // A new folder `prefix` + random characters in the private temporary
  // folder, made and listed in one step. Throws std::runtime_error when it
  // cannot be made, or after close_owned_folders().
  static std::shared_ptr<const OwnedFolder> make(std::string_view prefix);
  // Takes an existing folder.
  explicit OwnedFolder(std::filesystem::path path);
  ~OwnedFolder();
  OwnedFolder(const OwnedFolder&) = delete;
  OwnedFolder& operator=(const OwnedFolder&) = delete;
  const std::filesystem::path& path() const noexcept { return path_; }

 private:
  struct Listed {};
  // A folder that make() has listed already.
  OwnedFolder(std::filesystem::path path, Listed) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

// Removes every owned folder that exists, and makes none afterwards: the
// program is leaving while a worker may still hold one. Never throws.
void close_owned_folders() noexcept;

// What the fix step left in its temporary folder. The folder goes with the
// last copy of the output that holds it: on a new fix, on a reset, when the
// window closes.
struct FixOutput {
  std::string thesis;                         // the corrected thesis
  std::optional<std::string> check;           // its check report, when made
  std::optional<std::string> change;          // its change report, when made
  std::string source;                         // the thesis that was fixed, as chosen
  std::string template_path;                  // the template chosen for the fix
  std::shared_ptr<const OwnedFolder> folder;  // the temporary folder; may be null
};

struct AppState {
  std::string thesis_path;                        // the chosen thesis
  std::string template_path;                      // the chosen school template
  std::string profile_path;                       // the format profile in use; empty: none
  std::atomic<bool> running{false};               // a step's worker runs: one step at a time
  bool profile_confirmed = false;                 // the current profile passed the confirmation
  bool profile_abandoned = false;                 // the user abandoned the template's profile
  std::optional<std::string> check_report_saved;  // where the check report was saved
  std::set<std::string> fix_saved;                // what the export of the corrected thesis wrote
  std::optional<FixOutput> fix_out;               // the fix step's output
  FixPhase fix_phase = FixPhase::idle;
  bool errored = false;                                  // the current step's last run failed
  std::vector<std::string> msgs;                         // the in-memory debug list, never shown
  int step_index = 0;                                    // the current step, 0 to 2
  std::string input_mode{MODE_TEMPLATE};                 // MODE_TEMPLATE or MODE_MANUAL
  std::string manual_profile_path;                       // the profile built from the manual form
  base::Json manual_form_values = base::Json::object();  // the manual form's values
  bool manual_remember = false;                          // the manual form's "remember" choice
  bool manual_filled = false;  // the manual form is filled, its profile built
};

}  // namespace dvn::gui
