// The last stage of a fix run: the change comments, the heading style
// definitions, the new package and the result.
#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>

#include "dvn/core/headings_fix/fix_result.hpp"
#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// What the notice of a style injection skipped says after
// thesis::STYLE_DEFS_SKIPPED: the thesis has no styles part; or the
// definitions could not go in (then the detail mark and the error's line).
inline constexpr std::string_view NO_STYLES_PART =
    "论文中没有样式表（word/styles.xml），标题样式的定义未写入。";
inline constexpr std::string_view STYLES_NOT_WRITTEN = "标题样式的定义未写入论文的样式表。";

// The warning when the comments of a run did not reach its output:
// COMMENTS_LOST_PREFIX, the count, COMMENTS_LOST_SUFFIX.
inline constexpr std::string_view COMMENTS_LOST_PREFIX = "[警告] 批注(";
inline constexpr std::string_view COMMENTS_LOST_SUFFIX = "条)未写入输出文件！";

// Finishes the run of `s`:
//  1. with comments on, the tool's comments of an earlier run go
//     (strip_our_comments with s.author), then one comment per change that
//     names a paragraph is added, dated `now` (apply_comments);
//  2. the definitions for the styles part: s.need_defs, then the built-in
//     heading styles that the thesis lacks (builtin_heading_defs; ids of
//     need_defs excepted). When there are any, they go in with
//     inject_style_defs; when that throws (no styles part, a damaged one,
//     a bad definition), a notice of STYLE_DEFS_SKIPPED and NO_STYLES_PART,
//     or STYLES_NOT_WRITTEN and the error's line, is added, the output keeps the thesis's styles
//     part and style_injection_failed is set;
//  3. every font of the styles part and the font table named by its first
//     family.
// s.package then holds the corrected thesis, nothing written yet. The
// result's records are s.changes split at APPLIED_CONFIDENCE, their `para`
// nulled (the records outlive the tree), and its notices those of the
// stages (s.notices), in order. Throws what the comment functions throw.
FixResult finish_fix(FixState& s, std::time_t now);

// Writes the corrected package `package` of a run whose result is
// `result` at `dst` (Package::save, stamped `now`: atomically, nothing at
// `dst` on failure). Returns the save's notices: when the run added
// comments and the written package lacks "word/comments.xml", the warning
// COMMENTS_LOST_PREFIX, the count, COMMENTS_LOST_SUFFIX (a fault of the
// program while reading the output back is a notice too; an input error
// there is ignored). Throws what Package::save throws.
[[nodiscard]] base::Notices save_fixed(const docxutils::Package& package, const FixResult& result,
                                       const std::filesystem::path& dst, std::time_t now);

}  // namespace dvn::headings_fix
