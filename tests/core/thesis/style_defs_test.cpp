/*
 * Checks how paragraph style definitions, kept as w:style XML in a format profile, are prepared,
 * given their ids in a thesis and written into its styles part. prepare_style_defs turns profile
 * entries into StyleDefs, correcting indent, outline level and font names on the way;
 * place_style_defs matches definitions to the thesis's styles by name and rewrites their ids;
 * inject_style_defs then works by id and returns the new styles part as text, which reaches the
 * document once the caller puts it into the package. output_styles gives the resulting styles as a
 * map and falls back where injection would throw. Results are mostly compared as parsed XML, so
 * prefixes do not matter, and byte for byte where a text must stay untouched.
 */
#include "dvn/core/thesis/style_defs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/profile/profile_file.hpp"
#include "support/docx_builder.hpp"
#include "support/libreoffice.hpp"
#include "support/look_doc.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"
#include "support/xml_text.hpp"

namespace dvn::thesis {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::rename_w_prefix;
using dvn::testing::TempDir;
using profile::FormatProfile;

// Both prefixes are bound to the WordprocessingML namespace in these tests. Running a case with
// ns3 catches code that looks for the literal text w: instead of the namespace.
constexpr const char* kPrefixes[] = {"w", "ns3"};
const std::string kW = "xmlns:w=\"" + std::string(dx::W) + "\"";
const std::string kW14 = "http://schemas.microsoft.com/office/word/2010/wordml";

// A definition as the profile holds it: one w:style declaring what it uses.
std::string style(const std::string& id, const std::string& inner,
                  const std::string& prefix = "w") {
  return rename_w_prefix(
      "<w:style " + kW + " w:type=\"paragraph\" w:styleId=\"" + id + "\">" + inner + "</w:style>",
      prefix);
}

// The fragment that a definition of `id` with `inner` parses to.
std::string expected_style(const std::string& id, const std::string& inner) {
  // The expectation is written with w even when the definition under test uses ns3. The comparison
  // goes by namespace, so one expected text serves both prefixes.
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\">" + inner + "</w:style>";
}

// `text` parsed and compared with the fragment `expected`.
::testing::AssertionResult parses_to(const std::string& expected, const std::string& text) {
  const dx::XmlDocument doc = dx::parse_xml(text);
  return dvn::testing::xml_equal(expected, doc.root());
}

FormatProfile profile_of(const base::Json& json) { return FormatProfile(json); }

// An entry may be an object with a styleId or just the id as a string, and blanks around the level
// key are ignored, so " 3 " becomes 3. Entries with an empty or absent id are left out, and a
// headingStyles value that is not an object gives an empty map.
TEST(StyleMapFromProfile, MapsEachLevelWithAStyleId) {
  using Map = std::map<std::int64_t, std::string>;
  const struct {
    const char* json;
    Map expected;
  } cases[] = {
      {R"({"headingStyles": {"1": {"styleId": "Heading1"}, "2": {"styleId": ""},
           "3": {"name": "标题 3"}}})",
       {{1, "Heading1"}}},
      {R"({"headingStyles": {"2": "Heading2", " 3 ": {"styleId": "a3"}}})",
       {{2, "Heading2"}, {3, "a3"}}},
      {R"({"headingStyles": {"x": {"styleId": ""}}})", {}},
      {R"({"headingStyles": []})", {}},
      {R"({"levels": {}})", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(style_map_from_profile(profile_of(base::parse_json(c.json))), c.expected);
  }
  // The key is converted to a number only for an entry that has an id. That is why "x" with an
  // empty id passes quietly above, while 一 with the id H throws.
  EXPECT_THROW(style_map_from_profile(
                   profile_of(base::parse_json(R"({"headingStyles": {"一": {"styleId": "H"}}})"))),
               std::runtime_error);
}

TEST(InjectOutline, SetsExactlyOneOutlineLevelAtItsPlace) {
  const struct {
    std::int64_t level;
    // w:outlineLvl counts from zero, so level 1 is written as 0 and level 9 as 8. Level 0 stands
    // for body text, which Word stores as 9.
    const char* val;
  } levels[] = {{1, "0"}, {3, "2"}, {9, "8"}, {0, "9"}};
  for (const char* prefix : kPrefixes) {
    for (const auto& l : levels) {
      SCOPED_TRACE(std::string(prefix) + " level " + std::to_string(l.level));
      // The input holds two outline levels, one of them ahead of w:spacing where the schema does
      // not allow it. Both must go, and the single new one must follow w:jc; adding without
      // removing would leave several values for one property.
      const std::string out = inject_outline(
          style("H1",
                "<w:name w:val=\"heading 1\"/><w:pPr><w:outlineLvl w:val=\"3\"/>"
                "<w:spacing w:before=\"240\"/><w:jc w:val=\"center\"/><w:outlineLvl w:val=\"4\"/>"
                "</w:pPr><w:rPr><w:b/></w:rPr>",
                prefix),
          l.level);
      EXPECT_TRUE(
          parses_to(expected_style("H1",
                                   "<w:name w:val=\"heading 1\"/><w:pPr>"
                                   "<w:spacing w:before=\"240\"/><w:jc w:val=\"center\"/>"
                                   "<w:outlineLvl w:val=\"" +
                                       std::string(l.val) + "\"/></w:pPr><w:rPr><w:b/></w:rPr>"),
                    out));
    }
  }
}

// A definition without w:pPr gets one at the position the schema gives it: before w:rPr when there
// is one, and after w:name and w:qFormat. Appending it at the end would put it behind w:rPr in the
// first example.
TEST(InjectOutline, AddsAParagraphPropertiesElementAtItsPlace) {
  EXPECT_TRUE(
      parses_to(expected_style("H1",
                               "<w:name w:val=\"a\"/><w:pPr><w:outlineLvl w:val=\"0\"/>"
                               "</w:pPr><w:rPr><w:b/></w:rPr>"),
                inject_outline(style("H1", "<w:name w:val=\"a\"/><w:rPr><w:b/></w:rPr>"), 1)));
  EXPECT_TRUE(parses_to(expected_style("H1",
                                       "<w:name w:val=\"a\"/><w:qFormat/><w:pPr>"
                                       "<w:outlineLvl w:val=\"1\"/></w:pPr>"),
                        inject_outline(style("H1", "<w:name w:val=\"a\"/><w:qFormat/>"), 2)));
}

// Level 10 would be written as 9, the value that already means body text, so the accepted range
// ends at 9. A level out of range is a ProfileError and unreadable XML is an XmlError, which lets
// a caller tell the two apart.
TEST(InjectOutline, RefusesWhatItCannotWrite) {
  EXPECT_THROW(inject_outline(style("H1", ""), 10), profile::ProfileError);
  EXPECT_THROW(inject_outline(style("H1", ""), -1), profile::ProfileError);
  EXPECT_THROW(inject_outline("<w:style", 1), dx::XmlError);
}

// A definition taken from a template that uses Word 2010 markup declares
// the markup-compatibility namespace and lists w14 as ignorable.
std::string w14_style(const std::string& id) {
  // mc:Ignorable lists prefixes, not namespaces, so the w14 in its value has meaning only while
  // xmlns:w14 is declared around it. A reader that does not know the w14 namespace may skip its
  // markup only when the prefix is listed there.
  return "<w:style " + kW + " xmlns:w14=\"" + kW14 +
         "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
         "mc:Ignorable=\"w14\" w:type=\"paragraph\" w:styleId=\"" +
         id +
         "\" w14:paraId=\"1A2B3C4D\"><w:name w:val=\"School\"/><w:rPr><w:b/>"
         "<w14:ligatures w14:val=\"standard\"/></w:rPr></w:style>";
}

// Adding the outline level must not cost the definition its foreign markup. The paraId attribute,
// the ligatures element and the Ignorable list have to come through, and the new w:pPr has to land
// between w:name and w:rPr.
TEST(InjectOutline, KeepsWord2010Markup) {
  const dx::XmlDocument doc = dx::parse_xml(inject_outline(w14_style("H1"), 1));
  EXPECT_TRUE(dvn::testing::xml_equal(
      "<w:style mc:Ignorable=\"w14\" w:type=\"paragraph\" w:styleId=\"H1\" "
      "w14:paraId=\"1A2B3C4D\"><w:name w:val=\"School\"/><w:pPr><w:outlineLvl w:val=\"0\"/>"
      "</w:pPr><w:rPr><w:b/><w14:ligatures w14:val=\"standard\"/></w:rPr></w:style>",
      doc.root()));
}

// Leaving the indent out would not remove it, since a style inherits what it does not state; hence
// the explicit zero. Both attributes are written because w:firstLineChars takes precedence over
// w:firstLine in Word, so a zero in w:firstLine alone could be overridden. w:hanging is removed,
// as it excludes a first-line indent, and w:left stays.
TEST(ZeroIndentInStyleXml, WritesAnExplicitZeroAndKeepsTheTemplatesOwn) {
  struct ZeroCase {
    const char* name;
    const char* before;
    const char* after;
  };
  const ZeroCase cases[] = {
      {"a first-line indent becomes zero, the other w:ind and properties stay",
       "<w:pPr><w:spacing w:line=\"400\"/><w:ind w:firstLineChars=\"200\"/>"
       "<w:ind w:left=\"2\"/><w:jc w:val=\"left\"/></w:pPr>",
       "<w:pPr><w:spacing w:line=\"400\"/><w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>"
       "<w:ind w:left=\"2\"/><w:jc w:val=\"left\"/></w:pPr>"},
      {"a hanging indent becomes zero, its left indent stays",
       "<w:pPr><w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr>",
       "<w:pPr><w:ind w:left=\"420\" w:firstLineChars=\"0\" w:firstLine=\"0\"/></w:pPr>"},
      {"no w:ind: one is added at its place", "<w:pPr><w:jc w:val=\"center\"/></w:pPr>",
       "<w:pPr><w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/><w:jc w:val=\"center\"/>"
       "</w:pPr>"},
      {"no w:pPr: one is added", "<w:rPr><w:b/></w:rPr>",
       "<w:pPr><w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/></w:pPr><w:rPr><w:b/></w:rPr>"},
      {"the template's own zero is kept as written",
       "<w:pPr><w:ind w:firstLine=\"0\" w:firstLineChars=\"0\" w:left=\"0\"/></w:pPr>",
       "<w:pPr><w:ind w:firstLine=\"0\" w:firstLineChars=\"0\" w:left=\"0\"/></w:pPr>"},
  };
  for (const ZeroCase& c : cases) {
    for (const char* prefix : kPrefixes) {
      SCOPED_TRACE(std::string(c.name) + " / " + prefix);
      const std::string once = zero_indent_in_style_xml(style("H1", c.before, prefix));
      EXPECT_TRUE(parses_to(expected_style("H1", c.after), once));
      // A second pass must return the same bytes, not just equal XML. This holds because a
      // definition whose first-line indent is already zero is handed back as written, with its
      // attribute order kept.
      EXPECT_EQ(zero_indent_in_style_xml(once), once);
    }
  }
}

// The thesis: a chapter numbering of its own on Heading1, a Heading2
// without one, Heading1 twice.
const std::string kThesisStyles =
    "<w:docDefaults/>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:pPr>"
    "<w:keepNext/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr>"
    "<w:outlineLvl w:val=\"0\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/><w:pPr>"
    "<w:spacing w:before=\"240\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"second\"/></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/></w:style>";

// The replaced style is removed from its old place and the definition is appended at the end, in
// the order of defs. Only the first Heading1 goes; the second one, named "second", stays where it
// was. Properties of the old style such as w:keepNext and w:outlineLvl are not carried over, but
// its numbering is.
TEST(InjectStyleDefs, ReplacesTheFirstStyleOfItsIdOrAddsIt) {
  for (const char* thesis_prefix : kPrefixes) {
    // The thesis and the definition choose their prefixes independently, so the four combinations
    // include a ns3 definition copied into a part that uses w, and the reverse.
    for (const char* def_prefix : kPrefixes) {
      SCOPED_TRACE(std::string(thesis_prefix) + " / " + def_prefix);
      TempDir dir;
      const fs::path src =
          DocxBuilder()
              .styles_part(rename_w_prefix(dvn::testing::styles_xml(kThesisStyles), thesis_prefix))
              .write(dir / "src.docx");
      // The template's own numbering ids name nothing in the thesis.
      const StyleDefs defs = {
          {"Heading1", style("Heading1",
                             "<w:name w:val=\"School 1\"/><w:pPr><w:numPr><w:numId w:val=\"9\"/>"
                             "</w:numPr><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:b/></w:rPr>",
                             def_prefix)},
          {"Heading2", style("Heading2",
                             "<w:name w:val=\"School 2\"/><w:pPr><w:numPr><w:ilvl w:val=\"1\"/>"
                             "<w:numId w:val=\"9\"/></w:numPr></w:pPr>",
                             def_prefix)},
          {"School3", style("School3",
                            "<w:name w:val=\"School 3\"/><w:rPr><w:sz w:val=\"28\"/>"
                            "</w:rPr>",
                            def_prefix)},
      };
      // The package is const: injection reads the styles part from it and returns the new text
      // without storing it.
      const dx::Package package(src);
      const dx::XmlDocument out = dx::parse_xml(inject_style_defs(package, defs));
      // Numbering comes from the thesis, not from the definition. Heading1 arrives with numId 9
      // and leaves with the thesis's ilvl 0 and numId 3. The thesis's Heading2 has no numbering,
      // so the definition's w:numPr is dropped and an empty w:pPr remains. Keeping 9 would point
      // at a list that the thesis does not define.
      EXPECT_XML_EQ(
          "<w:styles mc:Ignorable=\"w14\"><w:docDefaults/>"
          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
          "<w:name w:val=\"Normal\"/></w:style>"
          "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"second\"/>"
          "</w:style>"
          "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/>"
          "</w:style>"
          "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"School 1\"/>"
          "<w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr>"
          "<w:jc w:val=\"center\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>"
          "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"School 2\"/>"
          "<w:pPr/></w:style>"
          "<w:style w:type=\"paragraph\" w:styleId=\"School3\"><w:name w:val=\"School 3\"/>"
          "<w:rPr><w:sz w:val=\"28\"/></w:rPr></w:style></w:styles>",
          out.root());
    }
  }
}

// A definition that uses Word 2010 markup, injected into a thesis whose
// styles part declares neither w14 nor markup compatibility: the markup
// stays ignorable, and LibreOffice opens the thesis with the style in use.
TEST(InjectStyleDefs, KeepsWord2010MarkupIgnorable) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .styles_part("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles " +
                       kW + "><w:style w:type=\"paragraph\" w:styleId=\"Normal\"/></w:styles>")
          .body(
              "<w:p><w:pPr><w:pStyle w:val=\"H1\"/></w:pPr><w:r><w:t>第一章 绪论</w:t></w:r></w:p>")
          .write(dir / "src.docx");
  const fs::path written = dir / "written.docx";
  dx::Package package(src);
  const std::string text = inject_style_defs(package, {{"H1", w14_style("H1")}});
  const dx::XmlDocument out = dx::parse_xml(text);
  // An injected style is appended, so the last w:style in the part is the copy.
  const pugi::xml_node copy = dx::children(out.root(), dx::WR + "style").back();
  EXPECT_EQ(dx::attr(copy, dx::QName{kW14, "paraId"}), "1A2B3C4D");
  // Ignorable where the copy stands: on it, or on the part's root.
  const dx::QName ignorable{dx::MC_NS, "Ignorable"};
  // The list may stand on the root or on the copy, and either place covers the copy's markup. The
  // two values are joined with a space so that one search can look through both.
  const std::string listed = std::string(dx::attr(out.root(), ignorable).value_or("")) + " " +
                             std::string(dx::attr(copy, ignorable).value_or(""));
  // The injection may bind the namespace to a prefix other than w14, and the Ignorable list holds
  // prefixes, so the prefix is looked up in the result rather than assumed.
  const std::optional<std::string> w14 = dx::prefix_of(out.root(), kW14);
  ASSERT_TRUE(w14);
  // Padding both sides with spaces makes the search match a whole entry of the list. Without it,
  // w14 would also be found inside a longer prefix.
  EXPECT_NE((" " + listed + " ").find(" " + *w14 + " "), std::string::npos) << text;

  package.put(dx::STYLES_PART, text);
  package.save(written);
  dx::XmlDocument odt;
  // A fatal assertion inside a helper returns from that helper alone. This wrapper ends the test
  // too, so the checks below do not run on an empty document.
  ASSERT_NO_FATAL_FAILURE(dvn::testing::convert_to_fodt(dir.path(), written, odt));
  bool found = false;
  for (pugi::xml_node s : dx::descendants(odt.root(), dvn::testing::ODF_STYLE + "style")) {
    // LibreOffice names the style by its display name (the w:name) and
    // writes a display name only when that is no plain identifier.
    found = found || dx::attr(s, dvn::testing::ODF_STYLE + "name") == "School";
  }
  EXPECT_TRUE(found) << "the injected style is not in LibreOffice's result";
  const pugi::xml_node body = dx::first_descendant(odt.root(), dvn::testing::ODF_OFFICE + "text");
  ASSERT_TRUE(body);
  const std::vector<pugi::xml_node> paras = dx::descendants(body, dvn::testing::ODF_TEXT + "p");
  ASSERT_EQ(paras.size(), 1u);
  EXPECT_EQ(dvn::testing::all_text(paras[0]), "第一章 绪论");
  // The paragraph has no formatting of its own, so LibreOffice refers to the named style directly
  // instead of creating an automatic one for it. The name here shows that the style is applied and
  // not merely stored.
  EXPECT_EQ(dx::attr(paras[0], dvn::testing::ODF_TEXT + "style-name"), "School");
}

// The thesis's 「a」 is its numbered reference-list style, not Normal (its
// Normal is 「a0」), as in many a thesis written in Chinese Word; the
// template's 「a」 is its Normal.
const std::string kCollidingStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a0\"><w:name w:val=\"Normal\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"a\"><w:name w:val=\"参考文献\"/>"
    "<w:basedOn w:val=\"a0\"/><w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/>"
    "<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/>"
    "<w:basedOn w:val=\"a0\"/><w:next w:val=\"a0\"/></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"4\"><w:name w:val=\"标题 4 字符\"/></w:style>";

// Where a definition's based-on and next style point in the thesis.
TEST(InjectStyleDefs, BasesADefinitionOnWhatItsBaseIsInTheThesis) {
  // A reference to another definition of the same call is kept, as with 3 based on 2. Otherwise
  // the thesis's style of that id supplies its own base and next style: 2 asks for 「a」 but gets
  // 「a0」, while 1 gets 「a」 because the thesis has it so. With no paragraph style to take over
  // from, the default paragraph style is used. A definition without a base gets none.
  const struct {
    const char* what;
    const char* id;
    const char* inner;
    const char* based_on;  // "" for none
    const char* next;
  } cases[] = {
      {"an id the thesis gives another style: the thesis's own base", "2",
       "<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/>", "a0", "a0"},
      {"another of the template's styles", "3", "<w:basedOn w:val=\"2\"/><w:next w:val=\"3\"/>",
       "2", "3"},
      {"an id the thesis's style names too", "1", "<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/>",
       "a", "a"},
      {"a style the thesis lacks: its default paragraph style", "School",
       "<w:basedOn w:val=\"a\"/><w:next w:val=\"Normal\"/>", "a0", "a0"},
      {"in place of a character style", "4", "<w:basedOn w:val=\"a\"/>", "a0", ""},
      {"no base of its own", "5", "<w:next w:val=\"5\"/>", "", "5"},
  };
  TempDir dir;
  const fs::path src =
      DocxBuilder().styles_part(dvn::testing::styles_xml(kCollidingStyles)).write(dir / "src.docx");
  const dx::Package package(src);
  StyleDefs defs;
  // The definitions go in together, because a reference counts as one to the template's own styles
  // only when its target is in the same call.
  for (const auto& c : cases) defs.push_back({c.id, style(c.id, c.inner)});
  const dx::XmlDocument out = dx::parse_xml(inject_style_defs(package, defs));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pugi::xml_node copy;
    for (pugi::xml_node s : dx::children(out.root(), dx::WR + "style")) {
      // There is no break, so the last style of this id wins. Copies are appended, which makes
      // that the injected one even if the thesis still holds a style with the same id.
      if (dx::attr(s, dx::WR + "styleId") == c.id) copy = s;
    }
    ASSERT_TRUE(copy);
    EXPECT_EQ(dx::attr(dx::child(copy, dx::WR + "basedOn"), dx::WR + "val").value_or(""),
              c.based_on);
    EXPECT_EQ(dx::attr(dx::child(copy, dx::WR + "next"), dx::WR + "val").value_or(""), c.next);
  }
  // The section headings show no reference numbers.
  EXPECT_FALSE(dx::style_numbering(out.root(), "2").numbered());
  // A style inherits numbering through its base. Had School stayed on 「a」, it would have picked up
  // numId 1 from the reference list. Style 1 is not checked here, since the thesis itself bases it
  // on 「a」.
  EXPECT_FALSE(dx::style_numbering(out.root(), "School").numbered());

  // Without a default paragraph style a foreign base is taken out.
  const fs::path bare =
      DocxBuilder()
          .styles_part(dvn::testing::styles_xml(
              "<w:style w:type=\"paragraph\" w:styleId=\"a\">"
              "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>"))
          .write(dir / "bare.docx");
  const dx::XmlDocument lone = dx::parse_xml(inject_style_defs(
      dx::Package(bare), {{"2", style("2", "<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/>")}}));
  // The thesis has a style 「a」, but it is not the one the definition means, and there is neither a
  // default paragraph style nor one named Normal to use instead. Both references are removed;
  // keeping the base would make the heading a numbered reference entry.
  const pugi::xml_node copy = dx::children(lone.root(), dx::WR + "style").back();
  EXPECT_FALSE(dx::child(copy, dx::WR + "basedOn"));
  EXPECT_FALSE(dx::child(copy, dx::WR + "next"));
}

// A school style takes its place in the thesis by its name, never by its
// id: the template's 「2」 is its heading 1 where the thesis's 「2」 is its
// heading 2, or the reverse.
TEST(PlaceStyleDefs, PlacesEachSchoolStyleByItsName) {
  // The name is a separate argument because placement matches on it alone; the id is just where
  // the template happens to keep the style.
  const auto named = [](const std::string& id, const std::string& name,
                        const std::string& more = "") {
    return style(id, "<w:name w:val=\"" + name + "\"/>" + more);
  };
  // The first case is a swap: 2 becomes 1 and 1 becomes 2. The renaming has to happen in one step,
  // since changing 2 to 1 and then 1 to 2 would put both definitions on the same id. In the last
  // case, heading 1 finds no style of its name, its id 2 belongs to a list style and 21 is taken
  // as well, so it becomes 22.
  const struct {
    const char* what;
    std::string thesis;  // the thesis's styles
    StyleDefs school;
    // Maps a school style's id in the template to its id in the copy.
    std::map<std::string, std::string> copy_ids;
  } cases[] = {
      {"the template's 「2」 is the thesis's heading 1 in another case, its 「1」 heading 2",
       "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"Heading 2\"/></w:style>"
       "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"Heading 1\"/></w:style>",
       {{"2", named("2", "heading 2")}, {"1", named("1", "heading 1")}},
       {{"2", "1"}, {"1", "2"}}},
      {"a localised name of the thesis stands for Word's",
       "<w:style w:type=\"paragraph\" w:styleId=\"q\"><w:name w:val=\"标题 1\"/></w:style>",
       {{"Heading1", named("Heading1", "heading 1")}},
       {{"Heading1", "q"}}},
      {"a name the thesis lacks: the school's id where it is free, else a fresh one",
       "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"List Number 2\"/>"
       "</w:style><w:style w:type=\"paragraph\" w:styleId=\"21\"><w:name w:val=\"x\"/></w:style>",
       {{"2", named("2", "heading 1")}, {"s9x", named("s9x", "heading 2")}},
       {{"2", "22"}, {"s9x", "s9x"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PlacedStyleDefs placed = place_style_defs(c.school, dvn::testing::style_map(c.thesis));
    // Copied into an ordered map so that the comparison does not depend on the order in which the
    // placement reports the ids.
    const std::map<std::string, std::string> copy_ids(placed.copy_ids.begin(),
                                                      placed.copy_ids.end());
    EXPECT_EQ(copy_ids, c.copy_ids);
    ASSERT_EQ(placed.defs.size(), c.school.size());
    for (const StyleDef& d : placed.defs) {
      // The id has to change in the XML as well as in the StyleDef. parse_style_def refuses a text
      // whose w:styleId differs from the id it is given, and so would the later injection.
      EXPECT_EQ(dx::attr(parse_style_def(d.style_id, d.xml).root(), dx::WR + "styleId"),
                d.style_id);
    }
  }
}

// The references between the school's styles follow them to their places;
// what names a style beside them is left as it is; a second placement in
// the copy finds every style again under its id and changes nothing.
TEST(PlaceStyleDefs, FollowsTheSchoolsReferencesAndFindsItsStylesAgain) {
  // References 「a0」 and 「10」 belong to neither school style, so placement leaves them alone. The
  // reference from 2 to 1 is internal and has to follow its target.
  const StyleDefs school = {
      {"1", style("1",
                  "<w:name w:val=\"heading 1\"/><w:basedOn w:val=\"a0\"/>"
                  "<w:next w:val=\"a0\"/><w:link w:val=\"10\"/>")},
      {"2", style("2",
                  "<w:name w:val=\"heading 2\"/><w:basedOn w:val=\"1\"/>"
                  "<w:next w:val=\"2\"/>")},
  };
  const std::string thesis =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"1\"><w:name w:val=\"Normal\"/>"
      "</w:style><w:style w:type=\"paragraph\" w:styleId=\"3\"><w:name w:val=\"heading 1\"/>"
      "<w:basedOn w:val=\"1\"/></w:style>";
  // The thesis uses 1 for Normal and 3 for heading 1, so the school's 1 moves to 3. The thesis has
  // no heading 2 and its id 2 is free, so the school's 2 keeps its id.
  const PlacedStyleDefs placed = place_style_defs(school, dvn::testing::style_map(thesis));
  ASSERT_EQ(placed.defs.size(), 2U);
  EXPECT_EQ(placed.defs[0].style_id, "3");
  EXPECT_EQ(placed.defs[1].style_id, "2");
  EXPECT_TRUE(parses_to(expected_style("3",
                                       "<w:name w:val=\"heading 1\"/><w:basedOn w:val=\"a0\"/>"
                                       "<w:next w:val=\"a0\"/><w:link w:val=\"10\"/>"),
                        placed.defs[0].xml));
  // w:basedOn changes from 1 to 3 along with the style it names. Left at 1, it would make heading
  // 2 inherit from the thesis's Normal. The reference to itself stays 2.
  EXPECT_TRUE(parses_to(expected_style("2",
                                       "<w:name w:val=\"heading 2\"/><w:basedOn w:val=\"3\"/>"
                                       "<w:next w:val=\"2\"/>"),
                        placed.defs[1].xml));

  // Injected, the copy holds one style of each name, and every reference of
  // a copied style names a style of the copy.
  TempDir dir;
  const fs::path src =
      DocxBuilder().styles_part(dvn::testing::styles_xml(thesis)).write(dir / "t.docx");
  // Placement has left 「a0」 and 「10」 in the text, and the thesis has neither. It is the injection
  // that resolves or drops such references, so the check for dangling ids belongs after this step.
  const dx::XmlDocument out = dx::parse_xml(inject_style_defs(dx::Package(src), placed.defs));
  std::map<std::string, int> names;
  std::set<std::string> ids;
  for (pugi::xml_node s : dx::children(out.root(), dx::WR + "style")) {
    // Names are counted by their comparison key rather than by their spelling, so two spellings
    // that share a key would show up as a duplicate style.
    ++names[dx::style_name_key(
        dx::attr(dx::child(s, dx::WR + "name"), dx::WR + "val").value_or(""))];
    ids.emplace(dx::attr(s, dx::WR + "styleId").value_or(""));
  }
  for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << name;
  for (pugi::xml_node s : dx::children(out.root(), dx::WR + "style")) {
    for (const char* ref : {"basedOn", "next", "link"}) {
      if (const auto id = dx::attr(dx::child(s, dx::WR + ref), dx::WR + "val")) {
        EXPECT_TRUE(ids.contains(std::string(*id))) << ref << " " << *id;
      }
    }
  }

  // Placed again in the copy: the same ids, the same texts.
  const PlacedStyleDefs again = place_style_defs(school, dx::style_map_from(out.root()));
  // In the copy, heading 1 is found by name under 3 and heading 2 under 2, the id it received the
  // first time. A repeated run therefore settles on the same result instead of taking fresh ids.
  EXPECT_EQ(again.copy_ids, placed.copy_ids);
  EXPECT_EQ(again.defs, placed.defs);
}

// A copied style is one Word reads as it is: its children in the schema's
// order whatever program wrote the template, and its link to a character
// style only where the thesis has that link too.
TEST(InjectStyleDefs, OrdersTheCopyAndKeepsOnlyALinkTheThesisShares) {
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .styles_part(dvn::testing::styles_xml(
              "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
              "w:val=\"Normal\"/></w:style>"
              "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/>"
              "<w:link w:val=\"20\"/></w:style>"
              "<w:style w:type=\"character\" w:styleId=\"20\"><w:name w:val=\"标题 2 字符\"/>"
              "</w:style>"))
          .write(dir / "src.docx");
  // The first definition has its children out of order at three levels: w:basedOn comes last in
  // the style, w:jc precedes w:spacing, and w:sz precedes w:b. The second is in order and tests
  // just the link.
  const StyleDefs defs = {
      // As WPS writes it, linked to a character style the template alone has.
      {"1", style("1",
                  "<w:name w:val=\"heading 1\"/><w:qFormat/><w:uiPriority w:val=\"9\"/>"
                  "<w:link w:val=\"10\"/><w:rPr><w:sz w:val=\"32\"/><w:b/></w:rPr>"
                  "<w:pPr><w:jc w:val=\"center\"/><w:spacing w:before=\"240\"/></w:pPr>"
                  "<w:basedOn w:val=\"a\"/>")},
      // Linked as the thesis's own style is.
      {"2", style("2",
                  "<w:name w:val=\"heading 2\"/><w:basedOn w:val=\"a\"/>"
                  "<w:link w:val=\"20\"/>")},
  };
  const dx::XmlDocument out = dx::parse_xml(inject_style_defs(dx::Package(src), defs));
  std::map<std::string, pugi::xml_node> by_id;
  for (pugi::xml_node s : dx::children(out.root(), dx::WR + "style")) {
    // A later style with the same id would overwrite an earlier entry, so an injected copy is what
    // a lookup returns.
    by_id[std::string(dx::attr(s, dx::WR + "styleId").value_or(""))] = s;
  }
  // The schema wants w:basedOn right after w:name, w:uiPriority before w:qFormat, and w:pPr before
  // w:rPr, with the children of both in order too. The link to 10 is gone because the thesis has
  // no such style to pair with.
  EXPECT_XML_EQ(
      "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/>"
      "<w:basedOn w:val=\"a\"/><w:uiPriority w:val=\"9\"/><w:qFormat/>"
      "<w:pPr><w:spacing w:before=\"240\"/><w:jc w:val=\"center\"/></w:pPr>"
      "<w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>",
      by_id.at("1"));
  // The thesis's own heading 2 links to 20, so the definition's equal link survives the
  // replacement, and the character style at its other end is still there.
  EXPECT_EQ(dx::attr(dx::child(by_id.at("2"), dx::WR + "link"), dx::WR + "val"), "20");
  EXPECT_TRUE(by_id.contains("20"));
}

TEST(InjectStyleDefs, FailsWithoutAStylesPartOrOnABadDefinition) {
  TempDir dir;
  const fs::path bare = DocxBuilder().write(dir / "bare.docx");
  // This package has no styles part at all, so the failure comes from reading the package and not
  // from the definition, which is valid.
  EXPECT_THROW(inject_style_defs(dx::Package(bare), {{"H1", style("H1", "")}}), dx::ZipError);
  // An empty but present styles part, so that the failures below can come only from the
  // definitions.
  const fs::path src = DocxBuilder().styles("").write(dir / "src.docx");
  const dx::Package package(src);
  EXPECT_THROW(inject_style_defs(package, {{"H1", "<w:style"}}), dx::XmlError);
  EXPECT_THROW(inject_style_defs(package, {{"H1", style("H2", "")}}), profile::ProfileError);
  // Two definitions of one id are refused here rather than merged. prepare_style_defs lets the
  // later one replace the earlier, so a list it returns does not run into this.
  EXPECT_THROW(inject_style_defs(package, {{"H1", style("H1", "")}, {"H1", style("H1", "")}}),
               profile::ProfileError);
}

TEST(ParseStyleDef, AcceptsOneWordStyleOfItsIdOnly) {
  // The text must hold one root element, w:style in the WordprocessingML namespace, whose id
  // equals the one requested. The prefix proves nothing: a w bound to another namespace is
  // refused, while ns3 bound to the right one is accepted below.
  const struct {
    const char* what;
    std::string xml;
  } refused[] = {
      {"two elements", style("H1", "") + style("H1", "")},
      {"another id", style("H2", "")},
      {"no id", "<w:style " + kW + " w:type=\"paragraph\"/>"},
      {"another element", "<w:p " + kW + " w:styleId=\"H1\"/>"},
      {"another namespace", "<w:style xmlns:w=\"http://example.com/not-word\" w:styleId=\"H1\"/>"},
      {"not XML", "<w:style w:styleId=\"H1\">"},
      {"empty", ""},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    // std::runtime_error also matches the types derived from it, so the test fixes the refusal
    // itself and leaves open which error each case raises.
    EXPECT_THROW(parse_style_def("H1", c.xml), std::runtime_error);
  }
  for (const char* prefix : kPrefixes) {
    EXPECT_NO_THROW(parse_style_def("H1", style("H1", "<w:name w:val=\"x\"/>", prefix)));
  }
}

TEST(PrepareStyleDefs, PreparesTheValidDefinitionsAndNamesTheOthers) {
  // The levels decide the indent of the definitions that name them. Level 1 asks for none, level 3
  // for zero characters given as text, and level 2 for half a character, which is not zero and so
  // leaves a definition's indent as it is.
  base::Json json = base::parse_json(R"({"levels": {"1": {"indent_type": "none"},
      "2": {"indent_chars": 0.5}, "3": {"indent_chars": "0"}}})");
  // hs refers to the entry inside json, so filling it here and emptying it further down changes
  // the profile that the next FormatProfile(json) reads.
  base::Json& hs = json["headingStyles"] = base::Json::object();
  const std::string ind =
      "<w:pPr><w:ind w:firstLineChars=\"200\"/><w:jc w:val=\"center\"/></w:pPr>";
  hs["1"] = {{"level", 1}, {"styleId", "H1"}, {"xml", style("H1", ind)}, {"outline_level", 1}};
  hs["2"] = {{"level", 2}, {"styleId", "H2"}, {"xml", style("H2", "") + style("H2", "")}};
  hs["3"] = {{"level", 3}, {"styleId", "H3"}, {"xml", style("Other", "")}};
  hs["4"] = {{"styleId", "H4"},
             {"xml", "<w:style xmlns:w=\"http://example.com/not-word\" w:styleId=\"H4\"/>"}};
  hs["5"] = {{"styleId", "H5"}, {"xml", "not XML <"}};
  hs["6"] = {{"styleId", "H6"}, {"name", "手动"}};
  hs["7"] = {{"level", 2}, {"styleId", "H7"}, {"xml", style("H7", ind)}, {"outline_level", 0}};
  // The XML is valid, but 12 lies outside the outline range, so the whole definition is skipped
  // instead of being injected without its level.
  hs["8"] = {{"styleId", "H8"}, {"xml", style("H8", "")}, {"outline_level", 12}};
  // The same id again: replaces the earlier definition in its place.
  hs["9"] = {{"level", 3}, {"styleId", "H1"}, {"xml", style("H1", ind, "ns3")}};

  base::Notices notices;
  // One bad entry does not stop the others: it is reported in notices and left out, and the call
  // still returns the rest.
  const StyleDefs defs = prepare_style_defs(FormatProfile(json), notices);
  std::vector<std::string> lines;
  for (const base::Notice& n : notices) {
    EXPECT_EQ(n.kind, base::Notice::Kind::step_skipped);
    lines.push_back(n.line);
  }
  // H6 is missing from the notices on purpose: it has a name but no xml, so there is no definition
  // to prepare and nothing was skipped.
  EXPECT_EQ(lines, (std::vector<std::string>{"[样式定义注入跳过] H2", "[样式定义注入跳过] H3",
                                             "[样式定义注入跳过] H4", "[样式定义注入跳过] H5",
                                             "[样式定义注入跳过] H8"}));
  // Of nine entries, five are reported, H6 has no definition, and the ninth takes the place of the
  // first, which leaves two.
  ASSERT_EQ(defs.size(), 2u);
  // H1 stays in front of H7 although its text now comes from the ninth entry. That entry has no
  // outline_level, so the level set by the first is gone too, and its indent is zeroed by the
  // requirement of level 3.
  EXPECT_EQ(defs[0].style_id, "H1");
  const std::string zero = "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>";
  EXPECT_TRUE(parses_to(expected_style("H1", "<w:pPr>" + zero + "<w:jc w:val=\"center\"/></w:pPr>"),
                        defs[0].xml));
  // H7 shows the opposite outcome: its level asks for half a character, so its 200 stays as
  // written, and outline level 0 becomes the body-text value 9.
  EXPECT_EQ(defs[1].style_id, "H7");
  EXPECT_TRUE(
      parses_to(expected_style("H7",
                               "<w:pPr><w:ind w:firstLineChars=\"200\"/>"
                               "<w:jc w:val=\"center\"/><w:outlineLvl w:val=\"9\"/></w:pPr>"),
                defs[1].xml));
  // The result points into defs, so it is valid only while that list is neither changed nor
  // destroyed. An unknown id gives a null pointer, which a caller has to test for.
  EXPECT_EQ(find_style_def(defs, "H7"), &defs[1].xml);
  EXPECT_EQ(find_style_def(defs, "H2"), nullptr);

  // The level's requirement asks for no indent, outline level 1.
  hs = base::Json::object();
  hs["1"] = {{"level", 1}, {"styleId", "H1"}, {"xml", style("H1", ind)}, {"outline_level", "1"}};
  // The outline level is given as the text "1" here and is accepted like the number. Both
  // corrections apply to the same w:pPr, each at its own place around w:jc.
  EXPECT_TRUE(parses_to(
      expected_style(
          "H1", "<w:pPr>" + zero + "<w:jc w:val=\"center\"/><w:outlineLvl w:val=\"0\"/></w:pPr>"),
      prepare_style_defs(FormatProfile(json), notices).at(0).xml));
  EXPECT_TRUE(prepare_style_defs(FormatProfile(), notices).empty());
}

// A font attribute in w:rFonts names one family, so a list such as "黑体;SimHei" would be taken as a
// single unknown name. The part before the first separator is kept, whether the separator is a
// semicolon or a comma, half-width or full-width.
TEST(PrepareStyleDefs, FontsWithAlternatesBecomeTheirFirstFamily) {
  struct Case {
    const char* name;
    std::string inner;
    std::string expected;  // the prepared inner content
  };
  // Each definition states its indent, which it keeps.
  const std::string ind = "<w:ind w:firstLineChars=\"200\"/>";
  // Only the attributes that hold family names are shortened; w:hint and w:asciiTheme pass
  // through. A name without a separator is not even trimmed, so " Arial " keeps its blanks.
  const Case cases[] = {
      {"every slot",
       "<w:pPr>" + ind +
           "</w:pPr><w:rPr><w:rFonts w:ascii=\"Times New Roman;Times\" w:eastAsia=\"黑体;SimHei\" "
           "w:hAnsi=\"Times New Roman;Times\" w:cs=\"Arial,Helvetica\" w:hint=\"eastAsia\"/>"
           "<w:sz w:val=\"32\"/></w:rPr>",
       "<w:pPr>" + ind +
           "</w:pPr><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:eastAsia=\"黑体\" "
           "w:hAnsi=\"Times New Roman\" w:cs=\"Arial\" w:hint=\"eastAsia\"/>"
           "<w:sz w:val=\"32\"/></w:rPr>"},
      {"the paragraph mark's fonts too, full-width separators",
       "<w:pPr>" + ind +
           "<w:rPr><w:rFonts w:eastAsia=\"宋体，SimSun\"/></w:rPr></w:pPr>"
           "<w:rPr><w:rFonts w:eastAsia=\"楷体；KaiTi\" w:asciiTheme=\"minorHAnsi\"/></w:rPr>",
       "<w:pPr>" + ind +
           "<w:rPr><w:rFonts w:eastAsia=\"宋体\"/></w:rPr></w:pPr>"
           "<w:rPr><w:rFonts w:eastAsia=\"楷体\" w:asciiTheme=\"minorHAnsi\"/></w:rPr>"},
      {"names without alternates stay as written",
       "<w:pPr>" + ind +
           "</w:pPr><w:rPr><w:rFonts w:ascii=\" Arial \" w:eastAsia=\"黑体\"/></w:rPr>",
       "<w:pPr>" + ind +
           "</w:pPr><w:rPr><w:rFonts w:ascii=\" Arial \" w:eastAsia=\"黑体\"/></w:rPr>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Json json = base::Json::object();
    // The profile has no levels, so no indent requirement applies and the font names are the one
    // thing that can change.
    json["headingStyles"]["1"] = {{"level", 1}, {"styleId", "H1"}, {"xml", style("H1", c.inner)}};
    base::Notices notices;
    const StyleDefs defs = prepare_style_defs(FormatProfile(json), notices);
    // Shortening a font list is an ordinary correction and leaves no notice; notices are for
    // definitions that were dropped.
    EXPECT_EQ(notices, base::Notices{});
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_TRUE(parses_to(expected_style("H1", c.expected), defs[0].xml));
    // A definition without alternates keeps its text as it is.
    if (c.inner == c.expected) {
      // Equal XML would not be enough here. Comparing the strings shows that an unchanged
      // definition is not parsed and written out again, which could alter its formatting.
      EXPECT_EQ(defs[0].xml, style("H1", c.inner));
    }
  }
}

TEST(StyleXmlToHspec, ReadsOnlyWhatTheDefinitionDeclares) {
  // The Latin font is read from w:ascii, or from w:hAnsi when that is empty, and is ignored when
  // it is a Chinese font. A size must be a whole number, so 32.5 is dropped rather than rounded.
  // Bold is reported only when it is on, so "none" for w:val 0 means not stated, not false. The
  // alignment start is reported as left.
  const struct {
    const char* what;
    std::string inner;
    const char* expected;  // the spec as JSON, or "none"
  } cases[] = {
      {"Chinese font in both slots",
       "<w:rPr><w:rFonts w:eastAsia=\"黑体\" w:ascii=\"黑体\"/></w:rPr>", R"({"zh_font":"黑体"})"},
      {"font in w:ascii only", "<w:rPr><w:rFonts w:ascii=\"Times New Roman\"/></w:rPr>",
       R"({"en_font":"Times New Roman"})"},
      {"w:hAnsi when w:ascii is empty", "<w:rPr><w:rFonts w:ascii=\"\" w:hAnsi=\"Arial\"/></w:rPr>",
       R"({"en_font":"Arial"})"},
      {"Chinese font in w:hAnsi", "<w:rPr><w:rFonts w:hAnsi=\"宋体\"/></w:rPr>", "none"},
      {"size", "<w:rPr><w:sz w:val=\"32\"/></w:rPr>", R"({"sz":32})"},
      {"size with a fraction", "<w:rPr><w:sz w:val=\"32.5\"/></w:rPr>", "none"},
      {"bold", "<w:rPr><w:b/></w:rPr>", R"({"bold":true})"},
      {"bold 1", "<w:rPr><w:b w:val=\"1\"/></w:rPr>", R"({"bold":true})"},
      {"bold 0", "<w:rPr><w:b w:val=\"0\"/></w:rPr>", "none"},
      {"bold false", "<w:rPr><w:b w:val=\"false\"/></w:rPr>", "none"},
      {"bold off", "<w:rPr><w:b w:val=\"off\"/></w:rPr>", "none"},
      {"centred", "<w:pPr><w:jc w:val=\"center\"/></w:pPr>", R"({"align":"center"})"},
      {"start", "<w:pPr><w:jc w:val=\"start\"/></w:pPr>", R"({"align":"left"})"},
      {"everything",
       "<w:pPr><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"Arial\" "
       "w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"32\"/></w:rPr>",
       R"({"zh_font":"黑体","en_font":"Arial","sz":32,"bold":true,"align":"center"})"},
      {"nothing of these", "<w:name w:val=\"x\"/><w:pPr><w:ind w:left=\"2\"/></w:pPr>", "none"},
  };
  for (const char* prefix : kPrefixes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(prefix) + " " + c.what);
      const std::optional<profile::LevelSpec> spec =
          style_xml_to_hspec(style("H1", c.inner, prefix));
      // The dump is compared as text, so the order of the keys counts: fonts, size, bold, then
      // alignment. A definition with none of these must give no spec at all, not an empty object.
      EXPECT_EQ(spec ? spec->json().dump() : "none", c.expected);
    }
  }
  // Unreadable input gives an empty optional here, whereas parse_style_def throws for it.
  EXPECT_FALSE(style_xml_to_hspec("").has_value());
  EXPECT_FALSE(style_xml_to_hspec("<w:style").has_value());
}

// A theme whose minor East Asian typeface is 宋体.
const std::string kTheme =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
    "<a:themeElements><a:fontScheme><a:majorFont><a:latin typeface=\"Cambria\"/>"
    "<a:ea typeface=\"黑体\"/></a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/>"
    "<a:ea typeface=\"宋体\"/></a:minorFont></a:fontScheme></a:themeElements></a:theme>";

// The thesis's Normal (「a0」) indents by two characters; its 「a」 is a
// style of its own.
const std::string kNormalIndents =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a0\"><w:name w:val=\"Normal\"/>"
    "<w:pPr><w:ind w:firstLineChars=\"200\" w:firstLine=\"420\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"a\"><w:name w:val=\"参考文献\"/>"
    "<w:basedOn w:val=\"a0\"/><w:pPr><w:ind w:hanging=\"420\"/></w:pPr></w:style>";

// The styles that the corrected copy will have, as the check reads them.
TEST(OutputStyles, AreTheThesisStylesWithTheDefinitionsInjected) {
  struct Case {
    const char* name;
    DocxBuilder thesis;
    StyleDefs defs;
    std::vector<std::string> ids;  // the map's style ids, in order
    // What a paragraph in 「School」 shows of its first line (w:firstLineChars,
    // w:hanging), nullopt for the map that lacks the style.
    std::optional<std::pair<std::string, std::string>> school_first_line;
  };
  // The base 「a」 means Normal in the template, but in the thesis it is a style with a hanging
  // indent of 420. A definition that kept this base would show that hanging indent, which the
  // cases below look for.
  const std::string school = style("School",
                                   "<w:name w:val=\"School 1\"/><w:basedOn w:val=\"a\"/>"
                                   "<w:pPr><w:jc w:val=\"center\"/></w:pPr>");
  // Without a default paragraph style, the one named Normal serves as the base, hence 100 from
  // 「N」. Where inject_style_defs would throw, this function falls back: a mismatched or repeated
  // definition leaves the thesis's own styles, and a missing or damaged styles part leaves an
  // empty map.
  const std::vector<Case> cases = {
      {"a definition based on the template's Normal: the thesis's Normal",
       DocxBuilder().styles(kNormalIndents),
       {{"School", school}},
       {"a0", "a", "School"},
       std::pair<std::string, std::string>{"200", ""}},
      {"a thesis without w:default: the style named Normal",
       DocxBuilder().styles(
           "<w:style w:type=\"paragraph\" w:styleId=\"N\"><w:name w:val=\"Normal\"/>"
           "<w:pPr><w:ind w:firstLineChars=\"100\"/></w:pPr></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"a\"><w:name w:val=\"other\"/>"
           "<w:pPr><w:ind w:hanging=\"420\"/></w:pPr></w:style>"),
       {{"School", school}},
       {"N", "a", "School"},
       std::pair<std::string, std::string>{"100", ""}},
      {"no definitions: the thesis's own",
       DocxBuilder().styles(kNormalIndents),
       {},
       {"a0", "a"},
       std::nullopt},
      {"a bad definition: the thesis's own",
       DocxBuilder().styles(kNormalIndents),
       {{"School", style("Other", "")}},
       {"a0", "a"},
       std::nullopt},
      {"a definition twice: the thesis's own",
       DocxBuilder().styles(kNormalIndents),
       {{"School", school}, {"School", school}},
       {"a0", "a"},
       std::nullopt},
      {"no styles part: none", DocxBuilder(), {{"School", school}}, {}, std::nullopt},
      {"a damaged styles part: none",
       DocxBuilder().styles_part("<w:styles"),
       {{"School", school}},
       {},
       std::nullopt},
  };
  // Each case is copied because adding the theme part is a call on its builder, and the list of
  // cases is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src = c.thesis.entry(dx::THEME_PART, kTheme).write(dir / "t.docx");
    const dx::Package package(src);
    dx::StyleMap styles;
    ASSERT_NO_THROW(styles = output_styles(package, c.defs));
    std::vector<std::string> ids;
    // The key of the map is optional, so a style without an id would appear as "(none)" instead of
    // being dereferenced as an empty value.
    for (const auto& [id, entry] : styles) ids.push_back(id.value_or("(none)"));
    EXPECT_EQ(ids, c.ids);
    // The theme has to be readable in each case, including those where the styles part is missing
    // or damaged and the map itself is empty.
    EXPECT_EQ(styles.theme().font("minorEastAsia"), "宋体");
    if (!c.school_first_line) continue;
    // These are resolved properties: the indent comes from the base and the alignment from the
    // definition itself. An empty w:hanging together with the expected w:firstLineChars shows that
    // the base is Normal and not 「a」.
    const dx::Props& shown = styles.paragraph_props("School");
    EXPECT_EQ(shown[dx::Attr::first_line_chars].value_or(""), c.school_first_line->first);
    EXPECT_EQ(shown[dx::Attr::hanging].value_or(""), c.school_first_line->second);
    EXPECT_EQ(shown[dx::Attr::jc], "center");
  }
}

}  // namespace
}  // namespace dvn::thesis
