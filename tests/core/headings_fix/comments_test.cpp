/*
 * Checks the Word comments the fix leaves in a thesis: their wording, their authors, their anchors
 * in the main part, and their removal when a thesis is fixed again. The tests build small
 * packages, open them, call strip_our_comments and apply_comments on the editable document root,
 * save, and read the parts back from disk. Change records hold node handles into that open
 * document, so paragraphs are looked up after stripping and used before the package goes away.
 * Other people's comments have to survive throughout, in one test byte for byte. The last test
 * lets LibreOffice read the result.
 */
#include "dvn/core/headings_fix/comments.hpp"

#include <gtest/gtest.h>

#include "dvn/core/thesis/page_lines.hpp"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "support/docx_builder.hpp"
#include "support/libreoffice.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"
#include "support/xml_text.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using dx::WR;

// 2024-05-06T07:08:09Z.
constexpr std::time_t kDate = 1714979289;
// The same instant as kDate in the form of a w:date attribute. The two must be changed together.
constexpr const char* kStamp = "2024-05-06T07:08:09Z";

// A supervisor's remark, written as the serialiser writes it, so that its
// bytes can be found again in a rewritten part.
const std::string kSupervisor =
    "<w:comment w:id=\"3\" w:author=\"张老师\" w:date=\"2024-03-01T10:00:00Z\" "
    "w:initials=\"Z\"><w:p w14:paraId=\"1A2B3C4D\"><w:r><w:t xml:space=\"preserve\">请补充"
    "</w:t></w:r><w:r><w:t>数据来源</w:t></w:r></w:p></w:comment>";

// Author and text go into the XML unescaped, so callers must not pass ampersands, angle brackets
// or quotes. The fixed initials X and the January date differ from what the fix writes, so such a
// comment can be told from a newly added one.
std::string comment(int id, const std::string& author, const std::string& text) {
  return "<w:comment w:id=\"" + std::to_string(id) + "\" w:author=\"" + author +
         "\" w:date=\"2024-01-01T00:00:00Z\" w:initials=\"X\"><w:p><w:r><w:t>" + text +
         "</w:t></w:r></w:p></w:comment>";
}

// A range is a pair of empty elements tied to its comment by id alone. They need not share a
// parent, which the hyperlink case in the strip test uses.
std::string start(int id) { return "<w:commentRangeStart w:id=\"" + std::to_string(id) + "\"/>"; }
std::string end(int id) { return "<w:commentRangeEnd w:id=\"" + std::to_string(id) + "\"/>"; }
// The visible mark: a run of its own holding the mark's character style and the reference. With
// the same id as start and end it completes the three anchors of one comment.
std::string reference(int id) {
  return "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:commentReference w:id=\"" +
         std::to_string(id) + "\"/></w:r>";
}

// Without a paragraph the record has nothing to anchor to, which suits margin records and tests of
// the wording. The node is a handle into a parsed document, not a copy, so that document has to
// outlive the record.
ChangeRecord record(std::string_view kind, pugi::xml_node para = {}) {
  ChangeRecord c;
  c.kind = std::string(kind);
  c.para = para;
  c.conf = 0.9;
  return c;
}

// Takes descendants of the body, not just its children, so paragraphs inside table cells count
// too. In fix_comments the third entry is such a cell paragraph.
std::vector<pugi::xml_node> paragraphs(pugi::xml_node root) {
  return dx::descendants(dx::child(root, WR + "body"), WR + "p");
}

// Leaves out the date, which the test that fixes a thesis twice checks separately.
struct CommentRow {
  std::string id, author, initials, text;
  bool operator==(const CommentRow&) const = default;
};

// Lets GoogleTest print readable rows when a comparison fails. It has to live in the namespace of
// CommentRow to be found.
std::ostream& operator<<(std::ostream& os, const CommentRow& r) {
  return os << "{" << r.id << ", " << r.author << ", " << r.initials << ", " << r.text << "}";
}

// Reads the part from the saved file, so the rows show what was written and in which order. A
// missing attribute becomes an empty string and fails the comparison instead of stopping the
// helper.
std::vector<CommentRow> comment_rows(const fs::path& package) {
  std::vector<CommentRow> out;
  const dx::XmlDocument doc = dvn::testing::read_part(package, "word/comments.xml");
  for (pugi::xml_node c : dx::children(doc.root(), WR + "comment")) {
    out.push_back({std::string(dx::attr(c, WR + "id").value_or("")),
                   std::string(dx::attr(c, WR + "author").value_or("")),
                   std::string(dx::attr(c, WR + "initials").value_or("")),
                   dvn::testing::all_text(c)});
  }
  return out;
}

// Anchor element name -> the ids it carries in the main part, in order.
std::map<std::string, std::vector<std::string>> anchors(const fs::path& package) {
  std::map<std::string, std::vector<std::string>> out;
  const dx::XmlDocument doc = dvn::testing::read_part(package, "word/document.xml");
  for (const char* name : {"commentRangeStart", "commentRangeEnd", "commentReference"}) {
    // Indexing creates the entry even if no such element exists, so a kind of anchor that is
    // absent shows up as an empty list.
    std::vector<std::string>& ids = out[name];
    for (pugi::xml_node el : dx::descendants(doc.root(), WR + name)) {
      ids.emplace_back(dx::attr(el, WR + "id").value_or(""));
    }
  }
  return out;
}

TEST(IsKeywordsLine, NeedsTheLabelItsColonAndTheKeywords) {
  // Spaces in and around the label do not matter, nor does the case of the English one. The
  // Chinese label needs the full-width colon and the English label the ASCII one; swapped, both
  // are refused. The label must open the line and something must follow the colon, so a bare label
  // with its colon does not count.
  const struct {
    const char* text;
    bool expected;
  } cases[] = {
      {"关键词：", false},
      {"关键词：深度学习；图像识别", true},
      {"  关 键 词 ： 深度学习 ", true},
      {"KEYWORDS: deep learning", true},
      {"Key words: deep learning", true},
      {"关键词:深度学习", false},
      {"Keywords：deep learning", false},
      {"keywords:", false},
      {"关键词", false},
      {"摘要：关键词：图像", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(thesis::is_keywords_line(c.text), c.expected);
  }
}

TEST(CommentTextForChange, OneTextPerKind) {
  // Fills the three text fields in the order old text, new text, new name. Rows that need a count
  // or a note build their record separately.
  auto with = [](std::string_view kind, std::string old_text, std::string new_text,
                 std::string new_name) {
    ChangeRecord c = record(kind);
    c.old_text = std::move(old_text);
    c.new_text = std::move(new_text);
    c.new_name = std::move(new_name);
    return c;
  };
  ChangeRecord punct = record(kind::PUNCTUATION);
  punct.count = 3;
  ChangeRecord noted = record(kind::SUSPECTED_CAPTION);
  noted.note = std::string("此段字号（9pt）小于正文（12pt）");
  // A note can be absent, null or an empty string. All three have to fall back to the standard
  // sentence, and only a note with text replaces it.
  ChangeRecord null_note = record(kind::SUSPECTED_CAPTION);
  null_note.note = base::Slot<std::string>::null();
  ChangeRecord empty_note = record(kind::SUSPECTED_CAPTION);
  empty_note.note = std::string();
  const std::string suspected =
      "此段紧邻表格/图片且字号较小，可能是题注或来源说明，已保留原格式，请确认";

  // For headings and images the new name is preferred and the new text stands in when it is empty:
  // with no name, Heading1 itself appears after the arrow. An empty old style is written as having
  // no style. Body and captions use a fixed sentence whatever the record holds, numbering shows
  // its new text, and an unknown or empty kind ends in the general sentence.
  const struct {
    const char* what;
    ChangeRecord c;
    std::string expected;
  } cases[] = {
      {"heading", with(kind::HEADING, "Normal", "Heading1", "标题1"),
       "标题样式：Normal → 标题1，套样式后可生成目录"},
      {"heading without old style or name", with(kind::HEADING, "", "Heading1", ""),
       "标题样式：（无样式） → Heading1，套样式后可生成目录"},
      {"heading without anything", with(kind::HEADING, "", "", ""),
       "标题样式：（无样式） → ，套样式后可生成目录"},
      {"body", with(kind::BODY, "无缩进", "字体宋体", "字体宋体"),
       "正文格式：按模板统一字体/字号/缩进/行距"},
      {"image", with(kind::IMAGE, "原始图片格式", "浮动转嵌入", "浮动转嵌入 / 居中"),
       "图片处理：浮动转嵌入 / 居中"},
      {"image without name", with(kind::IMAGE, "", "浮动转嵌入", ""), "图片处理：浮动转嵌入"},
      {"reference", with(kind::REFERENCE, "", "已清除悬挂缩进", "已清除悬挂缩进"),
       "参考文献条目：已清除悬挂缩进"},
      {"reference heading", with(kind::REFERENCE_HEADING, "", "字体黑体", ""),
       "参考文献标题：字体黑体"},
      {"numbering", with(kind::NUMBERING, "自动编号(numPr)", "自动编号「（1）」已转为正文文字", ""),
       "自动编号「（1）」已转为正文文字"},
      {"numbering without its label", record(kind::NUMBERING), "自动编号已转为正文文字"},
      {"punctuation", punct, "标点修正：半角→全角（3处）"},
      {"punctuation without count", record(kind::PUNCTUATION), "标点修正：半角→全角（0处）"},
      {"table caption", record(kind::TABLE_CAPTION), "题注格式：按模板修正"},
      {"figure caption", record(kind::FIGURE_CAPTION), "题注格式：按模板修正"},
      {"table note", record(kind::TABLE_NOTE), "题注格式：按模板修正"},
      {"figure note", record(kind::FIGURE_NOTE), "题注格式：按模板修正"},
      {"suspected caption with note", noted, "此段字号（9pt）小于正文（12pt）"},
      {"suspected caption, note null", null_note, suspected},
      {"suspected caption, note empty", empty_note, suspected},
      {"suspected caption, no note", record(kind::SUSPECTED_CAPTION), suspected},
      {"appendix", record(kind::APPENDIX_NOTE),
       "附录：已按模板修正标题格式。附录正文格式各异（数据表/图片/问卷等），软件不自动修改，"
       "请对照学校要求自行处理。"},
      {"keywords", record(kind::KEYWORDS_NOTE),
       "关键词：此行格式未自动修改。请对照学校模板核对\"关键词：\"标签的加粗设置"
       "（一般标签加粗、具体关键词内容不加粗）。"},
      {"structural title", record(kind::STRUCTURAL_TITLE), "格式修正：按模板调整"},
      {"structural", record(kind::STRUCTURAL), "格式修正：按模板调整"},
      {"unknown kind", record("something_else"), "格式修正：按模板调整"},
      {"no kind", record(""), "格式修正：按模板调整"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(comment_text_for_change(c.c), c.expected);
  }
}

TEST(IsOurCommentAuthor, TheBaseNameAloneOrFollowedByAMiddleDot) {
  // An empty base stands for the default name. The match is case-sensitive, and the name may be
  // followed by nothing or by a middle dot with any suffix, even an empty one. A digit or a space
  // after the name makes it someone else's, so such comments are not deleted. With another base
  // the default name is no longer ours.
  const struct {
    const char* author;
    const char* base;
    bool expected;
  } cases[] = {
      {"Dorvane", "", true},
      {"Dorvane·提示", "", true},
      {"Dorvane·", "", true},
      {"Dorvane2", "", false},
      {"Dorvane 提示", "", false},
      {"dorvane", "", false},
      {"张老师", "", false},
      {"", "", false},
      {"Lab·x", "Lab", true},
      {"Dorvane", "Lab", false},
      {"Dorvane·提示", "Dorvane", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.author) + " / " + c.base);
    EXPECT_EQ(is_our_comment_author(c.author, c.base), c.expected);
  }
}

// Comments by both of our authors, by "Dorvane2" and by a supervisor; ours
// are anchored as we write them, and as Word may leave them after edits (a
// range start inside a hyperlink, a reference in a run that holds text, in
// a tracked insertion, in a table cell).
TEST(StripOurComments, RemovesOursWithTheirAnchorsAndNothingElse) {
  TempDir dir;
  // Ids 0, 1 and 4 are ours, 2 and 3 are not. Comment 1 starts inside the hyperlink and ends
  // outside it, and its reference shares a bold run with text. Comments 2 and 4 overlap in the
  // table cell, so removing one must not disturb the anchors of the other.
  const std::string body =
      "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>" + start(0) +
      "<w:r><w:t>第一章 绪论</w:t></w:r>" + end(0) + reference(0) +
      "</w:p>"
      "<w:p>" +
      start(3) + "<w:hyperlink w:anchor=\"x\">" + start(1) +
      "<w:r><w:t>正文</w:t></w:r></w:hyperlink>" + end(1) + end(3) +
      "<w:r><w:rPr><w:b/></w:rPr><w:t>加粗</w:t><w:commentReference w:id=\"1\"/></w:r>" +
      reference(3) +
      "</w:p>"
      "<w:tbl><w:tr><w:tc><w:p>" +
      start(2) + start(4) + "<w:r><w:t>表内</w:t></w:r>" + end(2) + end(4) +
      "<w:ins w:id=\"90\" w:author=\"张老师\">" + reference(4) + "</w:ins>" + reference(2) +
      "</w:p></w:tc></w:tr></w:tbl>";
  const fs::path src =
      DocxBuilder()
          .body(body)
          .comments(comment(0, "Dorvane", "标题样式：Normal → 标题1，套样式后可生成目录") +
                    comment(1, "Dorvane·提示", "题注格式：按模板修正") +
                    comment(2, "Dorvane2", "另一个工具") + kSupervisor +
                    comment(4, "Dorvane", "正文格式：按模板统一字体/字号/缩进/行距"))
          .write(dir / "src.docx");
  const fs::path dst = dir / "dst.docx";
  {
    dx::Package package(src);
    // The count is of comments removed, not of anchors: ids 0, 1 and 4 make three.
    EXPECT_EQ(strip_our_comments(package, package.edit(dx::DOCUMENT_PART)->root()), 3u);
    package.save(dst);
  }

  // The two foreign comments stay in their original order. The similar name with a digit is kept
  // just like the supervisor's.
  const std::vector<CommentRow> rows = comment_rows(dst);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].author, "Dorvane2");
  EXPECT_EQ(rows[1].author, "张老师");
  // The supervisor's comment and anchors, byte for byte.
  dx::ZipReader out(dst);
  // Searches the raw part, since a comparison of parsed XML would not notice a change in how the
  // remark is written.
  EXPECT_NE(out.read("word/comments.xml")->find(kSupervisor), std::string::npos);
  const std::string document = *out.read("word/document.xml");
  for (const std::string& kept : {start(3), end(3), reference(3)}) {
    EXPECT_NE(document.find(kept), std::string::npos) << kept;
  }

  const dx::XmlDocument doc = dvn::testing::read_part(dst, "word/document.xml");
  // A run that held nothing but our reference disappears whole, while the bold run loses the
  // reference and keeps its text and formatting. The tracked insertion around reference 4 stays as
  // an empty element, because it belongs to the supervisor.
  EXPECT_XML_EQ(
      "<w:body><w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>"
      "<w:r><w:t>第一章 绪论</w:t></w:r></w:p>"
      "<w:p>" +
          start(3) + "<w:hyperlink w:anchor=\"x\"><w:r><w:t>正文</w:t></w:r></w:hyperlink>" +
          end(3) + "<w:r><w:rPr><w:b/></w:rPr><w:t>加粗</w:t></w:r>" + reference(3) +
          "</w:p>"
          "<w:tbl><w:tr><w:tc><w:p>" +
          start(2) + "<w:r><w:t>表内</w:t></w:r>" + end(2) +
          "<w:ins w:id=\"90\" w:author=\"张老师\"></w:ins>" + reference(2) +
          "</w:p></w:tc></w:tr></w:tbl></w:body>",
      dx::child(doc.root(), WR + "body"));
}

TEST(StripOurComments, LeavesAPackageWithoutOurCommentsAlone) {
  // Three ways to have nothing of ours: no comments part, comments by others, and a part that is
  // not well-formed XML. The last must not be an error here, because no comment has to be written
  // into it.
  const struct {
    const char* what;
    DocxBuilder builder;
  } cases[] = {
      {"no comments part", DocxBuilder().body("<w:p><w:r><w:t>正文</w:t></w:r></w:p>")},
      {"someone else's comments", DocxBuilder()
                                      .body("<w:p>" + start(3) + "<w:r><w:t>正文</w:t></w:r>" +
                                            end(3) + reference(3) + "</w:p>")
                                      .comments(kSupervisor + comment(4, "Dorvane2", "x"))},
      {"an unreadable comments part",
       DocxBuilder().body("<w:p><w:r><w:t>正文</w:t></w:r></w:p>").comments_part("<w:comments")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path src = c.builder.write(dir / "src.docx");
    const fs::path dst = dir / "dst.docx";
    dx::Package package(src);
    // Only margin records: nothing to anchor.
    ChangeRecord margin = record(kind::MARGIN);
    // Uses the reading view of the document, not edit, because nothing is to be changed.
    EXPECT_EQ(strip_our_comments(package, package.document().root()), 0u);
    // The braces form a span over a single record. A margin record has no paragraph, so nothing is
    // added and no comments part is created for its sake.
    EXPECT_EQ(apply_comments(package, {&margin, 1}, kDate), 0u);
    package.save(dst);
    const dx::ZipReader before(src), after(dst);
    // Equal counts rule out added or dropped entries, and the loop then compares the content of
    // each source entry by name.
    ASSERT_EQ(after.entries().size(), before.entries().size());
    for (const dx::ZipEntryInfo& e : before.entries()) {
      EXPECT_EQ(after.read(e.name), before.read(e.name)) << e.name;
    }
  }
}

TEST(ApplyComments, AnUnreadableCommentsPartFailsTheRun) {
  TempDir dir;
  // The comments part breaks off within its first tag. Unlike in the test before, there is a
  // record to write, so the part has to be read.
  const fs::path src = DocxBuilder()
                           .body("<w:p><w:r><w:t>正文</w:t></w:r></w:p>")
                           .comments_part("<w:comments")
                           .write(dir / "src.docx");
  dx::Package package(src);
  const pugi::xml_node root = package.edit(dx::DOCUMENT_PART)->root();
  const ChangeRecord body = record(kind::BODY, paragraphs(root)[0]);
  // Failing is required here: going on with a fresh part would lose the comments that could not be
  // read.
  EXPECT_THROW(apply_comments(package, {&body, 1}, kDate), dx::XmlError);
  // The error has to come before the document is touched, or it would hold references to a comment
  // that was never stored.
  EXPECT_EQ(dx::descendants(root, WR + "commentReference").size(), 0u);
}

// One fix of a thesis: our comments removed, one per record added.
std::size_t fix_comments(const fs::path& src, const fs::path& dst) {
  dx::Package package(src);
  const pugi::xml_node root = package.edit(dx::DOCUMENT_PART)->root();
  // Stripping comes first so that the earlier run's comments do not pile up. The paragraphs are
  // looked up afterwards, in the tree as it then stands.
  strip_our_comments(package, root);
  const std::vector<pugi::xml_node> ps = paragraphs(root);
  // Four records but three comments: the margin record has no paragraph and is passed over without
  // using an id.
  const std::vector<ChangeRecord> changes = {record(kind::HEADING, ps[0]), record(kind::MARGIN),
                                             record(kind::BODY, ps[1]),
                                             record(kind::TABLE_NOTE, ps[2])};
  const std::size_t added = apply_comments(package, changes, kDate);
  package.save(dst);
  return added;
}

TEST(ApplyComments, AThesisFixedTwiceCarriesOneSetOfOurComments) {
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .body("<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p><w:p>" + start(7) +
                "<w:r><w:t>正文</w:t></w:r>" + end(7) + reference(7) +
                "</w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>注：数据来源</w:t></w:r></w:p>"
                "</w:tc></w:tr></w:tbl>")
          .comments(
              "<w:comment w:id=\"7\" w:author=\"张老师\" w:date=\"2024-03-01T10:00:00Z\" "
              "w:initials=\"Z\"><w:p><w:r><w:t>请补充数据来源</w:t></w:r></w:p></w:comment>")
          .write(dir / "src.docx");
  // The record has neither old nor new text, so the sentence shows the placeholder for no style
  // and nothing after the arrow.
  const std::string heading = "标题样式：（无样式） → ，套样式后可生成目录";
  const std::string body = "正文格式：按模板统一字体/字号/缩进/行距";
  const std::string note = "题注格式：按模板修正";
  const CommentRow supervisor{"7", "张老师", "Z", "请补充数据来源"};

  ASSERT_EQ(fix_comments(src, dir / "once.docx"), 3u);
  // New comments are appended after the supervisor's, numbered from 8 because 7 is the largest id
  // present. Changes and hints have different authors: the table note is a hint and gets the name
  // with the suffix and the initials TS.
  EXPECT_EQ(comment_rows(dir / "once.docx"),
            (std::vector<CommentRow>{supervisor,
                                     {"8", "Dorvane", "DRVN", heading},
                                     {"9", "Dorvane", "DRVN", body},
                                     {"10", "Dorvane·提示", "TS", note}}));

  // Stripping leaves 7 as the largest id, yet numbering goes on at 11, above the 10 that the input
  // still held. Ids of removed comments are not given out again.
  ASSERT_EQ(fix_comments(dir / "once.docx", dir / "twice.docx"), 3u);
  // The new ids start above the largest id of the second input.
  EXPECT_EQ(comment_rows(dir / "twice.docx"),
            (std::vector<CommentRow>{supervisor,
                                     {"11", "Dorvane", "DRVN", heading},
                                     {"12", "Dorvane", "DRVN", body},
                                     {"13", "Dorvane·提示", "TS", note}}));
  using Ids = std::vector<std::string>;
  // The ids come in document order. In the second paragraph 12 opens before 7 and closes after it,
  // so our range goes round the whole paragraph and encloses the supervisor's. Our reference
  // likewise follows the existing one.
  EXPECT_EQ(anchors(dir / "twice.docx"),
            (std::map<std::string, Ids>{{"commentRangeStart", {"11", "12", "7", "13"}},
                                        {"commentRangeEnd", {"11", "7", "12", "13"}},
                                        {"commentReference", {"11", "7", "12", "13"}}}));
  const dx::XmlDocument comments = dvn::testing::read_part(dir / "twice.docx", "word/comments.xml");
  for (pugi::xml_node c : dx::children(comments.root(), WR + "comment")) {
    // Comment 7 keeps its own date, so only the new ones must carry the time passed in.
    if (dx::attr(c, WR + "id") != "7") {
      EXPECT_EQ(dx::attr(c, WR + "date"), kStamp);
    }
  }
}

// Word repairs a comment mark whose style the package does not define: the
// marks of a corrected copy name the thesis's own 「annotation reference」
// whatever its id, or one the fix adds, and a copy fixed again holds no
// second style of that name.
TEST(Fix, TheCommentMarksNameTheThesisStyleOfCommentMarks) {
  struct Case {
    const char* name;
    std::string styles;
    std::string mark_style;
  };
  // A default paragraph style and no character style, so the second case leaves the fix to add the
  // style of the marks itself.
  const std::string normal =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
      "w:val=\"Normal\"/></w:style>";
  // In the first case the style's id is ad and only its name tells what it is for. A lookup by the
  // usual id would miss it and add a duplicate.
  const std::vector<Case> cases = {
      {"the thesis's own, as Chinese Word names it",
       normal + "<w:style w:type=\"character\" w:styleId=\"ad\"><w:name w:val=\"annotation "
                "reference\"/></w:style>",
       "ad"},
      {"none in the thesis", normal, "CommentReference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src = DocxBuilder()
                             .body(
                                 "<w:p><w:r><w:t>第1章 绪论</w:t></w:r></w:p>"
                                 "<w:p><w:r><w:t>正文第一段,写得较长一些以便判断为正文。</w:t>"
                                 "</w:r></w:p>")
                             .styles(c.styles)
                             .write(dir / "src.docx");
    // The second pass reads the output of the first, so the loop fixes the thesis and then the
    // corrected copy.
    fs::path in = src;
    for (const char* out_name : {"once.docx", "twice.docx"}) {
      SCOPED_TRACE(out_name);
      const FixResult r = fix(in, dir / out_name, nullptr, true, std::nullopt, kDate);
      // The second fix changes nothing and takes the first one's comments
      // away.
      const bool first = in == src;
      EXPECT_EQ(r.style_info.comment_count > 0, first);
      const dx::XmlDocument document = dvn::testing::read_part(dir / out_name, dx::DOCUMENT_PART);
      const dx::XmlDocument styles = dvn::testing::read_part(dir / out_name, dx::STYLES_PART);
      std::size_t marks = 0;
      for (pugi::xml_node ref : dx::descendants(document.root(), WR + "commentReference")) {
        ++marks;
        // Goes from the reference up to its run and down to the run's style. If the run had no
        // properties or no style, the lookup would yield no value and the comparison would fail.
        EXPECT_EQ(
            dx::attr(dx::child(dx::child(ref.parent(), WR + "rPr"), WR + "rStyle"), WR + "val"),
            c.mark_style);
      }
      // The loop above checks nothing if there are no marks, so their presence is required after
      // the first fix and their absence after the second.
      EXPECT_EQ(marks > 0, first);
      std::vector<std::string> named;
      for (pugi::xml_node style : dx::children(styles.root(), WR + "style")) {
        if (dx::attr(dx::child(style, WR + "name"), WR + "val") == "annotation reference") {
          named.emplace_back(dx::attr(style, WR + "styleId").value_or(""));
          EXPECT_EQ(dx::attr(style, WR + "type"), "character");
        }
      }
      // Exactly one style of that name may exist, and its id is the one the marks use. After the
      // second fix the marks are gone but the style remains, still single.
      EXPECT_EQ(named, std::vector<std::string>{c.mark_style});
      in = dir / out_name;
    }
  }
}

TEST(ApplyComments, AddsAndRegistersTheCommentsPartWhenTheSourceHasNone) {
  TempDir dir;
  const fs::path src =
      DocxBuilder().body("<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p>").write(dir / "src.docx");
  const fs::path dst = dir / "dst.docx";
  {
    dx::Package package(src);
    const pugi::xml_node root = package.edit(dx::DOCUMENT_PART)->root();
    const ChangeRecord heading = record(kind::HEADING, paragraphs(root)[0]);
    EXPECT_EQ(apply_comments(package, {&heading, 1}, kDate), 1u);
    package.save(dst);
  }
  // With no earlier comments the numbering starts at 0.
  EXPECT_EQ(comment_rows(dst),
            (std::vector<CommentRow>{
                {"0", "Dorvane", "DRVN", "标题样式：（无样式） → ，套样式后可生成目录"}}));
  // A new part needs two entries to be part of the package: its content type, listed under the
  // absolute part name, and a relationship from the main document. A reader finds the comments
  // through the relationship, so the part alone would not be enough.
  const dx::XmlDocument types = dvn::testing::read_part(dst, "[Content_Types].xml");
  bool registered = false;
  for (pugi::xml_node o : dx::element_children(types.root())) {
    registered = registered || dx::attr(o, dx::QName{"", "PartName"}) == "/word/comments.xml";
  }
  EXPECT_TRUE(registered);
  const dx::XmlDocument rels = dvn::testing::read_part(dst, "word/_rels/document.xml.rels");
  bool related = false;
  for (pugi::xml_node r : dx::element_children(rels.root())) {
    // The attributes of a relationship have no namespace prefix, hence the empty namespace in the
    // name.
    related = related || dx::attr(r, dx::QName{"", "Type"}) == dx::COMMENTS_REL;
  }
  EXPECT_TRUE(related);
}

// A hint is not repeated where the paragraph already carries a comment of
// the same text by someone else; a change comment always is written, and a
// hint passed over takes no id.
TEST(ApplyComments, AHintIsNotRepeatedOnItsParagraph) {
  TempDir dir;
  const fs::path src = DocxBuilder()
                           .body("<w:p>" + start(4) + "<w:r><w:t>表1 样本</w:t></w:r>" + end(4) +
                                 reference(4) + "</w:p><w:p><w:r><w:t>图1 流程</w:t></w:r></w:p>")
                           .comments(comment(4, "张老师", "题注格式：按模板修正"))
                           .write(dir / "src.docx");
  const fs::path dst = dir / "dst.docx";
  {
    dx::Package package(src);
    const pugi::xml_node root = package.edit(dx::DOCUMENT_PART)->root();
    const std::vector<pugi::xml_node> ps = paragraphs(root);
    // The first two records have the same text as comment 4 on their paragraph. The table note is
    // a hint and is dropped, while the table caption is a change and is written. The figure note
    // is a hint with that text as well, but its own paragraph has no comment yet, so it is written
    // too: two in all.
    const std::vector<ChangeRecord> changes = {record(kind::TABLE_NOTE, ps[0]),
                                               record(kind::TABLE_CAPTION, ps[0]),
                                               record(kind::FIGURE_NOTE, ps[1])};
    EXPECT_EQ(apply_comments(package, changes, kDate), 2u);
    package.save(dst);
  }
  // The new ids are 5 and 6 without a gap, which shows that the dropped hint did not use up a
  // number.
  EXPECT_EQ(comment_rows(dst),
            (std::vector<CommentRow>{{"4", "张老师", "X", "题注格式：按模板修正"},
                                     {"5", "Dorvane", "DRVN", "题注格式：按模板修正"},
                                     {"6", "Dorvane·提示", "TS", "题注格式：按模板修正"}}));
  using Ids = std::vector<std::string>;
  EXPECT_EQ(anchors(dst)["commentReference"], (Ids{"4", "5", "6"}));
}

// Word's other reader: every text of ours and of the supervisor reaches
// LibreOffice's document.
TEST(ApplyComments, LibreOfficeShowsOurCommentsAndTheSupervisors) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .body("<w:p><w:r><w:t>第一章 绪论</w:t></w:r></w:p><w:p>" + start(3) +
                "<w:r><w:t>表1 样本</w:t></w:r>" + end(3) + reference(3) + "</w:p>")
          .comments(kSupervisor)
          .write(dir / "src.docx");
  const fs::path written = dir / "written.docx";
  {
    dx::Package package(src);
    const pugi::xml_node root = package.edit(dx::DOCUMENT_PART)->root();
    const std::vector<pugi::xml_node> ps = paragraphs(root);
    // Filled in so that the sentence has text on both sides of the arrow and can be looked up
    // whole in the converted file.
    ChangeRecord heading = record(kind::HEADING, ps[0]);
    heading.old_text = "Normal";
    heading.new_name = "标题1";
    const std::vector<ChangeRecord> changes = {heading, record(kind::TABLE_NOTE, ps[1])};
    ASSERT_EQ(apply_comments(package, changes, kDate), 2u);
    package.save(written);
  }

  dx::XmlDocument odt;
  // A fatal assertion inside the helper would return from the helper alone. This wrapper ends the
  // test as well, before the unfilled document is read.
  ASSERT_NO_FATAL_FAILURE(dvn::testing::convert_to_fodt(dir.path(), written, odt));
  const pugi::xml_node body = dx::first_descendant(odt.root(), dvn::testing::ODF_OFFICE + "text");
  ASSERT_TRUE(body);
  std::string notes;
  const std::vector<pugi::xml_node> annotations =
      dx::descendants(body, dvn::testing::ODF_OFFICE + "annotation");
  // Two comments of ours and the supervisor's one.
  EXPECT_EQ(annotations.size(), 3u);
  // The text of an annotation includes its author, so names and remarks can be searched in the
  // same string. The supervisor's remark is stored in two runs and must arrive joined.
  for (pugi::xml_node a : annotations) notes += dvn::testing::all_text(a) + "\n";
  for (const char* expected :
       {"标题样式：Normal → 标题1，套样式后可生成目录", "题注格式：按模板修正", "请补充数据来源",
        "Dorvane", "Dorvane·提示", "张老师"}) {
    EXPECT_NE(notes.find(expected), std::string::npos) << expected << " not in\n" << notes;
  }
  // The thesis text itself has to come through along with the annotations.
  EXPECT_NE(dvn::testing::all_text(body).find("第一章 绪论"), std::string::npos);
}

}  // namespace
}  // namespace dvn::headings_fix
