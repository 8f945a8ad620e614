/*
 * Drives one walk of the tree that feeds each element to a record builder, a scan builder or both.
 * The entry points differ in which builders they pass, and finish a builder only once the walk has
 * returned. The package overload adds the list labels last, since they are worked out from the
 * finished scan.
 */
#include "dvn/core/docxutils/document_reading.hpp"

#include <atomic>

#include "dvn/core/docxutils/reading_walk.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {
namespace {

// The elements visited, for reading_visits().
std::atomic<std::uint64_t> g_reading_visits{0};

}  // namespace

namespace detail {

void walk_reading(pugi::xml_node root, RecordsBuilder* records, ScanBuilder* scan) {
  if (!root) return;
  // Counted here and added once, so that the count costs the walk nothing.
  std::uint64_t visits = 0;
  int depth = 0;
  walk_enter_leave(
      root,
      [&](pugi::xml_node el) {
        ++visits;
        // The scan is never told of a leave: it closes what is open when an element arrives at the
        // same or a smaller depth, so siblings must get equal depths.
        if (scan != nullptr) scan->enter(el, depth);
        if (records != nullptr) records->enter(el);
        ++depth;
      },
      [&](pugi::xml_node el) {
        --depth;
        if (records != nullptr) records->leave(el);
      });
  // An exception out of the walk skips this line, and its visits go uncounted.
  g_reading_visits += visits;
}

}  // namespace detail

std::vector<ParagraphRecord> paragraphs(pugi::xml_node root, std::size_t max_text) {
  detail::RecordsBuilder records(max_text);
  detail::walk_reading(root, &records, nullptr);
  return records.finish();
}

DocumentScan scan_document(pugi::xml_node root) {
  detail::ScanBuilder scan(root);
  detail::walk_reading(root, nullptr, &scan);
  return scan.finish();
}

DocumentReading read_document(pugi::xml_node root, Records records, std::size_t max_text) {
  DocumentReading out;
  const bool with_records = records != Records::without;
  detail::RecordsBuilder record_builder(max_text);
  // Records::without still gathers the scan's texts; only with_bare_scan turns them off.
  detail::ScanBuilder scan(root, records != Records::with_bare_scan);
  detail::walk_reading(root, with_records ? &record_builder : nullptr, &scan);
  if (with_records) out.records = record_builder.finish();
  out.scan = scan.finish();
  return out;
}

DocumentReading read_document(const Package& package, pugi::xml_node root, Records records,
                              std::size_t max_text) {
  DocumentReading out = read_document(root, records, max_text);
  out.labels = ListLabels(package, out.scan);
  set_list_labels(out.scan.facts, out.labels);
  set_list_labels(out.records, out.labels);
  return out;
}

std::uint64_t reading_visits() noexcept { return g_reading_visits.load(); }

}  // namespace dvn::docxutils
