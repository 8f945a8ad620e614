// The About and Help windows on the test display: their items in order with
// their texts, the lines left out without a mail address or web site, the
// wrap lengths at the minimum size, the QR-code block from a test image and
// without one, the site link's opener, two windows side by side through the
// top bar's links, and screenshots.
#include "dvn/gui/info_windows.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dvn/gui/qr_image.hpp"
#include "dvn/gui/text_wrap.hpp"
#include "dvn/gui/tk/screenshot.hpp"
#include "gui/support/app_test.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Holds a mail address and a site, so that the lines BUILD_CONTACTS leaves out do appear.
constexpr Contacts WITH_MAIL_AND_SITE = {"Quennick", "help@example.org", "https://example.org/",
                                         "示例官网"};

// The About page is split where its optional items go: the image, account, mail and site lines
// stand between head and tail. A "—" is a rule, written the way items() reports it.
const std::vector<std::string> ABOUT_HEAD = {
    "D o r v a n e",
    "版本 v1.3.134",
    "—",
    "以学校模板为准绳，为论文格式把脉。",
    "标题层级、字体字号、页边距、行距，参考文献与三线表，逐一对照，改至合乎规范。",
    "—",
    "Q u e n n i c k  出 品",
};
const std::vector<std::string> ABOUT_TAIL = {
    "—",
    "关于本软件",
    "论文安全 · 所有修正均在本机完成，论文不联网、不上传、不被收集。",
    "模板驱动 · 格式要求取自学校模板，批注说明为先，样式定义次之。",
    // No word of Windows's warning before an unsigned program on Linux.
    "© 2026 Quennick · Dorvane",
};

// The part of the Help page that does not depend on the options, up to the rule under the contact
// heading; the tests append what follows. Neighbouring string literals join into one item, so a
// comma lost between two items would merge them and shift the rest.
std::vector<std::string> help_items() {
  std::vector<std::string> items = {
      "使 用 帮 助",
      "将学校模板告知软件，导入论文后依向导循序而行，格式自可妥帖。",
      "—",
      "一、怎么用",
      "—",
      "1. 导入论文",
      "在主界面「文件选择」中，先选择论文文件（.docx / .doc / "
      ".wps）。右侧「处理步骤」随后引领你完成三步：提取要求、检查、修正。",
      "2. 导入学校模板",
      "仍在「文件选择」处，选择学校下发的格式要求文件（Word 模板或格式规范文档均可，.docx / .doc / "
      ".wps）。模板若带批注更佳：批注常写明具体要求，如「一级标题用黑体小二、居中"
      "」；软件以批注说明为先，故带批注者修正最贴近学校要求。没有模板时，可在「格式来源」中选「手动"
      "填写"
      "格式」录入要求，或直接按通用规范处理。",
      "3. 生成模板画像",
      "第①步读取模板中的格式要求，生成「模板画像」——字体、字号、行距、页边距、标题层级等要素。",
      "4. 核对一次",
      "第一次检查或修正前，软件在一个窗口中列出从模板读到的要求，不准的项可直接改正后确认，也可放弃"
      "画像、"
      "按通用规范处理。",
      "5. 检查与修正",
      "第②步检查论文格式，检查报告保存到你选的位置；第③步按要求生成修正后的论文，连同修改报告与检查"
      "报告"
      "一起保存。原论文不会被改动；换了论文或模板，软件会回到需要重做的那一步。",
      "二、常见问题",
      "—",
      "Q1 · 什么是「模板驱动」？没有模板可用吗？",
      "可用。未上传模板时，软件以通用规范（通用毕业论文格式）兜底；各校要求不一，上传本校模板，修正"
      "方"
      "更贴合。",
      "Q2 · 什么样的模板最好？一定要带批注吗？",
      "非必带，但带批注的学校官方模板效果最佳。软件定格式时，批注说明优先于样式定义：批注有明确要求"
      "则"
      "遵批注，无批注则读样式定义，样式亦无则以通用规范兜底。",
      "Q3 · 论文安全吗？会上传吗？",
      "请放心。所有修正均在本机完成，论文不联网、不上传任何服务器，亦不收集论文内容。",
      "Q4 · 学校模板特殊，或修正结果不尽如人意？",
      "欢迎关注公众号【Quennick】留言，告知贵校情况，我们协助处理。",
      // No question on Windows's warning before an unsigned program on Linux.
      "三、联系我们",
      "—",
  };
  return items;
}

// With a mail address the page adds one more line to this same paragraph, so the tests append to
// the text instead of expecting a further item.
const std::string CONTACT =
    "使用疑问、模板咨询，均可通过以下方式联系：\n· "
    "微信公众号：【Quennick】（ID：molvenar），关注后留言"
    "\n· 较复杂的问题，由人工回复";

class InfoWindowsTest : public dvn::testing::AppTest {
 protected:
  // A PNG `width` pixels square, made by the toolkit.
  fs::path test_png(int width) {
    const fs::path png = dir_ / ("qr" + std::to_string(width) + ".png");
    // No name is given, so Tk makes one up and returns it.
    const std::string photo = call({"image", "create", "photo", "-width", std::to_string(width),
                                    "-height", std::to_string(width)});
    call({photo, "put", "#203040", "-to", "0", "0", std::to_string(width), std::to_string(width)});
    call({photo, "write", png.string(), "-format", "png"});
    // Deleted once the file is written, so that the test's own photo does not count in
    // image_count.
    call({"image", "delete", photo});
    return png;
  }
  InfoWindowOptions options(const Contacts& contacts = BUILD_CONTACTS,
                            std::optional<fs::path> qrcode = std::nullopt) {
    InfoWindowOptions o;
    o.contacts = contacts;
    o.qrcode = std::move(qrcode);
    // Records the command instead of starting it, so a click on the site link opens nothing on the
    // desktop.
    o.spawn = [this](const Args& args) { spawned_.push_back(args); };
    return o;
  }
  std::string inner_of(const std::string& top) {
    // Column 0 of the window holds the canvas, and the page is its child named .inner.
    const std::string canvas =
        tk::Obj(call({"grid", "slaves", top, "-column", "0"})).elements().at(0);
    return canvas + ".inner";
  }
  // The page's items in packing order: a label's text ("[image]" for an
  // image), "—" for a rule, "[block]" for a frame with content.
  std::vector<std::string> items(const std::string& top) {
    std::vector<std::string> out;
    for (const std::string& w : tk::Obj(call({"pack", "slaves", inner_of(top)})).elements()) {
      const std::string cls = call({"winfo", "class", w});
      if (cls == "Frame") {
        // A rule is a frame without children, which is what tells it from the QR-code block.
        out.push_back(call({"winfo", "children", w}).empty() ? "—" : "[block]");
      } else if (!cget(w, "-image").empty()) {
        out.push_back("[image]");
      } else {
        out.push_back(as_written(cget(w, "-text")));
      }
    }
    return out;
  }
  // The labels of the page that re-wrap (those given a wrap length).
  std::vector<std::string> wrapping(const std::string& top) {
    std::vector<std::string> out;
    for (const std::string& w : tk::Obj(call({"pack", "slaves", inner_of(top)})).elements()) {
      // A wrap length of 0 is Tk's default and means that the label does not wrap.
      if (call({"winfo", "class", w}) == "Label" && cget(w, "-wraplength") != "0") out.push_back(w);
    }
    return out;
  }
  void serve(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      tk().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // A screenshot of the window `top`, raised above the others on the display.
  void window_shot(const std::string& top, const std::string& name) {
    call({"raise", top});
    // Tk has to redraw what the raise uncovered before the picture is taken.
    serve(100);
    tk::save_window_png(tk(), top, shot(name));
  }
  // Counts the images of the whole interpreter, so one left behind by a closed window or a failed
  // load shows as a difference.
  int image_count() {
    return static_cast<int>(tk::Obj(call({"image", "names"})).elements().size());
  }

  dvn::testing::TempDir dir_;
  std::vector<Args> spawned_;
};

// The first list is taken by value and extended as a copy, so the shared lists stay as they are.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(InfoWindowsTest, AboutShowsItsItemsInOrderAndLeavesOutWhatIsNotGiven) {
  const std::string plain = show_about(tk(), ".", options());
  serve(100);
  EXPECT_EQ(call({"wm", "title", plain}), "关于 · Dorvane");
  EXPECT_EQ(call({"wm", "minsize", plain}), "520 560");
  EXPECT_EQ(call({"wm", "resizable", plain}), "1 1");
  EXPECT_EQ(winfo("width", plain), 565);
  // Without a QR code and a mail address the account line follows the
  // credit line directly.
  auto expected = joined(ABOUT_HEAD, {"微信公众号：【Quennick】（ID：molvenar）"});
  EXPECT_EQ(items(plain), joined(expected, ABOUT_TAIL));
  window_shot(plain, "about.png");

  // Taken while the plain window is open, so the count after closing the full one must come back
  // to exactly this.
  const int images = image_count();
  const std::string full = show_about(tk(), ".", options(WITH_MAIL_AND_SITE, test_png(300)));
  serve(100);
  expected =
      joined(ABOUT_HEAD,
             {"[image]", "微信公众号：【Quennick】（ID：molvenar）", "联系邮箱：help@example.org",
              "使用中若有疑问，欢迎关注公众号留言，或致信 help@example.org，我们看到即复。",
              "官方网站：示例官网"});
  EXPECT_EQ(items(full), joined(expected, ABOUT_TAIL));
  const std::string inner = inner_of(full);
  const std::string qr = inner + ".qrcode";
  EXPECT_EQ(call({"image", "width", cget(qr, "-image")}), "150") << "300 pixels, factor 2";
  window_shot(full, "about_full.png");

  // The site link hands its address to the opener, one argument.
  const std::string link = tk::Obj(call({"pack", "slaves", inner})).elements().at(11);
  call({"event", "generate", link, "<Button-1>"});
  // One click, one call. The ASSERT also guards the element read on the next line.
  ASSERT_EQ(spawned_.size(), 1u);
  EXPECT_EQ(spawned_[0], (Args{"xdg-open", "https://example.org/"}));

  // The photo goes with its window.
  call({"destroy", full});
  EXPECT_EQ(image_count(), images);
  EXPECT_EQ(call({"winfo", "exists", plain}), "1");
}

TEST_F(InfoWindowsTest, AboutTextsReflowAtTheMinimumSizeAndThePageScrollsToItsFooter) {
  const std::string top = show_about(tk(), ".", options(WITH_MAIL_AND_SITE));
  serve(100);
  const auto labels = wrapping(top);
  ASSERT_EQ(labels.size(), 4u) << "the description, the mail note and the two notes";
  const std::string inner = inner_of(top);
  const int wide = winfo("width", inner);
  // The texts keep 88 pixels free across the page at either size: a page 548 wide would wrap at
  // 460.
  for (const std::string& l : labels) EXPECT_EQ(cget(l, "-wraplength"), std::to_string(wide - 88));

  call({"wm", "geometry", top, "520x560"});
  // The resize passes from the window to the canvas, from there to the page and then to the
  // labels, so it takes several rounds of events.
  serve(200);
  const int narrow = winfo("width", inner);
  // If the page had not become narrower, the checks below would pass on the old wrap lengths.
  ASSERT_LT(narrow, wide);
  for (const std::string& l : labels) {
    SCOPED_TRACE(cget(l, "-text"));
    EXPECT_EQ(cget(l, "-wraplength"), std::to_string(narrow - 88));
    // The requested width is what the text needs. The actual width would not do, because the
    // packer cuts it down to the space there is.
    EXPECT_LE(winfo("x", l) + winfo("reqwidth", l), narrow) << "cut off at the right";
  }
  const std::string canvas =
      tk::Obj(call({"grid", "slaves", top, "-column", "0"})).elements().at(0);
  call({canvas, "yview", "moveto", "1"});
  serve(50);
  const std::string footer = inner + ".footer";
  // Both bottoms are in screen coordinates, which already include the scrolling, so they can be
  // compared directly.
  EXPECT_LE(winfo("rooty", footer) + winfo("height", footer),
            winfo("rooty", canvas) + winfo("height", canvas))
      << "the footer comes into view";
}

TEST_F(InfoWindowsTest, HelpShowsItsSectionsInOrderAndWrapsWithinTheMinimumWidth) {
  const std::string plain = show_help(tk(), *fonts_, ".", options());
  serve(100);
  EXPECT_EQ(call({"wm", "title", plain}), "使用帮助 · Dorvane");
  EXPECT_EQ(call({"wm", "minsize", plain}), "680 560");
  EXPECT_EQ(winfo("width", plain), 805);
  // Without the QR code the contact paragraph is followed by the end label.
  EXPECT_EQ(items(plain), joined(help_items(), {CONTACT, ""}));
  // The item titles keep a fixed font; their bodies follow the scaling.
  const auto slaves = tk::Obj(call({"pack", "slaves", inner_of(plain)})).elements();
  // Places 5 and 6 are the title and the body of the first step, after the heading, the
  // introduction, a rule, the section title and another rule.
  EXPECT_EQ(cget(slaves.at(5), "-font"), fonts_->fixed("KaiTi", 12, true).text());
  EXPECT_EQ(cget(slaves.at(6), "-font"), "F_SUBTITLE");
  window_shot(plain, "help.png");

  call({"wm", "geometry", plain, "680x560"});
  serve(200);
  const std::string inner = inner_of(plain);
  const int width = winfo("width", inner);
  const auto labels = wrapping(plain);
  // Five steps with title and body make 10, four questions with answers 8, and the contact
  // paragraph 1. The headings and the introduction have no wrap length and are not counted.
  ASSERT_EQ(labels.size(), 19u) << "ten steps, eight questions and answers, the contact paragraph";
  for (const std::string& l : labels) {
    SCOPED_TRACE(cget(l, "-text"));
    EXPECT_EQ(cget(l, "-wraplength"), std::to_string(width - 80));
    EXPECT_LE(winfo("x", l) + winfo("reqwidth", l), width) << "cut off at the right";
  }

  const std::string full =
      show_help(tk(), *fonts_, ".", options(WITH_MAIL_AND_SITE, test_png(300)));
  serve(100);
  EXPECT_EQ(items(full), joined(help_items(), {CONTACT + "\n· 联系邮箱：help@example.org",
                                               "[block]", "更多说明与更新，请访问示例官网 →", ""}));
  const std::string block = inner_of(full) + ".miniapp";
  // The target is 130 here, and 300 / 130 = 2.31 rounds to 2. Shrinking goes by whole factors, so
  // the code comes out at 150 instead of the target.
  EXPECT_EQ(call({"image", "width", cget(block + ".qrcode", "-image")}), "150")
      << "300 pixels, factor 2 for 130";
  EXPECT_EQ(cget(block + ".caption", "-text"), "微信扫一扫，或搜索【Tarsello】小程序");
  window_shot(full, "help_full.png");
}

TEST_F(InfoWindowsTest, AnUnreadableImageLeavesOutTheBlockAndNothingBehind) {
  const fs::path bad = dir_ / "qrcode.png";
  std::ofstream(bad) << "not a picture";
  // Taken before either window opens: a photo created for the bad file and then not deleted would
  // raise the count.
  const int images = image_count();
  const std::string about = show_about(tk(), ".", options(BUILD_CONTACTS, bad));
  const std::string help = show_help(tk(), *fonts_, ".", options(BUILD_CONTACTS, bad));
  serve(50);
  // Both pages must list exactly what they list without a QR code, with no empty image label or
  // block in its place.
  EXPECT_EQ(items(about),
            joined(joined(ABOUT_HEAD, {"微信公众号：【Quennick】（ID：molvenar）"}), ABOUT_TAIL));
  EXPECT_EQ(items(help), joined(help_items(), {CONTACT, ""}));
  EXPECT_EQ(image_count(), images);
}

TEST(QrFactor, RoundsHalfToEvenAndNeverBelowOne) {
  struct Case {
    int width, target, factor;
  };
  // 225 / 150 = 1.5 and 375 / 150 = 2.5 both give 2, where rounding halves up would make the
  // second 3. 75 / 150 = 0.5 rounds to 0 and is raised to 1, as is a width of 0, so an image is
  // not shrunk by a factor of zero.
  const Case cases[] = {{300, 150, 2}, {225, 150, 2}, {375, 150, 2}, {450, 150, 3},
                        {75, 150, 1},  {100, 150, 1}, {300, 130, 2}, {0, 150, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " for " + std::to_string(c.target));
    EXPECT_EQ(qr_factor(c.width, c.target), c.factor);
  }
}

TEST_F(InfoWindowsTest, TheTopBarLinksOpenAFurtherWindowEachTime) {
  App& app = open();
  // Each call has to open a new window instead of raising the one already there, which is why
  // every title is expected twice.
  app.info_windows().show_about();
  app.info_windows().show_about();
  app.info_windows().show_help();
  app.info_windows().show_help();
  settle();
  std::vector<std::string> titles;
  for (const std::string& w : dialogs()) titles.push_back(call({"wm", "title", w}));
  EXPECT_EQ(titles, (std::vector<std::string>{"关于 · Dorvane", "关于 · Dorvane",
                                              "使用帮助 · Dorvane", "使用帮助 · Dorvane"}));
  // Closing one leaves the others as they were.
  const auto windows = dialogs();
  call({"destroy", windows[0]});
  call({"destroy", windows[2]});
  settle();
  EXPECT_EQ(dialogs(), (std::vector<std::string>{windows[1], windows[3]}));
  EXPECT_EQ(items(windows[1]).front(), "D o r v a n e");
  EXPECT_EQ(items(windows[3]).front(), "使 用 帮 助");
}

}  // namespace
}  // namespace dvn::gui
