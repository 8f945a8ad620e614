// SHA-1 of a byte string, for short stable file names derived from a text
// (a template's path, a form's values). A name, not a protection: nothing
// here is used where an attacker's collision would matter.
//
// Written here because none of the program's libraries offers a digest in
// its public interface (Tcl 8.6 has only CRC-32 and Adler-32 through zlib).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dvn::base {

// The 20-byte SHA-1 digest of `data` (FIPS 180-4).
std::array<std::uint8_t, 20> sha1(std::string_view data) noexcept;

// The digest as 40 lower-case hexadecimal digits.
std::string sha1_hex(std::string_view data);

}  // namespace dvn::base
