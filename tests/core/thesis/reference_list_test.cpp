#include "dvn/core/thesis/reference_list.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

using docxutils::XmlDocument;
using dvn::testing::parse_fragment;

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

std::string para(const std::string& text, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r><w:t>" + text +
         "</w:t></w:r></w:p>";
}

// The fix (over a scan) and the re-setting (over records) find the same
// reference list: a body sentence that begins with 参考文献 is no heading,
// and the list ends at the next structural title or heading.
TEST(FindReferenceList, TheFixAndTheReSettingAgree) {
  const std::string heading_style = "<w:pStyle w:val=\"1\"/>";
  struct Case {
    const char* name;
    std::vector<std::string> paras;
    std::optional<std::size_t> heading;
    std::optional<std::size_t> end;
  };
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
  };
  const XmlDocument styles_doc = parse_fragment(
      "<w:styles><w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading "
      "1\"/></w:style></w:styles>");
  const docxutils::StyleMap styles = docxutils::style_map_from(styles_doc.root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string body;
    for (const std::string& p : c.paras) body += p;
    const XmlDocument doc =
        parse_fragment("<w:document><w:body>" + body + "</w:body></w:document>");
    const ThesisRoles fix =
        paragraph_roles(docxutils::scan_document(doc.root()), styles, Variant::fix);
    const ThesisRoles refs =
        paragraph_roles(docxutils::paragraphs(doc.root()), styles, Variant::refs);
    EXPECT_EQ(fix.reference_heading, c.heading);
    EXPECT_EQ(fix.reference_end, c.end);
    EXPECT_EQ(refs.reference_heading, c.heading);
    EXPECT_EQ(refs.reference_end, c.end);
    if (c.heading) {
      EXPECT_EQ(fix.paragraphs[*c.heading].role, Role::reference_heading);
      EXPECT_EQ(refs.paragraphs[*c.heading].role, Role::reference_heading);
      EXPECT_EQ(fix.paragraphs[*c.heading + 1].role, Role::reference_entry);
    }
  }
}

}  // namespace
}  // namespace dvn::thesis
