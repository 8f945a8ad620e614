/*
 * Applies the plan to captions, footnotes and structural pages. Captions and structural pages are
 * paragraphs of the main tree, picked by index through the format plan and written by
 * format_planned. Footnotes live in a part of their own, which is read as bytes, formatted and put
 * back into the package. A std::exception from the footnote step ends there, while one from the
 * other two steps reaches the caller.
 */
#include "dvn/core/headings_fix/fix_structure.hpp"

#include <exception>
#include <optional>
#include <string>

#include "dvn/base/soft_fail.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/footnotes.hpp"
#include "dvn/core/headings_fix/planned_format.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/run_profile.hpp"
#include "dvn/core/thesis/page_lines.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;

void format_captions_and_notes(FixState& s) {
  const thesis::FormatPlan& formats = s.plan->formats();
  for (std::size_t i = 0; i < s.paras().size(); ++i) {
    const thesis::Formatting* f = formats.at(i);
    if (f != nullptr && f->treatment == thesis::Treatment::caption) format_planned(s, i);
  }
}

void format_footnotes(FixState& s) {
  const profile::Requirement* required = s.plan->requirements().stated(profile::category::FOOTNOTE);
  if (required == nullptr || !s.package.archive().has(dx::FOOTNOTES_PART)) return;
  try {
    const std::optional<std::string> bytes = s.package.bytes(dx::FOOTNOTES_PART);
    if (!bytes) return;
    // An empty result means that no paragraph changed; put is then skipped and the package keeps
    // the part it has.
    if (std::optional<std::string> part = formatted_footnotes(*bytes, *required, s.look())) {
      s.package.put(dx::FOOTNOTES_PART, std::move(*part));
    }
  } catch (const std::exception& e) {
    // A footnotes part that cannot be read or formatted is copied as it is.
    (void)base::input_failure(e, s.notices);
  }
}

void format_structural_pages(FixState& s) {
  const thesis::ThesisRoles& roles = s.roles();
  const thesis::FormatPlan& formats = s.plan->formats();
  // A pass of its own ahead of the formatting loop, so every keywords note stands before the title
  // and page records in s.changes.
  if (s.add_comments && profile::has_requirements(s.profile)) {
    for (std::size_t i = 0; i < s.paras().size(); ++i) {
      if (s.facts()[i].in_table) continue;
      const std::string_view t = base::strip(s.facts()[i].text);
      if (!t.empty() && thesis::is_keywords_line(t)) {
        s.changes.push_back(note_record(kind::KEYWORDS_NOTE, s.paras()[i]));
      }
    }
  }
  for (std::size_t i = 0; i < s.paras().size(); ++i) {
    const thesis::Formatting* f = formats.at(i);
    // A null entry means the plan formats nothing at this index, so it must be tested before the
    // treatment is read.
    if (f == nullptr) continue;
    if (f->treatment == thesis::Treatment::title) {
      format_planned(s, i);
      // Comes after format_planned, so the note follows whatever that call recorded for the title;
      // add_comments is not consulted here.
      if (roles.paragraphs[i].category == profile::category::APPENDIX) {
        s.changes.push_back(note_record(kind::APPENDIX_NOTE, s.paras()[i]));
      }
    } else if (f->treatment == thesis::Treatment::page) {
      format_planned(s, i);
    }
  }
}

void fix_captions_notes_and_structure(FixState& s) {
  format_captions_and_notes(s);
  format_footnotes(s);
  format_structural_pages(s);
}

}  // namespace dvn::headings_fix
