#include "dvn/core/headings_fix/punctuation_pass.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/heuristics.hpp"
#include "dvn/core/docxutils/punctuation.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/toc.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;

namespace {

// para_has_toc_field of the paragraph that `read` holds.
bool has_toc_field(const dx::ParagraphText& read) noexcept {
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
  dx::ParagraphText read;
  for (const auto& [i, p] : body) {
    dx::read_paragraph_text(p, read);
    const std::string& text = read.text;
    // Only these ASCII marks ever change: a paragraph without any is left
    // before the tests below.
    if (!dx::has_changing_mark(text)) continue;
    const std::string_view t = base::strip(text);
    if (t.empty() || dx::is_structural_title(t) || dx::detect_heading(t).level ||
        is_toc_paragraph(text, style_id_in(read.properties).value_or(std::string_view()),
                         has_toc_field(read), regions.styles_map, regions.heading_sids)) {
      continue;
    }
    dx::PunctCounts counts = dx::replace_punct(read);
    if (counts.empty()) continue;
    records.push_back(punctuation_record(p, i, std::move(counts), read.text));
  }
}

}  // namespace dvn::headings_fix
