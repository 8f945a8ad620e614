// Editing one tree in place: removal, moves, renaming and the on/off
// properties of WordprocessingML.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::parse_fragment;

TEST(XmlEdit, RemoveAndRemoveChildren) {
  // The line break between w:pPr and w:r is a text node of its own, removed further down. The two
  // w:numPr are kept apart by w:jc, so removing them must not stop at the first child that
  // differs.
  XmlDocument doc = parse_fragment(
      "<w:p><w:pPr><w:numPr/><w:jc/><w:numPr/></w:pPr>\n<w:r><w:t>a</w:t></w:r></w:p>");
  pugi::xml_node ppr = child(doc.root(), WR + "pPr");
  // The result is the number of children removed, hence 2 and then 0: removing what is no longer
  // there is no error.
  EXPECT_EQ(remove_children(ppr, WR + "numPr"), 2u);
  EXPECT_EQ(remove_children(ppr, WR + "numPr"), 0u);
  remove(first_descendant(doc.root(), WR + "t").first_child());  // a text node
  remove(doc.root().child("w:r").previous_sibling());
  EXPECT_XML_EQ("<w:p><w:pPr><w:jc/></w:pPr><w:r><w:t/></w:r></w:p>", doc.root());
  // Checked on the raw sibling link, which would still lead to the white space had it not been
  // removed.
  EXPECT_EQ(doc.root().first_child().next_sibling(), child(doc.root(), WR + "r"));
  // The document element cannot be removed, nor can a null node; both are refused with XmlError
  // instead of being ignored.
  EXPECT_THROW(remove(doc.root()), XmlError);
  EXPECT_THROW(remove(pugi::xml_node()), XmlError);
}

// An edit that fails part way is undone: the kept elements come back as
// they stood (edited again and again, kept twice), and what was appended
// after a kept tail goes; elements the journal did not keep stay edited.
TEST(XmlEdit, AJournalPutsTheKeptElementsBack) {
  const std::string text =
      "<w:body><w:p><w:r><w:t>1</w:t></w:r></w:p><w:p><w:r><w:t>2</w:t></w:r></w:p>"
      "<w:p/></w:body>";
  XmlDocument doc = parse_fragment(text);
  const std::vector<pugi::xml_node> paras = children(doc.root(), WR + "p");
  EditJournal journal;
  journal.keep(paras[0]);
  set_text(first_descendant(paras[0], WR + "t"), "一");
  // Kept a second time when its text already reads "一". After the restore it must read "1" again,
  // so the state at the first keep is the one that counts.
  journal.keep(paras[0]);
  remove(child(paras[0], WR + "r"));
  // Marks where the list of children ends at this moment, behind the third paragraph. The
  // paragraph appended next goes on restore, while the third stays with the run it gains later:
  // keeping a tail does not keep the content of the last child.
  journal.keep_tail(doc.root());
  append_element(doc.root(), WR + "p");
  journal.keep(paras[1]);
  append_element(paras[1], WR + "r");
  append_element(paras[2], WR + "r");  // not kept
  journal.restore();
  EXPECT_XML_EQ(
      "<w:body><w:p><w:r><w:t>1</w:t></w:r></w:p><w:p><w:r><w:t>2</w:t></w:r></w:p>"
      "<w:p><w:r/></w:p></w:body>",
      doc.root());

  // An empty parent's tail: everything appended goes.
  XmlDocument empty = parse_fragment("<w:body/>");
  EditJournal again;
  again.keep_tail(empty.root());
  append_element(empty.root(), WR + "p");
  again.restore();
  EXPECT_XML_EQ("<w:body/>", empty.root());
}

TEST(XmlEdit, Moves) {
  const std::string text =
      "<w:body><w:p><w:pPr><w:jc/></w:pPr><w:r><w:t>1</w:t></w:r></w:p>"
      "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>2</w:t></w:r></w:p><w:sectPr/></w:body>";
  // Each move is a plain function pointer, so the lambdas capture nothing and find their nodes in
  // the body they are given.
  struct Case {
    const char* name;
    void (*move)(pugi::xml_node body);
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"before",
       [](pugi::xml_node body) {
         const auto ps = children(body, WR + "p");
         move_before(ps[1], ps[0]);
       },
       "<w:body><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>2</w:t></w:r></w:p>"
       "<w:p><w:pPr><w:jc/></w:pPr><w:r><w:t>1</w:t></w:r></w:p><w:sectPr/></w:body>"},
      {"after, into another parent",
       [](pugi::xml_node body) {
         const auto ps = children(body, WR + "p");
         // The run leaves its paragraph empty but in place: the expected tree still has a bare w:p
         // where it stood.
         move_after(child(ps[1], WR + "r"), child(ps[0], WR + "r"));
       },
       "<w:body><w:p><w:pPr><w:jc/></w:pPr><w:r><w:t>1</w:t></w:r>"
       "<w:r><w:rPr><w:b/></w:rPr><w:t>2</w:t></w:r></w:p><w:p/><w:sectPr/></w:body>"},
      {"into its place by the order",
       [](pugi::xml_node body) {
         const auto ps = children(body, WR + "p");
         // The target's declared order decides the position: paragraph properties come before
         // runs, and paragraphs before the section properties. With no side named, a moved child
         // goes behind those that share its place, so the first paragraph ends up after the
         // second.
         move_into(child(ps[0], WR + "pPr"), ps[1]);  // before the run
         move_into(ps[0], body);                      // before the section
       },
       "<w:body><w:p><w:pPr><w:jc/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>2</w:t></w:r></w:p>"
       "<w:p><w:r><w:t>1</w:t></w:r></w:p><w:sectPr/></w:body>"},
      {"into its place, before the children that share it",
       [](pugi::xml_node body) {
         const auto ps = children(body, WR + "p");
         // The other choice for equal places: text "1" lands before "2", but still behind w:rPr,
         // which the order puts first.
         move_into(first_descendant(ps[0], WR + "t"), child(ps[1], WR + "r"), SamePlace::before);
       },
       "<w:body><w:p><w:pPr><w:jc/></w:pPr><w:r/></w:p>"
       "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>1</w:t><w:t>2</w:t></w:r></w:p><w:sectPr/></w:body>"},
      {"into a container without an order: last",
       [](pugi::xml_node body) {
         const auto ps = children(body, WR + "p");
         // With no declared order to follow, each child is simply put last. Run "2" is moved first
         // and therefore stands before run "1".
         move_into(child(ps[1], WR + "r"), append_element(ps[0], WR + "hyperlink"));
         move_into(child(ps[0], WR + "r"), child(ps[0], WR + "hyperlink"));
       },
       "<w:body><w:p><w:pPr><w:jc/></w:pPr><w:hyperlink><w:r><w:rPr><w:b/></w:rPr><w:t>2</w:t>"
       "</w:r><w:r><w:t>1</w:t></w:r></w:hyperlink></w:p><w:p/><w:sectPr/></w:body>"},
      {"next to itself",
       [](pugi::xml_node body) {
         const pugi::xml_node p = child(body, WR + "p");
         // The node is its own neighbour here, and the tree must come out exactly as it was,
         // without an error.
         move_before(p, p);
         move_after(p, p);
       },
       text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed anew for each case, since the moves change the tree.
    XmlDocument doc = parse_fragment(text);
    c.move(doc.root());
    EXPECT_XML_EQ(c.expected, doc.root());
  }
}

TEST(XmlEdit, MovesRefusedLeaveTheTreeAsItWas) {
  XmlDocument doc = parse_fragment("<w:body><w:p><w:pPr/><w:r><w:t>1</w:t></w:r></w:p></w:body>");
  XmlDocument other = parse_fragment("<w:body><w:p/></w:body>");
  const pugi::xml_node p = child(doc.root(), WR + "p");
  const pugi::xml_node r = child(p, WR + "r");
  const pugi::xml_node t = child(r, WR + "t");
  // The cases share one tree and are compared with this text. A refused move must therefore be
  // checked completely before any node is detached.
  const std::string before = serialize(doc.root());
  struct Case {
    const char* name;
    pugi::xml_node node;
    pugi::xml_node target;
    bool into;
  };
  const std::vector<Case> cases = {
      {"into another tree", r, child(other.root(), WR + "p"), true},
      {"next to a node of another tree", r, child(other.root(), WR + "p"), false},
      {"into itself", p, p, true},
      {"into its own descendant", p, r, true},
      {"next to its own descendant", p, t, false},
      {"the document element", doc.root(), r, true},
      {"a text node", t.first_child(), p, true},
      {"a null node", pugi::xml_node(), p, true},
      {"into a text node", r, t.first_child(), true},
      {"no place in the order", t, child(p, WR + "pPr"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the flag both sibling moves are tried on the same pair, as they have to refuse the
    // same things.
    if (c.into) {
      EXPECT_THROW(move_into(c.node, c.target), XmlError);
    } else {
      EXPECT_THROW(move_before(c.node, c.target), XmlError);
      EXPECT_THROW(move_after(c.node, c.target), XmlError);
    }
    EXPECT_EQ(serialize(doc.root()), before);
    EXPECT_EQ(serialize(other.root()), serialize(parse_fragment("<w:body><w:p/></w:body>").root()));
  }
}

TEST(XmlEdit, PutInDeclaredOrderPlacesWhatHasAPlaceAndLeavesTheRest) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  // Children that have a place are sorted among the positions they already occupy. In the second
  // case w14:ligatures has none and stays in the middle, while w:b and w:sz change places around
  // it. Children of a container without an order, such as w:tabs here, are not touched.
  const std::vector<Case> cases = {
      {"a style as WPS writes it",
       "<w:style><w:name w:val=\"heading 1\"/><w:qFormat/><w:uiPriority w:val=\"9\"/>"
       "<w:rPr/><w:pPr/><w:basedOn w:val=\"a\"/></w:style>",
       "<w:style><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"a\"/>"
       "<w:uiPriority w:val=\"9\"/><w:qFormat/><w:pPr/><w:rPr/></w:style>"},
      {"a child without a place keeps its position",
       "<w:rPr><w:sz w:val=\"24\"/><w14:ligatures/><w:b/></w:rPr>",
       "<w:rPr><w:b/><w14:ligatures/><w:sz w:val=\"24\"/></w:rPr>"},
      {"children in order stay as they are",
       "<w:pPr><w:spacing w:line=\"360\"/><w:ind w:firstLine=\"480\"/><w:jc w:val=\"both\"/>"
       "</w:pPr>",
       "<w:pPr><w:spacing w:line=\"360\"/><w:ind w:firstLine=\"480\"/><w:jc w:val=\"both\"/>"
       "</w:pPr>"},
      {"a container without a declared order is left alone", "<w:tabs><w:b/><w:a/></w:tabs>",
       "<w:tabs><w:b/><w:a/></w:tabs>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument doc = parse_fragment(c.before);
    put_in_declared_order(doc.root());
    EXPECT_XML_EQ(c.after, doc.root());
  }
}

TEST(XmlEdit, RenameKeepsAttributesAndChildren) {
  XmlDocument doc = parse_fragment("<w:rPr><w:b w:val=\"0\"><w14:x/></w:b></w:rPr>");
  pugi::xml_node b = child(doc.root(), WR + "b");
  rename(b, WR + "bCs");
  EXPECT_XML_EQ("<w:rPr><w:bCs w:val=\"0\"><w14:x/></w:bCs></w:rPr>", doc.root());
  // The handle obtained before the first renaming still works, so renaming keeps the node itself
  // instead of building a new one.
  rename(b, QName{"urn:new", "b"});
  EXPECT_EQ(namespace_uri(b), "urn:new");
  // The fragment does not declare urn:new. Reading the serialized text back shows that the new
  // name brings a declaration with it and still resolves outside this tree.
  EXPECT_EQ(namespace_uri(parse_xml(serialize(doc.root())).root().first_child()), "urn:new");
  EXPECT_THROW(rename(pugi::xml_node(), WR + "b"), XmlError);
}

TEST(OnOff, ReadsTheValuesOfTheSchema) {
  struct Case {
    std::string property;
    std::optional<bool> expected;
  };
  // What a value means depends on the element. "none" switches off w:u, w:highlight, w:em and
  // w:effect, but for w:b it is not a value at all. Such values, the empty one and "True" with a
  // capital give nullopt, which callers must keep apart from false.
  const std::vector<Case> cases = {
      {"<w:b/>", true},
      {"<w:b w:val=\"1\"/>", true},
      {"<w:b w:val=\"true\"/>", true},
      {"<w:b w:val=\"on\"/>", true},
      {"<w:b w:val=\"0\"/>", false},
      {"<w:b w:val=\"false\"/>", false},
      {"<w:keepNext w:val=\"off\"/>", false},
      {"<w:b w:val=\"none\"/>", std::nullopt},
      {"<w:b w:val=\"yes\"/>", std::nullopt},
      {"<w:b w:val=\"\"/>", std::nullopt},
      {"<w:b w:val=\"True\"/>", std::nullopt},
      {"<w:u w:val=\"single\"/>", true},
      {"<w:u w:val=\"none\"/>", false},
      {"<w:highlight w:val=\"yellow\"/>", true},
      {"<w:highlight w:val=\"none\"/>", false},
      {"<w:em w:val=\"none\"/>", false},
      {"<w:effect w:val=\"none\"/>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(on_off(parse_fragment(c.property).root()), c.expected);
  }
  EXPECT_EQ(on_off(pugi::xml_node()), std::nullopt);
}

TEST(OnOff, SetWritesWhatWordWritesAtTheDeclaredPlace) {
  XmlDocument doc = parse_fragment("<w:rPr><w:rFonts/><w:b w:val=\"false\"/><w:sz/></w:rPr>");
  pugi::xml_node rpr = doc.root();
  // Switching on an existing property drops its w:val, so w:b stands bare and stays where it was.
  set_on_off(rpr, WR + "b", true);
  set_on_off(rpr, WR + "i", false);
  // Underline is switched off by the word "none" and not by "0". Missing elements are created at
  // their declared place, so w:u lands behind w:sz although w:caps, set later, comes before it.
  set_on_off(rpr, WR + "u", false);
  set_on_off(rpr, WR + "caps", true);
  EXPECT_XML_EQ(
      "<w:rPr><w:rFonts/><w:b/><w:i w:val=\"0\"/><w:caps/><w:sz/><w:u w:val=\"none\"/></w:rPr>",
      rpr);
  EXPECT_EQ(on_off(child(rpr, WR + "i")), false);
  EXPECT_EQ(on_off(child(rpr, WR + "u")), false);
  // Plain true does not say which kind of underline is meant, so it is refused.
  EXPECT_THROW(set_on_off(rpr, WR + "u", true), XmlError);
  EXPECT_THROW(set_on_off(rpr, WR + "keepNext", true), XmlError);  // no place in w:rPr
}

}  // namespace
}  // namespace dvn::docxutils
