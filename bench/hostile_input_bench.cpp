// The hostile shapes too large for the sanitizer build of the tests: a
// main part of a million paragraphs, one paragraph of 10 million
// characters with the judgements the engines make of a paragraph's text,
// text boxes nested thousands deep and a w:basedOn chain of 100,000
// styles. Each must stay linear: ten times the input, about ten times the
// time (for the nested boxes, twice the depth, twice the elements
// visited).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "dvn/core/docxutils/document_reading.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/style_chain.hpp"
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

// A styles part of `count` paragraph styles, each based on the one before
// and listed before it (the last first), every tenth stating a size.
std::string style_chain(std::int64_t count) {
  std::string s =
      "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
  for (std::int64_t i = count - 1; i >= 0; --i) {
    s += "<w:style w:type=\"paragraph\" w:styleId=\"s" + std::to_string(i) + "\">";
    if (i > 0) s += "<w:basedOn w:val=\"s" + std::to_string(i - 1) + "\"/>";
    if (i % 10 == 0) s += "<w:rPr><w:sz w:val=\"" + std::to_string(20 + i % 20) + "\"/></w:rPr>";
    s += "</w:style>";
  }
  return s + "</w:styles>";
}

// What a paragraph in each style of a chain of 10,000 and 100,000 styles
// inherits, and its outline level, asked from the last style on; the
// links followed per iteration as a counter.
void BM_StyleChain(benchmark::State& state) {
  const std::string text = style_chain(state.range(0));
  std::uint64_t links = 0;
  for (auto _ : state) {
    const XmlDocument doc = parse_xml(text);
    const StyleMap styles = style_map_from(doc.root());
    const std::uint64_t before = style_links_followed();
    for (std::int64_t i = state.range(0) - 1; i >= 0; --i) {
      const std::string id = "s" + std::to_string(i);
      benchmark::DoNotOptimize(&styles.paragraph_props(id));
      benchmark::DoNotOptimize(styles.outline_level(id));
    }
    links = style_links_followed() - before;
  }
  state.counters["links"] = static_cast<double>(links);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StyleChain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
