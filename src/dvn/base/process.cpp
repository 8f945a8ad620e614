// The parts of process.hpp that are the same on every system; the rest is
// in process_posix.cpp and process_win.cpp.
#include "dvn/base/process.hpp"

#include <algorithm>

#include "dvn/base/process_detail.hpp"

namespace dvn::base::detail {

std::string program_name(const std::vector<std::string>& args) { return "'" + args[0] + "'"; }

std::string duration_text(std::chrono::milliseconds d) {
  if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + " s";
  return std::to_string(d.count()) + " ms";
}

std::string timeout_message(const std::vector<std::string>& args,
                            std::chrono::milliseconds timeout) {
  return program_name(args) + " did not finish within " + duration_text(timeout) +
         " and was stopped";
}

void keep_output(std::string& kept, const char* data, std::size_t size) {
  const std::size_t room = MAX_CAPTURED_OUTPUT - std::min(MAX_CAPTURED_OUTPUT, kept.size());
  kept.append(data, std::min(room, size));
}

}  // namespace dvn::base::detail
