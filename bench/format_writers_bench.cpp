// The writer of a paragraph's look and the judgement of what a paragraph
// shows, over every paragraph of a generated thesis of about 300 pages
// (some 3,000 body paragraphs of two or three runs with assorted direct
// formatting, 110 headings, 100 tables and figures with captions, 300
// references), against parsing its main part once as the yardstick.
//
// BM_WriteAndTestOverParse parses the part, finds its paragraphs and
// writes every one with its requirement (write_look, which reads the
// paragraph before and after it writes), then judges every paragraph of
// the same list again as the check would, timing the three steps in each
// iteration. The fix run finds the paragraphs once and both passes go over
// that list, so the search is charged once, to the write. It reports
// "write/parse", "test/parse" and "both/parse": what judging and writing
// every paragraph costs against reading the part once.
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/look_writer.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/thesis/deviations.hpp"
#include "thesis_xml.hpp"

namespace {

using namespace dvn;
namespace dx = docxutils;
namespace hf = headings_fix;
using bench::figure;
using bench::para;
using bench::run;

constexpr int kChapters = 10;
constexpr int kSections = 10;        // per chapter: one table and one figure each
constexpr int kBodyPerSection = 30;  // body paragraphs
constexpr int kReferences = 300;

// Body paragraphs vary as students' do: some conform, some carry other
// fonts and sizes, a citation mark, a footnote, a hyperlink.
std::string body_paragraph(int n, const std::string& sec) {
  static const std::string conforming_rpr =
      "<w:rFonts w:eastAsia=\"宋体\" w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
      "w:cs=\"Times New Roman\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>";
  const std::string text = "本节研究了该方法的性能，并给出了实验结果（见表" + sec +
                           "）。结果表明，所提方法在多个指标上均优于基线方法，";
  switch (n % 5) {
    case 0:
      return para(run(text, conforming_rpr) + run("具有一定的推广价值。", conforming_rpr),
                  "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>"
                  "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/>");
    case 1:
      return para(run(text, "<w:rFonts w:eastAsia=\"楷体\"/><w:sz w:val=\"21\"/>") +
                      run("[" + std::to_string(n) + "]", "<w:vertAlign w:val=\"superscript\"/>") +
                      run("具有一定的推广价值。"),
                  "<w:spacing w:before=\"156\" w:beforeLines=\"50\" w:line=\"360\" "
                  "w:lineRule=\"auto\"/><w:jc w:val=\"left\"/>");
    case 2:
      return para(run(text, "<w:b/><w:i/><w:color w:val=\"333333\"/>") +
                      "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr>"
                      "<w:footnoteReference w:id=\"" +
                      std::to_string(n) + "\"/></w:r>" + run(" Smith et al. (2020) "),
                  "<w:ind w:left=\"420\"/>");
    case 3:
      return para(run(text) +
                  "<w:hyperlink r:id=\"rId9\"><w:r><w:rPr>"
                  "<w:rStyle w:val=\"Hyperlink\"/></w:rPr><w:t>在线资料</w:t></w:r>"
                  "</w:hyperlink>" +
                  run("。"));
    default:
      return para(run(text, conforming_rpr), "<w:keepNext/><w:jc w:val=\"both\"/>");
  }
}

std::string thesis_xml() {
  std::string xml = dvn::bench::kDocumentOpen;
  xml += para(run("东澜理工大学 本科毕业论文"), "<w:jc w:val=\"center\"/>");
  int figures = 0;
  int body = 0;
  for (int c = 1; c <= kChapters; ++c) {
    xml += para(run("第" + std::to_string(c) + "章 研究内容", "<w:rFonts w:eastAsia=\"黑体\"/>"),
                "<w:pStyle w:val=\"Heading1\"/>");
    for (int s = 1; s <= kSections; ++s) {
      const std::string sec = std::to_string(c) + "." + std::to_string(s);
      xml += para(run(sec + " 小节标题", "<w:b/>"), "<w:pStyle w:val=\"Heading2\"/>");
      for (int p = 0; p < kBodyPerSection; ++p) xml += body_paragraph(++body, sec);
      xml += para(run("表" + sec + " 实验结果"), "<w:jc w:val=\"center\"/>");
      xml +=
          "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/></w:tblBorders></w:tblPr>"
          "<w:tr><w:tc>" +
          para(run("方法")) + "</w:tc><w:tc>" + para(run("准确率")) + "</w:tc></w:tr></w:tbl>";
      xml += figure(++figures);
      xml += para(run("图" + sec + " 模型结构"));
    }
  }
  xml += para(run("参考文献"), "<w:pStyle w:val=\"Heading1\"/>");
  for (int r = 1; r <= kReferences; ++r) {
    xml += para(run("[" + std::to_string(r) + "] 张三,李四.论文题目[J].期刊,2020,1(2):3-4."),
                "<w:ind w:left=\"420\" w:hanging=\"420\"/>");
  }
  xml +=
      "<w:sectPr><w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1800\" w:right=\"1800\" "
      "w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  return xml;
}

const std::string& thesis() {
  static const std::string xml = thesis_xml();
  return xml;
}

profile::Requirement spec_of(const char* json) {
  return profile::read_requirement(profile::LevelSpec(base::parse_json(json)));
}

// The requirements of a typical profile, each read once as the fix run
// reads them.
struct Requirements {
  profile::Requirement h1 = spec_of(
      R"({"zh_font": "黑体", "sz": 32, "bold": true, "align": "center", "before_pt": 24,
          "after_pt": 18, "page_break_before": true})");
  profile::Requirement h2 = spec_of(
      R"({"zh_font": "黑体", "sz": 28, "align": "left", "line_rule": "exact", "line_val": 20})");
  profile::Requirement body = spec_of(
      R"({"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24, "indent_type": "first",
          "indent_chars": 2, "line_rule": "exact", "line_val": 20})");
};

const profile::Requirement& target_of(pugi::xml_node p, const Requirements& req) {
  using dx::WR;
  const std::optional<std::string_view> style =
      dx::attr(dx::child(dx::child(p, WR + "pPr"), WR + "pStyle"), WR + "val");
  if (style == "Heading1") return req.h1;
  if (style == "Heading2") return req.h2;
  return req.body;
}

// Out of line, so that a profile shows the step as a function of its own.
[[gnu::noinline]] void write_all(std::span<const pugi::xml_node> paras, const Requirements& req,
                                 const dx::Look& look) {
  for (pugi::xml_node p : paras) {
    benchmark::DoNotOptimize(hf::write_look(p, target_of(p, req), look).changed());
  }
}

// Out of line, so that a profile shows the step as a function of its own.
[[gnu::noinline]] std::size_t test_all(std::span<const pugi::xml_node> paras,
                                       const Requirements& req, const dx::Look& look) {
  std::size_t failing = 0;
  for (pugi::xml_node p : paras) {
    if (!thesis::deviations(look.paragraph(p), target_of(p, req)).empty()) ++failing;
  }
  return failing;
}

void BM_ParseDocument(benchmark::State& state) {
  const std::string& xml = thesis();
  for (auto _ : state) {
    dx::XmlDocument doc = dx::parse_xml(xml, "word/document.xml");
    benchmark::DoNotOptimize(doc.root());
  }
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

void BM_WriteAndTestOverParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& xml = thesis();
  const Requirements req;
  Clock::duration parse{};
  Clock::duration write{};
  Clock::duration test{};
  std::size_t paragraphs = 0;
  std::size_t failing = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    dx::XmlDocument doc = dx::parse_xml(xml, "word/document.xml");
    const Clock::time_point t1 = Clock::now();
    const std::vector<pugi::xml_node> paras = dx::descendants(doc.root(), dx::WR + "p");
    const dx::Look look(dx::StyleMap{}, dx::NumberingLevels{}, doc.root());
    write_all(paras, req, look);
    const Clock::time_point t2 = Clock::now();
    failing = test_all(paras, req, look);
    const Clock::time_point t3 = Clock::now();
    paragraphs = paras.size();
    parse += t1 - t0;
    write += t2 - t1;
    test += t3 - t2;
  }
  if (failing != 0) state.SkipWithError("a written paragraph still needs the fix");
  const double p = std::chrono::duration<double>(parse).count();
  state.counters["paragraphs"] = static_cast<double>(paragraphs);
  state.counters["write/parse"] = std::chrono::duration<double>(write).count() / p;
  state.counters["test/parse"] = std::chrono::duration<double>(test).count() / p;
  state.counters["both/parse"] = std::chrono::duration<double>(write + test).count() / p;
}
BENCHMARK(BM_WriteAndTestOverParse)->Unit(benchmark::kMillisecond);

// The test over the thesis as the student left it, the fix run's first
// question for every paragraph.
void BM_TestUnwritten(benchmark::State& state) {
  const dx::XmlDocument doc = dx::parse_xml(thesis(), "word/document.xml");
  const std::vector<pugi::xml_node> paras = dx::descendants(doc.root(), dx::WR + "p");
  const Requirements req;
  const dx::Look look(dx::StyleMap{}, dx::NumberingLevels{}, doc.root());
  std::size_t failing = 0;
  for (auto _ : state) {
    failing = test_all(paras, req, look);
    benchmark::DoNotOptimize(failing);
  }
  state.counters["needing_fix"] = static_cast<double>(failing);
}
BENCHMARK(BM_TestUnwritten)->Unit(benchmark::kMillisecond);

}  // namespace
