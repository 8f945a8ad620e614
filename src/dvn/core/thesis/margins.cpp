/*
 * Turns a format profile into required page margins and compares each section's w:pgMar with them.
 * margin_changes drives the work: required_margins picks one source per side, section_requirement
 * turns the result for landscape sections, read_section fetches the present values in the same
 * order, and margin_conforms judges each pair. The outcome is a plan of changes; the section nodes
 * are only read. Requirements refer to their side by a pointer into MARGIN_SIDES, and that
 * identity links the steps.
 */
#include "dvn/core/thesis/margins.hpp"

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/profile/run_profile.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/deviations.hpp"

namespace dvn::thesis {

namespace dx = docxutils;
using dx::WR;

namespace {

// These positions must follow the order of MARGIN_SIDES, since they index it directly and drive
// the landscape turn.
constexpr std::size_t kTop = 0;
constexpr std::size_t kBottom = 1;
constexpr std::size_t kLeft = 2;
constexpr std::size_t kRight = 3;

// The whole twips a profile's text (or number) holds: "1701" or 1701;
// nullopt for anything else.
std::optional<std::int64_t> profile_twips(const base::Json* value) {
  // Accepts the null pointer of a failed lookup, so callers can pass json_get results straight in.
  return value != nullptr ? base::json_int(*value) : std::nullopt;
}

// The centimetres of `twips`, with two decimals.
std::string cm_digits(std::int64_t twips) {
  // 1701 twips, at 1440 to the inch of 2.54 cm, give "3.00".
  return base::format_fixed(profile::twips_to_cm(static_cast<double>(twips)), 2);
}

// The address of `side` is stored, so it must be an element of MARGIN_SIDES and not a copy;
// section_requirement compares these pointers.
RequiredMargin from_twips(const MarginSide& side, std::int64_t twips, MarginSource source) {
  const std::string cm = cm_digits(twips);
  return {&side, twips, cm + "cm", cm, source};
}

// The w:pgMar attributes of the section `sect` (the `number`th of the
// document) for the sides of `required`, in their order.
std::vector<std::optional<std::int64_t>> read_section(pugi::xml_node sect, std::size_t number,
                                                      const std::vector<RequiredMargin>& required) {
  const pugi::xml_node pgmar = dx::child(sect, WR + "pgMar");
  // Stays parallel to `required`: an absent attribute leaves an unset entry instead of being
  // skipped, so callers can pair both by index.
  std::vector<std::optional<std::int64_t>> out;
  for (const RequiredMargin& want : required) {
    const std::optional<std::string_view> text = dx::attr(pgmar, WR + want.side->attr);
    std::optional<std::int64_t> twips;
    if (text) {
      twips = base::py_int(*text);
      // Unreadable text is kept apart from an absent attribute: it throws, and the message names
      // the section by its 1-based number.
      if (!twips) {
        throw dx::XmlError(
            "section " + std::to_string(number) + ": the " + std::string(want.side->attr) +
            " page margin is not a whole number of twips: \"" + std::string(*text) + "\"");
      }
    }
    out.push_back(twips);
  }
  return out;
}

}  // namespace

std::string_view margin_source_name(MarginSource source) noexcept {
  switch (source) {
    case MarginSource::comment:
      return "批注";
    case MarginSource::manual:
      return profile::MANUAL_MARK;
    case MarginSource::confirmed:
      return "确认窗口修改";
    case MarginSource::page_setup:
      break;
  }
  return "模板页面设置";
}

// Sources are tried per side in falling priority: confirmed twips, then centimetres stated in the
// profile, then the template's page setup. A value that cannot be read falls through to the next
// source, and a side without any readable value gets no entry, so the result may be shorter than
// MARGIN_SIDES.
std::vector<RequiredMargin> required_margins(const profile::FormatProfile& profile) {
  std::vector<RequiredMargin> out;
  if (!profile::has_requirements(profile)) return out;
  const base::Json& spec_page = profile.spec_page();
  const base::Json* setup_value = base::json_get(profile.json(), profile::key::PAGE);
  // A named local, so that the reference below stays valid when the profile has no page setup.
  const base::Json no_setup = base::Json::object();
  const base::Json& setup = setup_value != nullptr ? *setup_value : no_setup;
  const MarginSource stated_source =
      profile::is_manual_profile(profile.json()) ? MarginSource::manual : MarginSource::comment;
  bool left_stated = false;
  for (const MarginSide& side : MARGIN_SIDES) {
    // An empty page_key marks the gutter, which can only come from the page setup.
    const bool gutter = side.page_key.empty();
    if (!gutter) {
      if (const auto twips = profile_twips(base::json_get(spec_page, side.twips_key))) {
        out.push_back(from_twips(side, *twips, MarginSource::confirmed));
        continue;
      }
      if (const base::Json* value = base::json_get(spec_page, side.page_key)) {
        if (const std::optional<std::int64_t> twips = profile::cm_to_twips(*value)) {
          // Dereferencing profile_number unchecked relies on cm_to_twips having just accepted the
          // same value.
          out.push_back({&side, *twips,
                         base::format_fixed(*profile::profile_number(*value), 2) + "cm",
                         base::json_as_python_text(*value), stated_source});
          // A left margin stated in centimetres drops the template's gutter. The flag must be set
          // before the gutter is reached, so the gutter has to come after left in MARGIN_SIDES.
          if (side.attr == MARGIN_SIDES[kLeft].attr) left_stated = true;
          continue;
        }
      }
    }
    if (gutter && left_stated) continue;
    if (const auto twips = profile_twips(base::json_get(setup, side.twips_key))) {
      out.push_back(from_twips(side, *twips, MarginSource::page_setup));
    }
  }
  return out;
}

bool is_landscape(pugi::xml_node sect_pr) {
  const pugi::xml_node size = dx::child(sect_pr, WR + "pgSz");
  if (!size) return false;
  // The orient attribute settles it only when it says landscape; otherwise the page must be wider
  // than tall. A square page, or one with a missing or unreadable size, counts as portrait.
  if (dx::attr(size, WR + "orient") == std::optional<std::string_view>("landscape")) return true;
  const std::optional<std::string_view> w = dx::attr(size, WR + "w");
  const std::optional<std::string_view> h = dx::attr(size, WR + "h");
  if (!w || !h) return false;
  const std::optional<std::int64_t> width = base::py_int(*w);
  const std::optional<std::int64_t> height = base::py_int(*h);
  return width && height && *width > *height;
}

// Turns portrait requirements with the page: top takes left's value, bottom right's, left bottom's
// and right top's. With top 1440 and left 1800 in portrait, a landscape section needs right 1440
// and top 1800.
std::vector<RequiredMargin> section_requirement(const std::vector<RequiredMargin>& required,
                                                bool landscape) {
  if (!landscape) return required;
  // The side of a portrait page whose requirement each side of the turned
  // page takes.
  constexpr std::array<std::size_t, 4> kFrom = {kLeft, kRight, kBottom, kTop};
  std::vector<RequiredMargin> out;
  for (std::size_t s = 0; s < MARGIN_SIDES.size(); ++s) {
    // Sides beyond the first four, such as the gutter, keep their own requirement.
    const MarginSide* from = s < kFrom.size() ? &MARGIN_SIDES[kFrom[s]] : &MARGIN_SIDES[s];
    for (const RequiredMargin& want : required) {
      if (want.side != from) continue;
      RequiredMargin turned = want;
      // Only the side changes; twips, texts and source still describe the portrait requirement it
      // came from.
      turned.side = &MARGIN_SIDES[s];
      out.push_back(std::move(turned));
    }
  }
  return out;
}

// The outer index is the section and the inner one the position in `required`, whose sides are
// read as given, without a landscape turn.
std::vector<std::vector<std::optional<std::int64_t>>> section_margins(
    const std::vector<pugi::xml_node>& sections, const std::vector<RequiredMargin>& required) {
  std::vector<std::vector<std::optional<std::int64_t>>> out;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    out.push_back(read_section(sections[s], s + 1, required));
  }
  return out;
}

bool margin_conforms(const std::optional<std::int64_t>& current, const RequiredMargin& required) {
  // A margin the section does not state never conforms, even when the requirement is 0.
  if (!current) return false;
  const std::int64_t a = *current;
  const std::int64_t b = required.twips;
  // |a - b| without overflow for any pair of 64-bit values.
  const std::uint64_t diff = a >= b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                                    : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
  // The limit itself still conforms. The widest gap, INT64_MAX against INT64_MIN, is 2^64 - 1 and
  // just fits the unsigned type.
  return diff <= static_cast<std::uint64_t>(Tolerance::margin_twips);
}

std::vector<SectionMarginChange> margin_changes(const std::vector<pugi::xml_node>& sections,
                                                const profile::FormatProfile& profile) {
  std::vector<SectionMarginChange> out;
  const std::vector<RequiredMargin> required = required_margins(profile);
  // Without requirements no section is read, so an unreadable margin cannot throw here.
  if (required.empty()) return out;
  // Every section is read before any change is planned, so that a value
  // that is no number stops the whole step.
  std::vector<std::vector<RequiredMargin>> wants;
  std::vector<std::vector<std::optional<std::int64_t>>> current;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    wants.push_back(section_requirement(required, is_landscape(sections[s])));
    // Reading against the section's own turned list keeps current[s][w] and wants[s][w] on the
    // same side.
    current.push_back(read_section(sections[s], s + 1, wants.back()));
  }
  for (std::size_t s = 0; s < sections.size(); ++s) {
    SectionMarginChange change;
    // Zero-based, unlike the section number in read_section's error text.
    change.section = s;
    change.landscape = is_landscape(sections[s]);
    for (std::size_t w = 0; w < wants[s].size(); ++w) {
      if (!margin_conforms(current[s][w], wants[s][w])) {
        change.sides.push_back({wants[s][w], current[s][w]});
      }
    }
    // Sections that conform are left out, so a position in the result is not a section index; use
    // `section` for that.
    if (!change.sides.empty()) out.push_back(std::move(change));
  }
  return out;
}

std::string margin_cm(std::int64_t twips) { return cm_digits(twips) + "cm"; }

}  // namespace dvn::thesis
