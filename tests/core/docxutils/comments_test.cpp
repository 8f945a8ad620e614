#include "dvn/core/docxutils/comments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/profile/categories.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::docxutils {
namespace {

using base::Json;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;

// The Python form of a value on one line: key order, integers against
// decimals ("3" against "3.0") and nulls all show.
std::string text_of_json(const Json& value) { return base::dump_json(value, -1); }

// --- reading the comments --------------------------------------------------

TEST(TemplateComments, TextJoinsEveryTextElementWithoutSeparators) {
  // Paragraphs, runs, a hyperlink, a table and an insertion all give their
  // text, with nothing between them; tabs, breaks and deleted text give
  // nothing; white space at both ends goes, the ideographic space included.
  const std::string comment =
      "<w:comment w:id=\"7\" w:author=\"\">"
      "<w:p><w:r><w:t xml:space=\"preserve\">\u3000 正文：宋体</w:t></w:r></w:p>"
      "<w:p><w:r><w:tab/><w:t>小四</w:t><w:br/></w:r>"
      "<w:hyperlink><w:r><w:t>，</w:t></w:r></w:hyperlink>"
      "<w:del><w:r><w:delText>删去</w:delText></w:r></w:del>"
      "<w:ins><w:r><w:t>两端</w:t></w:r></w:ins><w:r><w:t/></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>对齐 </w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "</w:comment>";
  TempDir dir;
  const auto path = DocxBuilder().comments(comment).write(dir / "t.docx");
  const std::vector<CommentRecord> list = comments(path);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], (CommentRecord{"7", "", "正文：宋体小四，两端对齐"}));
}

TEST(TemplateComments, MissingAttributesAndForeignElements) {
  const std::string part =
      "<w:comment><w:p><w:r><w:t>一</w:t></w:r></w:p></w:comment>"
      "<x:comment xmlns:x=\"urn:other\" w:id=\"9\"><w:p><w:r><w:t>二</w:t></w:r></w:p>"
      "</x:comment>"
      "<w:p><w:r><w:t>三</w:t></w:r></w:p>"
      "<w:comment w:id=\"0x1\" w:author=\"甲\"/>";
  TempDir dir;
  const auto path = DocxBuilder().comments(part).write(dir / "t.docx");
  const std::vector<CommentRecord> list = comments(path);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(text_of_json(list[0].to_json()), R"({"id": null, "author": "", "text": "一"})");
  EXPECT_EQ(text_of_json(list[1].to_json()), R"({"id": "0x1", "author": "甲", "text": ""})");
}

TEST(TemplateComments, ReadByNamespaceNotByPrefix) {
  TempDir dir;
  const auto path =
      DocxBuilder()
          .comments_part("<c:comments xmlns:c=\"" + std::string(W) +
                         "\"><c:comment c:id=\"3\" c:author=\"乙\"><c:p><c:r><c:t>目录：黑体</c:t>"
                         "</c:r></c:p></c:comment></c:comments>")
          .write(dir / "t.docx");
  EXPECT_EQ(comments(path), (std::vector<CommentRecord>{{"3", "乙", "目录：黑体"}}));
}

TEST(TemplateComments, FailuresReachTheCaller) {
  TempDir dir;
  EXPECT_THROW(comments(dir / "missing.docx"), ZipError);
  const auto not_zip = dvn::testing::write_bytes(dir / "x.docx", "plain text");
  EXPECT_THROW(comments(not_zip), ZipError);
  const auto broken = DocxBuilder().comments_part("<w:comments").write(dir / "b.docx");
  EXPECT_THROW(comments(broken), XmlError);
  const auto latin1 =
      DocxBuilder()
          .comments_part("<w:comments xmlns:w=\"" + std::string(W) + "\">\xE9</w:comments>")
          .write(dir / "l.docx");
  EXPECT_THROW(comments(latin1), XmlError);
}

// --- the paragraph a comment marks ---------------------------------------------

TEST(CommentAnchors, EachCommentMarksOneParagraph) {
  const auto start = [](int id) {
    return "<w:commentRangeStart w:id=\"" + std::to_string(id) + "\"/>";
  };
  const auto end = [](int id) {
    return "<w:commentRangeEnd w:id=\"" + std::to_string(id) + "\"/>";
  };
  const auto reference = [](int id) {
    return "<w:r><w:commentReference w:id=\"" + std::to_string(id) + "\"/></w:r>";
  };
  const auto text = [](std::string_view t) {
    return "<w:r><w:t>" + std::string(t) + "</w:t></w:r>";
  };
  // Paragraphs 0 to 7, the text box's own paragraph 4 inside paragraph 3.
  const std::string body =
      // 0: a range within its paragraph.
      "<w:p>" + start(0) + text("第1章 绪论") + end(0) + reference(0) + "</w:p>" +
      // A range begun between paragraphs marks the next one (1).
      start(1) + "<w:p>" + text("摘要") + end(1) + reference(1) + "</w:p>" +
      // 2: a range begun after the last text of its paragraph and ended in
      // the next one marks the next one (3); a point comment with only its
      // reference marks its paragraph (2).
      "<w:p>" + text("参考文献") + reference(2) + start(3) + "</w:p>" + "<w:p>" + text("[1] 张三") +
      end(3) + reference(3) +
      // 4: a text box's own paragraph.
      "<w:r><w:txbxContent><w:p>" + start(4) + text("框") + end(4) + reference(4) +
      "</w:p></w:txbxContent></w:r></w:p>" +
      // 5: a range that begins and ends after the text stays in its
      // paragraph; the second start of an id does not count.
      "<w:p>" + text("附录") + start(5) + end(5) + reference(5) + "</w:p>" + "<w:p>" + start(5) +
      text("致谢") + "</w:p>" +
      // A range after the last paragraph marks none; its reference
      // paragraph (6) then counts.
      "<w:p>" + text("结束") + reference(6) + "</w:p>" + start(6);
  const XmlDocument doc = parse_xml(dvn::testing::document_xml(body));
  const std::vector<pugi::xml_node> paras = descendants(doc.root(), WR + "p");
  ASSERT_EQ(paras.size(), 8u);
  const CommentAnchors anchors = comment_anchors(doc.root(), paras);
  const CommentAnchors expected = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3},
                                   {"4", 4}, {"5", 5}, {"6", 7}};
  EXPECT_EQ(anchors, expected);
  // A paragraph outside the list marks nothing.
  EXPECT_EQ(comment_anchors(doc.root(), {}), CommentAnchors());
}

}  // namespace
}  // namespace dvn::docxutils
