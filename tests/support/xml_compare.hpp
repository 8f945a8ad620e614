// XML in tests: fragments parsed with the usual namespaces, and trees
// compared by structure rather than by bytes.
//
//   XmlDocument p = parse_fragment("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr></w:p>");
//   EXPECT_XML_EQ("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr></w:p>", p.root());
//
// Two trees are equal when their elements have the same namespaces and local
// names, the same attributes (by namespace and local name, in any order,
// namespace declarations left out) with the same values, and the same
// children in the same order, texts compared exactly. Text of white space
// alone (pretty-printing) is left out unless the options keep it.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include <pugixml.hpp>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::testing {

// Parses one element with its content (no XML declaration) as a part whose
// document element is that element, with the namespaces of DOCX_NAMESPACES
// (docx_builder.hpp) declared on it; the fragment must not declare them
// itself. Unlike the wrappers of docx_builder.hpp it adds no mc:Ignorable.
// Throws XmlError when the text does not parse.
docxutils::XmlDocument parse_fragment(std::string_view xml);

// The same fragment as a source that writes the WordprocessingML namespace
// under `w_prefix` instead of "w" (see rename_w_prefix); the canonical tree
// names it "w" again, so a reader must not depend on the source's prefix.
docxutils::XmlDocument parse_fragment(std::string_view xml, std::string_view w_prefix);

// `xml` (a fragment, or a whole part with its declarations) with the
// prefix "w" renamed to `prefix`: in every element and attribute name
// written "w:..." and in the declaration xmlns:w. Text that reads "w:"
// after a blank is renamed too; fixtures avoid it.
std::string rename_w_prefix(std::string_view xml, std::string_view prefix);

struct XmlCompareOptions {
  // Compare text of white space alone too.
  bool white_space_text = false;
};

// Success when `expected` and `actual` are equal by structure; otherwise
// a failure whose message gives the path to the first difference (such as
// "/w:p/w:r[2]/w:t"), what differs there, and both subtrees at that point.
::testing::AssertionResult xml_equal(pugi::xml_node expected, pugi::xml_node actual,
                                     XmlCompareOptions options = {});
// The same with `expected` given as a fragment for parse_fragment().
::testing::AssertionResult xml_equal(std::string_view expected, pugi::xml_node actual,
                                     XmlCompareOptions options = {});

}  // namespace dvn::testing

#define EXPECT_XML_EQ(expected, actual) EXPECT_TRUE(::dvn::testing::xml_equal((expected), (actual)))
#define ASSERT_XML_EQ(expected, actual) ASSERT_TRUE(::dvn::testing::xml_equal((expected), (actual)))
