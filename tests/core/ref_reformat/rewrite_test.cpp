// The re-set document that "ref-reformat -o" writes: which entries are
// rewritten, which only get a comment, what each paragraph keeps, and the
// comments with their ids.
#include "dvn/core/ref_reformat/rewrite.hpp"
#include "dvn/base/paths.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/ref_reformat/ref_fixtures.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "dvn/core/ref_reformat/report.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::ref_reformat {
namespace {

namespace fs = std::filesystem;
using docxutils::WR;
using docxutils::XmlDocument;
using dvn::testing::DocxBuilder;
using dvn::testing::read_part;
using dvn::testing::TempDir;
using dvn::testing::xml_equal;
using fixtures::comment_ids;
using fixtures::orphan_comments;
using fixtures::run;

// A hanging indent of 420 twentieths of a point, or 21 pt. The expected paragraphs repeat it, so a
// rewrite that lost the paragraph's properties would show.
const std::string PPR = "<w:pPr><w:ind w:left=\"420\" w:hanging=\"420\"/></w:pPr>";
// The reference run of comment 0, built into entry 5 and expected back unchanged. Its style id,
// CommentReference, differs from the id that new marks take, so an old mark restyled by the writer
// would be noticed.
const std::string REF_RUN_0 =
    "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:commentReference "
    "w:id=\"0\"/></w:r>";

// The entries of the reference list, one w:p each except the continued one.
const std::vector<std::string> ENTRIES = {
    // 1: plain runs, bookmarks and proofing marks: rewritten.
    "<w:p>" + PPR +
        "<w:bookmarkStart w:id=\"10\" w:name=\"_Ref1\"/><w:r w:rsidR=\"00A1\"><w:rPr><w:rFonts "
        "w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/></w:rPr><w:t xml:space=\"preserve\">[1] 王五 , "
        "李四. </w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:r><w:rPr><w:sz w:val=\"24\"/>"
        "</w:rPr><w:t>题名</w:t></w:r><w:proofErr w:type=\"spellEnd\"/><w:r><w:tab/>"
        "<w:t>[J].学报,2019.</w:t></w:r><w:bookmarkEnd w:id=\"10\"/></w:p>",
    // 2: a hyperlink.
    "<w:p>" + PPR + run("[2] 王五 , 李四. 题名[J]. 学报, 2021. ") + "<w:hyperlink r:id=\"rId9\">" +
        run("https://a.org/x") + "</w:hyperlink></w:p>",
    // 3: a footnote reference.
    "<w:p>" + PPR + run("[3] 赵六 , 钱七. 题名[J].学报,2020.") +
        "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteReference "
        "w:id=\"1\"/></w:r></w:p>",
    // 4: a citation manager's field.
    "<w:p>" + PPR +
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
        " ADDIN ZOTERO_BIBL </w:instrText></w:r><w:r><w:fldChar "
        "w:fldCharType=\"separate\"/></w:r>" +
        run("[4] 孙八 , 周九. 题名[M].北京:出版社,2018.") +
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
    // 5: the comment of an earlier fix on the whole paragraph: rewritten.
    "<w:p>" + PPR + "<w:commentRangeStart w:id=\"0\"/>" + run("[5] 吴十 , 郑一. ") +
        run("题名[J].学报,2017.") + "<w:commentRangeEnd w:id=\"0\"/>" + REF_RUN_0 + "</w:p>",
    // 6: continued in the next paragraph.
    "<w:p>" + PPR + run("[6] 王五 , 李四. 题名[J].") + "</w:p>",
    "<w:p>" + PPR + run("学报,2019.") + "</w:p>",
    // 7: not parsed, its text already normalised: the hint alone.
    "<w:p>" + PPR + run("[7] 张三 某书") +
        "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\"> 北京</w:t></w:r></w:p>",
    // 8: in form; only its number mark would change.
    "<w:p>" + PPR + run("[08] 刘一. 题名[J]. 学报,2020.") + "</w:p>",
};

// Numbered lines after the list, in an appendix.
const std::vector<std::string> APPENDIX = {
    "<w:p><w:r><w:t>附录A 调查问卷</w:t></w:r></w:p>",
    "<w:p>" + run("[1] 问卷 , 第一部分.题名[J].学报,2019.") + "</w:p>",
};

// Comments 0 to 4 of the source, each referenced in the body; 0 is an
// earlier fix's.
std::string source_comments() {
  std::string xml;
  for (int id = 0; id < 5; ++id) {
    // Comment 0 bears a different author from the other four, and also from the one that new
    // comments get.
    xml += "<w:comment w:id=\"" + std::to_string(id) + "\" w:author=\"" +
           (id == 0 ? "Dorvane" : "导师") + "\"><w:p>" + run("意见" + std::to_string(id)) +
           "</w:p></w:comment>";
  }
  return xml;
}

std::string source_body() {
  std::string body = "<w:p>" + run("第1章 绪论");
  // Starts at 1 because comment 0 has its mark inside entry 5. Together the two places give each
  // of the five source comments a reference.
  for (int id = 1; id < 5; ++id) {
    body += "<w:r><w:commentReference w:id=\"" + std::to_string(id) + "\"/></w:r>";
  }
  body += "</w:p><w:p>" + run("参考文献") + "</w:p>";
  for (const std::string& p : ENTRIES) body += p;
  // The appendix has a line that also begins with [1] and has the same loose spacing as entry 1.
  // It must be neither counted as an entry nor touched.
  for (const std::string& p : APPENDIX) body += p;
  return body;
}

// The paragraphs of the main part of `path`, after the heading (index 2):
// the entries, then the appendix.
std::vector<pugi::xml_node> list_paragraphs(const XmlDocument& document) {
  // Needs at least two paragraphs: the chapter line and the heading are skipped, so index 0 is
  // entry 1. The nodes are pugixml handles into the document, which has to outlive them.
  std::vector<pugi::xml_node> all = docxutils::descendants(document.root(), WR + "p");
  return {all.begin() + 2, all.end()};
}

// `p` without the comment marks and reference runs of the comments `ids`.
void drop_comments(pugi::xml_node p, const std::set<std::string>& ids) {
  // The node is a handle, so removals change the caller's document.
  for (pugi::xml_node c : docxutils::element_children(p)) {
    pugi::xml_node id_holder;
    if (docxutils::is(c, WR + "commentRangeStart") || docxutils::is(c, WR + "commentRangeEnd")) {
      id_holder = c;
    } else if (docxutils::is(c, WR + "r")) {
      id_holder = docxutils::child(c, WR + "commentReference");
    }
    if (!id_holder) continue;
    const std::optional<std::string_view> id = docxutils::attr(id_holder, WR + "id");
    // For a reference the whole run goes, not just the mark in it, since each new comment brings a
    // run of its own.
    if (id && ids.contains(std::string(*id))) docxutils::remove(c);
  }
}

// Gives each test a fresh source document and a destination that does not exist yet. The leading
// colons reach GoogleTest's namespace, because plain testing inside dvn means dvn::testing.
class Rewrite : public ::testing::Test {
 protected:
  // Declared first because members are initialised in order of declaration, and both paths below
  // are built from it.
  TempDir dir_;
  // Writes the source while the fixture is constructed. The expected marks of new comments use the
  // style id ad, so the writer has to take the id from this styles part instead of a fixed one.
  fs::path src_ = DocxBuilder()
                      .body(source_body())
                      .comments(source_comments())
                      // The comment mark's style under the id Chinese Word gives it.
                      .styles(
                          "<w:style w:type=\"character\" w:styleId=\"ad\">"
                          "<w:name w:val=\"Annotation Reference\"/></w:style>")
                      .write(dir_ / "论文.docx");
  fs::path dst_ = dir_ / "重排.docx";
};

TEST_F(Rewrite, RewritesPlainEntriesAndCommentsTheOthers) {
  // Read before the run, to show afterwards that the source keeps its bytes.
  const std::string source_bytes = dvn::testing::read_bytes(src_);
  const testing::EngineRun cli = testing::run_engine(
      main, "ref-reformat", {base::path_utf8(src_), "-o", base::path_utf8(dst_)});
  ASSERT_EQ(cli.status, 0) << cli.err;
  EXPECT_EQ(cli.err, "");
  EXPECT_EQ(dvn::testing::read_bytes(src_), source_bytes);

  // The report: every entry, with a note under those whose text stayed.
  const std::vector<RefResult> results = fixtures::results_of(src_);
  // Eight from eleven paragraphs: entry 6 spans two of them, and the two appendix lines belong to
  // no entry.
  ASSERT_EQ(results.size(), 8u);
  // The decision expected for each entry, in list order. Rewriting merges an entry's runs into
  // one, which the link, footnote and field of entries 2 to 4 and the paragraph break in entry 6
  // would not survive, so those get a comment instead. Entry 7 has no change to suggest, only an
  // uncertain parse to point out.
  const std::vector<EntryPlan> plans = {
      {EntryAction::rewrite, CommentReason::none},
      {EntryAction::comment, CommentReason::rich_content},
      {EntryAction::comment, CommentReason::rich_content},
      {EntryAction::comment, CommentReason::rich_content},
      {EntryAction::rewrite, CommentReason::none},
      {EntryAction::comment, CommentReason::continued},
      {EntryAction::comment, CommentReason::unchanged_hint},
      {EntryAction::keep, CommentReason::none},
  };
  EXPECT_EQ(cli.out,
            render(results, plans) + "\n\n已写出重排后文档 -> " + base::path_utf8(dst_) + "\n");
  // The check above builds its expected text with render as well, so this one spells the lines
  // out. The link's text counts as part of the entry, and the closing full stop lands after it.
  EXPECT_NE(cli.out.find("   新：[2] 王五, 李四. 题名[J]. 学报, 2021. https://a.org/x.\n"
                         "   提示：此条含超链接、域或脚注等，正文未改动，修改建议见批注\n"),
            std::string::npos)
      << cli.out;
  EXPECT_NE(cli.out.find("   提示：此条跨多段，正文未改动，修改建议见批注\n"), std::string::npos);

  // The new comments follow ids 0 to 4, in document order, by the hint
  // author; the old ones stay.
  const XmlDocument comments = read_part(dst_, "word/comments.xml");
  EXPECT_EQ(comment_ids(comments), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7",
                                                             "8", "9", "10", "11"}));
  const std::vector<pugi::xml_node> all = docxutils::children(comments.root(), WR + "comment");
  // One text per new comment: the clean note for the rewritten entries 1 and 5, a full suggested
  // text where the entry was left alone, and the bare hint for entry 7. Entry 6 shows its two
  // paragraphs joined, with a space after 题名[J]. and before 学报. Entry 8 is kept without a comment,
  // so there are seven.
  const std::vector<std::string> expected_texts = {
      std::string(CLEAN_NOTE),
      "建议按 GB/T 7714 改为：[2] 王五, 李四. 题名[J]. 学报, 2021. https://a.org/x.",
      "建议按 GB/T 7714 改为：[3] 赵六, 钱七. 题名[J]. 学报,2020.",
      "建议按 GB/T 7714 改为：[4] 孙八, 周九. 题名[M]. 北京:出版社,2018.",
      std::string(CLEAN_NOTE),
      "建议按 GB/T 7714 改为：[6] 王五, 李四. 题名[J]. 学报,2019.",
      std::string(WARN_UNCERTAIN),
  };
  for (std::size_t i = 0; i < expected_texts.size(); ++i) {
    SCOPED_TRACE(i);
    // The source's five comments take the first places, so i = 2 reads all[7], the comment on
    // entry 3.
    const pugi::xml_node c = all[5 + i];
    EXPECT_EQ(docxutils::attr(c, WR + "author"), "Dorvane·提示");
    EXPECT_EQ(docxutils::attr(c, WR + "initials"), "TS");
    EXPECT_EQ(fixtures::text_of_comment(c), expected_texts[i]);
  }
  EXPECT_EQ(fixtures::text_of_comment(all[0]), "意见0");

  const XmlDocument document = read_part(dst_, "word/document.xml");
  EXPECT_EQ(orphan_comments(document, comments), std::vector<std::string>{});
  const std::vector<pugi::xml_node> out = list_paragraphs(document);
  // Eleven paragraphs as before: none is merged, split or dropped, and the fixed indexes below are
  // valid.
  ASSERT_EQ(out.size(), ENTRIES.size() + APPENDIX.size());

  // Entry 1: one run with the first run's formatting; the marks stay.
  EXPECT_TRUE(xml_equal(
      "<w:p>" + PPR +
          "<w:commentRangeStart w:id=\"5\"/><w:bookmarkStart w:id=\"10\" w:name=\"_Ref1\"/>"
          "<w:r w:rsidR=\"00A1\"><w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/>"
          "</w:rPr><w:t>[1] 王五, 李四. 题名[J]. 学报,2019.</w:t></w:r>"
          "<w:proofErr w:type=\"spellStart\"/><w:proofErr w:type=\"spellEnd\"/>"
          "<w:bookmarkEnd w:id=\"10\"/><w:commentRangeEnd w:id=\"5\"/><w:r><w:rPr><w:rStyle "
          "w:val=\"ad\"/></w:rPr><w:commentReference w:id=\"5\"/></w:r></w:p>",
      out[0]));
  // Entry 5: the earlier comment keeps its range and its reference.
  EXPECT_TRUE(xml_equal("<w:p>" + PPR +
                            "<w:commentRangeStart w:id=\"9\"/><w:commentRangeStart w:id=\"0\"/>" +
                            "<w:r><w:t>[5] 吴十, 郑一. 题名[J]. 学报,2017.</w:t></w:r>" +
                            "<w:commentRangeEnd w:id=\"0\"/>" + REF_RUN_0 +
                            "<w:commentRangeEnd w:id=\"9\"/><w:r><w:rPr><w:rStyle "
                            "w:val=\"ad\"/></w:rPr><w:commentReference "
                            "w:id=\"9\"/></w:r></w:p>",
                        out[4]));

  // Every other paragraph is as it was, apart from its new comment.
  const std::set<std::string> new_ids = {"5", "6", "7", "8", "9", "10", "11"};
  const std::vector<std::string> source = [] {
    std::vector<std::string> v = ENTRIES;
    v.insert(v.end(), APPENDIX.begin(), APPENDIX.end());
    return v;
  }();
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Entries 1 and 5 were rewritten and are compared whole above.
    if (i == 0 || i == 4) continue;
    SCOPED_TRACE(source[i]);
    // Strips just the seven new ids, so that anything else the run put into or took out of the
    // paragraph still makes the comparison fail.
    drop_comments(out[i], new_ids);
    EXPECT_TRUE(xml_equal(source[i], out[i]));
  }
}

// Output fed back as input has to come out the same. Entries 2 to 4 and 6 still hold their old
// text after the first run, so the second finds the same suggestions to make and must not attach
// them twice.
TEST_F(Rewrite, ASecondRunOverItsOutputAddsNoComment) {
  ASSERT_EQ(testing::run_engine(main, "ref-reformat",
                                {base::path_utf8(src_), "-o", base::path_utf8(dst_)})
                .status,
            0);
  const fs::path again = dir_ / "再重排.docx";
  const testing::EngineRun cli = testing::run_engine(
      main, "ref-reformat", {base::path_utf8(dst_), "-o", base::path_utf8(again)});
  ASSERT_EQ(cli.status, 0) << cli.err;
  const XmlDocument once = read_part(dst_, "word/comments.xml");
  const XmlDocument twice = read_part(again, "word/comments.xml");
  EXPECT_EQ(comment_ids(twice), comment_ids(once));
  EXPECT_TRUE(xml_equal(read_part(dst_, "word/document.xml").root(),
                        read_part(again, "word/document.xml").root()));
}

TEST_F(Rewrite, AListInFormChangesOnlyTheMainPartsForm) {
  // Both entries are in form already; [07] shows that a leading zero in the number mark is no
  // reason to rewrite. The document has no comments part to start with, and the run must not add
  // one.
  const fs::path src = DocxBuilder()
                           .body("<w:p>" + run("参考文献") + "</w:p><w:p>" + PPR +
                                 run("[1] 刘一. 题名[J]. 学报,2020.") + "</w:p><w:p>" +
                                 run("[07] 王五, 李四. 题名[M]. 北京: 出版社, 2018.") + "</w:p>")
                           .write(dir_ / "规范.docx");
  const testing::EngineRun cli = testing::run_engine(
      main, "ref-reformat", {base::path_utf8(src), "-o", base::path_utf8(dst_)});
  ASSERT_EQ(cli.status, 0) << cli.err;
  EXPECT_EQ(cli.out.find("提示"), std::string::npos) << cli.out;

  const docxutils::ZipReader before(src);
  const docxutils::ZipReader after(dst_);
  // The counts must agree before the loop, which indexes both archives by the same i. Order, names
  // and unpacked contents are then compared part by part.
  ASSERT_EQ(after.entries().size(), before.entries().size());
  for (std::size_t i = 0; i < before.entries().size(); ++i) {
    const std::string& name = before.entries()[i].name;
    SCOPED_TRACE(name);
    EXPECT_EQ(after.entries()[i].name, name);
    // Saving may serialise the main part anew, so it is compared as XML below and not by its
    // bytes.
    if (name == "word/document.xml") continue;
    EXPECT_EQ(after.read(after.entries()[i]), before.read(before.entries()[i]));
  }
  EXPECT_FALSE(after.has("word/comments.xml"));
  EXPECT_TRUE(xml_equal(read_part(src, "word/document.xml").root(),
                        read_part(dst_, "word/document.xml").root()));
}

TEST_F(Rewrite, IdsStartAtZeroWithoutComments) {
  const fs::path src = DocxBuilder()
                           .body("<w:p>" + run("参考文献") + "</w:p><w:p>" +
                                 run("[1] 王五 , 李四. 题名[J].学报,2019.") + "</w:p><w:p>" +
                                 run("[2] 张三. 某某问题研究[D].") + "</w:p>")
                           .write(dir_ / "无批注.docx");
  ASSERT_EQ(
      testing::run_engine(main, "ref-reformat", {base::path_utf8(src), "-o", base::path_utf8(dst_)})
          .status,
      0);
  const XmlDocument comments = read_part(dst_, "word/comments.xml");
  // One comment per entry: 0 is on the rewritten entry 1, and 1 on entry 2, whose text is in form
  // but has no year.
  EXPECT_EQ(comment_ids(comments), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(fixtures::text_of_comment(docxutils::children(comments.root(), WR + "comment")[1]),
            WARN_NO_YEAR);
  EXPECT_EQ(orphan_comments(read_part(dst_, "word/document.xml"), comments),
            std::vector<std::string>{});
}

TEST_F(Rewrite, RefusesResultsOfAnotherList) {
  docxutils::Package package(src_);
  // The third field is the paragraph index. Index 3 exists, but one entry is passed with no
  // results, so the counts disagree.
  const std::vector<RefEntry> refs = {{"1", "A", 3, {}}};
  EXPECT_THROW(replace_in_docx(package, dst_, refs, {}, 0), std::invalid_argument);
  // Here the counts agree and the index is past the end, as the source body has 13 paragraphs.
  // Both refusals have to come before the destination is created.
  const std::vector<RefEntry> beyond = {{"1", "A", 999, {}}};
  EXPECT_THROW(replace_in_docx(package, dst_, beyond, reformat(beyond), 0), std::invalid_argument);
  EXPECT_FALSE(fs::exists(dst_));
}

}  // namespace
}  // namespace dvn::ref_reformat
