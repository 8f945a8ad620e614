// Small theses for the tests of the diagnosis run, its report and its
// command line, written as WordprocessingML body text.
#pragma once

#include <string>
#include <string_view>

#include "support/docx_builder.hpp"

namespace dvn::format_checker::fixtures {

using dvn::testing::para;
using dvn::testing::run;

inline std::string table(std::string_view borders, std::string_view cell_text) {
  return "<w:tbl><w:tblPr><w:tblBorders>" + std::string(borders) +
         "</w:tblBorders></w:tblPr><w:tr><w:tc>" + para(cell_text) + "</w:tc><w:tc>" +
         para("合计") + "</w:tc></w:tr></w:tbl>";
}

inline std::string sect(std::string_view top, std::string_view bottom, std::string_view left,
                        std::string_view right) {
  return "<w:sectPr><w:pgMar w:top=\"" + std::string(top) + "\" w:bottom=\"" + std::string(bottom) +
         "\" w:left=\"" + std::string(left) + "\" w:right=\"" + std::string(right) +
         "\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr>";
}

inline constexpr std::string_view THREE_LINE =
    "<w:top w:val=\"single\"/><w:bottom w:val=\"single\"/><w:insideH w:val=\"single\"/>";
inline constexpr std::string_view ALL_BORDERS =
    "<w:top w:val=\"single\"/><w:left w:val=\"single\"/><w:bottom w:val=\"single\"/>"
    "<w:right w:val=\"single\"/><w:insideH w:val=\"single\"/><w:insideV w:val=\"single\"/>";

// Body text as the school wants it: 宋体 12 pt, first line indented by two
// characters, exactly 20 pt line spacing.
inline constexpr std::string_view BODY_RPR =
    "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"宋体\"/>"
    "<w:sz w:val=\"24\"/>";
inline constexpr std::string_view BODY_PPR =
    "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/><w:ind w:firstLineChars=\"200\"/>";
inline constexpr std::string_view H1_RPR =
    "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"黑体\"/>"
    "<w:sz w:val=\"32\"/>";
inline constexpr std::string_view H_PPR =
    "<w:jc w:val=\"center\"/><w:spacing w:line=\"400\" w:lineRule=\"exact\"/>";

inline std::string body_para(std::string_view text) { return para(text, "", BODY_RPR, BODY_PPR); }

// The front matter that every thesis below shares: a cover, an abstract
// with keywords, a declaration.
inline std::string front_matter() {
  return para("东澜理工大学 本科毕业论文") + para("论文题目：茶叶病害图像识别研究") +
         para("作者姓名：王五") + para("指导教师：赵六") + para("专业：计算机科学与技术") +
         para("日期：2024年5月") + para("原创性声明") +
         para("本人郑重声明：所呈交的论文是本人在导师指导下独立完成的研究成果。") + para("摘要") +
         body_para("本文研究茶叶病害的图像识别方法，构建数据集并提出改进模型。") +
         para("关键词：茶叶病害；图像识别");
}

// Faults of every generic kind: a missing chapter (第2章), a gap among the
// sections (1.3), a chapter with a custom style, four fonts and four sizes,
// body paragraphs without a first-line indent, half-width punctuation, a
// table with vertical borders and no caption, a gap and a missing year in
// the reference list, and margins that differ top against bottom.
inline std::string faulty_body() {
  std::string xml = front_matter();
  xml += para("第1章 绪论", "Heading1", H1_RPR);
  xml += para("1.1 研究背景", "Heading2");
  for (int i = 0; i < 5; ++i) {
    xml += para("茶叶是重要的经济作物,病害会降低产量。", "", BODY_RPR);
  }
  xml += para("1.2 研究现状", "Heading2");
  xml += para("已有研究使用卷积网络识别叶片病害。", "",
              "<w:rFonts w:eastAsia=\"楷体\"/><w:sz w:val=\"21\"/>");
  xml += para("1.4 本文结构", "Heading2");
  xml += para("全文共分三章。", "", "<w:rFonts w:eastAsia=\"仿宋\"/><w:sz w:val=\"28\"/>");
  xml += para("第3章 方法", "a1", "<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"30\"/>",
              "<w:jc w:val=\"left\"/>");
  xml += table(ALL_BORDERS, "样本数");
  xml += para("参考文献", "Heading1");
  xml += para("[1] 张三. 茶叶病害识别[J]. 农业工程学报, 2020, 36(1): 1-8.");
  xml += para("[3] 李四. 图像处理[M]. 北京: 科学出版社.");
  xml += sect("1440", "2880", "1800", "1800");
  return xml;
}

// Nothing to find with the full profile below; the general rules ask for
// another line spacing of the body text.
inline std::string clean_body() {
  std::string xml = front_matter();
  xml += para("第1章 绪论", "Heading1", H1_RPR, H_PPR);
  xml += para("1.1 研究背景", "Heading2");
  xml += body_para("茶叶是重要的经济作物，病害会降低产量。");
  xml += para("1.2 研究内容", "Heading2");
  xml += body_para("本文构建茶叶病害图像数据集。");
  xml += para("第2章 方法", "Heading1", H1_RPR, H_PPR);
  xml += body_para("本章介绍所用方法。");
  xml += para("参考文献", "Heading1");
  xml += para("[1] 张三. 茶叶病害识别[J]. 农业工程学报, 2020, 36(1): 1-8.");
  xml += para("[2] 李四. 图像处理[M]. 北京: 科学出版社, 2019.");
  xml += sect("1417", "1417", "1701", "1701");
  return xml;
}

// Only a finding that the user must handle: a table with vertical borders
// (which has its caption).
inline std::string manual_only_body() {
  std::string xml = front_matter();
  xml += para("第1章 绪论", "Heading1", H1_RPR, H_PPR);
  xml += body_para("实验数据见表1-1。");
  xml += para("表1-1 样本统计", "", BODY_RPR, BODY_PPR);
  xml += table(ALL_BORDERS, "样本数");
  xml += body_para("表中列出各类样本数量。");
  xml += para("参考文献", "Heading1");
  xml += para("[1] 张三. 茶叶病害识别[J]. 农业工程学报, 2020, 36(1): 1-8.");
  xml += sect("1417", "1417", "1701", "1701");
  return xml;
}

inline constexpr std::string_view STYLES =
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"a1\"><w:name w:val=\"我的标题\"/></w:style>";

// A profile of the school: heading styles with fonts, sizes and outline
// levels, level and body requirements, margins from the comments.
inline constexpr std::string_view FULL_PROFILE = R"({
  "source": "东澜理工大学模板.docx",
  "headingStyles": {
    "1": {"level": 1, "styleId": "Heading1", "name": "heading 1", "font": "黑体", "size": "32",
          "outline_level": 1, "outline_from_comment": true},
    "2": {"level": 2, "styleId": "Heading2", "name": "heading 2", "font": "黑体", "size": "28"}
  },
  "levels": {
    "1": {"zh_font": "黑体", "sz": 32, "size": "三号", "align": "center",
          "line_rule": "exact", "line_val": 20},
    "2": {},
    "3": {},
    "body": {"zh_font": "宋体", "sz": 24, "size": "小四", "indent_type": "first",
             "indent_chars": 2, "line_rule": "exact", "line_val": 20}
  },
  "page": {"top": "1417", "bottom": "1417", "left": "1701", "right": "1701"},
  "refExample": ["[1] 作者. 题名[J]. 刊名, 年, 卷(期): 页码."],
  "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3, "right_cm": 3}, "cats": {}},
  "comment_count": 21
})";

// The older form of heading styles: plain style ids.
inline constexpr std::string_view PLAIN_ID_PROFILE = R"({
  "source": "旧模板.docx",
  "headingStyles": {"1": "Heading1", "2": "Heading2", "3": "Heading3"},
  "levels": {"1": {}, "2": {}, "3": {}, "body": {}},
  "comment_count": 0
})";

}  // namespace dvn::format_checker::fixtures
