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

}  // namespace dvn::engine
