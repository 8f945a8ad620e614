#include <algorithm>
#include <cstddef>
#include <string>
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

std::optional<int> StyleMap::outline_level(std::string_view id) const {
  // A style that states no level has its base style's, so every style met
  // on the way up to the first that states one (or to the chain's end, or
  // back to a style of the way: a loop) gets that one answer.
  std::vector<const StyleEntry*> way;
  std::optional<int> level;
  for (const StyleEntry* entry = find(id); entry != nullptr;) {
    if (const auto known = outline_cache_.find(entry); known != outline_cache_.end()) {
      level = known->second;
      break;
    }
    if (entry->outline_level) {
      if (*entry->outline_level <= 8) level = entry->outline_level;
      outline_cache_.emplace(entry, level);
      break;
    }
    outline_cache_.emplace(entry, std::nullopt);  // met: a loop ends here
    way.push_back(entry);
    if (!entry->basedOn || entry->basedOn->empty()) break;
    entry = find(*entry->basedOn);
  }
  for (const StyleEntry* entry : way) outline_cache_[entry] = level;
  return level;
}

bool StyleMap::is_paragraph_style(std::string_view id) const {
  const StyleEntry* e = find(id);
  return e == nullptr || e->kind == StyleKind::paragraph;
}

std::string_view StyleMap::paragraph_style_of(std::optional<std::string_view> id) const {
  if (id && !id->empty() && find(*id) != nullptr) return *id;
  return default_paragraph_;
}

void StyleMap::changed() {
  paragraph_cache_.clear();
  character_cache_.clear();
  outline_cache_.clear();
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
      return;
    }
    if (named_normal == nullptr && entry.name && base::lower(*entry.name) == "normal") {
      named_normal = &entry;
      normal_id = *id;
    }
  }
  if (named_normal != nullptr) default_paragraph_ = normal_id;
}

const Props& StyleMap::chain_props(std::string_view id, bool with_defaults) const {
  auto& cache = with_defaults ? paragraph_cache_ : character_cache_;
  const std::string key(id);
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  // The chain from the style to its last base; a loop ends where it closes.
  std::vector<const StyleEntry*> chain;
  for (const StyleEntry* e = id.empty() ? nullptr : find(id); e != nullptr;) {
    if (std::find(chain.begin(), chain.end(), e) != chain.end()) break;
    chain.push_back(e);
    e = e->basedOn && !e->basedOn->empty() ? find(*e->basedOn) : nullptr;
  }
  Props props = with_defaults ? defaults_ : Props{};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) lay_over(props, (*it)->own);
  return cache.emplace(key, std::move(props)).first->second;
}

const Props& StyleMap::paragraph_props(std::optional<std::string_view> id) const {
  return chain_props(paragraph_style_of(id), true);
}

const Props& StyleMap::character_props(std::string_view id) const { return chain_props(id, false); }

}  // namespace dvn::docxutils
