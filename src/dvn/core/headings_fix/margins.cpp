#include "dvn/core/headings_fix/margins.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/sections.hpp"
#include "dvn/core/thesis/margins.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;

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

}  // namespace

MarginFix fix_sect_margins(pugi::xml_node root, const profile::FormatProfile& profile) {
  const std::vector<thesis::RequiredMargin> wants = thesis::required_margins(profile);
  if (wants.empty()) return {};
  const std::vector<pugi::xml_node> sects = sections(root);

  // Every value compared is read before anything is written, so that an
  // unreadable one leaves the whole document as it was.
  const std::vector<std::vector<std::optional<std::int64_t>>> current =
      thesis::section_margins(sects, wants);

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
      const thesis::RequiredMargin& want = wants[w];
      const std::optional<std::int64_t>& cur = current[s][w];
      if (thesis::margin_conforms(cur, want)) continue;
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
    out.entries.push_back({std::string(wants[w].side->label),
                           old ? thesis::margin_cm(*old) : "（默认）", wants[w].display});
  }
  return out;
}

}  // namespace dvn::headings_fix
