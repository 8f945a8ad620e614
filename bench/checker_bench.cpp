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

#include "dvn/base/files.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/zip_writer.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "thesis_xml.hpp"

namespace {

using namespace dvn::docxutils;
namespace fc = dvn::format_checker;
using dvn::bench::figure;
using dvn::bench::para;
using dvn::bench::run;

constexpr int kChapters = 10;
constexpr int kSections = 10;        // per chapter: one table and one figure each
constexpr int kBodyPerSection = 30;  // body paragraphs
constexpr int kReferences = 300;

std::string thesis_xml() {
  const std::string body_ppr =
      "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/><w:ind w:firstLineChars=\"200\"/>";
  const std::string body_rpr = "<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/>";
  std::string xml = dvn::bench::kDocumentOpen;
  xml += para(run("东澜理工大学 本科毕业论文"));
  xml += para(run("摘要"));
  xml += para(run("本文研究茶叶病害的图像识别方法,构建数据集并提出改进模型。"));
  xml += para(run("关键词：茶叶病害；图像识别"));
  xml += para(run("目 录"));
  for (int c = 1; c <= kChapters; ++c) {
    xml += para(run("第" + std::to_string(c) + "章 研究内容……" + std::to_string(c * 30)),
                "<w:pStyle w:val=\"TOC1\"/>");
  }
  int figures = 0;
  for (int c = 1; c <= kChapters; ++c) {
    xml += para(run("第" + std::to_string(c) + "章 研究内容", "<w:rFonts w:eastAsia=\"黑体\"/>"),
                "<w:pStyle w:val=\"Heading1\"/>");
    for (int s = 1; s <= kSections; ++s) {
      const std::string sec = std::to_string(c) + "." + std::to_string(s);
      xml += para(run(sec + " 小节标题"), "<w:pStyle w:val=\"Heading2\"/>");
      for (int p = 0; p < kBodyPerSection; ++p) {
        xml += para(run("本节研究了该方法的性能,并给出了实验结果(见表" + sec +
                            ")。结果表明，所提方法在多个指标上均优于基线方法。",
                        body_rpr) +
                        run(" Smith et al. (2020) ", "<w:sz w:val=\"21\"/>"),
                    p % 7 == 0 ? "" : body_ppr);
      }
      xml += para(run("表" + std::to_string(c) + "-" + std::to_string(s) + " 实验结果"));
      xml +=
          "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/><w:bottom w:val=\"single\"/>"
          "<w:insideH w:val=\"single\"/>" +
          std::string(s == 5 ? "<w:insideV w:val=\"single\"/>" : "") +
          "</w:tblBorders></w:tblPr><w:tr><w:tc>" + para(run("方法")) + "</w:tc><w:tc>" +
          para(run("准确率")) + "</w:tc></w:tr><w:tr><w:tc>" + para(run("本文")) + "</w:tc><w:tc>" +
          para(run("95.2")) + "</w:tc></w:tr></w:tbl>";
      xml += figure(++figures);
      xml += para(run("图" + std::to_string(c) + "-" + std::to_string(s) + " 模型结构"));
    }
  }
  xml += para(run("参考文献"), "<w:pStyle w:val=\"Heading1\"/>");
  for (int r = 1; r <= kReferences; ++r) {
    xml += para(run("[" + std::to_string(r) + "] 张三,李四.论文题目[J].期刊,2020,1(2):3-4."));
  }
  xml += para(run("致谢"), "<w:pStyle w:val=\"Heading1\"/>");
  xml += para(run("感谢导师的悉心指导。"));
  xml +=
      "<w:sectPr><w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1800\" w:right=\"1800\" "
      "w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  return xml;
}

const std::string kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/></w:style>"
    "</w:styles>";

const std::string kProfile = R"({
  "source": "模板.docx",
  "headingStyles": {"1": {"styleId": "Heading1", "font": "黑体", "size": "32"},
                    "2": {"styleId": "Heading2", "font": "黑体", "size": "28"}},
  "levels": {"1": {"zh_font": "黑体", "sz": 32, "align": "center"}, "2": {}, "3": {},
             "body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2,
                      "line_rule": "exact", "line_val": 20}},
  "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3, "right_cm": 2.5}},
  "comment_count": 21
})";

// The generated package and a profile, written once into a private
// temporary folder.
class Thesis {
 public:
  Thesis()
      : dir_(dvn::base::make_private_temp_subdir("dvn_bench_")),
        path_(dir_ / "thesis.docx"),
        profile_(dir_ / "profile.json") {
    ZipWriter w(path_);
    w.add_entry("word/document.xml", thesis_xml());
    w.add_entry("word/styles.xml", kStyles);
    for (int i = 1; i <= kChapters * kSections; ++i) {
      w.add_entry("word/media/image" + std::to_string(i) + ".png", std::string(2000, 'x'));
    }
    w.commit();
    dvn::base::write_file_atomic(profile_, kProfile);
  }
  ~Thesis() { dvn::base::remove_tree_quietly(dir_); }
  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& profile() const { return profile_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path path_;
  std::filesystem::path profile_;
};

const Thesis& thesis() {
  static const Thesis t;
  return t;
}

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
