// ref-reformat on the sample thesis as other writers left it: as LibreOffice
// re-saves examples/thesis.docx, and as headings-fix corrected it with the
// sample template's profile. The engine re-sets the reference list, and
// LibreOffice opens the result with the new texts and their comments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ref_reformat/ref_fixtures.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_profile/cli.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "dvn/core/ref_reformat/plan.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/libreoffice.hpp"
#include "support/process.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_text.hpp"

namespace dvn::ref_reformat {
namespace {

namespace fs = std::filesystem;
using docxutils::NsBrace;
using dvn::testing::TempDir;

constexpr NsBrace OFFICE{"urn:oasis:names:tc:opendocument:xmlns:office:1.0"};
constexpr NsBrace TEXT{"urn:oasis:names:tc:opendocument:xmlns:text:1.0"};

// Converts `src` with LibreOffice to `format` and moves the result to
// `dst`, so that the next conversion finds its output folder empty.
void convert(const TempDir& dir, const fs::path& src, const std::string& format,
             const std::string& extension, const fs::path& dst) {
  ASSERT_TRUE(dvn::testing::on_path("soffice"))
      << "soffice is not installed; scripts/install-deps installs libreoffice-writer";
  ASSERT_EQ(dvn::testing::soffice_convert(src, format, dir.path()), 0)
      << dvn::testing::soffice_log(dir.path());
  const fs::path result = dir / "out" / (base::path_utf8(src.stem()) + extension);
  ASSERT_TRUE(fs::exists(result)) << dvn::testing::soffice_log(dir.path());
  fs::rename(result, dst);
}

TEST(RefReformatRealDocuments, SampleThesisSavedByLibreOffice) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  TempDir dir;
  fs::create_directory(dir / "src");
  fs::copy_file(fs::path(DVN_SOURCE_DIR) / "examples" / "thesis.docx", dir / "src" / "thesis.docx");
  const fs::path resaved = dir / "resaved.docx";
  ASSERT_NO_FATAL_FAILURE(
      convert(dir, dir / "src" / "thesis.docx", "docx:MS Word 2007 XML", ".docx", resaved));

  const fs::path reset = dir / "reset.docx";
  const testing::EngineRun cli = testing::run_engine(
      main, "ref-reformat", {base::path_utf8(resaved), "-o", base::path_utf8(reset)});
  ASSERT_EQ(cli.status, 0) << cli.err;
  // No entry of this thesis holds anything that would keep its text.
  EXPECT_EQ(cli.out.find("正文未改动"), std::string::npos) << cli.out;

  // Every entry whose text is not in form reads as its new text now; the
  // others are as they were.
  const std::vector<RefResult> results = fixtures::results_of(resaved);
  const std::vector<RefEntry> after = fixtures::entries_of(reset);
  ASSERT_EQ(results.size(), 12u);
  ASSERT_EQ(after.size(), results.size());
  std::vector<std::string> rewritten;
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(results[i].old);
    EXPECT_EQ(after[i].num, results[i].num);
    if (text_changed(results[i])) {
      EXPECT_EQ("[" + after[i].num + "] " + after[i].raw, results[i].new_text);
      rewritten.push_back(results[i].new_text);
    } else {
      EXPECT_EQ(after[i].raw, results[i].old);
    }
  }
  // The list is in form ("//" is followed by no blank): nothing is
  // rewritten, and no comment is added.
  EXPECT_EQ(rewritten, std::vector<std::string>{});
  EXPECT_EQ(docxutils::Package(reset).comments() != nullptr,
            docxutils::Package(resaved).comments() != nullptr);

  // LibreOffice opens the result: the new texts, each with its comment.
  const fs::path fodt = dir / "reset.fodt";
  ASSERT_NO_FATAL_FAILURE(convert(dir, reset, "fodt", ".fodt", fodt));
  const docxutils::XmlDocument odt =
      docxutils::parse_xml(dvn::testing::read_bytes(fodt), "reset.fodt");
  const pugi::xml_node body = docxutils::first_descendant(odt.root(), OFFICE + "text");
  ASSERT_TRUE(body);
  std::size_t found = 0;
  for (const pugi::xml_node p : docxutils::descendants(body, TEXT + "p")) {
    const std::vector<pugi::xml_node> notes = docxutils::descendants(p, OFFICE + "annotation");
    if (notes.empty()) continue;
    const std::string text = dvn::testing::all_text(p);
    ASSERT_LT(found, rewritten.size()) << text;
    EXPECT_NE(text.find(rewritten[found]), std::string::npos) << text;
    EXPECT_NE(dvn::testing::all_text(notes.front()).find(CLEAN_NOTE), std::string::npos) << text;
    ++found;
  }
  EXPECT_EQ(found, rewritten.size());
}

TEST(RefReformatRealDocuments, SampleThesisCorrectedByHeadingsFix) {
  TempDir dir;
  const fs::path examples = fs::path(DVN_SOURCE_DIR) / "examples";
  const fs::path profile = dir / "profile.json";
  const testing::EngineRun extracted = testing::run_engine(
      format_profile::main, "format-profile",
      {base::path_utf8((examples / "template.docx")), "-o", base::path_utf8(profile)});
  ASSERT_EQ(extracted.status, 0) << extracted.err;
  const fs::path fixed = dir / "fixed.docx";
  const testing::EngineRun fix =
      testing::run_engine(headings_fix::main, "headings-fix",
                          {base::path_utf8((examples / "thesis.docx")), base::path_utf8(fixed),
                           "--profile", base::path_utf8(profile)});
  ASSERT_EQ(fix.status, 0) << fix.err;

  const fs::path reset = dir / "reset.docx";
  const testing::EngineRun cli = testing::run_engine(
      main, "ref-reformat", {base::path_utf8(fixed), "-o", base::path_utf8(reset)});
  ASSERT_EQ(cli.status, 0) << cli.err;
  EXPECT_EQ(cli.out.find("正文未改动"), std::string::npos) << cli.out;

  // Every entry not in form reads as its new text; the fix's comments and
  // the new ones all keep their references.
  const std::vector<RefResult> results = fixtures::results_of(fixed);
  const std::vector<RefEntry> after = fixtures::entries_of(reset);
  ASSERT_FALSE(results.empty());
  ASSERT_EQ(after.size(), results.size());
  std::vector<std::string> rewritten;
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(results[i].old);
    if (text_changed(results[i])) {
      EXPECT_EQ("[" + after[i].num + "] " + after[i].raw, results[i].new_text);
      rewritten.push_back(results[i].new_text);
    } else {
      EXPECT_EQ(after[i].raw, results[i].old);
    }
  }
  // The list is in form: the entries the fix left as they were stay so.
  EXPECT_EQ(rewritten, std::vector<std::string>{});
  const docxutils::XmlDocument comments = dvn::testing::read_part(reset, "word/comments.xml");
  EXPECT_EQ(
      fixtures::orphan_comments(dvn::testing::read_part(reset, "word/document.xml"), comments),
      std::vector<std::string>{});

#ifdef _WIN32
  GTEST_SKIP() << "opening the result needs LibreOffice, which the Windows test run does not have";
#endif
  const fs::path fodt = dir / "reset.fodt";
  ASSERT_NO_FATAL_FAILURE(convert(dir, reset, "fodt", ".fodt", fodt));
  const std::string text = dvn::testing::all_text(
      docxutils::parse_xml(dvn::testing::read_bytes(fodt), "reset.fodt").root());
  for (const std::string& entry : rewritten)
    EXPECT_NE(text.find(entry), std::string::npos) << entry;
}

}  // namespace
}  // namespace dvn::ref_reformat
