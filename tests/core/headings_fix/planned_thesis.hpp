// A thesis written as a package from a few lines of XML, opened as the fix
// opens it and planned (thesis::FixPlan), for the tests of the stages that
// work from the plan on the main part's tree.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/docxutils/list_label_cases.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/fix_plan.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix::fixture {

struct PlannedThesis {
  testing::TempDir dir;
  docxutils::Package package;
  // The main part's tree, which the stages edit.
  pugi::xml_node root;
  std::unique_ptr<thesis::FixPlan> plan;
  // What the plans said of the profile's style definitions.
  base::Notices notices;

  // The thesis whose w:body holds `body`, whose w:styles holds `styles`
  // and whose numbering part is `numbering` (none when empty), its source
  // written with the WordprocessingML prefix `w_prefix`; planned against
  // the profile `profile_json` (the empty map: the general rules).
  PlannedThesis(std::string_view body, std::string_view styles, std::string_view numbering = {},
                std::string_view w_prefix = "w", std::string_view profile_json = "{}")
      : package(write(dir, body, styles, numbering, w_prefix)),
        root(package.edit(docxutils::DOCUMENT_PART)->root()) {
    replan(profile_json);
  }

  // A new plan of the tree as it is now: the plan of the next fix.
  void replan(std::string_view profile_json = "{}") {
    plan = std::make_unique<thesis::FixPlan>(
        package, root, profile::FormatProfile(base::parse_json(profile_json)), notices);
  }

  // The w:body of the tree.
  pugi::xml_node body() const { return docxutils::child(root, docxutils::WR + "body"); }

 private:
  static std::filesystem::path write(const testing::TempDir& dir, std::string_view body,
                                     std::string_view styles, std::string_view numbering,
                                     std::string_view w_prefix) {
    testing::DocxBuilder b;
    b.document(testing::rename_w_prefix(testing::document_xml(body), w_prefix))
        .styles_part(testing::rename_w_prefix(testing::styles_xml(styles), w_prefix));
    if (!numbering.empty()) {
      b.entry("word/numbering.xml",
              testing::rename_w_prefix(testing::numbering_xml(numbering), w_prefix));
    }
    return b.write(dir / "thesis.docx");
  }
};

// --- a thesis for the passes over the body's text -------------------------------------

// Its styles: Word's headings, a contents style, a style named 标题 that
// is no school's, a list style of another name.
inline const std::string kTextStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
    "w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"MyTitle\"><w:name w:val=\"我的标题\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"BodyList\"><w:name w:val=\"列表正文\"/>"
    "</w:style>";

// Lists 1 to 9 (list_cases::decimal_lists), and list 10 of bullets.
inline std::string text_numbering() {
  namespace lc = dvn::testing::list_cases;
  return lc::decimal_lists() + lc::abstract_num(10, lc::lvl(0, "bullet", "•")) + lc::num(10, 10);
}

// The w:body of a thesis with a mark to convert and a list label in every
// kind of paragraph (the comments give the paragraph indexes): `replaced`
// gives the body's prose its full-width marks; `labels_written` writes the
// labels that the numbering pass writes as text and drops their
// numbering (leaving the w:pPr).
inline std::string text_thesis(bool replaced, bool labels_written) {
  namespace lc = dvn::testing::list_cases;
  auto m = [&](const char* half, const char* full) { return std::string(replaced ? full : half); };
  auto n = [&](int id) { return labels_written ? std::string() : lc::num_pr(id); };
  auto label = [&](std::string_view rpr, std::string_view text) {
    return labels_written ? "<w:r>" + std::string(rpr) + "<w:t xml:space=\"preserve\">" +
                                std::string(text) + " </w:t></w:r>"
                          : std::string();
  };
  auto p = [](std::string_view style, std::string_view ppr, std::string_view content) {
    std::string out = "<w:p>";
    if (!style.empty() || !ppr.empty()) {
      out += "<w:pPr>";
      if (!style.empty()) out += "<w:pStyle w:val=\"" + std::string(style) + "\"/>";
      out += std::string(ppr) + "</w:pPr>";
    }
    return out + std::string(content) + "</w:p>";
  };
  auto r = [](std::string_view text, std::string_view rpr = {}) {
    return "<w:r>" + std::string(rpr) + "<w:t>" + std::string(text) + "</w:t></w:r>";
  };
  const std::string bold = "<w:rPr><w:b/></w:rPr>";
  // The cover's line reads as a sentence with its label, as typed.
  return p("", lc::num_pr(1), r("本学位论文,为本人独立完成。")) +  // 0 the cover
         p("Heading1", lc::num_pr(2), r("第1章 绪论,背景")) +      // 1 chapter
         p("", n(9) + "<w:jc w:val=\"both\"/>",
           label(bold, "（1）") + r("研究方法" + m(",", "，") + "主要包括", bold) +
               r(m(":", "：") + "调查")) +           // 2 prose
         p("", lc::num_pr(3), r("表1 数据,说明")) +  // 3 caption
         "<w:tbl><w:tr><w:tc>" +
         p("", lc::num_pr(3), r("表内,文字")) +  // 4 in a table
         "</w:tc></w:tr></w:tbl>" + p("Heading2", lc::num_pr(4), r("1.1 研究背景,意义")) +  // 5
         p("TOC1", lc::num_pr(3), r("绪论,背景")) +                          // 6 contents
         p("", lc::num_pr(3), "<w:r><w:drawing/></w:r>" + r("如图,所示")) +  // 7 a picture
         p("", n(9) + "<w:rPr><w:ins w:id=\"5\" w:author=\"A\"/><w:i/></w:rPr>",
           label("<w:rPr><w:i/></w:rPr>", "（2）")) +               // 8 empty
         p("", lc::num_pr(0), r("说明" + m(",", "，") + "如下")) +  // 9 numId 0
         // 10: a bullet before it, 「• 要点,一」 is no numbered heading.
         p("MyTitle", lc::num_pr(10), r("要点" + m(",", "，") + "一")) +  // 10
         p("BodyList",
           "<w:pPrChange w:id=\"1\" w:author=\"A\"><w:pPr>" + lc::num_pr(6) +
               "</w:pPr></w:pPrChange>",
           r("结果" + m(",", "，") + "如下") + r("分析" + m(":", "：") + "结论", bold)) +  // 11
         p("Heading1", lc::num_pr(7), r("参考文献")) +  // 12 references
         p("", lc::num_pr(8), r("[1] 张三,论文")) +     // 13 an entry
         "<w:sectPr/>";
}

}  // namespace dvn::headings_fix::fixture
