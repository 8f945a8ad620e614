// A thesis whose reference list Word numbers (w:numPr with a level text
// such as 「[%1]」 or 「%1.」): the entries hold no typed number, and the
// labels that the list shows are their numbers. The tests of the
// re-setting, of the fix and of the window's road through both build it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/docxutils/list_label_cases.hpp"
#include "support/docx_builder.hpp"

namespace dvn::testing::word_numbered {

// Where the entries' numbering is stated.
enum class NumberedBy { paragraph, style };

// The list's id (w:num and w:abstractNum).
inline constexpr int kList = 31;

// The style of the entries numbered by their style: it carries the list
// and an outline level (some templates give every paragraph one), so that
// an entry in it reads as a heading unless its label is known.
inline constexpr const char* kEntryStyle = "RefItem";

// Paragraph indexes in the thesis below.
inline constexpr std::size_t kHeading = 2;     // 参考文献
inline constexpr std::size_t kFirstEntry = 3;  // the entries follow it

struct Thesis {
  std::string body;
  std::string styles;
  std::string numbering;
  std::vector<std::string> entries;  // the entries' texts, in order

  DocxBuilder builder() const {
    return DocxBuilder().body(body).styles(styles).entry("word/numbering.xml", numbering);
  }
};

// A chapter heading, a body paragraph, the reference heading, one paragraph
// per entry of `entries`, numbered by `by` with the list whose level 0 shows
// `level_text` from `start` on, then the acknowledgement title and its text.
// `tail` is put into the w:pPr of each entry after its numbering (an
// outline level, say).
inline Thesis thesis(const std::vector<std::string>& entries, const std::string& level_text,
                     NumberedBy by, int start = 1, const std::string& tail = "") {
  namespace lc = list_cases;
  Thesis t;
  t.entries = entries;
  t.numbering = numbering_xml(
      lc::abstract_num(kList, lc::lvl(0, "decimal", level_text, "", std::to_string(start))) +
      lc::num(kList, kList));
  t.styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
      "w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
      "<w:basedOn w:val=\"Normal\"/><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr></w:style>" +
      lc::para_style(kEntryStyle, "<w:basedOn w:val=\"Normal\"/><w:pPr>" + lc::num_pr(kList) +
                                      "<w:outlineLvl w:val=\"1\"/></w:pPr>");
  const auto para = [](const std::string& ppr, const std::string& text) {
    std::string escaped;
    for (const char c : text) {
      escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    }
    return "<w:p>" + (ppr.empty() ? std::string() : "<w:pPr>" + ppr + "</w:pPr>") +
           "<w:r><w:t xml:space=\"preserve\">" + escaped + "</w:t></w:r></w:p>";
  };
  const std::string heading = "<w:pStyle w:val=\"Heading1\"/>";
  t.body = para(heading, "第1章 绪论") + para("", "本文研究毕业论文的格式问题。") +
           para(heading, "参考文献");
  for (const std::string& e : entries) {
    const std::string numbering =
        by == NumberedBy::paragraph ? lc::num_pr(kList) : lc::style_ppr(kEntryStyle);
    t.body += para(numbering + tail, e);
  }
  t.body += para(heading, "致谢") + para("", "感谢导师的指导。");
  return t;
}

}  // namespace dvn::testing::word_numbered
