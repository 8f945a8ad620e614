// The run and paragraph writers against their needs-fix tests, over a
// table of paragraph snippets crossed with a table of requirements, on the
// body path and on the heading path: once written, a paragraph conforms,
// a second write changes nothing, its text is what it was, the properties
// stand in their declared order, and every property that the writers do
// not govern is still there. Each runs without styles and over the styles
// of a usual Chinese thesis, whose Normal indents 2 characters and whose
// headings and emphasis are bold: there "no indent" and "not bold" must be
// written, not left out.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/schema_order.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/needs_fix.hpp"
#include "dvn/core/headings_fix/para_format.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/run_format.hpp"
#include "dvn/core/headings_fix/style_chain.hpp"
#include "support/level_spec.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dvn::testing::level_spec;
using dvn::testing::parse_fragment;
using dvn::testing::W_PREFIXES;
using dvn::testing::xml_equal;
using dx::QName;
using dx::WR;
using dx::XmlDocument;
using profile::LevelSpec;

// The xml is a single w:p, which the test hands to the writers as the root of its fragment. The
// name only serves the trace of a failure.
struct Snippet {
  const char* name;
  const char* xml;
};

// Each snippet's kept properties stand in their declared order already
// (the writers keep the order of what they keep); the odd order is that of
// the elements the paragraph writer replaces.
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
    {"a footnote's own number",
     "<w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:rPr>"
     "<w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteRef/></w:r><w:r>"
     "<w:t xml:space=\"preserve\"> 注释内容。</w:t></w:r></w:p>"},
    {"a superscript citation",
     "<w:p><w:r><w:t>已有研究</w:t></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\"/>"
     "<w:vertAlign w:val=\"superscript\"/></w:rPr><w:t>[1]</w:t></w:r><w:r><w:t>表明。</w:t>"
     "</w:r></w:p>"},
    {"an empty paragraph", "<w:p/>"},
    {"an empty paragraph with properties",
     "<w:p><w:pPr><w:jc w:val=\"center\"/><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:pPr></w:p>"},
    {"numbering",
     "<w:p><w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"0\"/>"
     "<w:numId w:val=\"2\"/></w:numPr><w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr>"
     "<w:r><w:t>列表项</w:t></w:r></w:p>"},
    {"indentation, spacing and alignment in odd order",
     "<w:p><w:pPr><w:jc w:val=\"right\"/><w:ind w:left=\"100\"/>"
     "<w:spacing w:after=\"200\"/></w:pPr><w:r><w:t>顺序</w:t></w:r></w:p>"},
};

// The spec is the text of a JSON object that level_spec turns into a LevelSpec. Whether target is
// set chooses the path: with a value the paragraph is written and tested as a heading, without one
// as body text.
struct Requirement {
  const char* name;
  const char* spec;
  // The heading path: the style that the heading must carry.
  std::optional<std::string_view> target;
};

// Rows with text, null or unreadable values matter as much as the plain ones: where the writer can
// write nothing for a value, the needs-fix test must not ask for it, or the paragraph would never
// conform. Rounding has to agree too: 0.125 characters is 12.5 in the hundredths that
// w:hangingChars counts, a tie. A new key in the spec needs a row here to be covered on either
// path.
const Requirement kRequirements[] = {
    {"body: empty", "{}", std::nullopt},
    {"body: every key",
     R"({"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24, "bold": false,
         "align": "both", "indent_type": "first", "indent_chars": 2, "line_rule": "exact",
         "line_val": 20, "before_pt": 0, "after_pt": 0})",
     std::nullopt},
    {"body: numbers as text",
     R"({"zh_font": "宋体", "sz": "24", "indent_chars": "2", "line_val": "20磅",
         "before_pt": "6", "after_pt": "6磅"})",
     std::nullopt},
    {"body: keys present with null",
     R"({"zh_font": null, "sz": null, "hanging_cm": null, "before_pt": null,
         "line_rule": "exact", "line_val": null})",
     std::nullopt},
    {"body: hanging in cm", R"({"zh_font": "宋体", "sz": 21, "hanging_cm": 0.74, "align": "left"})",
     std::nullopt},
    {"body: hanging half to even", R"({"hanging_cm": "0.5", "hanging_chars": 0.125})",
     std::nullopt},
    {"body: hanging in characters over a first line",
     R"({"hanging_chars": 2, "indent_type": "first", "indent_chars": 2})", std::nullopt},
    {"body: no indent", R"({"indent_type": "none", "align": "居中", "bold": true})", std::nullopt},
    {"body: first line 0", R"({"indent_chars": 0, "en_font": "宋体", "zh_font": "黑体"})",
     std::nullopt},
    {"body: first line as the text 0", R"({"indent_type": "first", "indent_chars": "0"})",
     std::nullopt},
    {"body: multiple line spacing", R"({"line_rule": "auto", "line_val": 360, "bold": true})",
     std::nullopt},
    {"body: single line spacing", R"({"line_rule": "single", "line_val": 1, "sz": 21.5})",
     std::nullopt},
    {"body: unreadable numbers",
     R"({"sz": "小四", "hanging_cm": "abc", "before_pt": "段前", "line_rule": "exact",
         "line_val": "固定"})",
     std::nullopt},
    {"body: page break before", R"({"page_break_before": true, "align": "center", "sz": 32})",
     std::nullopt},
    {"heading: style only", "{}", "Heading1"},
    {"heading: chapter",
     R"({"zh_font": "黑体", "sz": 32, "bold": true, "align": "center", "before_pt": 24,
         "after_pt": 18, "page_break_before": true})",
     "Heading1"},
    {"heading: section with exact spacing",
     R"({"zh_font": "黑体", "sz": "28", "align": "left", "line_rule": "exact", "line_val": 20,
         "bold": true})",
     "Heading2"},
    {"heading: no indent, Latin font", R"({"en_font": "Arial", "sz": 30, "indent_type": "none"})",
     "Heading1"},
    {"heading: not bold, no indent",
     R"({"zh_font": "黑体", "sz": 28, "bold": false, "indent_type": "none", "align": "left"})",
     "Heading2"},
    {"body: not bold, no indent", R"({"zh_font": "宋体", "bold": false, "indent_chars": 0})",
     std::nullopt},
};

// An empty xml is a marker that the test checks by its first character; it is not passed to the
// parser.
struct Styles {
  const char* name;
  const char* xml;  // a w:styles element, or empty: no styles part
};

// In the second entry Heading2 is based on Heading1 and that on Normal, so Heading2 inherits both
// the bold and the first-line indent of 200 hundredths, that is 2 characters. A requirement of
// "not bold, no indent" on Heading2 therefore has to override two different ancestors. Some ids
// that the snippets use, such as Body and Hyperlink, are not defined here, so the chain also meets
// references that lead nowhere.
const Styles kStyles[] = {
    {"no styles", ""},
    {"a thesis's styles",
     "<w:styles><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"21\"/></w:rPr>"
     "</w:rPrDefault></w:docDefaults>"
     "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
     "<w:pPr><w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/></w:pPr></w:style>"
     "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:basedOn w:val=\"a\"/>"
     "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>"
     "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:basedOn w:val=\"Heading1\"/>"
     "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr></w:style>"
     "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:basedOn w:val=\"a\"/>"
     "<w:pPr><w:ind w:left=\"420\" w:hangingChars=\"200\"/></w:pPr></w:style>"
     "<w:style w:type=\"character\" w:styleId=\"Emph\"><w:rPr><w:b/></w:rPr></w:style>"
     "</w:styles>"},
};

// The place of `el` in `order` (slots marked `mixed` share one), or
// nothing when the order does not name it.
std::optional<std::size_t> place_in(const dx::ChildOrder& order, pugi::xml_node el) {
  // The place rises only at a slot that is not mixed. Slots A, B and C with C marked mixed get
  // places 0, 1 and 1, so B and C may follow each other in either order. The first slot has place
  // 0 whatever its mark.
  std::size_t place = 0;
  std::optional<std::size_t> other;
  for (std::size_t i = 0; i < order.slots.size(); ++i) {
    const dx::ChildSlot& slot = order.slots[i];
    if (i > 0 && !slot.mixed) ++place;
    // A slot without a local name stands for elements that the order doesn't name. Its place is
    // only remembered, because a later slot may still name the element exactly, and the exact
    // match has to win.
    if (slot.name.local.empty()) {
      other = place;
    } else if (dx::is(el, slot.name)) {
      return place;
    }
  }
  return other;
}

// Every container below and at `p` whose children have a declared order
// holds them in that order (the sequence, not only the set).
::testing::AssertionResult in_schema_order(pugi::xml_node p) {
  // The paragraph is put in by hand, so that its own children are checked whether or not the walk
  // visits it. Text boxes put whole paragraphs inside a run, so the walk is needed to reach the
  // properties of those inner paragraphs and runs.
  std::vector<pugi::xml_node> containers = {p};
  dx::walk_elements(p, [&](pugi::xml_node el) {
    containers.push_back(el);
    return true;
  });
  for (pugi::xml_node container : containers) {
    const dx::ChildOrder* order = dx::child_order(container);
    // Without a declared order there is nothing to compare, so the container passes.
    if (order == nullptr) continue;
    std::size_t last = 0;
    for (pugi::xml_node c : dx::element_children(container)) {
      const std::optional<std::size_t> place = place_in(*order, c);
      // A child that the order neither names nor covers with an open slot is skipped and leaves
      // the last place as it was, so its neighbours are still compared with each other.
      if (!place) continue;
      // Equal places are allowed, since an element may repeat and mixed slots share a place. The
      // places 0, 2, 2, 5 pass; 0, 2, 1 fail at the third child, and the message names that child
      // and prints its container.
      if (*place < last) {
        return ::testing::AssertionFailure()
               << "<" << c.name() << "> out of order in " << dx::serialize(container);
      }
      last = *place;
    }
  }
  return ::testing::AssertionSuccess();
}

// Compares qualified names through dx::is instead of the written tag, because the test parses each
// snippet under several prefixes.
bool named_one_of(pugi::xml_node el, const std::vector<QName>& names) {
  for (const QName& name : names) {
    if (dx::is(el, name)) return true;
  }
  return false;
}

// The children of `props` other than `governed`, in order.
std::vector<pugi::xml_node> kept_children(pugi::xml_node props,
                                          const std::vector<QName>& governed) {
  // The result holds handles into the parsed document, not copies, so that document must outlive
  // the list.
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : dx::element_children(props)) {
    if (!named_one_of(c, governed)) out.push_back(c);
  }
  return out;
}

::testing::AssertionResult same_kept(pugi::xml_node before, pugi::xml_node after,
                                     const std::vector<QName>& governed, const char* what) {
  // Elements without a w:pPr or w:rPr come in as a null node and count as having no kept
  // properties. A writer may thus create the container for governed properties alone, and the
  // comparison still holds.
  const std::vector<pugi::xml_node> a = kept_children(before, governed);
  const std::vector<pugi::xml_node> b = kept_children(after, governed);
  // The counts are compared first, so that the loop below can index both lists by the same
  // position.
  if (a.size() != b.size()) {
    return ::testing::AssertionFailure()
           << what << ": " << a.size() << " kept properties became " << b.size();
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Pairs by position, not by name: a kept property that moved past another one fails, even if
    // both are still there.
    if (::testing::AssertionResult r = xml_equal(a[i], b[i]); !r) {
      return ::testing::AssertionFailure() << what << ": " << r.message();
    }
  }
  return ::testing::AssertionSuccess();
}

// What the writers govern, so that everything else must stay.
std::vector<QName> governed_ppr(const ParaFormat& format, bool styled) {
  // Alignment and spacing count as governed for each requirement, even one that asks for neither,
  // so their loss or change is not reported here. The needs-fix tests are what hold them to the
  // spec.
  std::vector<QName> out = {WR + "jc", WR + "spacing"};
  if (styled) out.push_back(WR + "pStyle");
  // Indentation is governed in three cases: the spec asks for it, the paragraph gets a heading
  // style, or the format forces no indent. When none of them holds, the left and hanging indent of
  // the numbering snippet has to survive unchanged.
  if (format.indent_requested || styled || format.no_indent_forced) out.push_back(WR + "ind");
  // Without a requested page break, the explicit w:pageBreakBefore of 0 in the snippet with direct
  // formatting must still be there afterwards.
  if (format.page_break_before) out.push_back(WR + "pageBreakBefore");
  return out;
}

// An empty list is the strictest answer: each property of the run must then stay. It applies when
// the format rewrites nothing, and to a run that run_left_alone exempts. Pass the run as it was
// before writing, so that the exemption is judged on the source.
std::vector<QName> governed_rpr(pugi::xml_node run, const RunFormat& format) {
  if (!format.rewrites || run_left_alone(run)) return {};
  // Only these four may change. The direct formatting snippet also carries w:bCs, italics, colour,
  // underline and others, and those must come through as they were. A writer that starts to govern
  // another property needs it added here.
  return {WR + "rFonts", WR + "b", WR + "sz", WR + "szCs"};
}

// The paragraph writer first, as the fix writes a heading: the run writer
// reads what the paragraph's (new) style makes bold.
void write(pugi::xml_node p, const LevelSpec& spec, std::optional<std::string_view> target,
           const StyleChain& chain) {
  set_para_format(p, spec, target);
  format_runs(p, spec, chain);
}

// Crosses 2 sets of styles, 14 snippets and 20 requirements, which makes 560 combinations for each
// prefix. Each combination is parsed afresh, so none depends on what an earlier one wrote.
TEST(FormatIdempotence, WrittenParagraphsConformAndStayAsWritten) {
  for (const Styles& styles : kStyles) {
    // An empty string is not an element to parse, so a bare w:styles takes its place; the chain
    // below then gets a null node and never sees it. The document is declared before the chain,
    // and so outlives it.
    const XmlDocument styles_doc = parse_fragment(*styles.xml ? styles.xml : "<w:styles/>");
    const StyleChain chain(*styles.xml ? styles_doc.root() : pugi::xml_node());
    for (const Snippet& snippet : kSnippets) {
      for (const Requirement& req : kRequirements) {
        for (const char* prefix : W_PREFIXES) {
          // Names all four axes, because the expectations inside the loops are the same lines for
          // each combination.
          SCOPED_TRACE(std::string(snippet.name) + " × " + req.name + " / " + prefix + " / " +
                       styles.name);
          const LevelSpec spec = level_spec(req.spec);
          const XmlDocument original = parse_fragment(snippet.xml, prefix);
          // The writers change the tree in place, so the source is parsed a second time to keep an
          // untouched original for the comparisons below.
          XmlDocument once = parse_fragment(snippet.xml, prefix);
          write(once.root(), spec, req.target, chain);

          if (req.target) {
            // The heading test also gets the target, since a heading with the right format but
            // another style would still need the fix.
            EXPECT_FALSE(heading_needs_fix(once.root(), spec, *req.target, chain));
          } else {
            EXPECT_FALSE(para_needs_fix(once.root(), spec, chain));
          }

          // Starts from a new parse instead of writing to the first copy again, so that the copy
          // written once stays as it is for the checks that follow. A value that drifts, such as
          // one rounded anew at each write, shows as a difference between the two trees.
          XmlDocument twice = parse_fragment(snippet.xml, prefix);
          write(twice.root(), spec, req.target, chain);
          write(twice.root(), spec, req.target, chain);
          EXPECT_TRUE(xml_equal(once.root(), twice.root()));

          EXPECT_EQ(paragraph_text(once.root()), paragraph_text(original.root()));
          EXPECT_TRUE(in_schema_order(once.root()));

          // The governed list is worked out from the same spec that was written, so what counts as
          // kept changes with the requirement.
          EXPECT_TRUE(same_kept(dx::child(original.root(), WR + "pPr"),
                                dx::child(once.root(), WR + "pPr"),
                                governed_ppr(para_format(spec), req.target.has_value()), "w:pPr"));
          const RunFormat runs = run_format(spec);
          // Takes runs at all depths, including those in hyperlinks, simple fields and text boxes.
          // The drawing snippet gives four: the text, the run that holds the drawing, and one
          // inside each of its two text boxes.
          const std::vector<pugi::xml_node> before = dx::descendants(original.root(), WR + "r");
          const std::vector<pugi::xml_node> after = dx::descendants(once.root(), WR + "r");
          // Runs are paired by index below, so a split, merged or dropped run has to stop here.
          // Being an assertion, it leaves the whole test and the remaining combinations are not
          // run.
          ASSERT_EQ(before.size(), after.size());
          for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_TRUE(same_kept(dx::child(before[i], WR + "rPr"), dx::child(after[i], WR + "rPr"),
                                  governed_rpr(before[i], runs), "w:rPr"));
            // Nothing but the properties changes in a run (a run that holds
            // runs, in a text box, changes in those).
            if (!dx::first_descendant(before[i], WR + "r")) {
              // With only w:rPr set aside, the text, field marks, references and breaks of the run
              // must be equal and in the same order. The runs inside a text box are in the list
              // themselves, so they get this check on their own turn.
              EXPECT_TRUE(same_kept(before[i], after[i], {WR + "rPr"}, "w:r"));
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace dvn::headings_fix
