#include "dvn/core/headings_fix/numbering_pass.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/heading_para.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;

// numId 0 is the "no numbering" list of WordprocessingML.
bool switches_numbering_off(pugi::xml_node num_pr) {
  const std::optional<std::string_view> id = dx::attr(dx::child(num_pr, WR + "numId"), WR + "val");
  return id && base::py_int(*id) == 0;
}

}  // namespace

std::vector<ChangeRecord> remove_numbering_pass(pugi::xml_node root, const Regions& regions) {
  std::vector<ChangeRecord> records;
  remove_numbering_pass(body_text_paragraphs(root, regions), regions, records);
  return records;
}

void remove_numbering_pass(const std::vector<IndexedParagraph>& body, const Regions& regions,
                           std::vector<ChangeRecord>& records) {
  for (const auto& [i, p] : body) {
    const pugi::xml_node num_pr = dx::child(dx::child(p, WR + "pPr"), WR + "numPr");
    if (!num_pr || switches_numbering_off(num_pr) ||
        is_heading_para(p, regions.styles_map, regions.heading_sids)) {
      continue;
    }
    const std::string text = paragraph_text(p);
    const std::string_view t = base::strip(text);
    if (!t.empty() && (thesis::is_structural_title(t) ||
                       is_toc_paragraph(p, regions.styles_map, regions.heading_sids))) {
      continue;
    }
    dx::remove(num_pr);
    records.push_back(numbering_record(p));
  }
}

}  // namespace dvn::headings_fix
