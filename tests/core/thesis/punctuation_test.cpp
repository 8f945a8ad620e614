#include "dvn/core/thesis/punctuation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

using docxutils::descendants;
using docxutils::first_descendant;
using docxutils::parse_xml;
using docxutils::text_of;
using docxutils::WR;
using docxutils::XmlDocument;

PunctCounts counts_of(const std::vector<std::pair<std::string, std::int64_t>>& entries) {
  PunctCounts counts;
  for (const auto& [key, n] : entries) counts.add(key, n);
  return counts;
}

std::string dump(const PunctCounts& counts) { return base::dump_json(base::to_json(counts), -1); }

TEST(ReplacePunctInText, MarksAfterChineseText) {
  const struct {
    std::string text;
    std::string want;
    std::string counts;  // compact JSON, in insertion order
  } cases[] = {
      {"中文,英文", "中文，英文", R"({"comma": 1})"},
      {"共,1", "共，1", R"({"comma": 1})"},
      {"时间:10:30", "时间：10:30", R"({"colon": 1})"},
      {"好?!", "好？!", R"({"question": 1})"},  // "？" is no CJK character
      {"中,,", "中，,", R"({"comma": 1})"},
      {"他说:你好!真的?是;不,行", "他说：你好！真的？是；不，行",
       R"({"colon": 1, "exclaim": 1, "question": 1, "semicolon": 1, "comma": 1})"},
      // The ends of the CJK range, and characters just outside it.
      {"㐀,䶿,一,鿿,ꀀ,", "㐀，䶿，一，鿿，ꀀ,", R"({"comma": 4})"},
      {"あ,い", "あ,い", "{}"},
      {"\uF900,a", "\uF900,a", "{}"},          // a compatibility ideograph
      {"\U00020000,a", "\U00020000,a", "{}"},  // beyond U+FFFF
      {"Smith, J.", "Smith, J.", "{}"},
      {"共1,000元", "共1,000元", "{}"},
      {"见http://example.com", "见http://example.com", "{}"},
      {"句末.结束", "句末.结束", "{}"},
      {"“中”,好", "“中”,好", "{}"},
      {"中文，已全角", "中文，已全角", "{}"},
      {"", "", "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    const auto [text, counts] = replace_punct_in_text(c.text);
    EXPECT_EQ(text, c.want);
    EXPECT_EQ(dump(counts), c.counts);
  }
}

TEST(ReplacePunctInText, BracketPairsAroundChineseText) {
  const struct {
    std::string text;
    std::string want;
    std::int64_t parentheses;
  } cases[] = {
      {"(中文)", "（中文）", 2},
      {"Smith (张三)", "Smith （张三）", 2},
      {"(a(中)b)", "（a（中）b）", 4},  // each pair judged on its own inner text
      {"(中)(a)(文)", "（中）(a)（文）", 4},
      {"((中)", "(（中）", 2},
      {"(abc)", "(abc)", 0},
      {"()", "()", 0},
      {"(中", "(中", 0},
      {")中(", ")中(", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    const auto [text, counts] = replace_punct_in_text(c.text);
    EXPECT_EQ(text, c.want);
    EXPECT_EQ(counts.count("parenthesis"), c.parentheses);
    EXPECT_EQ(counts.size(), c.parentheses ? 1u : 0u);
  }
}

TEST(ReplacePunctInText, MixedLatinAndChineseText) {
  const auto [text, counts] = replace_punct_in_text("张三(2020)指出,见(李四,2019);Li(2021):ok");
  EXPECT_EQ(text, "张三(2020)指出，见（李四，2019）;Li(2021):ok");
  EXPECT_EQ(dump(counts), R"({"comma": 2, "parenthesis": 2})");
  EXPECT_EQ(punct_total(counts), 4);
}

TEST(ReplacePunctInText, IllFormedBytesPassThrough) {
  const std::string text = "中,\xff(文)\xc0";
  const auto [out, counts] = replace_punct_in_text(text);
  EXPECT_EQ(out, "中，\xff（文）\xc0");
  EXPECT_EQ(punct_total(counts), 3);
}

TEST(ReplacePunctInText, IdeographsAmongIllFormedBytes) {
  // A mark follows an ideograph only when the bytes before it are one whole
  // ideograph, whatever stray bytes come before that.
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"\xe4\xb8,", "\xe4\xb8,"},          // an ideograph cut short
      {"\xe4\xb8\x41,", "\xe4\xb8\x41,"},  // its last byte no continuation byte
      {"\xe4中,", "\xe4中，"},             // a stray lead byte before a whole one
      {"\xb8\xad,", "\xb8\xad,"},          // continuation bytes alone
      {"\xe3\x80\x87,", "\xe3\x80\x87,"},  // U+3007, below the range under the same lead byte
      {"\xf0\xe4\xb8\xad,", "\xf0\xe4\xb8\xad，"},
      {"(\xe4\xb8)", "(\xe4\xb8)"},
      {"(\xff中)", "（\xff中）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(replace_punct_in_text(c.text).first, c.want);
  }
}

// The byte offsets of the characters that replace_punct_in_text changes.
std::vector<std::size_t> replaced_offsets(std::string_view text) {
  const std::string out = replace_punct_in_text(text).first;
  std::vector<std::size_t> offsets;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < text.size() && j < out.size()) {
    const std::size_t at = i;
    const char32_t a = base::decode_utf8(text, i);
    if (a != base::decode_utf8(out, j)) offsets.push_back(at);
  }
  return offsets;
}

// The diagnosis counts the marks that the fix converts by this one rule:
// it names exactly the characters that the replacement changes, and none
// that it leaves (a formula, a web address, a full stop, Latin text).
TEST(ConvertedMarks, ExactlyTheMarksThatTheReplacementChanges) {
  const std::string texts[] = {
      "中文,英文",
      "时间:10:30",
      "好?!",
      "他说:你好!真的?是;不,行",
      "Smith (张三)",
      "(a(中)b)",
      "(中)(a)(文)",
      "张三(2020)指出,见(李四,2019);Li(2021):ok",
      "中,\xff(文)\xc0",
      "当x=1,y=2时成立",
      "print(a,b)中",
      "详见https://example.com/a,b:c页面",
      "结果如下.",
      "使用Python,中文",
      "网络(NN)是",
      "",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE("text: [" + text + "]");
    EXPECT_EQ(converted_marks(text), replaced_offsets(text));
  }
  EXPECT_EQ(converted_marks("中文,英文"), (std::vector<std::size_t>{6}));
  EXPECT_TRUE(converted_marks("当x=1,y=2时成立").empty());
  EXPECT_TRUE(converted_marks("详见https://example.com/a,b:c页面").empty());
}

// The paragraphs of the body's text whose marks the fix converts, by their
// own reading.
TEST(ConvertsPunctuation, ProseButNoTitleHeadingOrContentsLine) {
  docxutils::StyleMap styles;
  const XmlDocument styles_doc = parse_xml(
      "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/></w:style>"
      "</w:styles>");
  styles = docxutils::style_map_from(styles_doc.root());
  const struct {
    const char* name;
    std::string text;
    std::string style;
    bool toc_field;
    bool converts;
  } cases[] = {
      {"prose", "研究表明,结果", "", false, true},
      {"an unnumbered line in any style", "研究表明,结果", "Heading2", false, true},
      {"blank", " \u3000", "", false, false},
      {"a structural title", "致谢", "", false, false},
      {"a numbered heading", "1.1 研究,现状", "", false, false},
      {"a contents field", "研究表明,结果", "", true, false},
      {"a contents style", "研究表明,结果", "TOC1", false, false},
      {"contents residue", "第1章 绪论……1", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(converts_punctuation(c.text, c.style, c.toc_field, styles, {}), c.converts);
  }
}

TEST(IsCjk, FirstCharacterOnly) {
  EXPECT_TRUE(is_cjk("中"));
  EXPECT_TRUE(is_cjk("中a"));
  EXPECT_FALSE(is_cjk("a中"));
  EXPECT_FALSE(is_cjk(""));
  EXPECT_FALSE(is_cjk("，"));
}

TEST(PunctSummary, FixedOrderAndTotals) {
  EXPECT_EQ(punct_counts_summary({}), "");
  EXPECT_EQ(punct_total({}), 0);
  const PunctCounts counts = counts_of({{"colon", 2}, {"comma", 1}});
  EXPECT_EQ(punct_counts_summary(counts), "半角逗号→全角逗号 ×1；半角冒号→全角冒号 ×2");
  EXPECT_EQ(punct_counts_summary(counts_of({{"parenthesis", 4}, {"other", 9}})),
            "半角括号→全角括号 ×4");
  EXPECT_EQ(punct_total(counts_of({{"parenthesis", 4}, {"other", 9}})), 13);
  EXPECT_EQ(punct_counts_summary(counts_of({{"exclaim", 1}, {"question", 1}, {"semicolon", 3}})),
            "半角分号→全角分号 ×3；半角问号→全角问号 ×1；半角感叹号→全角感叹号 ×1");
}

constexpr std::string_view kParagraphHead =
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
constexpr std::string_view kParagraphTail = "</w:body></w:document>";

XmlDocument paragraph(std::string_view body) {
  return parse_xml(std::string(kParagraphHead) + std::string(body) + std::string(kParagraphTail));
}

TEST(ReplacePunctInParagraph, TextNodesAtAnyDepth) {
  XmlDocument doc =
      paragraph(R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>中文,</w:t></w:r>)"
                R"(<w:hyperlink><w:r><w:t xml:space="preserve">链接(中) </w:t></w:r></w:hyperlink>)"
                R"(<w:r><w:delText>删除,</w:delText><w:instrText>域:代码</w:instrText></w:r>)"
                R"(<w:r><w:t>好:</w:t></w:r></w:p>)");
  const pugi::xml_node p = first_descendant(doc.root(), WR + "p");
  const PunctCounts counts = replace_punct_in_paragraph(p);
  EXPECT_EQ(dump(counts), R"({"comma": 1, "parenthesis": 2, "colon": 1})");
  EXPECT_XML_EQ(
      R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>中文，</w:t></w:r>)"
      R"(<w:hyperlink><w:r><w:t xml:space="preserve">链接（中） </w:t></w:r></w:hyperlink>)"
      R"(<w:r><w:delText>删除,</w:delText><w:instrText>域:代码</w:instrText></w:r>)"
      R"(<w:r><w:t>好：</w:t></w:r></w:p>)",
      p);
}

// Word and LibreOffice start a run where the script changes: the comma
// after Chinese text opens a text node of its own, the brackets of a pair
// lie in two. The paragraph reads as one text and is changed as one.
TEST(ReplacePunctInParagraph, TheParagraphIsJudgedAsItReads) {
  XmlDocument doc = paragraph(
      "<w:p><w:r><w:t>中文</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>,后文(</w:t></w:r>"
      "<w:r><w:t>中)</w:t></w:r><w:r><w:t/></w:r><w:r><w:t>a,b(c</w:t></w:r>"
      "<w:r><w:t>)</w:t></w:r></w:p>");
  const pugi::xml_node p = first_descendant(doc.root(), WR + "p");
  EXPECT_EQ(dump(replace_punct_in_paragraph(p)), R"({"comma": 1, "parenthesis": 2})");
  EXPECT_XML_EQ(
      "<w:p><w:r><w:t>中文</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>，后文（</w:t></w:r>"
      "<w:r><w:t>中）</w:t></w:r><w:r><w:t/></w:r><w:r><w:t>a,b(c</w:t></w:r>"
      "<w:r><w:t>)</w:t></w:r></w:p>",
      p);
  // A second pass changes nothing.
  EXPECT_TRUE(replace_punct_in_paragraph(p).empty());
}

// The text read once for the tests and the replacement is the text of the
// paragraph before it, and after it once replaced, one storage serving
// paragraph after paragraph.
TEST(ReplacePunctInParagraph, TextReadOnceFollowsTheReplacement) {
  struct Case {
    const char* body;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"<w:p><w:r><w:t>中文</w:t></w:r><w:r><w:t>,后(</w:t></w:r><w:r><w:t>文)</w:t></w:r></w:p>",
       "中文,后(文)", "中文，后（文）"},
      {"<w:p><w:r><w:t>a,b</w:t></w:r><w:hyperlink><w:r><w:t>中:</w:t></w:r></w:hyperlink>"
       "<w:r><w:t>尾</w:t></w:r></w:p>",
       "a,b中:尾", "a,b中：尾"},
      {"<w:p><w:r><w:t>无标点</w:t></w:r></w:p>", "无标点", "无标点"},
      {"<w:p/>", "", ""},
      // Brackets left open by one paragraph pair with none of the next.
      {"<w:p><w:r><w:t>a(b(中</w:t></w:r></w:p>", "a(b(中", "a(b(中"},
      {"<w:p><w:r><w:t>x中)中)</w:t></w:r></w:p>", "x中)中)", "x中)中)"},
      {"<w:p><w:r><w:t>长段落,中文(</w:t></w:r><w:r><w:t>中)尾</w:t></w:r></w:p>",
       "长段落,中文(中)尾", "长段落，中文（中）尾"},
      {"<w:p><w:r><w:t>中</w:t></w:r><w:r><w:t>?</w:t></w:r></w:p>", "中?", "中？"},
  };
  ParagraphText read;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    XmlDocument doc = paragraph(c.body);
    const pugi::xml_node p = first_descendant(doc.root(), WR + "p");
    read_paragraph_text(p, read);
    EXPECT_EQ(read.text, c.before);
    replace_punct(read);
    EXPECT_EQ(read.text, c.after);
    std::string now;
    for (pugi::xml_node t : descendants(p, WR + "t")) now += text_of(t);
    EXPECT_EQ(now, c.after);
  }
}

}  // namespace
}  // namespace dvn::thesis
