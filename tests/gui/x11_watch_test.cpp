// Watching windows from outside Tk (support/x11.hpp): a window that its
// owner destroys while it is being looked at reads as absent, and the
// watching process goes on, with Tk running in it as in the window tests.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "gui/support/tk_test.hpp"
#include "gui/support/x11.hpp"

namespace dvn::gui {
namespace {

class XWatch : public dvn::testing::TkTest {};

TEST_F(XWatch, AWindowDestroyedByItsOwnerReadsAsGone) {
  call({"toplevel", ".t"});  // Tk's own connection and error handler are in place
  tk().update();
  dvn::testing::XConnection x;
  // Another program's window, destroyed before the watcher asks about it.
  Display* owner = XOpenDisplay(nullptr);
  ASSERT_NE(owner, nullptr);
  const Window gone = XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 10, 10, 0, 0, 0);
  XSync(owner, False);
  XDestroyWindow(owner, gone);
  XSync(owner, False);
  XCloseDisplay(owner);

  EXPECT_EQ(x.title(gone), "");
  EXPECT_EQ(x.utf8_title(gone), "");
  EXPECT_EQ(x.property(gone, "WM_NAME"), std::nullopt);
  EXPECT_EQ(x.frame_of(gone), gone);
  x.request_close(gone);
  XSync(x.display(), False);  // the error of the sent event arrives here

  // Tk goes on as before on its own connection.
  EXPECT_EQ(call({"winfo", "exists", ".t"}), "1");
  call({"destroy", ".t"});
  tk().update();
}

}  // namespace
}  // namespace dvn::gui
