// The first stage of a fix run: the profile read, the package opened, the
// plan of the run made (thesis::FixPlan) and the pictures repaired.
#pragma once

#include <optional>
#include <string>

#include "dvn/base/json.hpp"
#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// The line that opens the message of an image pass that failed.
inline constexpr std::string_view IMAGES_SKIPPED = "[图片归一化跳过] ";
// What the notice of the skipped image pass says after IMAGES_SKIPPED
// (base::skipped_step).
inline constexpr std::string_view IMAGES_LEFT = "图片的大小与版式未调整。";

// Sets up the fix of the thesis in `package` (see fix for the arguments):
//  1. the profile: fix_profile of `profile`;
//  2. the package's main part parsed (when it was not yet), and every font
//     of its runs named by its first family
//     (thesis::fonts_to_first_families);
//  3. the plan (thesis::FixPlan: the roles, the requirements, the heading
//     styles and the definitions the output's styles part gets, what every
//     paragraph is formatted as, read with the styles of the corrected
//     copy; what it reports of the school's definitions is a notice);
//  4. the image pass over the pictures of the thesis's text and an
//     appendix's (the front pages up to the first chapter heading and the
//     back pages from the reference list on, an appendix's excepted, keep
//     theirs); its records are the first changes. When it throws,
//     a notice of IMAGES_SKIPPED and the error's message is added, no
//     image record is kept, and the run goes on with what the pass had
//     changed.
// Throws what fix_profile, the package (ZipError, XmlError) and the plan
// throw; nothing is written.
FixState set_up_fix(docxutils::Package package, const base::Json* profile, bool add_comments,
                    const std::optional<std::string>& author);

}  // namespace dvn::headings_fix
