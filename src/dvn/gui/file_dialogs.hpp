// The file choosers of the window behind one interface, so that tests can
// answer them without a person at the display. Window thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

// One entry of a file chooser's type list: its label and its patterns,
// separated by blanks.
struct FileType {
  std::string_view label;
  std::string_view patterns;
};

// What the thesis and the template choosers offer, in this order.
inline constexpr std::array<FileType, 2> WORD_FILE_TYPES = {{
    {"Word 文档", "*.docx *.doc *.wps"},
    {"所有文件", "*.*"},
}};

// What the reports and the corrected thesis are saved as.
inline constexpr std::array<FileType, 1> DOCX_FILE_TYPES = {{{"Word 文档", "*.docx"}}};

// A save-file dialog's question: its title, the file name it proposes, the
// folder it opens in (none: the dialog's own choice), the extension added
// to a name typed without one, and the types it offers.
struct SaveRequest {
  std::string_view title;
  std::string initial_file;
  std::optional<std::string> initial_dir;
  std::string_view default_ext;
  std::span<const FileType> types;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // An open-file dialog over the window `parent` with the title `title`,
  // offering `types`; waits for the user. Returns the chosen path as the
  // dialog gives it, nullopt when the user cancelled. Throws tk::TclError
  // when the dialog cannot be shown.
  virtual std::optional<std::string> open_file(std::string_view parent, std::string_view title,
                                               std::span<const FileType> types) = 0;
  // A save-file dialog over `parent` that asks `request`, and before it
  // returns a file that exists, whether to replace it; waits for the user.
  // Returns the chosen path, nullopt when the user cancelled. Throws
  // tk::TclError when the dialog cannot be shown.
  virtual std::optional<std::string> save_file(std::string_view parent,
                                               const SaveRequest& request) = 0;
};

// The toolkit's own dialogs (tk_getOpenFile) on `interp`, which must
// outlive them.
std::unique_ptr<FileDialogs> toolkit_file_dialogs(tk::Interp& interp);

}  // namespace dvn::gui
