/*
 * Drives the format profile tool's main with argument lists and checks its exit status, both
 * output streams and the files left on disk. Each test starts from a small template written to a
 * temporary folder, and the expected text is what extract() gives for that same template. The
 * tests therefore pin how a profile is delivered, not whether its contents are right.
 */
#include "dvn/core/format_profile/cli.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/format_profile/extract.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_profile {
namespace {

using testing::DocxBuilder;
using testing::read_bytes;
using testing::TempDir;
using testing::write_bytes;

using Outcome = testing::EngineRun;

// Takes the arguments without the program name. Within this unnamed namespace it hides the
// library's own run, which has to be called by its qualified name.
Outcome run(std::vector<std::string> args) {
  return testing::run_engine(main, "/opt/dvn/format-profile", std::move(args));
}

class FormatProfileCli : public ::testing::Test {
 protected:
  void SetUp() override {
    template_ = DocxBuilder()
                    .body("<w:p><w:r><w:t>第1章 绪论</w:t></w:r></w:p>")
                    .comments(
                        "<w:comment w:id=\"0\" w:author=\"a\"><w:p><w:r><w:t>正文：宋体小四"
                        "</w:t></w:r></w:p></w:comment>")
                    .write(dir_ / "模板.docx");
    json_ = extract(template_).dump();
  }
  TempDir dir_;
  std::filesystem::path template_;
  std::string json_;
};

TEST_F(FormatProfileCli, PrintsTheProfileFollowedByOneLineBreak) {
  const Outcome o = run({base::path_utf8(template_)});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, json_ + "\n");
  EXPECT_EQ(o.err, "");
  // The source is the file name without its folder, and its Chinese characters stay unescaped.
  EXPECT_NE(json_.find("\"source\": \"模板.docx\""), std::string::npos);
}

TEST_F(FormatProfileCli, WritesTheOutputFileWithoutTrailingLineBreak) {
  const std::filesystem::path output = dir_ / "profile.json";
  const Outcome o = run({base::path_utf8(template_), "-o", base::path_utf8(output)});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "已写出格式画像 -> " + base::path_utf8(output) + "\n");
  // Unlike standard output, the file gets no line break after the JSON.
  EXPECT_EQ(read_bytes(output), base::text_mode(json_));

  // An existing file is replaced.
  write_bytes(output, "old");
  EXPECT_EQ(run({base::path_utf8(template_), "-o", base::path_utf8(output)}).status, 0);
  EXPECT_EQ(read_bytes(output), base::text_mode(json_));
}

TEST_F(FormatProfileCli, EmptyOutputNamePrintsTheProfile) {
  // An empty value still counts as a value, so this is no usage error, while a bare -o at the end
  // is one.
  const Outcome o = run({base::path_utf8(template_), "-o", ""});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, json_ + "\n");
}

TEST_F(FormatProfileCli, UsageWithoutTemplateOrWithDanglingOption) {
  testing::expect_usage(main, "/opt/dvn/format-profile",
                        "用法: format-profile 模板.docx [-o profile.json]",
                        {{}, {base::path_utf8(template_), "-o"}});
}

TEST_F(FormatProfileCli, FailuresGiveOneErrorLineAndNoOutput) {
  const std::filesystem::path output = dir_ / "out.json";
  // In order: no file, no zip archive, an archive lacking the main document part, and XML that
  // breaks off.
  const std::vector<std::filesystem::path> bad = {
      dir_ / "missing.docx",
      write_bytes(dir_ / "plain.docx", "PK no archive"),
      DocxBuilder().without("word/document.xml").write(dir_ / "nodoc.docx"),
      DocxBuilder().document("<w:document><w:body>").write(dir_ / "broken.docx"),
  };
  for (const std::filesystem::path& path : bad) {
    const Outcome o = run({base::path_utf8(path), "-o", base::path_utf8(output)});
    EXPECT_EQ(o.status, 1) << path;
    EXPECT_EQ(o.out, "") << path;
    // Must stop here on empty text: size() - 1 would wrap round to npos, and the line break check
    // below would then pass.
    ASSERT_FALSE(o.err.empty()) << path;
    EXPECT_EQ(o.err.rfind("format-profile: ", 0), 0u) << o.err;
    // The first line break is also the last character, so there is exactly one line: in
    // "format-profile: x\n" it is at 17 of 18 characters.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_FALSE(std::filesystem::exists(output)) << path;
    // The entry without main's error handling names them input errors.
    std::ostringstream sink;
    EXPECT_THROW((void)format_profile::run({"format-profile", base::path_utf8(path)}, sink),
                 base::InputError)
        << path;
  }
}

TEST_F(FormatProfileCli, RefusesToWriteOverTheTemplateOrIntoAMissingFolder) {
  const std::string before = read_bytes(template_);
  Outcome o = run({base::path_utf8(template_), "-o", base::path_utf8(template_)});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  // Status 1 is shared by other failures; the word shows that this refusal is about the template.
  EXPECT_NE(o.err.find("template"), std::string::npos);
  EXPECT_EQ(read_bytes(template_), before);

  o = run({base::path_utf8(template_), "-o", base::path_utf8((dir_ / "no" / "such" / "p.json"))});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_FALSE(o.err.empty());
}

}  // namespace
}  // namespace dvn::format_profile
