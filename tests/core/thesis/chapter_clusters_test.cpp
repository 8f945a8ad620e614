#include "dvn/core/thesis/chapter_clusters.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/paragraph_records.hpp"

namespace dvn::thesis {
namespace {

// Both forms, over records and over bare texts, find the same lines.
std::vector<std::size_t> demoted(const std::vector<std::string>& texts) {
  const std::vector<std::size_t> by_text = demoted_chapter_indices(texts);
  EXPECT_EQ(demoted_chapter_indices(dvn::testing::records(texts)), by_text);
  return by_text;
}

TEST(ChapterClusters, ClustersWithinThreeParagraphs) {
  std::vector<std::string> texts = {"第一章 绪论", "",  "",  "第二章 方法",  "x",
                                    "x",           "x", "x", "  第３节 小结"};
  EXPECT_EQ(demoted(texts), (std::vector<std::size_t>{0, 3}));
  texts.insert(texts.begin() + 1, "");  // now four apart
  EXPECT_EQ(demoted(texts), std::vector<std::size_t>{});
}

}  // namespace
}  // namespace dvn::thesis
