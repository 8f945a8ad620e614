// What the POSIX and the Windows sides of process.hpp share.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace dvn::base::detail {

// How long one look at the pipes waits while the child runs: the longest
// delay between the child's end and our noticing it.
inline constexpr std::chrono::milliseconds POLL_STEP{50};
// How long the pipes are still read after the child has ended.
inline constexpr std::chrono::milliseconds FINAL_DRAIN{200};

// The program of `args` in single quotes, for messages.
std::string program_name(const std::vector<std::string>& args);

// "240 s", or "1500 ms" for a time-out that is no whole number of seconds.
std::string duration_text(std::chrono::milliseconds d);

// The ProcessTimeout message for `args` stopped after `timeout`.
std::string timeout_message(const std::vector<std::string>& args,
                            std::chrono::milliseconds timeout);

// Appends what fits of `data` to `kept` within MAX_CAPTURED_OUTPUT.
void keep_output(std::string& kept, const char* data, std::size_t size);

}  // namespace dvn::base::detail
