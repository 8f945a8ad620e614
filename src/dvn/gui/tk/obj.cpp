/*
 * Wraps Tcl values in a counted reference that takes one count when built and gives it back when
 * destroyed. Constructors and list builders hand a value to the private constructor, which takes
 * the count; a copy shares the value under a further count, and a move passes the count on.
 * Reading copies the bytes out, so the returned strings outlive the Tcl value.
 */
#include "dvn/gui/tk/obj.hpp"

#include <tcl.h>

#include <climits>
#include <stdexcept>
#include <utility>

namespace dvn::gui::tk {
namespace {

Tcl_Obj* new_text(std::string_view text) {
  // Tcl takes the length as an int, and a negative one means "up to the first NUL", so a larger
  // size must not reach the cast.
  if (text.size() > static_cast<std::size_t>(INT_MAX))
    throw std::length_error("text too long for Tcl");
  return Tcl_NewStringObj(text.data(), static_cast<int>(text.size()));
}

}  // namespace

// The bool is never read; it only sets this signature apart. A fresh Tcl value has count 0, so
// this makes it 1.
Obj::Obj(Tcl_Obj* raw, bool) : obj_(raw) { Tcl_IncrRefCount(obj_); }

Obj::Obj() : Obj(Tcl_NewObj(), true) {}
Obj::Obj(std::string_view text) : Obj(new_text(text), true) {}
Obj::Obj(int value) : Obj(Tcl_NewIntObj(value), true) {}
Obj::Obj(double value) : Obj(Tcl_NewDoubleObj(value), true) {}

Obj Obj::adopt(Tcl_Obj* raw) {
  if (raw == nullptr) throw std::invalid_argument("Obj::adopt of a null Tcl value");
  return Obj(raw, true);
}

Obj Obj::list(std::initializer_list<Obj> items) { return list(std::vector<Obj>(items)); }

Obj Obj::list(const std::vector<Obj>& items) {
  std::vector<Tcl_Obj*> raw;
  raw.reserve(items.size());
  // Borrowed pointers suffice: the new list takes its own count on each element.
  for (const Obj& item : items) raw.push_back(item.raw());
  return Obj(Tcl_NewListObj(static_cast<int>(raw.size()), raw.data()), true);
}

Obj Obj::list(const std::vector<std::string>& items) {
  std::vector<Obj> objs(items.begin(), items.end());
  return list(objs);
}

Obj::Obj(const Obj& other) : obj_(other.obj_) { Tcl_IncrRefCount(obj_); }
Obj::Obj(Obj&& other) noexcept : obj_(std::exchange(other.obj_, nullptr)) {}
// `other` is already a copy or a moved value, so after the swap its destructor releases the old
// one; self-assignment works too.
Obj& Obj::operator=(Obj other) noexcept {
  std::swap(obj_, other.obj_);
  return *this;
}
Obj::~Obj() {
  if (obj_ != nullptr) Tcl_DecrRefCount(obj_);
}

std::string Obj::text() const {
  int length = 0;
  const char* bytes = Tcl_GetStringFromObj(obj_, &length);
  return std::string(bytes, static_cast<std::size_t>(length));
}

std::vector<std::string> Obj::elements() const {
  int count = 0;
  Tcl_Obj** items = nullptr;
  if (Tcl_ListObjGetElements(nullptr, obj_, &count, &items) != TCL_OK) {
    throw std::runtime_error("not a Tcl list: " + text());
  }
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    int length = 0;
    const char* bytes = Tcl_GetStringFromObj(items[i], &length);
    out.emplace_back(bytes, static_cast<std::size_t>(length));
  }
  return out;
}

}  // namespace dvn::gui::tk
