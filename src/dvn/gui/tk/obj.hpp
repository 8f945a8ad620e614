// A counted reference to a Tcl value, and the words of a command.
//
// Every call into Tcl is a list of words (Tcl_EvalObjv): a file name, a
// profile value or a message is one word, whatever brackets, braces, dollar
// signs or blanks it holds, and is never parsed as script text.
// Tcl values belong to the thread that made them: Obj is for the window
// thread only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
struct Tcl_Obj;
}

namespace dvn::gui::tk {

class Obj {
 public:
  Obj();  // the empty text
  Obj(std::string_view text);
  Obj(const char* text) : Obj(std::string_view(text)) {}
  Obj(const std::string& text) : Obj(std::string_view(text)) {}
  Obj(int value);
  Obj(double value);
  // Takes a new reference to `raw` (which must not be null).
  static Obj adopt(Tcl_Obj* raw);
  // A Tcl list of the given elements; a list is itself one word.
  static Obj list(std::initializer_list<Obj> items);
  static Obj list(const std::vector<Obj>& items);
  static Obj list(const std::vector<std::string>& items);

  Obj(const Obj& other);
  Obj(Obj&& other) noexcept;
  Obj& operator=(Obj other) noexcept;
  ~Obj();

  // The value as UTF-8 text.
  std::string text() const;
  // The elements of the value read as a Tcl list; throws std::runtime_error
  // when it is not a well-formed list.
  std::vector<std::string> elements() const;
  Tcl_Obj* raw() const noexcept { return obj_; }

 private:
  explicit Obj(Tcl_Obj* raw, bool);
  Tcl_Obj* obj_;
};

// The words of one command: the command name first.
using Words = std::vector<Obj>;

}  // namespace dvn::gui::tk
