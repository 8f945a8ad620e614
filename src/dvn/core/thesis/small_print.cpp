/*
 * Flags short lines of small type beside tables and pictures in two passes over the body flow. The
 * first marks the flow positions near an object; the second tests the marked paragraphs, with the
 * cheap lookups before the walk through a paragraph's XML for its size. Closeness is counted in
 * flow positions, while paras, facts, the captions and the result are indexed by paragraph, so all
 * of them must come from one scan.
 */
#include "dvn/core/thesis/small_print.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/style_kinds.hpp"

namespace dvn::thesis {
namespace {

namespace dx = docxutils;
using dx::WR;

constexpr std::size_t kReach = 2;
constexpr std::size_t kMaxChars = 80;

// Flow positions within kReach of a table or a picture paragraph.
std::vector<bool> near_objects(const std::vector<dx::FlowItem>& flow,
                               const std::vector<dx::ParagraphScan>& facts) {
  std::vector<bool> near(flow.size(), false);
  for (std::size_t j = 0; j < flow.size(); ++j) {
    const bool object = flow[j].kind == dx::FlowKind::tbl ||
                        (flow[j].kind == dx::FlowKind::p && facts[flow[j].paragraph].picture);
    if (!object) continue;
    const std::size_t from = j >= kReach ? j - kReach : 0;
    // An empty flow never gets here, so size() - 1 cannot wrap. In a flow of 10 items a table at 9
    // marks 7 to 9, its own position included.
    const std::size_t to = std::min(flow.size() - 1, j + kReach);
    for (std::size_t k = from; k <= to; ++k) near[k] = true;
  }
  return near;
}

}  // namespace

std::optional<std::int64_t> explicit_font_size(pugi::xml_node p) {
  std::optional<std::int64_t> size;
  dx::walk_elements(p, [&](pugi::xml_node el) {
    if (!dx::is(el, WR + "r")) return true;
    const pugi::xml_node sz = dx::child(dx::child(el, WR + "rPr"), WR + "sz");
    const std::string_view val = dx::attr(sz, WR + "val").value_or(std::string_view());
    if (!val.empty()) size = base::py_int(val);
    // False ends the walk. A value that py_int rejects leaves size empty, so the search goes on to
    // later runs.
    return !size;
  });
  return size;
}

std::vector<bool> small_print_flags(const std::vector<pugi::xml_node>& paras,
                                    const std::vector<dx::ParagraphScan>& facts,
                                    const std::vector<dx::FlowItem>& flow, const ThesisRoles& roles,
                                    std::optional<double> body_sz_half_pt,
                                    const dx::StyleMap& styles, const StyleIds& heading_sids) {
  std::vector<bool> found(facts.size(), false);
  if (!body_sz_half_pt || *body_sz_half_pt == 0) return found;
  // The claims come in claim order, so they are turned into flags for a direct lookup by
  // paragraph.
  std::vector<bool> caption(facts.size(), false);
  for (const auto& [index, category] : roles.captions) {
    if (index < caption.size()) caption[index] = true;
  }
  const std::vector<bool> near = near_objects(flow, facts);
  for (std::size_t j = 0; j < flow.size(); ++j) {
    if (flow[j].kind != dx::FlowKind::p || !near[j]) continue;
    const std::size_t i = flow[j].paragraph;
    if ((roles.first_chapter && i <= *roles.first_chapter) ||
        (roles.reference_heading && i >= *roles.reference_heading)) {
      continue;
    }
    const dx::ParagraphScan& f = facts[i];
    if (caption[i] || f.in_table || f.picture || f.toc_field ||
        is_toc_style(f.style.value_or(std::string()), styles, heading_sids)) {
      continue;
    }
    const std::optional<std::int64_t> size = explicit_font_size(paras[i]);
    // The comparison is strict: with a body size of 21 the bound is 20, so 19 goes on to the text
    // tests and 20 is skipped.
    if (!size || static_cast<double>(*size) >= *body_sz_half_pt - 1) continue;
    const std::string_view t = base::strip(f.text);
    if (is_structural_title(t) || base::cp_length(t) > kMaxChars) continue;
    found[i] = true;
  }
  return found;
}

}  // namespace dvn::thesis
