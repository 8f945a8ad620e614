// The whole format-checker run over a generated thesis of about 300 pages
// (some 3,000 body paragraphs, 100 tables, 100 figures, 300 references),
// without a profile, with one and in JSON mode, measured against parsing
// the package's parts once (the main part and the styles) as the yardstick.
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "thesis_package.hpp"

namespace {

using namespace dvn::docxutils;
namespace fc = dvn::format_checker;
using dvn::bench::thesis;
using dvn::bench::Thesis;

// The yardstick: open the package and parse its main part and its styles.
void BM_ParseParts(benchmark::State& state) {
  const Thesis& t = thesis();
  for (auto _ : state) {
    LoadedDocx docx = load(t.path());
    std::optional<XmlDocument> styles = read_part_xml(docx.package, STYLES_PART);
    benchmark::DoNotOptimize(docx.root());
    benchmark::DoNotOptimize(styles);
  }
}

// The same and the paragraph records.
void BM_ParsePartsAndRecords(benchmark::State& state) {
  const Thesis& t = thesis();
  std::size_t count = 0;
  for (auto _ : state) {
    LoadedDocx docx = load(t.path());
    std::optional<XmlDocument> styles = read_part_xml(docx.package, STYLES_PART);
    std::vector<ParagraphRecord> paras = paragraphs(docx.root());
    count = paras.size();
    benchmark::DoNotOptimize(paras.data());
  }
  state.counters["paragraphs"] = static_cast<double>(count);
}

void BM_Diagnose(benchmark::State& state) {
  const Thesis& t = thesis();
  std::size_t findings = 0;
  for (auto _ : state) {
    const fc::DiagnosisResult r = fc::diagnose(t.path());
    findings = r.all_issues.size();
    benchmark::DoNotOptimize(r.all_issues.data());
  }
  state.counters["findings"] = static_cast<double>(findings);
}

// format-checker as the engine layer runs it: arguments in, report text out.
void run_checker(benchmark::State& state, std::vector<std::string> extra) {
  const Thesis& t = thesis();
  std::vector<std::string> args = {"format-checker", t.path().string()};
  if (state.range(0) != 0) args.insert(args.end(), {"--profile", t.profile().string()});
  args.insert(args.end(), extra.begin(), extra.end());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (fc::main(args, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
    bytes = out.str().size();
  }
  state.counters["report_bytes"] = static_cast<double>(bytes);
}

void BM_FormatChecker(benchmark::State& state) { run_checker(state, {}); }
void BM_FormatCheckerJson(benchmark::State& state) { run_checker(state, {"--json"}); }

BENCHMARK(BM_ParseParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParsePartsAndRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diagnose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatChecker)->ArgName("profile")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatCheckerJson)->ArgName("profile")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
