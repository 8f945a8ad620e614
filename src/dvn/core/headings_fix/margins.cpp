#include "dvn/core/headings_fix/margins.hpp"

#include <algorithm>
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
  const std::vector<pugi::xml_node> sects = sections(root);
  // Every value compared is read before anything is written, so that an
  // unreadable one leaves the whole document as it was.
  const std::vector<thesis::SectionMarginChange> changes = thesis::margin_changes(sects, profile);
  if (changes.empty()) return {};

  // The w:pgMar each section had before any was created: the one a new
  // w:pgMar takes its header, footer and gutter from is the nearest before
  // it, else the nearest after it.
  std::vector<pugi::xml_node> given(sects.size());
  for (std::size_t s = 0; s < sects.size(); ++s) given[s] = dx::child(sects[s], WR + "pgMar");
  // What each section stated of each side before anything was written.
  std::vector<std::array<std::optional<std::int64_t>, thesis::MARGIN_SIDES.size()>> stated(
      sects.size());
  for (std::size_t s = 0; s < sects.size(); ++s) {
    for (std::size_t k = 0; k < thesis::MARGIN_SIDES.size(); ++k) {
      const auto text = dx::attr(given[s], WR + thesis::MARGIN_SIDES[k].attr);
      if (text) stated[s][k] = base::py_int(*text);
    }
  }
  const auto neighbour = [&](std::size_t s) -> pugi::xml_node {
    for (std::size_t k = s; k-- > 0;) {
      if (given[k]) return given[k];
    }
    for (std::size_t k = s + 1; k < sects.size(); ++k) {
      if (given[k]) return given[k];
    }
    return {};
  };

  // One entry per side and orientation.
  struct Entry {
    bool landscape;
    const thesis::RequiredMargin* want;
    std::optional<std::int64_t> old;
  };
  std::vector<Entry> entries;
  for (const thesis::SectionMarginChange& change : changes) {
    const pugi::xml_node sect = sects[change.section];
    pugi::xml_node pgmar = dx::child(sect, WR + "pgMar");
    if (!pgmar) {
      const pugi::xml_node from = neighbour(change.section);
      pgmar = dx::get_or_add(sect, WR + "pgMar");
      for (const auto& [name, value] : kNewPgMar) {
        const bool inherited = name == "header" || name == "footer" || name == "gutter";
        const std::optional<std::string_view> theirs =
            inherited ? dx::attr(from, WR + name) : std::nullopt;
        dx::set_attr(pgmar, WR + name, theirs.value_or(value));
      }
    }
    for (const thesis::SectionMarginChange::Side& side : change.sides) {
      dx::set_attr(pgmar, WR + side.want.side->attr, std::to_string(side.want.twips));
      const auto same = [&](const Entry& e) {
        return e.landscape == change.landscape && e.want->side == side.want.side;
      };
      auto it = std::find_if(entries.begin(), entries.end(), same);
      if (it == entries.end()) {
        entries.push_back({change.landscape, &side.want, std::nullopt});
        it = entries.end() - 1;
      }
      if (!it->old) it->old = side.current;
    }
  }

  // The sides of portrait pages first, each orientation's in the order of
  // MARGIN_SIDES.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.landscape != b.landscape) return b.landscape;
    return a.want->side < b.want->side;
  });
  MarginFix out;
  for (const Entry& e : entries) {
    // The old value shown: that of the first changed section that states
    // the side, else of the first section of the same orientation that
    // does, else none (the default).
    std::optional<std::int64_t> old = e.old;
    const auto k = static_cast<std::size_t>(e.want->side - thesis::MARGIN_SIDES.data());
    for (std::size_t s = 0; !old && s < sects.size(); ++s) {
      if (thesis::is_landscape(sects[s]) == e.landscape) old = stated[s][k];
    }
    out.entries.push_back(
        {std::string(e.landscape ? thesis::LANDSCAPE_MARK : "") + std::string(e.want->side->label),
         old ? thesis::margin_cm(*old) : "（默认）",
         e.want->display + "（" + std::string(thesis::margin_source_name(e.want->source)) + "）"});
  }
  return out;
}

}  // namespace dvn::headings_fix
