// Writing the re-rendered reference entries into a new copy of the
// document, with a Word comment on every entry whose text was or should be
// changed. The source package is only read.
#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/ref_reformat/entries.hpp"
#include "dvn/core/ref_reformat/plan.hpp"
#include "dvn/core/ref_reformat/reformat.hpp"

namespace dvn::ref_reformat {

// Author and initials of the comments on the entries.
inline constexpr std::string_view COMMENT_AUTHOR = docxutils::HINT_COMMENT_AUTHOR;
inline constexpr std::string_view COMMENT_INITIALS = docxutils::HINT_COMMENT_INITIALS;

// Re-sets the reference list of `package` in its trees and writes the
// result to `dst` (apply_refs, then Package::save stamped `now`:
// atomically, never over the source). Returns the plans; throws what
// apply_refs and save() throw.
std::vector<EntryPlan> replace_in_docx(docxutils::Package& package,
                                       const std::filesystem::path& dst,
                                       const std::vector<RefEntry>& refs,
                                       const std::vector<RefResult>& results, std::time_t now);

// Re-sets the reference list of `package` in its trees, as one unit.
//
// `refs` are the entries that extract_refs() found in the records of the
// package's main part as it stands (their paragraph indices count the w:p
// elements of that tree in document order), `results` their reformat()
// results, in the same order. Each entry is planned (plan_entry() on its
// numbered paragraph and its continuation paragraphs, shared when the entry
// before or after it names the same numbered paragraph): a rewrite gives
// its numbered paragraph the new text (set_para_text()); a paragraph that
// holds several changed entries gets SPLIT_NOTE once, before their
// suggestions; every entry with a
// comment_text() gets that comment anchored on its numbered paragraph
// (unless a comment of that very text is anchored there already, as after
// an earlier run on this file),
// author COMMENT_AUTHOR, initials COMMENT_INITIALS, dated `now`, with ids
// that follow the largest numeric id of the comments already there (0 when
// there are none), in document order. The main part counts as changed;
// the comments part and its registration only when a comment is added;
// every other part stays as it is.
//
// Returns the plans, one per entry. Throws std::invalid_argument when
// `results` and `refs` differ in number or an entry names a paragraph that
// the main part lacks, and what Package throws for a damaged part
// (ZipError, XmlError) and what the edits throw; a failure leaves the main
// part's tree and the comments as they were (a comments part that had to
// be created for the comments stays, empty).
std::vector<EntryPlan> apply_refs(docxutils::Package& package, const std::vector<RefEntry>& refs,
                                  const std::vector<RefResult>& results, std::time_t now);

// The reference list of a package re-set in memory (reset_references): the
// list read, and for its entries their results and plans (all empty when
// the list has no entries).
struct ReferenceReset {
  RefList list;
  std::vector<RefResult> results;
  std::vector<EntryPlan> plans;
};

// Reads the reference list of `package` as it stands (read_refs) and,
// when it has entries, re-sets them in the package's trees (reformat,
// apply_refs). Throws what those throw; a failure leaves the trees as
// apply_refs says.
ReferenceReset reset_references(docxutils::Package& package, std::time_t now);

}  // namespace dvn::ref_reformat
