// The style of a comment's reference mark is the package's own 「annotation
// reference」, added when it has none.
#include "dvn/core/docxutils/comment_style.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::parse_fragment;

// Nothing is escaped, and `extra` lands between two attributes as it stands, so it must begin with
// a space and bring its own quotes, as ` w:default="1"` does.
std::string character(std::string_view id, std::string_view name, std::string_view extra = "") {
  return "<w:style w:type=\"character\"" + std::string(extra) + " w:styleId=\"" + std::string(id) +
         "\"><w:name w:val=\"" + std::string(name) + "\"/></w:style>";
}

// A style without w:styleId gives an empty string instead of being left out, so the list keeps one
// entry for each w:style and shows a style added without an id.
std::vector<std::string> ids_of(pugi::xml_node styles) {
  std::vector<std::string> out;
  for (pugi::xml_node s : children(styles, WR + "style")) {
    out.emplace_back(attr(s, WR + "styleId").value_or(""));
  }
  return out;
}

TEST(CommentReferenceStyle, TheStylesOwnWhateverItsIdElseOneAdded) {
  struct Case {
    const char* name;
    std::string styles;
    std::string id;
    // The ids in tree order after the call: those of the input where the style was found, else the
    // input's with the new one at the end.
    std::vector<std::string> ids_after;
  };
  // The look-up goes by type and name, not by id. In the taken-id case both CommentReference and
  // CommentReference1 belong to styles of other names, so the number rises to the first free id,
  // CommentReference2.
  const std::vector<Case> cases = {
      {"Chinese Word's id", character("ad", "annotation reference"), "ad", {"ad"}},
      {"the name in another case", character("X1", "Annotation Reference"), "X1", {"X1"}},
      {"a paragraph style of that name is no mark's style",
       "<w:style w:type=\"paragraph\" w:styleId=\"P\"><w:name w:val=\"annotation reference\"/>"
       "</w:style>",
       "CommentReference",
       {"P", "CommentReference"}},
      {"the id is taken by another style",
       character("CommentReference", "my reference") + character("CommentReference1", "other"),
       "CommentReference2",
       {"CommentReference", "CommentReference1", "CommentReference2"}},
      {"none at all", "", "CommentReference", {"CommentReference"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `doc` is const, yet the call can add to its tree, since a pugi::xml_node is a handle. Each
    // case parses a tree of its own, so no added style reaches the next case.
    const XmlDocument doc = parse_fragment("<w:styles>" + c.styles + "</w:styles>");
    EXPECT_EQ(comment_reference_style(doc.root()), c.id);
    EXPECT_EQ(ids_of(doc.root()), c.ids_after);
    // A second call finds the one it added.
    EXPECT_EQ(comment_reference_style(doc.root()), c.id);
    EXPECT_EQ(ids_of(doc.root()), c.ids_after);
  }
}

TEST(CommentReferenceStyle, AnAddedStyleIsWordsBasedOnTheDefaultCharacterStyle) {
  const XmlDocument doc =
      parse_fragment("<w:styles><w:docDefaults/>" +
                     character("a0", "Default Paragraph Font", " w:default=\"1\"") + "</w:styles>");
  ASSERT_EQ(comment_reference_style(doc.root()), "CommentReference");
  // The new style goes after the existing ones, so it is the last w:style. The node is a handle
  // into `doc` and is valid while `doc` lives.
  const pugi::xml_node added = children(doc.root(), WR + "style").back();
  // w:basedOn takes the id "a0" from the style marked w:default="1", not a fixed name. Sizes count
  // half-points, so 16 is 8 pt.
  EXPECT_XML_EQ(
      "<w:style w:type=\"character\" w:styleId=\"CommentReference\">"
      "<w:name w:val=\"annotation reference\"/><w:basedOn w:val=\"a0\"/>"
      "<w:uiPriority w:val=\"99\"/><w:semiHidden/><w:unhideWhenUsed/>"
      "<w:rPr><w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/></w:rPr></w:style>",
      added);
  EXPECT_TRUE(in_declared_order(added));
}

// The overload for a package gives an optional: a styles part that is absent or cannot be parsed
// yields nullopt and no exception, so a caller must be ready for a mark without a style.
TEST(CommentReferenceStyle, APackageWithoutReadableStylesNamesNone) {
  const dvn::testing::TempDir dir;
  struct Case {
    const char* name;
    std::filesystem::path path;
  };
  const std::vector<Case> cases = {
      {"no styles part", dvn::testing::DocxBuilder().body("<w:p/>").write(dir / "none.docx")},
      {"a styles part that is no XML", dvn::testing::DocxBuilder()
                                           .body("<w:p/>")
                                           .entry(std::string(STYLES_PART), "<w:styles")
                                           .write(dir / "broken.docx")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Package package(c.path);
    EXPECT_EQ(comment_reference_style(package), std::nullopt);
  }
  // The counterpart with a readable styles part: the same overload now gives the id, so the
  // nullopt above comes from the styles part and not from the package.
  Package package(dvn::testing::DocxBuilder()
                      .body("<w:p/>")
                      .styles(character("ad", "annotation reference"))
                      .write(dir / "styled.docx"));
  EXPECT_EQ(comment_reference_style(package), "ad");
}

}  // namespace
}  // namespace dvn::docxutils
