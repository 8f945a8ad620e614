/*
 * Checks that OrderedMap and OrderedCounter keep keys in the order they were first added, whatever
 * is assigned, counted or merged later.
 */
#include "dvn/base/ordered_map.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dvn::base {
namespace {

TEST(OrderedMap, KeepsTheFirstPositionOfAKeyWhenAssigningAgain) {
  OrderedMap<std::string, int> m;
  m.insert_or_assign("b", 1);
  m.insert_or_assign(std::string_view("a"), 2);
  m.insert_or_assign("b", 3);
  // A new key starts from zero, so "c" becomes 4; the existing "a" goes from 2 to 12.
  m.get_or_add("c") += 4;
  m.get_or_add("a") += 10;
  const std::vector<std::pair<std::string, int>> expected = {{"b", 3}, {"a", 12}, {"c", 4}};
  EXPECT_EQ(m.items(), expected);
  ASSERT_NE(m.find(std::string_view("a")), nullptr);
  EXPECT_EQ(*m.find(std::string_view("a")), 12);
  EXPECT_EQ(m.find("d"), nullptr);
  EXPECT_FALSE(m.contains("d"));
}

TEST(OrderedMap, AnOptionalKeyHoldsTheNullKeyApartFromTheEmptyText) {
  OrderedMap<std::optional<std::string>, int> m;
  m.insert_or_assign(std::string("x"), 1);
  m.insert_or_assign(std::nullopt, 2);
  m.insert_or_assign(std::string(), 3);
  m.insert_or_assign(std::nullopt, 4);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(*m.find(std::nullopt), 4);
  EXPECT_EQ(*m.find(std::string_view("")), 3);
  // Four assignments leave three entries, and the null key keeps index 1 although it was assigned
  // last.
  EXPECT_EQ(m.items()[1].first, std::nullopt);
}

TEST(OrderedCounter, MostCommonBreaksTiesByFirstCount) {
  OrderedCounter<std::string> c;
  for (const char* key : {"a", "b", "b", "a", "c", "d", "c"}) c.add(std::string_view(key));
  using Items = std::vector<std::pair<std::string, std::int64_t>>;
  EXPECT_EQ(c.most_common(2), (Items{{"a", 2}, {"b", 2}}));
  // "a", "b" and "c" all have 2, so the order of their first count decides.
  EXPECT_EQ(c.most_common(10), (Items{{"a", 2}, {"b", 2}, {"c", 2}, {"d", 1}}));
  EXPECT_EQ(c.count("c"), 2);
  EXPECT_EQ(c.count("z"), 0);

  OrderedCounter<std::string> other;
  other.add("z", 5);
  other.add("a");
  c.merge(other);
  // "a" becomes 2 + 1 = 3 in its old place; "z", though first in the other counter, goes to the
  // end.
  EXPECT_EQ(c.items(), (Items{{"a", 3}, {"b", 2}, {"c", 2}, {"d", 1}, {"z", 5}}));
}

}  // namespace
}  // namespace dvn::base
