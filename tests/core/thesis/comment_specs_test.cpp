#include "dvn/core/thesis/comment_specs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::thesis {
namespace {

using base::Json;
using docxutils::CommentRecord;
using docxutils::comments;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;

// The Python form of a value on one line: key order, integers against
// decimals ("3" against "3.0") and nulls all show.
std::string text_of_json(const Json& value) { return base::dump_json(value, -1); }

// One w:comment element holding `paragraphs` as its paragraphs, one run each.
std::string comment_xml(int id, const std::vector<std::string>& paragraphs,
                        std::string_view author = "教务处") {
  std::string xml = "<w:comment w:id=\"" + std::to_string(id) + "\" w:author=\"" +
                    std::string(author) + "\" w:initials=\"JW\">";
  for (const std::string& p : paragraphs) xml += "<w:p><w:r><w:t>" + p + "</w:t></w:r></w:p>";
  return xml + "</w:comment>";
}

// A paragraph of body text with comment `id` anchored on it.
std::string anchored(int id, std::string_view text) {
  const std::string n = std::to_string(id);
  return "<w:p><w:commentRangeStart w:id=\"" + n + "\"/><w:r><w:t>" + std::string(text) +
         "</w:t></w:r><w:commentRangeEnd w:id=\"" + n + "\"/><w:r><w:commentReference w:id=\"" + n +
         "\"/></w:r></w:p>";
}

std::vector<CommentRecord> records(const std::vector<std::string>& texts) {
  std::vector<CommentRecord> out;
  for (const std::string& t : texts) out.push_back(CommentRecord{std::nullopt, "", t});
  return out;
}

// --- a template's comments --------------------------------------------------

// A school template whose rules stand in comments on its sample text: the
// headings, the body, the abstract, the keywords, the reference list, the
// captions and the margins.
TEST(TemplateComments, ReadAndGatherTheRequirementsOfATemplate) {
  const std::vector<std::pair<std::string, std::string>> anchors = {
      {"第1章 绪论", "一级标题：黑体三号，加粗，居中"},
      {"1.1 研究背景", "二级标题：黑体四号"},
      {"本文研究……", "正文：宋体小四，首行缩进2字符"},
      {"摘要", "摘要：宋体小四，两端对齐"},
      {"关键词：格式；检查", "关键词：黑体小四"},
      {"参考文献", "黑体三号，加粗，居中。参考文献内容：宋体五号，两端对齐"},
      {"图1-1 流程", "图题：宋体五号，居中"},
      {"表1-1 数据", "表题：黑体五号，居中"},
      {"封面", "页边距：上2.5cm，下2.5cm，左3cm，右2.5cm"},
      {"致谢", "请在此处写明致谢对象"},
  };
  std::string body;
  std::string part;
  for (std::size_t i = 0; i < anchors.size(); ++i) {
    body += anchored(static_cast<int>(i), anchors[i].first);
    part += comment_xml(static_cast<int>(i), {anchors[i].second});
  }
  TempDir dir;
  const auto path = DocxBuilder().body(body).comments(part).write(dir / "template.docx");

  const std::vector<CommentRecord> list = comments(path);
  ASSERT_EQ(list.size(), anchors.size());
  EXPECT_EQ(
      text_of_json(list[5].to_json()),
      R"({"id": "5", "author": "教务处", "text": "黑体三号，加粗，居中。参考文献内容：宋体五号，两端对齐"})");

  EXPECT_EQ(
      text_of_json(extract_comment_specs(list).to_json()),
      R"({"cats": {)"
      R"("h1": {"zh_font": "黑体", "size": "三号", "sz": 32, "bold": true, "align": "center"}, )"
      R"("h2": {"zh_font": "黑体", "size": "四号", "sz": 28}, )"
      R"("body": {"zh_font": "宋体", "size": "小四", "sz": 24, "indent_chars": 2, "indent_type": "first"}, )"
      R"("abstract": {"zh_font": "宋体", "size": "小四", "sz": 24, "align": "both"}, )"
      R"("keywords": {"zh_font": "黑体", "size": "小四", "sz": 24}, )"
      R"("reference_heading": {"zh_font": "黑体", "size": "三号", "sz": 32, "bold": true, "align": "center"}, )"
      R"("reference": {"zh_font": "宋体", "size": "五号", "sz": 21, "align": "both"}, )"
      R"("figure": {"zh_font": "宋体", "size": "五号", "sz": 21, "align": "center"}, )"
      R"("table": {"zh_font": "黑体", "size": "五号", "sz": 21, "align": "center"}}, )"
      R"("page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": 2.5}, )"
      R"("count": 10})");
}

TEST(TemplateComments, ATemplateWithoutCommentsGivesNothing) {
  TempDir dir;
  const auto path =
      DocxBuilder().body("<w:p><w:r><w:t>正文</w:t></w:r></w:p>").write(dir / "t.docx");
  const std::vector<CommentRecord> list = comments(path);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(text_of_json(extract_comment_specs(list).to_json()),
            R"({"cats": {}, "page": null, "count": 0})");
}

// --- categories --------------------------------------------------------------

TEST(CategorizeComment, TheHeadDecidesBeforeTheWholeText) {
  const std::vector<std::pair<std::string, std::string_view>> cases = {
      // 目录 lies in the first 20 characters, 摘要 and 致谢 only after them.
      {"目录：黑体三号居中，段前24磅，段后18磅，单倍行距。目录中的摘要、致谢不加空格", "toc"},
      // With 致谢 in the head, its earlier row wins over 目录.
      {"目录：黑体三号居中，致谢不加空格", "ack"},
      // A token only after the 20th character decides in the second pass.
      {"黑体三号，加粗，居中，段前24磅，段后18磅。参考文献内容：宋体五号", "reference"},
      // A token cut by the 20th character is not in the head: 摘要 stands at
      // characters 20 and 21, 正文 (a later row) wholly inside.
      {"正文一二三四五六七八九十一二三四五六七摘要", "body"},
      {"一二三四五六七八九十一二三四五六七八九摘要", "abstract"},
      {"一二三四五六七八九十一二三四五六七八摘要", "abstract"},
      {"小节标题：宋体四号", "h3"},
      {"二级节标题：宋体四号", "h3"},
      {"一级节标题：黑体四号", "h2"},
      {"节标题：黑体四号", "h2"},
      {"章节标题：黑体三号", "h1"},
      {"图表标题：宋体五号", "figure"},
      {"表标题：宋体五号", "table"},
      {"数据来源：宋体小五", "table_note"},
      {"图片来源：宋体小五", "figure_note"},
      {"英文摘要：Times New Roman", "en_abstract"},
      {"Key words: Times New Roman", "en_keywords"},
      {"摘要标题：黑体三号", "abstract_title"},
      {"致谢标题：黑体三号", "ack_title"},
      {"附录标题：黑体三号", "appendix_title"},
      {"Appendices: 宋体", "appendix"},
      {"论文题目：二号黑体", "title"},
      {"结论标题：黑体三号", "conclusion"},
      {"脚注：小五", "footnote"},
      {"页边距：上2.5cm", "page"},
      {"__REF_HEADING__ 黑体", "reference_heading"},
      // Tokens match case-sensitively.
      {"references: Times New Roman", "misc"},
      {"宋体小四，两端对齐，大纲级别正文文本", "body"},
      {"请按学校要求排版", "misc"},
      {"", "misc"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(categorize_comment(text), expected) << text;
  }
  EXPECT_EQ(categorize_comment(std::nullopt), "misc");
  // Bytes that are no UTF-8 are no failure.
  EXPECT_EQ(categorize_comment(std::string_view("\xE6\xAD\xA3\xFF正文", 10)), "body");
}

TEST(CategoryKeys, EveryTableRowNamesAKnownCategory) {
  for (const CommentCat& row : COMMENT_CATS) {
    EXPECT_TRUE(profile::is_category_key(row.key) || row.key == profile::category::PAGE) << row.key;
  }
}

// --- splitting a reference comment -------------------------------------------

TEST(SplitReferenceComment, Cases) {
  struct Case {
    std::string text;
    std::optional<std::string> heading;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"黑体三号，加粗，居中。参考文献内容：宋体五号，两端对齐", "黑体三号，加粗，居中",
       "宋体五号，两端对齐"},
      // 「参考文献标题：」 is no separator; the list word joins the match.
      {"参考文献标题：黑体三号。参考文献内容：宋体五号", "参考文献标题：黑体三号", "宋体五号"},
      {"参考文献：宋体五号，两端对齐", std::nullopt, "参考文献：宋体五号，两端对齐"},
      {"参考文献内容：宋体五号", "", "宋体五号"},
      {"条目: 宋体", "", "宋体"},
      // White space around the separator word, an ASCII colon, and only the
      // eight trailing marks removed from the heading (U+3000 stays).
      {"黑体三号\u3000;. References  正文 :\t 五号 ", "黑体三号\u3000", "五号"},
      {"标题：黑体 ,；正文：宋体", "标题：黑体", "宋体"},
      {"正文宋体", std::nullopt, "正文宋体"},
      {"", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const auto [heading, content] = split_reference_comment(c.text);
    EXPECT_EQ(heading, c.heading) << c.text;
    EXPECT_EQ(content, c.content) << c.text;
  }
  EXPECT_EQ(split_reference_comment(std::nullopt),
            (std::pair<std::optional<std::string>, std::string>{std::nullopt, ""}));
}

TEST(SplitReferenceComment, FindsTheSameSeparatorAsThePattern) {
  // The split works without backtracking; the pattern is the reference.
  const base::Regex pattern(REF_SPLIT_PATTERN);
  const std::vector<std::string> texts = {
      "参考文献 内容：宋体",
      "参考文献内容 正文：宋体",
      "内容 参考文献正文：x",
      "References\t条目:x",
      "Bibliography内容x：正文：y",
      "参考资料  \u3000正文  ：",
      "引用文献内容",
      "内容内容：",
      "文献内容：参考文献正文：",
      "参考文献参考文献内容：",
      "  正文  ",
      "x条目\n\n:y",
  };
  for (const std::string& text : texts) {
    const auto m = pattern.search(text);
    const auto [heading, content] = split_reference_comment(text);
    ASSERT_EQ(m.has_value(), heading.has_value()) << text;
    if (!m) continue;
    EXPECT_EQ(content, std::string(base::strip(std::string_view(text).substr(m->end())))) << text;
    // The heading part is the text before the match less trailing marks.
    const std::string before = text.substr(0, m->start());
    ASSERT_EQ(before.substr(0, heading->size()), *heading) << text;
    for (char32_t c : base::to_u32(std::string_view(before).substr(heading->size()))) {
      EXPECT_NE(std::u32string_view(U"。.，,；; \t").find(c), std::u32string_view::npos) << text;
    }
  }
}

TEST(SplitReferenceComment, LongWhiteSpaceRunsAreNoProblem) {
  // A naive search backtracks over every position of such a run.
  const std::string blanks(200000, ' ');
  const std::string text = "黑体" + blanks + "正文" + blanks + "内容" + blanks + "：宋体";
  const auto [heading, content] = split_reference_comment(text);
  EXPECT_EQ(heading, "黑体" + blanks + "正文");
  EXPECT_EQ(content, "宋体");
  EXPECT_EQ(split_reference_comment(blanks + "正文").first, std::nullopt);
}

// --- gathering the requirements ----------------------------------------------

TEST(ExtractCommentSpecs, CommentsOfACategoryCombineAspectByAspect) {
  // Comments that mark no paragraph: of two sizes the later wins, the font
  // only the first states stays, and a first-line indent without its number
  // does not take away the number of another comment.
  const CommentSpecs specs = extract_comment_specs(records({
      "一级标题：黑体三号，首行缩进2字符",
      "正文：宋体小四",
      "一级标题：小三，首行缩进",
  }));
  EXPECT_EQ(text_of_json(specs.cats),
            R"({"h1": {"zh_font": "黑体", "size": "小三", "sz": 30, "indent_chars": 2, )"
            R"("indent_type": "first"}, "body": {"zh_font": "宋体", "size": "小四", "sz": 24}})");
  EXPECT_EQ(specs.count, 3);
  ASSERT_EQ(specs.disputes.size(), 1u);
  EXPECT_EQ(text_of_json(specs.disputes[0].to_json()),
            R"({"category": "h1", "aspect": "size", "rule": "nearest", )"
            R"("taken": {"size": "小三", "sz": 30}, "comments": [)"
            R"({"id": null, "text": "一级标题：黑体三号，首行缩进2字符", "paragraph": null, )"
            R"("value": {"size": "三号", "sz": 32}, "taken": false}, )"
            R"({"id": null, "text": "一级标题：小三，首行缩进", "paragraph": null, )"
            R"("value": {"size": "小三", "sz": 30}, "taken": true}]})");
  // Without a number anywhere, the rule stands without one.
  EXPECT_EQ(text_of_json(extract_comment_specs(records({"一级标题：首行缩进"})).cats),
            R"({"h1": {"indent_chars": null, "indent_type": "first"}})");
}

TEST(ExtractCommentSpecs, ASpacingInTheOtherUnitIsTheSameAspect) {
  // Lines and points of one side are one value: the one taken stands where
  // the category's comments first state that side.
  const CommentSpecs specs = extract_comment_specs(records({
      "一级标题：段前0.5行，段后1行",
      "一级标题：段前12磅",
      "正文：段前6磅，段后6磅",
      "正文：段后0行",
  }));
  EXPECT_EQ(text_of_json(specs.cats), R"({"h1": {"before_pt": 12, "after_lines": 1}, )"
                                      R"("body": {"before_pt": 6, "after_lines": 0}})");
  ASSERT_EQ(specs.disputes.size(), 2u);
  EXPECT_EQ(specs.disputes[0].aspect, "before");
  EXPECT_EQ(specs.disputes[1].category, "body");
  EXPECT_EQ(specs.disputes[1].aspect, "after");
  // Sizes that name one size agree: 小四 and 12pt.
  EXPECT_TRUE(extract_comment_specs(records({"正文：小四", "正文：12pt"})).disputes.empty());
}

TEST(ExtractCommentSpecs, ACommentStatesTheRequirementOfTheParagraphItMarks) {
  const std::string prose = "本文研究学位论文的格式检查与修正方法，并给出实现与实验结果。";
  const std::string body =
      anchored(0, "摘要") + anchored(1, prose) + anchored(2, "第1章 绪论") + anchored(3, prose) +

      anchored(4, "参考文献") + "<w:p><w:r><w:t>[1] 张三. 论文[J]. 2020.</w:t></w:r></w:p>";
  const docxutils::XmlDocument doc = docxutils::parse_xml(dvn::testing::document_xml(body));
  const docxutils::DocumentScan scan = docxutils::scan_document(doc.root());
  const docxutils::StyleMap styles;
  const CommentPlaces places =
      comment_places(doc.root(), scan, paragraph_roles(scan, styles, Variant::common));
  ASSERT_EQ(places.by_id.size(), 5u);
  EXPECT_EQ(places.by_id.at("4").category, "reference_heading");
  EXPECT_EQ(places.first_paragraph.at("h1"), 2u);

  std::vector<CommentRecord> list;
  const auto on = [&](int id, std::string text) {
    list.push_back(CommentRecord{std::to_string(id), "", std::move(text)});
  };
  // A title's comment split at its separator: the title's and its page's.
  on(0, "摘要二字黑体三号居中；摘要正文：宋体小四");
  // On prose, a comment naming no category is its page's or the body's;
  // one naming a caption is the caption's.
  on(1, "首行缩进2字符");
  on(3, "宋体小四，首行缩进2字符");
  on(3, "图题：宋体五号，居中");
  // On a heading, whatever its words.
  on(2, "与正文区分：黑体小二号");
  // On the reference title: the title's, but a hanging indent is the
  // entries'.
  on(4, "宋体五号，悬挂缩进2字符");
  on(4, "黑体三号");
  // Marking nothing: by its words.
  list.push_back(CommentRecord{"9", "", "表题：黑体五号"});
  EXPECT_EQ(
      text_of_json(extract_comment_specs(list, places).cats),
      R"({"abstract_title": {"zh_font": "黑体", "size": "三号", "sz": 32, "align": "center"}, )"
      R"("abstract": {"zh_font": "宋体", "size": "小四", "sz": 24, "indent_chars": 2, )"
      R"("indent_type": "first"}, )"
      R"("body": {"zh_font": "宋体", "size": "小四", "sz": 24, "indent_chars": 2, )"
      R"("indent_type": "first"}, )"
      R"("figure": {"zh_font": "宋体", "size": "五号", "sz": 21, "align": "center"}, )"
      R"("h1": {"zh_font": "黑体", "size": "小二", "sz": 36}, )"
      R"("reference": {"zh_font": "宋体", "size": "五号", "sz": 21, "hanging_chars": 2.0}, )"
      R"("reference_heading": {"zh_font": "黑体", "size": "三号", "sz": 32}, )"
      R"("table": {"zh_font": "黑体", "size": "五号", "sz": 21}})");

  // Chapter lines close together are read as prose, not as headings: a
  // comment on one that names no category is no body requirement.
  const docxutils::XmlDocument outline = docxutils::parse_xml(dvn::testing::document_xml(
      anchored(0, "摘要") + anchored(1, prose) + anchored(2, "第1章 绪论") +
      anchored(3, "第2章 方法") + anchored(4, "第3章 实验")));
  const docxutils::DocumentScan outline_scan = docxutils::scan_document(outline.root());
  const CommentPlaces outline_places = comment_places(
      outline.root(), outline_scan, paragraph_roles(outline_scan, styles, Variant::common));
  EXPECT_EQ(outline_places.by_id.at("3").category, "");
  EXPECT_EQ(
      text_of_json(
          extract_comment_specs({CommentRecord{"3", "", "黑体小二号，居中"}}, outline_places).cats),
      "{}");
}

TEST(ExtractCommentSpecs, ReferenceComments) {
  struct Case {
    std::string text;
    std::string cats;
  };
  const std::vector<Case> cases = {
      // A heading part and an entry part, with several requirements each.
      {"黑体三号，加粗，居中，段前24磅，段后18磅。参考文献内容：宋体五号，两端对齐，悬挂缩进2字符",
       R"({"reference_heading": {"zh_font": "黑体", "size": "三号", "sz": 32, "bold": true, )"
       R"("align": "center", "before_pt": 24, "after_pt": 18}, "reference": {"zh_font": "宋体", )"
       R"("size": "五号", "sz": 21, "align": "both", "hanging_chars": 2.0}})"},
      // No separator: the whole text is the entry requirement.
      {"参考文献：宋体五号，两端对齐",
       R"({"reference": {"zh_font": "宋体", "size": "五号", "sz": 21, "align": "both"}})"},
      // The separator opens the comment: the whole text again.
      {"参考文献内容：宋体五号", R"({"reference": {"zh_font": "宋体", "size": "五号", "sz": 21}})"},
      // A heading part whose entry part is empty gives the heading alone.
      {"黑体三号，居中。参考文献内容：",
       R"({"reference_heading": {"zh_font": "黑体", "size": "三号", "sz": 32, "align": "center"}})"},
      // A heading part that states nothing adds nothing, nor does the rest
      // then count as the whole text.
      {"见下。参考文献正文：宋体五号",
       R"({"reference": {"zh_font": "宋体", "size": "五号", "sz": 21}})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_of_json(extract_comment_specs(records({c.text})).cats), c.cats) << c.text;
  }
}

TEST(ExtractCommentSpecs, TheLastPageCommentReplacesTheMarginsWhole) {
  EXPECT_EQ(
      text_of_json(
          extract_comment_specs(records({"页边距：上2.5cm，下2.5cm", "页边距：左3cm"})).to_json()),
      R"({"cats": {}, "page": {"left_cm": 3.0}, "count": 2})");
  // Even when the later one states nothing readable.
  EXPECT_EQ(text_of_json(
                extract_comment_specs(records({"页边距：上2cm", "页边距：按学校要求"})).to_json()),
            R"({"cats": {}, "page": {}, "count": 2})");
}

TEST(ExtractCommentSpecs, CommentsThatStateNothingAreCountedOnly) {
  const CommentSpecs specs =
      extract_comment_specs(records({"请按学校要求排版", "正文：见模板", ""}));
  EXPECT_EQ(text_of_json(specs.to_json()), R"({"cats": {}, "page": null, "count": 3})");
}

}  // namespace
}  // namespace dvn::thesis
