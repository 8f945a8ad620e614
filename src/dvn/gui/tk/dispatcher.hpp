// The one way to carry work to the window thread.
//
// Any thread posts a closure; the window thread runs posted closures one at
// a time, in the order in which they were posted, as events of its Tcl event
// loop: they run like zero-delay timers, also inside the nested loop of a
// modal dialog (a closure posted while another one waits in such a loop runs
// in that loop). A worker that needs an answer uses call_and_wait. When the
// window closes, the dispatcher is closed: closures still queued are dropped
// without running, every worker waiting in call_and_wait is released with
// WindowClosed, and later posts are refused.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

extern "C" {
struct Tcl_Interp;
struct Tcl_Event;
}

namespace dvn::gui::tk {

// call_and_wait could not run its call: the window closed first.
class WindowClosed : public std::runtime_error {
 public:
  WindowClosed() : std::runtime_error("the window has been closed") {}
};

class Dispatcher {
 public:
  // Made on the window thread (by Interp), for the Tcl interpreter `interp`
  // of that thread; errors of posted closures are reported there.
  explicit Dispatcher(Tcl_Interp* interp);
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // Any thread: queues `fn` to run on the window thread after everything
  // posted before it. False, and `fn` dropped, once the dispatcher is
  // closed. An exception that escapes `fn` becomes a Tcl background error
  // of the window (never a crash).
  bool post(std::function<void()> fn);

  // Any thread but the window thread: posts `fn`, waits until it has run and
  // returns its result or throws what it threw. Throws WindowClosed when the
  // dispatcher is closed before `fn` ran (also when it already was), and
  // std::logic_error on the window thread, which would wait for itself.
  template <class F>
  std::invoke_result_t<F&> call_and_wait(F fn);

  bool on_window_thread() const noexcept;

  // Window thread: drops the queued closures (releasing their waiters) and
  // refuses every later post. Idempotent.
  void close();

 private:
  void wait_for(std::function<void()> fn);
  void run_next();
  static int on_wake(Tcl_Event* event, int flags);
  static int is_own_wake(Tcl_Event* event, void* dispatcher);

  Tcl_Interp* interp_;
  void* tcl_thread_;  // Tcl_ThreadId of the window thread
  std::thread::id thread_;
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  bool closed_ = false;
};

template <class F>
std::invoke_result_t<F&> Dispatcher::call_and_wait(F fn) {
  using R = std::invoke_result_t<F&>;
  // `fn` and the result live here: wait_for returns only after the closure
  // has run or has been dropped unrun.
  if constexpr (std::is_void_v<R>) {
    wait_for([&fn] { fn(); });
  } else {
    std::optional<R> result;
    wait_for([&fn, &result] { result.emplace(fn()); });
    return std::move(*result);
  }
}

}  // namespace dvn::gui::tk
