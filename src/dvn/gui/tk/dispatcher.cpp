#include "dvn/gui/tk/dispatcher.hpp"

#include <tcl.h>

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <string>

namespace dvn::gui::tk {
namespace {

// The Tcl event that stands for one queued closure. Tcl_Event comes first,
// as the notifier requires; Tcl frees the event with ckfree after it ran.
struct Wake {
  Tcl_Event header;
  Dispatcher* dispatcher;
};

// What a waiting worker and its posted call share.
struct Waiting {
  std::mutex mutex;
  std::condition_variable done_cv;
  bool done = false;
  bool ran = false;
  std::exception_ptr error;

  void finish(bool has_run, std::exception_ptr e) {
    {
      const std::lock_guard lock(mutex);
      if (done) return;
      done = true;
      ran = has_run;
      error = std::move(e);
    }
    done_cv.notify_all();
  }
};

// Held only by the posted closure (and its copies): when the closure is
// destroyed without having run (the window closed), the worker is released.
struct Releaser {
  explicit Releaser(std::shared_ptr<Waiting> w) : waiting(std::move(w)) {}
  Releaser(const Releaser&) = delete;
  Releaser& operator=(const Releaser&) = delete;
  ~Releaser() { waiting->finish(false, nullptr); }
  std::shared_ptr<Waiting> waiting;
};

}  // namespace

Dispatcher::Dispatcher(Tcl_Interp* interp)
    : interp_(interp),
      tcl_thread_(reinterpret_cast<void*>(Tcl_GetCurrentThread())),
      thread_(std::this_thread::get_id()) {
  // Tcl makes the lock of a thread's event queue on its first use; make it
  // here, on the window thread, before any worker can reach it (a worker's
  // first post would otherwise make it while this thread may use it too).
  Tcl_DeleteEvents(&Dispatcher::is_own_wake, this);
}

Dispatcher::~Dispatcher() {
  // Interp closes the dispatcher on the window thread before it lets go of
  // it; a dispatcher still open here would leave events that point at it.
  if (!closed_) {
    std::fputs("Dorvane: a dispatcher was destroyed before it was closed\n", stderr);
    std::abort();
  }
}

bool Dispatcher::on_window_thread() const noexcept { return std::this_thread::get_id() == thread_; }

bool Dispatcher::post(std::function<void()> fn) {
  const auto thread = reinterpret_cast<Tcl_ThreadId>(tcl_thread_);
  {
    const std::lock_guard lock(mutex_);
    if (closed_) return false;
    queue_.push_back(std::move(fn));
    // Queued under the lock, so that the order of the Tcl events is the
    // order of the queue and close() sees every event that was queued.
    auto* wake = reinterpret_cast<Wake*>(ckalloc(sizeof(Wake)));
    wake->header.proc = &Dispatcher::on_wake;
    wake->header.nextPtr = nullptr;
    wake->dispatcher = this;
    Tcl_ThreadQueueEvent(thread, &wake->header, TCL_QUEUE_TAIL);
  }
  Tcl_ThreadAlert(thread);
  return true;
}

int Dispatcher::on_wake(Tcl_Event* event, int flags) {
  // Like a timer: not inside `update idletasks` or a loop that serves only
  // window or file events.
  if ((flags & TCL_TIMER_EVENTS) == 0) return 0;
  reinterpret_cast<Wake*>(event)->dispatcher->run_next();
  return 1;
}

int Dispatcher::is_own_wake(Tcl_Event* event, void* dispatcher) {
  return event->proc == &Dispatcher::on_wake &&
         reinterpret_cast<Wake*>(event)->dispatcher == dispatcher;
}

void Dispatcher::run_next() {
  std::function<void()> fn;
  {
    const std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    fn = std::move(queue_.front());
    queue_.pop_front();
  }
  try {
    fn();
  } catch (const std::exception& e) {
    Tcl_SetObjResult(interp_, Tcl_NewStringObj(e.what(), -1));
    Tcl_BackgroundException(interp_, TCL_ERROR);
  } catch (...) {
    Tcl_SetObjResult(interp_, Tcl_NewStringObj("unknown C++ exception in a posted call", -1));
    Tcl_BackgroundException(interp_, TCL_ERROR);
  }
}

void Dispatcher::close() {
  std::deque<std::function<void()>> dropped;
  {
    const std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    dropped.swap(queue_);
  }
  Tcl_DeleteEvents(&Dispatcher::is_own_wake, this);
  dropped.clear();  // outside the lock: releases the workers that wait
}

void Dispatcher::wait_for(std::function<void()> fn) {
  if (on_window_thread()) {
    throw std::logic_error("call_and_wait on the window thread would wait for itself");
  }
  auto waiting = std::make_shared<Waiting>();
  auto releaser = std::make_shared<Releaser>(waiting);
  const bool posted = post([fn = std::move(fn), waiting, releaser] {
    std::exception_ptr error;
    try {
      fn();
    } catch (...) {
      error = std::current_exception();
    }
    // Handed over after the catch block has ended, so that from here on the
    // worker holds the only share of the exception.
    waiting->finish(true, std::move(error));
  });
  releaser.reset();  // the closure holds the only one now
  if (!posted) throw WindowClosed();
  bool ran = false;
  std::exception_ptr error;
  {
    std::unique_lock lock(waiting->mutex);
    waiting->done_cv.wait(lock, [&] { return waiting->done; });
    ran = waiting->ran;
    // Taken out, so that the window thread, which may drop the last share of
    // `waiting`, never destroys the exception that this thread is reading.
    error = std::move(waiting->error);
  }
  if (!ran) throw WindowClosed();
  if (error) std::rethrow_exception(error);
}

}  // namespace dvn::gui::tk
