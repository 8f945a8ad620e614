// What "format-check" reads of a format profile, and the kinds of value it
// accepts there.
//
// The check reads `headings` (each level's `size` and `font`), `body` (its
// `size`), `page` (`top`, `bottom`, `left`, `right`) and `tables`
// (`threeLine`). A value of the wrong kind there (a `headings` that is a
// list, a `size` that is a map) is a broken profile: the command refuses
// it instead of comparing nothing and reporting a clean thesis.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dvn/base/json.hpp"

namespace dvn::format_check {

// Throws std::runtime_error, with the path of the value in dots
// ("headings.2.size") and its kind, when `profile` is no JSON object or
// when a value that the check reads has the wrong kind. Accepted:
//  - `headings`, `page`, `tables`: absent, null or a map; every entry of
//    `headings`: null or a map;
//  - `body`: absent, null, a map, or an empty text or list (empty);
//  - `size` and `font` of a `headings` entry, `size` of `body`, and the
//    four margins of `page`: absent, null, or text; `size` and the margins
//    may also be numbers (half-points, twips);
//  - `tables.threeLine`: anything (only the JSON value true counts).
// Keys that the check does not read are never looked at.
void check_profile_kinds(const base::Json& profile);

// The text that the check compares for the member `key` of `map`: a
// non-empty text as it is, a number in its text form (an integer in
// decimal, any other number as Python's repr: 32, 24.5, 32.0);
// nullopt when `map` is no map, or the member is absent, null, empty text
// or of another kind.
std::optional<std::string> compared_text(const base::Json& map, std::string_view key);

}  // namespace dvn::format_check
