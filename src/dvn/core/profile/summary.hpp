// The Markdown block that heads the diagnosis report and the fix run's
// change list: what was taken from the school template (its name, the
// number of its comments, the heading styles and the font and size of
// heading levels 1 to 3, the body requirements, the page margins and the
// reference format), followed by a warning when the profile rests on style
// definitions alone or holds nothing.
//
// Every entry may be missing or hold a value of the wrong kind: the block
// is always produced, and such values show as stored or as "—".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/report_lines.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::profile {

// The notice given for no profile at all (null, or anything but a non-empty
// map), two lines each ending with a line break.
inline constexpr std::string_view NO_PROFILE_NOTICE =
    "⚠️ **未使用学校模板画像**：本次按【通用规范】处理。\n"
    "> 如需按学校模板驱动，请在第①步选择学校模板并重新提取。\n";

// The lines that say where the template's comments disagreed, one for
// each entry of `spec.disputes` (thesis::CommentDispute), without a
// leading mark: 「批注不一致：一级标题的字号按多数批注取 小二（2/3 条）；未采用：
// 批注「黑体二号，居中」（标于「参考文献」）写 二号」, or, where no value
// held the most comments, 「…各批注所写不一，取离首个一级标题最近的批注所写
// 小二；…」. Values are named in the words of the vocabulary (phrases.hpp),
// texts cut to DISPUTE_EXCERPT_CHARS characters. Entries of the wrong kind
// are passed over; never throws.
std::vector<std::string> dispute_lines(const base::Json& profile);
inline constexpr std::size_t DISPUTE_EXCERPT_CHARS = 20;

// The lines of the summary block of `profile`, the disputes of the comments
// (dispute_lines) among them as items; for no profile, the lines of
// NO_PROFILE_NOTICE. Never throws for any profile content.
std::vector<base::ReportLine> profile_summary_lines(const base::Json& profile);

// The summary block of `profile`: the Markdown of profile_summary_lines,
// lines joined by line breaks, ending with one.
std::string profile_summary_block(const base::Json& profile);
std::string profile_summary_block(const FormatProfile& profile);

namespace detail {

// A font size for display: a value that reads as a number above 20 is
// half-points and shows halved with at most one decimal (24 gives "12", 21
// gives "10.5"); one of 20 or less is points in the "%g" form; anything
// else (a size name such as "小四", "12pt") shows as stored.
std::string summary_pt(const base::Json& value);

// Twips as centimetres, 567 to the centimetre, "%.2fcm" ("1701" gives
// "3.00cm"); a value that is no number shows as stored, a missing or null
// one as "—".
std::string summary_cm(const base::Json* value);

}  // namespace detail

}  // namespace dvn::profile
