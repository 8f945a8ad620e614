// SHA-1 digests, for the file names the window derives from a text (the same
// text always names the same file). Not for security: SHA-1 is broken for
// that, and nothing here relies on it being hard to collide.
#pragma once

#include <string>
#include <string_view>

namespace dvn::base {

// The SHA-1 digest of the bytes of `data`, as 40 lower-case hexadecimal
// digits ("" gives "da39a3ee5e6b4b0d3255bfef95601890afd80709"). Never
// throws for any input but std::bad_alloc.
std::string sha1_hex(std::string_view data);

}  // namespace dvn::base
