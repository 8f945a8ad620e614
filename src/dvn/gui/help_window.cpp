// The Help window: a left-aligned document in three sections (how to use
// the program, frequent questions, how to reach the maker).
#include <array>
#include <utility>

#include "dvn/gui/info_helpers.hpp"
#include "dvn/gui/info_windows.hpp"
#include "dvn/gui/qr_image.hpp"
#include "dvn/gui/theme.hpp"
#include "dvn/gui/widgets.hpp"

namespace dvn::gui {
namespace {

constexpr int PADX = 40;
constexpr int WRAP_START = 660;
constexpr int QR_WIDTH = 130;

struct Entry {
  std::string_view title, body;
};

constexpr std::array<Entry, 5> STEPS = {{
    {"1. 导入论文",
     "在主界面「文件选择」中，先选择论文文件（.docx / "
     ".doc）。导入后软件进入向导模式，引领你完成后续各步。"},
    {"2. 导入学校模板",
     "仍在「文件选择」处，选择学校下发的格式要求文件（Word "
     "模板或格式规范文档均可）。模板若带批注更佳：批注常写明具体要求，如「一级标题用黑体小二、居中"
     "」；软件以批注说明为先，故带批注者修正最贴近学校要求。"},
    {"3. 生成模板画像",
     "软件读取模板中的格式要求，生成「模板画像」——字体、字号、行距、页边距、标题层级等要素。"},
    {"4. 逐步确认",
     "软件分步呈现各项设定（标题层级、字体字号、页边距、缩进、行距、参考文献、三线表），逐一过目、"
     "确认即可。"},
    {"5. 生成报告", "确认完毕后，软件依模板修正论文，并生成报告，注明改动之处与未能确定之处。"},
}};

}  // namespace

std::string show_help(tk::Interp& interp, const Fonts& fonts, std::string_view parent,
                      const InfoWindowOptions& options) {
  const PageWindow page = page_window(interp, parent, "help", HELP_TITLE, 805, 680, 680, 560);
  const std::string& top = page.top;
  const std::string& inner = page.inner;
  const Contacts& contacts = options.contacts;
  const std::string account(contacts.wechat_name);

  const auto albl = [&](std::string_view text, std::string_view fg, const tk::Obj& font,
                        bool nowrap = false) {
    const std::string label = new_child_path(inner, "t");
    interp.call({"label", label, "-text", text, "-background", PAPER, "-foreground", fg, "-font",
                 font, "-justify", "left", "-anchor", "w"});
    if (!nowrap) {
      interp.call({label, "configure", "-wraplength", WRAP_START});
      auto_wrap(interp, label, inner, PADX);
    }
    return label;
  };
  const auto rule = [&](const tk::Obj& pady) { page_rule(interp, inner, PADX, pady); };
  const auto section = [&](std::string_view title) {
    const std::string label = new_child_path(inner, "section");
    interp.call({"label", label, "-text", title, "-background", PAPER, "-foreground", ACCENT,
                 "-font", F_HDR, "-anchor", "w"});
    interp.call({"pack", label, "-fill", "x", "-padx", PADX, "-pady", pads(14, 4)});
    rule(pads(0, 4));
  };
  // The item titles keep their size when the named fonts scale.
  const tk::Obj item_font = fonts.fixed("KaiTi", 12, true);
  const auto item = [&](std::string_view title, std::string_view body) {
    interp.call(
        {"pack", albl(title, INK, item_font), "-fill", "x", "-padx", PADX, "-pady", pads(8, 1)});
    interp.call({"pack", albl(body, BODY, tk::Obj(F_SUBTITLE)), "-fill", "x", "-padx", PADX,
                 "-pady", pads(0, 4)});
  };

  const std::string heading = child_path(inner, "heading");
  interp.call({"label", heading, "-text", "使 用 帮 助", "-background", PAPER, "-foreground", INK,
               "-font", F_TITLE});
  interp.call({"pack", heading, "-padx", PADX, "-pady", pads(22, 4)});
  const std::string lead = child_path(inner, "lead");
  interp.call({"label", lead, "-text",
               "将学校模板告知软件，导入论文后依向导循序而行，格式自可妥帖。", "-background", PAPER,
               "-foreground", BODY, "-font", F_BODY, "-justify", "center"});
  interp.call({"pack", lead, "-padx", PADX, "-pady", pads(0, 12)});
  rule(pads(0, 8));

  section("一、怎么用");
  for (const Entry& step : STEPS) item(step.title, step.body);

  section("二、常见问题");
  const std::array<std::pair<std::string_view, std::string>, 5> questions = {{
      {"什么是「模板驱动」？没有模板可用吗？",
       "可用。未上传模板时，软件以通用规范（通用毕业论文格式）兜底；各校要求不一，上传本校模板，修"
       "正"
       "方更贴合。"},
      {"什么样的模板最好？一定要带批注吗？",
       "非必带，但带批注的学校官方模板效果最佳。软件定格式时，批注说明优先于样式定义：批注有明确要"
       "求"
       "则遵批注，无批注则读样式定义，样式亦无则以通用规范兜底。"},
      {"论文安全吗？会上传吗？",
       "请放心。所有修正均在本机完成，论文不联网、不上传任何服务器，亦不收集论文内容。"},
      {"学校模板特殊，或修正结果不尽如人意？",
       "欢迎关注公众号【" + account + "】留言，告知贵校情况，我们协助处理。"},
      {"打开软件时 Windows 弹出“已保护你的电脑 / 已拦截”提示？",
       "本软件为未签名程序（省去每年数百元代码签名证书费用，让价格更亲民），Windows SmartScreen "
       "会拦截提示，属正常现象，不代表软件有害。\n"
       "处理方式：在拦截框点击【详细信息】→ 再点击【仍要运行】即可正常打开。"},
  }};
  int number = 0;
  for (const auto& [question, answer] : questions) {
    item("Q" + std::to_string(++number) + " · " + std::string(question), answer);
  }

  section("三、联系我们");
  std::string contact = "使用疑问、模板咨询，均可通过以下方式联系：\n· 微信公众号：【" + account +
                        "】（ID：" + std::string(WECHAT_ID) +
                        "），关注后留言\n· 较复杂的问题，由人工回复";
  if (!contacts.about_mail.empty()) contact += "\n· 联系邮箱：" + std::string(contacts.about_mail);
  interp.call({"pack", albl(contact, BODY, tk::Obj(F_SUBTITLE)), "-fill", "x", "-padx", PADX,
               "-pady", pads(8, 0)});

  if (options.qrcode) {
    // The image first: without it the block, caption included, is left out.
    if (const auto photo = qr_photo(interp, *options.qrcode, QR_WIDTH)) {
      const std::string block = child_path(inner, "miniapp");
      interp.call({"frame", block, "-background", PAPER});
      interp.call({"pack", block, "-pady", pads(10, 0)});
      const std::string image = child_path(block, "qrcode");
      interp.call({"label", image, "-image", *photo, "-background", PAPER});
      delete_with(interp, image, *photo);
      interp.call({"pack", image});
      const std::string caption = child_path(block, "caption");
      interp.call({"label", caption, "-text",
                   "微信扫一扫，或搜索【" + std::string(MINIAPP_NAME) + "】小程序", "-background",
                   PAPER, "-foreground", MUTED, "-font", F_SMALL});
      interp.call({"pack", caption, "-pady", pads(6, 0)});
    }
  }
  if (site_link_shown(contacts)) {
    const std::string link = site_label(
        interp, inner, "更多说明与更新，请访问" + std::string(contacts.official_site_text) + " →",
        PAPER, contacts.official_site, options.spawn);
    interp.call({"pack", link, "-padx", PADX, "-pady", pads(8, 0)});
  }
  const std::string end = child_path(inner, "end");
  interp.call({"label", end, "-background", PAPER});
  interp.call({"pack", end, "-pady", pads(0, 18)});
  return top;
}

}  // namespace dvn::gui
