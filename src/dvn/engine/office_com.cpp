#include "dvn/engine/office_com.hpp"

#include <exception>

#include "dvn/base/paths.hpp"
#include "dvn/engine/docx_probe.hpp"
#include "dvn/engine/office_files.hpp"

namespace dvn::engine {

namespace fs = std::filesystem;

std::unique_ptr<ComObject> take_object(ComValue&& value, std::string_view what) {
  auto* object = std::get_if<std::unique_ptr<ComObject>>(&value);
  if (object == nullptr || *object == nullptr) {
    throw ComError(std::string(what) + " gave no object");
  }
  return std::move(*object);
}

namespace {

// The first application that any way can make, or null.
std::unique_ptr<ComObject> create_application(ComClient& client) {
  for (const std::string_view prog_id : OFFICE_PROG_IDS) {
    for (const ComCreation how : COM_CREATIONS) {
      try {
        if (auto app = client.create(prog_id, how)) return app;
      } catch (const std::exception&) {
        // This way failed: the next way, or the next application.
      }
    }
  }
  return nullptr;
}

void ignore_errors(const std::function<void()>& call) noexcept {
  try {
    call();
  } catch (...) {
    // Its failure changes nothing that follows.
  }
}

// Opens `source` in `app`, saves it as `dst` (in `format` when there is
// one) and closes it; an error on the way still closes what was opened.
void save_as(ComObject& app, const std::string& source, const std::string& dst,
             std::optional<std::int32_t> format) noexcept {
  std::unique_ptr<ComObject> doc;
  try {
    auto documents = take_object(app.get("Documents"), "Documents");
    doc = take_object(documents->call("Open", {source, false, true}), "Documents.Open");
    std::vector<ComArg> args = {dst};
    if (format) args.emplace_back(*format);
    try {
      doc->call("SaveAs2", args);
    } catch (const std::exception&) {
      doc->call("SaveAs", args);
    }
    doc->call("Close", {false});
  } catch (const std::exception&) {
    if (doc) ignore_errors([&] { doc->call("Close", {false}); });
  }
}

enum class Attempt { converted, failed, no_application };

Attempt attempt_conversion(ComClient& client, const std::string& source, const fs::path& dst) {
  std::unique_ptr<ComObject> app;
  Attempt outcome = Attempt::failed;
  try {
    client.initialize();
    app = create_application(client);
    if (!app) return Attempt::no_application;
    ignore_errors([&] { app->put("Visible", false); });
    ignore_errors([&] { app->put("DisplayAlerts", std::int32_t{0}); });
    const std::string dst_text = base::path_utf8(dst);
    for (const auto& format : COM_SAVE_FORMATS) {
      remove_quietly(dst);
      save_as(*app, source, dst_text, format);
      if (is_valid_docx(dst)) {
        outcome = Attempt::converted;
        break;
      }
    }
  } catch (const std::exception&) {
    // The attempt ends here; the application is still quit.
  }
  if (app) ignore_errors([&] { app->call("Quit", {}); });
  return outcome;
}

}  // namespace

bool convert_through_com(ComClient& client, const fs::path& source, const fs::path& dst,
                         const PauseFn& pause) noexcept {
  try {
    const std::string source_text = base::path_utf8(source);
    for (int attempt = 0; attempt < COM_ATTEMPTS; ++attempt) {
      switch (attempt_conversion(client, source_text, dst)) {
        case Attempt::converted:
          return true;
        case Attempt::no_application:
          return false;
        case Attempt::failed:
          break;
      }
      if (attempt + 1 < COM_ATTEMPTS) pause(COM_RETRY_PAUSE);
    }
  } catch (...) {
    // Out of memory, or a pause that failed: nothing was converted.
  }
  return false;
}

}  // namespace dvn::engine
