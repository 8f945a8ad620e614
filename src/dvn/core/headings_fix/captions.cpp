#include "dvn/core/headings_fix/captions.hpp"

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/thesis/captions.hpp"

namespace dvn::headings_fix {

std::optional<CaptionTarget> CaptionTargets::find(pugi::xml_node p) const {
  const CaptionTarget* target = items_.find(p);
  if (target == nullptr) return std::nullopt;
  return *target;
}

CaptionTarget caption_target(std::string_view category) {
  namespace cc = thesis::caption_category;
  if (category == cc::TABLE) return caption::TABLE;
  if (category == cc::FIGURE) return caption::FIGURE;
  if (category == cc::TABLE_NOTE) return caption::TABLE_NOTE;
  return caption::FIGURE_NOTE;
}

CaptionTargets caption_targets(pugi::xml_node root) {
  const docxutils::DocumentScan scan = docxutils::scan_document(root);
  CaptionTargets targets;
  for (const auto& [index, category] : thesis::claim_captions(scan)) {
    targets.claim(scan.paras[index], caption_target(category));
  }
  return targets;
}

}  // namespace dvn::headings_fix
