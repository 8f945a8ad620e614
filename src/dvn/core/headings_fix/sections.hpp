// The sections of a thesis as the formatting passes see them.
#pragma once

#include <vector>

#include <pugixml.hpp>

namespace dvn::headings_fix {

// Every w:sectPr below `root` (the w:document), in document order: the
// section breaks kept in paragraph properties come before the body's final
// section. A w:sectPr inside a revision record (w:sectPrChange,
// w:pPrChange) holds properties the section had before an edit, not its
// own, and is left out.
std::vector<pugi::xml_node> sections(pugi::xml_node root);

}  // namespace dvn::headings_fix
