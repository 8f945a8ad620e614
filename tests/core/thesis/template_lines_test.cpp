#include "dvn/core/thesis/template_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/document_reading.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"

namespace dvn::thesis {
namespace {

using docxutils::WR;

TEST(TemplateLineByText, EachKindAndTheProseBesideIt) {
  const struct {
    std::string text;
    TemplateLine kind;
  } cases[] = {
      // Notes of rules: a size or a font with another term.
      {"小四号、Times New Roman、加黑、顶格", TemplateLine::rule},
      {"（小四号宋体，固定值20磅）", TemplateLine::rule},
      {"正文部分为小四号宋体，行间距1.5倍行距，首行缩进2个字符。", TemplateLine::rule},
      {"第一章 绪论（三号黑体，居中）", TemplateLine::rule},
      {"ABSTRACT为三号Times New Roman加粗居中。", TemplateLine::rule},
      // One term, or fonts named in prose alone: no rule.
      {"本文采用宋体排版。", TemplateLine::none},
      {"实验在三号楼的实验室居中的位置完成。", TemplateLine::none},
      // Placeholders.
      {"……", TemplateLine::placeholder},
      {"XXXX", TemplateLine::placeholder},
      {"xxxxxx", TemplateLine::placeholder},
      {"☆☆☆☆", TemplateLine::placeholder},
      {"此后部分内容略……", TemplateLine::placeholder},
      {"本论文是在导师XXX教授的悉心指导下完成的。后续部分内容略。………", TemplateLine::placeholder},
      {"x", TemplateLine::none},
      {"第一，……；第二，……。", TemplateLine::none},
      // Sample contents lines, with a leader and a page.
      {"1.2☆☆☆☆……×", TemplateLine::contents_sample},
      {"第一章 绪论…………1", TemplateLine::contents_sample},
      {"2.1 研究现状.........12", TemplateLine::contents_sample},
      {"数据依次为1，2，3……10", TemplateLine::none},
      {"1.2 研究现状……", TemplateLine::none},
      // Code, with a Chinese comment after it.
      {"for (int i = 0; i < n; i++) {", TemplateLine::code},
      {"sum += a[i];  // 累加", TemplateLine::code},
      {"}", TemplateLine::code},
      {"#include <stdio.h>", TemplateLine::code},
      {"def main():", TemplateLine::code},
      {"Keywords: rosin; sizing; alum", TemplateLine::none},
      {"The results show that the method works (see Table 1).", TemplateLine::none},
      {"the error rate (BER) of networks trained with lower SNRs outperforms those;",
       TemplateLine::none},
      {"public static void main(String[] args) {", TemplateLine::code},
      {"temp=(float)adcx*(3.3/4096);   //换算成实际值", TemplateLine::code},
      // Prose and headings.
      {"第一章 绪论", TemplateLine::none},
      {"1.2 研究现状", TemplateLine::none},
      {"本文研究毕业论文的格式问题，并给出自动修正的方法。", TemplateLine::none},
      {"", TemplateLine::none},
      // A long paragraph is prose, whatever it names.
      {"正文为小四号宋体。" + std::string(200, 'x'), TemplateLine::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(template_line_by_text(c.text), c.kind) << c.text;
  }
}

TEST(ReferenceGuideLine, GuideSentencesAndKindsButNoEntries) {
  const struct {
    std::string text;
    bool guide;
  } cases[] = {
      {"列出作者直接阅读过或在正文中引用过的文献资料。", true},
      {"参考文献采用顺序编码制，文献类型和标识代码为：普通图书[M]、会议录[C]、汇编[G]、报纸[N]。",
       true},
      {"普通图书", true},
      {"2. 期刊：", true},
      {"学位论文", true},
      // A guide sentence cut short of its full stop, but no entry without
      // its year.
      {"如果引文目录没有出现在这个位置，可以把生成的参考文献直接剪切粘贴到这里", true},
      {"张三，李四．文献计量学导论[M]．北京：科学出版社，2001", false},
      {"张三，李四．文献计量学导论", false},
      // Entries, numbered or not, in full-width marks too.
      {"[1] 张三. 参考文献格式研究[J]. 学报, 2020。", false},
      {"张三。论文格式研究[J]。学报，2020。", false},
      {"李健婷，付庚昌．AKD的中性施胶[J]．造纸化学品，2007，19(1): 29-32", false},
      {"BAKER S K. The future of resource sharing[M]. New York: Haworth, 1995.", false},
      {"期刊论文的写作规范研究", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_reference_guide_line(c.text), c.guide) << c.text;
}

TEST(CodeStyleName, NamesOfStylesForProgramCode) {
  for (const std::string_view n :
       {"代码", "源程序", "程序清单", "Code", "Source Code", "HTML Preformatted", "Listing 1"}) {
    EXPECT_TRUE(is_code_style_name(n)) << n;
  }
  for (const std::string_view n :
       {"Normal", "正文", "heading 1", "程序流程图题注", "Caption", "Plain Text"}) {
    EXPECT_FALSE(is_code_style_name(n)) << n;
  }
}

TEST(InstructionColour, AClearHueOnly) {
  for (const std::string_view c : {"FF0000", "ff0000", "C00000", "0000FF", "0070C0", "00B050"}) {
    EXPECT_TRUE(is_instruction_colour(c)) << c;
  }
  // Black, greys and white; the dark blue of Word's headings; no value.
  for (const std::string_view c : {"auto", "000000", "333333", "7F7F7F", "FFFFFF", "080000",
                                   "2F5496", "1F3763", "", "00000000", "GGGGGG"}) {
    EXPECT_FALSE(is_instruction_colour(c)) << c;
  }
}

std::string run(std::string_view rpr, std::string_view text) {
  return "<w:r><w:rPr>" + std::string(rpr) + "</w:rPr><w:t>" + std::string(text) + "</w:t></w:r>";
}

// The template lines of a document body `body`, by its paragraphs, whose
// texts are `text` each (their own, where empty); the same with the scan of
// the body, which spares the paragraphs without a coloured run their walk.
std::vector<TemplateLine> lines_of(const std::string& body, std::string_view text = {}) {
  const docxutils::XmlDocument doc = docxutils::parse_xml(testing::document_xml(body));
  const std::vector<pugi::xml_node> paras = docxutils::descendants(doc.root(), WR + "p");
  std::vector<std::string> texts;
  for (pugi::xml_node p : paras) {
    std::string t(text);
    if (t.empty()) {
      for (pugi::xml_node w : docxutils::descendants(p, WR + "t")) t += w.text().get();
    }
    texts.push_back(t);
  }
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  std::vector<TemplateLine> lines = template_lines(paras, views);
  const docxutils::DocumentScan scan =
      docxutils::read_document(doc.root(), docxutils::Records::without).scan;
  EXPECT_EQ(scan.paras, paras);
  EXPECT_EQ(template_lines(scan.paras, views, &scan.facts), lines);
  return lines;
}

TEST(TemplateLines, MostOfTheTextInAnInstructionColour) {
  const std::string red = R"(<w:color w:val="FF0000"/>)";
  const std::string grey = R"(<w:color w:val="333333"/>)";
  using L = TemplateLine;
  EXPECT_EQ(lines_of("<w:p>" + run(red, "请删除本行") + "</w:p>"), std::vector{L::instruction});
  // A word in red in a paragraph of prose, and prose in grey, are text.
  EXPECT_EQ(lines_of("<w:p>" + run("", "本文研究论文格式的自动修正") + run(red, "方法") + "</w:p>"),
            std::vector{L::none});
  EXPECT_EQ(lines_of("<w:p>" + run(grey, "本文研究论文格式的自动修正") + "</w:p>"),
            std::vector{L::none});
  // In a hyperlink, and the text of a text box counted for the paragraph
  // that anchors it.
  EXPECT_EQ(lines_of("<w:p><w:hyperlink>" + run(red, "提示") + "</w:hyperlink></w:p>"),
            std::vector{L::instruction});
  const std::string box = "<w:r><w:pict><w:txbxContent><w:p>" + run(red, "请删除此框") +
                          "</w:p></w:txbxContent></w:pict></w:r>";
  EXPECT_EQ(lines_of("<w:p>" + run("", "框外") + box + "</w:p>"),
            (std::vector{L::instruction, L::instruction}));
  // The box's text outweighs the anchor's plain text, or does not.
  EXPECT_EQ(lines_of("<w:p>" + run("", "框外的一段很长的正文文字") + box + "</w:p>"),
            (std::vector{L::none, L::instruction}));
  // A paragraph written straight into another counts for it as a box's.
  EXPECT_EQ(lines_of("<w:p>" + run("", "外") + "<w:p>" + run(red, "请删除") + "</w:p></w:p>"),
            (std::vector{L::instruction, L::instruction}));
  // Black and grey runs beside a red word: the paragraph is prose.
  EXPECT_EQ(lines_of("<w:p>" + run(grey, "本文研究论文格式") + run(red, "方法") +
                     run(R"(<w:color w:val="000000"/>)", "的自动修正") + "</w:p>"),
            std::vector{L::none});
  // The colour of the paragraph mark colours no text.
  EXPECT_EQ(
      lines_of("<w:p><w:pPr><w:rPr>" + red + "</w:rPr></w:pPr>" + run("", "请删除本行") + "</w:p>"),
      std::vector{L::none});
  // Without the paragraphs, by the texts alone.
  EXPECT_EQ(template_lines({}, {"……", "正文"}), (std::vector{L::placeholder, L::none}));
}

TEST(TemplateLines, DeeplyNestedParagraphsCostOneWalk) {
  constexpr int kDepth = 100000;
  std::string chain;
  for (int i = 0; i < kDepth; ++i) chain += "<w:p>";
  chain += run(R"(<w:color w:val="FF0000"/>)", "提示");
  for (int i = 0; i < kDepth; ++i) chain += "</w:p>";
  const std::vector<TemplateLine> lines = lines_of(chain, "提示");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(lines.front(), TemplateLine::instruction);
  EXPECT_EQ(lines.back(), TemplateLine::instruction);
}

}  // namespace
}  // namespace dvn::thesis
