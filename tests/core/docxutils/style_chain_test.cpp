#include "dvn/core/docxutils/style_chain.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"

namespace dvn::docxutils {
namespace {

// A paragraph style `id` based on `base` (none: empty) with `inner` after
// its w:basedOn.
std::string para_style(const std::string& id, const std::string& base,
                       const std::string& inner = "") {
  std::string xml = "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\">";
  if (!base.empty()) xml += "<w:basedOn w:val=\"" + base + "\"/>";
  return xml + inner + "</w:style>";
}

// What a style's chain shows, laid over one another from the last base on
// along based_on_chain, as a paragraph in it inherits: the reading of each
// style taken alone, without what the map keeps.
Props walked_props(const StyleMap& styles, const std::string& id, bool with_defaults) {
  Props props = with_defaults ? styles.defaults() : Props{};
  const std::vector<const StyleEntry*> chain = based_on_chain(styles, id);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) lay_over(props, (*it)->own);
  return props;
}

// The shapes a chain takes: a line, a ring, a line into a ring, each style
// stating a property of its own and some of them tab stops and one of a
// group (w:ind's first line, which goes whole from the level that states
// any of it), so that the order in which they are laid over shows.
TEST(StyleChain, EachStyleShowsWhatItsWholeChainStatesInAnyOrderOfAsking) {
  const auto tab = [](int pos) {
    return "<w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"" + std::to_string(pos) +
           "\"/></w:tabs><w:jc w:val=\"" + (pos % 2 == 0 ? "center" : "right") + "\"/></w:pPr>";
  };
  const auto size = [](int half_points) {
    return "<w:rPr><w:sz w:val=\"" + std::to_string(half_points) + "\"/></w:rPr>";
  };
  struct Case {
    const char* what;
    std::string styles;
  };
  const Case cases[] = {
      {"a line of bases", para_style("a", "b", tab(100)) + para_style("b", "c", size(20)) +
                              para_style("c", "", tab(300) + size(24))},
      {"a ring of three",
       para_style("a", "b", tab(100)) + para_style("b", "c", size(20) + tab(201)) +
           para_style("c", "a", "<w:pPr><w:ind w:hanging=\"200\"/></w:pPr>" + size(28))},
      {"a style based on itself", para_style("a", "a", tab(100) + size(22))},
      {"a line into a ring, and a base the map lacks",
       para_style("t0", "t1", size(18)) + para_style("t1", "r0", tab(401)) +
           para_style("r0", "r1", "<w:pPr><w:ind w:firstLine=\"420\"/></w:pPr>") +
           para_style("r1", "r2", tab(500) + size(30)) + para_style("r2", "r0", tab(601)) +
           para_style("lost", "nowhere", size(32))},
  };
  const std::string defaults =
      "<w:docDefaults><w:pPrDefault><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"50\"/>"
      "</w:tabs></w:pPr></w:pPrDefault><w:rPrDefault><w:rPr><w:sz w:val=\"21\"/></w:rPr>"
      "</w:rPrDefault></w:docDefaults>";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const XmlDocument doc = parse_xml(dvn::testing::styles_xml(defaults + c.styles));
    std::vector<std::string> ids;
    for (const auto& [id, entry] : style_map_from(doc.root())) ids.push_back(*id);
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(reversed ? "asked from the last style" : "asked from the first style");
      const StyleMap styles = style_map_from(doc.root());
      for (std::size_t k = 0; k < ids.size(); ++k) {
        const std::string& id = ids[reversed ? ids.size() - 1 - k : k];
        SCOPED_TRACE(id);
        EXPECT_EQ(styles.paragraph_props(id), walked_props(styles, id, true));
        EXPECT_EQ(styles.character_props(id), walked_props(styles, id, false));
      }
    }
  }
}

// The first style along a chain that passes a test: found once per style,
// none where a loop closes before any passes, and the same answers in
// every order of asking.
TEST(StyleChain, TheFirstStyleAlongAChainThatPassesATest) {
  // 0 -> 1 -> 2 -> 3 (passes) -> 4; 5 -> 6 -> 7 -> 5 (a ring: none passes);
  // 8 -> 6 (into the ring); 9 -> 9; 10 -> a base it lacks.
  const std::vector<std::int32_t> bases = {1, 2, 3, 4, -1, 6, 7, 5, 6, 9, -1};
  const std::vector<std::int32_t> expected = {3, 3, 3, 3, -1, -1, -1, -1, -1, -1, -1};
  const auto base = [&](std::int32_t i) { return bases[static_cast<std::size_t>(i)]; };
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "asked from the last style" : "asked from the first style");
    ChainSearch search(bases.size());
    std::vector<int> tested(bases.size(), 0);
    const auto passes = [&](std::int32_t i) {
      ++tested[static_cast<std::size_t>(i)];
      return i == 3;
    };
    for (std::size_t k = 0; k < bases.size(); ++k) {
      const std::size_t i = reversed ? bases.size() - 1 - k : k;
      SCOPED_TRACE(i);
      EXPECT_EQ(search.first(static_cast<std::int32_t>(i), base, passes), expected[i]);
    }
    for (std::size_t i = 0; i < bases.size(); ++i) EXPECT_EQ(tested[i], 1) << "style " << i;
  }
}

// A chain of n styles, each based on the one before, the last first in the
// part; what the map answers of every style, asked from the last one on.
// The links followed grow with the chain, not with its square.
TEST(StyleChain, AskingEveryStyleOfALongChainFollowsEachLinkOnce) {
  const auto links_for = [](int n) {
    std::string xml;
    for (int i = n - 1; i >= 0; --i) {
      xml += para_style("s" + std::to_string(i), i == 0 ? "" : "s" + std::to_string(i - 1),
                        i % 7 == 0 ? "<w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"" +
                                         std::to_string(i) + "\"/></w:tabs></w:pPr>"
                                   : "");
    }
    const XmlDocument doc = parse_xml(dvn::testing::styles_xml(xml));
    const StyleMap styles = style_map_from(doc.root());
    const std::uint64_t before = style_links_followed();
    for (int i = n - 1; i >= 0; --i) {
      const std::string id = "s" + std::to_string(i);
      (void)styles.paragraph_props(id);
      (void)styles.character_props(id);
      (void)styles.outline_level(id);
    }
    return style_links_followed() - before;
  };
  const std::uint64_t n = links_for(1000);
  const std::uint64_t twice = links_for(2000);
  EXPECT_GT(n, 0U);
  EXPECT_LE(twice, 2 * n + n / 10) << n << " links for 1000 styles";
}

}  // namespace
}  // namespace dvn::docxutils
