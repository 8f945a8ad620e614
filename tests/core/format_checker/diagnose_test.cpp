#include "dvn/core/format_checker/diagnose.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/format_checker/diagnosis_fixtures.hpp"
#include "core/format_checker/print_issue.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/format_checker/manual_split.hpp"
#include "dvn/core/format_checker/numbering_check.hpp"
#include "dvn/core/format_checker/page_checks.hpp"
#include "dvn/core/format_checker/planned_checks.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "dvn/core/format_checker/reference_checks.hpp"
#include "dvn/core/format_checker/structural_checks.hpp"
#include "dvn/core/format_checker/table_checks.hpp"
#include "dvn/core/thesis/format_plan.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_checker {
namespace {

namespace fs = std::filesystem;
using base::Json;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;

fs::path write_thesis(const TempDir& dir, const std::string& body,
                      std::string_view name = "thesis.docx") {
  return DocxBuilder().body(body).styles(fixtures::STYLES).write(dir / name);
}

Json full_profile() { return base::parse_json(fixtures::FULL_PROFILE); }

bool contains(const std::vector<Issue>& issues, std::string_view needle) {
  return std::any_of(issues.begin(), issues.end(),
                     [&](const Issue& i) { return i.msg.find(needle) != std::string::npos; });
}

void append(std::vector<Issue>& to, const std::vector<Issue>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// The findings of the checks called one by one on the same reading, in the
// order the run applies them, sorted by severity.
std::vector<Issue> expected_findings(const fs::path& path, const Json& profile) {
  const docxutils::Package package(path);
  const bool templated = profile.is_object() && !profile.empty();
  const ThesisReading reading = read_thesis(package, templated ? profile : nullptr);
  const DiagnosisStats st = collect_stats(package.archive(), package.document().root(), reading);
  std::vector<Issue> all;
  append(all, check_headings(reading));
  append(all, check_three_line(st.tables));
  if (!templated) append(all, check_margins(st.margins));
  append(all, check_punct(reading));
  append(all, check_references(reading));
  append(all, check_captions(reading, st.tables));
  if (templated) append(all, planned_margin_changes(reading));
  append(all, planned_paragraph_changes(reading));
  sort_by_severity(all);
  return all;
}

TEST(Diagnose, WithoutAProfileTheChecksRunInTheirOrder) {
  TempDir dir;
  const fs::path path = write_thesis(dir, fixtures::faulty_body());
  const DiagnosisResult r = diagnose(path);
  EXPECT_EQ(r.all_issues, expected_findings(path, nullptr));

  // Every check has something to say about this thesis; what the fix
  // changes is named by paragraph, against the general rules.
  for (const char* word : {"第2章", "1.3", "三线表", "页边距上下不对称", "[2]", "年份", "题注",
                           "未使用标题样式", "半角标点将改为全角", "（通用规范）"}) {
    EXPECT_TRUE(contains(r.all_issues, word)) << word;
  }
  EXPECT_FALSE(contains(r.all_issues, "模板"));
}

TEST(Diagnose, AProfileSetsTheMarginsAndNamesItsRequirements) {
  TempDir dir;
  const fs::path path = write_thesis(dir, fixtures::faulty_body());
  const Json profile = full_profile();
  const DiagnosisResult r = diagnose(path, profile);
  EXPECT_EQ(r.all_issues, expected_findings(path, profile));

  // The general rule on the margins gives way to the profile's margins,
  // which the fix sets.
  const DiagnosisResult generic = diagnose(path);
  const std::vector<Issue> margins = check_margins(generic.st.margins);
  ASSERT_EQ(margins.size(), 1u);
  EXPECT_FALSE(contains(r.all_issues, margins.front().msg));
  EXPECT_TRUE(contains(r.all_issues, "（批注）"));
  EXPECT_TRUE(contains(r.all_issues, "未使用学校指定样式"));
  EXPECT_TRUE(contains(r.all_issues, "（模板）"));
  EXPECT_FALSE(contains(r.all_issues, "通用规范"));
  // The checks that run in both cases still do.
  for (const char* word : {"第2章", "1.3", "三线表", "半角标点", "[2]", "年份", "题注"}) {
    EXPECT_TRUE(contains(r.all_issues, word)) << word;
  }
  EXPECT_EQ(r.struct_issues, generic.struct_issues);
  EXPECT_EQ(r.st, generic.st);
}

TEST(Diagnose, AnEmptyOrNonObjectProfileIsNoProfile) {
  TempDir dir;
  const fs::path path = write_thesis(dir, fixtures::faulty_body());
  const DiagnosisResult none = diagnose(path);
  for (const Json& profile : {Json::object(), Json(nullptr), Json::array()}) {
    const DiagnosisResult r = diagnose(path, profile);
    EXPECT_EQ(r.all_issues, none.all_issues) << profile.dump();
    EXPECT_EQ(r.struct_issues, none.struct_issues);
  }
  EXPECT_FALSE(has_profile(Json::object()));
  EXPECT_FALSE(has_profile(Json::array({1})));
  EXPECT_TRUE(has_profile(Json{{"source", ""}}));
}

TEST(Diagnose, FindingsAreOrderedBySeverityStably) {
  TempDir dir;
  const DiagnosisResult r = diagnose(write_thesis(dir, fixtures::faulty_body()));
  ASSERT_FALSE(r.all_issues.empty());
  EXPECT_TRUE(
      std::is_sorted(r.all_issues.begin(), r.all_issues.end(), [](const Issue& a, const Issue& b) {
        return thesis::sev_rank(a.severity) < thesis::sev_rank(b.severity);
      }));
  const auto at = [&](std::string_view needle) {
    return std::find_if(r.all_issues.begin(), r.all_issues.end(),
                        [&](const Issue& i) { return i.msg.find(needle) != std::string::npos; }) -
           r.all_issues.begin();
  };
  // check_headings runs first: its "高" chapter finding comes first of
  // all, its "低" section gap after the "中" finding of the three-line
  // check.
  EXPECT_EQ(r.all_issues.front().severity, "高");
  EXPECT_NE(r.all_issues.front().msg.find("第2章"), std::string::npos);
  EXPECT_LT(at("三线表"), at("1.3"));
  // Two "中" findings keep the order of their checks: tables before the
  // paragraphs the fix changes, and these in document order.
  EXPECT_LT(at("三线表"), at("未使用标题样式"));
  EXPECT_LT(at("正文「茶叶"), at("正文「已有研究"));
}

TEST(Diagnose, StructuralFindingsStayApart) {
  TempDir dir;
  const fs::path path = write_thesis(dir, fixtures::clean_body());
  // A thesis formatted as the profile asks has nothing left; the general
  // rules ask another line spacing, which the fix sets and the check names.
  const DiagnosisResult templated = diagnose(path, full_profile());
  EXPECT_TRUE(templated.all_issues.empty()) << ::testing::PrintToString(templated.all_issues);
  const DiagnosisResult r = diagnose(path);
  EXPECT_TRUE(contains(r.all_issues, "行距应为 1.5倍行距（通用规范），实为 固定值 20 磅"));
  EXPECT_TRUE(split_issues(r.all_issues).manual.empty())
      << ::testing::PrintToString(split_issues(r.all_issues).manual);

  const docxutils::LoadedDocx docx = docxutils::load(path);
  const auto paras = docxutils::paragraphs(docx.root());
  EXPECT_EQ(r.struct_issues, check_structural_pages(paras, r.st));
  EXPECT_EQ(templated.struct_issues, r.struct_issues);
  EXPECT_FALSE(r.struct_issues.empty());
  EXPECT_EQ(r.st.para_count, static_cast<std::int64_t>(paras.size()));
}

TEST(Diagnose, UnreadableInputRaises) {
  TempDir dir;
  struct Case {
    const char* name;
    fs::path path;
  };
  const Case cases[] = {
      {"missing", dir / "missing.docx"},
      {"not a zip", testing::write_bytes(dir / "text.docx", "plain text, no archive")},
      {"no main part", DocxBuilder().without("word/document.xml").write(dir / "nomain.docx")},
      {"bad xml", DocxBuilder().document("<w:document><w:body>").write(dir / "badxml.docx")},
      {"truncated",
       testing::write_bytes(dir / "cut.docx",
                            DocxBuilder().body(fixtures::para("第1章")).bytes().substr(0, 60))},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(diagnose(c.path), std::exception) << c.name;
    EXPECT_TRUE(collect_manual_items(c.path).empty()) << c.name;
    EXPECT_TRUE(collect_manual_items(c.path, full_profile()).empty()) << c.name;
  }
}

TEST(Diagnose, ADamagedStylesPartCountsAsMissing) {
  // The styles serve only to recognise heading and contents styles: a
  // styles part that does not parse gives the findings of a thesis without
  // one, and the manual items are still collected.
  TempDir dir;
  const fs::path without =  // no styles part at all
      DocxBuilder().body(fixtures::faulty_body()).write(dir / "nostyles.docx");
  for (const char* styles : {"<w:styles", "<w:styles><w:style w:styleId=\"1\">", "\xC3\x28"}) {
    SCOPED_TRACE(styles);
    const fs::path damaged =
        DocxBuilder().body(fixtures::faulty_body()).styles_part(styles).write(dir / "bad.docx");
    for (const Json& profile : {Json(nullptr), full_profile()}) {
      const DiagnosisResult r = diagnose(damaged, profile);
      const DiagnosisResult expected = diagnose(without, profile);
      EXPECT_EQ(r.all_issues, expected.all_issues);
      EXPECT_EQ(r.struct_issues, expected.struct_issues);
      EXPECT_EQ(r.st, expected.st);
      const std::vector<Issue> manual = collect_manual_items(damaged, profile);
      EXPECT_EQ(manual, collect_manual_items(without, profile));
      EXPECT_TRUE(contains(manual, "三线表"));
    }
  }
}

TEST(Diagnose, ChineseWordHeadingStylesAreBuiltIn) {
  // Chinese Word gives its heading styles the ids 1, 2, 3 and Word's names
  // "heading 1" .. "heading 3": they are the heading styles, which the fix
  // keeps; a style named otherwise is none, and the fix applies its own.
  TempDir dir;
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
      "</w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"3\"><w:name w:val=\"heading 3\"/></w:style>";
  const std::string body = fixtures::para("第1章 绪论", "1") + fixtures::para("1.1 背景", "2") +
                           fixtures::para("1.1.1 现状", "3") + fixtures::para("第2章 方法", "1") +
                           fixtures::para("本章正文。", "2");
  const fs::path thesis = DocxBuilder().styles(styles).body(body).write(dir / "zh.docx");
  const DiagnosisResult r = diagnose(thesis);
  EXPECT_EQ(r.st.heading_builtin, 4);
  EXPECT_EQ(r.st.heading_custom, 0);
  // A sentence in a heading style is left as it is, for the user: the fix
  // formats no body text here, and the check names it among the manual
  // items.
  const ThesisReading reading = read_thesis(thesis);
  std::size_t body_text = 0;
  for (std::size_t i = 0; i < reading.plan->formats().size(); ++i) {
    const thesis::Formatting* f = reading.plan->formats().at(i);
    if (f != nullptr && f->treatment == thesis::Treatment::body) ++body_text;
  }
  EXPECT_EQ(body_text, 0U);
  EXPECT_FALSE(contains(r.all_issues, "未使用标题样式")) << ::testing::PrintToString(r.all_issues);
  const std::vector<Issue> manual = split_issues(r.all_issues).manual;
  EXPECT_TRUE(
      contains(manual, "标题样式段落「本章正文。…」：套用了标题样式（heading 2），文本特征为正文"))
      << ::testing::PrintToString(manual);
  EXPECT_TRUE(contains(r.struct_issues, "处使用标题样式的段落"));

  // The same thesis with the styles named otherwise: custom styles.
  const fs::path custom = DocxBuilder()
                              .styles(
                                  "<w:style w:type=\"paragraph\" w:styleId=\"1\">"
                                  "<w:name w:val=\"标题一\"/></w:style>")
                              .body(body)
                              .write(dir / "custom.docx");
  EXPECT_TRUE(
      contains(diagnose(custom).all_issues, "一级标题「第1章 绪论…」：未使用标题样式（应为 "));
}

// The manual items are the findings that no fix step corrects: the gaps in
// the heading and reference numbering, the missing years and captions, the
// three-line tables, the marks the punctuation pass leaves; without a
// profile also the margins, which the general fix does not set.
TEST(CollectManualItems, TheManualShareOfTheFindings) {
  TempDir dir;
  const fs::path faulty = write_thesis(dir, fixtures::faulty_body(), "faulty.docx");
  for (const Json& profile : {Json(nullptr), full_profile()}) {
    SCOPED_TRACE(profile.dump());
    const DiagnosisResult r = diagnose(faulty, profile);
    const std::vector<Issue> manual = collect_manual_items(faulty, profile);
    EXPECT_EQ(manual, split_issues(r.all_issues).manual);
    for (const char* word : {"第2章", "1.3", "三线表", "[2]", "出版年", "题注"}) {
      EXPECT_TRUE(contains(manual, word)) << word;
    }
    EXPECT_EQ(contains(manual, "页边距上下不对称"), profile.is_null());
    for (const Issue& issue : manual) EXPECT_EQ(issue.fix, FixStep::none) << issue.msg;
    // What the fix corrects is not among them.
    for (const Issue& issue : split_issues(r.all_issues).automatic) {
      EXPECT_NE(issue.fix, FixStep::none) << issue.msg;
    }
    EXPECT_TRUE(contains(split_issues(r.all_issues).automatic, "半角标点"));
  }

  // The structural-page findings speak of the cover and the appendix but
  // are never manual items.
  const fs::path clean = write_thesis(dir, fixtures::clean_body(), "clean.docx");
  const DiagnosisResult r = diagnose(clean);
  ASSERT_TRUE(contains(r.struct_issues, "封面"));
  ASSERT_TRUE(contains(r.struct_issues, "附录"));
  EXPECT_TRUE(collect_manual_items(clean).empty());
}

}  // namespace
}  // namespace dvn::format_checker
