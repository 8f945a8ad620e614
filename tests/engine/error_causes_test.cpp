// Each cause of a failure, provoked for real, is told in its own Chinese
// sentence by every command line, first on its error stream, with the
// program's details after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/cli.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using base::ErrorKind;
using dvn::testing::run_engine;
using dvn::testing::TempDir;

// The start of every compound file, then a directory entry naming the
// stream that Word writes into a .docx saved with a password to open it.
std::string encrypted_package() {
  std::string bytes = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  bytes.resize(512, '\0');
  for (const char c : std::string_view("EncryptedPackage")) {
    bytes += c;
    bytes += '\0';
  }
  bytes.resize(4096, '\0');
  return bytes;
}

// The same compound file without that stream: a legacy document under a
// .docx name, which is no Word document of the kind read here.
std::string legacy_compound_file() {
  std::string bytes = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  bytes.resize(4096, '\0');
  return bytes;
}

// A package whose main part is written in UTF-16 (little-endian, with its
// byte-order mark), as some other programs save it.
void write_utf16_package(const fs::path& path) {
  const std::string xml = dvn::testing::document_xml("<w:p><w:r><w:t>正文</w:t></w:r></w:p>");
  std::string utf16 = "\xFF\xFE";
  for (const char c : xml) {
    // The fixture's markup is ASCII apart from the text, which the reader
    // never reaches: the part is refused at its first two bytes.
    utf16 += c;
    utf16 += '\0';
  }
  dvn::testing::write_zip(
      path, {{"[Content_Types].xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/document.xml\" "
              "ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
             {"word/document.xml", utf16}});
}

struct Engine {
  const char* name;
  base::EngineMain entry;
  // The arguments after the thesis.
  std::vector<std::string> (*rest)(const fs::path& dir);
};

const std::vector<Engine>& engines() {
  static const std::vector<Engine> all = {
      {"format-checker", format_checker::main,
       [](const fs::path&) { return std::vector<std::string>{}; }},
      {"format-profile", format_profile::main,
       [](const fs::path&) { return std::vector<std::string>{}; }},
      {"headings-fix", headings_fix::main,
       [](const fs::path& dir) {
         return std::vector<std::string>{base::path_utf8(dir / "out.docx")};
       }},
      {"ref-reformat", ref_reformat::main,
       [](const fs::path& dir) {
         return std::vector<std::string>{"-o", base::path_utf8(dir / "out.docx")};
       }},
  };
  return all;
}

struct InputCause {
  const char* label;
  const char* file_name;
  std::function<void(const fs::path&)> make;  // nothing: the file is missing
  ErrorKind kind;
};

TEST(ErrorCauses, EachInputCauseHasItsSentenceInEveryCommandLine) {
  const std::vector<InputCause> causes = {
      {"password to open", "加密.docx",
       [](const fs::path& p) { dvn::testing::write_bytes(p, encrypted_package()); },
       ErrorKind::encrypted},
      {"legacy document named .docx", "旧版.docx",
       [](const fs::path& p) { dvn::testing::write_bytes(p, legacy_compound_file()); },
       ErrorKind::not_docx},
      {"damaged", "损坏.docx", [](const fs::path& p) { dvn::testing::write_bytes(p, "not a zip"); },
       ErrorKind::not_docx},
      {"UTF-16 part", "宽字符.docx", write_utf16_package, ErrorKind::utf16_part},
      {"missing", "不在.docx", nullptr, ErrorKind::missing_file},
  };
  for (const InputCause& cause : causes) {
    SCOPED_TRACE(cause.label);
    TempDir dir;
    const fs::path thesis = dir.path() / base::utf8_path(cause.file_name);
    if (cause.make) cause.make(thesis);
    const std::string sentence = base::error_sentence(cause.kind, cause.file_name);
    for (const Engine& engine : engines()) {
      SCOPED_TRACE(engine.name);
      std::vector<std::string> args{base::path_utf8(thesis)};
      for (std::string& a : engine.rest(dir.path())) args.push_back(std::move(a));
      const base::EngineRun r = run_engine(engine.entry, engine.name, args);
      EXPECT_EQ(r.status, 1);
      // The error line comes first, its sentence at its head.
      const std::string head = std::string(engine.name) + ": " + sentence + " 详情：";
      EXPECT_EQ(r.err.substr(0, head.size()), head) << r.err;
      EXPECT_FALSE(fs::exists(dir / "out.docx"));
    }
  }
}

TEST(ErrorCauses, AWronglyTypedProfileIsNamedAsSuch) {
  TempDir dir;
  const fs::path thesis = headings_fix::fixture::write_thesis(dir / "thesis.docx");
  const std::string sentence = base::error_sentence(ErrorKind::profile_wrong_type);
  for (const char* json : {"[1, 2]", "\"text\"", "3"}) {
    SCOPED_TRACE(json);
    const fs::path profile = dvn::testing::write_bytes(dir / "profile.json", json);
    const base::EngineRun check =
        run_engine(format_checker::main, "format-checker",
                   {base::path_utf8(thesis), "--profile", base::path_utf8(profile)});
    const base::EngineRun fix =
        run_engine(headings_fix::main, "headings-fix",
                   {base::path_utf8(thesis), base::path_utf8(dir / "out.docx"), "--profile",
                    base::path_utf8(profile)});
    for (const base::EngineRun* r : {&check, &fix}) {
      EXPECT_EQ(r->status, 1);
      EXPECT_NE(r->err.find(": " + sentence + " 详情："), std::string::npos) << r->err;
    }
  }
  // Text that is no JSON at all keeps the sentence of a profile that is none.
  const fs::path broken = dvn::testing::write_bytes(dir / "broken.json", "{");
  const base::EngineRun r =
      run_engine(format_checker::main, "format-checker",
                 {base::path_utf8(thesis), "--profile", base::path_utf8(broken)});
  EXPECT_NE(r.err.find(base::error_sentence(ErrorKind::not_a_profile)), std::string::npos) << r.err;
}

TEST(ErrorCauses, RunningOutOfMemoryIsNamedAsSuch) {
  std::ostringstream err;
  const int status = base::run_command({"format-checker", "论文.docx"}, err, "format-checker",
                                       []() -> int { throw std::bad_alloc(); });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str().rfind(
                "format-checker: " + base::error_sentence(ErrorKind::out_of_memory) + " 详情：", 0),
            0u)
      << err.str();
}

}  // namespace
}  // namespace dvn::engine
