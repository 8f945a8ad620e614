// Page margins required by a template, in centimetres: the record that
// thesis::parse_page_spec reads from the prose of a margin comment.
// The record becomes `spec.page` of a format profile; the diagnosis compares
// a thesis with it and the fix run sets a thesis's margins from it.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/keys.hpp"

namespace dvn::profile {

// The keys of a PageSpec, in their fixed order.
inline constexpr std::array<std::string_view, 6> PAGE_SPEC_KEYS = {
    key::TOP_CM, key::BOTTOM_CM, key::LEFT_CM, key::RIGHT_CM, key::HEADER_CM, key::FOOTER_CM};

// Margins in centimetres; a member is set only when the margin was stated.
// Only the four side margins are read by the checks and the fix;
// `header_cm` and `footer_cm` are recorded for completeness.
struct PageSpec {
  std::optional<double> top_cm;
  std::optional<double> bottom_cm;
  std::optional<double> left_cm;
  std::optional<double> right_cm;
  std::optional<double> header_cm;
  std::optional<double> footer_cm;

  // True when no margin is set.
  bool empty() const noexcept;

  // The member named by one of PAGE_SPEC_KEYS; nullopt for any other key.
  std::optional<double> get(std::string_view key) const noexcept;
  // Sets (or, with nullopt, clears) the member named `key`; an unknown key
  // is ignored.
  void set(std::string_view key, std::optional<double> value) noexcept;

  // The JSON object: only the set members, in PAGE_SPEC_KEYS order, each a
  // float (3 cm is written 3.0).
  base::Json to_json() const;

  // Reads an object written by to_json or edited by hand: each key of
  // PAGE_SPEC_KEYS that holds a number or numeric text (a profile corrected
  // in the confirmation window stores the typed text) is taken; other
  // values, non-finite numbers and all other keys (such as the twips keys
  // `top`, `bottom`, ... that a correction adds) are ignored. A value that
  // is no object gives the empty record.
  static PageSpec from_json(const base::Json& value);

  bool operator==(const PageSpec&) const = default;
};

}  // namespace dvn::profile
