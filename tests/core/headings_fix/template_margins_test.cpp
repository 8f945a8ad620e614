// The margins of a template, from its profile to the corrected thesis:
// the template states them in its page set-up alone (its cover has margins
// of its own, its body section others and a gutter), in a comment, in the
// manual form or in a correction of the confirmation window. The check of
// the thesis names the margins the fix sets, each with its source; after
// the fix it names none, and the corrected sections show them, a landscape
// section turned.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/format_profile/extract.hpp"
#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "support/docx_builder.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using base::Json;
using Lines = std::vector<std::string>;

std::string para(std::string_view text, std::string_view style = {},
                 std::string_view sect_pr = {}) {
  std::string ppr;
  if (!style.empty()) ppr += "<w:pStyle w:val=\"" + std::string(style) + "\"/>";
  if (!sect_pr.empty()) ppr += "<w:sectPr>" + std::string(sect_pr) + "</w:sectPr>";
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r><w:t>" +
         std::string(text) + "</w:t></w:r></w:p>";
}

std::string page(std::string_view top, std::string_view bottom, std::string_view left,
                 std::string_view right, std::string_view gutter, bool landscape = false) {
  return std::string(landscape ? R"(<w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>)"
                               : R"(<w:pgSz w:w="11906" w:h="16838"/>)") +
         "<w:pgMar w:top=\"" + std::string(top) + "\" w:right=\"" + std::string(right) +
         "\" w:bottom=\"" + std::string(bottom) + "\" w:left=\"" + std::string(left) +
         "\" w:header=\"851\" w:footer=\"992\" w:gutter=\"" + std::string(gutter) + "\"/>";
}

const std::string kStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "</w:style><w:style w:type=\"paragraph\" w:styleId=\"Heading1\">"
    "<w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/><w:pPr><w:outlineLvl w:val=\"0\"/>"
    "</w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>";

// A template whose cover has margins of 2.50 cm and a gutter of 1 cm, and
// whose body section, from its first chapter on, has 3.00/2.50/2.60/2.60 cm
// and a gutter of 0.50 cm.
std::string template_body() {
  return para("某某大学本科毕业论文", "", page("1417", "1417", "1417", "1417", "567")) +
         para("第一章 绪论", "Heading1") +
         para("绪论部分主要论述选题的意义、国内外研究现状以及本文主要研究的内容。") + "<w:sectPr>" +
         page("1701", "1418", "1474", "1474", "284") + "</w:sectPr>";
}

// A thesis with Word's default margins: its cover, its body, a landscape
// section for a wide table and the section after it.
std::string thesis_body() {
  return para("本科毕业论文", "", page("1440", "1440", "1800", "1800", "0")) +
         para("第一章 绪论", "Heading1") +
         para("本文研究一个问题，并给出了它的解法和实验结果。", "",
              page("1440", "1440", "1800", "1800", "0")) +
         para("表 1.1 的数据很宽，放在横向页上。", "",
              page("1800", "1800", "1440", "1440", "0", true)) +
         para("第二章 方法", "Heading1") + para("方法的正文写在这里，共有三个步骤。") +
         "<w:sectPr>" + page("1440", "1440", "1800", "1800", "0") + "</w:sectPr>";
}

class TemplateMargins : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& body,
                              const std::string& comments = {}) {
    testing::DocxBuilder builder;
    builder.styles(kStyles).body(body);
    if (!comments.empty()) builder.comments(comments);
    return builder.write(dir_ / name);
  }

  // The check's margin findings of the docx at `path`, side by side, and
  // then the paragraphs that end a section the fix sets, as
  // 「本节：「<excerpt>」, sorted.
  static Lines margin_findings(const std::filesystem::path& path, const Json& profile) {
    Lines sides;
    Lines sections;
    for (const format_checker::Issue& i : format_checker::diagnose(path, profile).all_issues) {
      if (i.msg.find("本节页边距将按要求设置") != std::string::npos) {
        const std::size_t open = i.msg.find("「");
        sections.push_back("本节：" + i.msg.substr(open, i.msg.find("…」") - open));
      } else if (i.fix == format_checker::FixStep::margins) {
        sides.push_back(i.msg);
      }
    }
    std::sort(sections.begin(), sections.end());
    sides.insert(sides.end(), sections.begin(), sections.end());
    return sides;
  }

  // The top, bottom, left, right and gutter of each section of the docx
  // at `path`.
  static Lines sections_of(const std::filesystem::path& path) {
    const dx::XmlDocument doc = testing::read_part(path, "word/document.xml");
    Lines out;
    for (const pugi::xml_node sect : dx::descendants(doc.root(), dx::WR + "sectPr")) {
      const pugi::xml_node m = dx::child(sect, dx::WR + "pgMar");
      std::string line;
      for (const char* side : {"top", "bottom", "left", "right", "gutter"}) {
        if (!line.empty()) line += " ";
        line += std::string(dx::attr(m, dx::WR + side).value_or("-"));
      }
      out.push_back(line);
    }
    return out;
  }

  // Fixes the thesis against `profile`; the margin records as
  // 「text: old → new」.
  Lines fix_thesis(const Json& profile, const std::filesystem::path& out) {
    const FixResult result =
        fix(write("论文.docx", thesis_body()), out, &profile, false, std::nullopt);
    Lines records;
    for (const ChangeRecord& r : result.applied) {
      if (r.kind == kind::MARGIN)
        records.push_back(r.text + ": " + r.old_text + " → " + r.new_text);
    }
    return records;
  }

  testing::TempDir dir_;
};

TEST_F(TemplateMargins, ThePageSetUpOfTheBodySectionGutterIncluded) {
  const Json profile = format_profile::extract(write("模板.docx", template_body())).json();
  // The body section's margins, not the cover's; no comment states any.
  EXPECT_EQ(base::dump_json(profile["page"], -1),
            R"({"top": "1701", "bottom": "1418", "left": "1474", "right": "1474", )"
            R"("header": "851", "footer": "992", "gutter": "284"})");
  EXPECT_TRUE(profile["spec"]["page"].is_null());

  const std::filesystem::path thesis = write("论文.docx", thesis_body());
  EXPECT_EQ(margin_findings(thesis, profile),
            (Lines{"页边距上边应为 3.00cm（模板页面设置），当前约 2.54cm，不符。",
                   "页边距下边应为 2.50cm（模板页面设置），当前约 2.54cm，不符。",
                   "页边距左边应为 2.60cm（模板页面设置），当前约 3.17cm，不符。",
                   "页边距右边应为 2.60cm（模板页面设置），当前约 3.17cm，不符。",
                   "装订线应为 0.50cm（模板页面设置），当前约 0.0cm，不符。",
                   "横向页的页边距上边应为 2.60cm（模板页面设置），当前约 3.17cm，不符。",
                   "横向页的页边距下边应为 2.60cm（模板页面设置），当前约 3.17cm，不符。",
                   "横向页的页边距左边应为 2.50cm（模板页面设置），当前约 2.54cm，不符。",
                   "横向页的页边距右边应为 3.00cm（模板页面设置），当前约 2.54cm，不符。",
                   "横向页的装订线应为 0.50cm（模板页面设置），当前约 0.0cm，不符。",
                   "本节：「本文研究一个问题，并给出了它的解法和实验结果。", "本节：「本科毕业论文",
                   "本节：「表 1.1 的数据很宽，放在横向页上。"}));

  const std::filesystem::path out = dir_ / "修正.docx";
  EXPECT_EQ(
      fix_thesis(profile, out),
      (Lines{"上边距: 2.54cm → 3.00cm（模板页面设置）", "下边距: 2.54cm → 2.50cm（模板页面设置）",
             "左边距: 3.17cm → 2.60cm（模板页面设置）", "右边距: 3.17cm → 2.60cm（模板页面设置）",
             "装订线: 0.00cm → 0.50cm（模板页面设置）",
             "横向页上边距: 3.17cm → 2.60cm（模板页面设置）",
             "横向页下边距: 3.17cm → 2.60cm（模板页面设置）",
             "横向页左边距: 2.54cm → 2.50cm（模板页面设置）",
             "横向页右边距: 2.54cm → 3.00cm（模板页面设置）",
             "横向页装订线: 0.00cm → 0.50cm（模板页面设置）"}));
  EXPECT_EQ(sections_of(out), (Lines{"1701 1418 1474 1474 284", "1701 1418 1474 1474 284",
                                     "1474 1474 1418 1701 284", "1701 1418 1474 1474 284"}));
  EXPECT_TRUE(margin_findings(out, profile).empty());
}

TEST_F(TemplateMargins, ACommentTheFormAndTheConfirmationWindow) {
  // A comment on the template states the four margins: it wins, and the
  // page set-up's gutter goes with the left margin it would widen.
  const std::string comments =
      "<w:comment w:id=\"0\" w:author=\"教务处\"><w:p><w:r><w:t>"
      "页边距：上—2.8 cm，下—2.5 cm，左—3 cm，右—2.5 cm</w:t></w:r></w:p></w:comment>";
  const std::string commented =
      template_body().insert(0,
                             "<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>说明</w:t></w:r>"
                             "<w:commentRangeEnd w:id=\"0\"/><w:r><w:commentReference "
                             "w:id=\"0\"/></w:r></w:p>");
  Json profile = format_profile::extract(write("模板.docx", commented, comments)).json();
  EXPECT_EQ(margin_findings(write("论文.docx", thesis_body()), profile).front(),
            "页边距上边应为 2.8cm（批注），当前约 2.54cm，不符。");
  const std::filesystem::path out = dir_ / "修正.docx";
  fix_thesis(profile, out);
  EXPECT_EQ(sections_of(out).front(), "1587 1417 1701 1417 0");
  EXPECT_TRUE(margin_findings(out, profile).empty());

  // The manual form.
  const Json manual = base::parse_json(
      R"({"source": "手动填写格式", "manual": true, "spec": {"page": {"top_cm": 3.0, "left_cm": 3.0}}})");
  EXPECT_EQ(margin_findings(write("论文.docx", thesis_body()), manual).front(),
            "页边距上边应为 3.0cm（手动填写），当前约 2.54cm，不符。");
  fix_thesis(manual, out);
  EXPECT_EQ(sections_of(out).front(), "1701 1440 1701 1800 0");
  EXPECT_TRUE(margin_findings(out, manual).empty());

  // A template without comments whose top margin the student corrected in
  // the confirmation window: that side is named so, and every other side
  // still comes from the page set-up, as confirmed.
  Json confirmed = format_profile::extract(write("模板.docx", template_body())).json();
  confirmed["spec"]["page"] = base::parse_json(R"({"top_cm": "2.8", "top": "1587"})");
  EXPECT_EQ(margin_findings(write("论文.docx", thesis_body()), confirmed).front(),
            "页边距上边应为 2.80cm（确认窗口修改），当前约 2.54cm，不符。");
  const Lines records = fix_thesis(confirmed, out);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front(), "上边距: 2.54cm → 2.80cm（确认窗口修改）");
  EXPECT_EQ(sections_of(out).front(), "1587 1418 1474 1474 284");
  EXPECT_TRUE(margin_findings(out, confirmed).empty());
}

}  // namespace
}  // namespace dvn::headings_fix
