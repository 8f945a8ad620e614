/*
 * Each function zeroes a tm and lets the platform's reentrant conversion fill it; failure shows as
 * a nonzero code on Windows, as a null pointer elsewhere.
 */
#include "dvn/base/calendar.hpp"

namespace dvn::base {

std::optional<std::tm> utc_calendar(std::time_t t) {
  std::tm tm{};
#ifdef _WIN32
  if (gmtime_s(&tm, &t) != 0) return std::nullopt;
#else
  if (gmtime_r(&t, &tm) == nullptr) return std::nullopt;
#endif
  return tm;
}

std::optional<std::tm> local_calendar(std::time_t t) {
  std::tm tm{};
#ifdef _WIN32
  if (localtime_s(&tm, &t) != 0) return std::nullopt;
#else
  if (localtime_r(&t, &tm) == nullptr) return std::nullopt;
#endif
  return tm;
}

}  // namespace dvn::base
