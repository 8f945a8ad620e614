// Input normalisation with fake LibreOffice programs: shell scripts that
// the test puts first on the search path, each behaving like one way that
// LibreOffice ends.
#include "dvn/engine/input.hpp"
#include "dvn/base/paths.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/engine/docx_probe.hpp"
#include "dvn/engine/errors.hpp"
#include "support/docx_builder.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

// Built from pointer and length, so the string holds the whole signature even if a byte in it is
// zero. Tests append text to it, or cut it to 7 bytes for an input that must not match.
const std::string MAGIC(reinterpret_cast<const char*>(OLE2_MAGIC.data()), OLE2_MAGIC.size());

// Word and WPS Office, as seen by a test: it counts the calls and converts
// nothing.
class CountingOffice : public OfficeAutomation {
 public:
  // Claims that Word can be driven, so a normaliser that went on to Word after LibreOffice would
  // reach convert_with_com and be counted.
  bool has_com() const override { return true; }
  bool convert_with_com(const fs::path&, const fs::path&) noexcept override {
    ++calls;
    return false;
  }
  bool has_script_host() const override { return false; }
  // Counted although has_script_host() says no, so a call made without asking first would show as
  // well.
  base::ProcessResult run_script_host(const std::vector<std::string>&,
                                      std::chrono::milliseconds) override {
    ++calls;
    return {};
  }
  // One count for all normalisers of a test, since make() hands each of them the fixture's
  // office_.
  int calls = 0;
};

// A folder of fake programs for the search path.
class FakePrograms {
 public:
  // create_directory makes just the last level, so `dir` must exist already. The class removes
  // nothing itself: the folder lies inside `dir`.
  explicit FakePrograms(const TempDir& dir) : bin_(dir / "bin") { fs::create_directory(bin_); }
  // Writes an executable shell script `name` with `body`.
  void add(const std::string& name, const std::string& body) const {
    // The stream is a temporary, closed at the end of this statement; a script still open for
    // writing could fail to start with "text file busy". Opening an existing name empties it
    // first, so a second add() replaces the program.
    std::ofstream(bin_ / name) << "#!/bin/sh\n" << body << "\n";
    // Replaces the whole mode with read, write and execute for the owner; without the execute
    // right the script could not be run.
    fs::permissions(bin_ / name, fs::perms::owner_all);
  }
  const fs::path& bin() const { return bin_; }

 private:
  fs::path bin_;
};

// A fake LibreOffice that writes its arguments, one a line, into
// `args_file` and copies `docx` into the output folder under the source's
// name.
std::string converting_soffice(const fs::path& args_file, const fs::path& docx) {
  // The loop remembers the previous argument, so `out` becomes the one after --outdir and `src`
  // ends as the last one. For a source /t/a.doc the name is a.doc, `%.*` drops .doc, and the copy
  // lands in $out/a.docx. Both paths stand in single quotes, so they must not contain one.
  return "printf '%s\\n' \"$@\" > '" + base::path_utf8(args_file) +
         "'\n"
         "prev=''; for a in \"$@\"; do\n"
         "  if [ \"$prev\" = --outdir ]; then out=\"$a\"; fi; prev=\"$a\"; src=\"$a\"\n"
         "done\n"
         "name=$(basename \"$src\"); cp '" +
         base::path_utf8(docx) + "' \"$out/${name%.*}.docx\"";
}

// One element for each line, without its line end. A file that does not exist gives an empty
// vector, which a check of the size then reports.
std::vector<std::string> lines_of(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Gives each test a private folder, a search path of fake programs and an office that counts
// calls. Tests get their normalisers from make(), which keeps them in made_ so that the destructor
// can clean up after a test that stopped early.
class NormalizeInput : public ::testing::Test {
 protected:
  NormalizeInput() : fakes_(dir_) {}
  // Whatever a failed test left in the private temporary folder goes too.
  ~NormalizeInput() override {
    // Runs before the members are destroyed, while the normalisers still exist. One that a test
    // has already cleaned has an empty list, and a second clean-up does nothing.
    for (auto& inputs : made_) inputs->cleanup_conv_dirs();
  }

#ifdef _WIN32
  // A skip in SetUp() keeps the test body from running, so no test needs a check of its own.
  void SetUp() override { GTEST_SKIP() << "the stand-ins for LibreOffice are POSIX shell scripts"; }
#endif

  // The returned reference stays valid when make() is called again: made_ may move its pointers as
  // it grows, but the normalisers stay where they are.
  InputNormalizer& make(std::string search_path, std::chrono::milliseconds timeout = 60s) {
    made_.push_back(std::make_unique<InputNormalizer>(
        ConversionSettings{std::move(search_path), timeout}, office_));
    return *made_.back();
  }
  // Rewrites the same out.docx on each call. The fake program copies it, so one file serves many
  // conversions in a test.
  fs::path converted_docx() const {
    return DocxBuilder().body("<w:p><w:r><w:t>转换结果</w:t></w:r></w:p>").write(dir_ / "out.docx");
  }
  // The message of the ConversionError that normalising `path` throws.
  static std::string conversion_error(InputNormalizer& inputs, const fs::path& path) {
    // An exception of another type is not caught here and fails the test by itself. With no
    // exception at all, the failure is recorded and the empty result fails the caller's comparison
    // too.
    try {
      inputs.normalize_input(path);
    } catch (const ConversionError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no ConversionError for " << path;
    return {};
  }

  // The order matters: fakes_ creates its folder inside dir_, so dir_ must come first. Members go
  // in reverse order, so the normalisers in made_ are destroyed before office_ and before the
  // folder they worked in.
  TempDir dir_;
  FakePrograms fakes_;
  CountingOffice office_;
  std::vector<std::unique_ptr<InputNormalizer>> made_;
};

// One normaliser takes all the cases, so its list of folders grows by one for each converted input
// and stays as it is for the others: 7 of the 16 cases convert. A .doc or .wps name in either case
// is enough, whatever the content; a .docx name rules conversion out; for other names the
// signature decides.
TEST_F(NormalizeInput, DecidesByExtensionThenBySignature) {
  fakes_.add("soffice", converting_soffice(dir_ / "args", converted_docx()));
  InputNormalizer& inputs = make(base::path_utf8(fakes_.bin()));
  const std::string docx = DocxBuilder().bytes();
  struct Case {
    std::string name;
    std::string bytes;
    bool converted;
  };
  // The edges: an empty b.DOC still converts, 7 bytes of the signature are too few, and the path
  // ".doc" has an empty extension in std::filesystem, so its content is looked at and holds no
  // signature.
  const std::vector<Case> cases = {
      {"thesis.docx", docx, false},
      {"THESIS.DOCX", docx, false},
      {"legacy-named.docx", MAGIC + "rest", false},  // the name wins
      {"a.doc", "anything", true},
      {"b.DOC", "", true},
      {"c.wps", "anything", true},
      {"d.WPS", "anything", true},
      {"e.txt", MAGIC + "rest", true},
      {"f.rtf", MAGIC, true},
      {"no-extension", MAGIC + "rest", true},
      {"g.txt", "plain text", false},
      {"h.rtf", "{\\rtf1}", false},
      {"no-extension-plain", "plain", false},
      {"short.bin", MAGIC.substr(0, 7), false},
      {"empty.bin", "", false},
      {".doc", "only a leading dot", false},  // no extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = write_bytes(dir_ / c.name, c.bytes);
    const std::size_t folders = inputs.conv_dirs().size();
    const NormalizedInput in = inputs.normalize_input(path);
    if (!c.converted) {
      // An input that needs no conversion comes back under its own path, with no note and no new
      // folder.
      EXPECT_EQ(in.docx, path);
      EXPECT_EQ(in.note, std::nullopt);
      EXPECT_EQ(inputs.conv_dirs().size(), folders);
      continue;
    }
    // Must stop the test on failure, because back() below needs a folder in the list.
    ASSERT_EQ(inputs.conv_dirs().size(), folders + 1);
    EXPECT_EQ(in.note, std::string(NOTE_LIBREOFFICE));
    EXPECT_EQ(fs::path(in.docx).parent_path(), inputs.conv_dirs().back());
    EXPECT_TRUE(is_valid_docx(in.docx));
    EXPECT_EQ(read_bytes(path), c.bytes);  // the user's file is untouched
  }
  inputs.cleanup_conv_dirs();
}

// The check for a regular file comes before the choice by extension: missing.doc and the folder
// named .doc give InputNotFound, not a failed conversion. The message carries the path as the
// caller gave it.
TEST_F(NormalizeInput, NoRegularFileIsNotFound) {
  InputNormalizer& inputs = make(base::path_utf8(fakes_.bin()));
  fs::create_directory(dir_ / "folder.doc");
  for (const fs::path& path : {dir_ / "folder.doc", dir_ / "missing.docx", dir_ / "missing.doc"}) {
    SCOPED_TRACE(path);
    try {
      inputs.normalize_input(path);
      // Records the failure without leaving the loop, so the remaining paths are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const InputNotFound& e) {
      EXPECT_EQ(std::string(e.what()), "文件不存在：" + base::path_utf8(path));
    }
  }
}

// LibreOffice gets absolute paths (a name that begins with "-" is no
// option), a profile of its own inside the registered conversion folder,
// and the conversion folder as its output folder.
TEST_F(NormalizeInput, RunsLibreOfficeWithAbsolutePathsAndItsOwnProfile) {
  const fs::path args_file = dir_ / "args";
  fakes_.add("soffice", converting_soffice(args_file, converted_docx()));
  // The relative entry comes first and has to be passed over for the fake in the absolute folder
  // to be found.
  InputNormalizer& inputs = make("relative/bin:" + base::path_utf8(fakes_.bin()));
  const fs::path source = write_bytes(dir_ / "-x.doc", "legacy");
  // The source is given relative to the current folder; the assertion below makes sure of that, or
  // the check for an absolute argument would prove nothing.
  const fs::path relative = fs::relative(source);
  ASSERT_TRUE(relative.is_relative());

  const NormalizedInput in = inputs.normalize_input(relative);
  ASSERT_EQ(inputs.conv_dirs().size(), 1u);
  const fs::path folder = inputs.conv_dirs()[0];
  EXPECT_EQ(in.docx, folder / "-x.docx");
  EXPECT_EQ(folder.parent_path(), base::private_temp_dir());
  EXPECT_TRUE(base::path_utf8(folder.filename()).starts_with("dvn_conv_"));

  const std::vector<std::string> args = lines_of(args_file);
  // Seven arguments: the profile, five fixed ones and the source.
  ASSERT_EQ(args.size(), 7u);
  EXPECT_TRUE(args[0].starts_with("-env:UserInstallation=file://" + base::path_utf8(folder) + "/"))
      << args[0];
  // Leaves out the first and the last argument, which have checks of their own, and compares
  // args[1] to args[5] in order.
  EXPECT_EQ(std::vector<std::string>(args.begin() + 1, args.end() - 1),
            (std::vector<std::string>{"--headless", "--convert-to", "docx", "--outdir",
                                      base::path_utf8(folder)}));
  EXPECT_TRUE(fs::path(args[6]).is_absolute()) << args[6];
  // Compares the files, not the spelling: an absolute path made from a relative one may still
  // contain ".." steps.
  EXPECT_TRUE(fs::equivalent(args[6], source)) << args[6];
}

// LibreOffice reads a compound file named .txt as plain text: it gets a
// copy named .doc in the conversion folder instead.
TEST_F(NormalizeInput, ASignatureOnlyInputReachesLibreOfficeAsADocCopy) {
  const fs::path args_file = dir_ / "args";
  fakes_.add("soffice", converting_soffice(args_file, converted_docx()));
  InputNormalizer& inputs = make(base::path_utf8(fakes_.bin()));
  const fs::path source = write_bytes(dir_ / "thesis.txt", MAGIC + "body");
  const NormalizedInput in = inputs.normalize_input(source);
  ASSERT_EQ(inputs.conv_dirs().size(), 1u);
  const fs::path folder = inputs.conv_dirs()[0];
  // The source is the last argument, so this is the file that LibreOffice was told to read.
  EXPECT_EQ(lines_of(args_file).back(), base::path_utf8((folder / "thesis.doc")));
  EXPECT_EQ(read_bytes(folder / "thesis.doc"), MAGIC + "body");
  // The stem survives both steps: thesis.txt is copied to thesis.doc, which becomes thesis.docx in
  // the same folder.
  EXPECT_EQ(in.docx, folder / "thesis.docx");
}

TEST_F(NormalizeInput, LibreOfficeFailuresAreFinalAndNamed) {
  // Each of these characters takes 3 bytes in UTF-8, so the 700 are 2100 bytes and the expected
  // 600 are 1800. A limit counted in bytes would keep 200 characters and fail the comparison.
  std::string chars;
  for (int i = 0; i < 700; ++i) chars += "错";
  std::string first600;
  for (int i = 0; i < 600; ++i) first600 += "错";
  struct Case {
    std::string name;
    std::string body;
    std::string message;
  };
  // Standard error is preferred to standard output, which serves when the former is empty. White
  // space at both ends goes before the cut to 600 characters, as the blanks and the line break
  // ahead of the long error show. A program that ends with 0 but writes no file gets a message of
  // its own.
  const std::vector<Case> cases = {
      {"a long error", "printf '  \\n%s  \\n' '" + chars + "' >&2; echo out; exit 1",
       "LibreOffice 转换失败：" + first600},
      {"output only", "echo '  only on standard output '; exit 2",
       "LibreOffice 转换失败：only on standard output"},
      {"nothing said", "exit 1", "LibreOffice 转换失败："},
      {"nothing written", "exit 0", "LibreOffice 未生成 .docx 文件，请确认文件未损坏。"},
  };
  const fs::path source = write_bytes(dir_ / "t.doc", "legacy");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_.add("soffice", c.body);
    // A new normaliser for each case, so exactly one folder is expected below; add() has just
    // replaced the program of the case before.
    InputNormalizer& inputs = make(base::path_utf8(fakes_.bin()));
    EXPECT_EQ(conversion_error(inputs, source), c.message);
    EXPECT_EQ(inputs.conv_dirs().size(), 1u);  // registered although it failed
    EXPECT_EQ(office_.calls, 0);               // Word and WPS are not tried
    inputs.cleanup_conv_dirs();
  }
}

TEST_F(NormalizeInput, LibreOfficePastItsTimeOutIsStoppedWithItsGroup) {
  const fs::path pid_file = dir_ / "helper.pid";
  // The script leaves a second process in the background and notes its id. Stopping the shell
  // alone would let that helper sleep on for the rest of its 60 seconds.
  fakes_.add("soffice", "sleep 60 & echo $! > '" + base::path_utf8(pid_file) + "'; sleep 60");
  InputNormalizer& inputs = make(base::path_utf8(fakes_.bin()), 500ms);
  const fs::path source = write_bytes(dir_ / "t.wps", "legacy");
  const auto start = std::chrono::steady_clock::now();
  const std::string message = conversion_error(inputs, source);
  // Far above the 500 ms limit, to allow for a slow machine, yet well below the 60 s that the
  // script would take if nobody stopped it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  EXPECT_TRUE(message.starts_with("调用 LibreOffice 失败：")) << message;
  EXPECT_NE(message.find("500 ms"), std::string::npos) << message;
  const std::string helper = dvn::testing::read_pid(pid_file);
  // An empty id would mean that the script was stopped before it wrote the file, and the next
  // check would say nothing about the group.
  ASSERT_FALSE(helper.empty());
  EXPECT_TRUE(dvn::testing::process_ended(helper)) << helper;
  EXPECT_EQ(inputs.conv_dirs().size(), 1u);
  inputs.cleanup_conv_dirs();
}

// The start of an ELF file with nothing usable behind it. The literal is split after \x7f because
// the E would otherwise be read as one more hex digit. The error has the prefix of the time-out,
// not that of a LibreOffice that ran and failed.
TEST_F(NormalizeInput, AProgramThatCannotStartIsACallFailure) {
  // Executable, but not a program the system can start.
  write_bytes(fakes_.bin() / "soffice",
              "\x7f"
              "ELF broken");
  fs::permissions(fakes_.bin() / "soffice", fs::perms::owner_all);
  InputNormalizer& inputs = make(base::path_utf8(fakes_.bin()));
  const std::string message = conversion_error(inputs, write_bytes(dir_ / "t.doc", "legacy"));
  EXPECT_TRUE(message.starts_with("调用 LibreOffice 失败：")) << message;
  inputs.cleanup_conv_dirs();
}

// With one program present, "libreoffice" is found; once both are there, "soffice" wins.
TEST_F(NormalizeInput, FindsLibreOfficeUnderEitherNameInAbsoluteFoldersOnly) {
  fakes_.add("libreoffice", "exit 0");
  EXPECT_EQ(find_soffice(base::path_utf8(fakes_.bin())), fakes_.bin() / "libreoffice");
  fakes_.add("soffice", "exit 0");
  EXPECT_EQ(find_soffice(base::path_utf8(fakes_.bin())), fakes_.bin() / "soffice");
  const std::string relative = base::path_utf8(fs::relative(fakes_.bin()));
  // Three entries: the relative path of the folder that holds both programs, an empty one, which a
  // POSIX search path takes as the current folder, and ".". None is absolute, so nothing is found.
  EXPECT_EQ(find_soffice(relative + "::."), std::nullopt);
}

// Here neither Word nor WPS can be driven: without LibreOffice the advice
// is the answer.
TEST_F(NormalizeInput, WithoutAnyChannelTheAdviceIsTheError) {
  // Made here and not by make(), which would pass the counting office. The fixture's destructor
  // does not know this normaliser, but no folder is left to remove, as the last check shows. The
  // bin folder is empty, so no LibreOffice is found.
  InputNormalizer inputs(ConversionSettings{base::path_utf8(fakes_.bin()), 60s},
                         platform_office_automation());
  const std::string message = conversion_error(inputs, write_bytes(dir_ / "t.doc", "legacy"));
  EXPECT_EQ(message,
            "检测到旧格式文件（.doc / .wps），自动转换未成功。\n"
            "已尝试：LibreOffice（未安装）、本机 Word/WPS（转换结果异常，产物不是合法 .docx）。\n"
            "解决办法（任选其一）：\n"
            "① 安装免费的 LibreOffice（推荐，装好后本软件会自动转换）；\n"
            "② 用 Word 或 WPS 打开该文件，手动执行「另存为 → Word 文档(.docx)」后再用本软件处理。");
  EXPECT_TRUE(inputs.conv_dirs().empty());
}

TEST_F(NormalizeInput, CleanUpRemovesEveryRegisteredFolderAndNothingElse) {
  fakes_.add("soffice", converting_soffice(dir_ / "args", converted_docx()));
  InputNormalizer& inputs = make(base::path_utf8(fakes_.bin()));
  const NormalizedInput thesis = inputs.normalize_input(write_bytes(dir_ / "thesis.doc", "x"));
  const NormalizedInput templ = inputs.normalize_input(write_bytes(dir_ / "template.wps", "x"));
  ASSERT_EQ(inputs.conv_dirs().size(), 2u);
  // A copy, because the clean-up empties the normaliser's own list and the paths are needed
  // afterwards.
  const std::vector<fs::path> folders = inputs.conv_dirs();
  // A link inside a folder leads out of it: its target must survive.
  const fs::path outside = write_bytes(dir_ / "keep.txt", "keep");
  fs::create_symlink(outside, folders[0] / "link");
  // This link leads to the test's whole folder. A removal that followed it would take keep.txt and
  // the sources along, which the checks below would notice.
  fs::create_directory_symlink(dir_.path(), folders[1] / "dir-link");

  inputs.cleanup_conv_dirs();
  EXPECT_TRUE(inputs.conv_dirs().empty());
  for (const fs::path& f : folders) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_FALSE(fs::exists(thesis.docx));
  EXPECT_FALSE(fs::exists(templ.docx));
  EXPECT_EQ(read_bytes(outside), "keep");
  EXPECT_TRUE(fs::exists(dir_ / "thesis.doc"));
  inputs.cleanup_conv_dirs();  // nothing left: nothing happens
}

// Both probes answer false for a missing path or a folder instead of throwing. The signature
// alone, with nothing after it, is enough for looks_like_ole2, while is_valid_docx wants more than
// a readable zip: without word/document.xml the package is refused.
TEST(DocxProbe, SignatureAndValidity) {
  TempDir dir;
  EXPECT_TRUE(looks_like_ole2(write_bytes(dir / "a", MAGIC)));
  EXPECT_FALSE(looks_like_ole2(write_bytes(dir / "b", MAGIC.substr(0, 7))));
  EXPECT_FALSE(looks_like_ole2(write_bytes(dir / "c", "PK\x03\x04 not ole")));
  EXPECT_FALSE(looks_like_ole2(dir / "missing"));
  EXPECT_FALSE(looks_like_ole2(dir.path()));

  EXPECT_TRUE(is_valid_docx(DocxBuilder().write(dir / "ok.docx")));
  EXPECT_FALSE(is_valid_docx(DocxBuilder().without("word/document.xml").write(dir / "no.docx")));
  EXPECT_FALSE(is_valid_docx(write_bytes(dir / "bad.docx", "not a zip")));
  EXPECT_FALSE(is_valid_docx(dir / "missing.docx"));
  EXPECT_FALSE(is_valid_docx(dir.path()));
}

}  // namespace
}  // namespace dvn::engine
