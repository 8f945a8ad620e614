/*
 * Walks the paragraphs by index for the reference list and what follows it, then corrects the
 * section margins. The plan decides which paragraphs are touched: at(j) for the list itself,
 * after_references(j) for those behind it, with the same j indexing s.paras() and s.facts(). The
 * steps append to s.changes as they run, so the order of the calls is the order of the records.
 */
#include "dvn/core/headings_fix/fix_references.hpp"

#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/soft_fail.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/margins.hpp"
#include "dvn/core/headings_fix/planned_format.hpp"
#include "dvn/core/profile/run_profile.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;

// Formats the reference heading and the entries as the plan gives them.
void format_reference_list(FixState& s) {
  const thesis::FormatPlan& formats = s.plan->formats();
  for (std::size_t j = 0; j < s.paras().size(); ++j) {
    const thesis::Formatting* f = formats.at(j);
    if (f != nullptr && (f->treatment == thesis::Treatment::reference_heading ||
                         f->treatment == thesis::Treatment::reference_entry)) {
      format_planned(s, j);
    }
  }
}

// Removes the hanging indents that the paragraphs after the reference
// list state themselves (thesis::hangs_by_itself), where the plan formats
// nothing else.
void clean_up_hanging_indents(FixState& s) {
  const thesis::FormatPlan& formats = s.plan->formats();
  for (std::size_t j = 0; j < s.paras().size(); ++j) {
    if (!formats.after_references(j)) continue;
    const pugi::xml_node p = s.paras()[j];
    if (!thesis::hangs_by_itself(p, s.facts()[j])) continue;
    // The whole w:ind goes, so a left or right indent stated in the same element is dropped
    // together with the hanging one.
    dx::remove(dx::child(dx::child(p, WR + "pPr"), WR + "ind"));
    s.changes.push_back(hanging_cleanup_record(p));
  }
}

void fix_margins(FixState& s) {
  // Gathered apart from s.changes, so that a throw halfway through the loop leaves no partial set
  // of margin records behind.
  std::vector<ChangeRecord> records;
  try {
    for (const MarginChange& change : fix_sect_margins(s.root, s.profile).entries) {
      records.push_back(margin_record(change));
    }
  } catch (const std::exception& e) {
    // The skipped-step notice is added here only when input_failure returns true; in both cases
    // the return below keeps s.changes as it was.
    if (base::input_failure(e, s.notices, MARGINS_SKIPPED)) {
      s.notices.push_back(base::skipped_step(MARGINS_SKIPPED, MARGINS_LEFT, e));
    }
    return;
  }
  for (ChangeRecord& r : records) s.changes.push_back(std::move(r));
}

}  // namespace

void fix_references_and_margins(FixState& s) {
  format_reference_list(s);
  clean_up_hanging_indents(s);
  if (profile::has_requirements(s.profile)) fix_margins(s);
}

}  // namespace dvn::headings_fix
