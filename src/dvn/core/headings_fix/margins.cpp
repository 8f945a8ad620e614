#include "dvn/core/headings_fix/margins.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/sections.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using base::Json;
using dx::WR;

struct Side {
  std::string_view attr;
  std::string_view page_key;
  std::string_view label;
};

constexpr std::array<Side, 4> kSides = {{
    {"top", "top_cm", "上"},
    {"bottom", "bottom_cm", "下"},
    {"left", "left_cm", "左"},
    {"right", "right_cm", "右"},
}};

// The attributes of a new w:pgMar, in the order Word writes them, with the
// margins of a new Word document (header, footer and gutter are taken
// from a neighbouring section where one states them).
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kNewPgMar = {{
    {"top", "1440"},
    {"right", "1800"},
    {"bottom", "1440"},
    {"left", "1800"},
    {"header", "851"},
    {"footer", "992"},
    {"gutter", "0"},
}};

// A side that the page requirement asks for.
struct Want {
  const Side* side;
  std::int64_t twips;
  std::string display;
};

std::string cm_display(double cm) { return base::format_fixed(cm, 2) + "cm"; }

}  // namespace

MarginFix fix_sect_margins(pugi::xml_node root, const profile::FormatProfile& profile) {
  const Json& page = profile.spec_page();
  std::vector<Want> wants;
  for (const Side& side : kSides) {
    const Json* value = base::json_get(page, side.page_key);
    if (value == nullptr) continue;
    const std::optional<std::int64_t> twips = profile::cm_to_twips(*value);
    if (!twips) continue;
    wants.push_back({&side, *twips, cm_display(*profile::profile_number(*value))});
  }
  if (wants.empty()) return {};
  const std::vector<pugi::xml_node> sects = sections(root);

  // Every value compared is read before anything is written, so that an
  // unreadable one leaves the whole document as it was.
  std::vector<std::vector<std::optional<std::int64_t>>> current(sects.size());
  for (std::size_t s = 0; s < sects.size(); ++s) {
    const pugi::xml_node pgmar = dx::child(sects[s], WR + "pgMar");
    for (const Want& want : wants) {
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
      current[s].push_back(twips);
    }
  }

  // The w:pgMar each section had before any was created: the one a new
  // w:pgMar takes its header, footer and gutter from is the nearest before
  // it, else the nearest after it.
  std::vector<pugi::xml_node> given(sects.size());
  for (std::size_t s = 0; s < sects.size(); ++s) given[s] = dx::child(sects[s], WR + "pgMar");
  const auto neighbour = [&](std::size_t s) -> pugi::xml_node {
    for (std::size_t k = s; k-- > 0;) {
      if (given[k]) return given[k];
    }
    for (std::size_t k = s + 1; k < sects.size(); ++k) {
      if (given[k]) return given[k];
    }
    return {};
  };

  // Per side: whether some section changed, and the old value shown, that
  // of the first changed section whose w:pgMar states the side, else of the
  // first section that states it, else none (the default).
  std::vector<bool> changed(wants.size(), false);
  std::vector<std::optional<std::int64_t>> old_value(wants.size());
  for (std::size_t s = 0; s < sects.size(); ++s) {
    pugi::xml_node pgmar = dx::child(sects[s], WR + "pgMar");
    for (std::size_t w = 0; w < wants.size(); ++w) {
      const Want& want = wants[w];
      const std::optional<std::int64_t>& cur = current[s][w];
      if (cur && *cur == want.twips) continue;
      if (!pgmar) {
        const pugi::xml_node from = neighbour(s);
        pgmar = dx::get_or_add(sects[s], WR + "pgMar");
        for (const auto& [name, value] : kNewPgMar) {
          const bool inherited = name == "header" || name == "footer" || name == "gutter";
          const std::optional<std::string_view> theirs =
              inherited ? dx::attr(from, WR + name) : std::nullopt;
          dx::set_attr(pgmar, WR + name, theirs.value_or(value));
        }
      }
      dx::set_attr(pgmar, WR + want.side->attr, std::to_string(want.twips));
      if (cur && !old_value[w]) old_value[w] = cur;
      changed[w] = true;
    }
  }

  MarginFix out;
  for (std::size_t w = 0; w < wants.size(); ++w) {
    if (!changed[w]) continue;
    std::optional<std::int64_t> old = old_value[w];
    for (std::size_t s = 0; !old && s < sects.size(); ++s) old = current[s][w];
    out.entries.push_back(
        {std::string(wants[w].side->label),
         old ? cm_display(profile::twips_to_cm(static_cast<double>(*old))) : "（默认）",
         wants[w].display});
  }
  return out;
}

}  // namespace dvn::headings_fix
