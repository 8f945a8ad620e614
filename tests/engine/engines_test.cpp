// The profile extraction and the diagnosis run in-process on file paths,
// with the real engines.
#include "dvn/engine/engines.hpp"
#include "dvn/base/cli.hpp"
#include "dvn/base/paths.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/ref_reformat/word_numbered_list.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/extract.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "dvn/engine/errors.hpp"
#include "dvn/engine/markdown_report.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"
#include "support/xml_text.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;

// Shared thesis text: one paragraph that names the Heading1 style and one plain paragraph without
// direct formatting. It holds no 参考文献 heading and no numbered entry, which the reference test
// relies on when it expects the engine to find no reference section.
constexpr std::string_view BODY =
    "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>第1章 绪论</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>茶叶是重要的经济作物,病害会降低产量。</w:t></w:r></w:p>";

// Gives each test its own folder with a template and a thesis already written to it, so a test may
// overwrite or delete files without touching another test's input. Tests that need a special
// document build it in the same folder.
class Engines : public ::testing::Test {
 protected:
  // Must stay the first member: members are initialised in declaration order, and the two
  // documents below are written into this folder by their own initialisers. It is also destroyed
  // last.
  TempDir dir_;
  // Carries exactly one comment, stating the body font. A profile built from it therefore takes
  // the path for templates with comments, and a report based on it must give the comment count as
  // 1.
  fs::path template_ = DocxBuilder()
                           .body("<w:p><w:r><w:t>第1章 绪论</w:t></w:r></w:p>")
                           .comments(
                               "<w:comment w:id=\"0\" w:author=\"a\"><w:p><w:r><w:t>正文：宋体小四"
                               "</w:t></w:r></w:p></w:comment>")
                           .write(dir_ / "模板.docx");
  fs::path thesis_ = DocxBuilder().body(BODY).write(dir_ / "论文.docx");
  // Passed to the engine calls as their stream for messages. A successful run is judged by its
  // return value and files, while the failed extraction below also reads what was written here.
  std::ostringstream diagnostics_;
};

// The expected text comes from calling the extraction directly and dumping its JSON with one
// newline, so the wrapper may add nothing of its own to the result.
TEST_F(Engines, BuildProfileWritesAndReturnsThePrintedJson) {
  const fs::path out = dir_ / "profile.json";
  const std::string text = run_build_profile(template_, out, diagnostics_);
  EXPECT_EQ(text, format_profile::extract(template_).dump() + "\n");
  // The returned string is compared as it is, but the file with base::text_mode applied to it. The
  // two forms must be kept apart when either check changes.
  EXPECT_EQ(read_bytes(out), base::text_mode(text));
  EXPECT_EQ(run_build_profile(template_, out, diagnostics_), text);  // replaced
}

// Uses try and catch instead of EXPECT_THROW because the status and the message are checked as
// well. An exception of another type is not caught here and fails the test.
TEST_F(Engines, AFailedExtractionIsAnErrorAndWritesNothing) {
  const fs::path out = dir_ / "profile.json";
  try {
    run_build_profile(dir_ / "missing.docx", out, diagnostics_);
    // FAIL returns from the test at once, so the checks after the catch block run only when the
    // expected error was thrown.
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.status(), 1);
    EXPECT_TRUE(std::string(e.what()).starts_with("format-profile: ")) << e.what();
  }
  EXPECT_FALSE(fs::exists(out));
  // The failure has to be told twice with the same prefix: in the exception for the caller and in
  // the diagnostics stream.
  EXPECT_TRUE(diagnostics_.str().starts_with("format-profile: ")) << diagnostics_.str();
}

// Runs the command line entry point with the same thesis and profile and takes its standard output
// as the expected report, so no report text is repeated here. Each case is then run without and
// with an output file, and both calls must return that same text.
TEST_F(Engines, CheckReturnsTheReportOfTheEngine) {
  const fs::path profile = dir_ / "profile.json";
  run_build_profile(template_, profile, diagnostics_);
  struct Case {
    fs::path profile;
    std::vector<std::string> args;
  };
  // An empty profile path stands for no profile and is paired with arguments that leave out
  // --profile. The second case names the profile built above in both forms.
  const std::vector<Case> cases = {
      {{}, {base::path_utf8(thesis_)}},
      {profile, {base::path_utf8(thesis_), "--profile", base::path_utf8(profile)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const base::EngineRun direct =
        testing::run_engine(format_checker::main, "format_checker", c.args);
    ASSERT_EQ(direct.status, 0) << direct.err;
    const fs::path out_md = dir_ / "report.md";
    // Both cases use the same report name. Without this removal the second case would find the
    // first one's file, and the check that no file appears without an output path would fail.
    fs::remove(out_md);
    EXPECT_EQ(run_check(thesis_, c.profile, {}, diagnostics_), direct.out);
    EXPECT_FALSE(fs::exists(out_md));
    EXPECT_EQ(run_check(thesis_, c.profile, out_md, diagnostics_), direct.out);
    EXPECT_EQ(read_bytes(out_md), base::text_mode(direct.out));
  }
}

// The check report as the student saves it: a Word document in words, with
// no Markdown mark, attribute name, unset value or command name left in
// it, whether the rules come from a template with comments, one without
// or the general rules.
TEST_F(Engines, TheCheckReportDocumentSpeaksTheStudentsWords) {
  // The values are chosen for their readable forms. Font sizes are in half points, so 24 is 12pt
  // (小四); firstLineChars is in hundredths of a character, so 200 is 2 characters. Margins are in
  // twentieths of a point, 1440 to the inch: 1440 is 2.54cm, and 1800 is 1.25 inches or 3.175cm,
  // which the report shows as 3.17cm.
  const fs::path thesis =
      DocxBuilder()
          .body(std::string(BODY) +
                "<w:p><w:pPr><w:ind w:firstLineChars=\"200\"/></w:pPr><w:r><w:rPr>"
                "<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/></w:rPr>"
                "<w:t>病害防治需要及早发现。</w:t></w:r></w:p>"
                "<w:p><w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr><w:t>第二段没有缩进。</w:t>"
                "</w:r></w:p>"
                "<w:sectPr><w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1800\" "
                "w:right=\"1800\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
                "</w:sectPr>")
          .write(dir_ / "缩进.docx");
  // Has no comments, so its requirements must come from its formatting. The centred heading and
  // the justified body put the attribute values center and both into the template, two of the raw
  // words the report must not show. The line value 312 with the auto rule means 312/240, or 1.3
  // lines.
  const fs::path plain_template =
      DocxBuilder()
          .body(
              "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:jc w:val=\"center\"/></w:pPr>"
              "<w:r><w:t>第1章 绪论</w:t></w:r></w:p>"
              "<w:p><w:pPr><w:spacing w:line=\"312\" w:lineRule=\"auto\"/>"
              "<w:ind w:firstLineChars=\"200\"/><w:jc w:val=\"both\"/></w:pPr>"
              "<w:r><w:t>正文段落的示例文字。</w:t></w:r></w:p>")
          .write(dir_ / "无批注模板.docx");
  const fs::path with_comments = dir_ / "with_comments.json";
  const fs::path without_comments = dir_ / "without_comments.json";
  run_build_profile(template_, with_comments, diagnostics_);
  run_build_profile(plain_template, without_comments, diagnostics_);
  // The empty path is the run under the general rules; the other two are profiles with and without
  // comment rules.
  const std::vector<fs::path> profiles = {{}, with_comments, without_comments};
  for (const fs::path& profile : profiles) {
    SCOPED_TRACE(profile);
    const fs::path out = dir_ / "report.docx";
    // No output path is given, so the Markdown comes back as a string and is turned into the Word
    // document in a separate step. The checks below read that document back, not the Markdown.
    const std::string md = run_check(thesis, profile, {}, diagnostics_);
    md_to_docx(md, out);
    std::string all;
    for (const auto& p : docxutils::paragraphs(docxutils::load(out).root())) {
      SCOPED_TRACE(p.text);
      // These marks count as left over only at the start of a paragraph, since they may be
      // ordinary characters inside a sentence. The full-width ｜ between the margins is another
      // character than the | listed here.
      for (std::string_view mark : {">", "#", "---", "* ", "|"}) {
        EXPECT_FALSE(p.text.starts_with(mark));
      }
      all += p.text + "\n";
    }
    // These may not occur anywhere, so they are searched in the joined text of all paragraphs.
    // They cover Markdown marks, attribute names and values, an unset value and command names.
    for (std::string_view raw : {"**", "`", "None", "firstLineChars", "sz=", "top=", "headings-fix",
                                 "ref-reformat", "center", "both", "per-level"}) {
      EXPECT_EQ(all.find(raw), std::string::npos) << raw << " in\n" << all;
    }
    // The three positive checks show that the values were translated and not merely dropped. The
    // single indented paragraph gives the count of 1 for the 2-character indent; the count after
    // 12pt is left open.
    EXPECT_NE(all.find("小四（12pt）×"), std::string::npos) << all;
    EXPECT_NE(all.find("首行缩进 2 字符×1"), std::string::npos) << all;
    EXPECT_NE(all.find("页边距：上 2.54cm ｜ 下 2.54cm ｜ 左 3.17cm"), std::string::npos) << all;
  }
}

// A template without comments states its rules by its styles and
// paragraphs; the report never says that comments were read.
TEST_F(Engines, ATemplateWithoutCommentsIsNotSaidToHaveCommentRules) {
  const fs::path plain_template = DocxBuilder()
                                      .body(
                                          "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>"
                                          "<w:r><w:t>第1章 绪论</w:t></w:r></w:p>")
                                      .write(dir_ / "无批注模板.docx");
  const fs::path profile = dir_ / "profile.json";
  run_build_profile(plain_template, profile, diagnostics_);
  const std::string md = run_check(thesis_, profile, {}, diagnostics_);
  // Phrases that would credit the rules to comments. Each one is searched separately, so a failure
  // names the phrase that slipped in.
  for (std::string_view claim :
       {"共提取批注", "批注**中的权威规范", "以批注写明为准", "与批注不符"}) {
    EXPECT_EQ(md.find(claim), std::string::npos) << claim << " in\n" << md;
  }
  // Matches three quoted lines as one string, so their order, line breaks and the template's file
  // name all have to agree.
  EXPECT_NE(
      md.find("> \u2705 本报告为【模板驱动诊断】——依据您上传的学校模板中的样式与段落格式逐项核对\n"
              "> （模板 `无批注模板.docx` 未含批注，已读取其样式定义与段落格式作为要求）。\n"
              "> 以下\"与模板不符\"项即为需整改点；未列出的维度表示已符合模板要求。"),
      std::string::npos)
      << md;

  // With one comment the report still speaks of the comments it read.
  const fs::path commented = dir_ / "commented.json";
  // The counterpart with the fixture's template, whose one comment must be counted. It shows that
  // the missing phrases above depend on the template and are not missing from every report.
  run_build_profile(template_, commented, diagnostics_);
  EXPECT_NE(run_check(thesis_, commented, {}, diagnostics_).find("共提取批注 1 条"),
            std::string::npos);
}

// Covers three overlaps: the report over the thesis, the report over the profile, and the profile
// over its template. Throwing is not enough, because a file could be emptied before the error; the
// bytes read beforehand must still be there afterwards.
TEST_F(Engines, AnOutputThatIsAnInputIsRefused) {
  const fs::path profile = dir_ / "profile.json";
  run_build_profile(template_, profile, diagnostics_);
  const std::string thesis = read_bytes(thesis_);
  const std::string profile_text = read_bytes(profile);
  const std::string templ = read_bytes(template_);
  EXPECT_THROW(run_check(thesis_, profile, thesis_, diagnostics_), std::runtime_error);
  EXPECT_THROW(run_check(thesis_, profile, profile, diagnostics_), std::runtime_error);
  EXPECT_THROW(run_build_profile(template_, template_, diagnostics_), std::runtime_error);
  EXPECT_EQ(read_bytes(thesis_), thesis);
  EXPECT_EQ(read_bytes(profile), profile_text);
  EXPECT_EQ(read_bytes(template_), templ);
}

// Compares the wrapper with the command line on the same source, then covers a thesis without
// references and a destination equal to the source.
TEST_F(Engines, ReformatRefsReturnsTheReportAndWritesTheCopy) {
  const fs::path src =
      DocxBuilder()
          .body(std::string(BODY) +
                "<w:p><w:r><w:t>参考文献</w:t></w:r></w:p><w:p><w:r><w:t>[1] 王五 , 李四. "
                "题名[J].学报,2019.</w:t></w:r></w:p>")
          .write(dir_ / "有文献.docx");
  // The report ends with the destination path, so both runs must be given the same absolute path
  // for their outputs to be equal.
  const fs::path dst = fs::absolute(dir_ / "重排.docx");
  const base::EngineRun direct = testing::run_engine(
      ref_reformat::main, "ref-reformat", {base::path_utf8(src), "-o", base::path_utf8(dst)});
  ASSERT_EQ(direct.status, 0) << direct.err;
  // Moves the first result aside, since the second run writes to the same name and both copies are
  // needed for the comparison below.
  fs::rename(dst, dir_ / "direct.docx");

  EXPECT_EQ(run_reformat_refs(src, dst, diagnostics_), direct.out);
  EXPECT_TRUE(direct.out.ends_with("已写出重排后文档 -> " + base::path_utf8(dst) + "\n"))
      << direct.out;
  // Compares the parsed main document part of the two copies, not the bytes of the packages.
  EXPECT_TRUE(
      testing::xml_equal(testing::read_part(dir_ / "direct.docx", "word/document.xml").root(),
                         testing::read_part(dst, "word/document.xml").root()));

  // Without reference entries the engine only says so.
  fs::remove(dst);
  // The copy from the run above was removed first, so the check that follows proves that this run
  // wrote no file.
  EXPECT_EQ(run_reformat_refs(thesis_, dst, diagnostics_), "未检测到参考文献区。\n");
  EXPECT_FALSE(fs::exists(dst));

  // The copy never replaces the source.
  const std::string source = read_bytes(src);
  try {
    run_reformat_refs(src, src, diagnostics_);
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("ref-reformat: ")) << e.what();
  }
  EXPECT_EQ(read_bytes(src), source);
}

// Sets the working folder for the scope of one test.
class WorkingFolder {
 public:
  // The old folder is saved in the member initialiser, which runs before the body changes the
  // folder. The working folder belongs to the whole process, so the destructor has to put it back
  // for later tests.
  explicit WorkingFolder(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~WorkingFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// Relative names that read like the engine's own options stay file names.
TEST_F(Engines, FileNamesThatLookLikeOptionsAreFileNames) {
  // The expected report is made from the full path, which cannot be taken for an option. The
  // wrapper then gets the bare name --json inside the folder, where passing it on unchanged would
  // look like a switch.
  const fs::path named = DocxBuilder().body(BODY).write(dir_ / "--json");
  const base::EngineRun direct =
      testing::run_engine(format_checker::main, "format_checker", {base::path_utf8(named)});
  // A local object, so the old folder is restored before the fixture removes the temporary folder.
  WorkingFolder cwd(dir_.path());
  const std::string report = run_check("--json", {}, {}, diagnostics_);
  EXPECT_TRUE(report == direct.out);  // the Markdown report, not the JSON summary
  EXPECT_TRUE(report.starts_with("# ")) << report.substr(0, 80);
}

// Checks only the argument lists and labels and runs no engine, so the paths need not exist and no
// fixture is used.
TEST(FixAttempts, WithAndWithoutTheChangeReport) {
  // The engine is given each path absolute (on Windows with the drive).
  const auto given = [](std::string_view p) {
    return base::path_utf8(fs::absolute(base::utf8_path(p)).lexically_normal());
  };
  const std::string src = given("/d/论文.docx"), dst = given("/t/论文_已修正.docx"),
                    rep = given("/t/论文_修改报告.docx"), profile = given("/t/p.json");
  struct Case {
    std::string profile, report;
    bool comments;
    std::vector<std::vector<std::string>> args;
    std::vector<std::string> labels;
  };
  // With a report path there are two attempts in a fixed order: first with --report, then the same
  // arguments without it, so a fallback can still give the corrected copy. With no report path
  // only the second kind remains. An empty profile leaves out --profile, and comments set to false
  // adds --no-comments.
  const Case cases[] = {
      {profile,
       rep,
       true,
       {{"headings-fix", src, dst, "--profile", profile, "--report", rep},
        {"headings-fix", src, dst, "--profile", profile}},
       {"模板+修改报告", "模板（无修改报告）"}},
      {{}, {}, false, {{"headings-fix", src, dst, "--no-comments"}}, {"模板（无修改报告）"}},
      {{},
       rep,
       true,
       {{"headings-fix", src, dst, "--report", rep}, {"headings-fix", src, dst}},
       {"模板+修改报告", "模板（无修改报告）"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.size());
    const std::vector<Attempt> attempts =
        fix_attempts(base::utf8_path(src), base::utf8_path(dst), base::utf8_path(c.profile),
                     base::utf8_path(c.report), c.comments);
    std::vector<std::vector<std::string>> args;
    std::vector<std::string> labels;
    for (const Attempt& a : attempts) {
      args.push_back(a.args);
      labels.push_back(a.label);
    }
    EXPECT_EQ(args, c.args);
    EXPECT_EQ(labels, c.labels);
  }
}

// A package in the ZIP format begins with the bytes PK, which is enough here to show that both
// outputs are Word packages. The thesis is compared after the successful run and again after the
// refused one that names it as its own output.
TEST_F(Engines, FixWritesTheCopyAndTheReportAndLeavesTheThesis) {
  const std::string before = read_bytes(thesis_);
  const fs::path dst = dir_ / "论文_已修正.docx";
  const fs::path rep = dir_ / "论文_修改报告.docx";
  const std::string changes = run_fix_headings(thesis_, dst, {}, rep, diagnostics_);
  EXPECT_FALSE(changes.empty());
  EXPECT_TRUE(read_bytes(dst).starts_with("PK"));
  EXPECT_TRUE(read_bytes(rep).starts_with("PK"));
  EXPECT_EQ(read_bytes(thesis_), before);
  EXPECT_THROW(run_fix_headings(thesis_, thesis_, {}, {}, diagnostics_), std::runtime_error);
  EXPECT_EQ(read_bytes(thesis_), before);
}

// The window's fix step re-sets the references of the corrected copy
// (run_fix_headings, then run_reformat_refs on its output): a list that
// Word numbers comes through both with its numbering, its entries re-set
// after their labels, and no typed number is put before a label.
TEST_F(Engines, AWordNumberedListIsReSetAfterTheFixWithoutASecondNumber) {
  namespace wn = testing::word_numbered;
  // The entries hold no typed number; their labels come from the list format [%1]. The expected
  // change is one space after the type mark: [J].学报 becomes [J]. 学报, and [M].Cambridge becomes
  // [M]. Cambridge.
  const std::vector<std::string> entries = {
      "张三. 题名[J].学报,2019.", "Smith J, Doe K. Deep learning[M].Cambridge: MIT Press, 2016."};
  const std::vector<std::string> re_set = {
      "张三. 题名[J]. 学报,2019.", "Smith J, Doe K. Deep learning[M]. Cambridge: MIT Press, 2016."};
  const fs::path src =
      wn::thesis(entries, "[%1]", wn::NumberedBy::paragraph).builder().write(dir_ / "编号.docx");
  // Gives a font and size for the reference level, so the fix has something to set on the entries
  // and its change list must mention them.
  const fs::path profile = testing::write_bytes(
      dir_ / "profile.json", R"({"levels": {"reference": {"zh_font": "宋体", "sz": 21}}})");
  const fs::path fixed = dir_ / "编号_已修正.docx";
  const std::string changes = run_fix_headings(src, fixed, profile, {}, diagnostics_);
  EXPECT_NE(changes.find("参考文献条目"), std::string::npos) << changes;
  const fs::path ref = dir_ / "编号_重排.docx";
  // Takes the corrected copy as its input, not the source, so the numbering has to survive the
  // first step to be recognised in the second.
  const std::string report = run_reformat_refs(fixed, ref, diagnostics_);
  EXPECT_NE(report.find("✅ [1] (置信度"), std::string::npos) << report;
  EXPECT_NE(report.find("✅ [2] (置信度"), std::string::npos) << report;

  const docxutils::XmlDocument doc = testing::read_part(ref, "word/document.xml");
  const std::vector<pugi::xml_node> paras = docxutils::descendants(doc.root(), docxutils::WR + "p");
  for (std::size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE(entries[k]);
    // Picks the entry by its position among all paragraphs of the document, so neither step may
    // add or drop a paragraph ahead of the list.
    const pugi::xml_node p = paras[wn::kFirstEntry + k];
    // Equality of the whole text also rules out a typed [1] or [2] in front of the entry; the
    // label exists only through the numbering checked next.
    EXPECT_EQ(testing::all_text(p), re_set[k]);
    const pugi::xml_node num_id = docxutils::child(
        docxutils::child(docxutils::child(p, docxutils::WR + "pPr"), docxutils::WR + "numPr"),
        docxutils::WR + "numId");
    EXPECT_EQ(docxutils::attr(num_id, docxutils::WR + "val"), std::to_string(wn::kList));
  }
}

// The window's steps (check; fix with its report, references of the copy
// and check of the copy) take a thesis saved by WPS, whose styles have the ids
// 1 to 4, as the same thesis saved by Word: a style is known by its name.
TEST_F(Engines, AThesisSavedByWpsTakesTheStepsAsOneSavedByWord) {
  // Writes the same thesis for a given set of style ids: id[0] is the default paragraph style and
  // id[1] to id[3] are headings 1 to 3. Nothing but these ids and the file name differs between
  // two calls, so a difference in the results must come from the ids.
  const auto thesis = [&](const std::array<const char*, 4>& id, const std::string& name) {
    // A negative outline marks the default style, which gets the first-line indent. Other styles
    // are bold and based on id[0]. Outline levels count from 0, so heading 1 is passed 0 and
    // heading 3 is passed 2.
    const auto style = [&](const char* sid, const char* style_name, int outline) {
      return std::string("<w:style w:type=\"paragraph\"") +
             (outline < 0 ? " w:default=\"1\"" : "") + " w:styleId=\"" + sid +
             "\"><w:name w:val=\"" + style_name + "\"/>" +
             (outline < 0 ? std::string("<w:pPr><w:ind w:firstLineChars=\"200\"/></w:pPr>")
                          : std::string("<w:basedOn w:val=\"") + id[0] +
                                "\"/><w:pPr><w:outlineLvl w:val=\"" + std::to_string(outline) +
                                "\"/></w:pPr><w:rPr><w:b/></w:rPr>") +
             "</w:style>";
    };
    // A null style id leaves out the paragraph properties, so the default style applies. The
    // bookmark number serves as both the id and the end of the name, and must differ between
    // paragraphs.
    const auto para = [](const char* sid, const std::string& text, int bookmark) {
      const std::string mark = std::to_string(bookmark);
      return std::string("<w:p>") +
             (sid != nullptr ? std::string("<w:pPr><w:pStyle w:val=\"") + sid + "\"/></w:pPr>"
                             : std::string()) +
             "<w:bookmarkStart w:id=\"" + mark + "\" w:name=\"_Toc" + mark + "\"/><w:r><w:t>" +
             text + "</w:t></w:r><w:bookmarkEnd w:id=\"" + mark + "\"/></w:p>";
    };
    const std::string body =
        para(id[1], "第1章 绪论", 1) + para(nullptr, "茶叶是重要的经济作物，病害会降低产量。", 2) +
        para(id[2], "1.1 研究背景", 3) + para(nullptr, "已有研究使用卷积网络识别叶片病害。", 4) +
        para(id[3], "1.1.1 数据来源", 5) + para(nullptr, "数据来自实验室的采集。", 6) +
        para(id[1], "参考文献", 7) +
        para(nullptr, "[1] 张三. 茶叶病害识别研究[J]. 农业学报, 2020.", 8);
    return DocxBuilder()
        .styles(style(id[0], "Normal", -1) + style(id[1], "heading 1", 0) +
                style(id[2], "heading 2", 1) + style(id[3], "heading 3", 2))
        .body(body)
        .write(dir_ / (name + ".docx"));
  };
  // The findings the fix acts on, and the records of a change list.
  const auto automatic = [](const std::string& report) {
    const std::size_t from = report.find("（一）");
    const std::size_t to = report.find("（二）");
    std::size_t n = 0;
    for (std::size_t at = report.find("**[", from); at < to; at = report.find("**[", at + 1)) ++n;
    return n;
  };
  // Cuts out the total from 共 up to the next closing bracket, so text holding （共 5 处） would give 共
  // 5 处. Without that mark the result is empty, which the checks below reject.
  const auto records = [](const std::string& changes) {
    const std::size_t at = changes.find("共 ");
    return at == std::string::npos ? std::string()
                                   : changes.substr(at, changes.find("）", at) - at);
  };
  // What one thesis yields: automatic findings before the fix, the total of its change list, the
  // text of the corrected copy, and automatic findings still left in it.
  struct Run {
    std::size_t named = 0;
    std::string changed;
    std::string refs;
    std::size_t left = 0;
  };
  // Checks the untouched thesis first, then runs the fix step, which returns the change list and
  // the report on the copy. Output names are built from the source's stem, so the two runs can
  // share a folder without overwriting each other.
  const auto steps = [&](const fs::path& src) {
    Run r;
    r.named = automatic(check_thesis(src, {}));
    const std::string stem = src.stem().string();
    const FixStepResult fixed =
        run_fix_step(src, {},
                     {dir_ / (stem + "_已修正.docx"), dir_ / (stem + "_修改报告.docx"),
                      dir_ / (stem + "_检查报告.docx")},
                     diagnostics_);
    r.changed = records(fixed.change_list);
    EXPECT_TRUE(fixed.change_list.ends_with(REFERENCES_RESET_NOTE)) << fixed.change_list;
    r.refs = testing::all_text(
        testing::read_part(dir_ / (stem + "_已修正.docx"), "word/document.xml").root());
    r.left = automatic(fixed.check_report);
    return r;
  };
  // The Word run is the reference for the WPS run. It must itself find something and change
  // something, otherwise two runs that both did nothing would agree.
  const Run word = steps(thesis({"Normal", "Heading1", "Heading2", "Heading3"}, "word"));
  const Run wps = steps(thesis({"1", "2", "3", "4"}, "wps"));
  EXPECT_GT(word.named, 0U);
  EXPECT_EQ(wps.named, word.named);
  EXPECT_FALSE(word.changed.empty());
  EXPECT_EQ(wps.changed, word.changed);
  EXPECT_NE(wps.refs.find("[J]. 农业学报"), std::string::npos) << wps.refs;
  EXPECT_EQ(wps.refs, word.refs);
  // With findings known to exist before the fix, zero here means that the corrected copy has none
  // left of the kind the fix acts on.
  EXPECT_EQ(word.left, 0U);
  EXPECT_EQ(wps.left, 0U);
}

}  // namespace
}  // namespace dvn::engine
