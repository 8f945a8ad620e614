/*
 * Asks the user for a path through Tk's own open and save dialogs and turns the answer into an
 * optional path. Each call is assembled as a list of separate words with the file types nested
 * inside, then evaluated on the interpreter, and both kinds of answer pass through the same check
 * for cancelling.
 */
#include "dvn/gui/file_dialogs.hpp"

#include <vector>

#include "dvn/base/text.hpp"

namespace dvn::gui {
namespace {

// -filetypes: a list of {label {pattern ...}}, every part one word.
tk::Obj file_types(std::span<const FileType> types) {
  std::vector<tk::Obj> entries;
  for (const FileType& type : types) {
    std::vector<tk::Obj> patterns;
    // The patterns "*.docx *.doc *.wps" become three list elements, which Tk matches separately.
    for (const std::string_view p : base::split_ws(type.patterns)) patterns.emplace_back(p);
    // Building nested list objects keeps a label with a blank in it, such as "Word 文档", as one
    // element without quoting by hand.
    entries.push_back(tk::Obj::list({type.label, tk::Obj::list(patterns)}));
  }
  return tk::Obj::list(entries);
}

// The dialog's answer: the empty text when the user cancelled.
std::optional<std::string> chosen(const tk::Obj& answer) {
  std::string path = answer.text();
  if (path.empty()) return std::nullopt;
  return path;
}

class ToolkitFileDialogs : public FileDialogs {
 public:
  explicit ToolkitFileDialogs(tk::Interp& interp) : interp_(interp) {}

  std::optional<std::string> open_file(std::string_view parent, std::string_view title,
                                       std::span<const FileType> types) override {
    return chosen(interp_.call(
        {"tk_getOpenFile", "-parent", parent, "-title", title, "-filetypes", file_types(types)}));
  }

  std::optional<std::string> save_file(std::string_view parent,
                                       const SaveRequest& request) override {
    tk::Words words{"tk_getSaveFile",
                    "-parent",
                    parent,
                    "-title",
                    request.title,
                    "-initialfile",
                    request.initial_file,
                    "-defaultextension",
                    request.default_ext,
                    "-filetypes",
                    file_types(request.types)};
    // The option is left out altogether when no folder is given, so that Tk picks the starting
    // folder itself.
    if (request.initial_dir) {
      words.emplace_back("-initialdir");
      words.emplace_back(*request.initial_dir);
    }
    return chosen(interp_.call(words));
  }

 private:
  tk::Interp& interp_;
};

}  // namespace

std::unique_ptr<FileDialogs> toolkit_file_dialogs(tk::Interp& interp) {
  return std::make_unique<ToolkitFileDialogs>(interp);
}

}  // namespace dvn::gui
