/*
 * Holds the script that drives a word processor, and encodes script text as the bytes of a UTF-16
 * file. script_file_bytes walks UTF-8 text once, rewriting line ends itself and sending other
 * characters through put_code_point to put_unit, which fixes the byte order.
 */
#include "dvn/engine/convert_script.hpp"

#include "dvn/base/utf8.hpp"

namespace dvn::engine {

// Err keeps an old error after a later call succeeds, so it is cleared before each fallback;
// otherwise a working second choice would count as failed.
const std::string_view VBS_CONVERT =
    "Dim args, src, dst, fmt, app, doc, ok\n"
    "Set args = WScript.Arguments\n"
    "src = args(0)\n"
    "dst = args(1)\n"
    "fmt = \"\"\n"
    "If args.Count > 2 Then fmt = args(2)\n"
    "On Error Resume Next\n"
    "Set app = CreateObject(\"Word.Application\")\n"
    "If Err.Number <> 0 Then\n"
    "  Err.Clear\n"
    "  Set app = CreateObject(\"KWPS.Application\")\n"
    "End If\n"
    "If Err.Number <> 0 Then\n"
    "  Err.Clear\n"
    "  Set app = CreateObject(\"WPS.Application\")\n"
    "End If\n"
    "If Err.Number <> 0 Then\n"
    "  WScript.Echo \"NO_APP\"\n"
    "  WScript.Quit 1\n"
    "End If\n"
    "ok = False\n"
    "app.Visible = False\n"
    "app.DisplayAlerts = 0\n"
    "Set doc = app.Documents.Open(src, False, True)\n"
    "If Err.Number = 0 Then\n"
    "  Err.Clear\n"
    "  If fmt = \"\" Then\n"
    "    doc.SaveAs2 dst\n"
    "    If Err.Number <> 0 Then\n"
    "      Err.Clear\n"
    "      doc.SaveAs dst\n"
    "    End If\n"
    "  Else\n"
    "    doc.SaveAs2 dst, CInt(fmt)\n"
    "    If Err.Number <> 0 Then\n"
    "      Err.Clear\n"
    "      doc.SaveAs dst, CInt(fmt)\n"
    "    End If\n"
    "  End If\n"
    "  If Err.Number = 0 Then ok = True\n"
    "  doc.Close False\n"
    "End If\n"
    "app.Quit\n"
    "If ok Then\n"
    "  WScript.Echo \"OK\"\n"
    "Else\n"
    "  WScript.Echo \"FAIL\"\n"
    "End If\n";

namespace {

void put_unit(std::string& out, char16_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

void put_code_point(std::string& out, char32_t cp) {
  if (cp < 0x10000) {
    put_unit(out, static_cast<char16_t>(cp));
  } else {
    // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
    cp -= 0x10000;
    put_unit(out, static_cast<char16_t>(0xD800 + (cp >> 10)));
    put_unit(out, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::string script_file_bytes(std::string_view text) {
  std::string out = "\xFF\xFE";
  // An estimate, not a bound: a lone LF is one byte here but four in the output.
  out.reserve(2 + 2 * text.size() + 2);
  bool line_open = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A CR without LF does not match and is encoded as an ordinary character.
    if (text.compare(pos, 2, "\r\n") == 0 || text[pos] == '\n') {
      pos += text[pos] == '\r' ? 2 : 1;
      put_unit(out, u'\r');
      put_unit(out, u'\n');
      line_open = false;
      continue;
    }
    put_code_point(out, base::decode_utf8(text, pos));
    line_open = true;
  }
  // Text that already ends in a line end gets no second one, and empty text yields the byte-order
  // mark alone.
  if (line_open) {
    put_unit(out, u'\r');
    put_unit(out, u'\n');
  }
  return out;
}

}  // namespace dvn::engine
