// The start-up's failure to start the toolkit: what the user is told, and
// where.
#include "dvn/gui/startup.hpp"

namespace dvn::gui {

// Turns a failed toolkit start into text for the user: start_toolkit runs the maker it is given,
// and a tk::StartError becomes the message picked here by its kind.
std::string startup_error_message(tk::StartError::Kind kind) {
  if (kind == tk::StartError::Kind::no_display) {
    return "无法启动：没有可用的图形显示。\n"
           "\n"
           "请在图形桌面中启动本软件（环境变量 DISPLAY 须指向一个可用的 X 显示）。";
  }
  return "无法启动：当前环境缺少 Tk 图形库。\n"
         "\n"
#ifdef _WIN32
         "请重新安装本软件的运行库，并包含其中的 Tcl/Tk 组件（程序旁的 tcl 与 tk 文件夹）；\n"
#else
         "请重新安装本软件的运行库，并包含其中的 Tcl/Tk 组件（Debian / Ubuntu 上为 tk8.6 "
         "软件包）；\n"
#endif
         "或下载本软件官方发布的 Windows / macOS / Linux 版本。";
}

std::unique_ptr<tk::Interp> start_toolkit(const std::function<std::unique_ptr<tk::Interp>()>& make,
                                          std::ostream& err, const ErrorBox& box) {
  try {
    return make();
  } catch (const tk::StartError& e) {
    const std::string message = startup_error_message(e.kind());
    // An empty box, or one that returns false, sends the message to the stream; the detail goes
    // there either way.
    if (!box || !box(message)) err << message << "\n";
    err << "详情：" << e.what() << "\n";
    return nullptr;
  }
}

}  // namespace dvn::gui
