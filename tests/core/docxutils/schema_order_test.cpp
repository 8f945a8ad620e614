// Every declared child order, through insert_ordered() and get_or_add():
// each child of each container goes to its place whether the others stand
// in order, out of order, among unknown elements or among the white space
// of a pretty-printed part.
#include "dvn/core/docxutils/schema_order.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::parse_fragment;

// Stands for the children that a table with OTHER_CHILDREN does not name.
constexpr QName OTHER_STAND_IN = WR + "bookmarkStart";

// The text form serves two purposes: it is written into the test XML, and it is compared with the
// names read back from the tree, which include their prefix.
std::string qualified(QName q) {
  return std::string(fixed_prefix(q.ns)) + ":" + std::string(q.local);
}

// An empty local name marks the slot for children the table does not name. No element can be
// written for it, so a concrete one takes its place both in the XML and as the name to insert.
QName slot_name(const ChildSlot& slot) {
  return slot.name.local.empty() ? OTHER_STAND_IN : slot.name;
}

bool has_other(const ChildOrder& order) {
  for (const ChildSlot& s : order.slots) {
    if (s.name.local.empty()) return true;
  }
  return false;
}

// Names the case in failure messages. For an order of w:rPr under w:pPr with w:ins as the target
// it reads "w:rPr in w:pPr, child w:ins". The tests loop over whole tables, so without it a
// failure would not say which slot it concerns.
std::string trace(const ChildOrder& order, std::size_t target) {
  std::string t = qualified(order.container);
  if (!order.parent.local.empty()) t += " in " + qualified(order.parent);
  return t + ", child " + qualified(slot_name(order.slots[target]));
}

// The part that holds the container with `children` (element texts), and
// the container in it.
struct Container {
  // The node below is a handle into this document's tree. The two are returned together because
  // the document must live for as long as the node is used.
  XmlDocument doc;
  pugi::xml_node node;
};

Container make(const ChildOrder& order, const std::vector<std::string>& children,
               std::string_view sep = "") {
  // The separator goes in front of the first child and after each one, so n children are
  // surrounded by n + 1 pieces of white space, and an empty container still gets one.
  std::string inner(sep);
  for (const std::string& c : children) {
    inner += c;
    inner += sep;
  }
  const std::string name = qualified(order.container);
  std::string xml = "<" + name + ">" + inner + "</" + name + ">";
  // Some orders hold only under a certain parent, so the container is put inside that parent;
  // otherwise it is the root.
  if (!order.parent.local.empty()) {
    xml = "<" + qualified(order.parent) + ">" + xml + "</" + qualified(order.parent) + ">";
  }
  Container c{parse_fragment(xml), {}};
  c.node = order.parent.local.empty() ? c.doc.root() : c.doc.root().first_child();
  // Compares addresses: the lookup must find this very table entry, or the test would be checking
  // another order. Callers must therefore loop over CHILD_ORDERS by reference, since a copy would
  // have an address of its own.
  EXPECT_EQ(child_order(c.node), &order);
  return c;
}

std::vector<std::string> element_names(pugi::xml_node parent) {
  std::vector<std::string> out;
  for (pugi::xml_node c : element_children(parent)) out.push_back(c.name());
  return out;
}

// Writes one empty element per slot. Index i in the list is slot i, and the tests rely on this
// when they erase the target by its slot number.
std::vector<std::string> declared(const ChildOrder& order) {
  std::vector<std::string> out;
  for (const ChildSlot& s : order.slots) out.push_back("<" + qualified(slot_name(s)) + "/>");
  return out;
}

std::vector<std::string> names_of(const std::vector<std::string>& elements) {
  std::vector<std::string> out;
  // Cuts the tag name out of the element text: in "<w:jc/>" the slash is at index 5, so four
  // characters from index 1 give "w:jc". A space ends the name too, for elements with attributes.
  for (const std::string& e : elements) out.push_back(e.substr(1, e.find_first_of(" />") - 1));
  return out;
}

// The slots [first, last] that share the place of slot `t`.
std::pair<std::size_t, std::size_t> group_of(const ChildOrder& order, std::size_t t) {
  // A slot marked mixed shares the place of the slot before it. With the marks 0,0,1,1,0 and t =
  // 2, the first loop goes back to slot 1 and the second goes on to slot 3, giving {1, 3}. The
  // first slot of an order must not be marked, or the index would run below zero.
  std::size_t first = t, last = t;
  while (order.slots[first].mixed) --first;
  while (last + 1 < order.slots.size() && order.slots[last + 1].mixed) ++last;
  return {first, last};
}

TEST(ChildOrder, EachChildJoinsTheOthersInOrder) {
  for (const ChildOrder& order : CHILD_ORDERS) {
    const std::vector<std::string> all = declared(order);
    for (std::size_t t = 0; t < order.slots.size(); ++t) {
      SCOPED_TRACE(trace(order, t));
      const QName target = slot_name(order.slots[t]);
      std::vector<std::string> others = all;
      others.erase(others.begin() + static_cast<std::ptrdiff_t>(t));
      // By default the new child goes after the other members of its place, and with
      // SamePlace::before ahead of them. For slots 0 to 4 with the group {1, 3} and t = 2, the
      // lists are 0,1,3,2,4 and 0,2,1,3,4. Erasing the target first moves later slots down by one,
      // which is why `last` is the right index to insert at. A slot alone in its place gives the
      // declared order in both.
      const auto [first, last] = group_of(order, t);
      std::vector<std::string> after = names_of(all), before = names_of(all);
      after.erase(after.begin() + static_cast<std::ptrdiff_t>(t));
      after.insert(after.begin() + static_cast<std::ptrdiff_t>(last), qualified(target));
      before.erase(before.begin() + static_cast<std::ptrdiff_t>(t));
      before.insert(before.begin() + static_cast<std::ptrdiff_t>(first), qualified(target));

      for (const std::string_view sep : {"", "\n    "}) {
        Container c = make(order, others, sep);
        // Counted before the insertion, to show below that no white space is added or dropped.
        const std::size_t texts = c.node.select_nodes("text()").size();
        const pugi::xml_node added = insert_ordered(c.node, target);
        EXPECT_TRUE(is(added, target));
        EXPECT_EQ(element_names(c.node), after) << "separator \"" << sep << "\"";
        EXPECT_EQ(c.node.select_nodes("text()").size(), texts);
        if (!sep.empty()) {
          // The leading white space stays in front, so a new first child goes behind it.
          EXPECT_EQ(c.node.first_child().type(), pugi::node_pcdata);
        }

        // A fresh container, because the first one already holds the target.
        Container b = make(order, others, sep);
        insert_ordered(b.node, target, SamePlace::before);
        EXPECT_EQ(element_names(b.node), before) << "separator \"" << sep << "\"";
      }
    }
  }
}

TEST(ChildOrder, OutOfOrderChildrenStayAndTheNewOneGoesBeforeItsFirstSuccessor) {
  for (const ChildOrder& order : CHILD_ORDERS) {
    const std::vector<std::string> all = declared(order);
    for (std::size_t t = 0; t < order.slots.size(); ++t) {
      SCOPED_TRACE(trace(order, t));
      const QName target = slot_name(order.slots[t]);
      std::vector<std::string> reversed(all.rbegin(), all.rend());
      // Slot t stands t places before the last element of the reversed list. With five slots and t
      // = 1 that is index 3.
      reversed.erase(reversed.end() - 1 - static_cast<std::ptrdiff_t>(t));
      std::vector<std::string> expected = names_of(reversed);
      // The first child of the reversed list is a successor unless the
      // target's place is the last one.
      const bool last_place = group_of(order, t).second + 1 == order.slots.size();
      // For slots A B C D without shared places, B put into D C A gives B D C A, since D already
      // comes after it. D put into C B A has no successor and goes to the end: C B A D.
      expected.insert(last_place ? expected.end() : expected.begin(), qualified(target));
      Container c = make(order, reversed);
      insert_ordered(c.node, target);
      EXPECT_EQ(element_names(c.node), expected);
    }
  }
}

TEST(ChildOrder, UnknownChildrenKeepTheirPlaceAndDecideNothing) {
  // Two kinds of unknown child: a plain element with an attribute, and one with children of its
  // own.
  const std::string ext = "<w14:ext w14:val=\"1\"/>";
  const std::string alt =
      "<mc:AlternateContent><mc:Choice Requires=\"w14\"><w14:x/></mc:Choice>"
      "<mc:Fallback/></mc:AlternateContent>";
  for (const ChildOrder& order : CHILD_ORDERS) {
    if (has_other(order)) continue;  // there every element has a place
    const std::vector<std::string> all = declared(order);
    for (std::size_t t = 0; t < order.slots.size(); ++t) {
      SCOPED_TRACE(trace(order, t));
      const QName target = slot_name(order.slots[t]);
      // Unknown elements first, after every known one, and last.
      std::vector<std::string> mixed_in{ext};
      for (std::size_t i = 0; i < all.size(); ++i) {
        if (i == t) continue;
        mixed_in.push_back(all[i]);
        mixed_in.push_back(i % 2 == 0 ? alt : ext);
      }
      Container c = make(order, mixed_in, "\n  ");
      const pugi::xml_node added = insert_ordered(c.node, target);

      // The known children in their declared order, the target after the
      // other members of its place.
      std::vector<std::string> known;
      for (pugi::xml_node e : element_children(c.node)) {
        // Elements whose namespace has no fixed prefix are the unknown ones added above. They are
        // filtered out so that the rest can be compared with the declared order.
        if (!fixed_prefix(namespace_uri(e)).empty()) known.push_back(e.name());
      }
      std::vector<std::string> expected = names_of(all);
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(t));
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(group_of(order, t).second),
                      qualified(target));
      EXPECT_EQ(known, expected);
      // The new child stands right before its successor, else right after
      // its predecessor, else first, whatever unknown element stands on the
      // other side.
      const std::size_t succ = group_of(order, t).second + 1;
      if (succ < order.slots.size()) {
        // Looks at the direct sibling, text nodes included. The new child must therefore touch its
        // successor, with the existing white space and any unknown element left in front of it.
        EXPECT_TRUE(is(added.next_sibling(), slot_name(order.slots[succ])));
      } else if (order.slots.size() > 1) {
        EXPECT_TRUE(is(added.previous_sibling(), slot_name(order.slots[t == 0 ? 1 : t - 1])));
      } else {
        EXPECT_EQ(element_children(c.node).front(), added);
      }
      // Removing it again gives the part as it was.
      remove(added);
      // Compared with a newly built container, since this one has been changed in between.
      EXPECT_XML_EQ(make(order, mixed_in, "\n  ").node, c.node);
    }
  }
}

TEST(ChildOrder, AnyInsertionOrderEndsInTheDeclaredOrder) {
  for (const ChildOrder& order : CHILD_ORDERS) {
    SCOPED_TRACE(qualified(order.container));
    Container c = make(order, {});
    // Backwards, then every other one forwards: each insertion meets
    // children on both sides.
    std::vector<std::size_t> sequence;
    // Five slots give the sequence 4, 2, 0 and then 1, 3, so the second half lands between
    // children already there. The index is unsigned, hence the test before the decrement.
    for (std::size_t i = order.slots.size(); i-- > 0;) {
      if (i % 2 == 0) sequence.push_back(i);
    }
    for (std::size_t i = 1; i < order.slots.size(); i += 2) sequence.push_back(i);
    for (std::size_t i : sequence) insert_ordered(c.node, slot_name(order.slots[i]));
    std::size_t place = 0, previous = 0;
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < order.slots.size(); ++i) {
      // Numbers the places so that mixed slots share one: the marks 0,0,1,1,0 become 0,1,1,1,2.
      // The check below only asks that these numbers do not fall, because the order within a
      // shared place depends on which child was inserted first.
      if (i > 0 && !order.slots[i].mixed) ++place;
      places.push_back(place);
    }
    const std::vector<pugi::xml_node> got = element_children(c.node);
    ASSERT_EQ(got.size(), order.slots.size());
    for (pugi::xml_node e : got) {
      std::size_t p = 0;
      for (std::size_t i = 0; i < order.slots.size(); ++i) {
        if (is(e, slot_name(order.slots[i]))) p = places[i];
      }
      EXPECT_GE(p, previous) << e.name();
      previous = p;
    }
  }
}

TEST(ChildOrder, GetOrAddReturnsThePresentChild) {
  for (const ChildOrder& order : CHILD_ORDERS) {
    // With a child present for each slot, no call in the loop has reason to add one.
    Container c = make(order, declared(order), "\n");
    const std::vector<std::string> before = element_names(c.node);
    for (std::size_t t = 0; t < order.slots.size(); ++t) {
      SCOPED_TRACE(trace(order, t));
      const QName name = slot_name(order.slots[t]);
      // Node equality means the same node in the tree, not one with equal content.
      EXPECT_EQ(get_or_add(c.node, name), child(c.node, name));
    }
    EXPECT_EQ(element_names(c.node), before);
  }
}

// The w:rPr of a paragraph mark carries revision marks first; the w:rPr of
// a run has no place for them.
TEST(ChildOrder, ParagraphMarkRunPropertiesAreToldApartByTheirParent) {
  XmlDocument p = parse_fragment(
      "<w:p><w:pPr><w:jc w:val=\"center\"/><w:rPr><w:b/></w:rPr></w:pPr>"
      "<w:r><w:rPr><w:b/></w:rPr></w:r></w:p>");
  pugi::xml_node mark = child(child(p.root(), WR + "pPr"), WR + "rPr");
  pugi::xml_node run = child(child(p.root(), WR + "r"), WR + "rPr");
  // The same name is accepted under one w:rPr and refused under the other, although both hold only
  // w:b at this point.
  insert_ordered(mark, WR + "ins");
  EXPECT_THROW(insert_ordered(run, WR + "ins"), XmlError);
  get_or_add(run, WR + "rStyle");
  get_or_add(child(p.root(), WR + "pPr"), WR + "pStyle");
  // Goes between the alignment and the w:rPr that are already there, while the style added before
  // it went to the front.
  get_or_add(child(p.root(), WR + "pPr"), WR + "outlineLvl");
  EXPECT_XML_EQ(
      "<w:p><w:pPr><w:pStyle/><w:jc w:val=\"center\"/><w:outlineLvl/><w:rPr><w:ins/><w:b/></w:rPr>"
      "</w:pPr><w:r><w:rPr><w:rStyle/><w:b/></w:rPr></w:r></w:p>",
      p.root());
}

TEST(ChildOrder, RefusesWhatItCannotPlaceAndChangesNothing) {
  XmlDocument doc = parse_fragment("<w:comment><w:p><w:pPr><w:jc/></w:pPr></w:p></w:comment>");
  // The text of the whole part, taken before any attempt, is the measure for the comparison after
  // each refusal.
  const std::string before = serialize(doc.root());
  pugi::xml_node ppr = first_descendant(doc.root(), WR + "pPr");
  struct Case {
    const char* name;
    pugi::xml_node parent;
    QName child;
  };
  const std::vector<Case> cases = {
      {"no order for the container", doc.root(), WR + "tbl"},
      {"a name the order does not know", ppr, WR + "b"},
      {"a namespace new to the part", ppr, QName{"urn:new", "x"}},
      {"a null parent", pugi::xml_node(), WR + "jc"},
      {"a text node", ppr.parent().first_child().first_child(), WR + "jc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(insert_ordered(c.parent, c.child), XmlError);
    EXPECT_THROW(get_or_add(c.parent, c.child), XmlError);
    // Checked after both calls. For the new namespace this also means that no declaration may be
    // left behind in the part.
    EXPECT_EQ(serialize(doc.root()), before);
  }
  // EXPECT_THROW cannot look at the message, so the exception is caught by hand. The loop above
  // has already shown that this same call throws, so the case of no exception needs no check here.
  try {
    insert_ordered(ppr, WR + "b");
  } catch (const XmlError& e) {
    EXPECT_STREQ(e.what(), "XML: <w:b> has no place among the children of <w:pPr>");
  }
}

}  // namespace
}  // namespace dvn::docxutils
