/*
 * Creates the named Tk fonts with a family that the display has, where one is found, and resizes
 * them as the window's width changes. The constructor collects the installed families first, since
 * resolving a family reads them, and keeps each font's base size for later scaling. The width
 * binding passes each width it reads to the scaling state, and a factor that comes back goes on to
 * the fonts.
 */
#include "dvn/gui/fonts.hpp"

#ifndef _WIN32
#include <sys/utsname.h>
#endif

#include <map>

namespace dvn::gui {
namespace {

// The substitutes by the operating system's name; none for Windows, where
// the families are used as written.
const std::map<std::string_view, std::string_view> kKaitiSubstitutes = {
    {"Darwin", "STKaiti"},
    {"Linux", "Noto Serif CJK SC"},
};
// Serves every family other than "KaiTi", for instance "Microsoft YaHei".
const std::map<std::string_view, std::string_view> kHeitiSubstitutes = {
    {"Darwin", "PingFang SC"},
    {"Linux", "Noto Sans CJK SC"},
};

}  // namespace

std::string resolve_family(std::string_view family, const std::set<std::string>& known,
                           std::string_view os_name) {
  if (known.contains(std::string(family))) return std::string(family);
  const auto& table = family == "KaiTi" ? kKaitiSubstitutes : kHeitiSubstitutes;
  // A system without an entry, such as "Windows" or the empty name left by a failed uname, falls
  // through to the unchanged family.
  if (const auto it = table.find(os_name);
      it != table.end() && known.contains(std::string(it->second))) {
    return std::string(it->second);
  }
  return std::string(family);
}

std::string os_name() {
#ifdef _WIN32
  return "Windows";
#else
  utsname name{};
  if (uname(&name) != 0) return {};
  return name.sysname;
#endif
}

Fonts::Fonts(tk::Interp& interp, std::string os) : interp_(interp), os_(std::move(os)) {
  for (std::string& family : interp_.call({"font", "families"}).elements())
    families_.insert(std::move(family));
  for (const FontBase& entry : FONT_BASE) {
    interp_.call({"font", "create", entry.name, "-family", resolve(entry.family), "-size",
                  entry.size, "-weight", entry.bold ? "bold" : "normal"});
    bases_.emplace_back(entry.name, entry.size);
  }
}

void Fonts::apply_scale(double factor) {
  scale_ = clamp_scale(factor);
  for (const auto& [name, base] : bases_) {
    // Computed from the base size and not from the current one, so repeated scaling does not
    // accumulate rounding.
    interp_.call({"font", "configure", name, "-size", scaled_point_size(base, scale_)});
  }
}

tk::Obj Fonts::fixed(std::string_view family, int size, bool bold) const {
  // A list, so that a family name with blanks stays one element of the font description.
  return tk::Obj::list({resolve(family), size, bold ? "bold" : "normal"});
}

void bind_width_scaling(tk::Interp& interp, Fonts& fonts, WidthScaling& state,
                        std::string_view root) {
  const std::string window(root);
  interp.bind(window, "<Configure>", {},
              [&interp, &fonts, &state, window](const std::vector<std::string>&) {
                int width = 0;
                // Covers both a failing Tk call and a text that stoi cannot convert.
                try {
                  width = std::stoi(interp.call({"winfo", "width", window}).text());
                } catch (...) {
                  return;
                }
                if (const auto factor = state.on_width(width)) fonts.apply_scale(*factor);
              });
}

}  // namespace dvn::gui
