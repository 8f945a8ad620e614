// Maps that keep their keys in the order of first insertion, as the
// program's outputs list styles, fonts and counts in the order in which the
// document first shows them (Python dicts and Counters behave so).
//
//   OrderedMap<Key, Value>  a value per key; assigning to a present key
//                           replaces the value and keeps the position
//   OrderedCounter<Key>     a count per key, with most_common
//
// Lookups take anything that compares with Key through std::less<> (a
// std::string_view for std::string keys) and never allocate.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace dvn::base {

template <class Key, class Value>
class OrderedMap {
 public:
  using Item = std::pair<Key, Value>;
  using const_iterator = typename std::vector<Item>::const_iterator;

  // Stores `value` under `key`: a new key goes to the end, a present one
  // keeps its position. Returns the stored value.
  template <class K>
  Value& insert_or_assign(K&& key, Value value) {
    Value& slot = get_or_add(std::forward<K>(key));
    slot = std::move(value);
    return slot;
  }

  // The value under `key`; a new key is appended with Value{}.
  template <class K>
  Value& get_or_add(K&& key) {
    const auto it = index_.find(key);
    if (it != index_.end()) return items_[it->second].second;
    index_.emplace(Key(key), items_.size());
    items_.emplace_back(Key(std::forward<K>(key)), Value{});
    return items_.back().second;
  }

  // The value under `key`, or nullptr.
  template <class K>
  const Value* find(const K& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  template <class K>
  Value* find(const K& key) {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  // The position of `key` among the items, or nullopt.
  template <class K>
  std::optional<std::size_t> index_of(const K& key) const {
    const auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    return it->second;
  }
  template <class K>
  bool contains(const K& key) const {
    return index_.find(key) != index_.end();
  }

  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }
  // The (key, value) pairs in insertion order.
  const std::vector<Item>& items() const noexcept { return items_; }

  // Equal when the same keys hold equal values in the same order.
  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.items_ == b.items_; }

 private:
  std::vector<Item> items_;
  std::map<Key, std::size_t, std::less<>> index_;
};

// Counts per key in the order of first counting (Python's Counter).
template <class Key>
class OrderedCounter {
 public:
  using Item = std::pair<Key, std::int64_t>;
  using const_iterator = typename std::vector<Item>::const_iterator;

  // Adds `n` to the count of `key`; a new key is appended.
  template <class K>
  void add(K&& key, std::int64_t n = 1) {
    counts_.get_or_add(std::forward<K>(key)) += n;
  }
  // Adds every count of `other`, in its order.
  void merge(const OrderedCounter& other) {
    for (const Item& item : other) add(item.first, item.second);
  }

  // The count of `key`, 0 when it was never counted.
  template <class K>
  std::int64_t count(const K& key) const {
    const std::int64_t* n = counts_.find(key);
    return n == nullptr ? 0 : *n;
  }
  template <class K>
  bool contains(const K& key) const {
    return counts_.contains(key);
  }

  // The `n` most common entries, highest count first; among equal counts
  // the first-counted key first (Counter.most_common).
  std::vector<Item> most_common(std::size_t n) const {
    const std::vector<Item>& all = counts_.items();
    std::vector<std::size_t> order(all.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return all[a].second > all[b].second; });
    std::vector<Item> out;
    out.reserve(std::min(n, order.size()));
    for (std::size_t i = 0; i < order.size() && out.size() < n; ++i) out.push_back(all[order[i]]);
    return out;
  }

  // Number of distinct keys.
  std::size_t size() const noexcept { return counts_.size(); }
  bool empty() const noexcept { return counts_.empty(); }
  const_iterator begin() const noexcept { return counts_.begin(); }
  const_iterator end() const noexcept { return counts_.end(); }
  const std::vector<Item>& items() const noexcept { return counts_.items(); }

  friend bool operator==(const OrderedCounter& a, const OrderedCounter& b) {
    return a.counts_ == b.counts_;
  }

 private:
  OrderedMap<Key, std::int64_t> counts_;
};

}  // namespace dvn::base
