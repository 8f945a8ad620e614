// The About and Help windows that the top bar's links open: plain top-level
// windows of the main window's root, not modal, each call opening a further
// one; scrollable pages whose longer texts re-flow with the window's width.
// Window thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/gui/app_services.hpp"
#include "dvn/gui/contacts.hpp"
#include "dvn/gui/desktop_open.hpp"
#include "dvn/gui/fonts.hpp"
#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

inline constexpr std::string_view ABOUT_TITLE = "关于 · Dorvane";
inline constexpr std::string_view HELP_TITLE = "使用帮助 · Dorvane";
// The footer of the About window: the year and the maker.
inline constexpr std::string_view ABOUT_FOOTER = "© 2026 Quennick · Dorvane";

// What a window shows beyond its fixed texts.
struct InfoWindowOptions {
  // The contact values; the mail lines and the site link are left out while
  // their values are empty.
  Contacts contacts = BUILD_CONTACTS;
  // The QR-code image (QRCODE for About, MINIAPP_QRCODE for Help), when
  // there is one; a missing or unreadable one leaves its block out.
  std::optional<std::filesystem::path> qrcode;
  // What starts the desktop's opener for the site link.
  Spawner spawn = spawn_opener;
};

// Opens an About window on `parent` (565 x 680 pixels, at least 520 x 560):
// the product and its version, what it does, the maker, the public
// account's QR code and contact lines, the site link and notes about the
// software. Returns the window's path. Throws tk::TclError.
std::string show_about(tk::Interp& interp, std::string_view parent,
                       const InfoWindowOptions& options);

// Opens a Help window on `parent` (805 x 680 pixels, at least 680 x 560):
// the steps of use, the frequent questions and how to reach the maker, then
// the mini-program's QR code with its caption and the site link. `fonts`
// gives the fixed font of the item titles. Returns the window's path.
// Throws tk::TclError.
std::string show_help(tk::Interp& interp, const Fonts& fonts, std::string_view parent,
                      const InfoWindowOptions& options);

// The main window's side of both: what the top bar's links open, with the
// build's contact values, the QR-code image of the assets folder when there
// is one, and the services' opener for the site link.
class InfoWindows {
 public:
  InfoWindows(tk::Interp& interp, const Fonts& fonts, std::string root,
              const AppServices& services);
  InfoWindows(const InfoWindows&) = delete;
  InfoWindows& operator=(const InfoWindows&) = delete;

  // Each opens a further window and returns its path.
  std::string show_help();
  std::string show_about();

 private:
  InfoWindowOptions options(std::string_view qrcode) const;

  tk::Interp& interp_;
  const Fonts& fonts_;
  std::string root_;
  const AppServices& services_;
};

}  // namespace dvn::gui
