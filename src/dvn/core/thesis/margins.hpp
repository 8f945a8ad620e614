// The page margins a profile asks for, against those of every section of
// a thesis: decided here for the fix that sets them and the check that
// names them.
//
// A side's requirement comes, in this order, from the confirmation
// window (a side it corrected), from a template comment or the manual
// form (spec.page), and else from the template's own page set-up (the
// profile's `page`: the margins of the template's body section, its
// gutter included). It is kept in twips from where it was read to the
// thesis: the template's twips are never turned into centimetres and
// back. A landscape section of the thesis gets the requirement turned with
// its page.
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

// A side of the page: its w:pgMar attribute, its centimetre key in the
// profile's spec.page (empty for the gutter, which no comment, form or
// correction states), its twips key in the profile's `page` and in
// spec.page (where the confirmation window writes a corrected side), its
// label in the change records (「上」 gives 「上边距」) and its name in the
// check's findings.
struct MarginSide {
  std::string_view attr;
  std::string_view page_key;
  std::string_view twips_key;
  std::string_view label;
  std::string_view name;
};

inline constexpr std::array<MarginSide, 5> MARGIN_SIDES = {{
    {"top", "top_cm", "top", "上", "页边距上边"},
    {"bottom", "bottom_cm", "bottom", "下", "页边距下边"},
    {"left", "left_cm", "left", "左", "页边距左边"},
    {"right", "right_cm", "right", "右", "页边距右边"},
    {"gutter", "", "gutter", "装订线", "装订线"},
}};

// How the reports mark the sides of a landscape section (「横向页上边距」).
inline constexpr std::string_view LANDSCAPE_MARK = "横向页";

// Where a side's requirement comes from.
enum class MarginSource : unsigned char { comment, page_setup, manual, confirmed };

// The name the reports give a source: 「批注」, 「模板页面设置」, 「手动填写」,
// 「确认窗口修改」.
std::string_view margin_source_name(MarginSource source) noexcept;

// A side the profile asks for: its twips, its centimetres as the change
// reports show them ("%.2fcm", 「2.50cm」), the value as the source states
// it (a comment's or the form's 「2.5」; the twips of the page set-up or of
// a correction in centimetres to two places, 「3.00」) and its source.
struct RequiredMargin {
  const MarginSide* side = nullptr;
  std::int64_t twips = 0;
  std::string display;
  std::string stated;
  MarginSource source = MarginSource::page_setup;
};

// The sides the profile asks for, in the order of MARGIN_SIDES, each from
// the first source that gives it a value:
//  1. the confirmation window: spec.page holds the side's twips key (a
//     whole number of twips as text, as the window writes it beside the
//     centimetres it shows);
//  2. a comment, or the manual form in a manual profile: spec.page's
//     centimetre key holds a value that profile::cm_to_twips reads (a
//     number or plain numeric text; "2.5cm" is passed over);
//  3. the template's page set-up: the profile's `page` holds the side as
//     a whole number of twips.
// The gutter is taken from the page set-up alone, and only while no
// comment or form states the left margin it widens. Nothing for a profile
// that states nothing (has_requirements).
std::vector<RequiredMargin> required_margins(const profile::FormatProfile& profile);

// Whether a section's page is landscape: its w:pgSz says
// w:orient="landscape", or is wider than it is high.
bool is_landscape(pugi::xml_node sect_pr);

// The requirement of one section: `required` as it is for a portrait
// page; for a landscape one (is_landscape) turned a quarter with the page,
// as Word turns the margins when a page changes orientation: the top takes
// the left margin's requirement, the right the top's, the bottom the
// right's and the left the bottom's; the gutter stays. Each side keeps its
// source; the order is that of MARGIN_SIDES.
std::vector<RequiredMargin> section_requirement(const std::vector<RequiredMargin>& required,
                                                bool landscape);

// The margins of the sections, as they are: for each section (a w:sectPr,
// in the order given) and each required side (in the order of `required`),
// its w:pgMar attribute in twips, nullopt where it states none. Throws
// docxutils::XmlError, naming the section and the side, for a value that
// is no whole number of twips ("1800.5").
std::vector<std::vector<std::optional<std::int64_t>>> section_margins(
    const std::vector<pugi::xml_node>& sections, const std::vector<RequiredMargin>& required);

// Whether a section's margin `current` (nullopt: none stated) shows the
// required one: stated, and within Tolerance::margin_twips of it. The fix
// and the check judge by this alone.
bool margin_conforms(const std::optional<std::int64_t>& current, const RequiredMargin& required);

// One section whose margins the fix sets: its index among the sections
// given, whether its page is landscape, and for each side of its
// requirement (section_requirement) that it does not show, the side
// required and what the section states.
struct SectionMarginChange {
  std::size_t section = 0;
  bool landscape = false;
  struct Side {
    RequiredMargin want;
    std::optional<std::int64_t> current;
  };
  std::vector<Side> sides;
};

// What the fix changes in the margins of `sections` for `profile`, read
// before anything is written: one entry per section that does not show
// its requirement, in section order. Empty when the profile asks for no
// margin. Throws what section_margins throws.
std::vector<SectionMarginChange> margin_changes(const std::vector<pugi::xml_node>& sections,
                                                const profile::FormatProfile& profile);

// Twips as the reports show centimetres: "%.2fcm" (1800 shows 3.17cm).
std::string margin_cm(std::int64_t twips);

}  // namespace dvn::thesis
