/*
 * Walks the paragraphs once by index, the index that also selects a paragraph's role, planned
 * format and small-print flag, and either passes a paragraph by, records a question about it or
 * hands it to format_planned.
 */
#include "dvn/core/headings_fix/fix_paragraphs.hpp"

#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/planned_format.hpp"
#include "dvn/core/thesis/small_print.hpp"

namespace dvn::headings_fix {

void fix_paragraphs(FixState& s) {
  const thesis::ThesisRoles& roles = s.roles();
  const thesis::FormatPlan& formats = s.plan->formats();
  const std::vector<bool>& small = s.plan->small_print();
  const std::optional<profile::HalfPoints> body_size = s.plan->requirements().body().size;
  for (std::size_t i = 0; i < s.paras().size(); ++i) {
    const thesis::ParagraphRole& role = roles.paragraphs[i];
    // Tested before residue, so a paragraph with the table_cell role never adds to
    // skipped_residue.
    if (role.role == thesis::Role::table_cell) continue;
    if (role.residue) {
      ++s.skipped_residue;
      continue;
    }
    const thesis::Formatting* f = formats.at(i);
    if (f == nullptr) {
      // Small print next to a table or picture keeps its size: the user
      // is asked to look at it.
      if (i < small.size() && small[i] && thesis::is_prose(role.role) && roles.body_prose(i)) {
        const pugi::xml_node p = s.paras()[i];
        // A body size the requirements leave unset is passed as 0.
        s.changes.push_back(suspected_caption_record(p, thesis::explicit_font_size(p),
                                                     body_size ? body_size->value() : 0));
      }
      continue;
    }
    // A paragraph planned with another treatment passes through here unchanged and without a
    // record.
    if (f->treatment == thesis::Treatment::heading || f->treatment == thesis::Treatment::body) {
      format_planned(s, i);
    }
  }
}

}  // namespace dvn::headings_fix
