// The parts of the one walk that reads a main part (document_reading.hpp):
// the paragraph records and the document scan, each fed the elements of
// the same walk in document order. Internal to the docxutils layer.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/records.hpp"

namespace dvn::docxutils::detail {

// The records of paragraphs(): `enter` and `leave` of every element below
// the root, then `finish` once. `leave` throws DocumentTooLarge when the
// records would hold more than `max_text` bytes of text.
class RecordsBuilder {
 public:
  explicit RecordsBuilder(std::size_t max_text);
  ~RecordsBuilder();
  RecordsBuilder(const RecordsBuilder&) = delete;
  RecordsBuilder& operator=(const RecordsBuilder&) = delete;

  void enter(pugi::xml_node el);
  void leave(pugi::xml_node el);
  std::vector<ParagraphRecord> finish();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// The scan of scan_document() below `root`: `enter` of every element
// below it with its depth (0 for the root's children), then `finish` once.
// Without `texts`, the facts' text, own_text and after_tab stay empty.
class ScanBuilder {
 public:
  explicit ScanBuilder(pugi::xml_node root, bool texts = true);
  ~ScanBuilder();
  ScanBuilder(const ScanBuilder&) = delete;
  ScanBuilder& operator=(const ScanBuilder&) = delete;

  void enter(pugi::xml_node el, int depth);
  DocumentScan finish();

 private:
  class Scanner;
  std::unique_ptr<DocumentScan> out_;
  std::unique_ptr<Scanner> scanner_;
};

// One walk of the elements strictly below `root` in document order,
// feeding `records` and `scan` (either may be null); adds the elements it
// enters to reading_visits().
void walk_reading(pugi::xml_node root, RecordsBuilder* records, ScanBuilder* scan);

}  // namespace dvn::docxutils::detail
