// The registry of temporary files: every temporary file that the program
// writes beside an output (base/files, and through it the package writer)
// is registered while it exists, so that nothing is left behind when the
// run ends early.
//
//  * SIGINT and SIGTERM: the first registration installs a handler that
//    unlinks the registered paths (nothing else) and raises the signal
//    again with the disposition it found, so that the process ends as it
//    would have. A signal that was ignored stays ignored. On Windows the C
//    runtime's signal() plays the same part for Ctrl-C.
//  * The window's close calls remove_registered_temporaries() before it
//    ends the process.
//  * SIGKILL (and a power cut) cannot be caught: a temporary file may then
//    stay beside its output, under a hidden name ".<name>.tmp-XXXXXX".
//
// Registration and removal are safe from any thread; the handler only reads
// the registry, with async-signal-safe calls. A writer registers a name
// before it creates the file, so that a signal that comes in between, on
// whichever thread, finds it.
#pragma once

#include <filesystem>

namespace dvn::base {

// How many temporary files may be registered at once.
inline constexpr int MAX_REGISTERED_TEMPORARIES = 64;

// Registers `path` (made absolute against the working folder now), before
// the file is created. Throws std::runtime_error when the registry is full
// or the path is longer than the registry holds.
void register_temporary(const std::filesystem::path& path);

// Forgets `path` (after it was renamed into place or removed); a path not
// registered is ignored. Never throws.
void unregister_temporary(const std::filesystem::path& path) noexcept;

// Unlinks every registered path and forgets it; returns how many were
// registered. For the window's close, which ends the process while a step
// may be writing on another thread; also safe to call at any other time
// (a writer whose file is gone then fails with an error of its own).
// Never throws.
int remove_registered_temporaries() noexcept;

// The number of paths registered now (for tests).
int registered_temporary_count() noexcept;

}  // namespace dvn::base
