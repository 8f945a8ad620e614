/*
 * Visits the plan's paragraphs in index order, skips those without counted marks, and reuses one
 * ParagraphText buffer for reading and replacing.
 */
#include "dvn/core/headings_fix/punctuation_pass.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/thesis/punctuation.hpp"

namespace dvn::headings_fix {

void punctuation_pass(const thesis::FixPlan& plan, std::vector<ChangeRecord>& records) {
  thesis::ParagraphText read;
  const std::vector<pugi::xml_node>& paras = plan.scan().paras;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    if (plan.punctuation(i) == 0) continue;
    const pugi::xml_node p = paras[i];
    thesis::read_paragraph_text(p, read);
    thesis::PunctCounts counts = thesis::replace_punct(read);
    // The plan's count only selects the paragraph; a record also needs replacements that
    // replace_punct reports.
    if (counts.empty()) continue;
    records.push_back(punctuation_record(p, i, std::move(counts), read.text));
  }
}

}  // namespace dvn::headings_fix
