#include "dvn/core/headings_fix/regions.hpp"

#include <cstring>

#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;
using dx::WR;

std::vector<pugi::xml_node> document_paragraphs(pugi::xml_node root) {
  return dx::descendants(root, WR + "p");
}

std::vector<IndexedParagraph> body_text_paragraphs(pugi::xml_node root, const Regions& regions) {
  if (!regions.first_chap) return {};
  return body_text_paragraphs(document_paragraphs(root), regions);
}

std::vector<IndexedParagraph> body_text_paragraphs(const std::vector<pugi::xml_node>& paras,
                                                   const Regions& regions) {
  std::vector<IndexedParagraph> out;
  if (!regions.first_chap) return out;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const pugi::xml_node p = paras[i];
    if (regions.in_body(i) && !regions.tbl_ps.contains(p) && !regions.cap_targets.contains(p) &&
        !regions.fallback_ps.contains(p) && !regions.equation_ps.contains(p) &&
        !regions.page_ps.contains(p) && !regions.holds_image(p)) {
      out.push_back({i, p});
    }
  }
  return out;
}

docxutils::NodeSet table_paragraphs(pugi::xml_node root) {
  docxutils::NodeSet out;
  // A walk that takes the paragraphs of an outermost table at once and
  // does not enter it, so that no paragraph is visited twice. The w prefix
  // is fixed (xml.hpp): names are compared as bytes, as every element of
  // the body is looked at.
  pugi::xml_node cur = root.first_child();
  while (cur) {
    bool enter = cur.type() == pugi::node_element;
    if (enter && std::strcmp(cur.name(), "w:tbl") == 0) {
      dx::walk_elements(cur, [&](pugi::xml_node el) {
        if (std::strcmp(el.name(), "w:p") == 0) out.insert(el);
        return true;
      });
      enter = false;
    }
    if (enter && cur.first_child()) {
      cur = cur.first_child();
      continue;
    }
    while (cur != root && !cur.next_sibling()) cur = cur.parent();
    if (cur == root) break;
    cur = cur.next_sibling();
  }
  return out;
}

}  // namespace dvn::headings_fix
