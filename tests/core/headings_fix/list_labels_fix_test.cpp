// The numbers a reader sees stay through the fix: a body list's labels
// become text, and the headings keep the numbers of their styles' list
// when the template's heading styles replace the thesis's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/docxutils/list_label_cases.hpp"
#include "core/ref_reformat/word_numbered_list.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/libreoffice.hpp"
#include "support/process.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_text.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
namespace lc = dvn::testing::list_cases;
using base::Json;
using dvn::testing::TempDir;
using dx::WR;

constexpr std::time_t kNow = 1717171717;

// One body paragraph of a case, with its own text and what the fix must
// write before it (nullptr: its numbering stays).
struct Item {
  std::string text;
  const char* written;
  const char* case_name;
};

// The thesis: its chapter headings numbered by the styles' list (the
// level-2 style based on level 1, stating only its level), then the
// paragraphs of every case; and the items in order.
struct Thesis {
  std::string styles;
  std::string numbering;
  std::string body;
  std::vector<Item> items;
};

Thesis thesis() {
  Thesis t;
  std::string abstracts =
      lc::abstract_num(900, lc::lvl(0, "decimal", "%1", "<w:suff w:val=\"space\"/>") +
                                lc::lvl(1, "decimal", "%1.%2", "<w:suff w:val=\"space\"/>"));
  std::string nums = lc::num(900, 900);
  t.styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
      "w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
      "<w:basedOn w:val=\"Normal\"/><w:pPr>" +
      lc::num_pr(900, 0) +
      "<w:outlineLvl w:val=\"0\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>"
      "<w:basedOn w:val=\"Heading1\"/><w:pPr>" +
      lc::num_pr(std::nullopt, 1) + "<w:outlineLvl w:val=\"1\"/></w:pPr></w:style>";
  auto heading = [](const char* style, const char* text) {
    return std::string("<w:p><w:pPr><w:pStyle w:val=\"") + style + "\"/></w:pPr><w:r><w:t>" + text +
           "</w:t></w:r></w:p>";
  };
  t.body = heading("Heading1", "绪论") + heading("Heading2", "研究背景");
  char group = 'A';
  for (const lc::ListCase& c : lc::cases()) {
    abstracts += c.abstracts;
    nums += c.nums;
    t.styles += c.styles;
    const std::size_t first = t.items.size();
    for (std::size_t i = 0; i < c.pprs.size(); ++i) {
      // Prose: an item that its label would make a heading keeps its list.
      Item item{std::string("条目") + group + std::to_string(i) + "的内容说明，详见下文的分析。",
                c.from_style ? lc::NONE : c.labels[i], c.name};
      // A label that would make the item a numbered heading (「1.2」)
      // stays a list's.
      if (item.written != lc::NONE &&
          thesis::reads_as_numbered_heading(base::strip(item.written + item.text))) {
        item.written = lc::NONE;
      }
      t.body += "<w:p><w:pPr>" + c.pprs[i] + "</w:pPr><w:r><w:rPr><w:i/></w:rPr><w:t>" + item.text +
                "</w:t></w:r></w:p>";
      t.items.push_back(std::move(item));
    }
    // A list turns into text whole or not at all.
    const auto kept = [](const Item& item) { return item.written == lc::NONE; };
    if (std::any_of(t.items.begin() + static_cast<std::ptrdiff_t>(first), t.items.end(), kept)) {
      for (std::size_t k = first; k < t.items.size(); ++k) t.items[k].written = lc::NONE;
    }
    ++group;
  }
  t.body += heading("Heading2", "研究内容") + "<w:p><w:r><w:t>本章小结的说明文字</w:t></w:r></w:p>";
  t.numbering = dvn::testing::numbering_xml(abstracts + nums);
  return t;
}

fs::path write_thesis(const Thesis& t, const fs::path& path) {
  return dvn::testing::DocxBuilder()
      .body(t.body)
      .styles(t.styles)
      .entry("word/numbering.xml", t.numbering)
      .write(path);
}

// The template's heading styles, based on a base style of the school's and
// with a list of the school's: neither names anything in the thesis.
Json template_profile() {
  auto def = [](const char* id, const char* name) {
    return "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "w:type=\"paragraph\" w:styleId=\"" +
           std::string(id) + "\"><w:name w:val=\"" + name +
           "\"/><w:basedOn w:val=\"SchoolBase\"/><w:pPr><w:numPr><w:numId w:val=\"77\"/>"
           "</w:numPr></w:pPr><w:rPr><w:b/></w:rPr></w:style>";
  };
  Json profile = {{"source", "模板.docx"}, {"headingStyles", Json::object()}};
  profile["headingStyles"]["1"] = {{"styleId", "Heading1"}, {"xml", def("Heading1", "heading 1")}};
  profile["headingStyles"]["2"] = {{"styleId", "Heading2"}, {"xml", def("Heading2", "heading 2")}};
  return profile;
}

// The paragraph of the document whose text ends with `text`.
pugi::xml_node paragraph_ending(const dx::XmlDocument& doc, const std::string& text) {
  for (pugi::xml_node p : dx::descendants(doc.root(), WR + "p")) {
    const std::string all = dvn::testing::all_text(p);
    if (all.size() >= text.size() &&
        all.compare(all.size() - text.size(), text.size(), text) == 0) {
      return p;
    }
  }
  return {};
}

// The text of a paragraph's runs, a w:tab read as a tab.
std::string run_text(pugi::xml_node p) {
  std::string out;
  for (pugi::xml_node r : dx::descendants(p, WR + "r")) {
    for (pugi::xml_node c : dx::element_children(r)) {
      if (dx::is(c, WR + "t")) out += dx::text_of(c);
      if (dx::is(c, WR + "tab")) out += '\t';
    }
  }
  return out;
}

// The run properties `rpr` but their fonts, as text.
std::string without_fonts(pugi::xml_node rpr) {
  std::string out;
  for (pugi::xml_node c : dx::element_children(rpr)) {
    if (!dx::is(c, WR + "rFonts")) out += dx::serialize(c);
  }
  return out;
}

TEST(NumberingToText, EachCertainLabelIsWrittenWithItsText) {
  TempDir dir;
  const Thesis t = thesis();
  const fs::path out = dir / "fixed.docx";
  const FixResult r =
      fix(write_thesis(t, dir / "thesis.docx"), out, nullptr, false, std::nullopt, kNow);
  const dx::XmlDocument doc = dvn::testing::read_part(out, dx::DOCUMENT_PART);
  const dx::Package package(out);
  const dx::Look look(package, doc.root());

  std::vector<std::string> records;
  for (const ChangeRecord& c : r.applied) {
    if (c.kind == kind::NUMBERING) records.push_back(c.text + " | " + c.new_text);
  }
  std::vector<std::string> expected_records;
  for (const Item& item : t.items) {
    SCOPED_TRACE(std::string(item.case_name) + ": " + item.text);
    const pugi::xml_node p = paragraph_ending(doc, item.text);
    ASSERT_TRUE(p);
    const pugi::xml_node num_pr = dx::child(dx::child(p, WR + "pPr"), WR + "numPr");
    if (item.written == lc::NONE) {
      EXPECT_TRUE(num_pr);
      EXPECT_EQ(run_text(p), item.text);
      continue;
    }
    EXPECT_FALSE(num_pr);
    EXPECT_EQ(run_text(p), item.written + item.text);
    // The label's run has the properties of the text's run, and shows as
    // it does: the fonts the formatting writes afterwards are written per
    // script, so that 「1.」 may name only the Western one.
    const std::vector<pugi::xml_node> runs = dx::children(p, WR + "r");
    ASSERT_EQ(runs.size(), 2u);
    const pugi::xml_node label_props = dx::child(runs[0], WR + "rPr");
    const pugi::xml_node text_props = dx::child(runs[1], WR + "rPr");
    ASSERT_TRUE(text_props);
    ASSERT_TRUE(label_props);
    EXPECT_EQ(without_fonts(label_props), without_fonts(text_props));
    const dx::ShownParagraph shown = look.paragraph(p);
    ASSERT_EQ(shown.runs.size(), 2u);
    const dx::ShownRun& label_run = shown.runs[0];
    const dx::ShownRun& text_run = shown.runs[1];
    EXPECT_EQ(label_run.size, text_run.size);
    EXPECT_EQ(label_run.bold, text_run.bold);
    if (label_run.western_text) {
      EXPECT_EQ(label_run.latin, text_run.latin);
    }
    if (label_run.east_asian_text) {
      EXPECT_EQ(label_run.east_asia, text_run.east_asia);
    }
    std::string label = item.written;
    while (!label.empty() && (label.back() == '\t' || label.back() == ' ')) label.pop_back();
    expected_records.push_back(item.text + " | 自动编号「" + label + "」已转为正文文字");
  }
  EXPECT_EQ(records, expected_records);
  EXPECT_FALSE(records.empty());

  // A second fix finds no numbering to turn into text.
  const FixResult again = fix(out, dir / "again.docx", nullptr, false, std::nullopt, kNow);
  for (const ChangeRecord& c : again.applied) EXPECT_NE(c.kind, kind::NUMBERING) << c.text;
}

TEST(NumberingToText, InjectedHeadingStylesKeepTheThesisList) {
  TempDir dir;
  const Thesis t = thesis();
  const Json profile = template_profile();
  const fs::path out = dir / "fixed.docx";
  fix(write_thesis(t, dir / "thesis.docx"), out, &profile, false, std::nullopt, kNow);
  const dx::XmlDocument styles = dvn::testing::read_part(out, dx::STYLES_PART);
  std::map<std::string, std::string> numbering;
  for (pugi::xml_node s : dx::children(styles.root(), WR + "style")) {
    const pugi::xml_node num_pr = dx::child(dx::child(s, WR + "pPr"), WR + "numPr");
    if (!num_pr) continue;
    numbering[std::string(dx::attr(s, WR + "styleId").value_or(""))] =
        std::string(dx::attr(dx::child(num_pr, WR + "ilvl"), WR + "val").value_or("-")) + "/" +
        std::string(dx::attr(dx::child(num_pr, WR + "numId"), WR + "val").value_or("-"));
  }
  EXPECT_EQ(numbering["Heading1"], "0/900");
  // Its list from the level-1 style it is based on in the thesis.
  EXPECT_EQ(numbering["Heading2"], "1/900");
}

// LibreOffice's plain text shows the labels that numbering generates: the
// corrected copy reads as the thesis did, line by line, white space aside.
std::vector<std::string> rendered_lines(const fs::path& work, const fs::path& docx) {
  EXPECT_EQ(dvn::testing::soffice_convert(docx, "txt:Text (encoded):UTF8", work), 0)
      << dvn::testing::soffice_log(work);
  std::ifstream in(work / "out" / (docx.stem() += ".txt"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    std::string kept;
    for (char c : line) {
      if (c != ' ' && c != '\t' && c != '\r') kept += c;
    }
    if (kept.starts_with("\xEF\xBB\xBF")) kept.erase(0, 3);
    lines.push_back(kept);
  }
  return lines;
}

std::string line_with(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return line;
  }
  return "(no line with " + text + ")";
}

TEST(LibreOffice, ListLabelsAndHeadingNumbersReadAsBefore) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  ASSERT_TRUE(dvn::testing::on_path("soffice"))
      << "soffice is not installed; scripts/install-deps installs libreoffice-writer";
  TempDir dir;
  const Thesis t = thesis();
  const Json profile = template_profile();
  const fs::path src = write_thesis(t, dir / "thesis.docx");
  const fs::path out = dir / "fixed.docx";
  fix(src, out, &profile, false, std::nullopt, kNow);
  const std::vector<std::string> before = rendered_lines(dir / "before", src);
  const std::vector<std::string> after = rendered_lines(dir / "after", out);

  EXPECT_EQ(line_with(before, "研究背景"), "1.1研究背景");
  for (const char* heading : {"绪论", "研究背景", "研究内容"}) {
    SCOPED_TRACE(heading);
    EXPECT_EQ(line_with(after, heading), line_with(before, heading));
  }
  for (const Item& item : t.items) {
    SCOPED_TRACE(std::string(item.case_name) + ": " + item.text);
    EXPECT_EQ(line_with(after, item.text), line_with(before, item.text));
    if (item.written != lc::NONE) {
      std::string label;
      for (const char* c = item.written; *c != '\0'; ++c) {
        if (*c != ' ' && *c != '\t') label += *c;
      }
      EXPECT_EQ(line_with(after, item.text), label + item.text);
    }
  }
}

// A reference list that Word numbers, as LibreOffice shows it: through the
// fix and the re-setting of its corrected copy (the window's fix step),
// each entry's line is still its label, now before its re-set text, and
// no typed number stands beside the label.
TEST(LibreOffice, AWordNumberedReferenceListKeepsItsLabels) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  ASSERT_TRUE(dvn::testing::on_path("soffice"))
      << "soffice is not installed; scripts/install-deps installs libreoffice-writer";
  namespace wn = dvn::testing::word_numbered;
  const std::vector<std::string> entries = {
      "张三. 题名[J].学报,2019.", "Smith J, Doe K. Deep learning[M].Cambridge: MIT Press, 2016.",
      "He K, Zhang X. “Residual” learning[C]//Proc. of CVPR. 2016: 770-778."};
  const std::vector<std::string> re_set = {
      "张三.题名[J].学报,2019.", "SmithJ,DoeK.Deeplearning[M].Cambridge:MITPress,2016.",
      "HeK,ZhangX.“Residual”learning[C]//Proc.ofCVPR.2016:770-778."};
  const Json profile = base::parse_json(
      R"({"levels": {"reference": {"zh_font": "宋体", "sz": 21, "hanging_chars": 2}}})");
  struct Case {
    const char* level_text;
    wn::NumberedBy by;
    std::vector<std::string> labels;
  };
  for (const Case& c : {Case{"[%1]", wn::NumberedBy::paragraph, {"[1]", "[2]", "[3]"}},
                        Case{"%1.", wn::NumberedBy::style, {"1.", "2.", "3."}}}) {
    SCOPED_TRACE(c.level_text);
    TempDir dir;
    const fs::path src =
        wn::thesis(entries, c.level_text, c.by).builder().write(dir / "thesis.docx");
    const fs::path fixed = dir / "fixed.docx";
    fix(src, fixed, &profile, true, std::nullopt, kNow);
    const fs::path ref = dir / "ref.docx";
    const dvn::testing::EngineRun o = dvn::testing::run_engine(
        ref_reformat::main, "ref-reformat", {base::path_utf8(fixed), "-o", base::path_utf8(ref)});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> before = rendered_lines(dir / "before", src);
    const std::vector<std::string> after = rendered_lines(dir / "after", ref);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      SCOPED_TRACE(entries[k]);
      std::string text;
      for (const char ch : entries[k]) {
        if (ch != ' ') text += ch;
      }
      EXPECT_EQ(line_with(before, text), c.labels[k] + text);
      EXPECT_EQ(line_with(after, re_set[k]), c.labels[k] + re_set[k]);
    }
  }
}

}  // namespace
}  // namespace dvn::headings_fix
