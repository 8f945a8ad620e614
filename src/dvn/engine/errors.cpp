/*
 * Gives an engine failure its message: the stripped error output, or the program's name and status
 * when that is blank.
 */
#include "dvn/engine/errors.hpp"

#include "dvn/base/text.hpp"

namespace dvn::engine {

namespace {

std::string engine_message(const std::string& program, int status, const std::string& err_text) {
  const std::string_view stripped = base::strip(err_text);
  if (!stripped.empty()) return std::string(stripped);
  return program + " 以状态 " + std::to_string(status) + " 结束";
}

}  // namespace

// The base class is initialised first, so the message is built before the strings are moved.
EngineError::EngineError(std::string program, int status, std::string err_text)
    : std::runtime_error(engine_message(program, status, err_text)),
      program_(std::move(program)),
      status_(status),
      err_text_(std::move(err_text)) {}

}  // namespace dvn::engine
