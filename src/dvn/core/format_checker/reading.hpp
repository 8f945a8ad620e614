// What the diagnosis reads of a thesis once, for all of its checks: the
// paragraph records (their text and the formatting they state themselves)
// and the plan of the fix over the same document (thesis::FixPlan): what
// the scan found of each paragraph, its role as the fix reads it, the
// requirements, and what the fix will change. The checks take body text,
// headings, captions and the reference list from these roles, so that
// they look at what the fix formats and leave alone what it leaves:
// contents lines, display equation lines, text-box content, small print
// next to tables and pictures.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/fix_plan.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_checker {

struct ThesisReading {
  // The package read, where the reading opened it itself.
  std::unique_ptr<docxutils::Package> package;
  // One record per paragraph of the main part, in document order, with
  // its list label.
  std::vector<docxutils::ParagraphRecord> paras;
  // The profile as the fix reads it (profile::run_profile).
  profile::FormatProfile profile;
  // What the fix will do, and all it reads to decide it (same indexes).
  std::unique_ptr<thesis::FixPlan> plan;

  // What the scan found of each paragraph.
  const std::vector<docxutils::ParagraphScan>& facts() const noexcept { return plan->scan().facts; }
  // The roles of the paragraphs as the fix reads them.
  const thesis::ThesisRoles& roles() const noexcept { return plan->roles(); }
};

// The reading of the main part of `package`, for `profile` (null or an
// empty map: the general rules; its headingStyles in either form), as the
// fix reads it. Reads only; the package must outlive the reading.
// Failures of the readers (docxutils::DocumentTooLarge among them, and
// profile::ProfileError for a profile the fix would refuse) reach the
// caller.
ThesisReading read_thesis(const docxutils::Package& package, const base::Json& profile = nullptr);

// The same of the .docx at `path`, which the reading opens and keeps.
ThesisReading read_thesis(const std::filesystem::path& path, const base::Json& profile = nullptr);

}  // namespace dvn::format_checker
