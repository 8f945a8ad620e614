// Paragraph alignment values (w:jc).
#pragma once

#include <string_view>

namespace dvn::docxutils {

// The w:jc value as Word 2007 and the transitional schema name it: "start"
// and "end", the newer names of a left-to-right paragraph's left and right
// alignment (LibreOffice writes them), are "left" and "right"; any other
// value is returned as it is.
constexpr std::string_view transitional_jc(std::string_view jc) noexcept {
  if (jc == "start") return "left";
  if (jc == "end") return "right";
  return jc;
}

}  // namespace dvn::docxutils
