/*
 * Tests how drawings in a Word document are fitted to the page: text_area_width_emu gives the
 * limit, convert_anchor_to_inline and scale_oversized_drawing change one drawing,
 * normalize_image_para_format one paragraph, and normalize_images runs these steps over a whole
 * tree. String helpers build small XML bodies, a test parses one, calls the function and compares
 * the tree with the XML expected afterwards. Return values and change records are checked beside
 * the tree, since they say what was done. Failing input must throw std::runtime_error and leave
 * the tree as it was. The last test sends a saved package through LibreOffice and measures the
 * pictures there.
 */
#include "dvn/core/headings_fix/images.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/sections.hpp"
#include "dvn/core/profile/units.hpp"
#include "support/docx_builder.hpp"
#include "support/level_spec.hpp"
#include "support/libreoffice.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using dvn::testing::page_profile;
using dvn::testing::parse_fragment;
using dx::WPR;
using dx::WR;
using dx::XmlDocument;
using profile::FormatProfile;

// An A4 page, 11906 twips wide (7560310 EMU): without w:pgMar its text
// area is 7560310 - 2 * 1143000 = 5274310 EMU.
constexpr std::int64_t kA4NoMargins = 5274310;
// Stands last in a body, as the section of what comes before it. A body without it has no page
// width, and the limit is then profile::DEFAULT_TEXT_WIDTH_EMU instead of kA4NoMargins.
const std::string kA4 = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";

// Serves both as the uri of a:graphicData and as the namespace of the content, which must agree;
// kChartNs is used in the same two ways.
const std::string kGroupNs = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup";
const std::string kChartNs = "http://schemas.openxmlformats.org/drawingml/2006/chart";

std::string document(const std::string& body) {
  return "<w:document><w:body>" + body + "</w:body></w:document>";
}

// Gives the attributes for wp:extent and for a picture's own a:ext alike, so the two sizes in a
// fixture are spelled the same.
std::string size_attrs(std::int64_t cx, std::int64_t cy) {
  return "cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"";
}

// The graphic of a picture whose own size is cx by cy.
std::string picture(std::int64_t cx, std::int64_t cy) {
  // A picture states its size a second time here, in the a:ext of pic:spPr. Scaling has to change
  // this one together with the outer wp:extent, so tests pass the new size to picture() again when
  // they build the expected XML.
  return "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
         "picture\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"image1.png\"/><pic:cNvPicPr/>"
         "</pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdImg\"/><a:stretch><a:fillRect/>"
         "</a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " +
         size_attrs(cx, cy) +
         "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic>";
}

// Graphics that are not pictures: a group of two shapes, a chart, a text
// box.
std::string group() {
  // The group has a transform of its own, with a:ext 7000000 wide whatever size the anchor around
  // it is given. It holds no pic:pic, which is why it must stay anchored.
  return "<a:graphic><a:graphicData uri=\"" + kGroupNs + "\"><wpg:wgp xmlns:wpg=\"" + kGroupNs +
         "\"><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
         "<a:ext cx=\"7000000\" cy=\"1000000\"/><a:chOff x=\"0\" y=\"0\"/>"
         "<a:chExt cx=\"7000000\" cy=\"1000000\"/></a:xfrm></wpg:grpSpPr>"
         "<wps:wsp><wps:cNvSpPr/><wps:spPr><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
         "</wps:spPr><wps:bodyPr/></wps:wsp><wps:wsp><wps:cNvCnPr/><wps:spPr>"
         "<a:prstGeom prst=\"straightConnector1\"><a:avLst/></a:prstGeom></wps:spPr><wps:bodyPr/>"
         "</wps:wsp></wpg:wgp></a:graphicData></a:graphic>";
}
std::string chart() {
  // Holds just a reference to the chart part and no size, so the outer wp:extent is the one place
  // where a chart's width can be changed.
  return "<a:graphic><a:graphicData uri=\"" + kChartNs + "\"><c:chart xmlns:c=\"" + kChartNs +
         "\" r:id=\"rId5\"/></a:graphicData></a:graphic>";
}
std::string text_box() {
  // The box contains a w:p with text, so a search for paragraphs below a drawing finds this one
  // too. NestedTextBoxesChangeEachDrawingOnce builds on that with deeper nesting.
  return "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/"
         "wordprocessingShape\"><wps:wsp><wps:cNvSpPr txBox=\"1\"/><wps:spPr><a:xfrm>"
         "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"2000000\" cy=\"500000\"/></a:xfrm>"
         "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></wps:spPr><wps:txbx>"
         "<w:txbxContent><w:p><w:r><w:t>框中文字</w:t></w:r></w:p></w:txbxContent></wps:txbx>"
         "<wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>";
}

// A floating drawing as Word writes one: placement, wrapping, the Word
// 2010 size extensions and their attributes around what an inline holds.
std::string anchor(int id, std::int64_t cx, std::int64_t cy, const std::string& graphic) {
  // The effect extent is not zero at the right and bottom (3810 and 1905). That lets a test tell a
  // conversion, which keeps these values, from a scaling, which sets them to 0. The side distances
  // of 114300 must not survive in the inline form, where all four are 0.
  return "<w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"114300\" distR=\"114300\" "
         "simplePos=\"0\" relativeHeight=\"251659264\" behindDoc=\"0\" locked=\"0\" "
         "layoutInCell=\"1\" allowOverlap=\"1\" "
         "xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\" "
         "wp14:anchorId=\"1A2B3C4D\" wp14:editId=\"5E6F7A8B\"><wp:simplePos x=\"0\" y=\"0\"/>"
         "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0</wp:posOffset></wp:positionH>"
         "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>12700</wp:posOffset>"
         "</wp:positionV><wp:extent " +
         size_attrs(cx, cy) +
         "/><wp:effectExtent l=\"0\" t=\"0\" r=\"3810\" b=\"1905\"/>"
         "<wp:wrapSquare wrapText=\"bothSides\"/><wp:docPr id=\"" +
         std::to_string(id) + "\" name=\"图片 " + std::to_string(id) +
         "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
         "</wp:cNvGraphicFramePr>" +
         graphic +
         "<wp14:sizeRelH relativeFrom=\"page\"><wp14:pctWidth>0</wp14:pctWidth></wp14:sizeRelH>"
         "<wp14:sizeRelV relativeFrom=\"page\"><wp14:pctHeight>0</wp14:pctHeight>"
         "</wp14:sizeRelV></wp:anchor></w:drawing>";
}

// The inline drawing that anchor() becomes.
std::string inlined(int id, std::int64_t cx, std::int64_t cy, const std::string& graphic,
                    const std::string& effect = "l=\"0\" t=\"0\" r=\"3810\" b=\"1905\"") {
  // The default effect extent is the one anchor() writes, for a picture that was converted but not
  // scaled. Tests of a scaled picture pass four zeros instead. The text must be kept in step with
  // anchor(), or comparisons fail for reasons outside the tested code.
  return "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " +
         size_attrs(cx, cy) + "/><wp:effectExtent " + effect + "/><wp:docPr id=\"" +
         std::to_string(id) + "\" name=\"图片 " + std::to_string(id) +
         "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
         "</wp:cNvGraphicFramePr>" +
         graphic + "</wp:inline></w:drawing>";
}

std::string inline_drawing(int id, std::int64_t cx, std::int64_t cy, const std::string& graphic) {
  // An inline drawing that starts out inline, without the effect extent and the frame locks of
  // inlined(). It serves as input for scaling, and as the expected result where an anchor had
  // neither of those children.
  return "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " +
         size_attrs(cx, cy) + "/><wp:docPr id=\"" + std::to_string(id) + "\" name=\"图片 " +
         std::to_string(id) + "\"/>" + graphic + "</wp:inline></w:drawing>";
}

std::string run(const std::string& content) { return "<w:r>" + content + "</w:r>"; }

// --- the text area ------------------------------------------------------------

TEST(TextAreaWidthEmu, PageWidthLessMargins) {
  // One body and one profile per case; expected is in EMU, at 635 EMU to the twip.
  struct Case {
    const char* name;
    std::string body;
    std::string page;  // spec.page, or empty for no profile
    std::int64_t expected;
  };
  // 11906 - 1701 - 1417 leaves 8788 twips, and 8788 * 635 = 5580380 EMU.
  const std::string a4_margins =
      "<w:sectPr><w:pgSz w:w=\"11906\"/><w:pgMar w:left=\"1701\" w:right=\"1417\"/></w:sectPr>";
  // Margins given in centimetres have to pass through whole twips (2.0 is 1134, 2.5 is 1417, 3.0
  // is 1701) before they become EMU. Taken straight to EMU, 3.0 and 2.5 cm would give 7560310 -
  // 1080000 - 900000 = 5580310, 70 EMU short of the expected 5580380, and pictures would be fitted
  // to a width that differs from the margins written.
  const Case cases[] = {
      {"A4 without w:pgMar", kA4, "", kA4NoMargins},
      // 3.0 and 2.5 cm are the 1701 and 1417 twips that the margin pass
      // writes.
      {"profile margins 3.0 and 2.5 cm", kA4, R"({"left_cm": 3.0, "right_cm": 2.5})", 5580380},
      {"profile margins as text", kA4, R"({"left_cm": "3", "right_cm": " 2.5 "})", 5580380},
      // 1701 and 1417 twips: 7560310 - 1080135 - 899795.
      {"the document's margins", a4_margins, "", 5580380},
      {"the profile's margins win", a4_margins, R"({"left_cm": 2.0, "right_cm": 2.5})",
       7560310 - (1134 + 1417) * 635},
      {"one side from each", a4_margins, R"({"left_cm": 2.5})", 7560310 - 2 * 1417 * 635},
      // The number 0 counts as no margin; the document's stands.
      {"a profile margin of 0", a4_margins, R"({"left_cm": 0, "right_cm": 0.0})", 5580380},
      // The margin pass leaves a side as it is when its value has a unit;
      // the page then keeps the document's margin.
      {"a profile margin with a unit", a4_margins, R"({"left_cm": "3cm", "right_cm": null})",
       5580380},
      {"a document margin of 0",
       "<w:sectPr><w:pgSz w:w=\"11906\"/><w:pgMar w:left=\"0\" w:right=\"\"/></w:sectPr>", "",
       7560310 - 1143000},
      {"no w:pgSz, profile margins",
       "<w:sectPr><w:pgMar w:left=\"1701\" w:right=\"1417\"/></w:sectPr>",
       R"({"left_cm": 3.0, "right_cm": 2.5})", profile::DEFAULT_TEXT_WIDTH_EMU},
      {"no section at all", "<w:p/>", "", profile::DEFAULT_TEXT_WIDTH_EMU},
      {"a narrow page: the floor", "<w:sectPr><w:pgSz w:w=\"5000\"/></w:sectPr>", "", 2638800},
      // The first section, in document order, that states a value gives
      // it: the cover's section break states the width and the left
      // margin, the body's section the right one.
      {"first section stating each value",
       "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"12000\"/><w:pgMar w:left=\"1000\"/></w:sectPr>"
       "</w:pPr></w:p><w:sectPr><w:pgSz w:w=\"11906\"/><w:pgMar w:left=\"1800\" "
       "w:right=\"500\"/></w:sectPr>",
       "", (12000 - 1000 - 500) * 635},
      // The properties a section had before a tracked edit are not its own.
      {"a revision record",
       "<w:sectPr><w:pgSz w:w=\"11906\"/><w:sectPrChange w:id=\"1\"><w:sectPr>"
       "<w:pgMar w:left=\"100\" w:right=\"100\"/></w:sectPr></w:sectPrChange></w:sectPr>",
       "", kA4NoMargins},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed anew for each case, so no section leaks from one case into the next.
    XmlDocument doc = parse_fragment(document(c.body));
    // A default FormatProfile states no margins, which leaves the document's values or the default
    // of 1143000 EMU a side in force.
    const FormatProfile prof = c.page.empty() ? FormatProfile() : page_profile(c.page);
    // The comparison is exact, also for the floor: 5000 twips are 3175000 EMU, and less two
    // default margins just 889000 would remain, so 2638800 is returned instead. Without w:pgSz the
    // margins have no page to be taken from, and the result is the default width even when the
    // profile gives both. An empty w:right counts as not stated and takes the default, while the
    // document's w:left of 0 is a real margin.
    EXPECT_EQ(text_area_width_emu(doc.root(), prof), c.expected);
  }
}

// A thesis whose pages differ: a portrait section with margins of 1418
// twips, a landscape one stating no margins, and a last one stating
// narrower margins and no page.
const std::string kPortraitBreak =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
    "<w:pgMar w:left=\"1418\" w:right=\"1418\"/></w:sectPr>";
// States no margins, so it takes the 1418 twips of the portrait section: 16838 - 2836 = 14002
// twips of text.
const std::string kLandscapeBreak =
    "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr>";
// States no page, so its width comes from the first section that has one, 11906 twips, and not
// from the landscape section just before it.
const std::string kNarrowLast = "<w:sectPr><w:pgMar w:left=\"851\" w:right=\"851\"/></w:sectPr>";

// A w:sectPr inside a paragraph's properties ends a section with that paragraph. The content
// passed in therefore lies in the section that sect_pr describes, not in the next one.
std::string section_break(const std::string& sect_pr, const std::string& content = "") {
  return "<w:p><w:pPr>" + sect_pr + "</w:pPr>" + content + "</w:p>";
}

// Each section has the text area of its own page and margins; what it does
// not state, the first section stating it gives, and the profile's margins
// stand for every section's, turned on a landscape page: there the
// portrait page's top and bottom margins are at its sides.
TEST(TextAreaWidthEmu, EachSectionHasItsOwn) {
  XmlDocument doc = parse_fragment(
      document(section_break(kPortraitBreak) + section_break(kLandscapeBreak) + kNarrowLast));
  // The index given to text_area_width_emu counts in this list, which is in document order with
  // the body's own section last.
  const std::vector<pugi::xml_node> sects = sections(doc.root());
  ASSERT_EQ(sects.size(), 3u);
  // The top and bottom margins (3 cm, 1701 twips) differ from the side margins (2.5 cm, 1417
  // twips), so the result shows which pair was subtracted: 16838 - 3402 on the landscape page,
  // 11906 - 2834 on the portrait one.
  const FormatProfile margins =
      page_profile(R"({"left_cm": 2.5, "right_cm": 2.5, "bottom_cm": 3, "top_cm": 3})");
  // A null profile stands for one without margins. The pointer avoids copying a FormatProfile into
  // each row.
  const struct {
    std::size_t section;
    const FormatProfile* profile;
    std::int64_t expected;
  } cases[] = {
      {0, nullptr, (11906 - 2 * 1418) * 635},
      {1, nullptr, (16838 - 2 * 1418) * 635},
      {2, nullptr, (11906 - 2 * 851) * 635},
      {7, nullptr, (11906 - 2 * 851) * 635},  // past the last: the last
      {1, &margins, (16838 - 2 * 1701) * 635},
      {2, &margins, (11906 - 2 * 1417) * 635},
  };
  const FormatProfile none;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.section) + (c.profile != nullptr ? " with margins" : ""));
    EXPECT_EQ(text_area_width_emu(sects, c.profile != nullptr ? *c.profile : none, c.section),
              c.expected);
  }
  // Called with the root instead of a section list, the function answers for the first section:
  // (11906 - 2836) * 635 = 5759450.
  EXPECT_EQ(text_area_width_emu(doc.root(), none), (11906 - 2 * 1418) * 635);
}

TEST(TextAreaWidthEmu, RefusesASectionValueThatIsNoWholeNumber) {
  // A value that is present but malformed must throw, unlike an empty or missing one, which falls
  // back to a default. The third number still fits in 64 bits as twips and overflows only when
  // multiplied by 635, so the check has to cover the product as well.
  const char* bodies[] = {
      "<w:sectPr><w:pgSz w:w=\"11906.5\"/></w:sectPr>",
      "<w:sectPr><w:pgSz w:w=\"11906\"/><w:pgMar w:left=\"3cm\"/></w:sectPr>",
      "<w:sectPr><w:pgSz w:w=\"99999999999999999\"/></w:sectPr>",  // EMU beyond 64 bits
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    XmlDocument doc = parse_fragment(document(body));
    EXPECT_THROW(text_area_width_emu(doc.root(), FormatProfile()), std::runtime_error);
  }
}

// --- one drawing ------------------------------------------------------------------

TEST(ConvertAnchorToInline, APictureKeepsExactlyWhatAnInlineHolds) {
  XmlDocument doc = parse_fragment(anchor(7, 3000000, 2000000, picture(3000000, 2000000)));
  // The handle is taken before the conversion so that it can be compared afterwards. It equals the
  // later one only if the same node was moved; a copied node would have equal content but another
  // handle.
  const pugi::xml_node doc_pr = dx::first_descendant(doc.root(), WPR + "docPr");
  EXPECT_TRUE(convert_anchor_to_inline(doc.root()));
  EXPECT_XML_EQ(inlined(7, 3000000, 2000000, picture(3000000, 2000000)), doc.root());
  // The element itself moved: its identifier exists once.
  EXPECT_EQ(dx::first_descendant(doc.root(), WPR + "docPr"), doc_pr);
  // A copy left behind would give two elements the same drawing id in one document.
  EXPECT_EQ(dx::descendants(doc.root(), WPR + "docPr").size(), 1u);
  // The second call finds no wp:anchor and reports no change, which lets the pass be repeated
  // without recording steps that did nothing.
  EXPECT_FALSE(convert_anchor_to_inline(doc.root()));
}

TEST(ConvertAnchorToInline, ChildrenOutOfOrderTakeTheInlinesOrder) {
  // The anchor has docPr and the graphic before the extent. An inline needs extent, docPr, graphic
  // in that order, so moving the children over as they come would fail this test. The anchor also
  // lacks the distance attributes, which must be written as 0, and has no effect extent, which
  // must not be invented.
  XmlDocument doc = parse_fragment(
      "<w:drawing><wp:anchor><wp:docPr id=\"3\" name=\"图片 3\"/>" + picture(10, 20) +
      "<wp:wrapNone/><wp:extent cx=\"10\" cy=\"20\"/><wp:positionH relativeFrom=\"page\">"
      "<wp:align>center</wp:align></wp:positionH></wp:anchor></w:drawing>");
  EXPECT_TRUE(convert_anchor_to_inline(doc.root()));
  EXPECT_XML_EQ(inline_drawing(3, 10, 20, picture(10, 20)), doc.root());
}

TEST(ConvertAnchorToInline, OtherDrawingsKeepTheirAnchors) {
  const std::string graphics[] = {group(), chart(), text_box()};
  for (const std::string& graphic : graphics) {
    SCOPED_TRACE(graphic);
    // Kept as text to compare with afterwards: a refusal must leave position, wrapping and size
    // extensions untouched, not just return false.
    const std::string xml = anchor(2, 1000000, 1000000, graphic);
    XmlDocument doc = parse_fragment(xml);
    EXPECT_FALSE(convert_anchor_to_inline(doc.root()));
    EXPECT_XML_EQ(xml, doc.root());
  }
}

TEST(ScaleOversizedDrawing, ShrinksToTheTextWidthKeepingTheAspect) {
  // new_cy is the height after scaling; where scaled is false it repeats cy and the source itself
  // is the expected result.
  struct Case {
    const char* name;
    std::int64_t cx;
    std::int64_t cy;
    bool scaled;
    std::int64_t new_cy;
  };
  // The new height is cy * limit / cx without its fraction. 4500000 * 5274310 / 6000000 is
  // 3955732.5 and gives 3955732; for one EMU too wide, 1000000 * 5274310 / 5274311 is about
  // 999999.8 and gives 999999, where rounding to the nearest would give 1000000. A picture exactly
  // as wide as the limit already fits and must not change.
  const Case cases[] = {
      {"6000000 x 4500000", 6000000, 4500000, true, 3955732},
      {"exactly as wide", kA4NoMargins, 4500000, false, 4500000},
      {"one EMU wider", kA4NoMargins + 1, 1000000, true, 999999},
  };
  for (const Case& c : cases) {
    // Scaling has to work on both containers, because drawings that are not pictures keep their
    // anchors and are still shrunk.
    for (const bool floating : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (floating ? " / anchor" : " / inline"));
      const std::string src = inlined(1, c.cx, c.cy, picture(c.cx, c.cy));
      XmlDocument doc = parse_fragment(src);
      // Renaming the container gives a floating drawing with the same children. It is renamed back
      // after the call, so one expected text serves both forms.
      if (floating) dx::rename(dx::child(doc.root(), WPR + "inline"), WPR + "anchor");
      EXPECT_EQ(scale_oversized_drawing(doc.root(), kA4NoMargins), c.scaled);
      if (floating) dx::rename(dx::child(doc.root(), WPR + "anchor"), WPR + "inline");
      if (!c.scaled) {
        EXPECT_XML_EQ(src, doc.root());
        continue;
      }
      // Three things change together: the outer extent, the picture's own a:ext and the effect
      // extent, which becomes 0 on all sides. If the picture's own size stayed behind, the drawing
      // would state two different sizes.
      EXPECT_XML_EQ(inlined(1, kA4NoMargins, c.new_cy, picture(kA4NoMargins, c.new_cy),
                            "l=\"0\" t=\"0\" r=\"0\" b=\"0\""),
                    doc.root());
    }
  }
}

TEST(ScaleOversizedDrawing, AChartChangesOnlyItsOuterExtent) {
  // Twice as wide as the limit, so both sides halve: 8000000 by 4000000 becomes 4000000 by
  // 2000000. The graphic must come out unchanged.
  XmlDocument doc = parse_fragment(inline_drawing(4, 8000000, 4000000, chart()));
  EXPECT_TRUE(scale_oversized_drawing(doc.root(), 4000000));
  EXPECT_XML_EQ(inline_drawing(4, 4000000, 2000000, chart()), doc.root());
}

TEST(ScaleOversizedDrawing, WithoutASizeNothingHappens) {
  // A drawing without a container, without an extent, with a missing or empty height, or with a
  // negative width has no usable size. Where a width of 9000000 is given it is far above the limit
  // of 1000, so false here means that the incomplete size was passed over, not that the drawing
  // fitted.
  const char* drawings[] = {
      "<w:drawing/>",
      "<w:drawing><wp:inline><wp:docPr id=\"1\" name=\"x\"/></wp:inline></w:drawing>",
      "<w:drawing><wp:inline><wp:extent cx=\"9000000\"/></wp:inline></w:drawing>",
      "<w:drawing><wp:inline><wp:extent cx=\"9000000\" cy=\"\"/></wp:inline></w:drawing>",
      "<w:drawing><wp:inline><wp:extent cx=\"-5\" cy=\"10\"/></wp:inline></w:drawing>",
  };
  for (const char* xml : drawings) {
    SCOPED_TRACE(xml);
    XmlDocument doc = parse_fragment(xml);
    EXPECT_FALSE(scale_oversized_drawing(doc.root(), 1000));
    EXPECT_XML_EQ(xml, doc.root());
  }
}

TEST(ScaleOversizedDrawing, RefusesASizeThatIsNoWholeNumber) {
  // In the second drawing the width of 10 is below the limit, yet the malformed height still
  // throws. Both numbers therefore have to be read before the width is compared with the limit.
  const char* drawings[] = {
      "<w:drawing><wp:inline><wp:extent cx=\"9000000.5\" cy=\"10\"/></wp:inline></w:drawing>",
      "<w:drawing><wp:inline><wp:extent cx=\"10\" cy=\"1e6\"/></wp:inline></w:drawing>",
  };
  for (const char* xml : drawings) {
    SCOPED_TRACE(xml);
    XmlDocument doc = parse_fragment(xml);
    EXPECT_THROW(scale_oversized_drawing(doc.root(), 1000), std::runtime_error);
    // The throw must come before the first write, otherwise a caller that catches it would hold a
    // half-scaled drawing.
    EXPECT_XML_EQ(xml, doc.root());
  }
}

// --- the paragraph ----------------------------------------------------------------

// A picture's own paragraph loses only a spacing that crops the picture:
// where it stands (its alignment, its indent) is the document's layout, as
// a template shows it and a thesis keeps it.
TEST(NormalizeImageParaFormat, APicturesOwnParagraph) {
  // The same small picture follows the properties in each case, so differences in the result can
  // come from w:pPr alone.
  const std::string pic = run(inline_drawing(1, 100, 100, picture(100, 100)));
  struct Case {
    const char* name;
    std::string ppr;       // w:pPr before
    std::string expected;  // w:pPr after
    bool changed;
  };
  const std::string centred = "<w:jc w:val=\"center\"/>";
  // An exact line height, here 400 twentieths of a point, cuts off a picture that is taller. It
  // becomes 240 with the rule auto, which is single spacing and grows with the content. An
  // at-least height grows by itself and stays, as do the space before, the indents and the
  // alignment.
  const Case cases[] = {
      {"no properties", "", "", false},
      {"exact spacing",
       "<w:pPr><w:spacing w:before=\"120\" w:line=\"400\" w:lineRule=\"exact\"/>"
       "<w:ind w:firstLine=\"420\"/></w:pPr>",
       "<w:pPr><w:spacing w:before=\"120\" w:line=\"240\" w:lineRule=\"auto\"/>"
       "<w:ind w:firstLine=\"420\"/></w:pPr>",
       true},
      {"an at-least spacing", "<w:pPr><w:spacing w:line=\"400\" w:lineRule=\"atLeast\"/></w:pPr>",
       "<w:pPr><w:spacing w:line=\"400\" w:lineRule=\"atLeast\"/></w:pPr>", false},
      {"first line and left indent",
       "<w:pPr><w:ind w:firstLine=\"420\" w:left=\"420\"/>" + centred + "</w:pPr>",
       "<w:pPr><w:ind w:firstLine=\"420\" w:left=\"420\"/>" + centred + "</w:pPr>", false},
      {"left-aligned at an indent of its own",
       "<w:pPr><w:ind w:firstLineChars=\"200\"/><w:jc w:val=\"left\"/></w:pPr>",
       "<w:pPr><w:ind w:firstLineChars=\"200\"/><w:jc w:val=\"left\"/></w:pPr>", false},
      {"right-aligned", "<w:pPr><w:jc w:val=\"right\"/></w:pPr>",
       "<w:pPr><w:jc w:val=\"right\"/></w:pPr>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument doc = parse_fragment("<w:p>" + c.ppr + pic + "</w:p>");
    // The return value decides whether the pass lists the formatting step in its record, so it has
    // to be false whenever the XML stays the same.
    EXPECT_EQ(normalize_image_para_format(doc.root()), c.changed);
    EXPECT_XML_EQ("<w:p>" + c.expected + pic + "</w:p>", doc.root());
  }
}

TEST(NormalizeImageParaFormat, AParagraphWithTextKeepsItsFormat) {
  // The caption beside the picture makes this a text paragraph even with blanks around it, so its
  // exact spacing stays although it would be replaced in a picture's own paragraph.
  const std::string xml =
      "<w:p><w:pPr><w:spacing w:line=\"400\" w:lineRule=\"exact\"/>"
      "<w:ind w:firstLineChars=\"200\"/></w:pPr>" +
      run(inline_drawing(1, 100, 100, picture(100, 100))) + run("<w:t> 图1 </w:t>") + "</w:p>";
  XmlDocument doc = parse_fragment(xml);
  EXPECT_FALSE(normalize_image_para_format(doc.root()));
  EXPECT_XML_EQ(xml, doc.root());
}

// --- the pass ---------------------------------------------------------------------

std::vector<std::string> docpr_ids(pugi::xml_node root) {
  // Collects the drawing ids with duplicates kept, so a drawing that was copied or lost shows up
  // in the list. The order is that of strings, in which "10" comes before "2"; the expected lists
  // have to follow it. Each docPr must have an id, since the attribute is dereferenced unchecked.
  std::vector<std::string> out;
  for (pugi::xml_node d : dx::descendants(root, WPR + "docPr")) {
    out.emplace_back(*dx::attr(d, dx::QName{{}, "id"}));
  }
  std::sort(out.begin(), out.end());
  return out;
}

const std::string kLongText =
    "图1为系统的总体结构示意图，其中左侧为数据采集模块，右侧为分析模块，中间以消息队列相连";

// Paragraphs 0 to 6 of the pass's document.
std::string pass_body() {
  // In order: a wide floating picture used as the cover, a floating picture beside text, two
  // floating pictures under exact spacing, a VML picture, a floating group, a chart in a table
  // cell, and plain text. Drawing ids run from 1 to 6; the VML shape has no docPr. The tests below
  // address these paragraphs by index, so a new one belongs at the end, before kA4.
  return "<w:p>" + run(anchor(1, 9000000, 1000000, picture(9000000, 1000000))) + "</w:p>" +
         "<w:p><w:pPr><w:ind w:firstLineChars=\"200\"/><w:jc w:val=\"left\"/></w:pPr>" +
         run(anchor(2, 5000000, 1000000, picture(5000000, 1000000))) +
         run("<w:t>" + kLongText + "</w:t>") + "</w:p>" +
         "<w:p><w:pPr><w:spacing w:line=\"400\" w:lineRule=\"exact\"/></w:pPr>" +
         run(anchor(3, 1000000, 1000000, picture(1000000, 1000000))) +
         run(anchor(4, 6000000, 4500000, picture(6000000, 4500000))) + "</w:p>" + "<w:p>" +
         run("<w:pict><v:shape id=\"_x0000_i1025\" style=\"width:100pt;height:50pt\">"
             "<v:imagedata r:id=\"rIdImg\" o:title=\"\"/></v:shape></w:pict>") +
         "</w:p>" + "<w:p>" + run(anchor(5, 7000000, 1000000, group())) + "</w:p>" +
         "<w:tbl><w:tr><w:tc><w:p><w:pPr>"
         "<w:jc w:val=\"center\"/></w:pPr>" +
         run(inline_drawing(6, 8000000, 4000000, chart())) + "</w:p></w:tc></w:tr></w:tbl>" +
         "<w:p>" + run("<w:t>正文</w:t>") + "</w:p>" + kA4;
}

TEST(NormalizeImages, EachPictureParagraphOnceWithItsSteps) {
  XmlDocument doc = parse_fragment(document(pass_body()));
  // These handles are used again after the pass, so the pass has to edit the paragraphs in place.
  // The paragraph in the table cell is counted in document order as number 5.
  const std::vector<pugi::xml_node> paras = dx::descendants(doc.root(), WR + "p");
  ASSERT_EQ(paras.size(), 7u);
  // Its picture is 9000000 wide and floating, so it would be both converted and scaled if the pass
  // did not honour the skip set given below.
  const std::string cover = dx::serialize(paras[0]);

  const std::vector<ChangeRecord> records =
      normalize_images(doc.root(), FormatProfile(), {paras[0]});

  struct Expected {
    std::size_t para;
    std::string text;
    std::string steps;
  };
  // One record per changed paragraph, with a step repeated for each drawing it changed. Paragraph
  // 2 has two anchors converted, one picture scaled (6000000 is wider than 5274310, 1000000 is
  // not) and its spacing normalised, in that order. The group and the chart are just scaled.
  // Paragraph 1 has text and a picture of 5000000 that fits, and paragraph 3 holds VML, so neither
  // yields a record. The text column is a fixed placeholder because these paragraphs have no text
  // of their own.
  const Expected expected[] = {
      {2, "（图片段落）", "浮动→内嵌 / 浮动→内嵌 / 超宽缩放 / 段落格式归一化"},
      {4, "（图片段落）", "超宽缩放"},
      {5, "（图片段落）", "超宽缩放"},
  };
  // A fatal check, as the loop below indexes expected by the position of the record.
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const ChangeRecord& r = records[i];
    EXPECT_EQ(r.kind, "image");
    EXPECT_EQ(r.text, expected[i].text);
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.old_text, "原始图片格式");
    EXPECT_EQ(r.new_text, expected[i].steps);
    // The list of steps is expected in new_name as well as in new_text.
    EXPECT_EQ(r.new_name, expected[i].steps);
    EXPECT_EQ(r.conf, 0.9);
    // The record must point at the paragraph node itself, not at a copy, since this compares
    // handles.
    EXPECT_EQ(r.para, paras[expected[i].para]);
    EXPECT_FALSE(r.note.present());
    EXPECT_FALSE(r.count || r.counts || r.para_index);
  }

  // The cover's picture is left as it was.
  EXPECT_EQ(dx::serialize(paras[0]), cover);
  // A paragraph with text keeps its format, and its picture floats beside
  // the text: made inline in a line of exact spacing it would be clipped.
  EXPECT_XML_EQ("<w:p><w:pPr><w:ind w:firstLineChars=\"200\"/><w:jc w:val=\"left\"/></w:pPr>" +
                    run(anchor(2, 5000000, 1000000, picture(5000000, 1000000))) +
                    run("<w:t>" + kLongText + "</w:t>") + "</w:p>",
                paras[1]);
  // Both pictures are inline now. The small one keeps its effect extent, while the scaled one has
  // it set to 0 and a height of 3955732, as in the scaling test above.
  EXPECT_XML_EQ("<w:p><w:pPr><w:spacing w:line=\"240\" w:lineRule=\"auto\"/></w:pPr>" +
                    run(inlined(3, 1000000, 1000000, picture(1000000, 1000000))) +
                    run(inlined(4, kA4NoMargins, 3955732, picture(kA4NoMargins, 3955732),
                                "l=\"0\" t=\"0\" r=\"0\" b=\"0\"")) +
                    "</w:p>",
                paras[2]);
  // The group stays anchored, its outer extent shrunk.
  const pugi::xml_node group_anchor = dx::first_descendant(paras[4], WPR + "anchor");
  ASSERT_TRUE(group_anchor);
  EXPECT_EQ(dx::attr(dx::child(group_anchor, WPR + "extent"), dx::QName{{}, "cx"}),
            std::to_string(kA4NoMargins));
  // Converting and scaling must neither duplicate nor lose a drawing, the skipped cover included.
  EXPECT_EQ(docpr_ids(doc.root()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

  // A second run finds nothing to do.
  const std::string once = dx::serialize(doc.root());
  // The same paragraph has to be skipped again: the cover is still wide and floating and would
  // otherwise give a record.
  EXPECT_TRUE(normalize_images(doc.root(), FormatProfile(), {paras[0]}).empty());
  EXPECT_EQ(dx::serialize(doc.root()), once);
}

// What an anchor drops goes with it, paragraphs and drawings inside
// included; the pass never visits them afterwards.
TEST(NormalizeImages, WhatAnAnchorDropsIsNotVisited) {
  std::string xml = anchor(1, 100, 100, picture(100, 100));
  const std::string wrap = "<wp:wrapSquare wrapText=\"bothSides\"/>";
  // The wrap text must match what anchor() writes to the letter. If it does not, find returns npos
  // and replace throws std::out_of_range.
  xml.replace(xml.find(wrap), wrap.size(),
              "<wp:wrapSquare wrapText=\"bothSides\"><w:p>" +
                  run(anchor(2, 9000000, 100, picture(9000000, 100))) + "</w:p></wp:wrapSquare>");
  XmlDocument doc = parse_fragment(document("<w:p>" + run(xml) + "</w:p>" + kA4));
  const std::vector<ChangeRecord> records = normalize_images(doc.root(), FormatProfile());
  ASSERT_EQ(records.size(), 1u);
  // One step and no scaling: the drawing inside the wrap element is 9000000 wide and would add a
  // scaling step if it were still looked at. The pass therefore has to convert before it scales,
  // and must not follow handles to paragraphs that went with the anchor.
  EXPECT_EQ(records[0].new_text, "浮动→内嵌");
  EXPECT_XML_EQ(document("<w:p>" + run(inlined(1, 100, 100, picture(100, 100))) + "</w:p>" + kA4),
                doc.root());
}

// Text boxes in text boxes: every drawing is scaled by the outermost
// picture paragraph around it and made inline by the outermost one
// without text, each once; a paragraph inside finds nothing left to do.
TEST(NormalizeImages, NestedTextBoxesChangeEachDrawingOnce) {
  // Builds a text box around whole paragraphs, so the nesting below is box 1 around p1, which
  // holds box 2 around p2 and picture 3; p2 holds picture 4.
  const auto box = [](const std::string& paragraphs) {
    return "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/"
           "wordprocessingShape\"><wps:wsp><wps:txbx><w:txbxContent>" +
           paragraphs + "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic>";
  };
  const std::string p2 = "<w:p>" + run(anchor(4, 9000000, 100, picture(9000000, 100))) + "</w:p>";
  const std::string p1 = "<w:p>" + run(anchor(2, 9000000, 100, box(p2))) +
                         run(anchor(3, 9000000, 100, picture(9000000, 100))) + "</w:p>";
  XmlDocument doc = parse_fragment(document(
      "<w:p>" + run("<w:t>外</w:t>") + run(anchor(1, 9000000, 100, box(p1))) + "</w:p>" + kA4));
  const std::vector<pugi::xml_node> paras = dx::descendants(doc.root(), WR + "p");
  // In document order: the outer paragraph, p1, then p2.
  ASSERT_EQ(paras.size(), 3u);
  const std::vector<ChangeRecord> records = normalize_images(doc.root(), FormatProfile());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].para, paras[0]);
  EXPECT_EQ(records[0].text, "外");
  // The outer paragraph scales all four drawings, nested ones included, but its own text keeps it
  // from converting. p1 has no text outside its boxes, so it converts pictures 3 and 4, and box 2
  // stays anchored because it is no picture. p2 then has nothing left to change and gives no
  // record. Only the text directly in the outer paragraph appears in its record.
  EXPECT_EQ(records[0].new_text, "超宽缩放 / 超宽缩放 / 超宽缩放 / 超宽缩放");
  EXPECT_EQ(records[1].para, paras[1]);
  EXPECT_EQ(records[1].new_text, "浮动→内嵌 / 浮动→内嵌");
  // The text boxes stay anchored; both pictures are inline and fit.
  EXPECT_EQ(dx::descendants(doc.root(), WPR + "anchor").size(), 2u);
  const std::vector<pugi::xml_node> inlines = dx::descendants(doc.root(), WPR + "inline");
  ASSERT_EQ(inlines.size(), 2u);
  for (const pugi::xml_node in : inlines) {
    EXPECT_EQ(dx::attr(dx::child(in, WPR + "extent"), dx::QName{{}, "cx"}),
              std::to_string(kA4NoMargins));
  }
  EXPECT_TRUE(normalize_images(doc.root(), FormatProfile()).empty());
}

// What the set-up hands the pass (the scan of the same tree) changes only
// how it finds the pictures: the same records, the same tree and the same
// failure as the pass that searches every paragraph.
TEST(NormalizeImages, TheScanOfTheTreeChangesNothingFound) {
  // The same construction as in the test above: a paragraph that disappears when its anchor is
  // converted. The scan is made before the pass and so still refers to that paragraph.
  std::string dropping = anchor(1, 100, 100, picture(100, 100));
  const std::string wrap = "<wp:wrapSquare wrapText=\"bothSides\"/>";
  dropping.replace(dropping.find(wrap), wrap.size(),
                   "<wp:wrapSquare wrapText=\"bothSides\"><w:p>" +
                       run(anchor(2, 9000000, 100, picture(9000000, 100))) +
                       "</w:p></wp:wrapSquare>");
  // A VML text box with one paragraph holding a picture and one holding text, so the picture lies
  // in a paragraph nested in another one that has text.
  const std::string boxed =
      "<w:p>" +
      run("<w:t>框外</w:t><w:pict><v:shape><v:textbox><w:txbxContent><w:p>" +
          run(anchor(7, 9000000, 100, picture(9000000, 100))) +
          "</w:p><w:p><w:r><w:t>框内</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape>"
          "</w:pict>") +
      "</w:p>";
  // The fractional centimetre value makes the pass throw, which brings the error message into the
  // comparison as well.
  const std::string bad = "<w:p>" +
                          run("<w:drawing><wp:inline><wp:extent cx=\"12.5cm\" cy=\"100\"/>"
                              "<wp:docPr id=\"9\" name=\"图片 9\"/></wp:inline></w:drawing>") +
                          "</w:p>";
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"every kind", pass_body()},
      {"an anchor drops a paragraph", "<w:p>" + run(dropping) + "</w:p>" + kA4},
      {"a text box holds pictures", boxed + kA4},
      {"a bad size", "<w:p>" + run(anchor(1, 9000000, 10, picture(9000000, 10))) + "</w:p>" + bad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pass edits its tree in place, so the two ways of finding pictures need a tree each,
    // parsed from the same text.
    XmlDocument searched = parse_fragment(document(c.body));
    XmlDocument scanned = parse_fragment(document(c.body));
    // Nodes belong to one tree, so the skip set has to be made from the tree it is used on.
    const auto skip_first = [](const XmlDocument& doc) {
      return std::set<pugi::xml_node>{dx::first_descendant(doc.root(), WR + "p")};
    };
    for (const bool skip : {false, true}) {
      SCOPED_TRACE(skip);
      // Made anew in each round, because the second round works on the trees as the first one left
      // them and a scan from before would describe an earlier state.
      const dx::DocumentScan scan = dx::scan_document(scanned.root());
      std::string searched_error;
      std::string scanned_error;
      std::vector<ChangeRecord> by_search;
      std::vector<ChangeRecord> by_scan;
      try {
        by_search = normalize_images(searched.root(), FormatProfile(),
                                     skip ? skip_first(searched) : std::set<pugi::xml_node>{});
      } catch (const std::runtime_error& e) {
        searched_error = e.what();
      }
      try {
        by_scan = normalize_images(scanned.root(), FormatProfile(),
                                   skip ? skip_first(scanned) : std::set<pugi::xml_node>{}, &scan);
      } catch (const std::runtime_error& e) {
        scanned_error = e.what();
      }
      // Both strings are empty when nothing was thrown. After a throw both record lists stay empty
      // too, and the checks below still hold.
      EXPECT_EQ(scanned_error, searched_error);
      ASSERT_EQ(by_scan.size(), by_search.size());
      for (std::size_t i = 0; i < by_scan.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(by_scan[i].text, by_search[i].text);
        EXPECT_EQ(by_scan[i].new_text, by_search[i].new_text);
        // The handles lie in different trees and cannot be equal, so the paragraphs are compared
        // by their serialised text.
        EXPECT_EQ(dx::serialize(by_scan[i].para), dx::serialize(by_search[i].para));
      }
      EXPECT_EQ(dx::serialize(scanned.root()), dx::serialize(searched.root()));
    }
  }
}

// A picture shrinks to the text area of the section it lies in: a figure
// on a landscape page keeps the width it has there, and one in a paragraph
// that ends a section belongs to that section.
TEST(NormalizeImages, APictureFitsTheSectionItLiesIn) {
  // Lies between the text widths of the sections: wider than the portrait one (5759450) and the
  // last one (6479540), narrower than the landscape one (8891270).
  const std::int64_t wide = 8000000;
  const auto figure = [&](int id) {
    return run(inline_drawing(id, wide, 1000000, picture(wide, 1000000)));
  };
  // Figure 1 stands in the very paragraph that ends the portrait section. Figures 2 and 3, the
  // latter in a table cell, lie in the landscape section, and figure 4 in the last one.
  XmlDocument doc = parse_fragment(
      document(section_break(kPortraitBreak, figure(1)) + "<w:p>" + figure(2) + "</w:p>" +
               "<w:tbl><w:tr><w:tc><w:p>" + figure(3) + "</w:p></w:tc></w:tr></w:tbl>" +
               section_break(kLandscapeBreak) + "<w:p>" + figure(4) + "</w:p>" + kNarrowLast));
  normalize_images(doc.root(), FormatProfile());
  std::vector<std::string> widths;
  for (pugi::xml_node extent : dx::descendants(doc.root(), WPR + "extent")) {
    widths.emplace_back(dx::attr(extent, dx::QName{{}, "cx"}).value_or(""));
  }
  // Figures 2 and 3 keep 8000000, while 1 and 4 shrink to the width of their own section. With one
  // limit for the whole document, the first section's, all four would be 5759450 wide.
  EXPECT_EQ(widths, (std::vector<std::string>{std::to_string((11906 - 2 * 1418) * 635),
                                              std::to_string(wide), std::to_string(wide),
                                              std::to_string((11906 - 2 * 851) * 635)}));
}

TEST(NormalizeImages, ABadSizeFailsBeforeAnythingChanges) {
  const std::string bad = "<w:p>" +
                          run("<w:drawing><wp:inline><wp:extent cx=\"12.5cm\" cy=\"100\"/>"
                              "<wp:docPr id=\"9\" name=\"图片 9\"/></wp:inline></w:drawing>") +
                          "</w:p>";
  // Comes before the malformed drawing in the document. A pass that changed paragraphs while still
  // checking sizes would have converted this picture by the time it threw.
  const std::string good = "<w:p>" + run(anchor(1, 9000000, 10, picture(9000000, 10))) + "</w:p>";
  XmlDocument doc = parse_fragment(document(good + bad + kA4));
  const std::string before = dx::serialize(doc.root());
  try {
    normalize_images(doc.root(), FormatProfile());
    // Reached when nothing was thrown; without it the test would pass silently in that case.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    // The message has to name the drawing's id, the attribute and the value, so that a user can
    // find the drawing concerned.
    EXPECT_NE(message.find("\"9\""), std::string::npos) << message;
    EXPECT_NE(message.find("cx"), std::string::npos) << message;
    EXPECT_NE(message.find("12.5cm"), std::string::npos) << message;
  }
  // The caller goes on with the document as it was.
  EXPECT_EQ(dx::serialize(doc.root()), before);

  // In a paragraph that the pass skips, the same drawing is no error.
  const std::vector<pugi::xml_node> paras = dx::descendants(doc.root(), WR + "p");
  // The tree is used again right after the failure, and the valid picture is now processed and
  // gives one record. The size check must therefore leave out skipped paragraphs.
  EXPECT_EQ(normalize_images(doc.root(), FormatProfile(), {paras[1]}).size(), 1u);
}

TEST(NormalizeImages, AnUnreadablePageFailsBeforeAnythingChanges) {
  // The picture itself is valid here; it is the page width that cannot be read. The limit has to
  // be known before the first anchor is converted.
  XmlDocument doc =
      parse_fragment(document("<w:p>" + run(anchor(1, 9000000, 10, picture(9000000, 10))) +
                              "</w:p>" + "<w:sectPr><w:pgSz w:w=\"A4\"/></w:sectPr>"));
  const std::string before = dx::serialize(doc.root());
  EXPECT_THROW(normalize_images(doc.root(), FormatProfile()), std::runtime_error);
  EXPECT_EQ(dx::serialize(doc.root()), before);
}

// --- in another writer ----------------------------------------------------------

// An ODF length ("5.7681in", "14.651cm") in EMU; -1 for another form.
double odf_length_emu(std::string_view length) {
  // Longer lengths are matched by suffix, and an inch is 914400 EMU. For example "5.7681in" gives
  // about 5274351, within 41 EMU of kA4NoMargins.
  const struct {
    std::string_view unit;
    double emu;
  } units[] = {{"in", 914400.0}, {"cm", 360000.0}, {"mm", 36000.0}};
  for (const auto& u : units) {
    if (!length.ends_with(u.unit)) continue;
    const std::optional<double> value =
        base::py_float(length.substr(0, length.size() - u.unit.size()));
    // A known unit after something that is no number falls through to -1, as does an empty length.
    // No expected width is near -1, so such a frame fails the comparison instead of passing
    // unnoticed.
    if (value) return *value * u.emu;
  }
  return -1;
}

// A thesis with a floating picture wider than the page and an inline one,
// normalised and saved, opens in LibreOffice with both pictures inline and
// within the text area.
TEST(NormalizeImages, LibreOfficeShowsTheNormalisedPictures) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  dvn::testing::TempDir dir;
  // A real image file is needed here, unlike in the tests above, because LibreOffice has to load
  // the picture.
  const std::string png =
      dvn::testing::read_bytes(fs::path(DVN_SOURCE_DIR) / "src/dvn/gui/assets/icon.png");
  // The id must be the rIdImg that picture() refers to. Both pictures share this one relationship
  // and so the same image part.
  const std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rIdImg\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/image\" Target=\"media/image1.png\"/></Relationships>";
  // The first picture is square and wider than the text area, the second fits and is inline
  // already, so just one record is expected from the pass.
  const fs::path src =
      dvn::testing::DocxBuilder()
          .body("<w:p>" + run("<w:t>第一章 绪论</w:t>") + "</w:p><w:p>" +
                run(anchor(1, 9000000, 9000000, picture(9000000, 9000000))) + "</w:p><w:p>" +
                run(inline_drawing(2, 1800000, 1800000, picture(1800000, 1800000))) + "</w:p>" +
                kA4)
          .entry("word/media/image1.png", png)
          .entry("word/_rels/document.xml.rels", rels)
          .write(dir / "src.docx");
  const fs::path written = dir / "written.docx";
  {
    // The block ends the package's lifetime before the saved file is handed to the conversion.
    dx::Package package(src);
    const std::vector<ChangeRecord> records =
        normalize_images(package.edit("word/document.xml")->root(), FormatProfile());
    ASSERT_EQ(records.size(), 1u);
    // The paragraph has no exact spacing, so no formatting step follows the conversion and the
    // scaling.
    EXPECT_EQ(records[0].new_text, "浮动→内嵌 / 超宽缩放");
    package.save(written);
  }

  XmlDocument odt;
  // A fatal failure inside a helper ends only that helper. The wrapper stops this test too, so the
  // tree is not read when the conversion failed.
  ASSERT_NO_FATAL_FAILURE(dvn::testing::convert_to_fodt(dir.path(), written, odt));
  using dvn::testing::ODF_DRAW;
  using dvn::testing::ODF_SVG;
  using dvn::testing::ODF_TEXT;
  // The search for frames is limited to the document's text, so a frame elsewhere in the file
  // would not disturb the count.
  const pugi::xml_node body = dx::first_descendant(odt.root(), dvn::testing::ODF_OFFICE + "text");
  ASSERT_TRUE(body);
  const std::vector<pugi::xml_node> frames = dx::descendants(body, ODF_DRAW + "frame");
  ASSERT_EQ(frames.size(), 2u);
  // The floating picture now stands in the line, as wide as the text
  // area; the inline one keeps its size.
  const std::int64_t widths[] = {kA4NoMargins, 1800000};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    // In ODF, as-char means that the frame sits in the line like a character, which is the
    // counterpart of an inline drawing.
    EXPECT_EQ(dx::attr(frames[i], ODF_TEXT + "anchor-type"), "as-char");
    // LibreOffice writes lengths with few decimals, so the width cannot match exactly. The
    // tolerance of 1000 EMU is under 0.03 mm, far less than the difference between the original
    // 9000000 and the expected 5274310. A missing width becomes -1 and fails.
    EXPECT_NEAR(odf_length_emu(dx::attr(frames[i], ODF_SVG + "width").value_or("")),
                static_cast<double>(widths[i]), 1000);
    const pugi::xml_node image = dx::child(frames[i], ODF_DRAW + "image");
    ASSERT_TRUE(image);
    // The picture's bytes are in the converted document.
    EXPECT_TRUE(dx::first_descendant(image, dvn::testing::ODF_OFFICE + "binary-data"));
  }
}

}  // namespace
}  // namespace dvn::headings_fix
