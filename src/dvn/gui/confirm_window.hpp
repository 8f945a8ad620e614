// The confirmation window "学校模板要求 · 请确认": the note on the
// template's comments, the profile's summary, and one row per editable
// field, prefilled with what the extraction found. The window only answers;
// the gate writes the corrections (profile_gate.hpp). Window thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/gui/grab_stack.hpp"
#include "dvn/gui/profile_gate.hpp"
#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

class ProfileConfirmWindow {
 public:
  ProfileConfirmWindow(tk::Interp& interp, std::string root, GrabStack& grabs);
  ProfileConfirmWindow(const ProfileConfirmWindow&) = delete;
  ProfileConfirmWindow& operator=(const ProfileConfirmWindow&) = delete;

  // Shows the window of the extracted `profile` (which it only reads) and
  // waits until it closes: confirmed, with the corrections of the typed
  // texts in field order (field_edits), or not (abandoned, closed by its
  // title bar), with none. Throws tk::TclError when the window cannot be
  // built (nothing of it stays), tk::WindowClosed when the main window went
  // away while it was open.
  ConfirmAnswer ask(const base::Json& profile);

 private:
  // One row of the form: the field, its entry or drop-down, its label, its
  // first text.
  struct Row {
    const EditField* field;
    std::string widget;
    std::string label;
    std::string initial;
  };
  // The parts of the window `win`, from the top: the heading, the note and
  // the summary; the form of the fields in a scrolling frame (the form's
  // frame returned, its rows not yet placed); one field's entry or
  // drop-down; the two buttons.
  void build_summary(const std::string& win, const base::Json& profile);
  std::string build_form(const std::string& win, const base::Json& profile, std::vector<Row>& rows);
  void build_field(const std::string& widget, const EditField& field, const std::string& initial);
  void build_buttons(const std::string& win, const std::string& bar,
                     const std::shared_ptr<const std::vector<Row>>& rows,
                     const std::shared_ptr<ConfirmAnswer>& answer);
  // Places the rows in `columns` columns of equal length (the last one
  // shorter), in table order down each column.
  void lay_out_rows(const std::vector<Row>& rows, int columns);
  // Sizes and places the built window `win` on its screen: the rows in the
  // most columns (up to three) whose window fits the screen's width, the
  // window as large as every row and line asks for, placed near the main
  // window's corner as fit_dialog places it on the screen; when that cuts
  // its height, the summary shows fewer lines first, and the rows scroll.
  // Returns the canvas of the form's view.
  std::string fit(const std::string& win, const std::string& form, const std::vector<Row>& rows);

  tk::Interp& interp_;
  std::string root_;
  GrabStack& grabs_;
};

}  // namespace dvn::gui
