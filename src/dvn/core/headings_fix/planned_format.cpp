/*
 * Brings one paragraph to its planned format in two writes, style first and direct look second,
 * then turns what those writes report into records. The plan decides both targets by paragraph
 * index, and the outcome collects in the shared FixState: changes made, deviations that remain,
 * and headings that already conformed.
 */
#include "dvn/core/headings_fix/planned_format.hpp"

#include <optional>
#include <string>
#include <utility>

#include "dvn/core/headings_fix/captions.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/change_texts.hpp"
#include "dvn/core/headings_fix/look_writer.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/thesis/kept_numbering.hpp"
#include "dvn/core/thesis/severity.hpp"

namespace dvn::headings_fix {
namespace {

using thesis::Formatting;
using thesis::Treatment;

// Covers headings too, although format_planned builds their record separately. A caption's kind
// depends on its category, and a reference entry leaves the switch for the final return.
std::string_view record_kind(const Formatting& f) {
  switch (f.treatment) {
    case Treatment::heading:
      return kind::HEADING;
    case Treatment::body:
      return kind::BODY;
    case Treatment::title:
      return kind::STRUCTURAL_TITLE;
    case Treatment::page:
      return kind::STRUCTURAL;
    case Treatment::caption:
      return caption_target(f.category).kind;
    case Treatment::reference_heading:
      return kind::REFERENCE_HEADING;
    case Treatment::reference_entry:
      break;
  }
  return kind::REFERENCE;
}

}  // namespace

bool format_planned(FixState& s, std::size_t i) {
  const Formatting* f = s.plan->formats().at(i);
  if (f == nullptr) return false;
  const pugi::xml_node p = s.paras()[i];
  // Read as an owned copy before set_style can overwrite or remove the attribute, because the
  // heading record needs the earlier id.
  const std::optional<std::string> old_style = cur_style_id(p);
  const bool restyled = f->restyles(old_style);
  if (restyled) {
    set_style(p, *f->style);
    // The number the reader saw stays: the old style's list goes with
    // the paragraph, or the new style's is switched off.
    if (const std::optional<thesis::KeptNumbering>& kept = s.plan->kept_numbering(i)) {
      thesis::write_kept_numbering(p, *kept);
    }
  }
  // Runs even when the style was already right, since the paragraph's look can deviate on its own.
  Written written = write_look(p, *f->requirement, s.look());
  if (!restyled && !written.changed()) {
    if (f->treatment == Treatment::heading) ++s.already_ok;
    return false;
  }

  if (f->treatment == Treatment::heading) {
    const auto disp = s.headings().disp.find(f->level);
    const std::string& target = *f->style;
    // Without a display entry for this level, the style id itself serves as the name.
    const std::string& name = disp != s.headings().disp.end() ? disp->second.name : target;
    ChangeRecord record =
        heading_record(p, f->level, s.roles().paragraphs[i].confidence, old_style, target, name);
    record.deviations = written.before;
    // For a moved level, say the pair (2, 1), the record's earlier level becomes 2.
    if (const std::optional<std::pair<int, int>>& moved = s.plan->moved_level(i)) {
      record.level_before = moved->first;
    }
    s.changes.push_back(std::move(record));
  } else {
    s.changes.push_back(format_record(record_kind(*f), p, written.before));
  }
  // Comes on top of the record above, so one paragraph can add two changes.
  if (!written.typed.empty()) s.changes.push_back(typed_indent_record(p, written.typed));
  if (!written.left.empty()) {
    s.unresolved.push_back({std::string(thesis::SEV_LOW),
                            std::string(thesis::formatting_label(*f)) + "「" +
                                para_excerpt(p, PASS_EXCERPT) + "」修正后仍为 " +
                                thesis::shown_words(written.left) + "，要求为 " +
                                thesis::required_words(written.left) + "，请手动调整。",
                            format_checker::FixStep::none});
  }
  return true;
}

}  // namespace dvn::headings_fix
