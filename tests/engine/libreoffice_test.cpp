// The engine layer with the real LibreOffice: a legacy .doc that
// LibreOffice made is converted back, and a report document opens with its
// headings as headings.
#ifdef _WIN32
#include <gtest/gtest.h>

// Keeps the suite visible on Windows as skipped, where it would otherwise be missing from the
// results.
TEST(EngineWithLibreOffice, OnWindows) { GTEST_SKIP() << "needs LibreOffice"; }
#else

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dvn/base/report_lines.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/engine/check_report.hpp"
#include "dvn/engine/docx_probe.hpp"
#include "dvn/engine/input.hpp"
#include "support/docx_builder.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_text.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using docxutils::NsBrace;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::soffice_convert;
using dvn::testing::soffice_log;
using dvn::testing::TempDir;

// The names are matched by namespace address, so the checks do not depend on the prefixes that
// LibreOffice writes. Adding a local name, as in OFFICE + "text", gives the full name to look for.
constexpr NsBrace OFFICE{"urn:oasis:names:tc:opendocument:xmlns:office:1.0"};
constexpr NsBrace TEXT{"urn:oasis:names:tc:opendocument:xmlns:text:1.0"};

std::vector<std::string> paragraph_texts(const fs::path& docx) {
  std::vector<std::string> out;
  for (const auto& p : docxutils::paragraphs(docxutils::load(docx).root())) out.push_back(p.text);
  return out;
}

TEST(EngineWithLibreOffice, ALegacyDocumentComesBackWithItsParagraphs) {
  // A missing program fails the test instead of skipping it, so a machine without LibreOffice
  // cannot pass unnoticed.
  ASSERT_TRUE(dvn::testing::on_path("soffice"))
      << "soffice is not installed; scripts/install-deps installs libreoffice-writer";
  TempDir dir;
  const std::vector<std::string> texts = {"第一章 绪论", "Body text of the thesis.",
                                          "茶叶是重要的经济作物，病害会降低产量。"};
  std::string body;
  for (const std::string& t : texts) body += "<w:p><w:r><w:t>" + t + "</w:t></w:r></w:p>";
  const fs::path src = DocxBuilder().body(body).write(dir / "thesis.docx");
  // The result goes into the folder "out" below the given one, which is where the next line looks
  // for it.
  ASSERT_EQ(soffice_convert(src, "doc", dir.path()), 0) << soffice_log(dir.path());
  const fs::path doc = dir / "out" / "thesis.doc";
  ASSERT_TRUE(looks_like_ole2(doc));
  // The same file under a name that says nothing: found by its signature.
  const fs::path unnamed = dir / "thesis.txt";
  fs::copy_file(doc, unnamed);
  // Read before any conversion, to show later that neither input was changed.
  const std::string doc_bytes = read_bytes(doc);

  InputNormalizer inputs(conversion_settings_from_environment(), platform_office_automation());
  // The folders go even when an assertion ends the test early.
  struct CleanUp {
    // Refers to the normaliser declared just above. clean_up is destroyed first, so the object is
    // still alive when its folders are removed.
    InputNormalizer& inputs;
    ~CleanUp() { inputs.cleanup_conv_dirs(); }
  } clean_up{inputs};
  for (const fs::path& legacy : {doc, unnamed}) {
    SCOPED_TRACE(legacy);
    const NormalizedInput in = inputs.normalize_input(legacy);
    EXPECT_EQ(in.note, std::string(NOTE_LIBREOFFICE));
    // Stops here on a bad result, since paragraph_texts() has to load the file.
    ASSERT_TRUE(is_valid_docx(in.docx));
    EXPECT_EQ(paragraph_texts(in.docx), texts);
    EXPECT_EQ(read_bytes(legacy), doc_bytes);
  }
  // One folder for each of the two inputs, the .doc found by its name and the .txt by its
  // signature.
  EXPECT_EQ(inputs.conv_dirs().size(), 2u);
}

// Writes one line of each kind, lets LibreOffice convert the report and compares headings and
// paragraphs in order. The level has to arrive as an outline level, not just as larger type.
TEST(EngineWithLibreOffice, AReportDocumentOpensWithItsHeadings) {
  ASSERT_TRUE(dvn::testing::on_path("soffice"))
      << "soffice is not installed; scripts/install-deps installs libreoffice-writer";
  TempDir dir;
  const fs::path report = dir / "report.docx";
  using base::LineKind;
  write_check_report(
      {{LineKind::heading1, {"论文格式校验报告"}},
       {LineKind::blank, {}},
       {LineKind::heading2, {"一、问题清单"}},
       {LineKind::heading3, {"（一）可自动修正"}},
       {LineKind::text, {"#### 四级"}},
       {LineKind::item, {"🟡 ", base::strong_span("[中]"), " 半角标点 ", base::code_span(",")}},
       {LineKind::rule, {}},
       {LineKind::note, {"引用 <&\"'>"}}},
      report);
  // The flat form of an OpenDocument text is a single XML file, so it can be parsed without
  // unpacking a zip.
  ASSERT_EQ(soffice_convert(report, "fodt", dir.path()), 0) << soffice_log(dir.path());
  const docxutils::XmlDocument odt =
      docxutils::parse_xml(read_bytes(dir / "out" / "report.fodt"), "report.fodt");
  const pugi::xml_node body = docxutils::first_descendant(odt.root(), OFFICE + "text");
  ASSERT_TRUE(body);

  struct Seen {
    std::string kind;  // "h1".."h3", or "p"
    std::string text;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  // Looks at direct children of the text body and passes over elements that are neither heading
  // nor paragraph.
  for (pugi::xml_node n : docxutils::element_children(body)) {
    if (docxutils::is(n, TEXT + "h")) {
      // A heading without a level becomes "h?", which matches no expected entry and so shows up in
      // the comparison.
      const auto level = docxutils::attr(n, TEXT + "outline-level");
      seen.push_back({"h" + std::string(level.value_or("?")), dvn::testing::all_text(n)});
    } else if (docxutils::is(n, TEXT + "p")) {
      seen.push_back({"p", dvn::testing::all_text(n)});
    }
  }
  // Eight lines give six entries, since the blank line and the rule leave nothing. The item gains
  // its bullet, its strong and code spans become plain text, and "#### 四级" stays an ordinary
  // paragraph with its marks.
  const std::vector<Seen> expected = {
      {"h1", "论文格式校验报告"},
      {"h2", "一、问题清单"},
      {"h3", "（一）可自动修正"},
      {"p", "#### 四级"},
      {"p", "• 🟡 [中] 半角标点 ,"},
      {"p", "引用 <&\"'>"},  // a quoted line shows without its mark
  };
  // The loop below indexes both lists, so their lengths must agree first.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].kind, expected[i].kind) << i;
    EXPECT_EQ(seen[i].text, expected[i].text) << i;
  }
}

}  // namespace
}  // namespace dvn::engine

#endif  // _WIN32
