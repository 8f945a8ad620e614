/*
 * Walks the plan's scanned paragraphs in order; where the plan gives a label for an index, it
 * records the change and has the label written into that paragraph as text.
 */
#include "dvn/core/headings_fix/numbering_pass.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/thesis/text_passes.hpp"

namespace dvn::headings_fix {

void remove_numbering_pass(const thesis::FixPlan& plan, std::vector<ChangeRecord>& records) {
  const std::vector<pugi::xml_node>& paras = plan.scan().paras;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const std::optional<docxutils::ListLabel>& label = plan.label_as_text(i);
    if (!label) continue;
    const pugi::xml_node p = paras[i];
    // Built before the write, while the paragraph does not yet contain the label.
    ChangeRecord record = numbering_record(p, label->text);
    thesis::write_label_as_text(p, *label);
    records.push_back(std::move(record));
  }
}

}  // namespace dvn::headings_fix
