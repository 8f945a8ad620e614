// The in-process COM sub-channel of the Word/WPS channel: the order of work
// that drives Word or WPS Office through automation to save a legacy
// document as .docx, written over a small dispatch interface of our own so
// that it runs the same against the real automation objects on Windows and
// against a fake one in the tests.
//
// An application object lives for one attempt: created at its start, quit
// at its end. Every object is created, used and released on the thread
// that calls convert_through_com(), which is also the thread that
// initialises COM.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dvn::engine {

// A failed automation call (or a value of the wrong kind); the message
// names the member and says why.
class ComError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument of an automation call; text is UTF-8.
using ComArg = std::variant<bool, std::int32_t, std::string>;

class ComObject;

// The value an automation call gives back: nothing, a truth value, an
// integer, text (UTF-8) or an object (owned by the value).
using ComValue =
    std::variant<std::monostate, bool, std::int32_t, std::string, std::unique_ptr<ComObject>>;

// An automation object. Every member throws ComError when the call fails.
// Destroying it releases the object.
class ComObject {
 public:
  virtual ~ComObject() = default;

  // Sets the property `name` to `value`.
  virtual void put(std::string_view name, const ComArg& value) = 0;

  // The value of the property `name`.
  virtual ComValue get(std::string_view name) = 0;

  // Calls the method `name` with `args`, in their order.
  virtual ComValue call(std::string_view name, const std::vector<ComArg>& args) = 0;
};

// The object that `value` holds; throws ComError (naming `what`) when it
// holds none.
std::unique_ptr<ComObject> take_object(ComValue&& value, std::string_view what);

// The ways in which an application object is made from its ProgID.
enum class ComCreation {
  // A new instance in a process of its own (CLSCTX_LOCAL_SERVER).
  new_instance,
  // Late binding: whatever server the ProgID names (CLSCTX_ALL), used
  // through its dispatch interface alone.
  late_binding,
};

// The ways, in the order in which they are tried for each ProgID.
inline constexpr std::array<ComCreation, 2> COM_CREATIONS = {ComCreation::new_instance,
                                                             ComCreation::late_binding};

// The applications, in the order in which they are tried.
inline constexpr std::array<std::string_view, 3> OFFICE_PROG_IDS = {
    "Word.Application", "KWPS.Application", "WPS.Application"};

// The COM library of the calling thread.
class ComClient {
 public:
  virtual ~ComClient() = default;

  // Initialises COM on the calling thread (again at every attempt; a
  // second initialisation is harmless). Throws ComError when it fails.
  virtual void initialize() = 0;

  // A new application object of `prog_id`, made in the way `how`. Throws
  // ComError when it cannot be made.
  virtual std::unique_ptr<ComObject> create(std::string_view prog_id, ComCreation how) = 0;
};

// How many attempts are made, and the pause after each failed one but the
// last. The attempts are repeated because automation calls fail now and
// then while the user has Word or WPS open.
inline constexpr int COM_ATTEMPTS = 3;
inline constexpr std::chrono::milliseconds COM_RETRY_PAUSE{1000};

// The save formats tried in turn: none (the application's own choice),
// Word's XML document format, Word's default document format.
inline constexpr std::array<std::optional<std::int32_t>, 3> COM_SAVE_FORMATS = {std::nullopt, 12,
                                                                                16};

// Waits for the given time; the tests pass one that only records it.
using PauseFn = std::function<void(std::chrono::milliseconds)>;

// Converts `source` into `dst` through `client`, in this order. Up to
// COM_ATTEMPTS attempts; each:
//  - initialises COM, then makes the application from the first ProgID of
//    OFFICE_PROG_IDS that any way of COM_CREATIONS can make (tried in
//    these orders). When none can, it returns false at once: no further
//    attempt, no pause;
//  - sets Visible to false and DisplayAlerts to 0, each error ignored;
//  - for each save format of COM_SAVE_FORMATS: deletes `dst`
//    (errors ignored), opens `source` by Documents.Open(source, false,
//    true) (no conversion prompt, read-only), saves it by SaveAs2(dst[,
//    format]), else by SaveAs with the same arguments, and closes it by
//    Close(false); after an error there, closes it by Close(false) when it
//    was opened (errors ignored). After every format, also after an error,
//    a `dst` that is_valid_docx() accepts ends the conversion: true;
//  - any other error ends the attempt;
//  - at its end, whatever ended it, calls Quit on the application (errors
//    ignored), and, unless it was the last, pauses COM_RETRY_PAUSE.
// Returns false after the last attempt. Paths reach the application as
// UTF-8 text. Never throws.
bool convert_through_com(ComClient& client, const std::filesystem::path& source,
                         const std::filesystem::path& dst, const PauseFn& pause) noexcept;

#ifdef _WIN32
// The COM library of Windows for the calling thread; destroying it
// uninitialises COM as often as initialize() succeeded there, so it must
// be destroyed on that thread after every object it made.
std::unique_ptr<ComClient> make_windows_com_client();
#endif

}  // namespace dvn::engine
