// format-checker on documents that another writer made: the sample thesis
// in examples/, and a thesis built here and saved again by LibreOffice, so
// that the package, its parts and their markup come from a real office
// suite. Both must be diagnosed without error, and the planted faults must
// be found.
#ifdef _WIN32
#include <gtest/gtest.h>

TEST(RealDocuments, OnWindows) { GTEST_SKIP() << "needs LibreOffice and POSIX child processes"; }
#else

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/format_checker/diagnosis_fixtures.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/extract.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_checker {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using fixtures::para;

using dvn::testing::on_path;

using CliRun = testing::EngineRun;

CliRun run_cli(std::vector<std::string> args) {
  return testing::run_engine(main, "format-checker", std::move(args));
}

bool has(const std::string& text, std::string_view needle) {
  return text.find(needle) != std::string::npos;
}

fs::path examples() { return fs::path(DVN_SOURCE_DIR) / "examples"; }

// The profile of the sample template, as format-profile writes it.
std::string template_profile(const TempDir& dir) {
  const fs::path path = dir / "template-profile.json";
  dvn::testing::write_bytes(path, format_profile::extract(examples() / "template.docx").dump());
  return base::path_utf8(path);
}

TEST(RealDocuments, SampleThesis) {
  const fs::path thesis = examples() / "thesis.docx";
  ASSERT_TRUE(fs::exists(thesis)) << thesis;
  const CliRun generic = run_cli({base::path_utf8(thesis)});
  ASSERT_EQ(generic.status, 0) << generic.err;
  // Section 3.3 is missing, and half-width punctuation follows Chinese text.
  EXPECT_TRUE(has(generic.out, "未见 3.3")) << generic.out;
  EXPECT_TRUE(has(generic.out, "半角标点")) << generic.out;
  EXPECT_TRUE(has(generic.out, "三线表")) << generic.out;  // the table with all borders

  // Against the template's margins, Word's defaults are wrong at the sides
  // (2.54 cm at top and bottom lies within the tolerance of 2.5 cm).
  TempDir dir;
  const std::string profile = template_profile(dir);
  const CliRun templated = run_cli({base::path_utf8(thesis), "--profile", profile});
  ASSERT_EQ(templated.status, 0) << templated.err;
  EXPECT_TRUE(has(templated.out, "页边距右边应为 2.5cm（批注），当前约 3.17cm")) << templated.out;
  EXPECT_TRUE(has(templated.out, "页边距左边应为 3.0cm（批注），当前约 3.17cm")) << templated.out;
  EXPECT_TRUE(has(templated.out, "未见 3.3"));

  const CliRun json = run_cli({base::path_utf8(thesis), "--profile", profile, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const base::Json summary = base::parse_json(json.out);
  EXPECT_EQ(summary["table_count"], 4);
  EXPECT_EQ(summary["image_count"], 3);
  EXPECT_EQ(summary["template_driven"], true);
  EXPECT_EQ(summary["spec_comment_count"], 21);
  EXPECT_TRUE(templated.out.starts_with(
      "# 论文格式校验报告：thesis.docx\n\n### 学校模板画像摘要（来源：`template.docx`）\n"))
      << templated.out;
}

TEST(RealDocuments, ThesisSavedByLibreOffice) {
  ASSERT_TRUE(on_path("soffice"))
      << "soffice is not installed; scripts/install-deps installs libreoffice-writer";
  TempDir dir;
  fs::create_directory(dir / "src");
  // Chapters 1, 2 and 4 (the third is missing), half-width punctuation after
  // Chinese text, and a bottom margin twice the top one.
  std::string body = fixtures::front_matter();
  body += para("第1章 绪论", "Heading1");
  body += fixtures::body_para("茶叶是重要的经济作物,病害会降低产量;识别方法(如卷积网络)很多。");
  body += para("第2章 相关工作", "Heading1");
  body += fixtures::body_para("已有研究使用卷积网络识别叶片病害。");
  body += para("第4章 实验", "Heading1");
  body += fixtures::body_para("本章给出实验结果。");
  body += fixtures::sect("1440", "2880", "1800", "1800");
  const fs::path src =
      DocxBuilder().body(body).styles(fixtures::STYLES).write(dir / "src" / "thesis.docx");

  const int rc = dvn::testing::soffice_convert(src, "docx:MS Word 2007 XML", dir.path());
  const fs::path converted = dir / "out" / "thesis.docx";
  ASSERT_EQ(rc, 0) << dvn::testing::read_bytes(dir / "soffice.log");
  ASSERT_TRUE(fs::exists(converted)) << dvn::testing::read_bytes(dir / "soffice.log");
  // It is LibreOffice's package now, not ours.
  ASSERT_NE(dvn::testing::read_bytes(converted), dvn::testing::read_bytes(src));

  const CliRun generic = run_cli({base::path_utf8(converted)});
  ASSERT_EQ(generic.status, 0) << generic.err;
  EXPECT_TRUE(has(generic.out, "第3章")) << generic.out;
  EXPECT_TRUE(has(generic.out, "半角标点")) << generic.out;
  EXPECT_TRUE(has(generic.out, "页边距上下不对称（上 2.54cm / 下 5.08cm）")) << generic.out;

  const std::string profile = template_profile(dir);
  const CliRun templated = run_cli({base::path_utf8(converted), "--profile", profile, "--json"});
  ASSERT_EQ(templated.status, 0) << templated.err;
  const base::Json summary = base::parse_json(templated.out);
  std::string messages;
  for (const base::Json& issue : summary["issues"])
    messages += issue["msg"].get<std::string>() + "\n";
  EXPECT_TRUE(has(messages, "页边距下边应为 2.5cm（批注），当前约 5.08cm")) << messages;
  EXPECT_TRUE(has(messages, "第3章")) << messages;
  EXPECT_TRUE(has(messages, "半角标点")) << messages;
}

}  // namespace
}  // namespace dvn::format_checker

#endif  // _WIN32
