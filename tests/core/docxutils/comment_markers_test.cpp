// Comments added many at a time write what add_comment_marker writes.
#include "dvn/core/docxutils/comment_markers.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {
namespace {

// Goes into the root of the parsed strings, because the fragments in the tests use the w prefix
// without declaring it.
constexpr std::string_view WNS =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
// One fixed time for both ways of writing, so that the dates in the comments cannot make the
// results differ.
constexpr std::time_t kDate = 1717171717;

// One comment to add: the paragraph (by its index among the w:p of the
// body), the id, the text and the signature.
struct Comment {
  std::size_t para;
  std::int64_t id;
  // Owned strings rather than C strings, so that a value can hold a NUL byte.
  std::string text;
  std::string author;
  std::string initials;
};

// The body's paragraphs, in order.
std::vector<pugi::xml_node> paragraphs(const XmlDocument& doc) {
  return descendants(doc.root(), WR + "p");
}

XmlDocument body_of(std::string_view paras) {
  return parse_xml("<w:document " + std::string(WNS) + "><w:body>" + std::string(paras) +
                   "</w:body></w:document>");
}

// The two trees serialised after `comments` went in one by one through
// add_comment_marker, and through one CommentMarkers.
struct Written {
  std::string document;
  std::string comments;
};

// Makes the reference result. It parses its own trees from the strings, so nothing it adds can
// reach the trees of in_a_row.
Written one_by_one(std::string_view paras, std::string_view comments_xml,
                   const std::vector<Comment>& comments) {
  XmlDocument doc = body_of(paras);
  XmlDocument notes = parse_xml(comments_xml);
  // Collected before the first comment goes in, so that Comment::para keeps its meaning while the
  // trees change. An index out of range throws from at().
  const std::vector<pugi::xml_node> ps = paragraphs(doc);
  const CommentDate date(kDate);
  for (const Comment& c : comments) {
    add_comment_marker(ps.at(c.para), c.id, c.text, notes.root(), c.author, c.initials, date);
  }
  return {serialize(doc.root()), serialize(notes.root())};
}

// The same steps as one_by_one, but with one CommentMarkers for the whole list. The inner block
// destroys it before the trees are examined and serialised, so whatever its destructor does to
// them is part of the result.
Written in_a_row(std::string_view paras, std::string_view comments_xml,
                 const std::vector<Comment>& comments) {
  XmlDocument doc = body_of(paras);
  XmlDocument notes = parse_xml(comments_xml);
  const std::vector<pugi::xml_node> ps = paragraphs(doc);
  {
    CommentMarkers markers(notes.root(), CommentDate(kDate));
    for (const Comment& c : comments) {
      markers.add(ps.at(c.para), c.id, c.text, c.author, c.initials);
    }
  }
  // Nothing of the pieces is left beside the document elements.
  EXPECT_EQ(doc.pugi().first_child().next_sibling(), pugi::xml_node());
  EXPECT_EQ(notes.pugi().first_child().next_sibling(), pugi::xml_node());
  return {serialize(doc.root()), serialize(notes.root())};
}

// An empty comments part, which most cases start from.
const std::string W_COMMENTS = "<w:comments " + std::string(WNS) + "/>";

TEST(CommentMarkers, WriteWhatAddCommentMarkerWrites) {
  // The cases name these paragraphs by index, 0 to 8, so a new one belongs at the end. They vary
  // what stands where the marker has to go in: nothing, runs, a w:pPr first, a second w:pPr next
  // to it or after a run, white space around the elements, and bare text.
  const std::string paras =
      "<w:p/>"
      "<w:p><w:r><w:t>a</w:t></w:r></w:p>"
      "<w:p><w:pPr/><w:r><w:t>b</w:t></w:r></w:p>"
      "<w:p>\n  <w:pPr/>\n  <w:r><w:t>c</w:t></w:r>\n</w:p>"
      "<w:p><w:bookmarkStart/><w:r/></w:p>"
      "<w:p><w:pPr/><w:pPr/></w:p>"
      "<w:p><w:pPr/><w:r/><w:pPr/></w:p>"
      "<w:p>text alone</w:p>"
      "<w:p><w:pPr/>tail</w:p>";
  struct Case {
    const char* what;
    std::string comments_xml;
    std::vector<Comment> comments;
  };
  // The two signatures the cases take turns with, copied to strings because Comment holds strings.
  const std::string d(DEFAULT_COMMENT_AUTHOR);
  const std::string di(DEFAULT_COMMENT_INITIALS);
  const std::string h(HINT_COMMENT_AUTHOR);
  const std::string hi(HINT_COMMENT_INITIALS);
  // Each case aims at something that adding many at a time could get wrong: the order of comments
  // on one paragraph, a change of signature between two adds, the largest 64-bit id and a negative
  // one, values that need escaping, and a comments root with another prefix or namespace. The
  // author with the NUL gives its length of 3, since the literal alone would end at the A.
  const std::vector<Case> cases = {
      {"one comment on every kind of paragraph",
       W_COMMENTS,
       {{0, 0, "正文格式", d, di},
        {1, 1, "x", d, di},
        {2, 2, "x", h, hi},
        {3, 3, "x", d, di},
        {4, 4, "x", d, di},
        {5, 5, "x", d, di},
        {6, 6, "x", d, di},
        {7, 7, "x", d, di},
        {8, 8, "x", d, di}}},
      {"several on one paragraph, two signatures taking turns",
       W_COMMENTS,
       {{2, 10, "first", d, di}, {2, 11, "second", h, hi}, {2, 12, "third", d, di}}},
      {"texts and ids of every shape",
       W_COMMENTS,
       {{0, 9223372036854775807, "  两端有空格\n第二行 ", d, di},
        {1, -3, "a<b & c>d \"q\" \r\n", d, di},
        {2, 0, "", d, di}}},
      {"an author and initials with white space and marks that stand in a value",
       W_COMMENTS,
       {{0, 1, "x", "A>B\t\n\r C'", "I >\n"}, {1, 2, "y", "A>B\t\n\r C'", "I >\n"}}},
      {"an author and initials that would need escaping",
       W_COMMENTS,
       {{0, 1, "x", "A&B <\"C\">", "\"&"}, {1, 2, "y", "A&B <\"C\">", "\"&"}}},
      {"an author with a NUL byte", W_COMMENTS, {{0, 1, "x", std::string("A\0B", 3), "I"}}},
      {"a comments part that holds comments already",
       "<w:comments " + std::string(WNS) +
           "><w:comment w:id=\"7\" w:author=\"Supervisor\"><w:p><w:r><w:t>keep</w:t></w:r></w:p>"
           "</w:comment></w:comments>",
       {{0, 8, "x", d, di}}},
      {"a comments root outside W, whose tree does not declare W",
       "<x:comments xmlns:x=\"urn:x\"/>",
       {{0, 1, "x", d, di}, {1, 2, "y", d, di}}},
      {"a comments tree that writes W under another prefix",
       "<q:comments xmlns:q=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>",
       {{0, 1, "x", d, di}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected XML is not written out: the test holds the two ways equal, so a change that
    // alters both alike still passes.
    const Written expected = one_by_one(paras, c.comments_xml, c.comments);
    const Written got = in_a_row(paras, c.comments_xml, c.comments);
    EXPECT_EQ(got.document, expected.document);
    EXPECT_EQ(got.comments, expected.comments);
  }
}

// One CommentMarkers serves paragraphs from two documents, while both comments land in the same
// comments tree. A position or node remembered from the first document must not be used for the
// second.
TEST(CommentMarkers, AParagraphOfAnotherTreeGetsItsCommentToo) {
  XmlDocument first = body_of("<w:p/>");
  XmlDocument second = body_of("<w:p><w:pPr/></w:p>");
  XmlDocument notes = parse_xml(W_COMMENTS);
  {
    CommentMarkers markers(notes.root(), CommentDate(kDate));
    markers.add(paragraphs(first)[0], 1, "a", DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS);
    markers.add(paragraphs(second)[0], 2, "b", DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS);
  }
  XmlDocument expected = body_of("<w:p><w:pPr/></w:p>");
  XmlDocument expected_notes = parse_xml(W_COMMENTS);
  // The counterpart of first, as expected is of second. Both comments are added to expected_notes
  // in the same order, 1 and then 2, because the serialised comments are compared as a whole.
  XmlDocument scratch = body_of("<w:p/>");
  add_comment_marker(paragraphs(scratch)[0], 1, "a", expected_notes.root(), DEFAULT_COMMENT_AUTHOR,
                     DEFAULT_COMMENT_INITIALS, CommentDate(kDate));
  add_comment_marker(paragraphs(expected)[0], 2, "b", expected_notes.root(), DEFAULT_COMMENT_AUTHOR,
                     DEFAULT_COMMENT_INITIALS, CommentDate(kDate));
  EXPECT_EQ(serialize(first.root()), serialize(scratch.root()));
  EXPECT_EQ(serialize(second.root()), serialize(expected.root()));
  EXPECT_EQ(serialize(notes.root()), serialize(expected_notes.root()));
}

TEST(CommentMarkers, AnElementWithoutAChildOrderIsRefusedAsAddCommentMarkerRefusesIt) {
  XmlDocument doc = body_of("<w:p><w:hyperlink/></w:p>");
  XmlDocument notes = parse_xml(W_COMMENTS);
  const pugi::xml_node link = first_descendant(doc.root(), WR + "hyperlink");
  // Declared after the two documents, so it is destroyed before the trees it works on.
  CommentMarkers markers(notes.root(), CommentDate(kDate));
  // A good paragraph goes first, so the refusal below comes from a CommentMarkers already in use,
  // not from a fresh one.
  markers.add(paragraphs(doc)[0], 1, "a", DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS);
  EXPECT_THROW(markers.add(link, 2, "b", DEFAULT_COMMENT_AUTHOR, DEFAULT_COMMENT_INITIALS),
               XmlError);
  // The one-at-a-time function must throw the same type for the same element, so callers can
  // switch between the two without changing their error handling.
  EXPECT_THROW(add_comment_marker(link, 2, "b", notes.root()), XmlError);
}

}  // namespace
}  // namespace dvn::docxutils
