// Parse (with canonicalisation), walk and serialise a generated main part of
// 100,000 paragraphs, the size of a long thesis.
#include <benchmark/benchmark.h>

#include <string>

#include "dvn/core/docxutils/xml.hpp"

namespace {

using namespace dvn::docxutils;

// The lambda runs on the first call only; later calls return the same static string by reference.
// Each benchmark calls this before its timed loop, so building the text is never part of a
// measurement and all of them work on identical input.
const std::string& document_text() {
  static const std::string text = [] {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document "
        "xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
        "mc:Ignorable=\"w14\"><w:body>";
    for (int i = 0; i < 100000; ++i) {
      // The index goes into both the paragraph id and the text, so no two paragraphs are equal:
      // for i = 7 the id is "7" and the run text holds 7 as well. The "&amp;" in the text gives
      // the parser an entity to resolve and the serialiser a character to escape.
      s += "<w:p w14:paraId=\"";
      s += std::to_string(i);
      s += "\"><w:pPr><w:pStyle w:val=\"Normal\"/><w:spacing w:line=\"360\" w:lineRule=\"auto\"/>"
           "<w:ind w:firstLineChars=\"200\"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"Times New "
           "Roman\" w:eastAsia=\"\xE5\xAE\x8B\xE4\xBD\x93\"/><w:sz w:val=\"24\"/></w:rPr><w:t "
           "xml:space=\"preserve\">\xE7\xAC\xAC";
      s += std::to_string(i);
      s += "\xE6\xAE\xB5 text &amp; more</w:t></w:r></w:p>";
    }
    s += "<w:sectPr><w:pgMar w:top=\"1440\"/></w:sectPr></w:body></w:document>";
    return s;
  }();
  return text;
}

void BM_Parse(benchmark::State& state) {
  const std::string& text = document_text();
  for (auto _ : state) {
    // The document is a local of the loop body, so destroying the tree is timed together with
    // parsing.
    XmlDocument doc = parse_xml(text);
    benchmark::DoNotOptimize(doc.root());
  }
  // Throughput counts input bytes: iterations times the length of the source text.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Walk(benchmark::State& state) {
  // Parsed once outside the loop, so that only the traversal is timed.
  XmlDocument doc = parse_xml(document_text());
  for (auto _ : state) {
    // Reset in every iteration, so each pass does the same work. DoNotOptimize on the sum and on
    // the style lookup keeps the compiler from dropping reads whose results are otherwise unused.
    std::size_t chars = 0;
    for (pugi::xml_node p : descendants(doc.root(), WR + "p")) {
      for (pugi::xml_node t : descendants(p, WR + "t")) chars += text_of(t).size();
      benchmark::DoNotOptimize(attr(child(child(p, WR + "pPr"), WR + "pStyle"), WR + "val"));
    }
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond);

void BM_Serialize(benchmark::State& state) {
  XmlDocument doc = parse_xml(document_text());
  // Holds the output length of the latest iteration, because the rate below counts bytes written,
  // not bytes parsed.
  std::size_t size = 0;
  for (auto _ : state) {
    std::string out = serialize(doc.root());
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);

void BM_ParseSerialize(benchmark::State& state) {
  const std::string& text = document_text();
  for (auto _ : state) {
    XmlDocument doc = parse_xml(text);
    std::string out = serialize(doc.root());
    benchmark::DoNotOptimize(out.data());
  }
  // The round trip is rated by input bytes, as in BM_Parse, so those two rates compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSerialize)->Unit(benchmark::kMillisecond);

}  // namespace
