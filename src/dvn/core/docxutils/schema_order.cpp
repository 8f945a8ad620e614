#include "dvn/core/docxutils/schema_order.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils {
namespace {

using xml_detail::split_name;
using xml_detail::SplitName;

// A hash of a local name (FNV-1a): the tables are searched by it, so that
// a lookup compares integers and then one name.
constexpr std::uint32_t name_hash(std::string_view s) noexcept {
  std::uint32_t h = 2166136261u;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// One named slot of an order, with its place.
struct Rank {
  std::uint32_t hash = 0;
  std::string_view local;
  std::string_view ns;
  std::string_view prefix;  // fixed_prefix(ns)
  std::size_t slot = 0;
  std::size_t place = 0;
};

constexpr std::size_t kSlots = [] {
  std::size_t n = 0;
  for (const ChildOrder& order : CHILD_ORDERS) n += order.slots.size();
  return n;
}();

// The named slots of every order of CHILD_ORDERS, each order's sorted by
// local name, namespace and slot (so that the first match is the first
// slot that names a child, as a walk along the order finds it).
struct RankIndex {
  std::array<Rank, kSlots> ranks{};
  std::array<std::size_t, CHILD_ORDERS.size() + 1> begin{};
  std::array<std::size_t, CHILD_ORDERS.size()> other{};
};

constexpr RankIndex build_index() {
  RankIndex index;
  std::size_t n = 0;
  for (std::size_t i = 0; i < CHILD_ORDERS.size(); ++i) {
    index.begin[i] = n;
    index.other[i] = NO_PLACE;
    const std::span<const ChildSlot> slots = CHILD_ORDERS[i].slots;
    std::size_t place = 0;
    for (std::size_t s = 0; s < slots.size(); ++s) {
      if (s > 0 && !slots[s].mixed) ++place;
      const QName name = slots[s].name;
      if (name.local.empty()) {
        index.other[i] = place;
      } else {
        index.ranks[n++] =
            Rank{name_hash(name.local), name.local, name.ns, fixed_prefix(name.ns), s, place};
      }
    }
    std::sort(index.ranks.begin() + static_cast<std::ptrdiff_t>(index.begin[i]),
              index.ranks.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Rank& a, const Rank& b) {
                if (a.hash != b.hash) return a.hash < b.hash;
                if (a.local != b.local) return a.local < b.local;
                if (a.ns != b.ns) return a.ns < b.ns;
                return a.slot < b.slot;
              });
  }
  index.begin[CHILD_ORDERS.size()] = n;
  return index;
}

constexpr RankIndex kIndex = build_index();

// The index of `order` in CHILD_ORDERS, or NO_PLACE for an order of its own.
std::size_t index_of(const ChildOrder& order) noexcept {
  const std::less<const ChildOrder*> less;
  const ChildOrder* first = CHILD_ORDERS.data();
  if (less(&order, first) || !less(&order, first + CHILD_ORDERS.size())) return NO_PLACE;
  return static_cast<std::size_t>(&order - first);
}

// Whether the element `el`, whose name splits into `n`, is in `ns` (whose
// fixed prefix is `prefix`).
bool in_namespace(pugi::xml_node el, SplitName n, std::string_view ns,
                  std::string_view prefix) noexcept {
  if (!prefix.empty()) return n.prefix == prefix;
  return namespace_uri(el) == ns;
}

// The place in `order` of the slot whose name has the local name `local`
// and whose namespace `in_ns` accepts, else of OTHER_CHILDREN, else
// NO_PLACE.
template <class InNs>
std::size_t find_place(const ChildOrder& order, std::string_view local, InNs&& in_ns) noexcept {
  const std::size_t i = index_of(order);
  if (i == NO_PLACE) {
    // An order built elsewhere: walk along it.
    std::size_t place = 0;
    std::size_t other = NO_PLACE;
    for (std::size_t s = 0; s < order.slots.size(); ++s) {
      const ChildSlot& slot = order.slots[s];
      if (s > 0 && !slot.mixed) ++place;
      if (slot.name.local.empty()) {
        other = place;
      } else if (slot.name.local == local && in_ns(slot.name.ns, fixed_prefix(slot.name.ns))) {
        return place;
      }
    }
    return other;
  }
  const Rank* first = kIndex.ranks.data() + kIndex.begin[i];
  const Rank* last = kIndex.ranks.data() + kIndex.begin[i + 1];
  const std::uint32_t hash = name_hash(local);
  const Rank* it = std::lower_bound(first, last, hash,
                                    [](const Rank& r, std::uint32_t h) { return r.hash < h; });
  for (; it != last && it->hash == hash; ++it) {
    if (it->local == local && in_ns(it->ns, it->prefix)) return it->place;
  }
  return kIndex.other[i];
}

}  // namespace

const ChildOrder* child_order(pugi::xml_node container) noexcept {
  static constexpr auto kContainerHashes = [] {
    std::array<std::uint32_t, CHILD_ORDERS.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = name_hash(CHILD_ORDERS[i].container.local);
    return out;
  }();
  if (container.type() != pugi::node_element) return nullptr;
  const SplitName n = split_name(container.name());
  const std::uint32_t hash = name_hash(n.local);
  for (std::size_t i = 0; i < CHILD_ORDERS.size(); ++i) {
    if (kContainerHashes[i] != hash) continue;
    const ChildOrder& order = CHILD_ORDERS[i];
    const QName c = order.container;
    if (c.local != n.local || !in_namespace(container, n, c.ns, fixed_prefix(c.ns))) continue;
    if (!order.parent.local.empty() && !is(container.parent(), order.parent)) continue;
    return &order;
  }
  return nullptr;
}

std::size_t place_of(const ChildOrder& order, QName name) noexcept {
  return find_place(order, name.local,
                    [&](std::string_view ns, std::string_view) { return ns == name.ns; });
}

std::size_t place_of(const ChildOrder& order, pugi::xml_node child) noexcept {
  if (child.type() != pugi::node_element) return NO_PLACE;
  const SplitName n = split_name(child.name());
  return find_place(order, n.local, [&](std::string_view ns, std::string_view prefix) {
    return in_namespace(child, n, ns, prefix);
  });
}

}  // namespace dvn::docxutils
