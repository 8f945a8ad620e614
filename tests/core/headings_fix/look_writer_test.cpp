#include "dvn/core/headings_fix/look_writer.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/docxutils/list_label_cases.hpp"
#include "dvn/core/docxutils/schema_order.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/thesis/deviations.hpp"
#include "dvn/core/thesis/general_rules.hpp"
#include "support/deviation_properties.hpp"
#include "support/level_spec.hpp"
#include "support/look_doc.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace lc = dvn::testing::list_cases;
using dvn::testing::LookDoc;
using dvn::testing::NORMAL_12;
using dvn::testing::properties;
using dvn::testing::requirement;
using dvn::testing::W_PREFIXES;
using dvn::testing::xml_equal;
using dx::QName;
using dx::WR;
using profile::Requirement;
using thesis::Property;

// Every container at and below `p` whose children have a declared order
// holds them in that order.
::testing::AssertionResult in_schema_order(pugi::xml_node p) {
  std::vector<pugi::xml_node> containers = {p};
  dx::walk_elements(p, [&](pugi::xml_node el) {
    containers.push_back(el);
    return true;
  });
  for (pugi::xml_node container : containers) {
    const dx::ChildOrder* order = dx::child_order(container);
    if (order == nullptr) continue;
    std::size_t last = 0;
    for (pugi::xml_node c : dx::element_children(container)) {
      const std::size_t place = dx::place_of(*order, c);
      if (place == dx::NO_PLACE) continue;
      if (place < last) {
        return ::testing::AssertionFailure()
               << "<" << c.name() << "> out of order in " << dx::serialize(container);
      }
      last = place;
    }
  }
  return ::testing::AssertionSuccess();
}

// The children of `props` other than `governed`, in order.
std::vector<pugi::xml_node> kept_children(pugi::xml_node props,
                                          const std::vector<QName>& governed) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : dx::element_children(props)) {
    bool named = false;
    for (const QName& name : governed) named = named || dx::is(c, name);
    if (!named) out.push_back(c);
  }
  return out;
}

::testing::AssertionResult same_kept(pugi::xml_node before, pugi::xml_node after,
                                     const std::vector<QName>& governed, const char* what) {
  const std::vector<pugi::xml_node> a = kept_children(before, governed);
  const std::vector<pugi::xml_node> b = kept_children(after, governed);
  if (a.size() != b.size()) {
    return ::testing::AssertionFailure()
           << what << ": " << a.size() << " kept properties became " << b.size();
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (::testing::AssertionResult r = xml_equal(a[i], b[i]); !r) {
      return ::testing::AssertionFailure() << what << ": " << r.message();
    }
  }
  return ::testing::AssertionSuccess();
}

// What the writer governs, so that everything else must stay.
const std::vector<QName> kGovernedPpr = {WR + "jc", WR + "spacing", WR + "ind",
                                         WR + "pageBreakBefore"};
const std::vector<QName> kGovernedRpr = {WR + "rFonts", WR + "b", WR + "sz", WR + "szCs"};

// The text of `p` before the writer took the blanks `typed` from its start.
std::string text_before(pugi::xml_node p, const std::string& typed) {
  std::string blanks;
  for (char c : typed) {
    if (c != '\t') blanks.push_back(c);
  }
  return blanks + paragraph_text(p);
}

// --- the table of paragraphs, requirements and styles ---------------------------------

struct Snippet {
  const char* name;
  const char* xml;
};

// Each snippet's properties stand in their declared order already; the
// writer keeps the order of what it keeps.
const Snippet kSnippets[] = {
    {"plain", "<w:p><w:r><w:t>本文研究了茶叶病害的识别方法。</w:t></w:r></w:p>"},
    {"several runs",
     "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/></w:rPr><w:t>前半句，</w:t></w:r>"
     "<w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr><w:t xml:space=\"preserve\"> Smith (2020) </w:t>"
     "</w:r><w:r><w:t>后半句。</w:t></w:r></w:p>"},
    {"direct formatting of every kind",
     "<w:p><w:pPr><w:pStyle w:val=\"Body\"/><w:keepNext/><w:keepLines/>"
     "<w:pageBreakBefore w:val=\"0\"/><w:widowControl w:val=\"0\"/>"
     "<w:shd w:val=\"clear\" w:fill=\"EEEEEE\"/><w:tabs><w:tab w:val=\"left\" w:pos=\"420\"/>"
     "</w:tabs><w:snapToGrid w:val=\"0\"/><w:spacing w:beforeLines=\"50\" w:before=\"156\" "
     "w:line=\"360\" w:lineRule=\"auto\"/><w:ind w:firstLineChars=\"200\" w:firstLine=\"420\"/>"
     "<w:contextualSpacing/><w:jc w:val=\"left\"/><w:textAlignment w:val=\"center\"/>"
     "<w:outlineLvl w:val=\"9\"/><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr></w:pPr>"
     "<w:r><w:rPr><w:rStyle w:val=\"Emph\"/><w:rFonts w:ascii=\"Arial\" w:eastAsia=\"楷体\" "
     "w:hint=\"eastAsia\"/><w:b/><w:bCs/><w:i/><w:iCs/><w:caps/><w:strike/><w:vanish/>"
     "<w:color w:val=\"FF0000\"/><w:spacing w:val=\"10\"/><w:w w:val=\"90\"/>"
     "<w:kern w:val=\"2\"/><w:position w:val=\"3\"/><w:sz w:val=\"30\"/><w:szCs w:val=\"30\"/>"
     "<w:highlight w:val=\"yellow\"/><w:u w:val=\"single\"/><w:shd w:val=\"clear\"/>"
     "<w:vertAlign w:val=\"baseline\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/>"
     "<w:eastAsianLayout w:id=\"1\"/><w14:textOutline w14:w=\"0\"/></w:rPr>"
     "<w:t>格式</w:t></w:r></w:p>"},
    {"a hyperlink",
     "<w:p><w:r><w:t>见</w:t></w:r><w:hyperlink r:id=\"rId9\"><w:r><w:rPr>"
     "<w:rStyle w:val=\"Hyperlink\"/><w:color w:val=\"0563C1\"/><w:u w:val=\"single\"/></w:rPr>"
     "<w:t>网站</w:t></w:r></w:hyperlink></w:p>"},
    {"a field",
     "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
     "xml:space=\"preserve\"> REF _Ref1 \\h </w:instrText></w:r><w:r><w:fldChar "
     "w:fldCharType=\"separate\"/></w:r><w:r><w:t>表1.1</w:t></w:r><w:r><w:fldChar "
     "w:fldCharType=\"end\"/></w:r><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>3</w:t></w:r>"
     "</w:fldSimple></w:p>"},
    {"a drawing run with text-box text",
     "<w:p><w:r><w:t>如图所示</w:t></w:r><w:r><w:rPr><w:noProof/></w:rPr>"
     "<mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wp:extent "
     "cx=\"10\" cy=\"10\"/><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent><w:p>"
     "<w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:t>框内文字</w:t></w:r></w:p></w:txbxContent>"
     "</wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
     "<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:rPr>"
     "<w:sz w:val=\"18\"/></w:rPr><w:t>框内文字</w:t></w:r></w:p></w:txbxContent></v:textbox>"
     "</v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>"},
    {"a comment reference",
     "<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>批注处</w:t></w:r>"
     "<w:commentRangeEnd w:id=\"0\"/><w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/>"
     "</w:rPr><w:commentReference w:id=\"0\"/></w:r></w:p>"},
    {"a footnote reference",
     "<w:p><w:r><w:t>脚注处</w:t></w:r><w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/>"
     "<w:vertAlign w:val=\"superscript\"/></w:rPr><w:footnoteReference w:id=\"1\"/></w:r></w:p>"},
    {"a footnote's own number and a blank before its text",
     "<w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:rPr>"
     "<w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteRef/></w:r><w:r>"
     "<w:t xml:space=\"preserve\"> 注释内容。</w:t></w:r></w:p>"},
    {"a superscript citation",
     "<w:p><w:r><w:t>已有研究</w:t></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\"/>"
     "<w:vertAlign w:val=\"superscript\"/></w:rPr><w:t>[1]</w:t></w:r><w:r><w:t>表明。</w:t>"
     "</w:r></w:p>"},
    {"blanks and a tab typed before the text",
     "<w:p><w:r><w:t xml:space=\"preserve\">\u3000\u3000</w:t></w:r><w:r><w:tab/>"
     "<w:t>段首键入的缩进。</w:t></w:r></w:p>"},
    {"an empty paragraph", "<w:p/>"},
    {"an empty paragraph with properties",
     "<w:p><w:pPr><w:jc w:val=\"center\"/><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:pPr></w:p>"},
    {"numbering",
     "<w:p><w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"0\"/>"
     "<w:numId w:val=\"2\"/></w:numPr><w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr>"
     "<w:r><w:t>列表项</w:t></w:r></w:p>"},
    {"a heading in its style",
     "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>第1章 绪论</w:t></w:r></w:p>"},
    {"theme fonts",
     "<w:p><w:r><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" "
     "w:eastAsiaTheme=\"minorEastAsia\" w:hAnsiTheme=\"minorHAnsi\"/></w:rPr>"
     "<w:t>主题字体 Theme</w:t></w:r></w:p>"},
    {"indentation, spacing and alignment in odd order",
     "<w:p><w:pPr><w:jc w:val=\"right\"/><w:ind w:left=\"100\"/>"
     "<w:spacing w:after=\"200\"/></w:pPr><w:r><w:t>顺序</w:t></w:r></w:p>"},
};

struct Req {
  const char* name;
  const char* json;
};

const Req kRequirements[] = {
    {"empty", "{}"},
    {"every key",
     R"({"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24, "bold": false,
         "align": "both", "indent_type": "first", "indent_chars": 2, "line_rule": "exact",
         "line_val": 20, "before_pt": 0, "after_pt": 0})"},
    {"numbers as text",
     R"({"zh_font": "宋体", "sz": "24", "indent_chars": "2", "line_val": "20磅",
         "before_pt": "6", "after_pt": "6磅"})"},
    {"keys present with null",
     R"({"zh_font": null, "sz": null, "hanging_cm": null, "before_pt": null,
         "line_rule": "exact", "line_val": null})"},
    {"hanging in cm", R"({"zh_font": "宋体", "sz": 21, "hanging_cm": 0.74, "align": "left"})"},
    {"hanging half to even", R"({"hanging_cm": "0.5", "hanging_chars": 0.125})"},
    {"hanging in characters over a first line",
     R"({"hanging_chars": 2, "indent_type": "first", "indent_chars": 2})"},
    {"no indent", R"({"indent_type": "none", "align": "居中", "bold": true})"},
    {"first line 0, a Chinese Western font",
     R"({"indent_chars": 0, "en_font": "宋体", "zh_font": "黑体"})"},
    {"a first line without a number", R"({"indent_type": "first"})"},
    {"multiple line spacing", R"({"line_rule": "auto", "line_val": 360, "bold": true})"},
    {"single line spacing", R"({"line_rule": "single", "line_val": 1, "sz": 21.5})"},
    {"unreadable numbers",
     R"({"sz": "小四", "hanging_cm": "abc", "before_pt": "段前", "line_rule": "exact",
         "line_val": "固定"})"},
    {"page break before", R"({"page_break_before": true, "align": "center", "sz": 32})"},
    {"a chapter heading",
     R"({"zh_font": "黑体", "sz": 32, "bold": true, "align": "center", "before_pt": 24,
         "after_pt": 18, "page_break_before": true})"},
    {"spacing in lines and in odd points",
     R"({"before_lines": 0.5, "after_pt": 7.8, "line_rule": "atLeast", "line_val": 12})"},
    {"not bold, no indent, a Latin font",
     R"({"en_font": "Arial", "sz": 28, "bold": false, "indent_type": "none", "align": "left"})"},
    {"no size", R"({"zh_font": "宋体", "indent_chars": 2})"},
};

struct Styles {
  const char* name;
  const char* inner;  // inside w:styles
  const char* section;
};

// No styles, and the styles of a usual Chinese thesis, whose Normal indents
// 2 characters and spaces its lines in lines, whose headings and emphasis
// are bold, whose list style hangs and whose document defaults name theme
// fonts: there "no indent", "no spacing in lines" and "not bold" must be
// written, not left out. Its section sets a line grid.
const Styles kStyles[] = {
    {"no styles", "", "<w:sectPr/>"},
    {"a thesis's styles",
     "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" "
     "w:eastAsiaTheme=\"minorEastAsia\" w:hAnsiTheme=\"minorHAnsi\"/><w:sz w:val=\"21\"/>"
     "</w:rPr></w:rPrDefault></w:docDefaults>"
     "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
     "<w:pPr><w:spacing w:beforeLines=\"50\" w:before=\"156\"/>"
     "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/></w:pPr></w:style>"
     "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:basedOn w:val=\"a\"/>"
     "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>"
     "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:basedOn w:val=\"a\"/>"
     "<w:pPr><w:ind w:left=\"420\" w:hangingChars=\"200\"/></w:pPr></w:style>"
     "<w:style w:type=\"character\" w:styleId=\"Emph\"><w:rPr><w:b/></w:rPr></w:style>",
     "<w:sectPr><w:docGrid w:type=\"lines\" w:linePitch=\"312\"/></w:sectPr>"},
};

const dx::ThemeFonts kTheme{.major_latin = "Cambria",
                            .minor_latin = "Calibri",
                            .major_east_asia = "黑体",
                            .minor_east_asia = "等线"};

// Once written, a paragraph shows what is required, a second write changes
// nothing, its text is what it was (but for the blanks typed before it),
// its properties stand in their declared order, and every property the
// writer does not govern is still there: in every run, and in the runs
// that show no text (pictures, references, field codes) everything but
// their fonts.
TEST(WriteLook, AWrittenParagraphShowsTheRequirementAndStaysAsWritten) {
  for (const Styles& styles : kStyles) {
    for (const Snippet& snippet : kSnippets) {
      for (const Req& req : kRequirements) {
        for (const char* prefix : W_PREFIXES) {
          SCOPED_TRACE(std::string(snippet.name) + " × " + req.name + " / " + prefix + " / " +
                       styles.name);
          const Requirement r = requirement(req.json);
          const std::string body = std::string(snippet.xml) + styles.section;
          const LookDoc original(styles.inner, body, "", kTheme, prefix);
          LookDoc once(styles.inner, body, "", kTheme, prefix);
          const Written first = write_look(once.p(), r, once.look);

          EXPECT_EQ(first.left, std::vector<thesis::Deviation>{});
          EXPECT_EQ(thesis::deviations(once.paragraph(), r), std::vector<thesis::Deviation>{});
          EXPECT_EQ(first.changed(), !thesis::deviations(original.paragraph(), r).empty());

          const std::string written = dx::serialize(once.p());
          const Written second = write_look(once.p(), r, once.look);
          EXPECT_FALSE(second.changed()) << thesis::shown_words(second.before);
          EXPECT_EQ(dx::serialize(once.p()), written);

          EXPECT_EQ(text_before(once.p(), first.typed), paragraph_text(original.p()));
          // The order of what it writes (the source's own order of what it
          // writes into stays as it was).
          if (in_schema_order(original.p())) {
            EXPECT_TRUE(in_schema_order(once.p()));
          }
          EXPECT_TRUE(same_kept(dx::child(original.p(), WR + "pPr"),
                                dx::child(once.p(), WR + "pPr"), kGovernedPpr, "w:pPr"));
          const std::vector<pugi::xml_node> before = dx::descendants(original.p(), WR + "r");
          const std::vector<pugi::xml_node> after = dx::descendants(once.p(), WR + "r");
          ASSERT_EQ(before.size(), after.size());
          for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_TRUE(same_kept(dx::child(before[i], WR + "rPr"), dx::child(after[i], WR + "rPr"),
                                  kGovernedRpr, "w:rPr"));
            // Nothing but the properties changes in a run (a run that holds
            // runs, in a text box, changes in those), where no typed blank
            // was taken out.
            if (first.typed.empty() && !dx::first_descendant(before[i], WR + "r")) {
              EXPECT_TRUE(same_kept(before[i], after[i], {WR + "rPr"}, "w:r"));
            }
          }
        }
      }
    }
  }
}

// --- what is written ---------------------------------------------------------------

struct Case {
  const char* what;
  std::string styles;
  std::string body;  // the first w:p is written
  const char* requirement;
  // The paragraph as written.
  std::string expected;
  std::vector<Property> deviating;
  std::string typed = {};
  std::string numbering = {};
  dx::ThemeFonts theme = {};
};

const std::string kIndentingNormal =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "<w:pPr><w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/></w:pPr><w:rPr>"
    "<w:sz w:val=\"24\"/></w:rPr></w:style>";

const std::string kBoldHeading =
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
    "<w:basedOn w:val=\"a\"/><w:rPr><w:b/></w:rPr></w:style>";

std::string p(std::string_view ppr, std::string_view runs) {
  return "<w:p>" + (ppr.empty() ? std::string() : "<w:pPr>" + std::string(ppr) + "</w:pPr>") +
         std::string(runs) + "</w:p>";
}

std::string run(std::string_view rpr, std::string_view text) {
  return "<w:r>" + (rpr.empty() ? std::string() : "<w:rPr>" + std::string(rpr) + "</w:rPr>") +
         "<w:t>" + std::string(text) + "</w:t></w:r>";
}

// List instance 1, whose level 0 hangs its paragraphs by 420 twips.
const std::string kList =
    lc::abstract_num(0, lc::lvl(0, "decimal", "%1.",
                                "<w:pPr><w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr>", "")) +
    lc::num(1, 0);

// Each property that deviates is written so that no level below shows
// through, and nothing else is: the exact markup, and which properties the
// writer found.
TEST(WriteLook, WritesWhatDeviatesSoThatNoLevelBelowShowsThrough) {
  const std::string normal(NORMAL_12);
  const std::string text = run("", "茶树喜温暖湿润的气候。");
  const Case cases[] = {
      // The tab moves the text to the first tab stop, 3 characters of 12
      // points: it goes, and the indent is written.
      {"a typed tab and a first-line indent",
       normal,
       p("", "<w:r><w:tab/><w:t>茶树喜温暖湿润的气候。</w:t></w:r>"),
       R"({"indent_chars": 2})",
       p("<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/>",
         "<w:r><w:t>茶树喜温暖湿润的气候。</w:t></w:r>"),
       {Property::indent},
       "\t"},
      {"ideographic spaces that give the indent stay",
       normal,
       p("", run("", "\u3000\u3000茶树喜温暖湿润的气候。")),
       R"({"indent_chars": 2})",
       p("", run("", "\u3000\u3000茶树喜温暖湿润的气候。")),
       {}},
      // Twips of 0 alone would leave the base style's characters to show.
      {"a heading style over a base style that indents",
       kIndentingNormal + kBoldHeading,
       p("<w:pStyle w:val=\"Heading1\"/>", run("", "第1章 绪论")),
       R"({"indent_type": "none"})",
       p("<w:pStyle w:val=\"Heading1\"/><w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>",
         run("", "第1章 绪论")),
       {Property::indent}},
      // The general rules over runs that no level gives a font or a size:
      // the East Asian font where the run shows Chinese, the Western one
      // where it shows Latin letters; the indent at the size required.
      {"runs without fonts under the general rules",
       "",
       p("", run("", "本文研究") + run("", "Smith") + run("", "的方法。")),
       "",
       p("<w:spacing w:line=\"360\" w:lineRule=\"auto\"/>"
         "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/>",
         run("<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>",
             "本文研究") +
             run("<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\"/>"
                 "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>",
                 "Smith") +
             run("<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>",
                 "的方法。")),
       {Property::zh_font, Property::en_font, Property::size, Property::indent, Property::line}},
      // Without a size the runs keep theirs, and the indent in characters
      // is written at the size most of the text shows: 14 points.
      {"a requirement without a size",
       normal,
       p("", run("<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/>", "前半句，") +
                 run("<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"28\"/>", "后半句的文字更长。")),
       R"({"zh_font": "宋体", "en_font": "宋体", "indent_chars": 2})",
       p("<w:ind w:firstLineChars=\"200\" w:firstLine=\"560\"/>",
         run("<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/>", "前半句，") +
             run("<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"28\"/>", "后半句的文字更长。")),
       {Property::indent}},
      {"spacing of 0 over a style's",
       normal + "<w:style w:type=\"paragraph\" w:styleId=\"S\">"
                "<w:pPr><w:spacing w:before=\"240\" "
                "w:after=\"240\"/></w:pPr></w:style>",
       p("<w:pStyle w:val=\"S\"/>", text),
       R"({"before_pt": 0, "after_pt": 0})",
       p("<w:pStyle w:val=\"S\"/><w:spacing w:before=\"0\" w:after=\"0\"/>", text),
       {Property::before, Property::after}},
      {"7.8 points of spacing",
       normal,
       p("", text),
       R"({"before_pt": 7.8})",
       p("<w:spacing w:before=\"156\"/>", text),
       {Property::before}},
      // Lines with the twips they come to at the section's pitch.
      {"spacing in lines on a line grid",
       normal,
       p("", text) + "<w:sectPr><w:docGrid w:type=\"lines\" w:linePitch=\"312\"/></w:sectPr>",
       R"({"before_lines": 0.5, "after_lines": 1})",
       p("<w:spacing w:beforeLines=\"50\" w:before=\"156\" w:afterLines=\"100\" "
         "w:after=\"312\"/>",
         text),
       {Property::before, Property::after}},
      {"spacing in lines without a grid",
       normal,
       p("", text),
       R"({"before_lines": 0.5})",
       p("<w:spacing w:beforeLines=\"50\" w:before=\"120\"/>", text),
       {Property::before}},
      // Points asked for over a style's lines: the lines are set to 0, or
      // they would win.
      {"points over a style's lines",
       normal + "<w:style w:type=\"paragraph\" w:styleId=\"L\">"
                "<w:pPr><w:spacing w:beforeLines=\"100\"/>"
                "</w:pPr></w:style>",
       p("<w:pStyle w:val=\"L\"/>", text),
       R"({"before_pt": 6})",
       p("<w:pStyle w:val=\"L\"/><w:spacing w:before=\"120\" w:beforeLines=\"0\"/>", text),
       {Property::before}},
      {"automatic spacing switched off",
       normal,
       p("<w:spacing w:beforeAutospacing=\"1\"/>", text),
       R"({"before_pt": 0})",
       p("<w:spacing w:before=\"0\" w:beforeAutospacing=\"0\"/>", text),
       {Property::before}},
      {"an exact line",
       normal,
       p("", text),
       R"({"line_rule": "exact", "line_val": 20})",
       p("<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>", text),
       {Property::line}},
      // A hanging indent in characters, the left edge as far in, both
      // units agreeing at 五号.
      {"a hanging indent in characters",
       normal,
       p("", run("<w:sz w:val=\"21\"/>", "张三的论文格式研究")),
       R"({"hanging_chars": 2, "sz": 21})",
       p("<w:ind w:leftChars=\"200\" w:left=\"420\" w:hangingChars=\"200\" w:hanging=\"420\"/>",
         run("<w:sz w:val=\"21\"/>", "张三的论文格式研究")),
       {Property::indent}},
      // In centimetres only: the twips, with characters of 0 so that none
      // of a style shows through.
      {"a hanging indent in centimetres",
       kIndentingNormal,
       p("", run("<w:sz w:val=\"21\"/>", "张三的论文格式研究")),
       R"({"hanging_cm": 0.74, "sz": 21})",
       p("<w:ind w:leftChars=\"0\" w:left=\"420\" w:hangingChars=\"0\" w:hanging=\"420\"/>",
         run("<w:sz w:val=\"21\"/>", "张三的论文格式研究")),
       {Property::indent}},
      // Not bold: the run's own w:b goes; where the style makes it bold, it
      // says so itself.
      {"bold forbidden where the style makes it bold",
       normal + kBoldHeading,
       p("<w:pStyle w:val=\"Heading1\"/>", run("<w:b/>", "绪论")),
       R"({"bold": false})",
       p("<w:pStyle w:val=\"Heading1\"/>", run("<w:b w:val=\"0\"/>", "绪论")),
       {Property::bold}},
      {"bold forbidden where only the run makes it bold",
       normal,
       p("<w:jc w:val=\"both\"/>", run("<w:b/><w:i/>", "强调的文字")),
       R"({"bold": false})",
       p("<w:jc w:val=\"both\"/>", run("<w:i/>", "强调的文字")),
       {Property::bold}},
      // A theme attribute wins over the named font of its slot: it goes.
      // The East Asian hint goes with a Western font where the run holds
      // no mark that both scripts share.
      {"theme fonts",
       normal,
       p("<w:jc w:val=\"both\"/>",
         run("<w:rFonts w:ascii=\"Times New Roman\" w:asciiTheme=\"minorHAnsi\" "
             "w:eastAsiaTheme=\"minorEastAsia\" w:hAnsiTheme=\"minorHAnsi\" "
             "w:hint=\"eastAsia\"/>",
             "主题字体Theme")),
       R"({"zh_font": "宋体", "en_font": "Times New Roman"})",
       p("<w:jc w:val=\"both\"/>", run("<w:rFonts w:ascii=\"Times New Roman\" w:eastAsia=\"宋体\" "
                                       "w:hAnsi=\"Times New Roman\"/>",
                                       "主题字体Theme")),
       {Property::zh_font, Property::en_font},
       "",
       "",
       dx::ThemeFonts{.major_latin = {},
                      .minor_latin = "Calibri",
                      .major_east_asia = {},
                      .minor_east_asia = "等线"}},
      // The list level hangs the paragraph: a first line asked for stands
      // at the margin.
      {"a list level's indents",
       normal,
       p(lc::num_pr(1), text),
       R"({"indent_chars": 2})",
       p(lc::num_pr(1) + "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\" w:leftChars=\"0\" "
                         "w:left=\"0\"/>",
         text),
       {Property::indent},
       "",
       kList},
      {"alignment and a page break",
       normal,
       p("<w:keepNext/>", text),
       R"({"align": "center", "page_break_before": true})",
       p("<w:keepNext/><w:pageBreakBefore/><w:jc w:val=\"center\"/>", text),
       {Property::align, Property::page_break}},
      // A paragraph without text shows no font, indent or alignment.
      {"an empty paragraph: its spacing alone",
       normal,
       p("<w:jc w:val=\"right\"/>", ""),
       R"({"zh_font": "黑体", "sz": 32, "align": "center", "indent_type": "none",
           "before_pt": 12})",
       p("<w:spacing w:before=\"240\"/><w:jc w:val=\"right\"/>", ""),
       {Property::before}},
  };
  for (const Case& c : cases) {
    for (const char* prefix : W_PREFIXES) {
      SCOPED_TRACE(std::string(c.what) + " / " + prefix);
      const Requirement r = *c.requirement != 0 ? requirement(c.requirement)
                                                : profile::read_requirement(thesis::generic_body());
      LookDoc d(c.styles, c.body, c.numbering, c.theme, prefix);
      const Written w = write_look(d.p(), r, d.look);
      EXPECT_XML_EQ(c.expected, d.p());
      EXPECT_EQ(properties(w.before), c.deviating);
      EXPECT_EQ(w.left, std::vector<thesis::Deviation>{});
      EXPECT_EQ(w.typed, c.typed);
      EXPECT_FALSE(write_look(d.p(), r, d.look).changed());
      EXPECT_XML_EQ(c.expected, d.p());
    }
  }
}

// The writer names what it found in the words of the change report, and
// what it wrote shows: the words of the judgement before and after.
TEST(WriteLook, NamesWhatItFoundInTheWordsOfTheReport) {
  LookDoc d(NORMAL_12, p("",
                         "<w:r><w:t xml:space=\"preserve\">\u3000茶树喜温暖湿润的气候。</w:t>"
                         "</w:r>"));
  const Requirement r = requirement(R"({"zh_font": "宋体", "sz": 21, "indent_chars": 2})");
  const Written w = write_look(d.p(), r, d.look);
  EXPECT_EQ(w.before,
            (std::vector<thesis::Deviation>{
                {Property::zh_font, "宋体", "未指定"},
                {Property::size, "五号", "小四"},
                // A typed blank grows with the font.
                {Property::indent, "首行缩进 2 字符", "首行缩进 1 字符（含段首 1 个空白）"},
            }));
  EXPECT_EQ(w.typed, "\u3000");
  EXPECT_EQ(paragraph_text(d.p()), "茶树喜温暖湿润的气候。");
}

TEST(WriteLook, RefusesAnElementThatIsNoParagraph) {
  LookDoc d(NORMAL_12, p("", run("", "正文")));
  const Requirement r = requirement(R"({"sz": 24})");
  EXPECT_THROW(write_look(d.document.root(), r, d.look), dx::XmlError);
  EXPECT_THROW(write_look(dx::first_descendant(d.p(), WR + "r"), r, d.look), dx::XmlError);
  EXPECT_THROW(write_look(pugi::xml_node(), r, d.look), dx::XmlError);
}

// --- the typed blanks ---------------------------------------------------------------

TEST(RemoveTypedBlanks, TakesTheBlanksBeforeTheFirstCharacterOnly) {
  struct BlankCase {
    const char* what;
    std::string paragraph;
    std::string removed;
    std::string expected;
  };
  const BlankCase cases[] = {
      {"spaces of every kind over runs",
       p("",
         "<w:r><w:t xml:space=\"preserve\"> \u3000</w:t></w:r><w:r><w:rPr><w:b/></w:rPr>"
         "<w:t xml:space=\"preserve\">\u00a0正文 内容</w:t></w:r>"),
       " \u3000\u00a0",
       p("",
         "<w:r><w:t xml:space=\"preserve\"/></w:r><w:r><w:rPr><w:b/></w:rPr>"
         "<w:t xml:space=\"preserve\">正文 内容</w:t></w:r>")},
      {"tabs, as elements", p("", "<w:r><w:tab/><w:tab/><w:t>正文</w:t></w:r>"), "\t\t",
       p("", "<w:r><w:t>正文</w:t></w:r>")},
      {"nothing typed", p("", run("", "正文")), "", p("", run("", "正文"))},
      // A blank paragraph keeps its blanks: there is no text to move.
      {"only blanks", p("", "<w:r><w:t xml:space=\"preserve\">\u3000\u3000</w:t><w:tab/></w:r>"),
       "", p("", "<w:r><w:t xml:space=\"preserve\">\u3000\u3000</w:t><w:tab/></w:r>")},
      // A picture stands where the text begins.
      {"a picture before the blanks",
       p("", "<w:r><w:drawing/></w:r><w:r><w:t xml:space=\"preserve\">\u3000图注</w:t></w:r>"), "",
       p("", "<w:r><w:drawing/></w:r><w:r><w:t xml:space=\"preserve\">\u3000图注</w:t></w:r>")},
      // A text box's paragraphs are its own.
      {"a text box before the text",
       p("",
         "<w:r><w:t xml:space=\"preserve\">\u3000</w:t></w:r><w:r><mc:AlternateContent>"
         "<mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData>"
         "<wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>框</w:t></w:r></w:p>"
         "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
         "</w:drawing></mc:Choice></mc:AlternateContent></w:r>"),
       "",
       p("",
         "<w:r><w:t xml:space=\"preserve\">\u3000</w:t></w:r><w:r><mc:AlternateContent>"
         "<mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData>"
         "<wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>框</w:t></w:r></w:p>"
         "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
         "</w:drawing></mc:Choice></mc:AlternateContent></w:r>")},
      {"a blank inside the text stays", p("", run("", "正文\u3000内容")), "",
       p("", run("", "正文\u3000内容"))},
  };
  for (const BlankCase& c : cases) {
    for (const char* prefix : W_PREFIXES) {
      SCOPED_TRACE(std::string(c.what) + " / " + prefix);
      LookDoc d(NORMAL_12, c.paragraph, "", {}, prefix);
      EXPECT_EQ(remove_typed_blanks(d.p()), c.removed);
      EXPECT_TRUE(xml_equal(c.expected, d.p(), {.white_space_text = true}));
      EXPECT_EQ(remove_typed_blanks(d.p()), "");
    }
  }
}

}  // namespace
}  // namespace dvn::headings_fix
