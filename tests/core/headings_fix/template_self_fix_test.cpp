// A school's template fixed against its own profile stays as it is: the
// profile says what the template's paragraphs show, and the fix finds
// every paragraph conforming, whatever of it comes from the styles.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/format_profile/extract.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "support/docx_builder.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::read_part;
using dvn::testing::TempDir;
using dx::WR;

constexpr std::time_t kNow = 1717171717;

// A paragraph of one run, its properties in the order these tests give
// them.
std::string para(std::string_view text, std::string_view ppr = {}, std::string_view rpr = {}) {
  return testing::para(text, "", rpr, ppr);
}

std::string styled(std::string_view style, std::string_view text, std::string_view ppr = {}) {
  return para(text, "<w:pStyle w:val=\"" + std::string(style) + "\"/>" + std::string(ppr),
              "<w:rFonts w:hint=\"eastAsia\"/>");
}

// A template as schools make them: Normal gives the body its fonts, size,
// line spacing, indent and alignment; the headings, the picture lines, the
// captions and the reference entries have styles of their own based on it,
// each stating the zero of Normal's indent in characters as Word writes it
// (without it Normal's two characters would show through).
const char* const kStyles =
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" "
    "w:eastAsiaTheme=\"minorEastAsia\" w:hAnsiTheme=\"minorHAnsi\"/><w:sz w:val=\"21\"/>"
    "</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "<w:pPr><w:spacing w:line=\"360\" w:lineRule=\"auto\"/><w:ind w:firstLineChars=\"200\" "
    "w:firstLine=\"200\"/><w:jc w:val=\"both\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"Times New "
    "Roman\" w:eastAsia=\"宋体\" w:hAnsi=\"Times New Roman\"/><w:sz w:val=\"24\"/></w:rPr>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/><w:basedOn "
    "w:val=\"a\"/><w:next w:val=\"a\"/><w:qFormat/><w:pPr><w:spacing w:line=\"360\" "
    "w:lineRule=\"auto\"/><w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/><w:jc "
    "w:val=\"center\"/><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:rFonts "
    "w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/><w:basedOn "
    "w:val=\"a\"/><w:next w:val=\"a\"/><w:qFormat/><w:pPr><w:ind w:firstLineChars=\"0\" "
    "w:firstLine=\"0\"/><w:jc w:val=\"left\"/><w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr>"
    "<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"28\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"Pic\"><w:name "
    "w:val=\"图片\"/><w:basedOn w:val=\"a\"/><w:pPr><w:ind w:firstLineChars=\"0\" "
    "w:firstLine=\"0\"/><w:jc w:val=\"center\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"Ref\"><w:name "
    "w:val=\"参考文献条目\"/><w:basedOn w:val=\"a\"/><w:pPr><w:ind w:left=\"420\" "
    "w:firstLineChars=\"0\" w:hanging=\"420\"/></w:pPr><w:rPr><w:sz w:val=\"21\"/></w:rPr>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"Plain\"><w:name "
    "w:val=\"无缩进正文\"/><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New "
    "Roman\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/><w:basedOn "
    "w:val=\"a\"/></w:style>";

const char* const kNumbering =
    "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
    "w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"766\" "
    "w:hanging=\"284\"/></w:pPr></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId "
    "w:val=\"1\"/></w:num>";

std::string picture() {
  return "<w:p><w:pPr><w:pStyle w:val=\"Pic\"/></w:pPr><w:r><w:drawing><wp:inline distT=\"0\" "
         "distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"3000000\" cy=\"2000000\"/>"
         "<wp:docPr id=\"1\" name=\"图片1\"/><a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
         "<pic:nvPicPr><pic:cNvPr id=\"1\" name=\"p.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
         "<pic:blipFill><a:blip/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr>"
         "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"3000000\" cy=\"2000000\"/></a:xfrm>"
         "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
         "</a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

std::string prose(std::string_view lead) {
  return std::string(lead) +
         "，本段是论文正文的示例段落，说明研究的背景、意义、主要内容和论文的组织结构。";
}

std::string template_body() {
  const std::string toc_line = "<w:p><w:pPr><w:pStyle w:val=\"TOC1\"/></w:pPr><w:r><w:t>";
  return para("某某大学本科毕业设计（论文）", "<w:jc w:val=\"center\"/>",
              "<w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"44\"/>") +
         styled("1", "摘    要") + styled("a", prose("摘要正文")) +
         styled("a", "关键词：格式；论文；模板") + styled("1", "目    录") + toc_line +
         "第一章 绪论</w:t></w:r><w:r><w:tab/><w:t>1</w:t></w:r></w:p>" + toc_line +
         "参考文献</w:t></w:r><w:r><w:tab/><w:t>3</w:t></w:r></w:p>" + styled("1", "第一章 绪论") +
         styled("2", "1.1 研究背景") + styled("a", prose("正文第一段")) +
         // A first-line indent in twips alone, as Word writes one set in
         // centimetres: two characters of 小四.
         styled("a", prose("正文第二段"), "<w:ind w:firstLine=\"480\"/>") + picture() +
         styled("a", "", "<w:jc w:val=\"left\"/>") + styled("1", "第二章 方法") +
         styled("2", "2.1 数据来源") + styled("a", prose("方法正文")) + styled("1", "参考文献") +
         styled("Ref", "[1] 张三. 论文格式研究[J]. 学报, 2020, 1(2): 3-4.") +
         styled("Ref", "[2] 李四. 排版方法[M]. 北京: 出版社, 2019.") + styled("1", "致    谢") +
         styled("a", prose("感谢导师")) + styled("1", "原创性声明") +
         styled("a", prose("本人郑重声明")) +
         // A list item whose hanging indent holds its label.
         styled("a", "论文按学校要求提交；",
                "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>"
                "<w:ind w:left=\"766\" w:firstLineChars=\"0\" w:hanging=\"284\"/>") +
         "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
         "w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" w:footer=\"992\" "
         "w:gutter=\"0\"/></w:sectPr>";
}

// A template as LibreOffice converts a school's .doc: fonts named with
// alternates, the headings set in 黑体 from Word's one font box (their
// numbers too), the body's line spacing stated on each paragraph over a
// Normal that gives another, section breaks on lines of their own, a
// figure whose parts are labelled between it and its caption, a contents
// field whose quotation marks are written as references, an ellipsis set
// in 宋体 from both font boxes after Chinese text, and an acknowledgement in
// 五号 whose two characters of indent are stated in twips alone.
std::string converted_template_body() {
  const std::string hei =
      "<w:rFonts w:ascii=\"黑体;SimHei\" w:hAnsi=\"黑体;SimHei\" "
      "w:eastAsia=\"黑体;SimHei\"/>";
  const auto heading = [&](std::string_view style, std::string_view text) {
    return para(text, "<w:pStyle w:val=\"" + std::string(style) + "\"/>", hei);
  };
  const std::string exact =
      "<w:pStyle w:val=\"a\"/><w:spacing w:line=\"400\" w:lineRule=\"exact\"/>";
  const auto text = [&](std::string_view t) {
    return para(t, exact, "<w:rFonts w:eastAsia=\"宋体;SimSun\"/>");
  };
  const auto centred = [&](std::string_view t) {
    return para(t,
                exact + "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/><w:jc w:val=\"center\"/>",
                "<w:rFonts w:eastAsia=\"宋体;SimSun\"/>");
  };
  const std::string section_break =
      "<w:p><w:pPr><w:sectPr><w:type w:val=\"nextPage\"/><w:pgSz w:w=\"11906\" "
      "w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" "
      "w:left=\"1800\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:pPr>"
      "<w:r><w:br w:type=\"page\"/></w:r></w:p>";
  const std::string contents =
      "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
      "xml:space=\"preserve\"> TOC \\o &quot;1-3&quot; \\h \\z \\u </w:instrText></w:r><w:r>"
      "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>第一章 绪论</w:t></w:r><w:r><w:tab/>"
      "<w:t>1</w:t></w:r></w:p><w:p><w:r><w:t>第二章 方法</w:t></w:r><w:r><w:tab/><w:t>2</w:t>"
      "</w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
  return para("某某大学硕士学位论文", "<w:jc w:val=\"center\"/>", hei) + heading("1", "摘    要") +
         text(prose("摘要正文")) + heading("1", "目    录") + contents +
         heading("1", "第一章 绪论") + heading("2", "1.1 研究背景") + text(prose("正文第一段")) +
         text(prose("正文第二段")) + section_break + picture() +
         centred("（a） 原图                （b） 结果") + centred("图1.1 处理前后的对比") +
         text(prose("图后正文")) + heading("1", "第二章 方法") + heading("2", "2.1 数据来源") +
         text(prose("方法正文")) + "<w:p><w:pPr>" + exact +
         "</w:pPr><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体;SimSun\"/></w:rPr><w:t>此后部分内容略"
         "</w:t></w:r><w:r><w:rPr><w:rFonts w:ascii=\"宋体;SimSun\" w:hAnsi=\"宋体;SimSun\"/>"
         "</w:rPr><w:t>\u2026\u2026</w:t></w:r></w:p>" +
         heading("1", "参考文献") +
         styled("Ref", "[1] 张三. 论文格式研究[J]. 学报, 2020, 1(2): 3-4.") +
         styled("Ref", "[2] 李四. 排版方法[M]. 北京: 出版社, 2019.") + heading("1", "致    谢") +
         para(prose("感谢导师"),
              "<w:pStyle w:val=\"Plain\"/><w:spacing w:line=\"400\" w:lineRule=\"exact\"/>"
              "<w:ind w:firstLine=\"420\"/>",
              "<w:rFonts w:eastAsia=\"宋体;SimSun\"/><w:sz w:val=\"21\"/>") +
         "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
         "w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" w:footer=\"992\" "
         "w:gutter=\"0\"/></w:sectPr>";
}

// `xml` with every font named with alternates named by its first family,
// which a fix writes for it.
std::string first_families(std::string xml) {
  for (std::string_view alternates : {";SimHei", ";SimSun"}) {
    for (std::size_t at = xml.find(alternates); at != std::string::npos;
         at = xml.find(alternates)) {
      xml.erase(at, alternates.size());
    }
  }
  return xml;
}

// Every w:p of the main part of `docx`, serialised.
std::vector<std::string> paragraphs_of(const fs::path& docx) {
  const dx::XmlDocument doc = read_part(docx, dx::DOCUMENT_PART);
  std::vector<std::string> out;
  for (pugi::xml_node p : dx::descendants(doc.root(), WR + "p")) out.push_back(dx::serialize(p));
  return out;
}

// kStyles as LibreOffice saves them: Normal's East Asian font slot names
// 宋体 and takes the theme's minor East Asian font, which the theme below
// gives as 宋体 for simplified Chinese.
std::string themed_styles() {
  std::string styles = kStyles;
  const std::string named = "w:eastAsia=\"宋体\" w:hAnsi=\"Times New Roman\"/>";
  styles.replace(styles.find(named), named.size(),
                 "w:eastAsia=\"宋体\" w:hAnsi=\"Times New Roman\" "
                 "w:eastAsiaTheme=\"minorEastAsia\"/>");
  return styles;
}

const char* const kTheme =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
    "<a:fontScheme><a:majorFont><a:latin typeface=\"Calibri Light\"/><a:ea typeface=\"\"/>"
    "<a:font script=\"Hans\" typeface=\"宋体\"/></a:majorFont><a:minorFont><a:latin "
    "typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:font script=\"Hans\" typeface=\"宋体\"/>"
    "</a:minorFont></a:fontScheme></a:themeElements></a:theme>";

struct Template {
  const char* name;
  std::string body;
  std::string styles = kStyles;
  bool themed = false;  // with kTheme and settings that name simplified Chinese
};

// The template `t`, fixed against the profile read from it, changes
// nothing but the fonts named with alternates.
void expect_stays_as_it_is(const Template& t) {
  SCOPED_TRACE(t.name);
  TempDir dir;
  DocxBuilder builder;
  builder.body(t.body).styles(t.styles).entry("word/numbering.xml",
                                              dvn::testing::numbering_xml(kNumbering));
  if (t.themed) {
    builder.entry(dx::THEME_PART, kTheme)
        .entry(dx::SETTINGS_PART, "<w:settings " + std::string(dvn::testing::DOCX_NAMESPACES) +
                                      "><w:themeFontLang w:val=\"en-US\" "
                                      "w:eastAsia=\"zh-CN\"/></w:settings>");
  }
  const fs::path tpl = builder.write(dir / "template.docx");
  const base::Json profile = format_profile::extract(tpl).json();
  const FixResult r = fix(tpl, dir / "self.docx", &profile, false, std::nullopt, kNow);
  EXPECT_EQ(r.notices, base::Notices{});
  for (const std::vector<ChangeRecord>* list : {&r.applied, &r.low_conf}) {
    for (const ChangeRecord& c : *list) {
      ADD_FAILURE() << "changed: " << c.kind << " 「" << c.text << "」 " << c.old_text << " -> "
                    << c.new_text;
    }
  }
  const std::vector<std::string> before = paragraphs_of(tpl);
  const std::vector<std::string> after = paragraphs_of(dir / "self.docx");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i], first_families(before[i])) << i;
  }
}

// template_body() with the lines of a template that are no samples: its
// instructions in colour, notes of its rules (centred, set as body, in a
// heading style), placeholders, sample contents lines, code, and a guide
// to the reference format in the reference list.
std::string template_lines_body() {
  std::string body = template_body();
  // After the paragraph that holds the last `marker`.
  const auto insert_after = [&](std::string_view marker, const std::string& xml) {
    const std::size_t at = body.find("</w:p>", body.rfind(marker)) + 6;
    body.insert(at, xml);
  };
  const std::string red = "<w:color w:val=\"FF0000\"/>";
  const std::string none = "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>";
  const std::string mono = "<w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\"/>";
  insert_after("摘要正文", para("“摘要”用三号黑体加粗居中，摘要正文用小四号宋体。", "", red) +
                               para("（小四号宋体，固定值20磅）"));
  insert_after("目    录", para("第一章 ☆☆☆☆……×", none) + para("1.2☆☆☆☆……×", none));
  insert_after("正文第一段",
               para("小四号、Times New Roman、加黑、顶格", "<w:jc w:val=\"center\"/>") +
                   styled("2", "（四号黑体，左对齐）") + para("……", none) + para("XXXX", none) +
                   para("1.2☆☆☆☆……×") + para("for (int i = 0; i &lt; n; i++) {", none, mono) +
                   para("    sum += a[i];", none, mono) + para("}", none, mono));
  insert_after("方法正文", para("此后部分内容略……"));
  insert_after("参考文献</w:t>",
               para("列出作者直接阅读过或在正文中引用过的文献资料。") +
                   para("普通图书", "<w:jc w:val=\"center\"/>") +
                   para("如果软件生成的引文目录没有出现在这里，可以把它剪切粘贴到这个位置",
                        "<w:ind w:left=\"420\" w:hanging=\"420\"/>"));
  return body;
}

TEST(TemplateSelfFix, ASchoolsTemplateFixedAgainstItsOwnProfileStaysAsItIs) {
  const Template templates[] = {
      {"made in Word", template_body()},
      {"with instructions, rules, placeholders, samples and a guide", template_lines_body()},
      {"converted from .doc", converted_template_body()},
      {"saved by LibreOffice, its body font from the theme", template_body(), themed_styles(),
       true},
  };
  for (const Template& t : templates) expect_stays_as_it_is(t);
}

// The check of the template against its own profile names none of the
// lines that are no samples.
TEST(TemplateSelfFix, TheCheckNamesNoneOfTheTemplatesOwnLines) {
  TempDir dir;
  const fs::path tpl = DocxBuilder()
                           .body(template_lines_body())
                           .styles(kStyles)
                           .entry("word/numbering.xml", dvn::testing::numbering_xml(kNumbering))
                           .write(dir / "template.docx");
  const base::Json profile = format_profile::extract(tpl).json();
  const format_checker::DiagnosisResult d = format_checker::diagnose(tpl, profile);
  for (const format_checker::Issue& i : d.all_issues) {
    for (const std::string_view marker :
         {"“摘要”用", "（小四号宋体", "☆", "小四号、Times", "（四号黑体", "XXXX", "for (int",
          "sum += a", "此后部分内容略", "列出作者直接", "普通图书", "如果软件生成"}) {
      EXPECT_EQ(i.msg.find(marker), std::string::npos) << i.msg;
    }
  }
}

// The reference style's zero written as w:hangingChars beside its twips:
// the twips decide what it shows (a hanging indent of 420), and the
// profile read from it asks for the same.
TEST(TemplateSelfFix, AZeroHangingInCharactersLeavesTheTwipsToTheProfileToo) {
  std::string styles = kStyles;
  const std::string zero = "w:firstLineChars=\"0\" w:hanging=\"420\"";
  styles.replace(styles.find(zero), zero.size(), "w:hangingChars=\"0\" w:hanging=\"420\"");
  expect_stays_as_it_is({"made in Word", template_body(), styles});
}

// A school's list style names its list and sets its own indents, which
// show over the list level's: its items, numbered by the style or with a
// first line of their own, are prose as the template shows it.
TEST(TemplateSelfFix, ItemsOfAListStyleKeepTheStylesIndent) {
  const std::string styles =
      std::string(kStyles) +
      "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"List\"><w:name "
      "w:val=\"列表正文\"/><w:basedOn w:val=\"a\"/><w:pPr><w:numPr><w:numId w:val=\"1\"/>"
      "</w:numPr><w:ind w:left=\"0\" w:firstLine=\"200\"/></w:pPr></w:style>";
  std::string body = template_body();
  const std::size_t at = body.find("</w:p>", body.rfind("正文第一段")) + 6;
  body.insert(at, styled("List", prose("列表第一项"), "<w:ind w:firstLine=\"480\"/>") +
                      styled("List", prose("列表第二项"), "<w:ind w:firstLine=\"480\"/>"));
  expect_stays_as_it_is({"with a list style", body, styles});
}

// A template whose Normal is 五号 sets its prose by hand in 小四, in a
// school style 「段」 whose name says nothing of body text, and one line in
// Body Text at Normal's size: fixed against its own profile it keeps its
// prose as it shows it, and so does a thesis set in 小四.
TEST(TemplateSelfFix, ProseInASchoolStyleKeepsTheSizeItShows) {
  std::string styles = kStyles;
  const std::string normal_size = "<w:sz w:val=\"24\"/></w:rPr></w:style>";
  styles.replace(styles.find(normal_size), normal_size.size(),
                 "<w:sz w:val=\"21\"/></w:rPr></w:style>");
  styles +=
      "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"Duan\"><w:name "
      "w:val=\"段\"/><w:basedOn w:val=\"a\"/><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/>"
      "</w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"BT\"><w:name w:val=\"Body Text\"/><w:basedOn "
      "w:val=\"a\"/></w:style>";
  const auto duan = [](std::string_view lead) {
    return para(prose(lead), "<w:pStyle w:val=\"Duan\"/>",
                "<w:rFonts w:hint=\"eastAsia\"/><w:sz w:val=\"24\"/>");
  };
  const std::string bt = styled("BT", prose("正文文本"));
  const std::string body =
      para("某某大学本科毕业设计（论文）", "<w:jc w:val=\"center\"/>",
           "<w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"44\"/>") +
      styled("1", "摘    要") + duan("摘要正文") + styled("1", "第一章 绪论") +
      styled("2", "1.1 研究背景") + duan("正文第一段") + duan("正文第二段") + bt +
      styled("1", "第二章 方法") + duan("方法正文") + duan("方法正文二") + styled("1", "致    谢") +
      duan("感谢导师") +
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" "
      "w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" w:footer=\"992\" "
      "w:gutter=\"0\"/></w:sectPr>";
  TempDir dir;
  const fs::path tpl = DocxBuilder().body(body).styles(styles).write(dir / "template.docx");
  const base::Json profile = format_profile::extract(tpl).json();
  EXPECT_EQ(profile["levels"]["body"]["sz"], 24);

  // The template itself: only the line in Body Text, which shows 五号 where
  // the prose shows 小四, changes.
  EXPECT_EQ(fix(tpl, dir / "self.docx", &profile, false, std::nullopt, kNow).notices,
            base::Notices{});
  const std::vector<std::string> before = paragraphs_of(tpl);
  const std::vector<std::string> after = paragraphs_of(dir / "self.docx");
  ASSERT_EQ(after.size(), before.size());
  const std::string bt_xml = paragraphs_of(tpl)[7];
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == bt_xml) continue;
    EXPECT_EQ(after[i], before[i]) << i;
  }

  // A thesis whose prose is in 小四 keeps it, and the line in Body Text
  // of the template shows 小四 after the fix as the rest.
  const std::string thesis_body = styled("1", "第一章 绪论") + duan("论文正文第一段") +
                                  duan("论文正文第二段") + styled("1", "第二章 方法") +
                                  duan("论文方法正文") +
                                  "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
  const fs::path thesis = DocxBuilder().body(thesis_body).styles(styles).write(dir / "thesis.docx");
  EXPECT_EQ(fix(thesis, dir / "fixed.docx", &profile, false, std::nullopt, kNow).notices,
            base::Notices{});
  for (const fs::path& out : {dir / "fixed.docx", dir / "self.docx"}) {
    SCOPED_TRACE(out.filename().string());
    const dx::XmlDocument doc = read_part(out, dx::DOCUMENT_PART);
    const dx::Package package(out);
    const dx::Look look(package, doc.root());
    for (pugi::xml_node p : dx::descendants(doc.root(), WR + "p")) {
      const dx::ShownParagraph shown = look.paragraph(p);
      if (shown.style == "1" || shown.style == "2" || !shown.has_text() ||
          shown.runs.front().text.find("大学") != std::string::npos) {
        continue;
      }
      EXPECT_EQ(shown.size, dx::HalfPoints{24}) << shown.runs.front().text;
      EXPECT_EQ(shown.after, dx::Twips{0}) << shown.runs.front().text;
    }
  }
}

}  // namespace
}  // namespace dvn::headings_fix
