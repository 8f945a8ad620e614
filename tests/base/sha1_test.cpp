// SHA-1 against the test vectors of FIPS 180 and the padding edges, where a
// hand-written digest goes wrong first (55, 56 and 64 bytes).
#include "dvn/base/sha1.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dvn::base {
namespace {

TEST(Sha1, KnownDigests) {
  struct Case {
    std::string data, hex;
  };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      // Bytes above 0x7f: a path in UTF-8.
      {"中文", "7be2d2d20c106eee0836c9bc2b939890a78e8fb3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.substr(0, 60));
    EXPECT_EQ(sha1_hex(c.data), c.hex);
  }
}

}  // namespace
}  // namespace dvn::base
