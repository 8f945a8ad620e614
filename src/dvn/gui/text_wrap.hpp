// Line breaks for the texts of the window's message boxes and dialogs. Tk
// breaks a long line only at a blank, so a Chinese sentence that holds a
// Latin word breaks beside that word and nowhere else (a short line, then
// the rest), and a sentence without blanks breaks wherever it overflows,
// also before 「。」. These break the lines themselves, by the rules of
// Chinese text: between two Chinese characters, never before closing
// punctuation or after opening punctuation; never between a Chinese and a
// Latin word; a Latin word whole; a path after one of its separators.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "dvn/gui/tk/interp.hpp"

namespace dvn::gui {

// `text` with line breaks added so that no line is wider than `max_width`
// as `width_of` measures it (a piece that cannot be broken and is wider
// anyway is broken between its characters). The text's own line breaks
// stay; blanks at a break go.
std::string wrap_lines(std::string_view text, const std::function<int(std::string_view)>& width_of,
                       int max_width);

// The width of the widest piece of `text` that wrap_lines keeps whole
// (a Latin word, a path between its separators, a Chinese character with
// the punctuation that holds to it).
int widest_piece(std::string_view text, const std::function<int(std::string_view)>& width_of);

// wrap_lines measured in the Tk font `font`, at `max_width` pixels.
std::string wrap_for_font(tk::Interp& interp, std::string_view text, std::string_view font,
                          int max_width);

// The text as it was written of a text that the window showed with its
// lines broken by wrap_for_font or message_box_text, among the last few it
// showed; `shown` itself otherwise. Window thread only. (What a box said,
// read back from the box, is the text that the code wrote.)
std::string as_written(std::string_view shown);

// What a Tk font measures a text as, in pixels.
std::function<int(std::string_view)> font_measure(tk::Interp& interp, std::string_view font);

// The message of a message box of the toolkit (tk_messageBox) with its lines
// broken where they should: under X11 the toolkit's own box breaks them
// at 3 inches, in its caption font; elsewhere the system's box does.
std::string message_box_text(tk::Interp& interp, std::string_view message);

}  // namespace dvn::gui
