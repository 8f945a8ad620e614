// A moment as a calendar date and time of day, in UTC or in the local time
// zone, through whichever thread-safe call the system has.
#pragma once

#include <ctime>
#include <optional>

namespace dvn::base {

// `t` in UTC; nullopt when the system cannot represent it.
std::optional<std::tm> utc_calendar(std::time_t t);

// `t` in the local time zone; nullopt when the system cannot represent it.
std::optional<std::tm> local_calendar(std::time_t t);

}  // namespace dvn::base
