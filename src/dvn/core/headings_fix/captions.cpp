/*
 * Maps a caption category to the fix run's target by comparing text; a category that matches none
 * of the three tested gets the figure note.
 */
#include "dvn/core/headings_fix/captions.hpp"

#include "dvn/core/thesis/captions.hpp"

namespace dvn::headings_fix {

CaptionTarget caption_target(std::string_view category) {
  namespace cc = thesis::caption_category;
  if (category == cc::TABLE) return caption::TABLE;
  if (category == cc::FIGURE) return caption::FIGURE;
  if (category == cc::TABLE_NOTE) return caption::TABLE_NOTE;
  return caption::FIGURE_NOTE;
}

}  // namespace dvn::headings_fix
