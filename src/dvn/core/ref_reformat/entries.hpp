// Finding the numbered entries of a thesis's reference list among its
// paragraph records.
//
// The list is the one that thesis::find_reference_list finds (its heading a
// whole reference title, up to the next structural title or heading), the
// same that the fix formats. Inside it, a line that begins with "[n]", or
// a paragraph whose list numbering shows a number label, opens an entry;
// any other text continues the entry before it. A line break or a tab
// counts as a blank, and a paragraph may hold several entries, one per
// line. Entries keep their own numbers: nothing is re-counted.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"

namespace dvn::ref_reformat {

// One entry as found in the document.
struct RefEntry {
  // The value of the digits of the entry's number mark, as ASCII digits
  // without leading zeros and of any length: "[07]" gives "7", "[１２]"
  // gives "12".
  std::string num;
  // The text after the number mark, trimmed; the trimmed text of each
  // continuation line or paragraph follows, after one blank.
  std::string raw;
  // The index in the records of the paragraph that holds the number mark.
  std::size_t para_index = 0;
  // The indices of the continuation paragraphs whose text `raw` holds, in
  // order; empty for an entry of one paragraph.
  std::vector<std::size_t> continuation_indices;
  // The label that the paragraph's list numbering shows ("[1]", "1.",
  // "(1)", "（1）"), which numbers the entry in place of a typed mark; empty
  // for an entry whose text begins with its "[n]".
  std::string label{};

  friend bool operator==(const RefEntry&, const RefEntry&) = default;
};

// What the reading takes of a paragraph besides its record, by the
// paragraph's index; a paragraph without one is read by its record alone.
struct ParagraphExtra {
  // The paragraph's text in its lines, split where a line break (w:br,
  // w:cr) stands, its tabs read as blanks; empty: the record's text is its
  // one line.
  std::vector<std::string> lines;
};

// The reference list as the reading found it.
struct RefList {
  // Whether the thesis has a reference heading at all.
  bool heading_found = false;
  std::vector<RefEntry> entries;
};

// The reference list of `paras` (the records of one document, of which
// `text`, `style`, `in_table` and `list_label` are read; `styles` is its
// style map, which tells contents lines and heading styles), in document
// order, and `extras`, which is empty or holds one element per record.
// Each paragraph of the list (thesis::paragraph_roles, Variant::refs)
// outside tables is read in turn:
//  * a paragraph whose list label numbers an entry
//    (thesis::entry_label_number) opens an entry with that number and its
//    whole first line as its text;
//  * within a paragraph, each line whose trimmed text begins with
//    "[digits]" opens an entry;
//  * any other non-empty line continues the last entry, or is passed over
//    before the first one.
// Never throws on any records.
RefList read_refs(const std::vector<docxutils::ParagraphRecord>& paras,
                  const docxutils::StyleMap& styles, std::span<const ParagraphExtra> extras = {});

// The entries of read_refs().
std::vector<RefEntry> extract_refs(const std::vector<docxutils::ParagraphRecord>& paras,
                                   const docxutils::StyleMap& styles,
                                   std::span<const ParagraphExtra> extras = {});

// The lines of the w:p `paragraph` as ParagraphExtra::lines has them: the
// text of its w:t elements, a blank for each w:tab of a run, a new line at
// each w:br and w:cr of a run (a page or column break too).
std::vector<std::string> paragraph_lines(pugi::xml_node paragraph);

// The reference list of the main part of `package`, read with its style
// map, the list labels of its paragraphs (docxutils::ListLabels of its
// numbering and styles parts) and the lines of its paragraphs. Throws what
// Package::document() and Package::styles() throw.
RefList read_refs(const docxutils::Package& package);
std::vector<RefEntry> extract_refs(const docxutils::Package& package);

}  // namespace dvn::ref_reformat
