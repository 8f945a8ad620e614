#include "dvn/core/thesis/margins.hpp"

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/deviations.hpp"

namespace dvn::thesis {

namespace dx = docxutils;
using dx::WR;

std::vector<RequiredMargin> required_margins(const profile::FormatProfile& profile) {
  const base::Json& page = profile.spec_page();
  std::vector<RequiredMargin> out;
  for (const MarginSide& side : MARGIN_SIDES) {
    const base::Json* value = base::json_get(page, side.page_key);
    if (value == nullptr) continue;
    const std::optional<std::int64_t> twips = profile::cm_to_twips(*value);
    if (!twips) continue;
    out.push_back({&side, *twips, base::format_fixed(*profile::profile_number(*value), 2) + "cm",
                   base::json_as_python_text(*value)});
  }
  return out;
}

std::vector<std::vector<std::optional<std::int64_t>>> section_margins(
    const std::vector<pugi::xml_node>& sections, const std::vector<RequiredMargin>& required) {
  std::vector<std::vector<std::optional<std::int64_t>>> out(sections.size());
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const pugi::xml_node pgmar = dx::child(sections[s], WR + "pgMar");
    for (const RequiredMargin& want : required) {
      const std::optional<std::string_view> text = dx::attr(pgmar, WR + want.side->attr);
      std::optional<std::int64_t> twips;
      if (text) {
        twips = base::py_int(*text);
        if (!twips) {
          throw dx::XmlError(
              "section " + std::to_string(s + 1) + ": the " + std::string(want.side->attr) +
              " page margin is not a whole number of twips: \"" + std::string(*text) + "\"");
        }
      }
      out[s].push_back(twips);
    }
  }
  return out;
}

bool margin_conforms(const std::optional<std::int64_t>& current, const RequiredMargin& required) {
  if (!current) return false;
  const std::int64_t a = *current;
  const std::int64_t b = required.twips;
  // |a - b| without overflow for any pair of 64-bit values.
  const std::uint64_t diff = a >= b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                                    : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
  return diff <= static_cast<std::uint64_t>(Tolerance::margin_twips);
}

std::string margin_cm(std::int64_t twips) {
  return base::format_fixed(profile::twips_to_cm(static_cast<double>(twips)), 2) + "cm";
}

}  // namespace dvn::thesis
