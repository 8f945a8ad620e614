// A run ended by SIGTERM while it writes its output leaves no temporary
// file beside the output.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using dvn::testing::ZipMethod;

// A thesis of some thousand paragraphs with a large picture (random bytes,
// stored), so that writing its corrected copy takes a while.
fs::path write_large_thesis(const fs::path& path) {
  namespace fx = headings_fix::fixture;
  std::string body = fx::para("第一章 绪论");
  for (int i = 0; i < 2000; ++i) {
    if (i % 200 == 0) body += fx::para("1." + std::to_string(i / 200 + 1) + " 研究内容");
    body += fx::para("本文研究毕业论文的格式问题，并给出自动修正的方法，第" + std::to_string(i) +
                     "段。");
  }
  body += fx::kSection;
  std::string picture(48u << 20, '\0');
  std::mt19937_64 random(54);
  for (std::size_t i = 0; i + 8 <= picture.size(); i += 8) {
    const std::uint64_t v = random();
    std::memcpy(picture.data() + i, &v, 8);
  }
  return DocxBuilder()
      .body(body)
      .styles(fx::kStyles)
      .entry("word/media/image1.png", picture, ZipMethod::stored)
      .write(path);
}

std::vector<std::string> temporaries_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) out.push_back(name);
  }
  return out;
}

TEST(InterruptedWrite, SigtermWhileWritingLeavesNoTemporaryFile) {
  TempDir in;
  const fs::path thesis = write_large_thesis(in / "thesis.docx");
  TempDir out;
  const fs::path copy = out / "论文_已修正.docx";

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The fix, again and again, until the signal comes.
    for (;;) {
      (void)dvn::testing::run_engine(headings_fix::main, "headings-fix",
                                     {base::path_utf8(thesis), base::path_utf8(copy)});
    }
  }
  // The signal goes as soon as a temporary file is there, while the copy
  // is being written.
  bool seen = false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!seen && std::chrono::steady_clock::now() < give_up) {
    seen = !temporaries_in(out.path()).empty();
    if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(seen) << "no temporary file appeared while the copy was written";
  EXPECT_TRUE(WIFSIGNALED(status));
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
  }
  EXPECT_EQ(temporaries_in(out.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace dvn::engine

#endif  // _WIN32
