// The Help window: a left-aligned document in three sections (how to use
// the program, frequent questions, how to reach the maker).
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

// What the program does, step by step.
constexpr std::array<Entry, 5> STEPS = {{
    {"1. 导入论文",
     "在主界面「文件选择」中，先选择论文文件（.docx / .doc / "
     ".wps）。右侧「处理步骤」随后引领你完成三步：提取要求、检查、修正。"},
    {"2. 导入学校模板",
     "仍在「文件选择」处，选择学校下发的格式要求文件（Word 模板或格式规范文档均可，.docx / .doc / "
     ".wps）。模板若带批注更佳：批注常写明具体要求，如「一级标题用黑体小二、居中"
     "」；软件以批注说明为先，故带批注者修正最贴近学校要求。没有模板时，可在「格式来源」中选「手动"
     "填写"
     "格式」录入要求，或直接按通用规范处理。"},
    {"3. 生成模板画像",
     "第①步读取模板中的格式要求，生成「模板画像」——字体、字号、行距、页边距、标题层级等要素。"},
    {"4. 核对一次",
     "第一次检查或修正前，软件在一个窗口中列出从模板读到的要求，不准的项可直接改正后确认，也可放弃"
     "画像、"
     "按通用规范处理。"},
    {"5. 检查与修正",
     "第②步检查论文格式，检查报告保存到你选的位置；第③步按要求生成修正后的论文，连同修改报告与检查"
     "报告"
     "一起保存。原论文不会被改动；换了论文或模板，软件会回到需要重做的那一步。"},
}};

// The page of one Help window and the pieces it is made of, packed in
// order down its inner frame.
class HelpPage {
 public:
  HelpPage(tk::Interp& interp, const Fonts& fonts, std::string inner)
      : interp_(interp),
        inner_(std::move(inner)),
        // The item titles keep their size when the named fonts scale.
        item_font_(fonts.fixed("KaiTi", 12, true)) {}

  // The title and the lead line over a rule.
  void heading() {
    const std::string title = child_path(inner_, "heading");
    interp_.call({"label", title, "-text", "使 用 帮 助", "-background", PAPER, "-foreground", INK,
                  "-font", F_TITLE});
    interp_.call({"pack", title, "-padx", PADX, "-pady", pads(22, 4)});
    const std::string lead = child_path(inner_, "lead");
    interp_.call({"label", lead, "-text",
                  "将学校模板告知软件，导入论文后依向导循序而行，格式自可妥帖。", "-background",
                  PAPER, "-foreground", BODY, "-font", F_BODY, "-justify", "center"});
    interp_.call({"pack", lead, "-padx", PADX, "-pady", pads(0, 12)});
    rule(pads(0, 8));
  }

  // A section's title over a rule.
  void section(std::string_view title) {
    const std::string label = new_child_path(inner_, "section");
    interp_.call({"label", label, "-text", title, "-background", PAPER, "-foreground", ACCENT,
                  "-font", F_HDR, "-anchor", "w"});
    interp_.call({"pack", label, "-fill", "x", "-padx", PADX, "-pady", pads(14, 4)});
    rule(pads(0, 4));
  }

  // An item: its title over its text.
  void item(std::string_view title, std::string_view body) {
    interp_.call(
        {"pack", label(title, INK, item_font_), "-fill", "x", "-padx", PADX, "-pady", pads(8, 1)});
    interp_.call({"pack", label(body, BODY, tk::Obj(F_SUBTITLE)), "-fill", "x", "-padx", PADX,
                  "-pady", pads(0, 4)});
  }

  // The questions and their answers, which name the public account.
  void questions(const std::string& account) {
    std::vector<std::pair<std::string_view, std::string>> entries = {{
        {"什么是「模板驱动」？没有模板可用吗？",
         "可用。未上传模板时，软件以通用规范（通用毕业论文格式）兜底；各校要求不一，上传本校模板，"
         "修正"
         "方更贴合。"},
        {"什么样的模板最好？一定要带批注吗？",
         "非必带，但带批注的学校官方模板效果最佳。软件定格式时，批注说明优先于样式定义：批注有明确"
         "要求"
         "则遵批注，无批注则读样式定义，样式亦无则以通用规范兜底。"},
        {"论文安全吗？会上传吗？",
         "请放心。所有修正均在本机完成，论文不联网、不上传任何服务器，亦不收集论文内容。"},
        {"学校模板特殊，或修正结果不尽如人意？",
         "欢迎关注公众号【" + account + "】留言，告知贵校情况，我们协助处理。"},
    }};
#ifdef _WIN32
    // Windows's own warning before an unsigned program: nothing of the
    // kind elsewhere.
    entries.push_back(
        {"打开软件时 Windows 弹出“已保护你的电脑 / 已拦截”提示？",
         "本软件为未签名程序（省去每年数百元代码签名证书费用，让价格更亲民），Windows SmartScreen "
         "会拦截提示，属正常现象，不代表软件有害。\n"
         "处理方式：在拦截框点击【详细信息】→ 再点击【仍要运行】即可正常打开。"});
#endif
    int number = 0;
    for (const auto& [question, answer] : entries) {
      item("Q" + std::to_string(++number) + " · " + std::string(question), answer);
    }
  }

  // How to reach the maker, the mini-program's QR code with its caption
  // (none without the image) and the site link.
  void contact(const InfoWindowOptions& options, const std::string& account) {
    const Contacts& contacts = options.contacts;
    std::string text = "使用疑问、模板咨询，均可通过以下方式联系：\n· 微信公众号：【" + account +
                       "】（ID：" + std::string(WECHAT_ID) +
                       "），关注后留言\n· 较复杂的问题，由人工回复";
    if (!contacts.about_mail.empty()) text += "\n· 联系邮箱：" + std::string(contacts.about_mail);
    interp_.call({"pack", label(text, BODY, tk::Obj(F_SUBTITLE)), "-fill", "x", "-padx", PADX,
                  "-pady", pads(8, 0)});
    if (options.qrcode) qr_block(*options.qrcode);
    if (site_link_shown(contacts)) {
      const std::string link =
          site_label(interp_, inner_,
                     "更多说明与更新，请访问" + std::string(contacts.official_site_text) + " →",
                     PAPER, contacts.official_site, options.spawn);
      interp_.call({"pack", link, "-padx", PADX, "-pady", pads(8, 0)});
    }
  }

  // The space at the page's foot.
  void end() {
    const std::string space = child_path(inner_, "end");
    interp_.call({"label", space, "-background", PAPER});
    interp_.call({"pack", space, "-pady", pads(0, 18)});
  }

 private:
  // A left-aligned label, re-flowed with the page's width unless `nowrap`.
  std::string label(std::string_view text, std::string_view fg, const tk::Obj& font,
                    bool nowrap = false) {
    const std::string path = new_child_path(inner_, "t");
    interp_.call({"label", path, "-text", text, "-background", PAPER, "-foreground", fg, "-font",
                  font, "-justify", "left", "-anchor", "w"});
    if (!nowrap) {
      interp_.call({path, "configure", "-wraplength", WRAP_START});
      auto_wrap(interp_, path, inner_, PADX);
    }
    return path;
  }

  void rule(const tk::Obj& pady) { page_rule(interp_, inner_, PADX, pady); }

  void qr_block(const std::filesystem::path& qrcode) {
    // The image first: without it the block, caption included, is left out.
    const auto photo = qr_photo(interp_, qrcode, QR_WIDTH);
    if (!photo) return;
    const std::string block = child_path(inner_, "miniapp");
    interp_.call({"frame", block, "-background", PAPER});
    interp_.call({"pack", block, "-pady", pads(10, 0)});
    const std::string image = child_path(block, "qrcode");
    interp_.call({"label", image, "-image", *photo, "-background", PAPER});
    delete_with(interp_, image, *photo);
    interp_.call({"pack", image});
    const std::string caption = child_path(block, "caption");
    interp_.call({"label", caption, "-text",
                  "微信扫一扫，或搜索【" + std::string(MINIAPP_NAME) + "】小程序", "-background",
                  PAPER, "-foreground", MUTED, "-font", F_SMALL});
    interp_.call({"pack", caption, "-pady", pads(6, 0)});
  }

  tk::Interp& interp_;
  std::string inner_;
  tk::Obj item_font_;
};

}  // namespace

std::string show_help(tk::Interp& interp, const Fonts& fonts, std::string_view parent,
                      const InfoWindowOptions& options) {
  const PageWindow page = page_window(interp, parent, "help", HELP_TITLE, 805, 680, 680, 560);
  const std::string account(options.contacts.wechat_name);
  HelpPage help(interp, fonts, page.inner);
  help.heading();
  help.section("一、怎么用");
  for (const Entry& step : STEPS) help.item(step.title, step.body);
  help.section("二、常见问题");
  help.questions(account);
  help.section("三、联系我们");
  help.contact(options, account);
  help.end();
  return page.top;
}

}  // namespace dvn::gui
