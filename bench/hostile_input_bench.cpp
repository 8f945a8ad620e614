// The hostile shapes too large for the sanitizer build of the tests: a
// main part of a million paragraphs, one paragraph of 10 million
// characters with the judgements the engines make of a paragraph's text,
// and text boxes nested thousands deep. Each must stay linear: ten times
// the input, about ten times the time (for the nested boxes, twice the
// depth, twice the elements visited).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "dvn/core/docxutils/document_reading.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/punctuation.hpp"

namespace {

using namespace dvn::docxutils;
using namespace dvn::thesis;

constexpr std::string_view OPEN =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:body>";
constexpr std::string_view CLOSE = "</w:body></w:document>";

std::string many_paragraphs(std::int64_t count) {
  std::string s(OPEN);
  for (std::int64_t i = 0; i < count; ++i) s += "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
  s += CLOSE;
  return s;
}

// "第1章 绪论" followed by 字, pairs up to `chars` characters.
std::string long_text(std::int64_t chars) {
  std::string s = "第1章 绪论";
  for (std::int64_t i = 6; i + 2 <= chars; i += 2) s += "字,";
  return s;
}

// Parse and records of 100,000 and 1,000,000 paragraphs.
void BM_ManyParagraphs(benchmark::State& state) {
  const std::string text = many_paragraphs(state.range(0));
  for (auto _ : state) {
    const XmlDocument doc = parse_xml(text);
    const std::vector<ParagraphRecord> records = paragraphs(doc.root());
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ManyParagraphs)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Parse and records of one paragraph of 1 and 10 million characters.
void BM_LongParagraph(benchmark::State& state) {
  std::string text(OPEN);
  text += "<w:p><w:r><w:t>" + long_text(state.range(0)) + "</w:t></w:r></w:p>";
  text += CLOSE;
  for (auto _ : state) {
    const XmlDocument doc = parse_xml(text);
    const std::vector<ParagraphRecord> records = paragraphs(doc.root());
    benchmark::DoNotOptimize(records.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LongParagraph)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// Heading, contents residue and structural-title tests and the punctuation
// normaliser on the text of such a paragraph.
void BM_LongParagraphJudged(benchmark::State& state) {
  const std::string text = long_text(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(detect_heading(text));
    benchmark::DoNotOptimize(is_toc_residue(text));
    benchmark::DoNotOptimize(is_structural_title(text));
    const auto result = replace_punct_in_text(text);
    benchmark::DoNotOptimize(result.first.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LongParagraphJudged)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// `depth` paragraphs, each holding the next in a text box, the innermost
// with a word of text. (A paragraph's text holds that of the boxes in it:
// a word at every level would make the text itself grow with the square
// of the depth.)
std::string nested_text_boxes(std::int64_t depth) {
  std::string s(OPEN);
  for (std::int64_t i = 0; i < depth; ++i) {
    s += "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:pict><w:txbxContent>";
  }
  s += "<w:p><w:r><w:t>底</w:t></w:r></w:p>";
  for (std::int64_t i = 0; i < depth; ++i) s += "</w:txbxContent></w:pict></w:r></w:p>";
  s += CLOSE;
  return s;
}

// The one walk of the reading (records, scan) over text boxes nested 2,500
// to 20,000 deep; "visits" counts the elements it visits per iteration.
void BM_NestedTextBoxes(benchmark::State& state) {
  const std::string text = nested_text_boxes(state.range(0));
  const XmlDocument doc = parse_xml(text);
  std::uint64_t visits = 0;
  for (auto _ : state) {
    const std::uint64_t before = reading_visits();
    const DocumentReading reading = read_document(doc.root());
    visits = reading_visits() - before;
    benchmark::DoNotOptimize(reading.records.data());
  }
  state.counters["visits"] = static_cast<double>(visits);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NestedTextBoxes)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
