#include "dvn/gui/file_dialogs.hpp"

#include <vector>

#include "dvn/base/text.hpp"

namespace dvn::gui {
namespace {

class ToolkitFileDialogs : public FileDialogs {
 public:
  explicit ToolkitFileDialogs(tk::Interp& interp) : interp_(interp) {}

  std::optional<std::string> open_file(std::string_view parent, std::string_view title,
                                       std::span<const FileType> types) override {
    // -filetypes: a list of {label {pattern ...}}, every part one word.
    std::vector<tk::Obj> entries;
    for (const FileType& type : types) {
      std::vector<tk::Obj> patterns;
      for (const std::string_view p : base::split_ws(type.patterns)) patterns.emplace_back(p);
      entries.push_back(tk::Obj::list({type.label, tk::Obj::list(patterns)}));
    }
    const std::string path = interp_
                                 .call({"tk_getOpenFile", "-parent", parent, "-title", title,
                                        "-filetypes", tk::Obj::list(entries)})
                                 .text();
    if (path.empty()) return std::nullopt;  // cancelled
    return path;
  }

 private:
  tk::Interp& interp_;
};

}  // namespace

std::unique_ptr<FileDialogs> toolkit_file_dialogs(tk::Interp& interp) {
  return std::make_unique<ToolkitFileDialogs>(interp);
}

}  // namespace dvn::gui
