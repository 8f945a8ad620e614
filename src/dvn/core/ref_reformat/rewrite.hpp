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

// Re-sets the reference list of `package` and writes the result to `dst`.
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
// there are none), in document order. The main part is always written anew;
// the comments part and its registration only when a comment is added;
// every other part is copied as it is. Package::save writes `dst` stamped
// `now` (atomically, never over the source). The edits stay in the
// package's trees.
//
// Returns the plans, one per entry. Throws std::invalid_argument (nothing
// written) when `results` and `refs` differ in number or an entry names a
// paragraph that the main part lacks; what Package throws for a damaged
// part (ZipError, XmlError) and what save() throws.
std::vector<EntryPlan> replace_in_docx(docxutils::Package& package,
                                       const std::filesystem::path& dst,
                                       const std::vector<RefEntry>& refs,
                                       const std::vector<RefResult>& results, std::time_t now);

}  // namespace dvn::ref_reformat
