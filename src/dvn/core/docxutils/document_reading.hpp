// The reading of a main part in one walk of its tree: the paragraph
// records (records.hpp), the document scan (document_scan.hpp) and the
// list labels of both (list_labels.hpp), which every reader of a thesis
// takes from here rather than walking the tree again for its part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/records.hpp"

namespace dvn::docxutils {

class Package;

// What a reading builds besides the scan: the fix reads the scan alone
// and is spared the records' text; a reader of the records that needs only
// the paragraphs' elements and labels is spared the scan's texts.
enum class Records : unsigned char {
  without,
  with,
  // The records, and a scan whose facts hold no text (their text,
  // own_text and after_tab left empty).
  with_bare_scan,
};

struct DocumentReading {
  // paragraphs() of the root: the i-th record and the scan's i-th
  // paragraph are the same w:p. Empty when built without records.
  std::vector<ParagraphRecord> records;
  // scan_document() of the root.
  DocumentScan scan;
  // The labels of the scan's paragraphs, set on the records and on the
  // scan's facts (set_list_labels); none for a reading without a package.
  ListLabels labels;
};

// The records and the scan of the tree below `root` (a w:document), in one
// walk that visits each element once; no labels. Throws DocumentTooLarge
// when the records would hold more than `max_text` bytes of text.
DocumentReading read_document(pugi::xml_node root, Records records = Records::with,
                              std::size_t max_text = MAX_PARAGRAPH_TEXT);

// The same for the main part `root` of `package`, with the list labels from
// the package's numbering and styles.
DocumentReading read_document(const Package& package, pugi::xml_node root,
                              Records records = Records::with,
                              std::size_t max_text = MAX_PARAGRAPH_TEXT);

// How many elements the walks of the reading (read_document, paragraphs,
// scan_document) have visited in this process, for the tests and
// benchmarks that hold the reading linear in the tree. Safe from any thread.
std::uint64_t reading_visits() noexcept;

}  // namespace dvn::docxutils
