// Writing a canonical tree, or one subtree of it, as XML text.
//
// Internal to the XML layer (xml*.cpp) and the package writer
// (package_parts.cpp); the rest of the program includes xml.hpp only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace dvn::docxutils::xml_detail {

// The text of `element` and its descendants, as serialize() of xml.hpp
// describes it.
std::string write_xml(pugi::xml_node element, std::string_view default_ns);

// The same text after `head`, in pieces of about a mebibyte each (the last
// one shorter, none empty unless the whole text is): a large part is never
// copied as it grows, nor held in one allocation. Throws what write_xml
// throws. `element` must be an element (not checked here).
std::vector<std::string> write_xml_in_pieces(pugi::xml_node element, std::string_view default_ns,
                                             std::string head);

}  // namespace dvn::docxutils::xml_detail
