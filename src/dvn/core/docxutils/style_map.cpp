#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/records.hpp"

namespace dvn::docxutils {

void StyleMap::insert_or_assign(Key key, StyleEntry entry) {
  map_.insert_or_assign(std::move(key), std::move(entry));
  changed();
}

void StyleMap::set_defaults(Props defaults) {
  defaults_ = std::move(defaults);
  changed();
}

const StyleEntry* StyleMap::find(std::string_view id) const { return map_.find(id); }

const StyleEntry* StyleMap::find_null() const { return map_.find(std::nullopt); }

std::int32_t StyleMap::base_index(std::int32_t i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= size()) return ChainSearch::NONE;
  if (bases_.size() != size()) {
    bases_.assign(size(), ChainSearch::NONE);
    for (std::size_t k = 0; k < size(); ++k) {
      const std::optional<std::string>& base = entry_at(k).basedOn;
      if (!base || base->empty()) continue;
      if (const std::optional<std::size_t> at = index_of(*base)) {
        bases_[k] = static_cast<std::int32_t>(*at);
      }
    }
  }
  return bases_[static_cast<std::size_t>(i)];
}

std::optional<int> StyleMap::outline_level(std::string_view id) const {
  // A style that states no level has its base style's: the first style of
  // the chain that states one gives it, unless that one says body text.
  const StyleEntry* stating = first_along(
      id, outline_search_, [](const StyleEntry& e) { return e.outline_level.has_value(); });
  if (stating == nullptr || *stating->outline_level > 8) return std::nullopt;
  return stating->outline_level;
}

bool StyleMap::is_paragraph_style(std::string_view id) const {
  const StyleEntry* e = find(id);
  return e == nullptr || e->kind == StyleKind::paragraph;
}

std::string_view StyleMap::paragraph_style_of(std::optional<std::string_view> id) const {
  if (id && !id->empty() && find(*id) != nullptr) return *id;
  return default_paragraph_style();
}

void StyleMap::changed() {
  bases_.clear();
  paragraph_bare_ = {};
  character_bare_ = {};
  paragraph_cache_.clear();
  character_cache_.clear();
  tabs_search_ = ChainSearch();
  outline_search_ = ChainSearch();
  // Found again when next asked: a styles part is read one style at a
  // time, and a search on each would cost the square of the styles.
  default_known_ = false;
}

const std::string& StyleMap::default_paragraph_style() const {
  if (default_known_) return default_paragraph_;
  default_known_ = true;
  // The default paragraph style: the first marked w:default, else the
  // paragraph style that Word names Normal (by its name: Chinese Word
  // gives it the id "a").
  default_paragraph_.clear();
  const StyleEntry* named_normal = nullptr;
  std::string normal_id;
  for (const auto& [id, entry] : map_) {
    if (!id || entry.kind != StyleKind::paragraph) continue;
    if (entry.default_paragraph) {
      default_paragraph_ = *id;
      return default_paragraph_;
    }
    if (named_normal == nullptr && entry.name && base::lower(*entry.name) == "normal") {
      named_normal = &entry;
      normal_id = *id;
    }
  }
  if (named_normal != nullptr) default_paragraph_ = normal_id;
  return default_paragraph_;
}

namespace {

// `props` without its tab stops.
Props bare(const Props& props) {
  Props out;
  out.values = props.values;
  return out;
}

}  // namespace

Props StyleMap::bare_chain_props(std::int32_t start, bool with_defaults) const {
  BareChains& cache = with_defaults ? paragraph_bare_ : character_bare_;
  const auto own = [this](std::int32_t i) {
    return bare(entry_at(static_cast<std::size_t>(i)).own);
  };
  // The way from the style up to a style already known, or to the end of
  // the chain; each style met is then laid over the one below it, from the
  // base on, and kept, so that every style is met once however many
  // chains pass through it.
  std::vector<std::int32_t> way;
  std::unordered_map<std::int32_t, std::size_t> on_way;
  std::size_t links = 0;
  const Props root = with_defaults ? bare(defaults_) : Props{};
  constexpr std::size_t ROOT = static_cast<std::size_t>(-1);
  std::size_t below = ROOT;
  for (std::int32_t i = start;;) {
    if (const auto known = cache.at.find(i); known != cache.at.end()) {
      below = known->second;
      break;
    }
    if (const auto met = on_way.find(i); met != on_way.end()) {
      // A loop: the styles from `i` on form a ring, and the chain of each
      // of them goes once round it, from itself to the style based on it.
      // With the ring c0 ... cL-1 (each based on the next, the last on
      // c0), style t shows c(t-1) ... c0 laid over the defaults, then
      // cL-1 ... ct: a part before t (`before`, growing) and one from t on
      // (kept in the style's place until its turn).
      const std::size_t first = met->second;
      Props from_t;
      for (std::size_t k = way.size(); k-- > first;) {
        lay_over(from_t, own(way[k]));
        cache.at.emplace(way[k], cache.pool.size());
        cache.pool.push_back(from_t);
      }
      Props before;
      for (std::size_t k = first; k < way.size(); ++k) {
        Props& slot = cache.pool[cache.at[way[k]]];
        Props props = root;
        lay_over(props, before);
        lay_over(props, slot);
        slot = std::move(props);
        Props next = own(way[k]);
        lay_over(next, before);
        before = std::move(next);
      }
      below = cache.at[i];
      way.resize(first);
      break;
    }
    on_way.emplace(i, way.size());
    way.push_back(i);
    const std::int32_t base = base_index(i);
    if (base == ChainSearch::NONE) break;
    ++links;
    i = base;
  }
  count_style_links(links);
  for (auto k = way.rbegin(); k != way.rend(); ++k) {
    const Props& stated = entry_at(static_cast<std::size_t>(*k)).own;
    const bool states_nothing = std::none_of(stated.values.begin(), stated.values.end(),
                                             [](const auto& v) { return v.has_value(); });
    if (!states_nothing || below == ROOT) {
      Props props = below == ROOT ? root : cache.pool[below];
      lay_over(props, bare(stated));
      below = cache.pool.size();
      cache.pool.push_back(std::move(props));
    }
    cache.at.emplace(*k, below);
  }
  return cache.pool[below];
}

const Props& StyleMap::chain_props(std::string_view id, bool with_defaults) const {
  auto& cache = with_defaults ? paragraph_cache_ : character_cache_;
  const std::string key(id);
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  Props props = with_defaults ? defaults_ : Props{};
  if (const std::optional<std::size_t> at = id.empty() ? std::nullopt : index_of(id)) {
    const auto start = static_cast<std::int32_t>(*at);
    const std::vector<TabStop> tabs = std::move(props.tabs);
    props = bare_chain_props(start, with_defaults);
    props.tabs = tabs;
    // The tab stops of the chain, from the last base on: the styles of the
    // chain that state some, found one after another (a loop ends where
    // one comes round again).
    std::vector<std::int32_t> stating;
    std::unordered_set<std::int32_t> met;
    const auto states_tabs = [](const StyleEntry& e) { return !e.own.tabs.empty(); };
    if (tabs_search_.size() != size()) tabs_search_ = ChainSearch(size());
    for (std::int32_t i = start; i != ChainSearch::NONE;) {
      const std::int32_t found = tabs_search_.first(
          i, [this](std::int32_t k) { return base_index(k); },
          [&](std::int32_t k) { return states_tabs(entry_at(static_cast<std::size_t>(k))); });
      if (found == ChainSearch::NONE || !met.insert(found).second) break;
      stating.push_back(found);
      i = base_index(found);
    }
    for (auto it = stating.rbegin(); it != stating.rend(); ++it) {
      const std::vector<TabStop>& own = entry_at(static_cast<std::size_t>(*it)).own.tabs;
      props.tabs.insert(props.tabs.end(), own.begin(), own.end());
    }
  }
  return cache.emplace(key, std::move(props)).first->second;
}

const Props& StyleMap::paragraph_props(std::optional<std::string_view> id) const {
  return chain_props(paragraph_style_of(id), true);
}

const Props& StyleMap::character_props(std::string_view id) const { return chain_props(id, false); }

}  // namespace dvn::docxutils
