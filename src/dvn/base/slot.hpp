// A record key that can be absent, present with a null value, or present
// with a value. Records read from document parts keep these three states
// apart: an element that exists without the attribute is not the same as
// no element at all.
#pragma once

#include <optional>
#include <stdexcept>
#include <utility>

namespace dvn::base {

template <class T>
class Slot {
 public:
  Slot() = default;                                 // absent
  static Slot null() { return Slot(State::null); }  // present, null
  Slot(T value) : state_(State::value), value_(std::move(value)) {}
  // nullopt gives a present null; a value gives a present value.
  static Slot of(std::optional<T> value) { return value ? Slot(std::move(*value)) : null(); }

  bool present() const noexcept { return state_ != State::absent; }
  bool is_null() const noexcept { return state_ == State::null; }
  bool has_value() const noexcept { return state_ == State::value; }
  explicit operator bool() const noexcept { return has_value(); }

  const T& value() const {
    if (state_ != State::value) throw std::logic_error("Slot holds no value");
    return *value_;
  }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }
  T value_or(T fallback) const { return has_value() ? *value_ : std::move(fallback); }
  // The value as an optional (absent and null both give nullopt).
  const std::optional<T>& get() const noexcept { return value_; }

  void reset() noexcept {
    state_ = State::absent;
    value_.reset();
  }

  friend bool operator==(const Slot& a, const Slot& b) {
    return a.state_ == b.state_ && a.value_ == b.value_;
  }

 private:
  enum class State : unsigned char { absent, null, value };
  explicit Slot(State s) : state_(s) {}
  State state_ = State::absent;
  std::optional<T> value_;
};

}  // namespace dvn::base
