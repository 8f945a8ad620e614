/*
 * Exercises fix_sect_margins, which compares the page margins of a document's sections with those
 * a profile asks for, corrects the XML tree in place and returns one entry per kind of side it
 * changed. The cases build small WordprocessingML strings with the helpers below, parse them, run
 * the correction and check both the reported entries and the resulting w:pgMar attributes. Several
 * run it a second time on the same tree, because a corrected document must yield no further
 * change. The last case takes the same path through a saved package. Targets given in centimetres
 * are compared in twips, 1440 to 2.54 cm.
 */
#include "dvn/core/headings_fix/margins.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"
#include "support/level_spec.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {

// Shown when an expectation fails.
void PrintTo(const MarginChange& c, std::ostream* os) {
  *os << c.label << " " << c.old_display << " → " << c.new_display;
}

namespace {

using docxutils::XmlDocument;
using dvn::testing::page_profile;
using dvn::testing::parse_fragment;
using dvn::testing::W_PREFIXES;
using profile::FormatProfile;
using Entries = std::vector<MarginChange>;

// Adds no section of its own, so a body that needs a final section must end with its own w:sectPr.
std::string document(const std::string& body) {
  return "<w:document><w:body>" + body + "</w:body></w:document>";
}

// A paragraph that ends a section with these properties.
std::string section_break(const std::string& sect_pr) {
  // In WordprocessingML a w:sectPr inside a paragraph's properties closes the section that this
  // paragraph belongs to, so each call adds one section in document order, ahead of the body's
  // own.
  return "<w:p><w:pPr><w:sectPr>" + sect_pr + "</w:sectPr></w:pPr></w:p>";
}

// The sections `sect_prs` (the content of each w:sectPr, the last the
// body's final one) as a document.
std::string sections_document(const std::vector<std::string>& sect_prs) {
  // Needs at least one entry, since back() on an empty vector is undefined. Three entries give two
  // section-ending paragraphs and the body's w:sectPr.
  std::string body;
  // Writing the bound as i + 1 < size() leaves the last entry for the body; a single entry
  // therefore produces no section break.
  for (std::size_t i = 0; i + 1 < sect_prs.size(); ++i) body += section_break(sect_prs[i]);
  return document(body + "<w:sectPr>" + sect_prs.back() + "</w:sectPr>");
}

// Cover and abstract end in section breaks; the body's section states no
// margins at all.
const std::string kThreeSections = document(
    section_break("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                  "<w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" "
                  "w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>") +
    "<w:p><w:r><w:t>摘要</w:t></w:r></w:p>" +
    section_break("<w:pgMar w:top=\"1439\" w:right=\"1800\" w:bottom=\"1417\" w:left=\"1797\"/>") +
    "<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p>"
    "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId8\"/>"
    "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:cols w:space=\"425\"/><w:docGrid/></w:sectPr>");

// Covers the three states a section can be in: one side out of tolerance, all sides within it, and
// no w:pgMar at all. The sides must be judged one by one, so a correction in one leaves its
// neighbours as written.
TEST(FixSectMargins, EverySectionGetsTheProfilesMargins) {
  // top 2.54 cm is 1440, bottom 2.5 cm 1417, left "3.17" 1797; a right
  // margin with a unit is no plain number and is left alone.
  const FormatProfile prof =
      page_profile(R"({"top_cm": 2.54, "bottom_cm": 2.5, "left_cm": "3.17", "right_cm": "2.5cm"})");
  // The same content is parsed again under each prefix, so the result must not depend on how the
  // document spells the WordprocessingML prefix.
  for (const char* prefix : W_PREFIXES) {
    SCOPED_TRACE(prefix);
    XmlDocument doc = parse_fragment(kThreeSections, prefix);
    // Works on the tree in place; the sections read back below are the ones this call has edited.
    const MarginFix fix = fix_sect_margins(doc.root(), prof);
    EXPECT_TRUE(fix.changed());
    // Each side once, with the old value of the first section that changed
    // it: top and left change only in the body's section, which states
    // none (1439 and 1800 lie within the tolerance of 1440 and 1797).
    EXPECT_EQ(fix.entries, (Entries{{"上", "2.54cm", "2.54cm（批注）"},
                                    {"下", "2.54cm", "2.50cm（批注）"},
                                    {"左", "3.17cm", "3.17cm（批注）"}}));
    const std::vector<pugi::xml_node> sects =
        docxutils::descendants(doc.root(), docxutils::WR + "sectPr");
    // Fatal on purpose: the checks below index sects[0] to sects[2].
    ASSERT_EQ(sects.size(), 3u);
    // Only the bottom moves here: 1440 is 23 twips from 1417, while the left margin's 1800 is 3
    // from 1797 and stays. Header, footer and gutter keep their stated values.
    EXPECT_XML_EQ(
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
        "<w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1417\" w:left=\"1800\" "
        "w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr>",
        sects[0]);
    EXPECT_XML_EQ(
        "<w:sectPr><w:pgMar w:top=\"1439\" w:right=\"1800\" w:bottom=\"1417\" w:left=\"1797\"/>"
        "</w:sectPr>",
        sects[1]);
    // A new w:pgMar stands after w:pgSz and before w:cols, and holds every
    // margin: the corrected sides and Word's defaults for the others.
    EXPECT_XML_EQ(
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId8\"/>"
        "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
        "<w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1417\" w:left=\"1797\" "
        "w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
        "<w:cols w:space=\"425\"/><w:docGrid/></w:sectPr>",
        sects[2]);
    // A second correction finds nothing to do.
    const std::string once = docxutils::serialize(doc.root());
    // The margins left at 1439 and 1800 must still count as correct on this run, and the w:pgMar
    // created in the body's section must satisfy the same comparison.
    EXPECT_FALSE(fix_sect_margins(doc.root(), prof).changed());
    EXPECT_EQ(docxutils::serialize(doc.root()), once);
  }
}

// A template that states its margins in its page set-up alone: a
// portrait chapter, a landscape section for a wide table and the
// portrait section after it, each set as the template's twips ask, the
// landscape one turned, the gutter included; a side a comment states wins.
TEST(FixSectMargins, TheTemplatesPageSetUpTurnedOnALandscapePage) {
  // Values in the page set-up are twips held as strings, unlike the centimetre values under spec.
  const std::string portrait = R"(<w:pgSz w:w="11906" w:h="16838"/>)"
                               R"(<w:pgMar w:top="1440" w:right="1800" w:bottom="1440" )"
                               R"(w:left="1800" w:header="851" w:footer="992" w:gutter="0"/>)";
  // The starting margins are already the portrait ones turned: 1800 at top and bottom, 1440 at
  // left and right. The old values reported for landscape sides therefore differ from the portrait
  // ones.
  const std::string landscape = R"(<w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>)"
                                R"(<w:pgMar w:top="1800" w:right="1440" w:bottom="1800" )"
                                R"(w:left="1440" w:header="851" w:footer="992" w:gutter="0"/>)";
  // Holds only the "page" member without outer braces, so it can stand alone in one profile and be
  // joined with a "spec" member in the other.
  const std::string page_setup =
      R"("page": {"top": "1701", "bottom": "1418", "left": "1474", "right": "1474",
                  "header": "851", "footer": "992", "gutter": "284"})";
  const FormatProfile prof(base::parse_json("{" + page_setup + "}"));
  XmlDocument doc = parse_fragment(sections_document({portrait, landscape, portrait}));
  const MarginFix fix = fix_sect_margins(doc.root(), prof);
  // Landscape sides are reported under labels of their own, after the portrait ones. The third
  // section changes in the same way as the first but adds no entry. For example, 1701 twips show
  // as 3.00cm and 284 as 0.50cm.
  EXPECT_EQ(fix.entries, (Entries{{"上", "2.54cm", "3.00cm（模板页面设置）"},
                                  {"下", "2.54cm", "2.50cm（模板页面设置）"},
                                  {"左", "3.17cm", "2.60cm（模板页面设置）"},
                                  {"右", "3.17cm", "2.60cm（模板页面设置）"},
                                  {"装订线", "0.00cm", "0.50cm（模板页面设置）"},
                                  {"横向页上", "3.17cm", "2.60cm（模板页面设置）"},
                                  {"横向页下", "3.17cm", "2.60cm（模板页面设置）"},
                                  {"横向页左", "2.54cm", "2.50cm（模板页面设置）"},
                                  {"横向页右", "2.54cm", "3.00cm（模板页面设置）"},
                                  {"横向页装订线", "0.00cm", "0.50cm（模板页面设置）"}}));
  const std::vector<pugi::xml_node> sects =
      docxutils::descendants(doc.root(), docxutils::WR + "sectPr");
  ASSERT_EQ(sects.size(), 3u);
  // Joins five sides of one section into a string. A missing attribute shows as "-", which keeps
  // it apart from a stated 0, and each value is followed by a blank, hence the trailing one in the
  // expected strings.
  const auto pg_mar = [&](std::size_t s) {
    std::string out;
    for (const char* side : {"top", "bottom", "left", "right", "gutter"}) {
      const pugi::xml_node m = docxutils::child(sects[s], docxutils::WR + "pgMar");
      out += std::string(docxutils::attr(m, docxutils::WR + side).value_or("-")) + " ";
    }
    return out;
  };
  EXPECT_EQ(pg_mar(0), "1701 1418 1474 1474 284 ");
  // On the turned page the top's 1701 stands at the right and the bottom's 1418 at the left, while
  // the 1474 of the sides goes to top and bottom. The gutter stays 284.
  EXPECT_EQ(pg_mar(1), "1474 1474 1418 1701 284 ");
  EXPECT_EQ(pg_mar(2), "1701 1418 1474 1474 284 ");
  // The landscape section has to be measured against the turned targets here too; against the
  // portrait ones its top of 1474 would differ from 1701 and be changed again.
  EXPECT_FALSE(fix_sect_margins(doc.root(), prof).changed());

  // A comment's side wins, and a comment's left margin takes the gutter
  // with it; a side corrected in the confirmation window is named so.
  XmlDocument again = parse_fragment(sections_document({portrait}));
  // The top is given twice, as 2.8 cm and as 1587 twips, which agree: 2.8 / 2.54 * 1440 is 1587.4.
  // This pair is reported as a window correction, whereas left_cm alone is reported as a comment.
  const FormatProfile stated(base::parse_json(
      "{" + page_setup + R"(, "spec": {"page": {"left_cm": 3, "top_cm": "2.8", "top": "1587"}}})"));
  // The gutter has no entry although the set-up asks for 284 and the section states 0, because the
  // left margin comes from a comment. Bottom and right still fall back to the set-up.
  EXPECT_EQ(fix_sect_margins(again.root(), stated).entries,
            (Entries{{"上", "2.54cm", "2.80cm（确认窗口修改）"},
                     {"下", "2.54cm", "2.50cm（模板页面设置）"},
                     {"左", "3.17cm", "3.00cm（批注）"},
                     {"右", "3.17cm", "2.60cm（模板页面设置）"}}));
}

// Each case has a single section, so the old value shown can come only from the w:pgMar given or
// from its absence.
TEST(FixSectMargins, OldDisplays) {
  struct Case {
    const char* name;
    const char* pg_mar;
    const char* page;
    Entries expected;
  };
  // An entry appears only when the difference exceeds 10 twips. With a target of 1440, both 1430
  // and 1450 pass, while 1429 is 11 away and is reported as 2.52cm, being 2.5206 cm. An absent
  // side has no number to show and is reported as the default.
  const Case cases[] = {
      {"an absent side",
       "<w:pgMar w:top=\"1440\"/>",
       R"({"left_cm": 3})",
       {{"左", "（默认）", "3.00cm（批注）"}}},
      // 1800 twips are 3.175 cm, and the double nearest 3.175 lies below it.
      {"1800 twips",
       "<w:pgMar w:top=\"1800\"/>",
       R"({"top_cm": "2.54"})",
       {{"上", "3.17cm", "2.54cm（批注）"}}},
      {"equal: nothing", "<w:pgMar w:top=\"1440\"/>", R"({"top_cm": 2.54})", {}},
      // The tolerance is 10 twips either way.
      {"at the tolerance: nothing", "<w:pgMar w:top=\"1430\"/>", R"({"top_cm": 2.54})", {}},
      {"at the tolerance above: nothing", "<w:pgMar w:top=\"1450\"/>", R"({"top_cm": 2.54})", {}},
      {"just beyond it",
       "<w:pgMar w:top=\"1429\"/>",
       R"({"top_cm": 2.54})",
       {{"上", "2.52cm", "2.54cm（批注）"}}},
      {"a whole number written with blanks",
       "<w:pgMar w:top=\" 1440 \"/>",
       R"({"top_cm": 2.54})",
       {}},
  };
  for (const Case& c : cases) {
    for (const char* prefix : W_PREFIXES) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      XmlDocument doc =
          parse_fragment(document(std::string("<w:sectPr>") + c.pg_mar + "</w:sectPr>"), prefix);
      EXPECT_EQ(fix_sect_margins(doc.root(), page_profile(c.page)).entries, c.expected);
    }
  }
}

// Header, footer and gutter are not asked for by this profile, yet a new w:pgMar must state them,
// so they are taken from another section where possible.
TEST(FixSectMargins, ACreatedPgMarTakesHeaderFooterAndGutterFromItsNeighbours) {
  const std::string none = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>";
  const std::string a = R"(<w:pgMar w:top="1701" w:header="720" w:footer="600" w:gutter="100"/>)";
  const std::string b = R"(<w:pgMar w:top="1701" w:header="567" w:footer="500"/>)";
  struct Case {
    const char* name;
    std::vector<std::string> sects;
    std::size_t created;  // the section without w:pgMar looked at
    const char* header;
    const char* footer;
    const char* gutter;
  };
  // The neighbour is chosen as a whole, not side by side. In the third case the nearest one before
  // is b, which states no gutter, so the result is the default 0 and not the 100 that both a
  // sections state.
  const Case cases[] = {
      {"from the section before", {a, none}, 1, "720", "600", "100"},
      {"from the section after, when none before has one", {none, none, a}, 0, "720", "600", "100"},
      {"the nearest before wins over the one after", {a, b, none, a}, 2, "567", "500", "0"},
      {"a side the neighbour does not state takes the default", {b, none}, 1, "567", "500", "0"},
      {"no neighbour: a new document's values", {none}, 0, "851", "992", "0"},
  };
  // 3 cm is 1701 twips, the top margin that a and b already state, so the only sections changed
  // are those without a w:pgMar.
  const FormatProfile prof = page_profile(R"({"top_cm": 3})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument doc = parse_fragment(sections_document(c.sects));
    ASSERT_TRUE(fix_sect_margins(doc.root(), prof).changed());
    const std::vector<pugi::xml_node> sects =
        docxutils::descendants(doc.root(), docxutils::WR + "sectPr");
    ASSERT_EQ(sects.size(), c.sects.size());
    const pugi::xml_node pg_mar = docxutils::child(sects[c.created], docxutils::WR + "pgMar");
    ASSERT_TRUE(pg_mar);
    // A "-" stands for an attribute that was not written, so a side left out cannot pass for one
    // written as 0.
    const auto value = [&](const char* name) {
      return std::string(docxutils::attr(pg_mar, docxutils::WR + name).value_or("-"));
    };
    EXPECT_EQ(value("top"), "1701");
    EXPECT_EQ(value("header"), c.header);
    EXPECT_EQ(value("footer"), c.footer);
    EXPECT_EQ(value("gutter"), c.gutter);
    // The neighbours keep theirs, and a second correction changes nothing.
    const std::string once = docxutils::serialize(doc.root());
    EXPECT_FALSE(fix_sect_margins(doc.root(), prof).changed());
    EXPECT_EQ(docxutils::serialize(doc.root()), once);
  }
}

// Looks for the old value first among the changed sections that state the side, then among the
// others, and shows the default only when no section states it.
TEST(FixSectMargins, TheOldValueIsTheFirstStatedOne) {
  struct Case {
    const char* name;
    std::vector<std::string> sects;
    Entries expected;
  };
  // The target is 1701 twips. In the second case the cover alone changes and states nothing, so
  // the unchanged section supplies 3.00cm. In the third, the first section already matches and is
  // passed over, the second states nothing, and the 1440 of the last gives 2.54cm.
  const Case cases[] = {
      {"a cover without margins before body sections that state them",
       {"", R"(<w:pgMar w:top="1800"/>)", R"(<w:pgMar w:top="1440"/>)"},
       {{"上", "3.17cm", "3.00cm（批注）"}}},
      {"only the section without margins changes",
       {"", R"(<w:pgMar w:top="1701"/>)"},
       {{"上", "3.00cm", "3.00cm（批注）"}}},
      {"the first changed section that states the side",
       {R"(<w:pgMar w:top="1701"/>)", "", R"(<w:pgMar w:top="1440"/>)"},
       {{"上", "2.54cm", "3.00cm（批注）"}}},
      {"no section states the side",
       {"", R"(<w:pgMar w:left="1800"/>)"},
       {{"上", "（默认）", "3.00cm（批注）"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument doc = parse_fragment(sections_document(c.sects));
    EXPECT_EQ(fix_sect_margins(doc.root(), page_profile(R"({"top_cm": 3})")).entries, c.expected);
  }
}

// Margins of all sections have to be read before the first is written; otherwise the error in the
// second section would leave the first already corrected.
TEST(FixSectMargins, AnUnreadableValueStopsBeforeAnythingIsWritten) {
  // The first section would change; the second holds a margin that is no
  // whole number.
  const std::string text =
      document(section_break("<w:pgMar w:top=\"1000\" w:bottom=\"1000\"/>") +
               section_break("<w:pgMar w:top=\"1440\" w:bottom=\"1800.5\"/>") + "<w:sectPr/>");
  for (const char* prefix : W_PREFIXES) {
    SCOPED_TRACE(prefix);
    XmlDocument doc = parse_fragment(text, prefix);
    const std::string before = docxutils::serialize(doc.root());
    try {
      // Both sides ask for 1440 twips, so the first section's 1000s are due for correction when
      // the second section's bottom margin fails to read.
      fix_sect_margins(doc.root(), page_profile(R"({"top_cm": 2.54, "bottom_cm": 2.54})"));
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      // The message counts sections from 1 and quotes the offending text, so a user can find the
      // place in the document.
      EXPECT_NE(std::string(e.what()).find("section 2"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("1800.5"), std::string::npos) << e.what();
    }
    // Comparing the whole serialized tree catches a partial write anywhere, not only in the
    // margins.
    EXPECT_EQ(docxutils::serialize(doc.root()), before);
    // A side the profile does not ask for is not read.
    EXPECT_TRUE(fix_sect_margins(doc.root(), page_profile(R"({"top_cm": 2.54})")).changed());
  }
}

// Each profile or body here must leave the tree as it was: no entry, no error and no empty w:pgMar
// added.
TEST(FixSectMargins, NothingToDo) {
  struct Case {
    const char* name;
    const char* profile;
    std::string body;
  };
  // Neither section has a w:pgMar, so a single margin wrongly read from the profile would create
  // one and show up as a change.
  const std::string sections = section_break("") + "<w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr>";
  // Malformed or empty profile parts count as asking for nothing instead of raising an error. In
  // the revision case the live top of 1440 already matches 2.54 cm, and reading the recorded
  // 1000.5 would throw, so the nested w:sectPr must be skipped.
  const Case cases[] = {
      {"no spec", "{}", sections},
      {"no page", R"({"spec": {"page": null}})", sections},
      {"an empty page", R"({"spec": {"page": {}}})", sections},
      {"a page that is no map", R"({"spec": {"page": [2.54]}})", sections},
      {"no value that reads", R"({"spec": {"page": {"top_cm": "2.5cm", "left_cm": null}}})",
       sections},
      {"only the header and footer", R"({"spec": {"page": {"header_cm": 1.5, "footer_cm": 1.75}}})",
       sections},
      {"no section", R"({"spec": {"page": {"top_cm": 2}}})", "<w:p/>"},
      // The earlier properties kept by a revision record are history.
      {"a section inside a revision record", R"({"spec": {"page": {"top_cm": 2.54}}})",
       "<w:sectPr><w:pgMar w:top=\"1440\"/><w:sectPrChange w:id=\"1\"><w:sectPr>"
       "<w:pgMar w:top=\"1000.5\"/></w:sectPr></w:sectPrChange></w:sectPr>"},
  };
  for (const Case& c : cases) {
    for (const char* prefix : W_PREFIXES) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      XmlDocument doc = parse_fragment(document(c.body), prefix);
      const std::string before = docxutils::serialize(doc.root());
      // The profile is parsed from the full JSON text, because several cases concern the levels
      // above the page map, such as a missing spec.
      EXPECT_FALSE(
          fix_sect_margins(doc.root(), FormatProfile(base::parse_json(c.profile))).changed());
      EXPECT_EQ(docxutils::serialize(doc.root()), before);
    }
  }
  // A default-constructed pugi node is a null handle; it is accepted and counts as a document
  // without sections.
  EXPECT_FALSE(fix_sect_margins(pugi::xml_node(), page_profile(R"({"top_cm": 2})")).changed());
}

// Checks that a correction made on a package part survives saving and reading back, in a document
// whose prefix is not w.
TEST(FixSectMargins, ThroughAPackageWrittenWithAnotherPrefix) {
  dvn::testing::TempDir dir;
  const std::string source = dvn::testing::rename_w_prefix(
      dvn::testing::document_xml("<w:p><w:r><w:t>正文</w:t></w:r></w:p>"
                                 "<w:sectPr><w:pgSz w:w=\"11906\"/><w:cols/></w:sectPr>"),
      "wx");
  // Guards the premise: if the renaming had not taken place, the rest would pass without testing
  // another prefix.
  ASSERT_NE(source.find("<wx:sectPr>"), std::string::npos);
  const auto src = dvn::testing::DocxBuilder().document(source).write(dir / "in.docx");
  docxutils::Package package(src);
  // The root belongs to the part held by the package, so the correction reaches the file through
  // the later save without being handed back.
  const MarginFix fix = fix_sect_margins(package.edit(docxutils::DOCUMENT_PART)->root(),
                                         page_profile(R"({"top_cm": 3})"));
  EXPECT_EQ(fix.entries, (Entries{{"上", "（默认）", "3.00cm（批注）"}}));
  package.save(dir / "out.docx");
  const XmlDocument out = dvn::testing::read_part(dir / "out.docx", "word/document.xml");
  // No section states any margin, so the new w:pgMar takes 1701 from the profile and defaults for
  // the rest. It must also stand between w:pgSz and w:cols, the order the schema requires.
  EXPECT_XML_EQ(
      "<w:sectPr><w:pgSz w:w=\"11906\"/><w:pgMar w:top=\"1701\" w:right=\"1800\" "
      "w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
      "<w:cols/></w:sectPr>",
      docxutils::first_descendant(out.root(), docxutils::WR + "sectPr"));
}

}  // namespace
}  // namespace dvn::headings_fix
