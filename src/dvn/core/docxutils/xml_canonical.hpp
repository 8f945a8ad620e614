// The canonical form of a parsed part: prefixes resolved to namespaces, one
// prefix per namespace (the fixed ones for w, wp, a and pic), every
// declaration on the document element, markup-compatibility values following
// renamed prefixes. xml.hpp describes the form.
//
// Internal to the XML layer (xml*.cpp); the rest of the program includes
// xml.hpp only.
#pragma once

#include <cstddef>
#include <string_view>

#include <pugixml.hpp>

namespace dvn::docxutils::xml_detail {

// Checks the names of the freshly parsed tree below and including `root`
// and rewrites it to the canonical form; `merge_text` joins text nodes that
// comments, processing instructions or CDATA sections split. Throws
// XmlError naming `what` (offsets counted from `base`).
void canonicalise(pugi::xml_node root, std::string_view what, std::size_t base, bool merge_text);

}  // namespace dvn::docxutils::xml_detail
