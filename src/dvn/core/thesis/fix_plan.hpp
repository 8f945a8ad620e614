// What the fix will do to a thesis, worked out once from the document and
// the profile: for the fix, which does it, and for the check, which names
// every paragraph it will change before it runs.
//
// Both read the thesis alike here: its paragraphs and their roles (the
// fix's reading), their list labels, the requirements of the profile
// (typed, with the general rules where it states none), the heading
// styles the fix gives each level, the style definitions it copies into
// the thesis, and so what every paragraph shows in the corrected copy's
// styles (docxutils::Look); then which paragraphs the fix formats and by
// which requirement (FormatPlan), whose list labels become text and where
// punctuation converts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/document_reading.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/thesis/format_plan.hpp"
#include "dvn/core/thesis/heading_plan.hpp"
#include "dvn/core/thesis/kept_numbering.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "dvn/core/thesis/style_defs.hpp"

namespace dvn::thesis {

// The general rules, as typed requirements: the body and the headings.
profile::GeneralRules general_rules();

class FixPlan {
 public:
  // The plan for the main part `root` (a w:document: the package's own
  // tree, or the copy the fix edits) of `package` against `profile`
  // (normalised as the fix normalises it; the empty map: the general
  // rules). A heading style definition of the profile that cannot be used
  // is a notice added to `notices` (STYLE_DEFS_SKIPPED) and left out.
  // Reads only.
  // Throws what the readers throw for a document they cannot read
  // (docxutils::DocumentTooLarge), and profile::ProfileError for a
  // headingStyles key that is no whole number.
  FixPlan(const docxutils::Package& package, pugi::xml_node root,
          const profile::FormatProfile& profile, base::Notices& notices);
  // The same from the reading of `root` that the caller made
  // (docxutils::read_document with the package): its scan and labels,
  // so that the tree is not walked again. Its records are not kept.
  FixPlan(const docxutils::Package& package, pugi::xml_node root,
          docxutils::DocumentReading reading, const profile::FormatProfile& profile,
          base::Notices& notices);
  FixPlan(const FixPlan&) = delete;
  FixPlan& operator=(const FixPlan&) = delete;

  const profile::Requirements& requirements() const noexcept { return requirements_; }
  const HeadingPlan& headings() const noexcept { return headings_; }
  // The school's definitions, prepared (prepare_style_defs), and every
  // definition the fix copies into the thesis: those and the built-in
  // heading styles that the thesis lacks for the headings it styles.
  const StyleDefs& school_defs() const noexcept { return school_defs_; }
  const StyleDefs& defs() const noexcept { return defs_; }
  // The thesis's own styles, and the ids the profile names as the school's
  // heading styles.
  const docxutils::StyleMap& thesis_styles() const noexcept { return thesis_styles_; }
  // What the paragraphs show with the styles of the corrected copy.
  const docxutils::Look& look() const noexcept { return look_; }

  const docxutils::DocumentScan& scan() const noexcept { return scan_; }
  docxutils::DocumentScan& scan() noexcept { return scan_; }
  const docxutils::ListLabels& labels() const noexcept { return labels_; }
  const ThesisRoles& roles() const noexcept { return roles_; }
  const std::vector<bool>& small_print() const noexcept { return small_print_; }
  // The body's text, as the passes over it take it (body_text_flags).
  const std::vector<bool>& body_text() const noexcept { return body_text_; }

  const FormatPlan& formats() const noexcept { return formats_; }
  // The label the numbering pass writes as text before paragraph `i`.
  const std::optional<docxutils::ListLabel>& label_as_text(std::size_t i) const {
    return labels_as_text_.at(i);
  }
  // What paragraph `i` must state for the number it shows to stay once
  // the fix gives it its new style (kept_numbering): nullopt where it
  // keeps no style, or shows the same list either way.
  const std::optional<KeptNumbering>& kept_numbering(std::size_t i) const {
    return kept_numbering_.at(i);
  }
  // A heading whose outline level the restyle moves: the level it showed
  // and the other one its new style gives it (each 1 to 9); nullopt for
  // every other paragraph (a new style without an outline level is the
  // outline check's to name).
  const std::optional<std::pair<int, int>>& moved_level(std::size_t i) const {
    return moved_level_.at(i);
  }
  // Whether paragraph `i`, which the fix does not format, shows otherwise
  // because its own style takes the school's definition (a sentence left
  // in the thesis's heading 2 when the school's heading 2 replaces it).
  bool shows_redefined_style(std::size_t i) const noexcept {
    return i < redefined_unformatted_.size() && redefined_unformatted_[i];
  }
  // The marks the punctuation pass converts in paragraph `i`, its label
  // written as text (the label's own marks among them): none in a heading.
  std::size_t punctuation(std::size_t i) const noexcept {
    return i < punctuation_.size() ? punctuation_[i] : 0;
  }
  // What paragraph `i` shows with the styles of the corrected copy once
  // the passes over the body's text have changed it (its list label
  // written as text, then its marks converted: worked on a copy), in its own
  // paragraph style (`style` nullopt) or in `style` (the empty text:
  // none, the numbering it keeps written: kept_numbering), as the fix
  // formats it. The shown paragraph names paragraph `i`
  // and no run.
  docxutils::ShownParagraph shown_after_passes(std::size_t i,
                                               std::optional<std::string_view> style = {}) const;

 private:
  profile::Requirements requirements_;
  HeadingPlan headings_;
  StyleDefs school_defs_;
  StyleDefs defs_;
  docxutils::StyleMap thesis_styles_;
  docxutils::Look look_;
  docxutils::DocumentScan scan_;
  docxutils::ListLabels labels_;
  ThesisRoles roles_;
  std::vector<bool> small_print_;
  std::vector<bool> body_text_;
  // The heading requirements of the levels whose school definitions
  // declare what the profile leaves unstated.
  std::array<std::optional<profile::Requirement>, 3> declared_;
  FormatPlan formats_;
  std::vector<std::optional<docxutils::ListLabel>> labels_as_text_;
  std::vector<std::optional<KeptNumbering>> kept_numbering_;
  std::vector<std::optional<std::pair<int, int>>> moved_level_;
  std::vector<bool> redefined_unformatted_;
  std::vector<std::size_t> punctuation_;
};

}  // namespace dvn::thesis
