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

// A mark of a whole tree is a processing instruction before its document
// element, which no writer writes (they write from an element): it tells
// the writer how the source text was written, so that a part written again
// keeps the source's form. Nothing else reads the marks.
//
// The mark that canonicalise() puts on a WordprocessingML part when the
// source declared some namespaces below the document element only (as Word
// declares those of a picture on the picture's elements); its value lists
// their prefixes, separated by blanks. The whole tree's writer declares
// those where they are used (xml_write.hpp).
inline constexpr std::string_view INNER_DECLARATIONS_PI = "dvn-inner-namespaces";
// The mark that parse_xml puts on a tree whose character data spells
// quotation marks as references (&quot;, &apos;) and never as themselves,
// as LibreOffice writes them: the writer writes them so again.
inline constexpr std::string_view QUOTE_REFERENCES_PI = "dvn-quote-references";

// The mark named `name` of the tree whose document element is
// `doc_element`, or null.
pugi::xml_node tree_mark(pugi::xml_node doc_element, std::string_view name) noexcept;

// Puts a mark named `name` with `value` before `doc_element`; nothing for
// an element without a parent.
void add_tree_mark(pugi::xml_node doc_element, std::string_view name, std::string_view value = {});

// Checks the names of the freshly parsed tree below and including `root`
// and rewrites it to the canonical form; `merge_text` joins text nodes that
// comments, processing instructions or CDATA sections split. Throws
// XmlError naming `what` (offsets counted from `base`).
void canonicalise(pugi::xml_node root, std::string_view what, std::size_t base, bool merge_text);

}  // namespace dvn::docxutils::xml_detail
