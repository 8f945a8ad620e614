// The fix run: one call that corrects the formatting of a thesis and
// writes the corrected copy as a new package.
//
// Its stages run in this order on one in-memory tree of the thesis's main
// part, sharing one FixState:
//  1. set-up: the plan of the run and the pictures (fix_setup.hpp);
//  2. the passes over the body's text: punctuation, then list labels
//     written as text (their records are put after those of stages 3 to
//     5);
//  3. the headings and the body text;
//  4. captions, footnotes and structural pages;
//  5. the reference list and the page margins;
//  6. comments, heading style definitions and the result (fix_output.hpp).
// The corrected thesis stays in memory (fix_package) until it is saved;
// the source file is never written.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/headings_fix/fix_result.hpp"

namespace dvn::headings_fix {

// A corrected thesis in memory: the thesis's package with the parts the
// fix changed, not written yet, and what the run did. The check of the
// corrected thesis, the manual items and the references' re-setting read
// and edit this package, so that the thesis is parsed once and written
// once.
struct FixedThesis {
  docxutils::Package package;
  FixResult result;
};

// Fixes the thesis held by `package` (see fix for the arguments), in
// memory. Throws what the stages throw; nothing is written.
FixedThesis fix_package(docxutils::Package package, const base::Json* profile, bool add_comments,
                        const std::optional<std::string>& author,
                        std::time_t now = std::time(nullptr));

// Fixes the thesis at `src` and writes the corrected package at `dst`
// (fix_package, then save_fixed).
//
// `profile` is the school's format profile, or null for none (an empty map
// reads like none): in template mode (it names heading styles) the
// template's heading styles are applied and their definitions copied into
// the thesis, in generic mode the built-in Heading1 to Heading3. With
// `add_comments`, the tool's comments of an earlier run (by `author`, the
// default author when unset, or that name followed by "·") are replaced by
// one comment per change, dated `now`. The notices of optional steps that
// were skipped, and the save's warnings, end the result's notices.
//
// Throws base::ArgumentError (refuse_input_as_output), before anything is
// read, when `dst` names the same file as `src` (compared as files: another spelling of the path, a
// symbolic or a hard link are refused alike). Throws what the stages throw
// otherwise: a broken profile, a source that is no readable .docx, a
// failure to write (nothing is left at `dst` then, and a file there
// before stays untouched).
FixResult fix(const std::filesystem::path& src, const std::filesystem::path& dst,
              const base::Json* profile, bool add_comments,
              const std::optional<std::string>& author, std::time_t now = std::time(nullptr));

}  // namespace dvn::headings_fix
