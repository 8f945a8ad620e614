// A small thesis for the tests of the fix run: a cover, a table of
// contents in three forms (a contents style, a PAGEREF field, typed lines
// with page numbers), two chapters with a picture and a table, a reference
// list, and comments by a supervisor and by an earlier fix.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/docx_builder.hpp"

namespace dvn::headings_fix::fixture {

inline std::string para(std::string_view text, std::string_view ppr = {}) {
  return "<w:p>" + (ppr.empty() ? std::string() : "<w:pPr>" + std::string(ppr) + "</w:pPr>") +
         "<w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>";
}

inline std::string styled(std::string_view style_id, std::string_view text) {
  return para(text, "<w:pStyle w:val=\"" + std::string(style_id) + "\"/>");
}

// A paragraph with comment `id` anchored on it.
inline std::string commented(std::string_view id, std::string_view text) {
  const std::string i(id);
  return "<w:p><w:commentRangeStart w:id=\"" + i + "\"/><w:r><w:t>" + std::string(text) +
         "</w:t></w:r><w:commentRangeEnd w:id=\"" + i +
         "\"/><w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:commentReference "
         "w:id=\"" +
         i + "\"/></w:r></w:p>";
}

// A paragraph holding only an inline picture of cx by cy EMU.
inline std::string picture_para(std::string_view id, long cx = 3000000, long cy = 2000000) {
  const std::string size = "cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"";
  return "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
         "<wp:extent " +
         size + "/><wp:docPr id=\"" + std::string(id) + "\" name=\"图片" + std::string(id) +
         "\"/><a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
         "<pic:nvPicPr><pic:cNvPr id=\"" +
         std::string(id) +
         "\" name=\"p.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip/>"
         "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
         "<a:off x=\"0\" y=\"0\"/><a:ext " +
         size +
         "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

inline std::string table(std::string_view cell) {
  return "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>" +
         para(cell) + "</w:tc></w:tr></w:tbl>";
}

// Paragraph indexes of the thesis below.
inline constexpr std::size_t kTocStyled = 2;     // 第一章 绪论 in style "toc 1"
inline constexpr std::size_t kTocTypedChap = 3;  // 第二章 方法……12, typed
inline constexpr std::size_t kTocField = 4;      // PAGEREF to a _Toc bookmark
inline constexpr std::size_t kTocTypedRef = 5;   // 参考文献……45, typed
inline constexpr std::size_t kFirstChap = 7;
inline constexpr std::size_t kSupervised = 8;  // carries the supervisor's comment
inline constexpr std::size_t kPicture = 9;
inline constexpr std::size_t kTableCell = 11;
inline constexpr std::size_t kSecondChap = 12;
inline constexpr std::size_t kRefStart = 14;

inline const std::string kSection =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" "
    "w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
    "</w:sectPr>";

inline std::string body(std::string_view section = kSection) {
  return para("某某大学本科毕业论文") +   // 0
         para("目录") +                   // 1
         styled("TOC1", "第一章 绪论") +  // 2
         para("第二章 方法……12") +        // 3
         "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGEREF "
         "_Toc1001 \\h </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
         "<w:r><w:t>1.1 研究背景</w:t></w:r></w:p>" +                            // 4
         para("参考文献……45") +                                                  // 5
         para("致谢……50") +                                                      // 6
         para("第一章 绪论") +                                                   // 7
         commented("0", "本文研究毕业论文的格式问题，并给出自动修正的方法。") +  // 8
         picture_para("1") +                                                     // 9
         para("图1 系统结构") +                                                  // 10
         table("数据") +                                                     // 11 (in the table)
         para("第二章 方法") +                                               // 12
         commented("1", "本章介绍所用的方法和数据来源，以及实验的设计。") +  // 13
         para("参考文献") +                                                  // 14
         para("[1] 张三. 论文格式研究[J]. 学报, 2020.") +                    // 15
         std::string(section);
}

// Normal "a" and a contents style, without heading styles.
inline const std::string kPlainStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "</w:style><w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/>"
    "<w:basedOn w:val=\"a\"/></w:style>";

inline const std::string kStyles =
    kPlainStyles +
    // Word's heading styles that the thesis's paragraphs name: a style is
    // known by its name, never by its id.
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>"
    "<w:basedOn w:val=\"a\"/><w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading3\"><w:name w:val=\"heading 3\"/>"
    "<w:basedOn w:val=\"a\"/><w:pPr><w:outlineLvl w:val=\"2\"/></w:pPr></w:style>";

// Comment 0 by a supervisor, comment 1 by an earlier run of the fix.
inline const std::string kComments =
    "<w:comment w:id=\"0\" w:author=\"王老师\" w:initials=\"W\"><w:p><w:r><w:t>请补充研究意义"
    "</w:t></w:r></w:p></w:comment><w:comment w:id=\"1\" w:author=\"Dorvane\" "
    "w:initials=\"DRVN\"><w:p><w:r><w:t>正文格式：按模板统一字体/字号/缩进/行距</w:t></w:r></w:p>"
    "</w:comment>";

inline std::filesystem::path write_thesis(const std::filesystem::path& path) {
  return testing::DocxBuilder().body(body()).styles(kStyles).comments(kComments).write(path);
}

}  // namespace dvn::headings_fix::fixture
