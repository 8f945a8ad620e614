// The maker's contact values and what the windows build from them: the help
// hint of the error boxes, the footer's ownership line and whether the web
// site is offered at all.
//
// WECHAT_NAME, WECHAT_ID, MINIAPP_NAME, ABOUT_MAIL, OFFICIAL_SITE and
// OFFICIAL_SITE_TEXT are build settings (contact_settings.hpp, generated from
// the table in CMakeLists.txt). The mail address and the web site are empty
// unless the build gives them; a line or link that would show an empty one is
// left out.
#pragma once

#include <string>
#include <string_view>

#include "dvn/gui/contact_settings.hpp"

namespace dvn::gui {

// The QR-code images in the assets folder: the public account's (About
// window) and the mini-program's (Help window). A missing image is not shown.
inline constexpr std::string_view QRCODE = "qrcode.png";
inline constexpr std::string_view MINIAPP_QRCODE = "miniapp_qrcode.png";

// The help hint appended to the text of error boxes: two line breaks, then
// "遇到问题？看帮助或关注公众号【<account>】留言。".
std::string help_hint(std::string_view account);
// help_hint of WECHAT_NAME, made once at load.
inline const std::string HELP_HINT = help_hint(WECHAT_NAME);

// The contact values a line is built from.
struct Contacts {
  std::string_view wechat_name, about_mail, official_site, official_site_text;
};
inline constexpr Contacts BUILD_CONTACTS = {WECHAT_NAME, ABOUT_MAIL, OFFICIAL_SITE,
                                            OFFICIAL_SITE_TEXT};

// The footer's ownership and contact line: "© Dorvane 保留所有权利", then
// " · 公众号【<account>】" and " · 邮箱 <mail>" for the values that are given.
std::string ownership_line(const Contacts& contacts = BUILD_CONTACTS);

// Whether a link to the web site is shown: only with both its address and
// its text given.
bool site_link_shown(const Contacts& contacts = BUILD_CONTACTS) noexcept;

}  // namespace dvn::gui
