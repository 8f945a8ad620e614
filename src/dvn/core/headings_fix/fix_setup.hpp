// The first stage of a fix run: the profile read, the package opened, the
// heading styles chosen, the regions of the thesis found, its pictures
// repaired and the small print next to tables and pictures found.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "dvn/base/json.hpp"
#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// The line that opens the message of an image pass that failed.
inline constexpr std::string_view IMAGES_SKIPPED = "[图片归一化跳过] ";

// Sets up the fix of the thesis at `src` (see fix for the arguments):
//  1. the profile: fix_profile of `profile`;
//  2. the package (its main part parsed; its style map through
//     style_map_or_empty, so a damaged styles part reads as no styles);
//  3. the heading plan (plan_heading_styles) and the template definitions
//     (prepare_style_defs, which reports the definitions it leaves out to
//     `err`);
//  4. paras_list, facts (with each paragraph's list label), list_labels,
//     tbl_ps, and from the roles of the fix (thesis::paragraph_roles,
//     Variant::fix, which know the reference entries numbered by their
//     list labels) first_chap, ref_start and cap_targets;
//  5. body_spec: the requirement ("body", "body"), else generic_body();
//  6. the image pass over every paragraph after the first chapter heading
//     (all of them without one) and before the reference list, and over an
//     appendix after it (an appendix title opens one, another structural
//     title ends it); its records are the first changes. When
//     it throws, IMAGES_SKIPPED, the error's message and a line end go to
//     `err`, no image record is kept, and the run goes on with what the
//     pass had changed;
//  7. suspected_small: thesis::small_print_flags with body_spec's `sz`.
// Throws what fix_profile, the package (ZipError, XmlError),
// plan_heading_styles and the region functions throw; nothing is written.
FixState set_up_fix(const std::filesystem::path& src, const std::filesystem::path& dst,
                    const base::Json* profile, bool add_comments,
                    const std::optional<std::string>& author, std::ostream& err);

}  // namespace dvn::headings_fix
