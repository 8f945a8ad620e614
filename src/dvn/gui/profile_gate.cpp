/*
 * Decides which profile file a step works with and carries it from extraction to the user's
 * confirmation. confirm_profile_if_needed is the entry: it takes the manual form's profile at
 * once, or asks ensure_profile_ready, which falls back from the current file to extract_profile on
 * the chosen template. The functions keep nothing themselves: what they decide is stored in the
 * ProfileState, and each change to it is followed by host.profile_changed.
 */
#include "dvn/gui/profile_gate.hpp"

#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/sha1.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/profile/profile_file.hpp"
#include "dvn/gui/app_state.hpp"
#include "dvn/gui/paths.hpp"

namespace dvn::gui {

// The name depends on the path text and not on the template's content, so extracting an edited
// template again writes to the same file, while two spellings of one path give two files.
std::string profile_file_name(std::string_view template_path) {
  return "dvn_profile_" + base::sha1_hex(template_path).substr(0, 10) + ".json";
}

std::filesystem::path profile_file_path(std::string_view template_path) {
  return base::private_temp_dir() / profile_file_name(template_path);
}

std::string extract_profile(ProfileState& state, ProfileHost& host, std::string_view src) {
  std::filesystem::path out;
  std::string printed;
  // The state is not touched inside this block, so a failure here leaves the earlier profile
  // current.
  try {
    const engine::NormalizedInput input = host.normalize_input(base::utf8_path(src));
    if (input.note && !input.note->empty()) host.debug(*input.note);
    out = profile_file_path(src);
    printed = host.build_profile(input.docx, out);
  } catch (const std::exception& e) {
    throw ProfileExtractionError(base::user_error_text(e, src));
  }
  // Text that does not parse and JSON of another kind, such as an array, both leave this false and
  // end in the same error.
  bool is_profile = false;
  try {
    is_profile = base::parse_json(printed).is_object();
  } catch (const std::exception&) {
  }
  if (!is_profile) {
    // The printed text is already in `out`, which may be the very file profile_path named, so the
    // path is dropped to keep that file from being used as a profile.
    state.profile_path.clear();
    host.profile_changed(state);
    throw ProfileExtractionError("提取结果不是格式画像（JSON 对象）");
  }
  state.profile_path = base::path_utf8(out);
  // The user has not seen this profile yet, so an answer given to an earlier one must not carry
  // over.
  state.profile_confirmed = false;
  state.profile_abandoned = false;
  host.profile_changed(state);
  return state.profile_path;
}

std::string vanished_input_text(std::string_view path) {
  return base::user_error_text(base::ErrorKind::missing_file, "文件不存在：" + std::string(path),
                               path);
}

std::optional<std::string> chosen_template(const ProfileState& state) {
  std::string t(base::strip(state.template_path));
  if (t.empty()) return std::nullopt;
  if (!names_a_file(t)) {
    throw base::InputError(vanished_input_text(t), base::ErrorKind::missing_file);
  }
  return t;
}

std::optional<std::string> ensure_profile_ready(ProfileState& state, ProfileHost& host) {
  // Tested before the path, because the abandoned file still exists and would otherwise be picked
  // up again.
  if (state.profile_abandoned) return std::nullopt;
  const std::string p(base::strip(state.profile_path));
  if (names_a_file(p)) return p;
  if (const auto t = chosen_template(state)) return extract_profile(state, host, *t);
  return std::nullopt;
}

std::optional<std::string> confirm_profile_if_needed(ProfileState& state, ProfileHost& host) {
  // Without a built path, manual mode falls through to the template's profile and its gate.
  if (state.input_mode == MODE_MANUAL && state.manual_filled &&
      !state.manual_profile_path.empty()) {
    return state.manual_profile_path;
  }
  const std::optional<std::string> p = ensure_profile_ready(state, host);
  if (!p || !names_a_file(*p) || state.profile_confirmed) return p;

  base::Json profile;
  try {
    profile = profile::read_profile_file(*p);
  } catch (const std::exception& e) {
    host.debug(std::string("[模板格式读取失败，未确认] ") + e.what());
    return p;
  }

  const ConfirmAnswer answer = host.ask_profile_confirm(profile);
  if (!answer.ok) {
    state.profile_abandoned = true;
    host.profile_changed(state);
    return std::nullopt;
  }
  if (!answer.edits.empty()) {
    apply_edits(profile, answer.edits);
    try {
      write_profile_file(*p, profile);
    } catch (const std::exception& e) {
      // The profile is the program's own file, in its own folder: the user
      // can choose no other place for it, so only a full disk is said as
      // the output's cause.
      const base::ErrorKind kind = base::error_kind(e) == base::ErrorKind::disk_full
                                       ? base::ErrorKind::disk_full
                                       : base::ErrorKind::other;
      throw std::runtime_error(base::user_error_text(
          kind, e.what(), {}, std::string(base::DETAIL_BOX_MARK) + "未能保存修正后的格式要求："));
    }
  }
  // Set only after the write succeeded, so a profile counts as confirmed only with its corrections
  // on disk.
  state.profile_abandoned = false;
  state.profile_confirmed = true;
  host.profile_changed(state);
  return p;
}

}  // namespace dvn::gui
