// The Tcl/Tk interpreter of the window: the one place of the program that
// talks to Tcl.
//
// The thread that creates the Interp is the window thread. Only it may call
// the Interp (debug builds abort with a message when another thread does);
// other threads reach the window through the Dispatcher. Commands are
// called as lists of words, never as script text. C++ callbacks (commands,
// bindings, timers) catch every exception at the boundary: a command turns it
// into a Tcl error, a binding or timer into a background error of the
// window. A callback that belongs to a widget is removed when the widget is
// destroyed, so that it can never run on a destroyed window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "dvn/gui/tk/dispatcher.hpp"
#include "dvn/gui/tk/obj.hpp"

extern "C" {
struct Tcl_Interp;
}

namespace dvn::gui::tk {

struct Callbacks;

// The window cannot start: no display to open, or Tcl/Tk cannot initialise
// (its script library missing). what() holds the toolkit's own reason.
class StartError : public std::runtime_error {
 public:
  enum class Kind { no_display, no_tk };
  StartError(Kind kind, const std::string& detail) : std::runtime_error(detail), kind_(kind) {}
  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

// A command failed in Tcl; what() is Tcl's error message.
class TclError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InterpOptions {
  std::string program_path;  // the program's argv[0]
  // The application's name; the class of the root window (for X resources
  // and the window manager) is the name with its first letter in capitals:
  // "Dorvane".
  std::string name = "dorvane";
  // The locale of Tk's message catalogue: Tk's own dialogs and buttons read
  // 确定 / 取消.
  std::string locale = "zh_cn";
};

// A command implemented in C++: takes the words after the command name,
// returns the command's result.
using Command = std::function<std::string(const std::vector<std::string>& args)>;
// A binding's callback: takes the values of the requested % fields.
using Binding = std::function<void(const std::vector<std::string>& fields)>;

class Interp {
 public:
  // Creates the interpreter with Tk loaded and the root window "." made
  // (not yet shown: the caller withdraws it before the first event). Sets
  // the system encoding to UTF-8 first, so that file names and texts pass
  // unchanged. Throws StartError.
  explicit Interp(const InterpOptions& options);
  // Closes the dispatcher (releasing waiting workers), destroys the windows
  // and deletes the interpreter.
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  // Runs one command given as its words and returns its result; throws
  // TclError with Tcl's message when the command fails.
  Obj call(const Words& words);
  // call() for a command whose failure the caller ignores: false on error.
  bool try_call(const Words& words) noexcept;

  // Registers `fn` as a new command and returns its name, usable as a
  // widget's -command. With an `owner` widget path, the command is deleted
  // when that widget is destroyed; without, it lives as long as the Interp.
  // Exceptions of `fn` become Tcl errors with the exception's message.
  std::string add_command(Command fn, std::string_view owner = {});

  // `bind widget sequence` with a C++ callback that receives the values of
  // `fields` (such as "%W", "%w"), each as one word. Replaces an earlier
  // binding of the same widget and sequence; gone with the widget.
  void bind(std::string_view widget, std::string_view sequence,
            const std::vector<std::string>& fields, Binding fn);
  // The same, added beside the bindings that the widget and sequence
  // already have (Tk's "+" script): each runs, in the order of binding.
  void add_bind(std::string_view widget, std::string_view sequence,
                const std::vector<std::string>& fields, Binding fn);

  // Runs `fn` once after `ms` milliseconds on the window thread, unless
  // `owner` (a widget path, or empty for none) is destroyed first or the
  // timer is cancelled. Returns the timer's id for cancel().
  std::uint64_t after(int ms, std::string_view owner, std::function<void()> fn);
  // Cancels a timer that has not run; an unknown or spent id is ignored.
  void cancel(std::uint64_t timer);

  // Runs the event loop until every root window has been destroyed.
  void main_loop();
  // Serves the events that are ready, without waiting (Tcl's `update`).
  void update();

  // The dispatcher of this window thread; shared with the workers.
  std::shared_ptr<Dispatcher> dispatcher() const noexcept { return dispatcher_; }

  // Debug builds: aborts with a message unless called on the window thread.
  void check_thread() const noexcept;

  // For the runtime layer's own C-level helpers (screenshot).
  Tcl_Interp* raw() noexcept { return interp_; }

  struct CommandRecord;
  struct TimerRecord;

 private:
  friend struct Callbacks;
  void* window_of(std::string_view path);  // Tk_Window, or throws TclError
  void forget_timer(TimerRecord* timer) noexcept;
  void bind_script(std::string_view widget, std::string_view sequence,
                   const std::vector<std::string>& fields, Binding fn, bool add);

  Tcl_Interp* interp_ = nullptr;
  std::thread::id thread_;
  std::shared_ptr<Dispatcher> dispatcher_;
  std::uint64_t next_id_ = 1;
  std::unordered_map<std::uint64_t, TimerRecord*> timers_;
};

}  // namespace dvn::gui::tk
