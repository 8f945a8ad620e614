// Paragraph-text heuristics and the punctuation normaliser over a
// thesis-sized set of paragraphs (headings, contents lines, body prose with
// mixed punctuation), as the diagnosis and the fix run call them.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/punctuation.hpp"

namespace {

using namespace dvn::thesis;

// Cycles through the twelve samples in order, so the mix of text shapes stays the same at each
// size: with 2000 texts, index 12 is the first sample again and the last text is sample 1999 % 12
// = 7.
std::vector<std::string> thesis_paragraphs(std::size_t count) {
  const std::vector<std::string> samples = {
      "第一章 绪论",
      "1.1 研究背景",
      "1.1.1 国内外研究现状",
      "一、研究意义",
      "1 绪论1",
      "本文研究了基于深度学习的图像分割方法,并在公开数据集上进行了实验(见表3.1)。",
      "根据Smith (2019)的研究,该方法的准确率达到了95%;然而,其计算开销较大:每张图像约需2秒!",
      "实验结果表明,所提方法在多个指标上均优于基线方法(包括U-Net和DeepLab),"
      "尤其在小目标分割上提升明显。综上所述,本文方法具有较好的实用价值?",
      "参考文献",
      "[1] Zhang S, Li W. Deep learning for image segmentation[J]. Pattern Recognition, 2020, 98: "
      "107-118.",
      "摘  要",
      "致谢",
  };
  std::vector<std::string> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) out.push_back(samples[i % samples.size()]);
  return out;
}

void BM_DetectHeading(benchmark::State& state) {
  const auto paragraphs = thesis_paragraphs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    int levels = 0;
    for (const std::string& p : paragraphs) {
      // A text judged a contents line skips the tests below, so the time per paragraph depends on
      // the mix of samples.
      if (is_toc_residue(p)) continue;
      const HeadingGuess guess = detect_heading(p);
      // The body check runs only for texts where detect_heading gave a level, because && stops at
      // an empty guess.
      if (guess.level && !looks_like_body_despite_heading_style(p)) ++levels;
      if (is_structural_title(p)) benchmark::DoNotOptimize(classify_structural_title(p));
    }
    benchmark::DoNotOptimize(levels);
  }
  // Counts paragraphs, not iterations, so the rates at 2000 and 20000 can be compared directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DetectHeading)->Arg(2000)->Arg(20000);

void BM_ReplacePunct(benchmark::State& state) {
  const auto paragraphs = thesis_paragraphs(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::int64_t total = 0;
    // The rewritten text in `first` is built and dropped here, and that cost is part of the
    // measured time.
    for (const std::string& p : paragraphs) total += punct_total(replace_punct_in_text(p).second);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplacePunct)->Arg(2000)->Arg(20000);

}  // namespace
