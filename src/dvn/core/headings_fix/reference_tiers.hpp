// The hanging indent of a reference entry by the width of its number.
//
// A profile's requirement for reference entries may give several hanging
// indents (`hanging_tiers`), one per number width: entries 1 to 9, 10 to
// 99, 100 and above. The fix run formats each entry with the requirement
// that ref_entry_spec_for_text makes for its text.
#pragma once

#include <optional>
#include <string_view>

#include "dvn/core/profile/profile.hpp"

namespace dvn::headings_fix {

// The number at the start of an entry: an optional opening bracket ("[",
// "（" or "("), one to four decimal digits of any script (captured), an
// optional closing bracket, an optional separator (".", "、", "," or "，"),
// blanks allowed between all parts. Case-sensitive.
inline constexpr std::string_view REF_NUM_RE =
    R"(^\s*[\[（(]?\s*(\d{1,4})\s*[\]）)]?\s*[\.、,，]?\s*)";

// The number of digits, as written, of the number at the start of the
// entry text (after leading white space): "[12]" 2, "（3）" 1, "007." 3,
// "2019年" 4, five digits or more 4; nullopt without a leading number.
std::optional<int> ref_number_digits(std::string_view text);

// The requirement of the entry `text` under the reference-entry
// requirement `base_spec`. Without usable tiers (no `hanging_tiers`, or none of
// its rows a map with a readable `digits`) it is `base_spec` unchanged.
// Otherwise the tier is the first row when the text has no leading number,
// else the first row whose `digits` equals the number's width, else the
// last row (numbers wider than every tier take the widest tier's indent);
// the result is `base_spec` without `hanging_cm` and `hanging_chars`, then with
// `hanging_chars` = the tier's `chars` when that is present and not null,
// else `hanging_cm` = the tier's `cm` (null when the tier has none). Tier
// values pass as they are stored (numeric text stays text; the paragraph
// writer reads it as a number); every other key of `base_spec` stays.
profile::LevelSpec ref_entry_spec_for_text(std::string_view text,
                                           const profile::LevelSpec& base_spec);

}  // namespace dvn::headings_fix
