// The main window's message dialog: a text and a row of keyed buttons, in a
// toplevel of the main window that holds the input grab until it closes.
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/gui/grab_stack.hpp"
#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

// One button of a message dialog: the key that the dialog returns for it,
// and its label. The key "ok" marks the confirming button.
struct ModalButton {
  std::string key, label;
};

class MessageDialog {
 public:
  MessageDialog(tk::Interp& interp, std::string root, GrabStack& grabs);
  MessageDialog(const MessageDialog&) = delete;
  MessageDialog& operator=(const MessageDialog&) = delete;

  // Shows `text` under the title `title` with one button per entry of
  // `buttons`, from the left, and waits until the user presses one (its key
  // is returned) or closes the dialog through its title bar (nullopt). The
  // main window takes no input meanwhile; events and posted calls still run.
  std::optional<std::string> ask(std::string_view title, std::string_view text,
                                 const std::vector<ModalButton>& buttons);

 private:
  // The parts of one dialog `win`: the button row, whose buttons write the
  // key into `answer`; the message in `parent`; the placement, which may
  // put the message into a scrolling frame.
  void build_buttons(const std::string& win, const std::vector<ModalButton>& buttons,
                     const std::shared_ptr<std::optional<std::string>>& answer);
  void build_message(const std::string& parent, std::string_view text);
  void place(const std::string& win, const std::string& body, std::string_view text);

  tk::Interp& interp_;
  std::string root_;
  GrabStack& grabs_;
};

}  // namespace dvn::gui
