/*
 * Tests the C++ wrapper around a Tcl/Tk interpreter: calls made from separate words, C++ callbacks
 * registered as Tcl commands, timers, bindings, start errors and Tk's own dialogs. Arguments go in
 * as whole words and come back as text, and errors cross the border both ways, as TclError in C++
 * and as ordinary errors in Tcl. Callbacks run only while events are served or a command calls
 * them, so the tests pump the loop before they look at the results. Commands, timers and bindings
 * can belong to a widget and end with it.
 */
#include "dvn/gui/tk/interp.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gui/support/tk_test.hpp"

namespace dvn::gui::tk {
namespace {

using dvn::testing::TkTest;

// Serves events until `done` or about two seconds have passed.
template <class Pred>
void serve_until(Interp& tk, Pred done) {
  // At most 200 rounds with a 10 ms sleep each. Running out of time is not reported, so callers
  // check the outcome themselves.
  for (int i = 0; i < 200 && !done(); ++i) {
    tk.update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class InterpTest : public TkTest {};

TEST_F(InterpTest, HostileTextStaysOneWord) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("dvn_words_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // The second name below holds a command that would create this file if Tcl ever evaluated the
  // name.
  const auto marker = dir / "touched";
  const std::vector<std::string> names = {
      "x[exec rm].docx",
      "论文 [exec touch " + marker.string() + "].docx",
      "$env(HOME) {a b} \\n;set x 1",
      "}{\"",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // set returns the value it stored, so one call checks the way in and the way out.
    EXPECT_EQ(call({"set", "::dvn_test_name", name}), name);
    EXPECT_EQ(call({"file", "exists", (dir / name).string()}), "0");
    call({"label", ".l", "-text", name});
    EXPECT_EQ(call({".l", "cget", "-text"}), name);
    call({"destroy", ".l"});
  }
  EXPECT_FALSE(std::filesystem::exists(marker)) << "a name was run as a command";
  std::filesystem::remove_all(dir);
}

TEST_F(InterpTest, SetsUpEncodingCatalogueAndClass) {
  EXPECT_EQ(call({"encoding", "system"}), "utf-8");
  // Tk's own buttons and dialogs read Chinese.
  EXPECT_EQ(call({"namespace", "eval", "::tk", Obj::list({"::msgcat::mc", "OK"})}), "确定");
  // msgcat looks a text up for the namespace that calls it, so the lookup runs inside ::tk, where
  // Tk's own texts belong.
  EXPECT_EQ(call({"namespace", "eval", "::tk", Obj::list({"::msgcat::mc", "Cancel"})}), "取消");
  EXPECT_EQ(call({"winfo", "class", "."}), "Dorvane");

  // A Chinese file name reaches the file system unchanged.
  const auto file =
      std::filesystem::temp_directory_path() / ("初稿_" + std::to_string(getpid()) + ".docx");
  std::ofstream(file) << "x";
  EXPECT_EQ(call({"file", "exists", file.string()}), "1");
  std::filesystem::remove(file);
}

TEST_F(InterpTest, FailedCommandThrowsWithTclsMessage) {
  try {
    tk().call({"no_such_command", "x"});
    FAIL() << "no error";
  } catch (const TclError& e) {
    EXPECT_STREQ(e.what(), "invalid command name \"no_such_command\"");
  }
  // try_call reports the same kind of failure as false instead of throwing.
  EXPECT_FALSE(tk().try_call({"no_such_command"}));
  EXPECT_TRUE(tk().try_call({"set", "::x", "1"}));
}

TEST_F(InterpTest, CommandsTakeWordsAndReturnText) {
  const std::string name = tk().add_command([](const std::vector<std::string>& args) {
    std::string joined;
    for (const auto& a : args) joined += "<" + a + ">";
    return joined;
  });
  // The angle brackets show the word borders: a space does not split a word, and an empty word
  // still arrives, as "<>".
  EXPECT_EQ(call({name, "a b", "[x]", ""}), "<a b><[x]><>");
  // As a widget's -command, through Tcl's own evaluation.
  EXPECT_EQ(call({"eval", Obj::list({name, "$y"})}), "<$y>");
}

TEST_F(InterpTest, ThrowingCallbackGivesTclErrorNotCrash) {
  const std::string std_error =
      tk().add_command([](const std::vector<std::string>&) -> std::string {
        throw std::runtime_error("文件不存在：a.docx");
      });
  // An int carries no message, so a fixed text has to stand in for it.
  const std::string other =
      tk().add_command([](const std::vector<std::string>&) -> std::string { throw 42; });
  // The error crosses the border twice: Tcl raises it, call throws it as a C++ exception, and the
  // callback's wrapper turns it back into a Tcl error with the message unchanged.
  const std::string nested =
      tk().add_command([this](const std::vector<std::string>&) -> std::string {
        return tk().call({"error", "from Tcl inside C++"}).text();
      });
  struct Case {
    std::string command, message;
  };
  for (const Case& c : {Case{std_error, "文件不存在：a.docx"}, Case{other, "unknown C++ exception"},
                        Case{nested, "from Tcl inside C++"}}) {
    SCOPED_TRACE(c.message);
    // Tcl's catch sees an ordinary error with the message.
    EXPECT_EQ(call({"catch", Obj::list({c.command}), "::dvn_msg"}), "1");
    EXPECT_EQ(call({"set", "::dvn_msg"}), c.message);
  }
}

TEST_F(InterpTest, OwnedCommandGoesWithItsWidget) {
  call({"frame", ".f"});
  const std::string owned =
      tk().add_command([](const std::vector<std::string>&) { return std::string(); }, ".f");
  const std::string free =
      tk().add_command([](const std::vector<std::string>&) { return std::string(); });
  // info commands gives the name back while the command exists and an empty string once it is
  // gone.
  EXPECT_EQ(call({"info", "commands", owned}), owned);
  call({"destroy", ".f"});
  EXPECT_EQ(call({"info", "commands", owned}), "");
  EXPECT_EQ(call({"info", "commands", free}), free);
  // An owner that does not exist is refused, since its destruction could never remove the command.
  EXPECT_THROW(
      tk().add_command([](const std::vector<std::string>&) { return std::string(); }, ".gone"),
      TclError);
}

TEST_F(InterpTest, TimersRunOnceUnlessTheirWindowIsGone) {
  call({"frame", ".f"});
  int free_runs = 0, owned_runs = 0, cancelled_runs = 0, orphan_runs = 0;
  tk().after(0, "", [&] { ++free_runs; });
  tk().after(5, ".f", [&] { ++owned_runs; });
  const auto cancelled = tk().after(5, "", [&] { ++cancelled_runs; });
  tk().cancel(cancelled);
  tk().cancel(cancelled);  // a second cancel is ignored
  call({"frame", ".g"});
  tk().after(30, ".g", [&] { ++orphan_runs; });
  call({"destroy", ".g"});
  // Waits only for the two timers that should run; the other two need the check below.
  serve_until(tk(), [&] { return free_runs > 0 && owned_runs > 0; });
  // 60 ms is past both the 5 ms and the 30 ms deadline, so a cancelled or orphaned timer that was
  // still alive would run in the next update.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  tk().update();
  EXPECT_EQ(free_runs, 1);
  EXPECT_EQ(owned_runs, 1);
  EXPECT_EQ(cancelled_runs, 0);
  EXPECT_EQ(orphan_runs, 0) << "a timer called into a destroyed window";
}

TEST_F(InterpTest, BindingReceivesFieldsAndGoesWithItsWidget) {
  call({"frame", ".f"});
  call({"pack", ".f"});
  tk().update();
  std::vector<std::string> seen;
  tk().bind(".f", "<<Ping>>", {"%W", "%d"}, [&](const std::vector<std::string>& fields) {
    seen.insert(seen.end(), fields.begin(), fields.end());
  });
  // event generate handles the event before it returns, so seen is filled without pumping the
  // loop.
  call({"event", "generate", ".f", "<<Ping>>", "-data", "a [b] {c"});
  EXPECT_EQ(seen, (std::vector<std::string>{".f", "a [b] {c"}));
  const std::string script = call({"bind", ".f", "<<Ping>>"});
  // The first word of the bound script is the Tcl command made for the callback; its name is taken
  // now because the binding goes with the widget.
  const std::string command = Obj(script).elements().at(0);
  call({"destroy", ".f"});
  EXPECT_EQ(call({"info", "commands", command}), "");
}

TEST_F(InterpTest, AddedBindingsRunBesideEarlierOnes) {
  call({"frame", ".f"});
  call({"pack", ".f"});
  tk().update();
  std::vector<std::string> seen;
  tk().bind(".f", "<<Ping>>", {},
            [&](const std::vector<std::string>&) { seen.push_back("first"); });
  tk().add_bind(".f", "<<Ping>>", {"%d"},
                [&](const std::vector<std::string>& f) { seen.push_back(f.at(0)); });
  tk().add_bind(".f", "<<Ping>>", {},
                [&](const std::vector<std::string>&) { seen.push_back("third"); });
  // The unbalanced brace shows that the data also stays one word when several scripts share the
  // event.
  call({"event", "generate", ".f", "<<Ping>>", "-data", "{x y"});
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "{x y", "third"}));
  // A plain bind still replaces all of them.
  seen.clear();
  tk().bind(".f", "<<Ping>>", {},
            [&](const std::vector<std::string>&) { seen.push_back("alone"); });
  call({"event", "generate", ".f", "<<Ping>>"});
  EXPECT_EQ(seen, (std::vector<std::string>{"alone"}));
}

TEST_F(InterpTest, CallbackErrorsOutsideACommandBecomeBackgroundErrors) {
  std::vector<std::string> reported;
  const std::string handler = tk().add_command([&](const std::vector<std::string>& args) {
    reported.push_back(args.at(0));
    return std::string();
  });
  call({"interp", "bgerror", "", handler});
  call({"frame", ".f"});
  call({"pack", ".f"});
  tk().update();
  tk().bind(".f", "<<Fail>>", {},
            [](const std::vector<std::string>&) { throw std::runtime_error("binding failed"); });
  tk().after(0, "", [] { throw std::runtime_error("timer failed"); });
  // The binding fails inside this call, while the timer has to wait for the event loop; hence the
  // order expected below.
  call({"event", "generate", ".f", "<<Fail>>"});
  serve_until(tk(), [&] { return reported.size() >= 2; });
  EXPECT_EQ(reported, (std::vector<std::string>{"binding failed", "timer failed"}));
}

// An X display that is missing; Windows always has its desktop.
#ifndef _WIN32
TEST(InterpStartTest, NoDisplayIsAStartError) {
  ASSERT_EQ(dvn::testing::start_test_display(), "");
  // Copied into a string, because the setenv and unsetenv calls below may invalidate the pointer
  // from getenv.
  const std::string saved = std::getenv("DISPLAY");
  for (const char* display : {":59999", ""}) {
    SCOPED_TRACE(display);
    // The empty entry stands for a DISPLAY that is not set at all, the other for a display that
    // cannot be reached.
    if (*display) {
      setenv("DISPLAY", display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    try {
      Interp interp(InterpOptions{"dvn_tests"});
      ADD_FAILURE() << "the interpreter started without a display";
    } catch (const StartError& e) {
      EXPECT_EQ(e.kind(), StartError::Kind::no_display);
      EXPECT_NE(std::string(e.what()), "");
    }
  }
  // Later tests in the same process need the real display again.
  setenv("DISPLAY", saved.c_str(), 1);
}
#endif  // !_WIN32

#ifndef NDEBUG
using InterpDeathTest = InterpTest;

TEST_F(InterpDeathTest, OtherThreadsMayNotTouchTcl) {
  // The threadsafe style runs the test program afresh for the dying statement instead of only
  // forking, which matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        std::thread other([this] { tk().call({"set", "::x", "1"}); });
        other.join();
      },
      "thread other than the window thread");
}
#endif

}  // namespace
}  // namespace dvn::gui::tk

namespace dvn::gui::tk {
namespace {

class TkDialogTextTest : public dvn::testing::TkTest {};

// Each kind of Tk's own dialogs reads Chinese: the buttons of the message
// boxes (Yes/No as 是/否, OK/Cancel as 确定/取消) and the file dialog's box
// for a typed path to a missing file.
TEST_F(TkDialogTextTest, EachDialogKindReadsChinese) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows Tk's message boxes and file dialogs are the system's own";
#endif
  struct Case {
    std::string type;
    std::vector<std::pair<std::string, std::string>> buttons;  // name, text
  };
  const Case cases[] = {
      {"yesno", {{"yes", "是"}, {"no", "否"}}},
      {"yesnocancel", {{"yes", "是"}, {"no", "否"}, {"cancel", "取消"}}},
      {"okcancel", {{"ok", "确定"}, {"cancel", "取消"}}},
      {"ok", {{"ok", "确定"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<std::string> seen;
    // Set before the box opens, because tk_messageBox returns only after an answer; the timer
    // fires inside the box's own event loop.
    tk().after(100, "", [&] {
      for (const auto& [name, text] : c.buttons) {
        seen.push_back(tk().call({".__tk__messagebox." + name, "cget", "-text"}).text());
      }
      // Pressing the last button listed closes the box and lets tk_messageBox return, for
      // "yesnocancel" the cancel button.
      tk().call({".__tk__messagebox." + c.buttons.back().first, "invoke"});
    });
    call({"tk_messageBox", "-type", c.type, "-title", "t", "-message", "m"});
    // The loop below indexes both lists by the size of seen, so the sizes have to agree first.
    ASSERT_EQ(seen.size(), c.buttons.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], c.buttons[i].second);
  }

  // The file dialog, a typed path to a missing file: its box names the file
  // in Chinese.
  const std::string missing =
      (std::filesystem::temp_directory_path() / "dvn_no_such_file_论文.docx").string();
  std::string message;
  std::string ok_text;
  tk().after(200, "", [&] {
    ok_text = tk().call({".__tk_filedialog.contents.f2.ok", "cget", "-text"}).text();
    // The entry is emptied so that the path inserted next is all it holds.
    tk().call({".__tk_filedialog.contents.f2.ent", "delete", 0, "end"});
    tk().call({".__tk_filedialog.contents.f2.ent", "insert", 0, missing});
    // Scheduled before the open button is pressed, since that press does not return while the box
    // about the missing file is up.
    tk().after(200, "", [&] {
      message = tk().call({".__tk_filedialog.__tk__messagebox.msg", "cget", "-text"}).text();
      tk().call({".__tk_filedialog.__tk__messagebox.ok", "invoke"});
      // The file dialog is still open after its box closes. A further timer cancels it, once the
      // box has had time to go, so that tk_getOpenFile returns.
      tk().after(100, "", [&] { tk().call({".__tk_filedialog.contents.f2.cancel", "invoke"}); });
    });
    tk().call({".__tk_filedialog.contents.f2.ok", "invoke"});
  });
  // Blocks until the chain of timers above has cancelled the dialog; only then are both texts
  // filled in.
  call({"tk_getOpenFile", "-title", "t"});
  EXPECT_EQ(message, "文件“" + missing + "”不存在。");
  EXPECT_EQ(ok_text, "打开");
}

}  // namespace
}  // namespace dvn::gui::tk
