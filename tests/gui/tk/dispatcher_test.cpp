/*
 * Tests how closures from other threads reach the thread that owns the interpreter, through post,
 * which only queues, and call_and_wait, which blocks for a result. Workers hand closures over
 * while the test thread sits in Tcl's vwait, and the last closure sets the variable that ends the
 * wait. The tests cover order, nested event loops, errors and closing. The window thread has to
 * serve events before it joins a worker that waits for an answer, or both would wait for ever.
 */
#include "dvn/gui/tk/dispatcher.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gui/support/tk_test.hpp"

namespace dvn::gui::tk {
namespace {

class DispatcherTest : public dvn::testing::TkTest {
 protected:
  // Runs the event loop until a posted closure calls finish().
  void loop_until_finished() { call({"vwait", "::dvn_test_done"}); }
  void finish() { call({"set", "::dvn_test_done", "1"}); }
};

TEST_F(DispatcherTest, ClosuresFromManyThreadsRunInPostingOrderOnTheWindowThread) {
  const auto dispatcher = tk().dispatcher();
  const auto window = std::this_thread::get_id();
  constexpr int kThreads = 4, kEach = 250;
  std::mutex posting;  // makes "the order of posting" one well-defined order
  int next = 0;
  std::vector<int> ran;
  std::atomic<int> off_thread{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        const std::lock_guard lock(posting);
        const int seq = next++;
        // seq is captured by value because it is gone when the closure runs; the other captures
        // outlive the loop.
        ASSERT_TRUE(dispatcher->post([&, seq] {
          if (std::this_thread::get_id() != window) ++off_thread;
          // No lock is needed here: the closures are expected on the window thread alone, one
          // after another. off_thread is atomic in case that expectation fails.
          ran.push_back(seq);
          if (ran.size() == kThreads * kEach) finish();
        }));
      }
    });
  }
  loop_until_finished();
  for (auto& poster : posters) poster.join();
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kEach));
  for (int i = 0; i < kThreads * kEach; ++i) ASSERT_EQ(ran[i], i);
  EXPECT_EQ(off_thread, 0);
}

TEST_F(DispatcherTest, ClosuresRunInsideAModalDialogsNestedLoop) {
  const auto dispatcher = tk().dispatcher();
  std::vector<std::string> log;
  std::atomic<bool> dialog_open{false};
  std::thread worker([&] {
    dispatcher->post([&] {
      log.push_back("dialog opens");
      call({"toplevel", ".dlg"});
      dialog_open = true;
      call({"tkwait", "window", ".dlg"});  // the modal dialog's nested loop
      // This closure stays suspended in tkwait while the later ones run, so its second entry comes
      // only after the dialog is destroyed.
      log.push_back("dialog closed");
    });
    while (!dialog_open) std::this_thread::yield();
    // Posted once dialog_open is set, so these closures arrive while the first one is still
    // unfinished and need the nested loop to run them.
    dispatcher->post([&] { log.push_back("first"); });
    dispatcher->post([&] {
      log.push_back("second closes it");
      call({"destroy", ".dlg"});
    });
    dispatcher->post([&] {
      log.push_back("after the dialog");
      finish();
    });
  });
  loop_until_finished();
  worker.join();
  EXPECT_EQ(log, (std::vector<std::string>{"dialog opens", "first", "second closes it",
                                           "dialog closed", "after the dialog"}));
}

TEST_F(DispatcherTest, CallAndWaitReturnsTheResultOrTheError) {
  const auto dispatcher = tk().dispatcher();
  const auto window = std::this_thread::get_id();
  std::string answer, error;
  bool on_window = false;
  std::thread worker([&] {
    answer = dispatcher->call_and_wait([&] {
      on_window = std::this_thread::get_id() == window;
      return call({"string", "toupper", "ok"});
    });
    try {
      dispatcher->call_and_wait([] { throw std::runtime_error("refused"); });
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    // Ends the loop only after answer and error are written; the join then makes them readable
    // here.
    dispatcher->call_and_wait([&] { finish(); });
  });
  loop_until_finished();
  worker.join();
  EXPECT_EQ(answer, "OK");
  EXPECT_TRUE(on_window);
  EXPECT_EQ(error, "refused");
  // On the window thread itself the call could only wait for its own thread, so a logic_error is
  // expected at once.
  EXPECT_THROW(dispatcher->call_and_wait([] { return 1; }), std::logic_error);
}

TEST_F(DispatcherTest, ClosingReleasesWaitingWorkersAndRefusesPosts) {
  const auto dispatcher = tk().dispatcher();
  std::atomic<int> released{0};
  std::atomic<bool> ran{false};
  std::vector<std::thread> workers;
  for (int i = 0; i < 3; ++i) {
    workers.emplace_back([&] {
      try {
        dispatcher->call_and_wait([&] { ran = true; });
      } catch (const WindowClosed&) {
        ++released;
      }
    });
  }
  // The window thread serves no events until it closes: whether a worker's
  // call was queued or came too late, it must be released.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Destroys the interpreter while the workers hold the dispatcher, which is used again below and
  // so has to outlive it.
  interp_.reset();
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(released, 3);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(dispatcher->post([] {}));
  std::thread late([&] { EXPECT_THROW(dispatcher->call_and_wait([] {}), WindowClosed); });
  late.join();
}

TEST_F(DispatcherTest, AThrowingClosureIsABackgroundErrorAndTheQueueGoesOn) {
  const auto dispatcher = tk().dispatcher();
  std::vector<std::string> reported;
  const std::string handler = tk().add_command([&](const std::vector<std::string>& args) {
    // Tcl passes a background error handler the message first and the return options second.
    reported.push_back(args.at(0));
    return std::string();
  });
  call({"interp", "bgerror", "", handler});
  bool later_ran = false;
  dispatcher->post([] { throw std::runtime_error("posted call failed"); });
  dispatcher->post([&] { later_ran = true; });
  dispatcher->post([&] { finish(); });
  loop_until_finished();
  tk().update();  // the error is reported from an idle handler
  EXPECT_TRUE(later_ran);
  EXPECT_EQ(reported, (std::vector<std::string>{"posted call failed"}));
}

TEST_F(DispatcherTest, UpdateIdletasksRunsNoPostedClosure) {
  const auto dispatcher = tk().dispatcher();
  bool ran = false;
  dispatcher->post([&] { ran = true; });
  // This serves idle callbacks only, so a posted closure has to be queued as an event and not as
  // idle work; the full update then runs it.
  call({"update", "idletasks"});
  EXPECT_FALSE(ran);
  tk().update();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace dvn::gui::tk
