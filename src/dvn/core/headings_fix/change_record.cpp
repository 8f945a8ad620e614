#include "dvn/core/headings_fix/change_record.hpp"

namespace dvn::headings_fix {

bool ChangeRecord::is_hint() const noexcept {
  constexpr std::string_view suffix = "_note";
  const std::string_view k = kind;
  return k == kind::SUSPECTED_CAPTION ||
         (k.size() >= suffix.size() && k.substr(k.size() - suffix.size()) == suffix);
}

}  // namespace dvn::headings_fix
