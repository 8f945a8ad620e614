// Errors caused by the input, apart from the failures of the program.
//
// InputError and the classes derived from it say that what the program was
// given cannot be used: a damaged or hostile document (docxutils::XmlError,
// docxutils::ZipError, docxutils::DocumentTooLarge), a text that a pattern
// gives up on (RegexError), a profile file that is no profile
// (profile::ProfileError, JsonError), a command line that cannot be run as
// given (ArgumentError). Their messages name the input and say what is wrong
// with it in terms the user can act on.
//
// Any other exception that leaves an engine is a fault of the program (a
// broken invariant, an index out of range) or of the machine (a full disk, a
// missing program). The engines report both alike as one error line; the
// fuzz targets hold that only input errors occur.
#pragma once

#include <stdexcept>

namespace dvn::base {

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command line that cannot be run as given: a flag without its value, an
// output file that is one of the inputs.
class ArgumentError : public InputError {
 public:
  using InputError::InputError;
};

// JSON text that does not parse (see parse_json).
class JsonError : public InputError {
 public:
  using InputError::InputError;
};

}  // namespace dvn::base
