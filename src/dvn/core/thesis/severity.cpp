/*
 * Finds a severity's rank by linear search, giving unlisted texts rank 3.
 */
#include "dvn/core/thesis/severity.hpp"

namespace dvn::thesis {

int sev_rank(std::string_view severity) noexcept {
  for (const auto& [sev, rank] : SEV_ORDER) {
    if (sev == severity) return rank;
  }
  return 3;
}

}  // namespace dvn::thesis
