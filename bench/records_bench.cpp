// Paragraph records over large generated documents.
#include <cstddef>
#include <string>

#include <benchmark/benchmark.h>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace {

using namespace dvn::docxutils;

// A body of `count` paragraphs in the shapes a thesis has: styled headings,
// body text of several runs with direct formatting, a picture paragraph now
// and then, and every tenth paragraph inside a table cell.
std::string generate_document(std::size_t count) {
  // Each index writes exactly one w:p, inside a table or not, and BM_Paragraphs relies on this
  // when it compares the number of records with `count`.
  std::string xml =
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "wordprocessingDrawing\"><w:body>";
  xml.reserve(count * 420);
  // For a count of 100 this gives headings at 0 and 50, pictures at 37 and 74, and ten tables at
  // 9, 19 and so on up to 99.
  for (std::size_t i = 0; i < count; ++i) {
    const bool in_table = i % 10 == 9;
    if (in_table)
      xml +=
          "<w:tbl><w:tblPr><w:tblBorders><w:top "
          "w:val=\"single\"/></w:tblBorders></w:tblPr><w:tr><w:tc>";
    // Tested before the picture case, so an index divisible by both, such as 0 or 1850, becomes a
    // heading. Headings never fall in a table, as their index ends in 0; a picture can, as at 259.
    if (i % 50 == 0) {
      xml +=
          "<w:p><w:pPr><w:pStyle w:val=\"1\"/><w:jc w:val=\"center\"/></w:pPr>"
          "<w:r><w:rPr><w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"32\"/></w:rPr>"
          "<w:t>第1章 绪论</w:t></w:r></w:p>";
    } else if (i % 37 == 0) {
      xml +=
          "<w:p><w:r><w:drawing><wp:inline/></w:drawing></w:r>"
          "<w:r><w:rPr><w:sz w:val=\"21\"/></w:rPr><w:t>图 1 示意</w:t></w:r></w:p>";
    } else {
      xml +=
          "<w:p><w:pPr><w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/>"
          "<w:spacing w:line=\"360\" w:lineRule=\"auto\" w:before=\"0\" w:after=\"0\"/></w:pPr>"
          "<w:r><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:eastAsia=\"宋体\" "
          "w:hAnsi=\"Times New Roman\"/><w:sz w:val=\"24\"/></w:rPr>"
          "<w:t>本文研究的对象是一种</w:t></w:r><w:r><w:tab/></w:r>"
          "<w:r><w:rPr><w:b w:val=\"0\"/></w:rPr><w:t xml:space=\"preserve\">典型的 system "
          "</w:t></w:r>"
          "<w:r><w:t>，结果见表。</w:t></w:r></w:p>";
    }
    if (in_table) xml += "</w:tc></w:tr></w:tbl>";
  }
  xml += "<w:sectPr><w:pgMar w:top=\"1440\" w:bottom=\"1440\"/></w:sectPr></w:body></w:document>";
  return xml;
}

void BM_Paragraphs(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  // Generated and parsed once outside the loop, so only the building (and freeing) of the records
  // is timed.
  XmlDocument doc = parse_xml(generate_document(count), "document.xml");
  for (auto _ : state) {
    std::vector<ParagraphRecord> records = paragraphs(doc.root());
    benchmark::DoNotOptimize(records.data());
    // Reports the run as an error when paragraphs are lost or counted twice, for instance those in
    // table cells, so that a fast but wrong result does not pass as a figure.
    if (records.size() != count) state.SkipWithError("wrong number of records");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Paragraphs)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Tables(benchmark::State& state) {
  // With 100000 paragraphs the document holds 10000 tables, each with one cell.
  XmlDocument doc = parse_xml(generate_document(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    TableBorders t = tables(doc.root());
    benchmark::DoNotOptimize(t.data());
  }
}
BENCHMARK(BM_Tables)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
