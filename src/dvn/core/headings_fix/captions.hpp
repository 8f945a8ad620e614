// The caption and note paragraphs that the fix run formats with the
// requirement of their category, and keeps the passes over body text away
// from. Which paragraphs they are is the thesis layer's reading
// (thesis/captions.hpp).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/ordered_map.hpp"
#include "dvn/core/docxutils/node_set.hpp"
#include "dvn/core/headings_fix/change_record.hpp"

namespace dvn::headings_fix {

// What a claimed paragraph is: the category under which the fix run looks
// up the profile's requirement, and the kind of its change record.
struct CaptionTarget {
  std::string_view category;
  std::string_view kind;

  bool operator==(const CaptionTarget& o) const noexcept {
    return category == o.category && kind == o.kind;
  }
};

namespace caption {
// A caption before a table; an English or continued caption after one.
inline constexpr CaptionTarget TABLE{"table", kind::TABLE_CAPTION};
// A caption after a picture paragraph; an English caption after that one.
inline constexpr CaptionTarget FIGURE{"figure", kind::FIGURE_CAPTION};
// A note or source line after a table, or after a figure caption.
inline constexpr CaptionTarget TABLE_NOTE{"table_note", kind::TABLE_NOTE};
inline constexpr CaptionTarget FIGURE_NOTE{"figure_note", kind::FIGURE_NOTE};
}  // namespace caption

// Claimed paragraphs by identity, in the order in which they were first
// claimed.
class CaptionTargets {
 public:
  using Item = std::pair<pugi::xml_node, CaptionTarget>;
  using const_iterator = base::OrderedMap<pugi::xml_node, CaptionTarget>::const_iterator;

  // Claims `p`: a new paragraph goes last; one claimed before takes the
  // new target and keeps its place.
  void claim(pugi::xml_node p, CaptionTarget target) { items_.insert_or_assign(p, target); }

  // The target of `p`, or nullopt when it is not claimed.
  std::optional<CaptionTarget> find(pugi::xml_node p) const;
  bool contains(pugi::xml_node p) const { return items_.contains(p); }

  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }

 private:
  base::OrderedMap<pugi::xml_node, CaptionTarget> items_;
};

// The target of a paragraph claimed under `category` (thesis::claim_captions).
CaptionTarget caption_target(std::string_view category);

// The caption and note paragraphs of the document `root` (the w:document),
// as thesis::claim_captions claims them, in the order of their first claim.
// Read-only.
CaptionTargets caption_targets(pugi::xml_node root);

}  // namespace dvn::headings_fix
