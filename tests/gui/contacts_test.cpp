// The contact values and what is built from them, without a display.
#include "dvn/gui/contacts.hpp"

#include <gtest/gtest.h>

#include "dvn/gui/info_helpers.hpp"

namespace dvn::gui {
namespace {

// The build's defaults: the maker's account, its ID and the mini-program;
// no mail address and no web site until the maker gives them.
TEST(Contacts, DefaultsOfTheBuild) {
  EXPECT_EQ(WECHAT_NAME, "Quennick");
  EXPECT_EQ(WECHAT_ID, "molvenar");
  EXPECT_EQ(MINIAPP_NAME, "Tarsello");
  EXPECT_EQ(ABOUT_MAIL, "");
  EXPECT_EQ(OFFICIAL_SITE, "");
  EXPECT_EQ(OFFICIAL_SITE_TEXT, "");
  EXPECT_EQ(HELP_HINT, "\n\n遇到问题？看帮助或关注公众号【Quennick】留言。");
  EXPECT_EQ(QRCODE, "qrcode.png");
  EXPECT_EQ(MINIAPP_QRCODE, "miniapp_qrcode.png");
  EXPECT_FALSE(site_link_shown());
}

// Contacts is filled by position: account name, mail address, site address, link text. A given
// name or mail address adds its own part to the line. The site never appears there; its link is
// shown only when both address and text are given.
TEST(Contacts, LinesLeaveOutWhatIsNotGiven) {
  struct Case {
    Contacts contacts;
    std::string line;
    bool site;
  };
  const Case cases[] = {
      {{"Quennick", "", "", ""}, "© Dorvane 保留所有权利 · 公众号【Quennick】", false},
      {{"Quennick", "help@example.org", "", ""},
       "© Dorvane 保留所有权利 · 公众号【Quennick】 · 邮箱 help@example.org",
       false},
      {{"", "", "", ""}, "© Dorvane 保留所有权利", false},
      {{"Quennick", "", "https://example.org", ""},
       "© Dorvane 保留所有权利 · 公众号【Quennick】",
       false},
      {{"Quennick", "", "", "官网"}, "© Dorvane 保留所有权利 · 公众号【Quennick】", false},
      {{"Quennick", "", "https://example.org", "官网"},
       "© Dorvane 保留所有权利 · 公众号【Quennick】",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ownership_line(c.contacts), c.line);
    EXPECT_EQ(site_link_shown(c.contacts), c.site);
  }
}

// Button 5 gives 3 and button 4 gives -3 whatever the delta. With button 0 the delta is divided by
// 120 and multiplied by -3, so -250 becomes -2, then 6. A delta short of 120 counts as one whole
// notch by its sign, and zero gives 3.
TEST(InfoHelpers, WheelUnits) {
  struct Case {
    int button, delta, units;
  };
  const Case cases[] = {
      {0, 120, -3}, {0, -240, 6}, {0, 30, -3},  {0, -30, 3},
      {0, 0, 3},    {0, 360, -9}, {0, 119, -3}, {0, 130, -3},  // 130 / 120 truncates to 1
      {0, -250, 6}, {5, 0, 3},    {4, 0, -3},   {4, -240, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + " " + std::to_string(c.delta));
    EXPECT_EQ(wheel_units(c.button, c.delta), c.units);
  }
}

// The length is the width less twice the second argument and once the third: 500 - 40 - 30 = 430.
// A result of exactly 80 already gives no length.
TEST(InfoHelpers, WrapLengthOnlyAboveEightyPixels) {
  EXPECT_EQ(wrap_length_for(500, 20, 0), 460);
  EXPECT_EQ(wrap_length_for(500, 20, 30), 430);
  EXPECT_EQ(wrap_length_for(121, 20, 0), 81);
  EXPECT_EQ(wrap_length_for(120, 20, 0), std::nullopt);
  EXPECT_EQ(wrap_length_for(1, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace dvn::gui
