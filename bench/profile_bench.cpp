// Profile extraction over a large generated template, against the floor of
// merely opening the package and parsing the parts that the extraction
// reads (document, styles and comments, each once).
//
// BM_ExtractOverParse times both in each iteration and reports their ratio
// as the counter "extract/parse".
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "dvn/base/files.hpp"
#include "dvn/core/docxutils/comments.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/zip_writer.hpp"
#include "dvn/core/format_profile/extract.hpp"

namespace {

using namespace dvn;

constexpr std::string_view kNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// About 300 pages: this many body paragraphs of some 100 characters, with
// headings, contents lines, tables and a reference list between them.
constexpr std::size_t kBodyParagraphs = 6000;
// Must stay in step with the spacing of anchors in document_xml: one body paragraph in 30 is
// commented, and 6000 / 30 = 200, so each comment written by comments_xml gets exactly one anchor.
constexpr std::size_t kComments = 200;

// Both arguments go into the markup unescaped: `text` must hold no bare & or <, and `rpr` must be
// well-formed XML. xml:space="preserve" keeps the double space inside the abstract heading and any
// spaces at the ends of a run.
std::string run(std::string_view text, std::string_view rpr = {}) {
  std::string xml = "<w:r>";
  if (!rpr.empty()) xml += "<w:rPr>" + std::string(rpr) + "</w:rPr>";
  return xml + "<w:t xml:space=\"preserve\">" + std::string(text) + "</w:t></w:r>";
}

std::string para(std::string_view style, std::string_view runs, std::string_view ppr = {}) {
  std::string xml = "<w:p>";
  // w:pPr is left out when there is neither a style nor direct formatting, so plain paragraphs
  // carry no empty element.
  if (!style.empty() || !ppr.empty()) {
    xml += "<w:pPr>";
    // The style reference goes in before `ppr`, since the schema wants w:pStyle as the first child
    // of w:pPr.
    if (!style.empty()) xml += "<w:pStyle w:val=\"" + std::string(style) + "\"/>";
    xml += std::string(ppr) + "</w:pPr>";
  }
  return xml + std::string(runs) + "</w:p>";
}

// The start mark, the end mark and the reference must carry the same id, which is also the w:id of
// an entry in comments_xml. The reference sits in a run of its own after the end of the range, so
// the range covers just the text.
std::string commented(std::size_t id, std::string_view text) {
  const std::string n = std::to_string(id);
  return "<w:p><w:commentRangeStart w:id=\"" + n + "\"/>" + run(text) +
         "<w:commentRangeEnd w:id=\"" + n + "\"/><w:r><w:commentReference w:id=\"" + n +
         "\"/></w:r></w:p>";
}

std::string document_xml() {
  const std::string body_text =
      "本文以典型的工程问题为对象，分析了 system 在不同条件下的表现，并给出了改进的方法，"
      "实验结果表明该方法在精度和效率上均优于对比方法，具有一定的推广价值。";
  std::string body;
  // An estimate of 600 bytes per body paragraph that spares most regrowth; the string still grows
  // if the markup needs more.
  body.reserve(kBodyParagraphs * 600);
  body += para("Title", run("东澜理工大学本科毕业论文"), "<w:jc w:val=\"center\"/>");
  // An empty style name leaves only direct formatting, so this heading can be told from body text
  // by its text and its run and paragraph properties, not by a style.
  body += para("", run("摘  要", "<w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"30\"/>"),
               "<w:jc w:val=\"center\"/>");
  body += para("", run("说明：此处写摘要。", "<w:color w:val=\"FF0000\"/>"));
  body += para("Normal", run(body_text));
  body += para("", run("关键词：格式；论文"));
  // Thirty contents lines match the chapters generated below: 5 sections of 40 paragraphs make 200
  // a chapter, and 6000 / 200 = 30.
  for (int i = 1; i <= 30; ++i) {
    body += para("TOC1", run("第" + std::to_string(i) + "章 研究内容\t" + std::to_string(i * 9)));
  }
  std::size_t comment = 0;
  std::size_t written = 0;
  // `written` counts body paragraphs only and ends all three loops; headings, tables and contents
  // lines come on top of the 6000.
  for (int chapter = 1; written < kBodyParagraphs; ++chapter) {
    body += para("Heading1", run("第" + std::to_string(chapter) + "章 研究内容与方法"));
    for (int section = 1; section <= 5 && written < kBodyParagraphs; ++section) {
      const std::string number = std::to_string(chapter) + "." + std::to_string(section);
      body += para("Heading2", run(number + " 研究背景"));
      body += para("Heading3", run(number + ".1 问题的提出"));
      for (int k = 0; k < 40 && written < kBodyParagraphs; ++k, ++written) {
        // `written` is 0, 30, 60 and so on here, which gives ids 0 to 199 in document order. The
        // check against kComments keeps an id without an entry in comments_xml from being written
        // if the number of paragraphs grows.
        if (comment < kComments && written % 30 == 0) {
          body += commented(comment++, body_text);
          // The loop header still advances both `k` and `written`, so a commented paragraph takes
          // the place of a plain one and does not add to the total.
          continue;
        }
        // Two runs with different properties, one giving only the font and the other only the
        // size, so the formatting of the paragraph has to be gathered from more than one run.
        body += para("",
                     run("本文以典型的工程问题为对象，分析了 system 在不同条件下的表现，",
                         "<w:rFonts w:eastAsia=\"宋体\"/>") +
                         run("并给出了改进的方法，实验结果表明该方法在精度和效率上均优于对比方法。",
                             "<w:sz w:val=\"24\"/>"),
                     "<w:ind w:firstLineChars=\"200\"/><w:spacing w:line=\"360\"/>");
      }
      body +=
          "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/><w:bottom "
          "w:val=\"single\"/></w:tblBorders></w:tblPr><w:tr><w:tc>" +
          para("", run("数据")) + "</w:tc><w:tc>" + para("", run("结果")) +
          "</w:tc></w:tr></w:tbl>";
    }
  }
  body += para("Heading1", run("参考文献"));
  for (int i = 1; i <= 60; ++i) {
    body += para("Reference", run("[" + std::to_string(i) + "] 作者. 题名[J]. 学报, 2020: 1-10."));
  }
  body += para("Heading1", run("致谢"));
  body += para("Normal", run(body_text));
  // The section properties must be the last child of w:body, so they are added after all other
  // content.
  body +=
      "<w:sectPr><w:pgMar w:top=\"1418\" w:bottom=\"1418\" w:left=\"1701\" w:right=\"1418\" "
      "w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " +
         std::string(kNamespaces) + "><w:body>" + body + "</w:body></w:document>";
}

// Writes w:pPr and w:rPr even when they are empty, as for TOC1. Sizes in `rpr` are in half-points:
// w:sz 30 is 15 pt.
std::string style(std::string_view id, std::string_view name, std::string_view rpr,
                  std::string_view ppr) {
  return "<w:style w:type=\"paragraph\" w:styleId=\"" + std::string(id) + "\"><w:name w:val=\"" +
         std::string(name) + "\"/><w:pPr>" + std::string(ppr) + "</w:pPr><w:rPr>" +
         std::string(rpr) + "</w:rPr></w:style>";
}

// The ids here are those that document_xml passes to para; a style renamed on one side only would
// leave its paragraphs pointing at nothing.
std::string styles_xml() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles " +
         std::string(kNamespaces) + ">" +
         style("Normal", "Normal", "<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/>",
               "<w:ind w:firstLineChars=\"200\"/><w:spacing w:line=\"360\"/>") +
         style("Heading1", "heading 1", "<w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"30\"/>",
               "<w:jc w:val=\"center\"/>") +
         style("Heading2", "heading 2", "<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"28\"/>", "") +
         style("Heading3", "heading 3", "<w:rFonts w:eastAsia=\"黑体\"/><w:sz w:val=\"24\"/>", "") +
         style("TOC1", "toc 1", "", "") + style("Title", "Title", "<w:sz w:val=\"44\"/>", "") +
         style("Reference", "参考文献条目", "<w:sz w:val=\"21\"/>", "<w:ind w:hanging=\"420\"/>") +
         "</w:styles>";
}

std::string comments_xml() {
  static constexpr std::string_view rules[] = {
      "一级标题（章标题）：黑体，小三号，加粗，居中，段前24磅，段后18磅，大纲级别1级",
      "二级标题：黑体，四号，左对齐，段前12磅，段后6磅，大纲级别2级",
      "三级标题：黑体小四号，左对齐，行距固定值20磅，大纲级别3级",
      "正文：宋体小四号，首行缩进2字符，行距固定值20磅",
      "页边距：上2.5cm，下2.5cm，左3cm，右2.5cm",
      "参考文献：宋体五号，悬挂缩进，参考文献内容：按GB/T 7714著录",
      "摘要：宋体小四号，首行缩进2字符",
      "图题：宋体五号，居中",
  };
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:comments " +
                    std::string(kNamespaces) + ">";
  for (std::size_t i = 0; i < kComments; ++i) {
    // The eight rules repeat in turn, so comment 8 states the same rule as comment 0 and each rule
    // occurs 200 / 8 = 25 times.
    xml += "<w:comment w:id=\"" + std::to_string(i) + "\" w:author=\"教务处\"><w:p><w:r><w:t>" +
           std::string(rules[i % std::size(rules)]) + "</w:t></w:r></w:p></w:comment>";
  }
  return xml + "</w:comments>";
}

// The generated template, written once into the program's private folder
// and removed with it at exit.
struct GeneratedTemplate {
  // The folder is made first because `file` lies in it. The package gets only the three parts that
  // parse_floor asks for, with no content types or relationships, and commit() comes after the
  // last entry.
  GeneratedTemplate() : dir(base::make_private_temp_subdir("dvn_profile_bench_")) {
    file = dir / "template.docx";
    docxutils::ZipWriter writer(file);
    writer.add_entry("word/document.xml", document_xml());
    writer.add_entry("word/styles.xml", styles_xml());
    writer.add_entry("word/comments.xml", comments_xml());
    writer.commit();
  }
  ~GeneratedTemplate() { base::remove_tree_quietly(dir); }
  // Not copyable, because the destructor removes the folder: a copy going out of scope would
  // delete the file under the original.
  GeneratedTemplate(const GeneratedTemplate&) = delete;
  GeneratedTemplate& operator=(const GeneratedTemplate&) = delete;

  std::filesystem::path dir;
  std::filesystem::path file;
};

// The template is built on the first call and shared by the three benchmarks. Each calls this
// before its timing loop, so that generating the document is not measured.
const std::filesystem::path& template_path() {
  static const GeneratedTemplate generated;
  return generated.file;
}

// Opening the package and parsing each part the extraction reads, once.
void parse_floor(const std::filesystem::path& path) {
  // A new Package on each call, so that no part parsed in an earlier iteration can be reused.
  const docxutils::Package package(path);
  for (std::string_view part :
       {docxutils::DOCUMENT_PART, docxutils::STYLES_PART, docxutils::COMMENTS_PART}) {
    const docxutils::XmlDocument* doc = package.part(part);
    benchmark::DoNotOptimize(doc);
  }
}

void BM_ParseFloor(benchmark::State& state) {
  const std::filesystem::path& path = template_path();
  for (auto _ : state) parse_floor(path);
}
BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMillisecond);

void BM_Extract(benchmark::State& state) {
  const std::filesystem::path& path = template_path();
  // extract gets the path, not an open package, so each iteration includes opening and parsing the
  // file again.
  for (auto _ : state) {
    profile::FormatProfile profile = format_profile::extract(path);
    benchmark::DoNotOptimize(profile);
  }
}
BENCHMARK(BM_Extract)->Unit(benchmark::kMillisecond);

// Divides the summed times instead of averaging the ratios, so slow iterations weigh more: parses
// of 10 and 30 ms with extractions of 20 and 30 ms give 50 / 40 = 1.25, not 1.5.
void BM_ExtractOverParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::filesystem::path& path = template_path();
  Clock::duration parse{};
  Clock::duration extract{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    parse_floor(path);
    const Clock::time_point t1 = Clock::now();
    profile::FormatProfile profile = format_profile::extract(path);
    benchmark::DoNotOptimize(profile);
    // Taken before `profile` is destroyed, so freeing it is left out of the ratio, though it
    // counts in the time of the iteration.
    const Clock::time_point t2 = Clock::now();
    parse += t1 - t0;
    extract += t2 - t1;
  }
  state.counters["extract/parse"] =
      std::chrono::duration<double>(extract) / std::chrono::duration<double>(parse);
}
BENCHMARK(BM_ExtractOverParse)->Unit(benchmark::kMillisecond);

}  // namespace
