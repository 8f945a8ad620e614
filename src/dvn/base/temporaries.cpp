#include "dvn/base/temporaries.hpp"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <stdio.h>
#include <wchar.h>
#else
#include <unistd.h>
#endif

namespace dvn::base {

namespace fs = std::filesystem;

namespace {

using Char = fs::path::value_type;

// Longer paths than this are refused at registration (PATH_MAX on Linux).
constexpr std::size_t MAX_PATH_CHARS = 4096;

// The states of a slot. Only a REGISTERED slot is read by the handler; a
// slot is BUSY while a thread fills or empties it.
enum : int { FREE = 0, BUSY = 1, REGISTERED = 2 };

struct Slot {
  std::atomic<int> state{FREE};
  Char path[MAX_PATH_CHARS] = {};
};

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots' states");

Slot slots[MAX_REGISTERED_TEMPORARIES];
std::mutex registry_mutex;  // serialises the threads; the handler takes no lock
std::once_flag handlers_installed;

void unlink_path(const Char* p) noexcept {
#ifdef _WIN32
  ::_wunlink(p);
#else
  ::unlink(p);
#endif
}

// Async-signal-safe: atomic loads and unlink() only.
void unlink_registered() noexcept {
  for (Slot& s : slots) {
    if (s.state.load(std::memory_order_acquire) == REGISTERED) unlink_path(s.path);
  }
}

#ifdef _WIN32

using Handler = void (*)(int);
Handler previous_int = SIG_DFL;
Handler previous_term = SIG_DFL;

extern "C" void on_signal(int sig) {
  unlink_registered();
  ::signal(sig, sig == SIGINT ? previous_int : previous_term);
  ::raise(sig);
}

void install_handlers() {
  for (const int sig : {SIGINT, SIGTERM}) {
    Handler& previous = sig == SIGINT ? previous_int : previous_term;
    const Handler old = ::signal(sig, on_signal);
    if (old == SIG_ERR) continue;
    if (old == SIG_IGN) {
      ::signal(sig, SIG_IGN);
      continue;
    }
    previous = old;
  }
}

#else

struct sigaction previous_int {};
struct sigaction previous_term {};

extern "C" void on_signal(int sig) {
  const int saved_errno = errno;
  unlink_registered();
  // The disposition found at installation, then the signal again: it is
  // delivered when this handler returns, as if the handler had not been.
  ::sigaction(sig, sig == SIGINT ? &previous_int : &previous_term, nullptr);
  ::raise(sig);
  errno = saved_errno;
}

void install_handlers() {
  for (const int sig : {SIGINT, SIGTERM}) {
    struct sigaction& previous = sig == SIGINT ? previous_int : previous_term;
    if (::sigaction(sig, nullptr, &previous) != 0) continue;
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, nullptr);
  }
}

#endif

}  // namespace

void register_temporary(const fs::path& path) {
  std::call_once(handlers_installed, install_handlers);
  const fs::path absolute = fs::absolute(path);
  const auto& text = absolute.native();
  if (text.size() >= MAX_PATH_CHARS) {
    throw std::runtime_error("cannot register the temporary file: its path is too long");
  }
  const std::lock_guard lock(registry_mutex);
  for (Slot& s : slots) {
    if (s.state.load(std::memory_order_relaxed) != FREE) continue;
    s.state.store(BUSY, std::memory_order_relaxed);
    std::memcpy(s.path, text.c_str(), (text.size() + 1) * sizeof(Char));
    s.state.store(REGISTERED, std::memory_order_release);
    return;
  }
  throw std::runtime_error(
      "cannot register the temporary file: " + std::to_string(MAX_REGISTERED_TEMPORARIES) +
      " temporary files are open already");
}

void unregister_temporary(const fs::path& path) noexcept {
  try {
    const fs::path absolute = fs::absolute(path);
    const auto& text = absolute.native();
    const std::lock_guard lock(registry_mutex);
    for (Slot& s : slots) {
      if (s.state.load(std::memory_order_relaxed) != REGISTERED || text != s.path) continue;
      s.state.store(BUSY, std::memory_order_release);
      s.path[0] = Char();
      s.state.store(FREE, std::memory_order_release);
      return;
    }
  } catch (...) {
    // An absolute path that cannot be made names no registered file.
  }
}

int remove_registered_temporaries() noexcept {
  const std::lock_guard lock(registry_mutex);
  int count = 0;
  for (Slot& s : slots) {
    if (s.state.load(std::memory_order_relaxed) != REGISTERED) continue;
    s.state.store(BUSY, std::memory_order_release);
    unlink_path(s.path);
    s.path[0] = Char();
    s.state.store(FREE, std::memory_order_release);
    ++count;
  }
  return count;
}

int registered_temporary_count() noexcept {
  int count = 0;
  for (const Slot& s : slots) {
    if (s.state.load(std::memory_order_acquire) == REGISTERED) ++count;
  }
  return count;
}

}  // namespace dvn::base
