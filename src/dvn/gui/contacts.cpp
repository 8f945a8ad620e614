/*
 * Joins contact values into display text; ownership_line drops an empty account or mail together
 * with its separator, while help_hint inserts its account unchecked.
 */
#include "dvn/gui/contacts.hpp"

namespace dvn::gui {

std::string help_hint(std::string_view account) {
  return "\n\n遇到问题？看帮助或关注公众号【" + std::string(account) + "】留言。";
}

std::string ownership_line(const Contacts& contacts) {
  std::string line = "© Dorvane 保留所有权利";
  if (!contacts.wechat_name.empty())
    line += " · 公众号【" + std::string(contacts.wechat_name) + "】";
  if (!contacts.about_mail.empty()) line += " · 邮箱 " + std::string(contacts.about_mail);
  return line;
}

// Either value alone is not enough for a link.
bool site_link_shown(const Contacts& contacts) noexcept {
  return !contacts.official_site.empty() && !contacts.official_site_text.empty();
}

}  // namespace dvn::gui
