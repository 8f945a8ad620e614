// The w:jc value that an alignment asks for, as a profile names it or a
// style definition writes it.
#pragma once

#include <string_view>

namespace dvn::thesis {

// The w:jc value of an alignment: "center" for "center" and "居中", "both"
// for "both", "两端" and "justify", "left" for "left", "start" and "左",
// "right" for "right", "end" and "右"; "both" for anything else (compared
// exactly: "Center" and "居中对齐" give "both").
std::string_view align(std::string_view value) noexcept;

}  // namespace dvn::thesis
