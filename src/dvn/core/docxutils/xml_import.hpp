// Copying an element with its subtree from one canonical tree into another
// (or into the same one), renaming its prefixes to the target's.
//
// Internal to the XML layer (xml*.cpp); the rest of the program includes
// xml.hpp only.
#pragma once

#include <pugixml.hpp>

namespace dvn::docxutils::xml_detail {

// Appends the copy of `element` to `parent`, as import_element() of xml.hpp
// describes it. Both are elements of trees.
pugi::xml_node import_copy(pugi::xml_node parent, pugi::xml_node element);

}  // namespace dvn::docxutils::xml_detail
