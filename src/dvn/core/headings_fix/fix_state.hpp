// The values that the stages of one fix run share. The set-up (fix_setup)
// makes them, the later stages read them and add to `changes`, and the
// output stage (fix_output) writes the package and the result from them.
// Nothing outlives the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/soft_fail.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/node_set.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/fix_plan.hpp"
#include "dvn/core/thesis/heading_plan.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "dvn/core/thesis/style_defs.hpp"

namespace dvn::headings_fix {

struct FixState {
  // The normalised profile (fix_profile); the empty map without one.
  profile::FormatProfile profile;
  bool add_comments = true;
  // The base of the comment authors whose comments count as the tool's
  // own; the default author when unset.
  std::optional<std::string> author;

  // The thesis's package, its source file only read; its main-part tree
  // `root` (the w:document) is the one tree that every stage edits, and
  // the package holds the corrected thesis at the end.
  docxutils::Package package;
  pugi::xml_node root{};

  // What the fix does, worked out from the tree and the profile before any
  // stage changes the tree (thesis::FixPlan): the roles, the
  // requirements, the heading styles and the definitions copied in, what
  // every paragraph shows with the styles of the corrected copy, and
  // which paragraphs each pass changes. It reads the package's parts, so
  // it is declared after the package and goes before it.
  std::unique_ptr<thesis::FixPlan> plan;

  // Every change made, in the order made.
  std::vector<ChangeRecord> changes{};
  // The paragraphs the writers could not bring to their requirement: the
  // user must see to them.
  std::vector<format_checker::Issue> unresolved{};
  std::int64_t skipped_residue = 0;
  std::int64_t already_ok = 0;
  // What the stages say beside their changes: the optional steps they
  // skipped, in the order met.
  base::Notices notices{};

  const thesis::HeadingPlan& headings() const noexcept { return plan->headings(); }
  const thesis::ThesisRoles& roles() const noexcept { return plan->roles(); }
  const docxutils::Look& look() const noexcept { return plan->look(); }
  // Every w:p of the tree in document order (the paragraph index is the
  // position here), and what the set-up read of each (its text, style,
  // fields, pictures, list label) before any stage changed it.
  const std::vector<pugi::xml_node>& paras() const noexcept { return plan->scan().paras; }
  const std::vector<docxutils::ParagraphScan>& facts() const noexcept { return plan->scan().facts; }
  // The thesis's own styles (empty when its styles part is damaged).
  const docxutils::StyleMap& styles() const noexcept { return plan->thesis_styles(); }

  // The profile is the manual form's (profile::is_manual_profile).
  bool manual_form() const noexcept { return profile::is_manual_profile(profile.json()); }
  // The styles that the heading records of `changes` applied (their new
  // style ids).
  thesis::StyleIds applied_heading_styles() const;
};

}  // namespace dvn::headings_fix
