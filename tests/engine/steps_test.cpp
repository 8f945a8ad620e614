// The window's steps through the engines' typed entries: the profile
// extraction and the check as the command lines print them, and the fix
// step, which reads the thesis once and writes it once, and writes and
// says what the command lines write and say for the same files.
#include "dvn/engine/steps.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/ref_reformat/word_numbered_list.hpp"
#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/soft_fail.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/extract.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/engine/check_report.hpp"
#include "dvn/engine/runner.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_text.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;

constexpr std::time_t kNow = 1717171717;

std::string para(const char* style, const std::string& text) {
  return std::string("<w:p>") +
         (style != nullptr ? std::string("<w:pPr><w:pStyle w:val=\"") + style + "\"/></w:pPr>"
                           : std::string()) +
         "<w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// A thesis whose headings, body and reference list each give the fix work.
std::string thesis_body() {
  return para("Heading1", "第1章 绪论") + para(nullptr, "茶叶是重要的经济作物,病害会降低产量。") +
         para(nullptr, "1.1 研究背景") + para(nullptr, "已有研究使用卷积网络识别叶片病害。") +
         para("Heading1", "参考文献") +
         para(nullptr, "[1] 张三.茶叶病害识别研究[J].农业学报,2020,12(3):1-9.") +
         para(nullptr, "[2] Smith J, Doe K. Deep learning[M].Cambridge: MIT Press, 2016.");
}

constexpr std::string_view BODY =
    "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>第1章 绪论</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>茶叶是重要的经济作物,病害会降低产量。</w:t></w:r></w:p>";

class FixStep : public ::testing::Test {
 protected:
  TempDir dir_;
  fs::path template_ = DocxBuilder()
                           .body("<w:p><w:r><w:t>第1章 绪论</w:t></w:r></w:p>")
                           .comments(
                               "<w:comment w:id=\"0\" w:author=\"a\"><w:p><w:r><w:t>正文：宋体小四"
                               "</w:t></w:r></w:p></w:comment>")
                           .write(dir_ / "模板.docx");
  fs::path thesis_ = DocxBuilder().body(thesis_body()).write(dir_ / "论文.docx");
  fs::path log_path_ = dir_ / "fix_errors.log";
  FixErrorLog log_{[this] { return log_path_; }, [] { return std::chrono::system_clock::now(); }};
  std::ostringstream diagnostics_;

  FixStepFiles files(const fs::path& folder) const {
    return {folder / "论文_已修正.docx", folder / "论文_修改报告.docx",
            folder / "论文_检查报告.docx"};
  }
};

// The profiles the step is run with: none (the general rules) and a
// school's.
const std::vector<std::pair<const char*, const char*>> kProfiles = {
    {"general rules", nullptr},
    {"a school's profile",
     R"({"source": "学校模板.docx", "comment_count": 0,
         "levels": {"body": {"zh_font": "宋体", "sz": 24, "firstLineChars": 200},
                    "reference": {"zh_font": "宋体", "sz": 21}}})"},
};

TEST_F(FixStep, ReadsTheThesisOnceAndSaysWhatTheCommandLinesSay) {
  for (const auto& [name, json] : kProfiles) {
    SCOPED_TRACE(name);
    const fs::path profile =
        json == nullptr ? fs::path() : testing::write_bytes(dir_ / "profile.json", json);
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    const FixStepFiles out = files(folder);
    const std::string before = read_bytes(thesis_);

    // The command lines first, on the same paths: the fix with its report,
    // then the references of its copy, put in its place.
    std::vector<std::string> fix_args = {base::path_utf8(thesis_), base::path_utf8(out.copy),
                                         "--report", base::path_utf8(out.change_report)};
    if (!profile.empty()) fix_args.insert(fix_args.end(), {"--profile", base::path_utf8(profile)});
    const testing::EngineRun fixed =
        testing::run_engine(headings_fix::main, "headings-fix", fix_args);
    ASSERT_EQ(fixed.status, 0) << fixed.err;

    const std::uint64_t parses = docxutils::main_part_parses();
    const FixStepResult step = run_fix_step(thesis_, profile, out, diagnostics_, kNow, log_);
    EXPECT_EQ(docxutils::main_part_parses() - parses, 1U);

    EXPECT_EQ(step.change_list, fixed.out + std::string(REFERENCES_RESET_NOTE));
    EXPECT_TRUE(step.change_report_written);
    EXPECT_TRUE(step.check_report_written);
    EXPECT_FALSE(step.references_note) << *step.references_note;
    EXPECT_FALSE(step.check_note) << *step.check_note;
    // This thesis has no styles part: the notice that the heading styles
    // could not go in is said alike.
    std::ostringstream notices;
    base::print_notices(step.notices, notices);
    EXPECT_EQ(notices.str(), fixed.err);
    EXPECT_TRUE(read_bytes(out.change_report).starts_with("PK"));
    EXPECT_TRUE(read_bytes(out.check_report).starts_with("PK"));
    EXPECT_EQ(read_bytes(thesis_), before);

    // The references of the copy are re-set: ref-reformat finds nothing
    // more to change there.
    const std::string copy_text =
        testing::all_text(testing::read_part(out.copy, "word/document.xml").root());
    EXPECT_NE(copy_text.find("[J]. 农业学报"), std::string::npos) << copy_text;

    // The check of the tree in memory is the check of the saved copy.
    std::vector<std::string> check_args = {base::path_utf8(out.copy)};
    if (!profile.empty())
      check_args.insert(check_args.end(), {"--profile", base::path_utf8(profile)});
    const testing::EngineRun checked =
        testing::run_engine(format_checker::main, "format-checker", check_args);
    ASSERT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(step.check_report, checked.out);
  }
}

// What the fix says of itself (here a school style definition it cannot
// use) comes with the step's result, in the line headings-fix prints after
// its change list; nothing of it goes to the diagnostics stream.
TEST_F(FixStep, WhatTheFixSaysOfItselfComesWithItsResult) {
  const fs::path profile = testing::write_bytes(dir_ / "profile.json", R"({
      "source": "学校模板.docx",
      "headingStyles": {"1": {"styleId": "H1", "outline_level": "12",
          "xml": "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" w:type=\"paragraph\" w:styleId=\"H1\"><w:name w:val=\"heading 1\"/></w:style>"}}})");
  const FixStepFiles out = files(dir_.path());
  const testing::EngineRun fixed =
      testing::run_engine(headings_fix::main, "headings-fix",
                          {base::path_utf8(thesis_), base::path_utf8(dir_ / "cli.docx"),
                           "--profile", base::path_utf8(profile)});
  ASSERT_EQ(fixed.status, 0) << fixed.err;
  EXPECT_TRUE(fixed.err.starts_with("[样式定义注入跳过] H1\n")) << fixed.err;

  const FixStepResult step = run_fix_step(thesis_, profile, out, diagnostics_, kNow, log_);
  ASSERT_FALSE(step.notices.empty());
  EXPECT_EQ(step.notices[0],
            (base::Notice{base::Notice::Kind::step_skipped, "[样式定义注入跳过] H1"}));
  std::ostringstream printed;
  base::print_notices(step.notices, printed);
  EXPECT_EQ(printed.str(), fixed.err);
  EXPECT_EQ(diagnostics_.str(), "");
}

// The thesis the check step read serves the fix that follows while the
// file holds what was read; a file changed since is read anew.
TEST_F(FixStep, TheThesisTheCheckReadServesTheFix) {
  const FixStepFiles out = files(dir_.path());
  OpenedThesis read(thesis_);
  std::uint64_t parses = docxutils::main_part_parses();
  const CheckReport checked = check_thesis(read, {});
  EXPECT_EQ(checked.text, check_thesis(thesis_, {}).text);
  const FixStepResult once =
      run_fix_step(thesis_, std::move(read), {}, out, diagnostics_, kNow, log_);
  EXPECT_EQ(docxutils::main_part_parses() - parses, 2U);  // the two checks; the fix reads none
  const std::string copy = read_bytes(out.copy);

  OpenedThesis stale(thesis_);
  EXPECT_TRUE(stale.holds(thesis_));
  EXPECT_FALSE(stale.holds(dir_ / "其他.docx"));
  DocxBuilder().body(para(nullptr, "另一篇论文的正文。")).write(thesis_);
  EXPECT_FALSE(stale.holds(thesis_));
  parses = docxutils::main_part_parses();
  const FixStepResult again =
      run_fix_step(thesis_, std::move(stale), {}, out, diagnostics_, kNow, log_);
  EXPECT_EQ(docxutils::main_part_parses() - parses, 1U);
  EXPECT_NE(read_bytes(out.copy), copy);
  EXPECT_NE(again.check_report, once.check_report);
}

// A change report that cannot be written costs only that report: the
// attempt is logged, and the copy comes from the tree already corrected.
TEST_F(FixStep, AFailedChangeReportCostsOnlyTheReport) {
  FixStepFiles out = files(dir_.path());
  out.change_report = dir_ / "论文_修改报告.docx";
  fs::create_directory(out.change_report);  // a folder where the report goes
  const std::uint64_t parses = docxutils::main_part_parses();
  const FixStepResult step = run_fix_step(thesis_, {}, out, diagnostics_, kNow, log_);
  EXPECT_EQ(docxutils::main_part_parses() - parses, 1U);
  EXPECT_FALSE(step.change_report_written);
  EXPECT_TRUE(fs::is_empty(out.change_report));
  EXPECT_EQ(step.change_list.find(headings_fix::REPORT_WRITTEN_PREFIX), std::string::npos);
  EXPECT_TRUE(read_bytes(out.copy).starts_with("PK"));
  EXPECT_TRUE(step.check_report_written);
  const std::string log = read_bytes(log_path_);
  EXPECT_NE(log.find(ATTEMPT_WITH_REPORT), std::string::npos) << log;
  EXPECT_EQ(log.find(ATTEMPT_WITHOUT_REPORT), std::string::npos) << log;
  EXPECT_NE(diagnostics_.str().find("[一键修正异常·已记录到 "), std::string::npos);
}

// A thesis that cannot be fixed fails the step with the sentence of its
// cause, after both attempts were logged; nothing is written.
TEST_F(FixStep, AThesisThatCannotBeFixedFailsTheStepAndWritesNothing) {
  const fs::path broken = testing::write_bytes(dir_ / "坏.docx", "not a zip archive");
  const FixStepFiles out = files(dir_.path());
  try {
    (void)run_fix_step(broken, {}, out, diagnostics_, kNow, log_);
    FAIL() << "the step went on";
  } catch (const AttemptsFailed& e) {
    EXPECT_TRUE(e.logged());
    EXPECT_NE(base::user_error_text(e, base::path_utf8(broken)).find("不是有效的 Word 文档"),
              std::string::npos)
        << e.what();
  }
  const std::string log = read_bytes(log_path_);
  EXPECT_NE(log.find(ATTEMPT_WITH_REPORT), std::string::npos) << log;
  EXPECT_NE(log.find(ATTEMPT_WITHOUT_REPORT), std::string::npos) << log;
  for (const fs::path& p : {out.copy, out.change_report, out.check_report}) {
    EXPECT_FALSE(fs::exists(p)) << p;
  }
}

TEST_F(FixStep, AnOutputThatIsTheThesisIsRefusedBeforeAnythingIsRead) {
  FixStepFiles out = files(dir_.path());
  out.copy = thesis_;
  const std::string before = read_bytes(thesis_);
  EXPECT_THROW((void)run_fix_step(thesis_, {}, out, diagnostics_, kNow, log_), std::runtime_error);
  EXPECT_EQ(read_bytes(thesis_), before);
  EXPECT_FALSE(fs::exists(log_path_));
}

// The check step reads as format-checker does.
TEST_F(FixStep, TheCheckStepReportsAsTheCommandLine) {
  const testing::EngineRun checked =
      testing::run_engine(format_checker::main, "format-checker",
                          {base::path_utf8(fs::absolute(thesis_).lexically_normal())});
  ASSERT_EQ(checked.status, 0) << checked.err;
  const std::uint64_t parses = docxutils::main_part_parses();
  EXPECT_EQ(check_thesis(thesis_, {}).text, checked.out);
  EXPECT_EQ(docxutils::main_part_parses() - parses, 1U);
}

TEST_F(FixStep, BuildProfileWritesAndReturnsThePrintedJson) {
  const fs::path out = dir_ / "profile.json";
  const std::string text = extract_profile(template_, out);
  EXPECT_EQ(text, format_profile::extract(template_).dump() + "\n");
  EXPECT_EQ(read_bytes(out), base::text_mode(text));
  EXPECT_EQ(extract_profile(template_, out), text);  // replaced
}

TEST_F(FixStep, AFailedExtractionIsAnErrorAndWritesNothing) {
  const fs::path out = dir_ / "profile.json";
  try {
    (void)extract_profile(dir_ / "missing.docx", out);
    FAIL() << "no error";
  } catch (const base::InputError& e) {
    EXPECT_EQ(base::error_kind(e), base::ErrorKind::missing_file) << e.what();
  }
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(FixStep, CheckReturnsTheReportOfTheEngine) {
  const fs::path profile = dir_ / "profile.json";
  (void)extract_profile(template_, profile);
  struct Case {
    fs::path profile;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {{}, {base::path_utf8(thesis_)}},
      {profile, {base::path_utf8(thesis_), "--profile", base::path_utf8(profile)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const base::EngineRun direct =
        testing::run_engine(format_checker::main, "format_checker", c.args);
    ASSERT_EQ(direct.status, 0) << direct.err;
    const std::uint64_t parses = docxutils::main_part_parses();
    EXPECT_EQ(check_thesis(thesis_, c.profile).text, direct.out);
    EXPECT_EQ(docxutils::main_part_parses() - parses, 1U);
  }
}

// The check report as the student saves it: a Word document in words, with
// no Markdown mark, attribute name, unset value or command name left in
// it, whether the rules come from a template with comments, one without
// or the general rules.
TEST_F(FixStep, TheCheckReportDocumentSpeaksTheStudentsWords) {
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
  (void)extract_profile(template_, with_comments);
  (void)extract_profile(plain_template, without_comments);
  const std::vector<fs::path> profiles = {{}, with_comments, without_comments};
  for (const fs::path& profile : profiles) {
    SCOPED_TRACE(profile);
    const fs::path out = dir_ / "report.docx";
    write_check_report(check_thesis(thesis, profile).lines, out);
    std::string all;
    for (const auto& p : docxutils::paragraphs(docxutils::load(out).root())) {
      SCOPED_TRACE(p.text);
      for (std::string_view mark : {">", "#", "---", "* ", "|"}) {
        EXPECT_FALSE(p.text.starts_with(mark));
      }
      all += p.text + "\n";
    }
    for (std::string_view raw : {"**", "`", "None", "firstLineChars", "sz=", "top=", "headings-fix",
                                 "ref-reformat", "center", "both", "per-level"}) {
      EXPECT_EQ(all.find(raw), std::string::npos) << raw << " in\n" << all;
    }
    EXPECT_NE(all.find("小四（12pt）×"), std::string::npos) << all;
    EXPECT_NE(all.find("首行缩进 2 字符×1"), std::string::npos) << all;
    EXPECT_NE(all.find("页边距：上 2.54cm ｜ 下 2.54cm ｜ 左 3.17cm"), std::string::npos) << all;
  }
}

// A template without comments states its rules by its styles and
// paragraphs; the report never says that comments were read.
TEST_F(FixStep, ATemplateWithoutCommentsIsNotSaidToHaveCommentRules) {
  const fs::path plain_template = DocxBuilder()
                                      .body(
                                          "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>"
                                          "<w:r><w:t>第1章 绪论</w:t></w:r></w:p>")
                                      .write(dir_ / "无批注模板.docx");
  const fs::path profile = dir_ / "profile.json";
  (void)extract_profile(plain_template, profile);
  const std::string md = check_thesis(thesis_, profile).text;
  for (std::string_view claim :
       {"共提取批注", "批注**中的权威规范", "以批注写明为准", "与批注不符"}) {
    EXPECT_EQ(md.find(claim), std::string::npos) << claim << " in\n" << md;
  }
  EXPECT_NE(
      md.find("> \u2705 本报告为【模板驱动诊断】——依据您上传的学校模板中的样式与段落格式逐项核对\n"
              "> （模板 `无批注模板.docx` 未含批注，已读取其样式定义与段落格式作为要求）。\n"
              "> 以下\"与模板不符\"项即为需整改点；未列出的维度表示已符合模板要求。"),
      std::string::npos)
      << md;

  // With one comment the report still speaks of the comments it read.
  const fs::path commented = dir_ / "commented.json";
  (void)extract_profile(template_, commented);
  EXPECT_NE(check_thesis(thesis_, commented).text.find("共提取批注 1 条"), std::string::npos);
}

TEST_F(FixStep, AnOutputThatIsAnInputIsRefused) {
  const fs::path profile = dir_ / "profile.json";
  (void)extract_profile(template_, profile);
  const std::string thesis = read_bytes(thesis_);
  const std::string profile_text = read_bytes(profile);
  const std::string templ = read_bytes(template_);
  EXPECT_THROW((void)extract_profile(template_, template_), std::runtime_error);
  for (const fs::path& output : {thesis_, profile}) {
    FixStepFiles out{dir_ / "copy.docx", dir_ / "changes.docx", dir_ / "check.docx"};
    out.check_report = output;
    EXPECT_THROW((void)run_fix_step(thesis_, profile, out, diagnostics_, kNow, log_),
                 std::runtime_error);
  }
  EXPECT_EQ(read_bytes(thesis_), thesis);
  EXPECT_EQ(read_bytes(profile), profile_text);
  EXPECT_EQ(read_bytes(template_), templ);
}

// Sets the working folder for the scope of one test.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~WorkingFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// Relative names that read like the engine's own options stay file names.
TEST_F(FixStep, FileNamesThatLookLikeOptionsAreFileNames) {
  const fs::path named = DocxBuilder().body(BODY).write(dir_ / "--json");
  const base::EngineRun direct =
      testing::run_engine(format_checker::main, "format_checker", {base::path_utf8(named)});
  WorkingFolder cwd(dir_.path());
  const std::string report = check_thesis("--json", {}).text;
  EXPECT_TRUE(report == direct.out);  // the Markdown report, not the JSON summary
  EXPECT_TRUE(report.starts_with("# ")) << report.substr(0, 80);
}

// The window's fix step re-sets the references of the corrected tree: a
// list that Word numbers comes through the fix and the re-setting with its
// numbering, its entries re-set after their labels, and no typed number is
// put before a label.
TEST_F(FixStep, AWordNumberedListIsReSetAfterTheFixWithoutASecondNumber) {
  namespace wn = testing::word_numbered;
  const std::vector<std::string> entries = {
      "张三. 题名[J].学报,2019.", "Smith J, Doe K. Deep learning[M].Cambridge: MIT Press, 2016."};
  const std::vector<std::string> re_set = {
      "张三. 题名[J]. 学报,2019.", "Smith J, Doe K. Deep learning[M]. Cambridge: MIT Press, 2016."};
  const fs::path src =
      wn::thesis(entries, "[%1]", wn::NumberedBy::paragraph).builder().write(dir_ / "编号.docx");
  const fs::path profile = testing::write_bytes(
      dir_ / "profile.json", R"({"levels": {"reference": {"zh_font": "宋体", "sz": 21}}})");
  const fs::path ref = dir_ / "编号_已修正.docx";
  const FixStepResult done =
      run_fix_step(src, profile, {ref, dir_ / "编号_修改报告.docx", dir_ / "编号_检查报告.docx"},
                   diagnostics_, kNow, log_);
  EXPECT_NE(done.change_list.find("参考文献条目"), std::string::npos) << done.change_list;
  EXPECT_TRUE(done.change_list.ends_with(REFERENCES_RESET_NOTE)) << done.change_list;

  const docxutils::XmlDocument doc = testing::read_part(ref, "word/document.xml");
  const std::vector<pugi::xml_node> paras = docxutils::descendants(doc.root(), docxutils::WR + "p");
  for (std::size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE(entries[k]);
    const pugi::xml_node p = paras[wn::kFirstEntry + k];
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
TEST_F(FixStep, AThesisSavedByWpsTakesTheStepsAsOneSavedByWord) {
  const auto thesis = [&](const std::array<const char*, 4>& id, const std::string& name) {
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
  const auto records = [](const std::string& changes) {
    const std::size_t at = changes.find("共 ");
    return at == std::string::npos ? std::string()
                                   : changes.substr(at, changes.find("）", at) - at);
  };
  struct Run {
    std::size_t named = 0;
    std::string changed;
    std::string refs;
    std::size_t left = 0;
  };
  const auto steps = [&](const fs::path& src) {
    Run r;
    r.named = automatic(check_thesis(src, {}).text);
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
  const Run word = steps(thesis({"Normal", "Heading1", "Heading2", "Heading3"}, "word"));
  const Run wps = steps(thesis({"1", "2", "3", "4"}, "wps"));
  EXPECT_GT(word.named, 0U);
  EXPECT_EQ(wps.named, word.named);
  EXPECT_FALSE(word.changed.empty());
  EXPECT_EQ(wps.changed, word.changed);
  EXPECT_NE(wps.refs.find("[J]. 农业学报"), std::string::npos) << wps.refs;
  EXPECT_EQ(wps.refs, word.refs);
  EXPECT_EQ(word.left, 0U);
  EXPECT_EQ(wps.left, 0U);
}

}  // namespace
}  // namespace dvn::engine
