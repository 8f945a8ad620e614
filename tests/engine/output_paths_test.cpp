// Every output that the user names is looked at before it is written: a
// device, a FIFO, a socket or a folder is refused, as is a file the user
// may not write; a symbolic link is written through, so that it stays a
// link. Each writer meets each kind of path in a folder of its own, and
// nothing in that folder changes but what the writer is asked to write.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/cli.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "dvn/engine/check_report.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using dvn::testing::read_bytes;
using dvn::testing::run_engine;
using dvn::testing::TempDir;

// What a writer did: whether it wrote, and what it said when it did not.
struct Outcome {
  bool written = false;
  std::string error;
};

Outcome of_engine(const base::EngineRun& r) { return {r.status == 0, r.err}; }

struct Writer {
  const char* name;
  std::function<Outcome(const fs::path& thesis, const fs::path& out, const fs::path& aside)> write;
  // Whether it makes a missing folder of its output (the change report).
  bool makes_its_folder = false;
};

const std::vector<Writer>& writers() {
  static const std::vector<Writer> all = {
      {"corrected copy",
       [](const fs::path& thesis, const fs::path& out, const fs::path&) {
         return of_engine(run_engine(headings_fix::main, "headings-fix",
                                     {base::path_utf8(thesis), base::path_utf8(out)}));
       }},
      {"change report",
       [](const fs::path& thesis, const fs::path& out, const fs::path& aside) {
         return of_engine(
             run_engine(headings_fix::main, "headings-fix",
                        {base::path_utf8(thesis), base::path_utf8(aside / "fixed.docx"), "--report",
                         base::path_utf8(out)}));
       },
       true},
      {"ref-reformat -o",
       [](const fs::path& thesis, const fs::path& out, const fs::path&) {
         return of_engine(run_engine(ref_reformat::main, "ref-reformat",
                                     {base::path_utf8(thesis), "-o", base::path_utf8(out)}));
       }},
      {"format-profile -o",
       [](const fs::path& thesis, const fs::path& out, const fs::path&) {
         return of_engine(run_engine(format_profile::main, "format-profile",
                                     {base::path_utf8(thesis), "-o", base::path_utf8(out)}));
       }},
      {"format-checker -o",
       [](const fs::path& thesis, const fs::path& out, const fs::path&) {
         return of_engine(run_engine(format_checker::main, "format-checker",
                                     {base::path_utf8(thesis), "-o", base::path_utf8(out)}));
       }},
      {"check report",
       [](const fs::path&, const fs::path& out, const fs::path&) {
         try {
           write_check_report({{base::LineKind::heading1, {"格式检查报告"}},
                               {base::LineKind::item, {"页边距不符"}}},
                              out);
           return Outcome{true, ""};
         } catch (const std::exception& e) {
           // As the window tells it.
           return Outcome{false, base::user_error_text(e, {}, base::DETAIL_LINE_MARK)};
         }
       }},
  };
  return all;
}

// One thing in the folder of a case, as far as a writer could change it.
struct Entry {
  fs::file_type type;
  std::string link;   // a link's target
  std::string bytes;  // a regular file's contents
  fs::perms perms;
  bool operator==(const Entry&) const = default;
};

// Everything in `dir`, one level down into its folders.
std::map<std::string, Entry> snapshot(const fs::path& dir) {
  std::map<std::string, Entry> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const fs::file_status st = fs::symlink_status(e.path());
    Entry entry{st.type(), "", "", st.permissions()};
    if (st.type() == fs::file_type::symlink) entry.link = fs::read_symlink(e.path()).string();
    if (st.type() == fs::file_type::regular) entry.bytes = read_bytes(e.path());
    out[e.path().lexically_relative(dir).string()] = entry;
  }
  return out;
}

// A kind of output path: how it is made in `dir` (returns the path given
// to the writer), and what a writer must do with it.
struct PathKind {
  const char* name;
  std::function<std::optional<fs::path>(const fs::path& dir)> make;  // nullopt: cannot be made
  // Where the written bytes go; empty: refused.
  const char* written_at;
  const char* refusal;  // a part of the refusal's message
  // The refusal's sentence, which names the output (by its last name) and
  // never blames the input.
  base::ErrorKind sentence = base::ErrorKind::other;
};

void write_text(const fs::path& p, const std::string& text) { dvn::testing::write_bytes(p, text); }

const std::vector<PathKind>& path_kinds() {
  static const std::vector<PathKind> all = {
      {"device",
       [](const fs::path& dir) -> std::optional<fs::path> {
         const fs::path p = dir / "null";
         if (::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::nullopt;
         return p;
       },
       "", "it is a device, not a file", base::ErrorKind::output_not_file},
      {"fifo",
       [](const fs::path& dir) -> std::optional<fs::path> {
         const fs::path p = dir / "fifo";
         if (::mkfifo(p.c_str(), 0644) != 0) return std::nullopt;
         return p;
       },
       "", "it is a FIFO", base::ErrorKind::output_not_file},
      {"socket",
       [](const fs::path& dir) -> std::optional<fs::path> {
         const fs::path p = dir / "sock";
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         if (p.native().size() >= sizeof addr.sun_path) return std::nullopt;
         std::strcpy(addr.sun_path, p.c_str());
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         if (fd < 0) return std::nullopt;
         const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
         ::close(fd);
         if (bound != 0) return std::nullopt;
         return p;
       },
       "", "it is a socket", base::ErrorKind::output_not_file},
      {"folder",
       [](const fs::path& dir) -> std::optional<fs::path> {
         fs::create_directory(dir / "folder");
         return dir / "folder";
       },
       "", "it is a folder", base::ErrorKind::output_is_folder},
      {"link to a file",
       [](const fs::path& dir) -> std::optional<fs::path> {
         write_text(dir / "target.out", "old");
         fs::permissions(dir / "target.out", fs::perms(0640));
         fs::create_symlink("target.out", dir / "link");
         return dir / "link";
       },
       "target.out", ""},
      {"link to a missing file",
       [](const fs::path& dir) -> std::optional<fs::path> {
         fs::create_symlink("missing.out", dir / "link");
         return dir / "link";
       },
       "missing.out", ""},
      {"link to a folder",
       [](const fs::path& dir) -> std::optional<fs::path> {
         fs::create_directory(dir / "folder");
         fs::create_symlink("folder", dir / "link");
         return dir / "link";
       },
       "", "it is a folder", base::ErrorKind::output_is_folder},
      {"name ending in a separator",
       [](const fs::path& dir) -> std::optional<fs::path> { return dir / "new" / ""; }, "",
       "ends in a separator", base::ErrorKind::output_is_folder},
      {"missing folder",
       [](const fs::path& dir) -> std::optional<fs::path> { return dir / "gone" / "new.out"; }, "",
       "does not exist", base::ErrorKind::output_no_folder},
      {"link loop",
       [](const fs::path& dir) -> std::optional<fs::path> {
         fs::create_symlink("b", dir / "a");
         fs::create_symlink("a", dir / "b");
         return dir / "a";
       },
       "", "too many symbolic links", base::ErrorKind::output_link_loop},
      {"name too long",
       [](const fs::path& dir) -> std::optional<fs::path> {
         return dir / (std::string(300, 'n') + ".out");
       },
       "", "too long", base::ErrorKind::output_name_too_long},
      {"read-only file",
       [](const fs::path& dir) -> std::optional<fs::path> {
         write_text(dir / "mine.out", "old");
         fs::permissions(dir / "mine.out", fs::perms(0444));
         return dir / "mine.out";
       },
       "", "没有写入「", base::ErrorKind::output_no_permission},
      {"file in a read-only folder",
       [](const fs::path& dir) -> std::optional<fs::path> {
         fs::create_directory(dir / "locked");
         fs::permissions(dir / "locked", fs::perms(0555));
         return dir / "locked" / "new.out";
       },
       "", "没有写入「", base::ErrorKind::output_no_permission},
  };
  return all;
}

class OutputPaths : public ::testing::TestWithParam<PathKind> {};

TEST_P(OutputPaths, AreRefusedOrWrittenThrough) {
  const PathKind& kind = GetParam();
  TempDir inputs;
  const fs::path thesis = headings_fix::fixture::write_thesis(inputs / "thesis.docx");
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    if (writer.makes_its_folder && kind.sentence == base::ErrorKind::output_no_folder) continue;
    TempDir dir;
    const std::optional<fs::path> out = kind.make(dir.path());
    if (!out) GTEST_SKIP() << "cannot make a " << kind.name << " here: " << std::strerror(errno);
    std::map<std::string, Entry> before = snapshot(dir.path());

    const Outcome outcome = writer.write(thesis, *out, inputs.path());

    std::map<std::string, Entry> after = snapshot(dir.path());
    if (*kind.written_at == '\0') {
      EXPECT_FALSE(outcome.written);
      EXPECT_NE(outcome.error.find(kind.refusal), std::string::npos) << outcome.error;
      std::string named = base::path_utf8(*out);
      while (named.back() == '/') named.pop_back();
      named = named.substr(named.find_last_of('/') + 1);
      const std::string sentence = base::error_sentence(kind.sentence, named);
      EXPECT_NE(outcome.error.find(sentence + base::DETAIL_LINE_MARK.data()), std::string::npos)
          << outcome.error;
      // An engine's error line is the first thing on its error stream.
      if (outcome.error.find(": " + sentence) != std::string::npos) {
        EXPECT_EQ(outcome.error.find('\n'), outcome.error.size() - 1) << outcome.error;
      }
      EXPECT_EQ(after, before);
    } else {
      ASSERT_TRUE(outcome.written) << outcome.error;
      ASSERT_TRUE(after.contains(kind.written_at));
      const Entry written = after[kind.written_at];
      EXPECT_EQ(written.type, fs::file_type::regular);
      EXPECT_NE(written.bytes, "old");
      EXPECT_FALSE(written.bytes.empty());
      if (before.contains(kind.written_at)) {
        EXPECT_EQ(written.perms, before[kind.written_at].perms);  // the target's bits kept
      }
      // The link stays as it was; nothing else appears or changes.
      after.erase(kind.written_at);
      before.erase(kind.written_at);
      EXPECT_EQ(after, before);
    }
    // The read-only folder is opened again, so that the folder can go.
    std::error_code ec;
    fs::permissions(dir / "locked", fs::perms(0755), ec);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputPaths, ::testing::ValuesIn(path_kinds()),
                         [](const ::testing::TestParamInfo<PathKind>& param) {
                           std::string name = param.param.name;
                           for (char& c : name) {
                             if (c == ' ' || c == '-') c = '_';
                           }
                           return name;
                         });

// The same file as the input stays refused through a link.
TEST(OutputPaths, TheThesisThroughALinkIsStillRefused) {
  TempDir dir;
  const fs::path thesis = headings_fix::fixture::write_thesis(dir / "thesis.docx");
  fs::create_symlink("thesis.docx", dir / "link.docx");
  const std::string before = read_bytes(thesis);
  const base::EngineRun r =
      run_engine(headings_fix::main, "headings-fix",
                 {base::path_utf8(thesis), base::path_utf8(dir / "link.docx")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_bytes(thesis), before);
  EXPECT_TRUE(fs::is_symlink(dir / "link.docx"));
}

}  // namespace
}  // namespace dvn::engine

#endif  // _WIN32
