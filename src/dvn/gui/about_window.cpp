// The About window: a page laid out like a business card, every item
// centred between thin rules.
#include <vector>

#include "dvn/gui/info_helpers.hpp"
#include "dvn/gui/info_windows.hpp"
#include "dvn/gui/qr_image.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/version.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {
namespace {

// Side padding for packed items, also handed to auto_wrap, so a change here moves both the margins
// and the wrapping.
constexpr int PADX = 44;
constexpr int WRAP_START = 420;
constexpr int QR_WIDTH = 150;

}  // namespace

// Pack stacks the items in call order, so moving a block of code moves its item on the page. The
// result is the path of the top window, not of the inner frame holding the items.
std::string show_about(tk::Interp& interp, std::string_view parent,
                       const InfoWindowOptions& options) {
  const PageWindow page = page_window(interp, parent, "about", ABOUT_TITLE, 565, 680, 520, 560);
  const std::string& top = page.top;
  const std::string& inner = page.inner;
  // Labels made here share the stem "t" and take their names from new_child_path, while items
  // built once have fixed names. With nowrap the wrap length stays at Tk's default of 0, which
  // breaks only at newlines, so a long text would ask for its full width.
  const auto wlbl = [&](std::string_view text, std::string_view fg, std::string_view font,
                        tk::Obj pady, bool nowrap = false) {
    const std::string label = new_child_path(inner, "t");
    interp.call({"label", label, "-text", text, "-background", PAPER, "-foreground", fg, "-font",
                 font, "-justify", "center"});
    if (!nowrap) {
      interp.call({label, "configure", "-wraplength", WRAP_START});
      auto_wrap(interp, label, inner, PADX);
    }
    interp.call({"pack", label, "-padx", PADX, "-pady", std::move(pady)});
    return label;
  };
  // The gap above a rule is the bottom padding of the item before it: after text packed with
  // pads(0, 14) there are 14 pixels above the line and 14 below.
  const auto rule = [&] { page_rule(interp, inner, PADX, pads(0, 14)); };
  const Contacts& contacts = options.contacts;

  const std::string title = child_path(inner, "title");
  interp.call({"label", title, "-text", "D o r v a n e", "-background", PAPER, "-foreground", INK,
               "-font", F_TITLE});
  interp.call({"pack", title, "-padx", PADX, "-pady", pads(24, 2)});
  const std::string version = child_path(inner, "version");
  interp.call({"label", version, "-text", "版本 v" + std::string(APP_VERSION), "-background", PAPER,
               "-foreground", MUTED, "-font", F_SUBTITLE});
  interp.call({"pack", version, "-padx", PADX, "-pady", pads(0, 12)});
  rule();
  wlbl("以学校模板为准绳，为论文格式把脉。", INK, F_HDR, pads(0, 8), true);
  wlbl("标题层级、字体字号、页边距、行距，参考文献与三线表，逐一对照，改至合乎规范。", BODY, F_BODY,
       pads(0, 14));
  rule();
  wlbl("Q u e n n i c k  出 品", INK, F_HDR, pads(2, 8), true);
  // With no code in the options, or no image from qr_photo, the page goes on with the account
  // line.
  if (options.qrcode) {
    if (const auto photo = qr_photo(interp, *options.qrcode, QR_WIDTH)) {
      const std::string qr = child_path(inner, "qrcode");
      interp.call({"label", qr, "-image", *photo, "-background", PAPER});
      // Tk keeps a photo image after the label showing it is destroyed, so the image's deletion is
      // tied to this label.
      delete_with(interp, qr, *photo);
      interp.call({"pack", qr, "-pady", pads(0, 8)});
    }
  }
  wlbl("微信公众号：【" + std::string(contacts.wechat_name) + "】（ID：" + std::string(WECHAT_ID) +
           "）",
       BODY, F_BODY, pads(0, 2), true);
  // An empty address drops both lines, since the second quotes it too.
  if (!contacts.about_mail.empty()) {
    const std::string mail(contacts.about_mail);
    wlbl("联系邮箱：" + mail, BODY, F_BODY, pads(0, 6), true);
    wlbl("使用中若有疑问，欢迎关注公众号留言，或致信 " + mail + "，我们看到即复。", MUTED, F_SMALL,
         pads(0, 14));
  }
  if (site_link_shown(contacts)) {
    const std::string link =
        site_label(interp, inner, "官方网站：" + std::string(contacts.official_site_text), PAPER,
                   contacts.official_site, options.spawn);
    interp.call({"pack", link, "-padx", PADX, "-pady", pads(0, 6)});
  }
  rule();
  wlbl("关于本软件", ACCENT, F_HDR, pads(0, 8), true);
  wlbl("论文安全 · 所有修正均在本机完成，论文不联网、不上传、不被收集。", BODY, F_SMALL,
       pads(0, 4));
  wlbl("模板驱动 · 格式要求取自学校模板，批注说明为先，样式定义次之。", BODY, F_SMALL, pads(0, 12));
#ifdef _WIN32
  // Windows's own warning before an unsigned program: nothing of the kind
  // elsewhere.
  wlbl(
      "未签名程序 · 首次打开时 Windows 可能弹出 SmartScreen "
      "拦截，点击「详细信息」→「仍要运行」即可。",
      MUTED, F_SMALL, pads(0, 12));
#endif
  // Packed last, so it closes the page with or without the Windows note above.
  const std::string footer = child_path(inner, "footer");
  interp.call({"label", footer, "-text", ABOUT_FOOTER, "-background", PAPER, "-foreground", MUTED,
               "-font", F_FOOT});
  interp.call({"pack", footer, "-padx", PADX, "-pady", pads(0, 18)});
  return top;
}

}  // namespace dvn::gui
