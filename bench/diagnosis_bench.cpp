// The statistics pass and the checks of the diagnosis over a large
// generated thesis: a contents list, numbered chapters and sections, body
// text with direct formatting and half-width punctuation, tables, figures
// and a reference list. Loading the package is measured beside them as the
// yardstick.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dvn/base/files.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/zip_writer.hpp"
#include "dvn/core/format_checker/numbering_check.hpp"
#include "dvn/core/format_checker/page_checks.hpp"
#include "dvn/core/format_checker/planned_checks.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "dvn/core/format_checker/stats.hpp"
#include "dvn/core/format_checker/table_checks.hpp"
#include "thesis_xml.hpp"

namespace {

using namespace dvn::docxutils;
namespace fc = dvn::format_checker;
using dvn::bench::para;
using dvn::bench::run;

// A thesis of `chapters` chapters, each with 10 sections of 10 body
// paragraphs, a table and a figure per section, and 30 references per
// chapter: about 130 paragraphs per chapter.
std::string thesis_xml(int chapters) {
  const std::string body_ppr = "<w:ind w:firstLineChars=\"200\"/>";
  const std::string body_rpr = "<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/>";
  std::string xml =
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:body>";
  xml += para(run("目 录"));
  for (int c = 1; c <= chapters; ++c) {
    xml += para(run("第" + std::to_string(c) + "章 研究内容……" + std::to_string(c * 10)),
                "<w:pStyle w:val=\"TOC1\"/>");
  }
  xml += para(run("参考文献……999"), "<w:pStyle w:val=\"TOC1\"/>");
  for (int c = 1; c <= chapters; ++c) {
    if (c == 3) continue;  // a missing chapter
    xml += para(run("第" + std::to_string(c) + "章 研究内容", "<w:rFonts w:eastAsia=\"黑体\"/>"),
                "<w:pStyle w:val=\"Heading1\"/>");
    for (int s = 1; s <= 10; ++s) {
      if (s == 7) continue;  // a gap among the sections
      xml += para(run(std::to_string(c) + "." + std::to_string(s) + " 小节标题"),
                  "<w:pStyle w:val=\"2\"/>");
      for (int p = 0; p < 10; ++p) {
        xml += para(run("本节研究了该方法的性能,并给出了实验结果(见表" + std::to_string(s) +
                            ")。结果表明，所提方法在多个指标上均优于基线方法。",
                        body_rpr) +
                        run(" Smith et al. (2020) ", "<w:sz w:val=\"21\"/>"),
                    p % 4 == 0 ? "" : body_ppr);
      }
      xml +=
          "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/><w:bottom w:val=\"single\"/>"
          "<w:insideV w:val=\"single\"/></w:tblBorders></w:tblPr><w:tr><w:tc>" +
          para(run("单元格")) + "</w:tc><w:tc>" + para(run("1.5")) + "</w:tc></w:tr></w:tbl>";
      xml += para(run("图" + std::to_string(c) + "-" + std::to_string(s) + " 示意图"));
    }
  }
  xml += para(run("参考文献"), "<w:pStyle w:val=\"Heading1\"/>");
  for (int r = 1; r <= chapters * 30; ++r) {
    xml += para(run("[" + std::to_string(r) + "] 张三,李四.论文题目[J].期刊,2020,1(2):3-4."));
  }
  xml +=
      "<w:sectPr><w:pgMar w:top=\"1440\" w:bottom=\"1800\" w:left=\"1800\" "
      "w:right=\"1440\"/></w:sectPr></w:body></w:document>";
  return xml;
}

const std::string kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"标题 2\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/></w:style>"
    "</w:styles>";

// The generated package, written once into a private temporary folder.
class Thesis {
 public:
  explicit Thesis(int chapters)
      : dir_(dvn::base::make_private_temp_subdir("dvn_bench_")), path_(dir_ / "thesis.docx") {
    ZipWriter w(path_);
    w.add_entry("word/document.xml", thesis_xml(chapters));
    w.add_entry("word/styles.xml", kStyles);
    for (int i = 1; i <= chapters * 10; ++i) {
      w.add_entry("word/media/image" + std::to_string(i) + ".png", "png");
    }
    w.commit();
  }
  ~Thesis() { dvn::base::remove_tree_quietly(dir_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path path_;
};

// Opening the package and reading its paragraphs (records, scan, roles,
// the plan of the fix): the cost the checks are measured against.
void BM_LoadThesis(benchmark::State& state) {
  const Thesis thesis(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const Package package(thesis.path());
    const fc::ThesisReading reading = fc::read_thesis(package);
    benchmark::DoNotOptimize(reading.paras.data());
    benchmark::DoNotOptimize(reading.roles().paragraphs.data());
  }
}

// collect_stats and the checks without a profile in the order the
// diagnosis runs them.
void BM_StatsAndGenericChecks(benchmark::State& state) {
  const Thesis thesis(static_cast<int>(state.range(0)));
  const Package package(thesis.path());
  const fc::ThesisReading reading = fc::read_thesis(package);
  std::size_t findings = 0;
  for (auto _ : state) {
    const fc::DiagnosisStats stats =
        fc::collect_stats(package.archive(), package.document().root(), reading);
    std::vector<fc::Issue> issues = fc::check_headings(reading);
    const auto append = [&](std::vector<fc::Issue> more) {
      issues.insert(issues.end(), more.begin(), more.end());
    };
    append(fc::check_three_line(stats.tables));
    append(fc::check_margins(stats.margins));
    append(fc::check_punct(reading));
    append(fc::planned_paragraph_changes(reading));
    fc::sort_by_severity(issues);
    findings = issues.size();
    benchmark::DoNotOptimize(issues.data());
  }
  state.counters["paragraphs"] = static_cast<double>(reading.paras.size());
  state.counters["findings"] = static_cast<double>(findings);
}

// The passes over all records, one by one.
template <int Which>
void BM_Pass(benchmark::State& state) {
  const Thesis thesis(static_cast<int>(state.range(0)));
  const Package package(thesis.path());
  const fc::ThesisReading reading = fc::read_thesis(package);
  for (auto _ : state) {
    if constexpr (Which == 0) {
      benchmark::DoNotOptimize(
          fc::collect_stats(package.archive(), package.document().root(), reading));
    } else if constexpr (Which == 1) {
      benchmark::DoNotOptimize(fc::check_headings(reading));
    } else if constexpr (Which == 2) {
      benchmark::DoNotOptimize(fc::check_punct(reading));
    } else {
      benchmark::DoNotOptimize(fc::planned_paragraph_changes(reading));
    }
  }
}

BENCHMARK(BM_LoadThesis)->Arg(25)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatsAndGenericChecks)->Arg(25)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pass<0>)->Name("BM_CollectStats")->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pass<1>)->Name("BM_CheckHeadings")->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pass<2>)->Name("BM_CheckPunct")->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pass<3>)->Name("BM_PlannedChanges")->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace
