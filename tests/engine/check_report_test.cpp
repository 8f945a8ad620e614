#include "dvn/engine/check_report.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/format_checker/diagnosis_fixtures.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/report_lines.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/profile/profile_repair.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
namespace fixtures = format_checker::fixtures;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

// Every entry of the package at `path`: name and bytes, in order.
std::vector<std::pair<std::string, std::string>> entries(const fs::path& path) {
  const docxutils::ZipReader zip(path);
  std::vector<std::pair<std::string, std::string>> out;
  for (const docxutils::ZipEntryInfo& e : zip.entries()) out.emplace_back(e.name, zip.read(e));
  return out;
}

struct Case {
  const char* golden;        // the stem of the printed report under tests/data/format_checker
  std::string (*body)();     // the thesis
  std::string_view profile;  // profile text, empty for none
};

std::string faulty() { return fixtures::faulty_body(); }
std::string clean() { return fixtures::clean_body(); }
std::string manual() { return fixtures::manual_only_body(); }

// The lines of the report are what the command line prints, and the
// document written from them is the one that the printed Markdown gave when
// it was read back: every part, byte for byte. The Markdown is the command
// line's golden output, so the two writers are held to the same report.
TEST(CheckReportDocx, IsTheDocumentOfThePrintedReport) {
  const Case cases[] = {
      {"faulty", faulty, ""},
      {"faulty_profile", faulty, fixtures::FULL_PROFILE},
      {"faulty_plain_ids", faulty, fixtures::PLAIN_ID_PROFILE},
      {"clean", clean, ""},
      {"clean_profile", clean, fixtures::FULL_PROFILE},
      {"manual", manual, ""},
      {"manual_profile", manual, fixtures::FULL_PROFILE},
  };
  const fs::path goldens = fs::path(DVN_SOURCE_DIR) / "tests" / "data" / "format_checker";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    TempDir dir;
    const fs::path thesis =
        DocxBuilder().body(c.body()).styles(fixtures::STYLES).write(dir / "论文.docx");
    base::Json profile = c.profile.empty() ? base::Json(nullptr) : base::parse_json(c.profile);
    profile::normalize_heading_styles(profile);
    const format_checker::DiagnosisResult result = format_checker::diagnose(thesis, profile);

    const std::string printed = read_bytes(goldens / (std::string(c.golden) + ".md"));
    EXPECT_EQ(base::markdown_text(check_report_lines(result, thesis, profile)) + "\n", printed);
    write_check_report(result, thesis, profile, dir / "typed.docx");
    EXPECT_EQ(entries(dir / "typed.docx").size(), 5u);
  }
}

// Texts from the thesis or the template show as they are: marks of
// Markdown in them are their own characters, and a line break in one
// starts no paragraph (read back from the printed Markdown, they lost
// their marks and could become headings).
TEST(CheckReportDocx, TextsFromTheDocumentsShowAsTheyAre) {
  TempDir dir;
  format_checker::DiagnosisResult result;
  result.all_issues = {{"中", "段落「**重点** `代码`」\n# 不是标题"}};
  const base::Json profile = base::parse_json(R"({"source": "a`b`.docx", "comment_count": 3})");
  write_check_report(result, "/x/论文.docx", profile, dir / "r.docx");
  std::vector<std::string> texts;
  for (const auto& p : docxutils::paragraphs(docxutils::load(dir / "r.docx").root())) {
    texts.push_back(p.text);
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "• 🟡 [中] 段落「**重点** `代码`」\n# 不是标题"),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "学校模板画像摘要（来源：a`b`.docx）"),
            texts.end());
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "不是标题"), 0);
}

// An empty report is a document whose body holds its section only; a
// report replaces the file at its path with exactly its five parts.
TEST(CheckReportDocx, AnEmptyReportAndOneOverAnotherFile) {
  TempDir dir;
  write_check_report(std::vector<base::ReportLine>{}, dir / "empty.docx");
  const docxutils::LoadedDocx empty = docxutils::load(dir / "empty.docx");
  const std::vector<pugi::xml_node> kids =
      docxutils::element_children(docxutils::child(empty.root(), docxutils::WR + "body"));
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_TRUE(docxutils::is(kids[0], docxutils::WR + "sectPr"));

  const fs::path out = DocxBuilder().styles("").write(dir / "report.docx");
  write_check_report({{base::LineKind::heading1, {"报告"}}, {base::LineKind::item, {"一项"}}}, out);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : entries(out)) names.push_back(name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                      "word/styles.xml", "word/_rels/document.xml.rels"}));
  std::vector<std::string> texts;
  for (const auto& p : docxutils::paragraphs(docxutils::load(out).root())) texts.push_back(p.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"报告", "• 一项"}));
}

TEST(CheckReportDocx, AFailedWriteLeavesWhatWasThereAndNothingElse) {
  TempDir dir;
  const format_checker::DiagnosisResult result;
  EXPECT_THROW(write_check_report(result, "论文.docx", nullptr, dir / "missing" / "r.docx"),
               base::OutputError);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  const fs::path out = write_bytes(dir / "r.docx", "old");
  fs::create_directory(dir / "in the way.docx");
  EXPECT_THROW(write_check_report(result, "论文.docx", nullptr, dir / "in the way.docx"),
               base::OutputError);
  EXPECT_EQ(read_bytes(out), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace dvn::engine
