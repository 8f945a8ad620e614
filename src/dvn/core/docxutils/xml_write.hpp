// Writing a canonical tree, or one subtree of it, as XML text.
//
// Internal to the XML layer (xml*.cpp); the rest of the program includes
// xml.hpp only.
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace dvn::docxutils::xml_detail {

// The text of `element` and its descendants, as serialize() of xml.hpp
// describes it.
std::string write_xml(pugi::xml_node element, std::string_view default_ns);

}  // namespace dvn::docxutils::xml_detail
