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

// The target of the processing instruction that canonicalise() puts before
// the document element of a WordprocessingML part when the source declared
// some namespaces below it only (as Word declares those of a picture on the
// picture's elements); its value lists their prefixes, separated by blanks. The whole
// tree's writer declares those where they are used (xml_write.hpp), so that
// a part written again keeps the source's form; nothing else reads it.
inline constexpr std::string_view INNER_DECLARATIONS_PI = "dvn-inner-namespaces";

// Checks the names of the freshly parsed tree below and including `root`
// and rewrites it to the canonical form; `merge_text` joins text nodes that
// comments, processing instructions or CDATA sections split. Throws
// XmlError naming `what` (offsets counted from `base`).
void canonicalise(pugi::xml_node root, std::string_view what, std::size_t base, bool merge_text);

}  // namespace dvn::docxutils::xml_detail
