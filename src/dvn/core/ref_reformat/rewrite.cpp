/*
 * Puts the new entry texts and their comments into the package's trees, in two passes. The first
 * plans every entry on the untouched paragraphs; the second rewrites paragraphs and gathers the
 * comments, which are anchored last. A journal covers the whole second pass, so a failure undoes
 * rewrites and comments together. Saving is a separate step after that.
 */
#include "dvn/core/ref_reformat/rewrite.hpp"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "dvn/core/docxutils/comment_style.hpp"
#include "dvn/core/docxutils/comments.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/ref_reformat/para_text.hpp"

namespace dvn::ref_reformat {
namespace {

using docxutils::WR;

// The w:p elements of one entry: its numbered paragraph first, then its
// continuation paragraphs.
std::vector<pugi::xml_node> entry_paragraphs(const RefEntry& entry,
                                             const std::vector<pugi::xml_node>& paragraphs) {
  std::vector<pugi::xml_node> out;
  // An index outside the main part is refused here, during planning, so entries that do not belong
  // to this tree fail before any paragraph has changed.
  const auto take = [&](std::size_t index) {
    if (index >= paragraphs.size()) {
      throw std::invalid_argument("replace_in_docx: entry [" + entry.num + "] names paragraph " +
                                  std::to_string(index) + " of a main part with " +
                                  std::to_string(paragraphs.size()));
    }
    out.push_back(paragraphs[index]);
  };
  take(entry.para_index);
  for (const std::size_t index : entry.continuation_indices) take(index);
  return out;
}

}  // namespace

std::vector<EntryPlan> apply_refs(docxutils::Package& package, const std::vector<RefEntry>& refs,
                                  const std::vector<RefResult>& results, std::time_t now) {
  if (refs.size() != results.size()) {
    throw std::invalid_argument("replace_in_docx: " + std::to_string(results.size()) +
                                " results for " + std::to_string(refs.size()) + " entries");
  }
  (void)package.document();  // throws when there is no main part
  const pugi::xml_node root = package.edit(docxutils::DOCUMENT_PART)->root();
  // These are handles into the live tree, not copies: an edit made through one changes the
  // document. Their position in this vector is what the entries' paragraph indices refer to.
  const std::vector<pugi::xml_node> paragraphs = docxutils::descendants(root, WR + "p");

  // Every entry is planned on the source's paragraphs, before any edit.
  std::vector<std::vector<pugi::xml_node>> entries;
  std::vector<EntryPlan> plans;
  entries.reserve(refs.size());
  plans.reserve(refs.size());
  for (std::size_t i = 0; i < refs.size(); ++i) {
    entries.push_back(entry_paragraphs(refs[i], paragraphs));
    // Only the direct neighbours are compared, so entries of one paragraph must stand next to each
    // other in `refs`. With paragraph indices 7, 7, 9 the first two are shared and the third is
    // not.
    const bool shared = (i > 0 && refs[i - 1].para_index == refs[i].para_index) ||
                        (i + 1 < refs.size() && refs[i + 1].para_index == refs[i].para_index);
    plans.push_back(plan_entry(entries.back(), results[i], shared));
  }

  // A comment that a run before this one left on the entry is not written
  // again: only entries that are not rewritten keep theirs.
  docxutils::CommentTexts existing;
  // There may be no comments part yet; `existing` then stays empty.
  if (const docxutils::XmlDocument* part = package.comments()) {
    existing = docxutils::comment_texts(part->root());
  }
  // Comments are collected before any is written, so that the comments part is created only when
  // there is something to put in it.
  std::vector<std::pair<pugi::xml_node, std::string>> pending;  // (paragraph, comment)
  const auto add = [&](pugi::xml_node paragraph, std::string text) {
    if (!docxutils::has_anchored_comment(paragraph, existing, text)) {
      pending.emplace_back(paragraph, std::move(text));
    }
  };
  // Every paragraph that the edits change is kept first, so that a failure
  // part way puts the entries and the comments back as they were.
  docxutils::EditJournal journal;
  try {
    // It starts as a null node, which equals no real paragraph, so the first shared paragraph is
    // asked. Remembering one paragraph is enough as long as entries that share it are adjacent.
    pugi::xml_node split_asked;  // the last paragraph that was asked to be split
    for (std::size_t i = 0; i < refs.size(); ++i) {
      const pugi::xml_node numbered = entries[i].front();
      if (plans[i].action == EntryAction::rewrite) {
        // The paragraph must be kept before its text is set; kept afterwards, the journal would
        // restore the new text.
        journal.keep(numbered);
        set_para_text(numbered, results[i].new_text);
      }
      if (plans[i].reason == CommentReason::several_entries && numbered != split_asked) {
        add(numbered, std::string(SPLIT_NOTE));
        split_asked = numbered;
      }
      if (std::optional<std::string> text = comment_text(plans[i], results[i])) {
        add(numbered, std::move(*text));
      }
    }

    if (!pending.empty()) {
      // The ids are worked out from the comments present before this run adds its own.
      docxutils::NewCommentIds ids(package.comments());
      const pugi::xml_node comments = package.add_part(docxutils::COMMENTS_KIND).root();
      journal.keep_tail(comments);
      const docxutils::CommentDate date(now);
      const std::string style = docxutils::comment_reference_style(package).value_or(std::string());
      for (const auto& [paragraph, text] : pending) {
        // A paragraph can arrive here a second time, after its rewrite or with an earlier comment,
        // so restoring has to lead back to its first kept state.
        journal.keep(paragraph);
        docxutils::add_comment_marker(paragraph, ids.next(), text, comments, COMMENT_AUTHOR,
                                      COMMENT_INITIALS, date, style);
      }
    }
  } catch (...) {
    journal.restore();
    throw;
  }
  return plans;
}

std::vector<EntryPlan> replace_in_docx(docxutils::Package& package,
                                       const std::filesystem::path& dst,
                                       const std::vector<RefEntry>& refs,
                                       const std::vector<RefResult>& results, std::time_t now) {
  // The edits come first, so when they throw nothing is written to `dst`. When the save throws,
  // nothing here undoes the edits: the journal ended with apply_refs.
  std::vector<EntryPlan> plans = apply_refs(package, refs, results, now);
  package.save(dst, now);
  return plans;
}

ReferenceReset reset_references(docxutils::Package& package, std::time_t now) {
  ReferenceReset reset;
  reset.list = read_refs(package);
  // Returning here keeps apply_refs from opening the main part for editing, which would count it
  // as changed although there is nothing to set.
  if (reset.list.entries.empty()) return reset;
  reset.results = reformat(reset.list.entries);
  reset.plans = apply_refs(package, reset.list.entries, reset.results, now);
  return reset;
}

}  // namespace dvn::ref_reformat
