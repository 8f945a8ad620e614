// Reference lists as real theses write them, through the command line:
// breaks and tabs inside and between entries, runs that look different,
// tokens with inner full stops, and the two answers without entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ref_reformat/ref_fixtures.hpp"
#include "core/ref_reformat/word_numbered_list.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "dvn/core/ref_reformat/entries.hpp"
#include "dvn/core/ref_reformat/plan.hpp"
#include "dvn/core/ref_reformat/reformat.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"

namespace dvn::ref_reformat {
namespace {

namespace fs = std::filesystem;
using docxutils::WR;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using fixtures::run;

std::string hidden(const std::string& text) {
  return "<w:r><w:rPr><w:vanish/></w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

std::string raised(const std::string& text) {
  return "<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:t xml:space=\"preserve\">" +
         text + "</w:t></w:r>";
}

// The letters and digits of `text`, in order: what no rewrite may change.
std::string letters_and_digits(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t cp = base::decode_utf8(text, pos);
    const bool ascii_mark = cp < 0x80 && !((cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') ||
                                           (cp >= 'A' && cp <= 'Z'));
    const bool wide_mark = cp >= 0x3000 && cp <= 0x303F;
    const bool full_width_mark = cp >= 0xFF00 && cp <= 0xFF0F;
    if (!ascii_mark && !wide_mark && !full_width_mark && !base::is_space(cp)) {
      out.append(text, start, pos - start);
    }
  }
  return out;
}

// The text of a written paragraph, its tabs and breaks read as blanks.
std::string text_of(pugi::xml_node p) { return base::join(paragraph_lines(p), " "); }

struct Case {
  const char* name;
  std::string paragraph;  // the entry's w:p content, after the heading
  std::string written;    // its text in the written copy
  bool rewritten;         // whether its runs were replaced
  const char* note;       // the report's note, or ""
};

TEST(RefReformatConstructions, WhatIsWrittenAndThatNothingIsLost) {
  const std::vector<Case> cases = {
      {"a line break inside a word gap",
       run("[1] Goodfellow I, Bengio Y. Deep") + "<w:r><w:br/></w:r>" +
           run("learning[M].Cambridge: MIT Press, 2016."),
       "[1] Goodfellow I, Bengio Y. Deep learning[M]. Cambridge: MIT Press, 2016.", true, ""},
      {"a tab after the mark",
       "<w:r><w:t>[2]</w:t><w:tab/><w:t>张三. 题名[J].学报,2019.</w:t></w:r>",
       "[2] 张三. 题名[J]. 学报,2019.", true, ""},
      {"a page break blocks the rewrite",
       run("[3] 张三. 题名[J].学报,") + "<w:r><w:br w:type=\"page\"/></w:r>" + run("2019."),
       "[3] 张三. 题名[J].学报, 2019.", false, NOTE_PAGE_BREAK.data()},
      {"a hidden label", hidden("[4] ") + run("张三. 题名[J].学报,2019."),
       "[4] 张三. 题名[J].学报,2019.", false, NOTE_MIXED_LOOK.data()},
      {"a superscript label", raised("[5]") + run(" 张三. 题名[J].学报,2019."),
       "[5] 张三. 题名[J].学报,2019.", false, NOTE_MIXED_LOOK.data()},
      {"hidden text in the middle",
       run("[6] 张三. 题名") + hidden("（内部）") + run("[J].学报,2019."),
       "[6] 张三. 题名（内部）[J].学报,2019.", false, NOTE_MIXED_LOOK.data()},
      {"the run with most text gives the look",
       run("[7] ") + "<w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\"/></w:rPr><w:t>张三 , 李四. "
                     "题名[J].学报,2019.</w:t></w:r>",
       "[7] 张三, 李四. 题名[J]. 学报,2019.", true, ""},
      {"tokens with inner full stops",
       run("[8] Node.js 基金会. Node.js 与 ASP.NET 开发指南[M].U.S.A: O'Reilly , 2020."),
       "[8] Node.js 基金会. Node.js 与 ASP.NET 开发指南[M]. U.S.A: O'Reilly, 2020.", true, ""},
      {"initials before a comma",
       run("[9] Smith J., Doe K. Parsing text[C]// Proc. of ACL. IEEE , 2009: 1-9."),
       "[9] Smith J., Doe K. Parsing text[C]//Proc. of ACL. IEEE, 2009: 1-9.", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src =
        DocxBuilder()
            .body("<w:p>" + run("参考文献") + "</w:p><w:p>" + c.paragraph + "</w:p>")
            .write(dir / "论文.docx");
    const fs::path dst = dir / "重排.docx";
    const testing::EngineRun o = testing::run_engine(
        main, "ref-reformat", {base::path_utf8(src), "-o", base::path_utf8(dst)});
    ASSERT_EQ(o.status, 0) << o.err;
    const docxutils::XmlDocument before = testing::read_part(src, "word/document.xml");
    const docxutils::XmlDocument after = testing::read_part(dst, "word/document.xml");
    const pugi::xml_node old_p = docxutils::descendants(before.root(), WR + "p")[1];
    const pugi::xml_node new_p = docxutils::descendants(after.root(), WR + "p")[1];
    EXPECT_EQ(text_of(new_p), c.written);
    EXPECT_EQ(letters_and_digits(text_of(new_p)), letters_and_digits(text_of(old_p)));
    EXPECT_EQ(docxutils::descendants(new_p, WR + "t").size() == 1, c.rewritten);
    EXPECT_EQ(o.out.find(std::string("提示：") + c.note) != std::string::npos,
              std::string_view(c.note).size() > 0);
  }
}

// The look of a rewritten entry is that of the run that held most of it.
TEST(RefReformatConstructions, TheLargestRunGivesItsProperties) {
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .body("<w:p>" + run("参考文献") + "</w:p><w:p>" + run("[1] ") +
                "<w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr><w:t>张三 , 李四. 题名[J].学报,2019."
                "</w:t></w:r></w:p>")
          .write(dir / "论文.docx");
  const fs::path dst = dir / "重排.docx";
  ASSERT_EQ(
      testing::run_engine(main, "ref-reformat", {base::path_utf8(src), "-o", base::path_utf8(dst)})
          .status,
      0);
  const docxutils::XmlDocument after = testing::read_part(dst, "word/document.xml");
  const pugi::xml_node p = docxutils::descendants(after.root(), WR + "p")[1];
  const std::vector<pugi::xml_node> runs = docxutils::children(p, WR + "r");
  ASSERT_FALSE(runs.empty());
  const pugi::xml_node sz = docxutils::first_descendant(runs.front(), WR + "sz");
  EXPECT_EQ(docxutils::attr(sz, WR + "val").value_or(""), "21");
}

// Three entries in one paragraph, separated by soft line breaks: each is
// reported, none is rewritten, and the paragraph is asked to be split.
TEST(RefReformatConstructions, SeveralEntriesInOneParagraph) {
  TempDir dir;
  const std::string body =
      "<w:p>" + run("参考文献") + "</w:p><w:p>" + run("[1] 张三. 题名[J].学报,2019.") +
      "<w:r><w:br/></w:r>" + run("[2] 李四. 书名[M].北京:出版社,") + "<w:r><w:br/></w:r>" +
      run("2018.") + "<w:r><w:cr/></w:r>" + run("[3] 王五. 论文[D]. 2020.") + "</w:p>";
  const fs::path src = DocxBuilder().body(body).write(dir / "论文.docx");
  const std::vector<RefEntry> refs = fixtures::entries_of(src);
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(refs[0].raw, "张三. 题名[J].学报,2019.");
  EXPECT_EQ(refs[1].raw, "李四. 书名[M].北京:出版社, 2018.");
  EXPECT_EQ(refs[2].raw, "王五. 论文[D]. 2020.");
  for (const RefEntry& e : refs) EXPECT_EQ(e.para_index, 1u);

  const fs::path dst = dir / "重排.docx";
  const testing::EngineRun o =
      testing::run_engine(main, "ref-reformat", {base::path_utf8(src), "-o", base::path_utf8(dst)});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find(std::string(NOTE_SEVERAL_ENTRIES)), std::string::npos) << o.out;
  const docxutils::XmlDocument after = testing::read_part(dst, "word/document.xml");
  const pugi::xml_node p = docxutils::descendants(after.root(), WR + "p")[1];
  EXPECT_EQ(docxutils::descendants(p, WR + "br").size(), 2u);
  EXPECT_EQ(docxutils::descendants(p, WR + "cr").size(), 1u);
  std::vector<std::string> comments;
  const docxutils::XmlDocument comments_part = testing::read_part(dst, "word/comments.xml");
  for (const pugi::xml_node c : docxutils::descendants(comments_part.root(), WR + "comment")) {
    comments.push_back(fixtures::text_of_comment(c));
  }
  EXPECT_EQ(std::count(comments.begin(), comments.end(), std::string(SPLIT_NOTE)), 1);
}

// The two answers of a thesis without entries.
TEST(RefReformatConstructions, NoHeadingAndNoEntries) {
  struct Answer {
    const char* name;
    std::string body;
    std::string_view out;
  };
  const std::vector<Answer> cases = {
      {"no heading", "<w:p>" + run("参考文献[3]提出了一种方法。") + "</w:p>", NO_REFERENCES},
      {"a heading without entries",
       "<w:p>" + run("参考文献") + "</w:p><w:p>" + run("［1］张三. 题名[J]. 学报, 2019.") +
           "</w:p>",
       NO_ENTRIES},
  };
  for (const Answer& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src = DocxBuilder().body(c.body).write(dir / "论文.docx");
    const fs::path dst = dir / "重排.docx";
    const testing::EngineRun o = testing::run_engine(
        main, "ref-reformat", {base::path_utf8(src), "-o", base::path_utf8(dst)});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, std::string(c.out) + "\n");
    EXPECT_FALSE(fs::exists(dst));
  }
}

// What a run of the command line on a thesis that Word numbers gives.
struct NumberedRun {
  testing::EngineRun o;
  docxutils::XmlDocument before;
  docxutils::XmlDocument after;
  // The numbers that the report's entry lines show, in order.
  std::vector<std::string> shown;

  pugi::xml_node entry_before(std::size_t k) const { return entry(before, k); }
  pugi::xml_node entry_after(std::size_t k) const { return entry(after, k); }
  static pugi::xml_node entry(const docxutils::XmlDocument& doc, std::size_t k) {
    return docxutils::descendants(doc.root(), WR + "p")[testing::word_numbered::kFirstEntry + k];
  }
};

NumberedRun run_on(const testing::word_numbered::Thesis& t, const fs::path& dir) {
  const fs::path src = t.builder().write(dir / "论文.docx");
  const fs::path dst = dir / "重排.docx";
  NumberedRun r{
      testing::run_engine(main, "ref-reformat", {base::path_utf8(src), "-o", base::path_utf8(dst)}),
      testing::read_part(src, "word/document.xml"),
      {},
      {}};
  if (r.o.status != 0) return r;
  r.after = testing::read_part(dst, "word/document.xml");
  for (const std::string_view line : base::split(r.o.out, "\n")) {
    if (!line.starts_with("✅ ") && !line.starts_with("⚠ ")) continue;
    const std::string_view rest = line.substr(line.find(' ') + 1);
    r.shown.emplace_back(rest.substr(0, rest.find(" (置信度")));
  }
  return r;
}

std::string ppr_of(pugi::xml_node p) {
  return docxutils::serialize(docxutils::child(p, WR + "pPr"));
}

// A list that Word numbers, by the paragraphs' own numbering or by their
// style's: every entry is found with the number its label shows (the
// report shows it so), its text after the label is re-set and nothing of
// it is lost, its numbering stays, and no typed mark is added. An outline
// level of the entries (the style's or their own) and a text that begins
// like a closing title end no list.
TEST(RefReformatConstructions, EntriesNumberedByWord) {
  namespace wn = testing::word_numbered;
  const std::vector<std::string> entries = {
      "张三. 题名[J].学报,2019.",
      "Smith J., Doe K. Parsing text[C]// Proc. of ACL. IEEE , 2009: 1-9.",
      "结论与展望[J]. 学报, 2020.", "李四. 已合规的书[M]. 北京: 科学出版社, 2018."};
  const std::vector<std::string> written = {
      "张三. 题名[J]. 学报,2019.",
      "Smith J., Doe K. Parsing text[C]//Proc. of ACL. IEEE, 2009: 1-9.", entries[2], entries[3]};
  struct NumberedCase {
    const char* name;
    const char* level_text;
    wn::NumberedBy by;
    int start;
    std::string tail;
    std::vector<std::string> shown;
  };
  const std::vector<NumberedCase> cases = {
      {"「[%1]」 by the paragraph's own numbering",
       "[%1]",
       wn::NumberedBy::paragraph,
       1,
       "",
       {"[1]", "[2]", "[3]", "[4]"}},
      {"「%1.」 by the style's numbering, whose style has an outline level",
       "%1.",
       wn::NumberedBy::style,
       1,
       "",
       {"1.", "2.", "3.", "4."}},
      {"「[%1].」 by the paragraph's own numbering",
       "[%1].",
       wn::NumberedBy::paragraph,
       1,
       "",
       {"[1].", "[2].", "[3].", "[4]."}},
      {"「[%1]」 from 9 on, with an outline level of the entries' own",
       "[%1]",
       wn::NumberedBy::paragraph,
       9,
       "<w:outlineLvl w:val=\"0\"/>",
       {"[9]", "[10]", "[11]", "[12]"}},
  };
  for (const NumberedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const NumberedRun r =
        run_on(wn::thesis(entries, c.level_text, c.by, c.start, c.tail), dir.path());
    ASSERT_EQ(r.o.status, 0) << r.o.err;
    EXPECT_EQ(r.shown, c.shown) << r.o.out;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      SCOPED_TRACE(entries[k]);
      EXPECT_EQ(text_of(r.entry_after(k)), written[k]);
      EXPECT_EQ(letters_and_digits(text_of(r.entry_after(k))),
                letters_and_digits(text_of(r.entry_before(k))));
      EXPECT_EQ(ppr_of(r.entry_after(k)), ppr_of(r.entry_before(k)));
    }
  }
}

// Lists in other styles than GB/T 7714, numbered by Word: an APA list and
// an IEEE list with curly quotes. The re-setting parses neither, and its
// safe normalisation changes no letter, digit or token of them.
TEST(RefReformatConstructions, WordNumberedApaAndIeeeListsKeepEveryToken) {
  namespace wn = testing::word_numbered;
  const std::vector<std::vector<std::string>> lists = {
      {"Wang, L., & Chen, Y. (2021). Learning to parse tables: A survey. Journal of Data "
       "Science, 19, 101-120.",
       "Li, X.Y., Zhao, Q., & Sun, M. (2019). Graph models for text? ArXiv, abs/1901.01234.",
       "Zhou, K.Q. (2018). Node.js in practice: ASP.NET and U.S.A. examples. O'Reilly Media."},
      {"J. Wang and K. Li, “A study of neural decoders,” IEEE Trans. Inform. Theory, vol. 60, "
       "no. 3, pp. 101–115, Mar. 2014.",
       "H. Zhao, et al. “Deep codes for channels,” in Proc. IEEE Int. Conf. on Commun. (ICC), "
       "vol. 2, 2019, pp. 13-19.",
       "X.-Y. Chen and S. B. Lee, “Polar codes: A tutorial.” Cambridge, MA, USA: MIT Press, "
       "2009, pp. 1–62."},
  };
  for (const std::vector<std::string>& entries : lists) {
    SCOPED_TRACE(entries.front());
    TempDir dir;
    const NumberedRun r =
        run_on(wn::thesis(entries, "[%1]", wn::NumberedBy::paragraph), dir.path());
    ASSERT_EQ(r.o.status, 0) << r.o.err;
    EXPECT_EQ(r.shown, (std::vector<std::string>{"[1]", "[2]", "[3]"})) << r.o.out;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      SCOPED_TRACE(entries[k]);
      const std::string after = text_of(r.entry_after(k));
      EXPECT_EQ(base::split_ws(after), base::split_ws(entries[k]));
      EXPECT_EQ(ppr_of(r.entry_after(k)), ppr_of(r.entry_before(k)));
    }
  }
}

// An entry numbered by its list label, as its record carries it: its
// number is the label's, its whole text is the entry, and its new text adds
// no typed mark.
TEST(RefReformatConstructions, ANumberFromAListLabel) {
  std::vector<docxutils::ParagraphRecord> paras(4);
  paras[0].text = "参考文献";
  paras[1].text = "Smith J, Doe K. Deep learning for text[J]. Nature, 2015, 521: 436-444.";
  paras[2].text = "He K, Zhang X. “Residual” learning[C]//Proc. of CVPR. 2016: 770-778.";
  paras[3].text = "[9] 张三. 题名[J]. 学报,2019.";
  paras[1].list_label = "[1]";
  paras[2].list_label = "2.";
  const std::vector<RefEntry> refs = extract_refs(paras, {});
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(refs[0].num, "1");
  EXPECT_EQ(refs[0].label, "[1]");
  EXPECT_EQ(refs[0].raw, paras[1].text);
  EXPECT_EQ(refs[1].num, "2");
  EXPECT_EQ(refs[2].num, "9");
  EXPECT_EQ(refs[2].label, "");
  const std::vector<RefResult> results = reformat(refs);
  EXPECT_EQ(results[0].new_text, paras[1].text);
  EXPECT_EQ(results[1].new_text, paras[2].text);
  EXPECT_EQ(results[2].new_text, paras[3].text);
}

}  // namespace
}  // namespace dvn::ref_reformat
