#include "dvn/core/headings_fix/punctuation_pass.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "dvn/core/thesis/punctuation.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;

namespace {

// para_has_toc_field of the paragraph that `read` holds.
bool has_toc_field(const thesis::ParagraphText& read) noexcept {
  for (const std::string_view code : read.field_codes) {
    if (docxutils::holds_toc_field_code(code)) return true;
  }
  return false;
}

}  // namespace

std::vector<ChangeRecord> punctuation_pass(pugi::xml_node root, const Regions& regions) {
  std::vector<ChangeRecord> records;
  punctuation_pass(body_text_paragraphs(root, regions), regions, records);
  return records;
}

void punctuation_pass(const std::vector<IndexedParagraph>& body, const Regions& regions,
                      std::vector<ChangeRecord>& records) {
  thesis::ParagraphText read;
  for (const auto& [i, p] : body) {
    thesis::read_paragraph_text(p, read);
    const std::string& text = read.text;
    // Only these ASCII marks ever change: a paragraph without any is left
    // before the tests below.
    if (!thesis::has_changing_mark(text)) continue;
    if (!thesis::converts_punctuation(
            text, style_id_in(read.properties).value_or(std::string_view()), has_toc_field(read),
            regions.styles_map, regions.heading_sids)) {
      continue;
    }
    thesis::PunctCounts counts = thesis::replace_punct(read);
    if (counts.empty()) continue;
    records.push_back(punctuation_record(p, i, std::move(counts), read.text));
  }
}

}  // namespace dvn::headings_fix
