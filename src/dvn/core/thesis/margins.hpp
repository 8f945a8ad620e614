// The page margins a profile asks for, against those of every section of
// a thesis: decided here for the fix that sets them and the check that
// names them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/profile/profile.hpp"

namespace dvn::thesis {

// A side of the page: its w:pgMar attribute, its key in the profile's
// spec.page and its name in the reports.
struct MarginSide {
  std::string_view attr;
  std::string_view page_key;
  std::string_view label;
};

inline constexpr std::array<MarginSide, 4> MARGIN_SIDES = {{
    {"top", "top_cm", "上"},
    {"bottom", "bottom_cm", "下"},
    {"left", "left_cm", "左"},
    {"right", "right_cm", "右"},
}};

// A side the profile asks for: its twips, its centimetres as the change
// reports show them ("%.2fcm", 「2.50cm」) and the value as the profile
// states it (「2.5」).
struct RequiredMargin {
  const MarginSide* side = nullptr;
  std::int64_t twips = 0;
  std::string display;
  std::string stated;
};

// The sides that the profile's spec.page gives a value that
// profile::cm_to_twips reads (a number or plain numeric text; "2.5cm" is
// passed over), in the order of MARGIN_SIDES.
std::vector<RequiredMargin> required_margins(const profile::FormatProfile& profile);

// The margins of the sections, as they are: for each section (a w:sectPr,
// in the order given) and each required side (in the order of `required`),
// its w:pgMar attribute in twips, nullopt where it states none. Throws
// docxutils::XmlError, naming the section and the side, for a value that
// is no whole number of twips ("1800.5").
std::vector<std::vector<std::optional<std::int64_t>>> section_margins(
    const std::vector<pugi::xml_node>& sections, const std::vector<RequiredMargin>& required);

// Whether a section's margin `current` (nullopt: none stated) shows the
// required one: stated, and within Tolerance::margin_twips of it.
bool margin_conforms(const std::optional<std::int64_t>& current, const RequiredMargin& required);

// Twips as the reports show centimetres: "%.2fcm" (1800 shows 3.17cm).
std::string margin_cm(std::int64_t twips);

}  // namespace dvn::thesis
