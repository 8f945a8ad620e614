// Which style a heading gets when the profile names one that the thesis
// may not define.
//
// A school's heading style ids often do not exist in the student's styles
// part. Word shows a paragraph whose style is undefined in the Normal
// style, and the next fix would find its style different from the school's
// and change it again; so the id is resolved to a style of the thesis
// first, and the fix writes and tests the heading with that one id. The
// diagnosis resolves ids the same way.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::thesis {

// A style name in which this pattern is found names a heading style,
// whatever else it holds ("标题 1", "论文标题3").
inline constexpr std::string_view HEADING_STYLE_PATTERN = "标题\\s*\\d";

// Whether HEADING_STYLE_PATTERN is found anywhere in the style name `name`
// (the empty name holds it nowhere).
bool has_heading_style_pattern(std::string_view name);

// A set of style ids, searchable by string_view.
using StyleIds = std::set<std::string, std::less<>>;

// The style ids that `profile` names as the school's heading styles: the
// non-empty styleId of every entry of its headingStyles (in the entry form,
// profile::normalize_heading_styles), when the profile states anything and
// its headingStyles is a non-empty map; none otherwise. Such a style is
// never a contents style, whatever its name: the fix restyles headings with
// it and the diagnosis reads the paragraphs as the fix does.
StyleIds heading_style_ids(const profile::FormatProfile& profile);

// The levels that a profile names each of the school's heading styles
// for: style id -> the levels of its headingStyles entries.
using HeadingStyleLevels = std::map<std::string, std::set<int>, std::less<>>;

// The school's heading styles of `profile` (those of heading_style_ids)
// with the levels whose headingStyles entries name them: each key read as
// Python's int() reads text, a key that reads no level from 1 to 9 passed
// over. A school may set its chapters in a style that Word names "heading
// 2": the paragraphs that the fix puts in that style are chapters still
// when the corrected copy is read again. None without a profile.
HeadingStyleLevels heading_style_levels(const profile::FormatProfile& profile);

// The style id that a heading of `level` (1 to 4) takes when `target` is
// asked for:
//  * `target` itself when it is empty, when `styles` holds it (unless its
//    name is Word's heading of another level, builtin_heading_level: the
//    id means another style in the thesis than in the profile), or when
//    it is in `injected`: the ids whose definitions the fix run is about to
//    copy into the thesis's styles part, which count as existing (else a
//    thesis style named "heading 2" would win over the school's style that
//    is being added, and the next fix would restyle every heading again);
//  * else the id of the first style of `styles`, in the order of the styles
//    part, whose name with surrounding white space removed and lower-cased
//    equals one of "heading N", "标题 N", "headingN", "标题N" and "N级标题"
//    (equality: "heading 2 char" and "标题 20" do not match); a style
//    without an id, or with an empty one, is passed over;
//  * else `target`.
// Reads only the map; never throws but std::bad_alloc.
std::string resolve_heading_style(std::string_view target, const docxutils::StyleMap& styles,
                                  int level, const StyleIds& injected = {});

}  // namespace dvn::thesis
