// The values that the stages of one fix run share. The set-up (fix_setup)
// makes them, the later stages read them and add to `changes`, and the
// output stage (fix_output) writes the package and the result from them.
// Nothing outlives the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/node_set.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/headings_fix/regions.hpp"
#include "dvn/core/headings_fix/style_chain.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/heading_plan.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "dvn/core/thesis/style_defs.hpp"

namespace dvn::headings_fix {

struct FixState {
  std::filesystem::path src;
  std::filesystem::path dst;
  // The normalised profile (fix_profile); the empty map without one.
  profile::FormatProfile profile;
  bool add_comments = true;
  // The base of the comment authors whose comments count as the tool's
  // own; the default author when unset.
  std::optional<std::string> author;

  // The source package, only read; its main-part tree `root` (the
  // w:document) is the one tree that every stage edits, and the package
  // writes it out at the end.
  docxutils::Package package;
  pugi::xml_node root{};

  // Heading style ids, template or generic mode, display names and the
  // template's name.
  thesis::HeadingPlan headings{};
  // The template's heading style definitions for the styles part, in the
  // order of headingStyles; empty in generic mode.
  thesis::StyleDefs need_defs{};
  // What the styles of the corrected copy give a paragraph and its runs:
  // the thesis's styles part with need_defs in place of its own (the empty
  // chain when the part is damaged). The writers and their needs-fix tests
  // read it.
  StyleChain chain{};

  // Every change made, in the order made.
  std::vector<ChangeRecord> changes{};
  std::int64_t skipped_residue = 0;
  std::int64_t already_ok = 0;

  // Every w:p of the tree in document order (the paragraph index is the
  // position here), and the regions: first chapter, reference heading,
  // table paragraphs, caption targets, the thesis's style map (empty when
  // its styles part is damaged) and heading_sids.
  std::vector<pugi::xml_node> paras_list{};
  // What the set-up read of each of paras_list (its text, style, fields,
  // pictures), and the role of each as the fix reads them. No stage before
  // the reference list changes a paragraph's text, style id or field
  // instructions, except the heading and body loop, which restyles the
  // paragraph it is looking at only after reading it; later stages read
  // the tree.
  std::vector<docxutils::ParagraphScan> facts{};
  thesis::ThesisRoles roles{};
  // The list label of each of paras_list, as Word showed them before any
  // stage changed the document.
  docxutils::ListLabels list_labels{};
  Regions regions{};
  // The body requirement; never empty.
  profile::LevelSpec body_spec{};
  // Short small-print paragraphs next to tables and pictures.
  docxutils::NodeSet suspected_small{};

  // The requirement under `key` of the profile's levels, else under
  // `cat_key` of its spec.cats, else the empty map (as they stand now):
  // ("1", "h1") to ("3", "h3") for headings, ("body", "body") for body text.
  profile::LevelSpec lvl_spec(std::string_view key, std::string_view cat_key) const {
    return profile.requirement(key, cat_key);
  }
  // The profile is the manual form's (profile::is_manual_profile).
  bool manual_form() const noexcept { return profile::is_manual_profile(profile.json()); }
  // The ids of need_defs: the styles that count as existing when a heading
  // style is resolved against the thesis's styles (resolve_heading_style),
  // since the run is about to add them.
  thesis::StyleIds injected_ids() const;
  // The styles that the heading records of `changes` applied (their new
  // style ids).
  thesis::StyleIds applied_heading_styles() const;
};

}  // namespace dvn::headings_fix
