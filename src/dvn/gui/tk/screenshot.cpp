/*
 * Takes pixels from the X display and lets Tk encode them as PNG. Both entry points first serve
 * the pending events, then look up their window and pass an X window id, its size and its visual
 * to save_drawable. That function reads an XImage, converts it to RGBA bytes, lends these to a
 * temporary photo image and has the photo written beside the target before a rename puts it in
 * place.
 */
#include "dvn/gui/tk/screenshot.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <tcl.h>
#include <tk.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace dvn::gui::tk {
namespace {

// The path's text for Tcl, which takes UTF-8 (on Windows .string() would
// give the ANSI code page's). The runtime layer has no other use for the
// program's own path functions.
std::string utf8_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// Sets the caller's flag through `data`. Returning 0 tells Tk that the error is dealt with, so it
// does not go on to the default handler, which would end the program.
int note_x_error(ClientData data, XErrorEvent*) {
  *static_cast<bool*>(data) = true;
  return 0;
}

// One 8-bit channel of a TrueColor pixel under `mask`.
unsigned char channel(unsigned long pixel, unsigned long mask) {
  // An empty mask would leave `max` at 0 and divide by it below.
  if (mask == 0) return 0;
  // Scales the channel's own range to 0..255. With mask 0xf800 the shift is 11 and `max` 31, so
  // pixel 0x8000 gives 16, and 16 * 255 / 31 = 131.
  const int shift = std::countr_zero(mask);
  const unsigned long max = mask >> shift;
  return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / max);
}

// Reads the pixels of the X window `xid` (width x height, of `visual`) and
// writes them as a PNG; `what` names it in errors.
void save_drawable(Interp& interp, Display* display, Window xid, int width, int height,
                   const Visual* visual, const std::string& what,
                   const std::filesystem::path& png) {
  // Delivers the errors of earlier requests before the handler is in place, so that they are not
  // taken for a failed read.
  XSync(display, False);
  bool failed = false;
  // The three -1 match every error code, request and minor code. The handler writes to the local
  // `failed`, so it must be deleted before this function returns.
  Tk_ErrorHandler handler = Tk_CreateErrorHandler(display, -1, -1, -1, &note_x_error, &failed);
  std::unique_ptr<XImage, int (*)(XImage*)> image(
      XGetImage(display, xid, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                AllPlanes, ZPixmap),
      [](XImage* i) { return XDestroyImage(i); });
  // X reports errors late; this waits for them while the handler still stands, so that `failed` is
  // final when it is tested.
  XSync(display, False);
  Tk_DeleteErrorHandler(handler);
  if (failed || !image)
    throw std::runtime_error("the display refused to give the pixels of " + what);

  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image.get(), x, y);
      // The casts come before the multiplication, so a large image cannot overflow int. At width
      // 100, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
      unsigned char* out = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(x)) *
                                 4];
      out[0] = channel(pixel, visual->red_mask);
      out[1] = channel(pixel, visual->green_mask);
      out[2] = channel(pixel, visual->blue_mask);
      out[3] = 255;
    }
  }

  const std::string photo = interp.call({"image", "create", "photo"}).text();
  const auto drop_photo = [&] { interp.try_call({"image", "delete", photo}); };
  Tk_PhotoHandle handle = Tk_FindPhoto(interp.raw(), photo.c_str());
  // Describes `rgba` to Tk: rows of `pitch` bytes, 4 bytes per pixel, with red, green, blue and
  // alpha at offsets 0 to 3. Tk copies the pixels, so the buffer is needed only during the put.
  Tk_PhotoImageBlock block{};
  block.pixelPtr = rgba.data();
  block.width = width;
  block.height = height;
  block.pitch = width * 4;
  block.pixelSize = 4;
  block.offset[0] = 0;
  block.offset[1] = 1;
  block.offset[2] = 2;
  block.offset[3] = 3;
  if (handle == nullptr || Tk_PhotoPutBlock(interp.raw(), handle, &block, 0, 0, width, height,
                                            TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
    drop_photo();
    throw std::runtime_error("cannot put the pixels of " + what + " into a photo image");
  }
  // The ".part" name keeps an existing picture untouched until the new one is complete. As that
  // ending says nothing about the format, the write below names png itself.
  std::filesystem::path part = png;
  part += ".part";
  try {
    interp.call({Obj(photo), "write", utf8_text(part), "-format", "png"});
  } catch (...) {
    drop_photo();
    // The error_code form of remove does not throw for a file that is missing or locked, so Tcl's
    // own error is the one passed on.
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    throw;
  }
  drop_photo();
  std::error_code error;
  std::filesystem::rename(part, png, error);
  if (error) {
    std::filesystem::remove(part, error);
    throw std::runtime_error("cannot write " + utf8_text(png));
  }
}

Tk_Window window_named(Interp& interp, const std::string& path) {
  Tk_Window tkwin = Tk_NameToWindow(interp.raw(), path.c_str(), Tk_MainWindow(interp.raw()));
  if (tkwin == nullptr) {
    // Copied before the reset, which clears the interpreter's result.
    const std::string message = Tcl_GetStringResult(interp.raw());
    Tcl_ResetResult(interp.raw());
    throw TclError(message);
  }
  return tkwin;
}

}  // namespace

void save_window_png(Interp& interp, std::string_view window, const std::filesystem::path& png) {
  // Must come before the lookup: serving events can resize or destroy the window, and a Tk_Window
  // fetched earlier could then be stale.
  interp.update();
  const std::string path(window);
  Tk_Window tkwin = window_named(interp, path);
  // X refuses to read a window that is not viewable; asking first gives a clearer message than the
  // refused read.
  if (interp.call({"winfo", "viewable", window}).text() != "1") {
    throw std::runtime_error("cannot take a picture of " + path + ": it is not on screen");
  }
  save_drawable(interp, Tk_Display(tkwin), Tk_WindowId(tkwin), Tk_Width(tkwin), Tk_Height(tkwin),
                Tk_Visual(tkwin), path, png);
}

void save_screen_png(Interp& interp, const std::filesystem::path& png) {
  interp.update();
  Tk_Window main = window_named(interp, ".");
  Display* display = Tk_Display(main);
  Screen* screen = Tk_Screen(main);
  // Size and visual come from the screen, not from ".", which serves only to find the display and
  // the screen.
  save_drawable(interp, display, RootWindowOfScreen(screen), WidthOfScreen(screen),
                HeightOfScreen(screen), DefaultVisualOfScreen(screen), "the screen", png);
}

}  // namespace dvn::gui::tk
