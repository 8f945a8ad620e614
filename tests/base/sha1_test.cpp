#include "dvn/base/sha1.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dvn::base {
namespace {

// The published test vectors, and lengths around the block and padding
// edges (55, 56 and 64 bytes), checked against the digests of a reference
// implementation.
TEST(Sha1Test, KnownDigests) {
  const struct {
    std::string data, hex;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {"{}", "bf21a9e8fbc5a3846fb05b4fa0859e0917b2202f"},
      {"手动", "2a4a4de8068bca0ce15d7f585b825e96e4b17298"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.substr(0, 60));
    EXPECT_EQ(sha1_hex(c.data), c.hex);
  }
}

}  // namespace
}  // namespace dvn::base
