// Between the school template and the engines: the extraction of a format
// profile from the template, the answer to "which profile does this step
// use", and the confirmation gate, which shows a freshly extracted profile
// once to the user before the first check or fix that uses it and writes
// the user's corrections into the profile file.
//
// These run on the worker thread of a step, on the step's copy of the
// window's profile fields (ProfileState); every change they make reaches
// the window through the host, which carries it to the window thread in
// order. The host also gives the engine calls and the confirmation window,
// so that the gate's rules can be tested without either.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/engine/input.hpp"
#include "dvn/gui/profile_edits.hpp"

namespace dvn::gui {

// The step's copy of the window's profile fields.
struct ProfileState {
  std::string template_path;        // the chosen template, "" for none
  std::string profile_path;         // the current profile file, "" for none
  std::string input_mode;           // MODE_TEMPLATE or MODE_MANUAL
  bool manual_filled = false;       // the manual form is filled, its profile built
  std::string manual_profile_path;  // the profile built from the manual form
  bool profile_confirmed = false;   // the current profile passed the gate
  bool profile_abandoned = false;   // the user abandoned the current profile
};

// The answer of the confirmation window: confirmed or not, and the
// corrections in field order (empty unless confirmed).
struct ConfirmAnswer {
  bool ok = false;
  std::vector<Edit> edits;
};

// What the gate does through the step that runs it.
class ProfileHost {
 public:
  virtual ~ProfileHost() = default;
  // The .docx to read for the template `path` (a legacy file converted
  // into a folder that the step removes at its end); throws as
  // engine::InputNormalizer::normalize_input does.
  virtual engine::NormalizedInput normalize_input(const std::filesystem::path& path) = 0;
  // Runs the profile extraction of `docx`, writes what it printed to
  // `out_json` and returns it; throws as engine::extract_profile does.
  virtual std::string build_profile(const std::filesystem::path& docx,
                                    const std::filesystem::path& out_json) = 0;
  // Adds a line to the window's in-memory debug list.
  virtual void debug(std::string line) = 0;
  // The profile fields of `state` (profile_path and the two flags) changed:
  // the window takes them over and redraws its loaded-profile strip.
  virtual void profile_changed(const ProfileState& state) = 0;
  // Shows the confirmation window for `profile` on the window thread and
  // waits for its answer. Throws when the window cannot be shown or the
  // program closes meanwhile (tk::WindowClosed).
  virtual ConfirmAnswer ask_profile_confirm(const base::Json& profile) = 0;
};

// The name of the profile file of a template: "dvn_profile_" followed by
// the first 10 lower-case hexadecimal digits of the SHA-1 of `template_path`
// (its UTF-8 bytes as given) and ".json".
std::string profile_file_name(std::string_view template_path);

// That file in the program's private temporary folder. Throws
// std::runtime_error when the folder is refused (base::private_temp_dir).
std::filesystem::path profile_file_path(std::string_view template_path);

// The start of the message of every failed extraction.
inline constexpr std::string_view EXTRACT_FAILED = "未能从模板提取格式要求：";

// An extraction that failed or gave no profile; what() is EXTRACT_FAILED
// followed by the reason.
class ProfileExtractionError : public std::runtime_error {
 public:
  explicit ProfileExtractionError(std::string_view reason)
      : std::runtime_error(std::string(EXTRACT_FAILED) + std::string(reason)) {}
};

// Extracts the profile of the template `src` (white space already removed)
// into profile_file_path(src) (a legacy template is converted first; the
// name still comes from `src`; a conversion note goes to the debug list)
// and makes it the current profile: profile_path set, both flags cleared,
// the host told. Returns the file's path. Throws ProfileExtractionError
// when the conversion or the extraction fails (the state unchanged) or
// the extraction prints no JSON object (the file stays as printed,
// profile_path becomes "" and the host is told).
std::string extract_profile(ProfileState& state, ProfileHost& host, std::string_view src);

// The template chosen on the card (white space removed), or none when none
// is chosen. A template that was chosen and is gone since (moved, renamed,
// deleted) throws base::InputError (missing_file) whose message carries the
// sentence that names it, so that the general rules never stand in for it
// unnoticed while the card still shows it.
std::optional<std::string> chosen_template(const ProfileState& state);

// The text of the error box for a chosen input `path` (the thesis or the
// template) that is no longer there.
std::string vanished_input_text(std::string_view path);

// The profile file that a step should use: none once the profile was
// abandoned; else profile_path when it names a regular file; else the
// extraction of the chosen template (chosen_template, which throws when it
// has gone); else none. Throws as extract_profile does.
std::optional<std::string> ensure_profile_ready(ProfileState& state, ProfileHost& host);

// The confirmation gate, at the start of every check and every fix:
// returns the profile the step uses, or none for the general rules.
//  1. A filled manual form in manual mode: manual_profile_path, at once.
//  2. Otherwise ensure_profile_ready (which may extract now). None, a path
//     that names no regular file, or a confirmed profile: returned as is.
//  3. A file that cannot be read as a profile: returned unconfirmed (the
//     engines then report it), the reason in the debug list.
//  4. The window: abandoned (or closed) sets profile_abandoned and returns
//     none; confirmed applies the corrections, if any, rewrites the file
//     atomically (no correction: the file is not touched), sets
//     profile_confirmed, clears profile_abandoned and returns the path.
// The host is told of every change of the flags. Throws what
// ensure_profile_ready and the window throw, and std::runtime_error when
// the corrected profile cannot be written; the flags are then unchanged,
// so that the next check shows the window again.
std::optional<std::string> confirm_profile_if_needed(ProfileState& state, ProfileHost& host);

}  // namespace dvn::gui
