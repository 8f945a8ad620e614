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
//
// What a student reads first is one Chinese sentence that says what is wrong
// and what to do; ErrorKind names the sentence, and user_error_text puts it
// before the error's own message, which stays as the detail.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace dvn::base {

// The kinds of failure that the student is told about in a sentence of its
// own (error_sentence); `other` has a general one.
enum class ErrorKind {
  other,
  not_docx,            // no Word document, or a damaged one
  encrypted,           // a document that opens only with its password
  utf16_part,          // a document part in UTF-16, which is not read
  missing_file,        // the file is not there
  no_permission,       // the file or folder may not be read or written
  disk_full,           // no room left to write
  out_of_memory,       // the machine ran out of memory
  output_is_input,     // an output that would replace an input
  not_a_profile,       // a profile file that is no profile
  profile_wrong_type,  // a profile whose value has the wrong type
  converter_failed,    // a legacy document could not be converted
  converter_timeout,   // the conversion did not end in time
  // The output that the user named cannot be written; the sentence names
  // the output, never the input.
  output_no_folder,      // its folder does not exist
  output_is_folder,      // it is a folder (or a name ending in a separator)
  output_not_file,       // a device, a FIFO or a socket
  output_link_loop,      // links that lead round in a circle
  output_no_permission,  // the folder or file may not be written
  output_read_only,      // a read-only file system
  output_name_too_long,  // the name or the path is too long
  output_failed,         // any other failure of the writer
};

class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& message, ErrorKind kind = ErrorKind::other)
      : std::runtime_error(message), kind_(kind) {}
  explicit InputError(const char* message, ErrorKind kind = ErrorKind::other)
      : std::runtime_error(message), kind_(kind) {}
  // What is wrong, for the sentence that the student reads; the classes
  // derived from this give their own kind by default.
  ErrorKind kind() const noexcept { return kind_; }

 private:
  ErrorKind kind_;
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
  explicit JsonError(const std::string& message, ErrorKind kind = ErrorKind::not_a_profile)
      : InputError(message, kind) {}
};

// A file that cannot be read or written, with the system's error code
// (errno on POSIX systems, GetLastError() on Windows; 0 when none applies).
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& message, std::error_code code)
      : std::runtime_error(message), code_(code) {}
  const std::error_code& code() const noexcept { return code_; }

 private:
  std::error_code code_;
};

// An output that cannot be written: the file `path` (as the user named it)
// and an output_* kind (or disk_full), so that the sentence speaks of the
// output and never blames the input.
class OutputError : public FileError {
 public:
  OutputError(const std::string& message, std::string path, ErrorKind kind,
              std::error_code code = {})
      : FileError(message, code), path_(std::move(path)), kind_(kind) {}
  const std::string& path() const noexcept { return path_; }
  ErrorKind kind() const noexcept { return kind_; }

 private:
  std::string path_;
  ErrorKind kind_;
};

// The output_* kind (or disk_full) of a system error code met while writing
// an output; output_failed for a code of no kind of its own.
ErrorKind output_kind_of_code(const std::error_code& code) noexcept;

// The kind of `e`: an InputError's or OutputError's own; a FileError's,
// std::system_error's or std::filesystem::filesystem_error's from its error
// code; out_of_memory for std::bad_alloc; `other` for anything else.
ErrorKind error_kind(const std::exception& e) noexcept;

// The Chinese sentence of `kind`, naming the file `file_name` (a bare name,
// shown in 「」) where one is given and the sentence speaks of a file.
std::string error_sentence(ErrorKind kind, std::string_view file_name = {});

// The separator between the sentence and the error's own message in an
// error line of a command line.
inline constexpr std::string_view DETAIL_LINE_MARK = " 详情：";
// The same in an error box: the detail below an empty line.
inline constexpr std::string_view DETAIL_BOX_MARK = "\n\n详情：";

// What the student reads of `e`: error_sentence of its kind naming the last
// component of `subject` (a path, or empty; an OutputError names its own
// path instead), then `mark` and e.what(). A
// message that leads with a sentence already (an engine's error line read
// back, see split_error_line) is not given a second one.
std::string user_error_text(const std::exception& e, std::string_view subject,
                            std::string_view mark = DETAIL_BOX_MARK);
// The same for a message and its kind.
std::string user_error_text(ErrorKind kind, std::string_view message, std::string_view subject,
                            std::string_view mark = DETAIL_BOX_MARK);

// An engine's error line "<program>: <sentence> 详情：<detail>" read back as
// the error-box text "<sentence>\n\n详情：<detail>"; a line of another form
// loses only its "<program>: ".
std::string box_text_of_error_line(std::string_view line);

}  // namespace dvn::base
