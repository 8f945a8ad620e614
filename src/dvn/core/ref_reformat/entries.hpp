// Finding the numbered entries of a thesis's reference list among its
// paragraph records.
//
// The list starts after the reference heading (thesis::find_ref_start:
// the first reference heading that is no contents line, so that a contents
// entry "参考文献 45" before the body does not take its place) and ends at
// the first table paragraph, heading-styled paragraph or short title of a
// following section (致谢, 附录, ...). Inside it, a paragraph that begins
// with "[n]" opens an entry and any other text continues the entry before
// it. Entries keep their own numbers: nothing is re-counted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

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
  // continuation paragraph follows, after one blank.
  std::string raw;
  // The index in the records of the paragraph that holds the number mark.
  std::size_t para_index = 0;
  // The indices of the continuation paragraphs whose text `raw` holds, in
  // order; empty for an entry of one paragraph.
  std::vector<std::size_t> continuation_indices;

  friend bool operator==(const RefEntry&, const RefEntry&) = default;
};

// The entries of the reference list of `paras` (the records of one
// document, of which `text`, `style` and `in_table` are read; `styles` is
// its style map, which tells contents lines), in document order. After the
// heading, each record is looked at in turn:
//  * a table paragraph, a paragraph whose style id holds "标题" and a digit
//    (标题1, 标题 2), or a paragraph of at most 24 characters (white space
//    not counted) that reads as the title of another section ends the list;
//  * an empty paragraph is passed over;
//  * "[digits]" at the start of the trimmed text opens an entry;
//  * any other text continues the last entry, or is passed over before the
//    first one.
// Empty when there is no reference heading or no numbered line after it.
// Never throws on any records.
std::vector<RefEntry> extract_refs(const std::vector<docxutils::ParagraphRecord>& paras,
                                   const docxutils::StyleMap& styles);

// The entries of the main part of `package`, read with its style map.
// Throws what Package::document() and Package::styles() throw.
std::vector<RefEntry> extract_refs(const docxutils::Package& package);

}  // namespace dvn::ref_reformat
