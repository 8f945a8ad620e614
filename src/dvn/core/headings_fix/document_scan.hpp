// One walk of a document tree that gathers what the set-up of a fix run
// needs of every paragraph: the paragraphs in order, their texts and
// contents fields, the ones that hold pictures or lie in tables, and the
// sections. Each stage would otherwise walk the whole tree for its part.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/headings_fix/node_set.hpp"

namespace dvn::headings_fix {

struct DocumentScan {
  // document_paragraphs(root): element i has the paragraph index i.
  std::vector<pugi::xml_node> paras;
  // paragraph_text of each of paras.
  std::vector<std::string> texts;
  // para_has_toc_field of each of paras.
  std::vector<bool> toc_field;
  // image_paragraphs(root).
  NodeSet image_ps;
  // The paragraphs of image_ps that lie below no other w:p, in document
  // order: every paragraph that holds a picture is one of them or lies
  // inside one of them.
  std::vector<pugi::xml_node> outer_image_ps;
  // table_paragraphs(root).
  NodeSet tbl_ps;
  // sections(root).
  std::vector<pugi::xml_node> sections;
};

// The scan of the tree below `root` (the w:document of a canonical tree),
// read-only; each member equals what the function it names returns for
// the same tree.
DocumentScan scan_document(pugi::xml_node root);

}  // namespace dvn::headings_fix
