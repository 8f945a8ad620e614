#include "dvn/core/docxutils/xml_memory.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <sys/resource.h>
#endif

#include "dvn/core/docxutils/memory_policy.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {
namespace {

// Each test sets the policy itself, as a program's main does, before it
// makes a tree. (In a run of the whole test program, as the Windows build's
// under Wine, earlier tests have made trees; none of them is alive any
// more, which is what the pool needs.)

// A part of a few hundred paragraphs, each of whose runs gets new
// properties: enough new nodes for several pages.
[[maybe_unused]] void make_and_edit_tree() {
  std::string xml = "<w:document xmlns:w=\"" + std::string(W) + "\"><w:body>";
  for (int i = 0; i < 400; ++i) xml += "<w:p><w:r><w:t>text</w:t></w:r></w:p>";
  xml += "</w:body></w:document>";
  XmlDocument doc = parse_xml(xml);
  for (pugi::xml_node r : descendants(doc.root(), WR + "r")) {
    const pugi::xml_node rpr = get_or_add(r, WR + "rPr");
    set_attr(insert_ordered(rpr, WR + "sz"), WR + "val", "24");
    set_attr(insert_ordered(rpr, WR + "rFonts"), WR + "eastAsia", "宋体");
  }
  EXPECT_EQ(descendants(doc.root(), WR + "sz").size(), 400U);
}

TEST(XmlPagePool, TheNextTreeTakesThePagesOfTreesThatAreGone) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "pugixml keeps the C heap under AddressSanitizer";
#else
  use_program_memory_policy();
  make_and_edit_tree();
  const std::size_t kept = xml_detail::pooled_bytes();
  EXPECT_GT(kept, 0U);
  // Trees of the same size again and again take from the pool and give
  // back what they took: it neither grows nor runs dry.
  for (int i = 0; i < 3; ++i) {
    make_and_edit_tree();
    EXPECT_EQ(xml_detail::pooled_bytes(), kept);
  }
#endif
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
long minor_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// `n` blocks of 4 MiB alive at once, written through, then freed.
void use_large_blocks(int n) {
  constexpr std::size_t kBytes = 4 * 1024 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks;
  for (int i = 0; i < n; ++i) {
    blocks.emplace_back(new char[kBytes]);
    std::memset(blocks.back().get(), 1, kBytes);
  }
}
#endif

TEST(XmlHeap, TheNextRunReusesTheLargeBlocksThatARunFreed) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only glibc's heap is told to keep what it is given back";
#else
  use_program_memory_policy();
  // What a run does: large blocks, several alive at once, all freed at
  // its end. Given back to the system, their 3,072 pages would fault in
  // again for the next run, one by one.
  use_large_blocks(1);
  use_large_blocks(3);
  const long before = minor_faults();
  use_large_blocks(3);
  EXPECT_LT(minor_faults() - before, 100);
#endif
}

}  // namespace
}  // namespace dvn::docxutils
