/*
 * Picks out small, short paragraphs beside tables and pictures in two stages. The body flow is
 * first turned into a flag per position telling whether an object is near; the flagged paragraphs
 * then pass through filters on region, role, size and text, and the survivors go into the returned
 * set. Two numberings run side by side: flow positions measure nearness, while indexes into the
 * full paragraph list are compared with the region bounds.
 */
#include "dvn/core/headings_fix/small_text.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/headings_fix/font_size.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "dvn/core/headings_fix/values.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/style_kinds.hpp"

namespace dvn::headings_fix {
namespace {

constexpr std::size_t kReach = 2;
constexpr std::size_t kMaxChars = 80;

// Flow positions within kReach of a table or a picture paragraph.
std::vector<bool> near_objects(const std::vector<docxutils::FlowEntry>& flow,
                               const Regions& regions) {
  std::vector<bool> near(flow.size(), false);
  for (std::size_t j = 0; j < flow.size(); ++j) {
    const bool object =
        flow[j].kind == docxutils::FlowKind::tbl ||
        (flow[j].kind == docxutils::FlowKind::p && regions.holds_image(flow[j].element));
    if (!object) continue;
    // Positions are unsigned, so the lower end is clamped before subtracting: j = 1 gives 0 rather
    // than a huge wrapped value.
    const std::size_t from = j >= kReach ? j - kReach : 0;
    const std::size_t to = std::min(flow.size() - 1, j + kReach);
    // The object's own position is flagged too, so a picture paragraph has to be dropped again by
    // the caller's filters.
    for (std::size_t k = from; k <= to; ++k) near[k] = true;
  }
  return near;
}

}  // namespace

docxutils::NodeSet find_small_text_near_objects(pugi::xml_node root,
                                                const base::Json& body_sz_half_pt,
                                                const Regions& regions,
                                                const std::vector<pugi::xml_node>* paragraphs) {
  docxutils::NodeSet found;
  const std::optional<Number> body = num(body_sz_half_pt);
  // Without a usable body size there is nothing to compare with, so the flow is not even built.
  if (!body || body->value() == 0) return found;

  const std::vector<docxutils::FlowEntry> flow = docxutils::body_flow(root);
  const std::vector<bool> near = near_objects(flow, regions);
  std::vector<pugi::xml_node> own;
  if (paragraphs == nullptr) own = document_paragraphs(root);
  const std::vector<pugi::xml_node>& paras = paragraphs != nullptr ? *paragraphs : own;

  // The body-level paragraphs come in `paras` in the order of the flow.
  std::size_t i = 0;
  // `i` only moves forward across the whole loop, which keeps the matching linear. It relies on
  // both lists sharing one order: a flow paragraph absent from the rest of `paras` makes at()
  // throw std::out_of_range.
  for (std::size_t j = 0; j < flow.size(); ++j) {
    if (flow[j].kind != docxutils::FlowKind::p || !near[j]) continue;
    const pugi::xml_node p = flow[j].element;
    while (paras.at(i) != p) ++i;
    // Both bounds are themselves excluded: with first_chap 10 and ref_start 50, indexes 11 to 49
    // go on.
    if ((regions.first_chap && i <= *regions.first_chap) ||
        (regions.ref_start && i >= *regions.ref_start)) {
      continue;
    }
    if (regions.cap_targets.contains(p) || regions.tbl_ps.contains(p) || regions.holds_image(p) ||
        para_has_toc_field(p) ||
        thesis::is_toc_style(cur_style_id(p).value_or(std::string()), regions.styles_map,
                             regions.heading_sids)) {
      continue;
    }
    const std::optional<std::int64_t> size = para_font_size_half_pt(p);
    // The limit is strict: for a body size of 21, a paragraph of 19 goes on and one of 20 is
    // skipped.
    if (!size || static_cast<double>(*size) >= body->value() - 1) continue;
    const std::string text = paragraph_text(p);
    // `t` is a view into `text`, which must stay alive while it is used.
    const std::string_view t = base::strip(text);
    if (thesis::is_structural_title(t) || base::cp_length(t) > kMaxChars) continue;
    found.insert(p);
  }
  return found;
}

}  // namespace dvn::headings_fix
