// The errors of the engine layer that its callers tell apart.
#pragma once

#include <stdexcept>
#include <string>

#include "dvn/base/errors.hpp"

namespace dvn::engine {

// The input that the user chose is no regular file (missing, or a folder).
class InputNotFound : public base::InputError {
 public:
  explicit InputNotFound(const std::string& message,
                         base::ErrorKind kind = base::ErrorKind::missing_file)
      : base::InputError(message, kind) {}
};

// A legacy document could not be converted to .docx (converter_failed), or
// not in time (converter_timeout); the message is what the user reads after
// the sentence of its kind.
class ConversionError : public base::InputError {
 public:
  explicit ConversionError(const std::string& message,
                           base::ErrorKind kind = base::ErrorKind::converter_failed)
      : base::InputError(message, kind) {}
};

// An engine entry ended with a status other than 0. The message is what
// the entry wrote to its error stream, stripped, or, when it wrote nothing
// there, "<program> 以状态 <status> 结束".
class EngineError : public std::runtime_error {
 public:
  EngineError(std::string program, int status, std::string err_text);

  const std::string& program() const noexcept { return program_; }
  int status() const noexcept { return status_; }
  // Everything the entry wrote to its error stream, unchanged.
  const std::string& err_text() const noexcept { return err_text_; }

 private:
  std::string program_;
  int status_;
  std::string err_text_;
};

}  // namespace dvn::engine
