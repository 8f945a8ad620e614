// Lines that are no text of the thesis, kept from its template, stay as
// they are, and the check names none of them; a sentence is never made a
// heading, whatever its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "support/docx_builder.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using dx::WR;

constexpr std::time_t kNow = 1717171717;

// A paragraph of one run, its properties in the order these tests give
// them.
std::string para(std::string_view text, std::string_view ppr = {}, std::string_view rpr = {}) {
  return testing::para(text, "", rpr, ppr);
}

std::string prose(std::string_view lead) {
  return std::string(lead) + "，本段是论文正文的示例段落，说明研究的背景、意义和主要内容。";
}

// The lines of a template that a thesis keeps, each in its own paragraph,
// with a marker of what it is.
struct Kept {
  std::string text;
  std::string xml;
  std::string_view marker;  // a text that a finding naming it would quote
};

std::vector<Kept> kept_lines() {
  const std::string red = "<w:color w:val=\"FF0000\"/>";
  const std::string indented = "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>";
  std::vector<Kept> out;
  const auto add = [&](std::string text, std::string_view ppr = {}, std::string_view rpr = {},
                       std::string_view marker = {}) {
    std::string xml = para(text, ppr, rpr);
    out.push_back({std::move(text), std::move(xml), marker});
  };
  add("请在此处撰写正文，完成后删除本段提示。", "", red, "请在此处撰写");
  add("小四号、Times New Roman、加黑、顶格", "<w:jc w:val=\"center\"/>", "", "小四号、Times");
  add("（小四号宋体，固定值20磅）", "", "", "（小四号宋体");
  add("……", indented);
  add("XXXX", indented, "", "XXXX");
  add("1.2☆☆☆☆……×", "", "", "1.2☆☆");
  add("for (int i = 0; i &lt; n; i++) {", indented, "<w:rFonts w:ascii=\"Courier New\"/>",
      "for (int");
  add("    sum += a[i];", indented, "<w:rFonts w:ascii=\"Courier New\"/>", "sum += a");
  add("}", indented, "<w:rFonts w:ascii=\"Courier New\"/>");
  // In a style for code, based on one, whatever its text.
  add("    return result", "<w:pStyle w:val=\"Listing\"/>", "", "return result");
  return out;
}

// The reference list's guide, in the list before its entries.
std::vector<Kept> guide_lines() {
  std::vector<Kept> out;
  for (const char* text : {"列出作者直接阅读过或在正文中引用过的文献资料。", "普通图书", "期刊"}) {
    out.push_back({text, para(text, "<w:jc w:val=\"center\"/>"), text});
  }
  return out;
}

const char* const kSentence = "第二章介绍了本文的方法。";
const char* const kLongSentence = "第二章 介绍系统的总体设计方案以及硬件选型和软件架构的主要思路";

// A thesis that keeps its template's lines: a contents page typed as its
// sample, the lines in the first chapter, a chapter outline of sentences
// apart from one another, and a reference list that keeps its guide.
std::string thesis_body() {
  std::string body = para("某某大学本科毕业论文", "<w:jc w:val=\"center\"/>") + para("摘要") +
                     para(prose("摘要正文")) + para("目录") + para("第一章 ☆☆☆☆……×") +
                     para("1.1☆☆☆☆……×") + para("第一章 绪论");
  for (const Kept& k : kept_lines()) body += k.xml;
  body += para("1.1 研究背景") + para(prose("背景")) + para(kSentence);
  for (int i = 0; i < 4; ++i) body += para(prose("结构"));
  body += para(kLongSentence);
  for (int i = 0; i < 4; ++i) body += para(prose("方法"));
  body += para("第二章 方法") + para(prose("方法正文")) + para("参考文献");
  const std::vector<Kept> guide = guide_lines();
  body += guide[0].xml + guide[1].xml + para("[1] 张三. 论文格式研究[M]. 北京: 出版社, 2020.") +
          guide[2].xml + para("[2] 李四. 排版方法[J]. 学报, 2019, 1(2): 3-4.");
  return body +
         "<w:sectPr><w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" "
         "w:left=\"1800\"/></w:sectPr>";
}

std::vector<std::string> paragraphs_of(const fs::path& docx) {
  const dx::XmlDocument doc = dvn::testing::read_part(docx, dx::DOCUMENT_PART);
  std::vector<std::string> out;
  for (pugi::xml_node p : dx::descendants(doc.root(), WR + "p")) out.push_back(dx::serialize(p));
  return out;
}

// The serialised paragraph of `xml` as the document holds it.
std::string serialised(const std::string& xml) {
  const dx::XmlDocument doc = dx::parse_xml(dvn::testing::document_xml(xml));
  return dx::serialize(dx::first_descendant(doc.root(), WR + "p"));
}

// Normal, a style for code, and one based on it.
const char* const kStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "</w:style><w:style w:type=\"paragraph\" w:styleId=\"Code\"><w:name w:val=\"代码\"/>"
    "<w:basedOn w:val=\"a\"/></w:style><w:style w:type=\"paragraph\" w:styleId=\"Listing\">"
    "<w:name w:val=\"程序正文\"/><w:basedOn w:val=\"Code\"/></w:style>";

TEST(TemplateLinesFix, AThesisKeepsItsTemplatesLinesAndTheCheckNamesNone) {
  TempDir dir;
  const fs::path src = DocxBuilder().body(thesis_body()).styles(kStyles).write(dir / "thesis.docx");
  const FixResult r = fix(src, dir / "fixed.docx", nullptr, false, std::nullopt, kNow);

  std::vector<Kept> lines = kept_lines();
  for (const Kept& g : guide_lines()) lines.push_back(g);
  lines.push_back({"第一章 ☆☆☆☆……×", para("第一章 ☆☆☆☆……×"), "第一章 ☆"});
  lines.push_back({"1.1☆☆☆☆……×", para("1.1☆☆☆☆……×"), "1.1☆☆"});
  const std::vector<std::string> after = paragraphs_of(dir / "fixed.docx");
  for (const Kept& k : lines) {
    const std::string want = serialised(k.xml);
    EXPECT_TRUE(std::find(after.begin(), after.end(), want) != after.end())
        << "changed: 「" << k.text << "」";
  }
  // The sentences stay body text: no heading record, no heading style.
  for (const std::vector<ChangeRecord>* list : {&r.applied, &r.low_conf}) {
    for (const ChangeRecord& c : *list) {
      EXPECT_FALSE(c.kind == "heading" &&
                   (c.text.starts_with("第二章介绍") || c.text.starts_with("第二章 介绍") ||
                    c.text.find("☆") != std::string::npos))
          << c.text;
    }
  }
  for (const std::string& p : after) {
    if (p.find("第二章介绍") != std::string::npos || p.find("第二章 介绍") != std::string::npos) {
      EXPECT_EQ(p.find("Heading"), std::string::npos) << p;
      EXPECT_EQ(p.find("outlineLvl"), std::string::npos) << p;
    }
  }

  // The check, before the fix, names none of the kept lines, and neither
  // sentence as a heading.
  const format_checker::DiagnosisResult d = format_checker::diagnose(src);
  for (const format_checker::Issue& i : d.all_issues) {
    for (const Kept& k : lines) {
      if (!k.marker.empty()) {
        EXPECT_EQ(i.msg.find(k.marker), std::string::npos) << i.msg;
      }
    }
    EXPECT_EQ(i.msg.find("标题「第二章介绍"), std::string::npos) << i.msg;
    EXPECT_EQ(i.msg.find("标题「第二章 介绍"), std::string::npos) << i.msg;
  }
}

}  // namespace
}  // namespace dvn::headings_fix
