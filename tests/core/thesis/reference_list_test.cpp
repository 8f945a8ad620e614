/*
 * Checks how a reference list is recognised in a thesis: which texts title it, which labels number
 * its entries, and at which paragraphs it begins and ends. The first three tests call the text
 * functions directly. The last two build small WordprocessingML documents from strings and run
 * paragraph_roles over both the scan and the records, holding the two results to the same
 * expectation. Expected positions are paragraph indices from zero; the end is the first paragraph
 * past the list, or nullopt when nothing closes it.
 */
#include "dvn/core/thesis/reference_list.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

// A number may stand before the title but not after it: "7 参考文献" passes, "参考文献 45" does not.
// Brackets after the title are accepted when they hold the title again in the other language, so
// （References） passes and （见附录） fails. Spaces inside and around the word, a closing colon and
// upper case make no difference.
TEST(IsReferenceTitle, TheWholeTextIsTheTitle) {
  struct Case {
    const char* text;
    bool title;
  };
  const std::vector<Case> cases = {
      {"参考文献", true},
      {"  参 考 文 献 ", true},
      {"参考文献：", true},
      {"主要参考文献", true},
      {"参考资料:", true},
      {"REFERENCES", true},
      {"Bibliography", true},
      {"7 参考文献", true},
      {"第七 参考文献", true},
      {"第七章 参考文献", true},
      {"第7章参考文献", true},
      {"第七章 参考文献综述", false},
      {"五、参考文献", true},
      {"参考文献（References）", true},
      {"References (参考文献)", true},
      {"参考文献[3]提出了一种方法，本文在其基础上加以改进。", false},
      {"参考文献（见附录）", false},
      {"参考文献 45", false},
      {"参考文献……45", false},
      {"References of the survey", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_reference_title(c.text), c.title);
  }
}

// The plain titles accepted by is_reference_title, 主要参考文献 among them, must be refused here, so a
// caller can tell the two kinds apart. The words before the title have to be few and free of
// citations and commas: 已查阅的主要 passes after its "5.", while the thirteen characters of
// 下面列出本文写作中查阅过的 are too many.
TEST(IsWordedReferenceTitle, AFewWordsBeforeTheTitle) {
  struct Case {
    const char* text;
    bool worded;
  };
  const std::vector<Case> cases = {
      {"5.已查阅的主要参考文献", true},
      {"本章参考文献：", true},
      {"第七章 本文参考资料", true},
      {"参考文献", false},
      {"主要参考文献", false},
      {"下面列出本文写作中查阅过的参考文献", false},
      {"详见[3]参考文献", false},
      {"如下，参考文献", false},
      {"已查阅的参考文献（见附录）", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_worded_reference_title(c.text), c.worded);
  }
}

// The number comes back as text in ASCII digits without leading zeros: "（04）" gives "4" and "[１２]"
// gives "12". A bracketed number needs both brackets and may carry one full stop after them, not
// two; a bare number needs the full stop.
TEST(EntryLabelNumber, TheLabelsThatNumberAnEntry) {
  struct Label {
    const char* label;
    std::optional<std::string> number;
  };
  for (const Label& l : std::vector<Label>{{"[1]", "1"},
                                           {"[8].", "8"},
                                           {"[8]..", std::nullopt},
                                           {"12.", "12"},
                                           {"(3)", "3"},
                                           {"（04）", "4"},
                                           {" [5] ", "5"},
                                           {"[１２]", "12"},
                                           {"1)", std::nullopt},
                                           {"a.", std::nullopt},
                                           {"1.2", std::nullopt},
                                           {"第1章", std::nullopt},
                                           {"•", std::nullopt},
                                           {"[a]", std::nullopt},
                                           {"", std::nullopt}}) {
    SCOPED_TRACE(l.label);
    EXPECT_EQ(entry_label_number(l.label), l.number);
  }
}

// Both arguments go into the markup unescaped, so they must already be well-formed XML content.
// The w:pPr element is written only when there are properties, and before the run, where
// WordprocessingML expects it.
std::string para(const std::string& text, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r><w:t>" + text +
         "</w:t></w:r></w:p>";
}

// A main part whose body holds `paras`.
XmlDocument document_of(const std::vector<std::string>& paras) {
  std::string body;
  // An element may be something other than a paragraph, as the table case below shows. Positions
  // in the vector match paragraph indices only up to such an element.
  for (const std::string& p : paras) body += p;
  return parse_fragment("<w:document><w:body>" + body + "</w:body></w:document>");
}

// The fix (over a scan) and the re-setting (over records) find the same
// reference list: a body sentence that begins with 参考文献 is no heading,
// and the list ends at the next structural title or heading.
TEST(FindReferenceList, TheFixAndTheReSettingAgree) {
  // The value is a style id, not a heading level. It counts as a heading only because the styles
  // part below gives id 1 the name "heading 1".
  const std::string heading_style = "<w:pStyle w:val=\"1\"/>";
  struct Case {
    const char* name;
    std::vector<std::string> paras;
    std::optional<std::size_t> heading;
    std::optional<std::size_t> end;
  };
  // In the first case the text at index 1 begins with 参考文献 but runs on as a sentence, so the
  // heading is the bare title at 4; its one entry is at 5 and 致谢 at 6 ends the list. In the
  // second, "5 结论" ends the list at 2 without a heading style, by its text alone.
  const std::vector<Case> cases = {
      {"a body sentence that begins with the title",
       {para("1 绪论", heading_style), para("参考文献[3]提出了一种方法，本文加以改进。"),
        para("5 结论", heading_style), para("本文完成了全部工作。"), para("参考文献"),
        para("[1] 张三. 论文[D]. 2020."), para("致谢"), para("感谢导师。")},
       4,
       6},
      {"a numbered closing title",
       {para("参考文献"), para("[1] A"), para("5 结论"), para("[2] B")},
       0,
       2},
      {"words before a title title no list without entries",
       {para("本章参考文献"), para("本章所引文献列于全文之后。"), para("参考文献"),
        para("[1] 张三. 论文[D]. 2020.")},
       2,
       std::nullopt},
      {"nor alone",
       {para("本章参考文献"), para("本章所引文献列于全文之后。")},
       std::nullopt,
       std::nullopt},
      {"a heading style ends it, an entry in one does not",
       {para("参考文献", heading_style), para("[1] A", heading_style), para("李四. 书[M]. 2019."),
        para("攻读学位期间发表的论文", heading_style), para("[1] C")},
       0,
       3},
      {"a table is passed over",
       {para("参考文献"), para("[1] A"),
        "<w:tbl><w:tr><w:tc>" + para("致谢") + "</w:tc></w:tr></w:tbl>", para("[2] B")},
       0,
       std::nullopt},
      {"no heading", {para("第1章 绪论"), para("[1] A")}, std::nullopt, std::nullopt},
      // A section titled 参考文献 that talks about references (as a school's
      // guide does) holds no entry: the list is the one after the later
      // title. Without entries under any title, the first one stands.
      {"a section about references before the list",
       {para("第4章 其他", heading_style), para("参考文献", heading_style),
        para("参考文献的管理建议依托文献管理软件。"), para("结论", heading_style), para("全文完。"),
        para("参考文献"), para("[1] A"), para("[2] B")},
       5,
       std::nullopt},
      {"no entries under either title",
       {para("参考文献", heading_style), para("见下文。"), para("结论", heading_style),
        para("参考文献"), para("张三. 书. 2020.")},
       0,
       2},
  };
  const XmlDocument styles_doc = parse_fragment(
      "<w:styles><w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading "
      "1\"/></w:style></w:styles>");
  const docxutils::StyleMap styles = docxutils::style_map_from(styles_doc.root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // pugixml nodes are handles into their document, so the document stays in a named variable
    // while both readings use it.
    const XmlDocument doc = document_of(c.paras);
    const ThesisRoles fix =
        paragraph_roles(docxutils::scan_document(doc.root()), styles, Variant::fix);
    const ThesisRoles refs =
        paragraph_roles(docxutils::paragraphs(doc.root()), styles, Variant::refs);
    EXPECT_EQ(fix.reference_heading, c.heading);
    EXPECT_EQ(fix.reference_end, c.end);
    EXPECT_EQ(refs.reference_heading, c.heading);
    EXPECT_EQ(refs.reference_end, c.end);
    // The expected index is used rather than the found one, so a wrong result fails the
    // comparisons above without an empty optional being dereferenced here.
    if (c.heading) {
      EXPECT_EQ(fix.paragraphs[*c.heading].role, Role::reference_heading);
      EXPECT_EQ(refs.paragraphs[*c.heading].role, Role::reference_heading);
      // Each case with a heading needs a paragraph after it, or this index runs past the end. The
      // role is expected even where that paragraph does not look like an entry, as with 见下文。 in
      // the last case.
      EXPECT_EQ(fix.paragraphs[*c.heading + 1].role, Role::reference_entry);
    }
  }
}

// A list that Word numbers (w:numPr, its own or its style's, with a level
// text such as 「[%1]」 or 「%1.」): each labelled paragraph opens an entry,
// so neither its style's heading or outline level nor a text that begins
// like a closing title ends the list, in either reading. A bullet numbers
// no entry, and without the numbering part no label is known.
TEST(FindReferenceList, EntriesNumberedByTheirListLabels) {
  const std::string heading_style = "<w:pStyle w:val=\"1\"/>";
  // Names level 0, the one level that the lists below define. The result fits a paragraph's
  // properties as well as a style's.
  const auto num_pr = [](int num_id) {
    return "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(num_id) +
           "\"/></w:numPr>";
  };
  // The abstract definition and the w:num that points to it share one id, so num_pr(1) leads
  // straight to list 1. Counting starts at 1 and %1 stands for the counter: "[%1]" labels the
  // paragraphs [1], [2] and so on.
  const auto list = [](int id, const char* format, const char* text) {
    const std::string n = std::to_string(id);
    return "<w:abstractNum w:abstractNumId=\"" + n +
           "\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>" + "<w:numFmt w:val=\"" + format +
           "\"/><w:lvlText w:val=\"" + text + "\"/></w:lvl></w:abstractNum><w:num w:numId=\"" + n +
           "\"><w:abstractNumId w:val=\"" + n + "\"/></w:num>";
  };
  const std::string numbering = "<w:numbering>" + list(1, "decimal", "[%1]") +
                                list(2, "decimal", "%1.") + list(3, "bullet", "•") +
                                list(4, "decimal", "[%1].") + "</w:numbering>";
  // The style of entries numbered 「%1.」 by their style, with an outline
  // level (as some templates give every paragraph one).
  const std::string entry_style =
      "<w:style w:type=\"paragraph\" w:styleId=\"RefItem\"><w:name w:val=\"RefItem\"/><w:pPr>" +
      num_pr(2) + "<w:outlineLvl w:val=\"1\"/></w:pPr></w:style>";
  const std::string by_style = "<w:pStyle w:val=\"RefItem\"/>";
  struct Case {
    const char* name;
    std::vector<std::string> paras;
    bool with_numbering;
    std::optional<std::size_t> end;
  };
  // Indices 1 to 4 are the entries, and three of them carry something that would otherwise close
  // the list: a heading style at 2, a text beginning with 结论 at 3, an outline level at 4. With
  // labels the list reaches 致谢 at 5; without them the same paragraphs end it at 2.
  const std::vector<std::string> own = {
      para("参考文献", heading_style),
      para("Smith J. Deep learning[J]. Nature, 2015.", num_pr(1)),
      para("Doe K. Parsing text[M]. 2019.", heading_style + num_pr(1)),
      para("结论与展望[J]. 学报, 2020.", num_pr(1)),
      para("Lee H. Tables[J]. 2021.", num_pr(1) + "<w:outlineLvl w:val=\"0\"/>"),
      para("致谢", heading_style),
      para("感谢导师。")};
  // In the third case the title has words before it, which opens a list only if entries follow.
  // Their texts hold no typed number, so the labels from list 4 are what make the title count.
  const std::vector<Case> cases = {
      {"「[%1]」 from the paragraph's own numbering", own, true, 5},
      {"「%1.」 from the style's numbering",
       {para("参考文献"), para("张三. 题名[J]. 学报, 2019.", by_style),
        para("附录的写法[M]. 北京, 2018.", by_style), para("致谢"), para("感谢导师。")},
       true,
       3},
      {"「[%1].」 under a title with words before it",
       {para("5.已查阅的主要参考文献", heading_style),
        para("张三. 题名[J]. 学报, 2019.", num_pr(4)),
        para("李四. 题名[M]. 北京: 出版社, 2018.", num_pr(4)), para("致谢", heading_style),
        para("感谢导师。")},
       true,
       3},
      {"a bullet numbers no entry",
       {para("参考文献"), para("[1] A"),
        para("Doe K. Parsing text[M]. 2019.", heading_style + num_pr(3))},
       true,
       2},
      {"without the numbering part no label is known", own, false, 2},
  };
  const XmlDocument styles_doc = parse_fragment(
      "<w:styles><w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading "
      "1\"/><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr></w:style>" +
      entry_style + "</w:styles>");
  const XmlDocument numbering_doc = parse_fragment(numbering);
  const docxutils::StyleMap styles = docxutils::style_map_from(styles_doc.root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument doc = document_of(c.paras);
    docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
    // A default-constructed xml_node is a null handle and stands for a document that has no
    // numbering part. The labels are worked out once, from the scan's paragraphs, and serve both
    // readings.
    const docxutils::ListLabels labels(c.with_numbering ? numbering_doc.root() : pugi::xml_node(),
                                       styles_doc.root(), scan.paras);
    // The labels must be stored in the facts, and in the records below, before paragraph_roles
    // runs, since it is given no labels of its own.
    docxutils::set_list_labels(scan.facts, labels);
    std::vector<docxutils::ParagraphRecord> records = docxutils::paragraphs(doc.root());
    docxutils::set_list_labels(records, labels);
    const ThesisRoles fix = paragraph_roles(scan, styles, Variant::fix);
    const ThesisRoles refs = paragraph_roles(records, styles, Variant::refs);
    for (const ThesisRoles* roles : {&fix, &refs}) {
      SCOPED_TRACE(roles == &fix ? "the fix" : "the re-setting");
      // Each case here puts its title first, which is why Case has no field for the heading.
      EXPECT_EQ(roles->reference_heading, 0u);
      EXPECT_EQ(roles->reference_end, c.end);
      // Starts after the title and stops at the expected end, so the paragraph that closes the
      // list is left out. In the bullet case and the one without numbering this checks index 1
      // alone.
      for (std::size_t i = 1; i < c.end.value_or(c.paras.size()); ++i) {
        EXPECT_EQ(roles->paragraphs[i].role, Role::reference_entry) << i;
      }
    }
  }
}

}  // namespace
}  // namespace dvn::thesis
