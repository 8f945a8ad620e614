// The caption and note paragraphs that the fix run formats with the
// requirement of their category, and the kind of change record each
// category gives. Which paragraphs they are is the thesis layer's reading
// (thesis/captions.hpp).
#pragma once

#include <string_view>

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

// The target of a paragraph claimed under `category` (thesis::claim_captions).
CaptionTarget caption_target(std::string_view category);

}  // namespace dvn::headings_fix
