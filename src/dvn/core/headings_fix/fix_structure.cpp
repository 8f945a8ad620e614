#include "dvn/core/headings_fix/fix_structure.hpp"

#include <exception>
#include <optional>
#include <string>

#include "dvn/base/soft_fail.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/headings_fix/fix_profile.hpp"
#include "dvn/core/headings_fix/footnotes.hpp"
#include "dvn/core/headings_fix/format_change.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/structural_pages.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;

namespace {

bool is_figure_kind(std::string_view kind) {
  return kind == kind::FIGURE_CAPTION || kind == kind::FIGURE_NOTE;
}

}  // namespace

void format_captions_and_notes(FixState& s) {
  if (!has_requirements(s.profile)) return;
  const Regions& r = s.regions;
  for (std::size_t i = 0; i < s.paras_list.size(); ++i) {
    const pugi::xml_node p = s.paras_list[i];
    if (r.tbl_ps.contains(p)) continue;
    const std::optional<CaptionTarget> target = r.cap_targets.find(p);
    if (!target) continue;
    const profile::LevelSpec spec = s.profile.levels_requirement(target->category);
    if (spec.empty() || !r.in_body(i) || r.page_ps.contains(p)) continue;
    if (is_figure_kind(target->kind) &&
        base::cp_length(base::strip(paragraph_text(p))) > FIGURE_CAPTION_MAX_CHARS) {
      continue;
    }
    if (r.holds_image(p)) continue;
    format_if_needed(s.changes, p, target->kind, spec, s.chain, s.manual_form());
  }
}

void format_footnotes(FixState& s, std::ostream& err) {
  if (!has_requirements(s.profile)) return;
  const profile::LevelSpec spec = s.profile.levels_requirement("footnote");
  if (spec.empty() || !s.package.archive().has(dx::FOOTNOTES_PART)) return;
  try {
    const std::optional<std::string> bytes = s.package.bytes(dx::FOOTNOTES_PART);
    if (!bytes) return;
    if (std::optional<std::string> part = formatted_footnotes(*bytes, spec, s.chain)) {
      s.package.put(dx::FOOTNOTES_PART, std::move(*part));
    }
  } catch (const std::exception& e) {
    // A footnotes part that cannot be read or formatted is copied as it is.
    (void)base::input_failure(e, err);
  }
}

void fix_captions_notes_and_structure(FixState& s, std::ostream& err) {
  format_captions_and_notes(s);
  format_footnotes(s, err);
  format_structural_pages(s);
}

}  // namespace dvn::headings_fix
