#include "dvn/core/headings_fix/outline_levels.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <string>

#include "dvn/base/soft_fail.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/heading_style.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;
using dx::WR;

namespace {

bool builtin_heading_name(pugi::xml_node style) {
  const std::string name =
      base::lower(base::strip(dx::attr(dx::child(style, WR + "name"), WR + "val").value_or("")));
  return name.size() == 9 && name.starts_with("heading ") && name[8] >= '1' && name[8] <= '9';
}

}  // namespace

bool style_has_outline(pugi::xml_node styles_root, std::string_view sid) {
  std::set<std::string, std::less<>> seen;
  pugi::xml_node style = dx::find_style(styles_root, sid);
  while (style) {
    if (dx::child(dx::child(style, WR + "pPr"), WR + "outlineLvl") || builtin_heading_name(style)) {
      return true;
    }
    const std::string based_on(dx::attr(dx::child(style, WR + "basedOn"), WR + "val").value_or(""));
    if (based_on.empty() || !seen.insert(based_on).second) return false;
    style = dx::find_style(styles_root, based_on);
  }
  return false;
}

bool applied_styles_have_outline(const FixState& s, std::ostream& err) {
  const dx::XmlDocument* written = nullptr;
  try {
    written = s.package.styles();
  } catch (const std::exception& e) {
    (void)base::input_failure(e, err);
    return false;
  }
  if (written == nullptr) return false;
  const pugi::xml_node styles_root = written->root();
  thesis::StyleIds applied = s.applied_heading_styles();
  if (applied.empty()) {
    for (const auto& [level, id] : s.headings().style_for) {
      const std::string sid =
          thesis::resolve_heading_style(id, s.styles(), static_cast<int>(level));
      if (dx::find_style(styles_root, sid)) applied.insert(sid);
    }
  }
  return !applied.empty() &&
         std::all_of(applied.begin(), applied.end(),
                     [&](const std::string& sid) { return style_has_outline(styles_root, sid); });
}

}  // namespace dvn::headings_fix
