/*
 * Runs a Tcl interpreter with Tk on one thread and lets C++ closures serve as Tcl commands, event
 * bindings and timers. Start-up goes in a fixed order, from encoding and display through Tcl,
 * locale and Tk to the dispatcher. Afterwards words go to Tcl through call, and Tcl comes back
 * through the static functions of Callbacks, which find their closure in a heap record passed as
 * client data. A record may name an owner window, whose destruction frees it. Exceptions of the
 * closures become Tcl errors, since they must not unwind through C frames.
 */
#include "dvn/gui/tk/interp.hpp"

#ifndef _WIN32
#include <X11/Xlib.h>
#endif
#include <tcl.h>
#include <tk.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace dvn::gui::tk {

// The C entry points that Tcl and Tk call; friends of Interp.
struct Callbacks {
  static int run_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static void delete_command(ClientData data);
  static void command_owner_event(ClientData data, XEvent* event);
  static void run_timer(ClientData data);
  static void timer_owner_event(ClientData data, XEvent* event);
};

// The client data of one Tcl command. Tcl's delete callback is the one place that frees it, so
// other code deletes the command and not the record.
struct Interp::CommandRecord {
  Command fn;
  Tcl_Interp* interp = nullptr;
  Tcl_Command token = nullptr;
  // Null for a command without an owner, which then lives until it is deleted or the interpreter
  // goes.
  Tk_Window owner = nullptr;
};

// One pending timer, listed in timers_ under its id until forget_timer frees it, whether it fires,
// is cancelled or loses its owner.
struct Interp::TimerRecord {
  Interp* interp = nullptr;
  std::uint64_t id = 0;
  std::function<void()> fn;
  Tcl_TimerToken token = nullptr;
  Tk_Window owner = nullptr;
};

namespace {

// Tcl takes the length as an int, so a longer text is cut at INT_MAX bytes. Passing the length
// also means that the view need not end in a zero byte.
Tcl_Obj* new_text(std::string_view text) {
  return Tcl_NewStringObj(text.data(),
                          static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX)));
}

// Returns a copy, which stays valid when the interpreter's result is reset or the interpreter
// deleted.
std::string result_text(Tcl_Interp* interp) { return Tcl_GetStringResult(interp); }

// Sets the interpreter's result to the message of the exception in flight.
void set_error_from_current_exception(Tcl_Interp* interp) {
  // Rethrows to learn the type, so this may be called only inside a catch block; elsewhere the
  // bare throw would terminate the program.
  try {
    throw;
  } catch (const std::exception& e) {
    Tcl_SetObjResult(interp, new_text(e.what()));
  } catch (...) {
    Tcl_SetObjResult(interp, new_text("unknown C++ exception"));
  }
}

// Texts of Tk's own dialogs that its Chinese catalogue lacks or reads
// otherwise: the file dialog asks for "File \"%1$s\"  does not exist." (two
// blanks) where the catalogue has one, and the catalogue's Yes and No read
// 确定 / 取消, which belong to OK and Cancel.
struct CatalogueText {
  const char* source;
  const char* chinese;
};
constexpr CatalogueText CHINESE_TK_TEXTS[] = {
    {"File \"%1$s\"  does not exist.", "文件“%1$s”不存在。"},
    {"File \"%1$s\" does not exist.", "文件“%1$s”不存在。"},
    {"Directory \"%1$s\" does not exist.", "文件夹“%1$s”不存在。"},
    {"&Yes", "&是"},
    {"&No", "&否"},
};

void set_global(Tcl_Interp* interp, const char* name, const Obj& value) {
  Tcl_SetVar2Ex(interp, name, nullptr, value.raw(), TCL_GLOBAL_ONLY);
}

}  // namespace

Interp::Interp(const InterpOptions& options) : thread_(std::this_thread::get_id()) {
  // Has to precede the creation of the interpreter, because Tcl derives its library search from
  // the path found here.
  Tcl_FindExecutable(options.program_path.empty() ? nullptr : options.program_path.c_str());
  // Tcl would take the encoding from the C locale (Latin-1 under "C"), and
  // Chinese file names would not survive the trip.
  Tcl_SetSystemEncoding(nullptr, "utf-8");

#ifndef _WIN32
  // Tk would report a missing display in words of its own; this says which.
  if (Display* display = XOpenDisplay(nullptr)) {
    // The connection was only a probe; Tk opens its own in Tk_Init.
    XCloseDisplay(display);
  } else {
    const char* name = XDisplayName(nullptr);
    throw StartError(StartError::Kind::no_display,
                     name != nullptr && *name != '\0'
                         ? std::string("cannot open the display \"") + name + "\""
                         : std::string("no display: the variable DISPLAY is not set"));
  }
#endif

  interp_ = Tcl_CreateInterp();
  // A constructor that throws gets no destructor call, so the interpreter is deleted here. The
  // message is built first, since it reads the interpreter's result.
  const auto fail = [this](const std::string& what) {
    const std::string detail = what + ": " + result_text(interp_);
    Tcl_DeleteInterp(interp_);
    interp_ = nullptr;
    throw StartError(StartError::Kind::no_tk, detail);
  };
  if (Tcl_Init(interp_) != TCL_OK) fail("Tcl cannot initialise");
  set_global(interp_, "argv0",
             Obj(options.program_path.empty() ? options.name : options.program_path));
  // Tk takes the name, and from it the class, of the root window from here.
  set_global(interp_, "argv", Obj::list({"-name", options.name}));
  // Counts the two words of argv, "-name" and the name.
  set_global(interp_, "argc", Obj(2));
  // The catalogue locale must be set before Tk loads its messages.
  if (!try_call({"package", "require", "msgcat"}) ||
      !try_call({"::msgcat::mclocale", options.locale})) {
    fail("the message catalogue cannot be loaded");
  }
  if (Tk_Init(interp_) != TCL_OK) fail("Tk cannot initialise");
  // Done after Tk_Init, so that these entries replace those that Tk has just loaded. msgcat files
  // a text under the namespace that calls mcset, hence the evaluation inside ::tk, where Tk's
  // dialogs look theirs up.
  if (options.locale == "zh_cn") {
    for (const CatalogueText& text : CHINESE_TK_TEXTS) {
      if (!try_call({"namespace", "eval", "::tk",
                     Obj::list({"::msgcat::mcset", options.locale, text.source, text.chinese})})) {
        fail("the message catalogue cannot be completed");
      }
    }
  }
  if (!try_call({"namespace", "eval", "::dvn", ""})) fail("the command namespace cannot be made");
  // Made last: a Dispatcher aborts the program when destroyed unclosed, so no failing step may
  // follow it.
  dispatcher_ = std::make_shared<Dispatcher>(interp_);
}

// The order matters. Closing the dispatcher first releases waiting workers while the interpreter
// still exists; destroying the root window then frees the commands and timers that have owners;
// timers without one are freed by hand; deleting the interpreter frees the remaining commands.
Interp::~Interp() {
  check_thread();
  dispatcher_->close();
  // The root window is already gone when the user has closed it.
  if (Tk_MainWindow(interp_) != nullptr) try_call({"destroy", "."});
  Tcl_ResetResult(interp_);
  // Collected first, because forget_timer erases from timers_ and would invalidate the iterator of
  // a loop over it.
  std::vector<TimerRecord*> left;
  for (const auto& [id, timer] : timers_) left.push_back(timer);
  for (TimerRecord* timer : left) forget_timer(timer);
  Tcl_DeleteInterp(interp_);
}

// Does nothing when NDEBUG is defined; there the callers alone keep to the window thread.
void Interp::check_thread() const noexcept {
#ifndef NDEBUG
  if (std::this_thread::get_id() != thread_) {
    std::fputs("Dorvane: Tcl/Tk called from a thread other than the window thread\n", stderr);
    std::abort();
  }
#endif
}

// Hands the words to Tcl as they are, without parsing or substitution, so a blank, bracket or
// dollar sign in a text needs no quoting. Evaluation is at global level, even when a callback
// calls this from within a Tcl procedure.
Obj Interp::call(const Words& words) {
  check_thread();
  if (words.empty()) throw std::invalid_argument("Interp::call without a command");
  if (words.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("too many words");
  // Borrowed pointers: the Obj values in words own them and outlive the evaluation.
  std::vector<Tcl_Obj*> objv;
  objv.reserve(words.size());
  for (const Obj& word : words) objv.push_back(word.raw());
  const int code =
      Tcl_EvalObjv(interp_, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  // Taken before the reset, which makes the interpreter let go of its result, so that neither a
  // value nor an error message lingers for later readers.
  Obj result = Obj::adopt(Tcl_GetObjResult(interp_));
  Tcl_ResetResult(interp_);
  if (code != TCL_OK) throw TclError(result.text());
  return result;
}

// The reason for a failure is lost here, as call has already cleared the interpreter's result.
bool Interp::try_call(const Words& words) noexcept {
  try {
    call(words);
    return true;
  } catch (...) {
    return false;
  }
}

void* Interp::window_of(std::string_view path) {
  check_thread();
  const std::string name(path);
  Tk_Window window = Tk_NameToWindow(interp_, name.c_str(), Tk_MainWindow(interp_));
  if (window == nullptr) {
    const std::string message = result_text(interp_);
    Tcl_ResetResult(interp_);
    throw TclError(message);
  }
  return window;
}

// Returns the full name of the new command, such as "::dvn::cb7". The number comes from the
// counter that timers use too, so names do not repeat.
std::string Interp::add_command(Command fn, std::string_view owner) {
  check_thread();
  // Resolved before the record is allocated: an unknown owner throws TclError with nothing to
  // undo.
  Tk_Window owner_window = owner.empty() ? nullptr : static_cast<Tk_Window>(window_of(owner));
  const std::string name = "::dvn::cb" + std::to_string(next_id_++);
  auto* record = new CommandRecord{std::move(fn), interp_, nullptr, owner_window};
  record->token = Tcl_CreateObjCommand(interp_, name.c_str(), &Callbacks::run_command, record,
                                       &Callbacks::delete_command);
  if (owner_window != nullptr) {
    Tk_CreateEventHandler(owner_window, StructureNotifyMask, &Callbacks::command_owner_event,
                          record);
  }
  return name;
}

void Interp::bind(std::string_view widget, std::string_view sequence,
                  const std::vector<std::string>& fields, Binding fn) {
  bind_script(widget, sequence, fields, std::move(fn), false);
}

void Interp::add_bind(std::string_view widget, std::string_view sequence,
                      const std::vector<std::string>& fields, Binding fn) {
  bind_script(widget, sequence, fields, std::move(fn), true);
}

// Makes a command owned by the widget and binds a script that calls it. Fields "%x" and "%y" give
// the script "::dvn::cb7 %x %y"; an event at 12, 34 then passes "12" and "34" to fn. The widget
// must be an existing window path, since it is also the owner.
void Interp::bind_script(std::string_view widget, std::string_view sequence,
                         const std::vector<std::string>& fields, Binding fn, bool add) {
  const std::string name = add_command(
      [fn = std::move(fn)](const std::vector<std::string>& values) {
        fn(values);
        return std::string();
      },
      widget);
  Words script{Obj(name)};
  for (const std::string& field : fields) script.emplace_back(field);
  // The script is the list of words; Tk quotes each substituted % value as
  // one list element.
  const Obj words = Obj::list(script);
  // A leading plus makes Tk append the script to the existing binding; without it the script
  // replaces that binding.
  call({"bind", widget, sequence, add ? Obj("+" + words.text()) : words});
}

std::uint64_t Interp::after(int ms, std::string_view owner, std::function<void()> fn) {
  check_thread();
  Tk_Window owner_window = owner.empty() ? nullptr : static_cast<Tk_Window>(window_of(owner));
  auto* timer = new TimerRecord{this, next_id_++, std::move(fn), nullptr, owner_window};
  timers_.emplace(timer->id, timer);
  // A negative delay counts as zero. Even then fn runs only from the event loop, never inside this
  // call.
  timer->token = Tcl_CreateTimerHandler(ms < 0 ? 0 : ms, &Callbacks::run_timer, timer);
  if (owner_window != nullptr) {
    Tk_CreateEventHandler(owner_window, StructureNotifyMask, &Callbacks::timer_owner_event, timer);
  }
  return timer->id;
}

void Interp::cancel(std::uint64_t id) {
  check_thread();
  // An id that has fired, was cancelled or never existed is ignored.
  if (const auto it = timers_.find(id); it != timers_.end()) forget_timer(it->second);
}

// Detaches the record from Tk, Tcl and timers_ before freeing it, so that no later callback can
// reach freed memory.
void Interp::forget_timer(TimerRecord* timer) noexcept {
  if (timer->owner != nullptr) {
    Tk_DeleteEventHandler(timer->owner, StructureNotifyMask, &Callbacks::timer_owner_event, timer);
  }
  Tcl_DeleteTimerHandler(timer->token);  // a no-op once the timer has fired
  timers_.erase(timer->id);
  delete timer;
}

// Returns once no main window is left.
void Interp::main_loop() {
  check_thread();
  Tk_MainLoop();
}

void Interp::update() { call({"update"}); }

int Callbacks::run_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  auto* record = static_cast<Interp::CommandRecord*>(data);
  try {
    std::vector<std::string> args;
    args.reserve(objc > 1 ? static_cast<std::size_t>(objc - 1) : 0);
    // Starts at 1, as objv[0] is the command's own name.
    for (int i = 1; i < objc; ++i) {
      int length = 0;
      const char* bytes = Tcl_GetStringFromObj(objv[i], &length);
      args.emplace_back(bytes, static_cast<std::size_t>(length));
    }
    const std::string result = record->fn(args);
    Tcl_SetObjResult(interp, new_text(result));
    return TCL_OK;
  } catch (...) {
    set_error_from_current_exception(interp);
    return TCL_ERROR;
  }
}

void Callbacks::delete_command(ClientData data) {
  auto* record = static_cast<Interp::CommandRecord*>(data);
  if (record->owner != nullptr) {
    Tk_DeleteEventHandler(record->owner, StructureNotifyMask, &Callbacks::command_owner_event,
                          record);
  }
  delete record;
}

// Structure events also report moves and resizes; only the destruction counts.
void Callbacks::command_owner_event(ClientData data, XEvent* event) {
  if (event->type != DestroyNotify) return;
  auto* record = static_cast<Interp::CommandRecord*>(data);
  Tk_DeleteEventHandler(record->owner, StructureNotifyMask, &Callbacks::command_owner_event,
                        record);
  // Cleared so that delete_command, which the next call triggers, does not remove the handler a
  // second time.
  record->owner = nullptr;
  Tcl_DeleteCommandFromToken(record->interp, record->token);  // frees the record
}

void Callbacks::run_timer(ClientData data) {
  auto* timer = static_cast<Interp::TimerRecord*>(data);
  Interp* interp = timer->interp;
  // The closure is moved out and the record freed before it runs. It may therefore cancel its own
  // id or destroy the owner window without touching a record in use.
  std::function<void()> fn = std::move(timer->fn);
  interp->forget_timer(timer);
  try {
    fn();
  } catch (...) {
    set_error_from_current_exception(interp->raw());
    // A timer has no caller to take the error, so it goes to Tcl's background error handler.
    Tcl_BackgroundException(interp->raw(), TCL_ERROR);
  }
}

void Callbacks::timer_owner_event(ClientData data, XEvent* event) {
  if (event->type != DestroyNotify) return;
  auto* timer = static_cast<Interp::TimerRecord*>(data);
  // The owner is gone before the delay has passed, so fn is dropped without running.
  timer->interp->forget_timer(timer);
}

}  // namespace dvn::gui::tk
