// Hostile packages through the reader, end to end: each one gives a clear
// error or a correct result, without unbounded memory, deep recursion or
// quadratic work.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/comments.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/comment_specs.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/punctuation.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::document_xml;
using dvn::testing::DocxBuilder;
using dvn::testing::set_declared_size;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

template <class F>
std::string error_of(F&& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The three readers of a package, each by the part it reads.
struct PartReader {
  const char* part;
  std::function<void(const std::filesystem::path&)> read;
};

const std::vector<PartReader>& part_readers() {
  static const std::vector<PartReader> readers = {
      {"word/document.xml", [](const std::filesystem::path& p) { (void)load(p); }},
      {"word/styles.xml", [](const std::filesystem::path& p) { (void)load_styles(p); }},
      {"word/comments.xml", [](const std::filesystem::path& p) { (void)comments(p); }},
  };
  return readers;
}

// One entry that inflates to gigabytes. Its header either says so (the
// reader refuses it before inflating anything) or lies (the reader stops
// one chunk past the declared size). The data here are 64 MiB of blanks
// (about 64 KiB deflated), with headers that declare 3 GiB or 1000 bytes.
TEST(HostileInput, ZipBombIsRefusedWithoutInflatingIt) {
  TempDir dir;
  const std::string blanks(64u << 20, ' ');
  for (const PartReader& reader : part_readers()) {
    SCOPED_TRACE(reader.part);
    const std::string honest = DocxBuilder().entry(reader.part, blanks).bytes();
    ASSERT_LT(honest.size(), 1u << 20);

    const auto large =
        write_bytes(dir / "large.docx", set_declared_size(honest, reader.part, 3u << 30));
    const std::string refused = error_of([&] { reader.read(large); });
    EXPECT_TRUE(contains(refused, "uncompressed size of 3221225472 bytes exceeds the limit"))
        << refused;
    EXPECT_TRUE(contains(refused, reader.part)) << refused;

    const auto lying =
        write_bytes(dir / "lying.docx", set_declared_size(honest, reader.part, 1000));
    const std::string stopped = error_of([&] { reader.read(lying); });
    EXPECT_TRUE(contains(stopped, "holds more data than the 1000 bytes its header declares"))
        << stopped;
  }
}

// 100,000 nested elements in every part: read without recursion, and the
// tree writes and parses again.
TEST(HostileInput, HundredThousandLevelsDeep) {
  constexpr std::size_t depth = 100000;
  const std::string open = repeated("<w:customXml>", depth);
  const std::string close = repeated("</w:customXml>", depth);
  TempDir dir;
  const auto path =
      DocxBuilder()
          .body(open +
                "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>深</w:t></w:r></w:p></w:tc></w:tr></w:tbl>" +
                "<w:sectPr><w:pgMar w:top=\"1440\"/></w:sectPr>" + close)
          .styles("<w:style w:styleId=\"a\">" + open + close + "</w:style>")
          .comments("<w:comment w:id=\"1\">" + open + "<w:t>正文：宋体小四</w:t>" + close +
                    "</w:comment>")
          .write(dir / "deep.docx");

  const LoadedDocx docx = load(path);
  const std::vector<ParagraphRecord> records = paragraphs(docx.root());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, "深");
  EXPECT_TRUE(records[0].in_table);
  EXPECT_EQ(margins(docx.root()).top, "1440");
  EXPECT_EQ(tables(docx.root()).size(), 1u);

  const std::string text = serialize(docx.root());
  const XmlDocument again = parse_xml(text);
  EXPECT_EQ(serialize(again.root()), text);

  EXPECT_TRUE(load_styles(path).contains("a"));
  const std::vector<CommentRecord> found = comments(path);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, "正文：宋体小四");
  EXPECT_TRUE(thesis::extract_comment_specs(found).cats.contains("body"));
}

// One paragraph of 10 million characters, read in linear time; the
// judgements of its text (heading, contents residue, structural title,
// punctuation) on a tenth of it. bench/hostile_input_bench.cpp times the
// whole length.
TEST(HostileInput, ParagraphOfTenMillionCharacters) {
  constexpr std::size_t chars = 10000000;
  const std::string text = "第1章 绪论" + repeated("字,", chars / 2 - 3);
  TempDir dir;
  const auto path =
      DocxBuilder().body("<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>").write(dir / "long.docx");
  const LoadedDocx docx = load(path);
  const std::vector<ParagraphRecord> records = paragraphs(docx.root());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, text);

  constexpr std::size_t pairs = chars / 20;
  const std::string tenth = "第1章 绪论" + repeated("字,", pairs);
  (void)thesis::detect_heading(tenth);
  (void)thesis::is_toc_residue(tenth);
  (void)thesis::is_structural_title(tenth);
  const auto [fixed, counts] = thesis::replace_punct_in_text(tenth);
  EXPECT_EQ(thesis::punct_total(counts), static_cast<std::int64_t>(pairs));
  EXPECT_EQ(fixed.size(), tenth.size() + 2 * pairs);  // each "," becomes "，"
}

// Many paragraphs: one record each, in document order. A tenth of a
// million here, to stay quick under the sanitizers; the benchmark reads a
// million.
TEST(HostileInput, ManyParagraphs) {
  constexpr std::size_t count = 100000;
  TempDir dir;
  const auto path = DocxBuilder()
                        .body(repeated("<w:p><w:r><w:t>x</w:t></w:r></w:p>", count) +
                              "<w:p><w:r><w:t>末</w:t></w:r></w:p>")
                        .write(dir / "many.docx");
  const LoadedDocx docx = load(path);
  const std::vector<ParagraphRecord> records = paragraphs(docx.root());
  ASSERT_EQ(records.size(), count + 1);
  EXPECT_EQ(records.front().text, "x");
  EXPECT_EQ(records.back().text, "末");
}

// Document type declarations and entities never reach the parser's entity
// expansion: every form is a clear error naming the file and the part.
TEST(HostileInput, DtdAndEntityDeclarationsAreRefused) {
  // The element of a generated part, without its XML declaration.
  const auto element_of = [](std::string_view body) {
    const std::string part = document_xml(body);
    return part.substr(part.find("<w:document"));
  };
  const std::string plain = element_of("<w:p/>");
  const std::string laughs =
      "<!DOCTYPE w:document [<!ENTITY lol \"lol\">"
      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol9 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>";
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"billion laughs",
       "<?xml version=\"1.0\"?>" + laughs + element_of("<w:p><w:r><w:t>&lol9;</w:t></w:r></w:p>"),
       "DOCTYPE"},
      {"external entity",
       "<!DOCTYPE w:document [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
           element_of("<w:p><w:r><w:t>&x;</w:t></w:r></w:p>"),
       "DOCTYPE"},
      {"external DTD", "<!DOCTYPE w:document SYSTEM \"http://example.invalid/x.dtd\">" + plain,
       "DOCTYPE"},
      {"entity declaration alone", "<!ENTITY lol \"lol\">" + plain, "declarations"},
      {"undefined entity", element_of("<w:p><w:r><w:t>&lol;</w:t></w:r></w:p>"),
       "undefined entity"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const PartReader& reader : part_readers()) {
      SCOPED_TRACE(reader.part);
      const auto path = DocxBuilder().entry(reader.part, c.text).write(dir / "dtd.docx");
      const std::string message = error_of([&] { reader.read(path); });
      EXPECT_TRUE(contains(message, c.says)) << message;
      EXPECT_TRUE(contains(message, reader.part)) << message;
    }
  }
}

}  // namespace
}  // namespace dvn::docxutils
