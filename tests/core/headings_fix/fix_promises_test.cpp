// What the fix promises, measured on whole theses: the sample thesis of
// examples/ as it is and as LibreOffice saves it again, and a thesis made
// the way Chinese Word makes it (heading styles "1" to "3" named "heading 1"
// to "heading 3", the normal style "a"), each corrected with the sample
// template's profile, with a profile of the manual form (heading styles
// Heading1 to Heading3 without definitions) and with none.
//  * A fix of its own output changes nothing: it makes hint records only,
//    and its copy holds exactly one set of the program's comments.
//  * Every paragraph keeps its text but for the punctuation that the pass
//    converts; the comments of other authors stay; the input is only read.
//  * The diagnosis of the corrected copy lists nothing among the findings
//    that the fix handles.
//  * The corrected copy opens in LibreOffice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/extract.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/headings_fix/comments.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/libreoffice.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"
#include "support/xml_text.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using base::Json;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dx::WR;
using fixture::para;
using fixture::styled;

constexpr std::time_t kNow = 1717171717;

fs::path examples() { return fs::path(DVN_SOURCE_DIR) / "examples"; }

// --- the theses and the profiles ------------------------------------------

// A thesis as Chinese Word saves it: its normal style is "a", its heading
// styles are "1" to "3" named "heading 1" to "heading 3" (Word shows them
// as 标题 1 to 标题 3), its contents style "11" is named "toc 1". Half-width
// punctuation follows Chinese text in the abstract and in the body; a
// supervisor has commented a body paragraph, an earlier fix a heading.
const std::string kChineseWordStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "<w:qFormat/><w:pPr><w:widowControl w:val=\"0\"/><w:jc w:val=\"both\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/>"
    "<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/><w:link w:val=\"10\"/><w:uiPriority w:val=\"9\"/>"
    "<w:qFormat/><w:pPr><w:keepNext/><w:keepLines/><w:spacing w:before=\"340\" w:after=\"330\" "
    "w:line=\"578\" w:lineRule=\"auto\"/><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/>"
    "<w:bCs/><w:kern w:val=\"44\"/><w:sz w:val=\"44\"/><w:szCs w:val=\"44\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/>"
    "<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/><w:uiPriority w:val=\"9\"/><w:unhideWhenUsed/>"
    "<w:qFormat/><w:pPr><w:keepNext/><w:keepLines/><w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr>"
    "<w:rFonts w:asciiTheme=\"majorHAnsi\" w:eastAsiaTheme=\"majorEastAsia\"/><w:b/>"
    "<w:sz w:val=\"32\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"3\"><w:name w:val=\"heading 3\"/>"
    "<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/><w:uiPriority w:val=\"9\"/><w:unhideWhenUsed/>"
    "<w:qFormat/><w:pPr><w:keepNext/><w:keepLines/><w:outlineLvl w:val=\"2\"/></w:pPr><w:rPr>"
    "<w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"a0\">"
    "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/></w:style>"
    "<w:style w:type=\"character\" w:customStyle=\"1\" w:styleId=\"10\">"
    "<w:name w:val=\"标题 1 字符\"/><w:basedOn w:val=\"a0\"/><w:link w:val=\"1\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"11\"><w:name w:val=\"toc 1\"/>"
    "<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/></w:style>";

std::string chinese_word_body() {
  const std::string sect =
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" "
      "w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
      "<w:cols w:space=\"425\"/><w:docGrid w:type=\"lines\" w:linePitch=\"312\"/></w:sectPr>";
  return para("东澜理工大学本科毕业论文", "<w:jc w:val=\"center\"/>") + para("摘要") +
         para("本文研究茶叶病害的识别,方法简单;效果较好。") + para("关键词：茶叶；病害；识别") +
         para("目录") + styled("11", "第1章 绪论") + styled("11", "第2章 方法") +
         styled("1", "第1章 绪论") +
         fixture::commented("5", "茶叶是重要的经济作物,病害会降低产量;识别方法(如卷积网络)很多。") +
         styled("2", "1.1 研究背景") + para("已有研究使用卷积网络识别叶片病害:效果好吗?很好!") +
         styled("3", "1.1.1 数据来源") + para("数据来自三个茶园,共计1200张图片。") +
         para("表1-1 数据集划分") + fixture::table("训练集") + styled("1", "第2章 方法") +
         fixture::commented("6", "本章介绍所用的方法和数据来源,以及实验的设计。") +
         styled("2", "2.1 模型结构") + para("模型由三层卷积组成。") + styled("1", "参考文献") +
         para("[1] 张三. 茶叶病害识别研究[J]. 农业学报, 2020, 12(3): 1-10.") +
         para("[2] 李四. 卷积网络[M]. 北京: 科学出版社, 2019.") + styled("1", "致谢") +
         para("感谢导师的指导。") + sect;
}

// Comment 5 by a supervisor, comment 6 by an earlier run of the fix.
const std::string kChineseWordComments =
    "<w:comment w:id=\"5\" w:author=\"王老师\" w:date=\"2024-05-01T10:00:00Z\" "
    "w:initials=\"W\"><w:p><w:pPr><w:pStyle w:val=\"CommentText\"/></w:pPr><w:r>"
    "<w:t>请补充产量数据的来源</w:t></w:r></w:p></w:comment>"
    "<w:comment w:id=\"6\" w:author=\"Dorvane\" w:initials=\"DRVN\"><w:p><w:r>"
    "<w:t>正文格式：按模板统一字体/字号/缩进/行距</w:t></w:r></w:p></w:comment>";

fs::path write_chinese_word_thesis(const fs::path& path) {
  return testing::DocxBuilder()
      .body(chinese_word_body())
      .styles(kChineseWordStyles)
      .comments(kChineseWordComments)
      .write(path);
}

// A profile as the manual form writes it: heading styles Heading1 to
// Heading3 without definitions, requirements per level, the margins.
Json manual_profile() {
  return base::parse_json(R"({
    "source": "手动填写格式", "manual": true, "comment_count": 0,
    "headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1"},
                      "2": {"styleId": "Heading2", "name": "标题 2"},
                      "3": {"styleId": "Heading3", "name": "标题 3"}},
    "levels": {
      "1": {"zh_font": "黑体", "en_font": "Times New Roman", "sz": 30, "size": "小三",
            "align": "center", "bold": true, "before_pt": 24.0, "after_pt": 18.0,
            "line_rule": "auto", "line_val": 360},
      "2": {"zh_font": "黑体", "en_font": "Times New Roman", "sz": 28, "size": "四号",
            "align": "left", "bold": true, "before_pt": 12.0, "after_pt": 6.0,
            "line_rule": "auto", "line_val": 360},
      "3": {"zh_font": "黑体", "en_font": "Times New Roman", "sz": 24, "size": "小四",
            "align": "left", "before_pt": 6.0, "after_pt": 6.0},
      "body": {"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24, "size": "小四",
               "align": "both", "line_rule": "exact", "line_val": 20.0,
               "indent_chars": 2.0, "indent_type": "first"},
      "reference_heading": {"zh_font": "黑体", "sz": 30, "size": "小三"},
      "reference": {"zh_font": "宋体", "en_font": "Times New Roman", "sz": 21, "size": "五号",
                    "hanging_tiers": [{"digits": 1, "chars": 1.5}, {"digits": 2, "chars": 2.0},
                                      {"digits": 3, "chars": 2.5}],
                    "indent_type": "hanging", "style": "gb7714", "format": "sequential"}},
    "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": 2.5}}})");
}

// --- what the corrected copies hold ------------------------------------------

std::vector<ChangeRecord> records_of(const FixResult& r) {
  std::vector<ChangeRecord> all = r.applied;
  all.insert(all.end(), r.low_conf.begin(), r.low_conf.end());
  return all;
}

// The kinds of record that change nothing in the document: they only carry
// a comment, and a fix of corrected output makes them again.
bool changes_nothing(const ChangeRecord& r) {
  return r.kind == kind::SUSPECTED_CAPTION || r.kind == kind::KEYWORDS_NOTE ||
         r.kind == kind::APPENDIX_NOTE;
}

// The text of every w:p of the main part, in document order (the order in
// which the punctuation records count the paragraphs).
std::vector<std::string> paragraph_texts(const fs::path& docx) {
  const dx::Package package(docx);
  std::vector<std::string> out;
  for (pugi::xml_node p : dx::descendants(package.document().root(), WR + "p")) {
    out.push_back(paragraph_text(p));
  }
  return out;
}

// The full-width form of a half-width mark that the punctuation pass
// converts, or 0.
char32_t full_width_of(char32_t c) {
  constexpr std::u32string_view half = U",;:?!()";
  constexpr std::u32string_view full = U"，；：？！（）";
  const std::size_t at = half.find(c);
  return at == std::u32string_view::npos ? 0 : full[at];
}

// The number of half-width marks of `before` that `after` holds in full
// width, when that is all that differs between them; nullopt otherwise.
std::optional<std::int64_t> converted_marks(std::string_view before, std::string_view after) {
  const std::u32string b = base::to_u32(before);
  const std::u32string a = base::to_u32(after);
  if (a.size() != b.size()) return std::nullopt;
  std::int64_t marks = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (full_width_of(b[i]) != a[i]) return std::nullopt;
    ++marks;
  }
  return marks;
}

struct Comment {
  std::string id;
  std::string author;
  std::string text;
};

std::vector<Comment> comments_of(const fs::path& docx) {
  const dx::Package package(docx);
  std::vector<Comment> out;
  const dx::XmlDocument* part = package.comments();
  if (part == nullptr) return out;
  for (pugi::xml_node c : dx::children(part->root(), WR + "comment")) {
    out.push_back({std::string(dx::attr(c, WR + "id").value_or("")),
                   std::string(dx::attr(c, WR + "author").value_or("")),
                   dvn::testing::all_text(c)});
  }
  return out;
}

std::vector<std::string> our_comment_texts(const std::vector<Comment>& comments,
                                           std::string_view author) {
  std::vector<std::string> out;
  for (const Comment& c : comments) {
    if (author.empty() ? is_our_comment_author(c.author) : c.author == author) {
      out.push_back(c.text);
    }
  }
  return out;
}

// --- the promises ------------------------------------------------------------

struct Corrected {
  fs::path once;
  fs::path twice;
  FixResult first;
  FixResult second;
};

// Fixes `src` into `dir`/`tag`-1.docx, then that copy into `tag`-2.docx.
Corrected fix_twice(const fs::path& src, const Json* profile, const TempDir& dir,
                    const std::string& tag) {
  Corrected c{dir / (tag + "-1.docx"), dir / (tag + "-2.docx"), {}, {}};
  c.first = fix(src, c.once, profile, true, std::nullopt, kNow);
  c.second = fix(c.once, c.twice, profile, true, std::nullopt, kNow);
  return c;
}

void expect_idempotent(const Corrected& c) {
  for (const ChangeRecord& r : records_of(c.second)) {
    EXPECT_TRUE(changes_nothing(r)) << "changed again: " << r.kind << " 「" << r.text << "」 "
                                    << r.old_text << " -> " << r.new_text;
  }
  // The second run replaced the first run's comments by its own, which are
  // its hints: the hint comments of the first run, once each.
  const std::vector<Comment> once = comments_of(c.once);
  const std::vector<Comment> twice = comments_of(c.twice);
  const std::vector<std::string> ours = our_comment_texts(twice, {});
  EXPECT_EQ(static_cast<std::int64_t>(ours.size()), c.second.style_info.comment_count);
  EXPECT_EQ(ours, our_comment_texts(once, dx::HINT_COMMENT_AUTHOR));
}

// The comments of other authors in `out` are those of `src`, in order,
// each equal by structure and still anchored in the main part.
void expect_other_comments_kept(const fs::path& src, const fs::path& out) {
  const dx::Package before(src);
  const dx::Package after(out);
  std::vector<pugi::xml_node> want, have;
  for (const auto& [package, list] : {std::pair{&before, &want}, std::pair{&after, &have}}) {
    if (const dx::XmlDocument* part = package->comments()) {
      for (pugi::xml_node c : dx::children(part->root(), WR + "comment")) {
        if (!is_our_comment_author(dx::attr(c, WR + "author").value_or(""))) list->push_back(c);
      }
    }
  }
  ASSERT_EQ(have.size(), want.size());
  std::vector<std::string> anchored;
  for (pugi::xml_node r : dx::descendants(after.document().root(), WR + "commentReference")) {
    anchored.emplace_back(dx::attr(r, WR + "id").value_or(""));
  }
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_XML_EQ(want[i], have[i]);
    const std::string id(dx::attr(have[i], WR + "id").value_or(""));
    EXPECT_NE(std::find(anchored.begin(), anchored.end(), id), anchored.end())
        << "comment " << id << " lost its anchor";
  }
}

void expect_faithful(const fs::path& src, const fs::path& out, const FixResult& result) {
  std::map<std::size_t, std::int64_t> punctuated;
  for (const ChangeRecord& r : records_of(result)) {
    if (r.kind != kind::PUNCTUATION) continue;
    ASSERT_TRUE(r.para_index && r.count) << r.text;
    punctuated[*r.para_index] = *r.count;
  }
  const std::vector<std::string> before = paragraph_texts(src);
  const std::vector<std::string> after = paragraph_texts(out);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto it = punctuated.find(i);
    EXPECT_EQ(converted_marks(before[i], after[i]), it == punctuated.end() ? 0 : it->second)
        << "paragraph " << i << "\n  before: " << before[i] << "\n  after:  " << after[i];
  }
  ASSERT_NO_FATAL_FAILURE(expect_other_comments_kept(src, out));
}

// The items of the first section (本工具可自动修正) of the check report of
// `docx`, diagnosed against the profile file `profile` (none when empty).
std::vector<std::string> automatic_findings(const fs::path& docx, const fs::path& profile) {
  std::vector<std::string> args = {base::path_utf8(docx)};
  if (!profile.empty()) args.insert(args.end(), {"--profile", base::path_utf8(profile)});
  const testing::EngineRun run = testing::run_engine(format_checker::main, "format-checker", args);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> items;
  std::istringstream lines(run.out);
  bool in_first = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("### ")) in_first = line.starts_with("### （一）本工具可自动修正");
    if (in_first && line.starts_with("- ")) items.push_back(line);
  }
  return items;
}

// Every finding of the first section names a step of the fix, which has
// done it: none is left.
void expect_diagnosis_agrees(const fs::path& corrected, const fs::path& profile) {
  for (const std::string& item : automatic_findings(corrected, profile)) {
    ADD_FAILURE() << "the fix left what it corrects: " << item;
  }
}

// Every promise but the opening in LibreOffice, for `src` fixed with
// `profile` (null for none).
void expect_promises(const fs::path& src, const Json* profile, const TempDir& dir,
                     const std::string& tag, Corrected* kept = nullptr) {
  SCOPED_TRACE(tag);
  const std::string src_bytes = read_bytes(src);
  const Corrected c = fix_twice(src, profile, dir, tag);
  if (kept != nullptr) *kept = c;
  EXPECT_EQ(read_bytes(src), src_bytes) << "the input was written";
  ASSERT_FALSE(records_of(c.first).empty());
  expect_idempotent(c);
  expect_faithful(src, c.once, c.first);
  fs::path profile_file;
  if (profile != nullptr) {
    profile_file = dir / (tag + "-profile.json");
    testing::write_bytes(profile_file, profile->dump());
  }
  // Against a profile the check judges every paragraph the fix formats:
  // it lists what the fix is about to do.
  if (profile != nullptr) {
    EXPECT_FALSE(automatic_findings(src, profile_file).empty()) << "the check listed nothing";
  }
  expect_diagnosis_agrees(c.once, profile_file);
}

class FixPromises : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    template_profile_ = format_profile::extract(examples() / "template.docx").json();
  }
  static void TearDownTestSuite() { template_profile_ = nullptr; }

  // The three profiles: the sample template's, the manual form's, none.
  void expect_promises_with_each_profile(const fs::path& src, const std::string& tag) {
    const Json manual = manual_profile();
    expect_promises(src, &template_profile_, dir_, tag + "-template", &template_run_);
    expect_promises(src, &manual, dir_, tag + "-manual");
    expect_promises(src, nullptr, dir_, tag + "-none");
  }

  // `docx` opens in LibreOffice, and its text holds each of `texts`.
  void expect_opens_with(const fs::path& docx, const std::vector<std::string>& texts) {
#ifdef _WIN32
    // The Windows test run has no LibreOffice; the other promises still hold.
    static_cast<void>(docx);
    static_cast<void>(texts);
    return;
#endif
    const fs::path work = dir_ / ("lo-" + base::path_utf8(docx.stem()));
    fs::create_directories(work);
    dx::XmlDocument odt;
    ASSERT_NO_FATAL_FAILURE(dvn::testing::convert_to_fodt(work, docx, odt));
    const pugi::xml_node body = dx::first_descendant(odt.root(), dvn::testing::ODF_OFFICE + "text");
    ASSERT_TRUE(body);
    const std::string text = dvn::testing::all_text(body);
    for (const std::string& t : texts) EXPECT_NE(text.find(t), std::string::npos) << t;
  }

  static Json template_profile_;
  TempDir dir_;
  // The runs with the template's profile.
  Corrected template_run_;
};

Json FixPromises::template_profile_;

TEST_F(FixPromises, SampleThesis) {
  const fs::path src = examples() / "thesis.docx";
  ASSERT_TRUE(fs::exists(src)) << src;
  expect_promises_with_each_profile(src, "sample");

  // headings-fix with the template's profile and a change report: both
  // open in LibreOffice, the copy with its chapters, the report with the
  // text of its first change.
  const fs::path profile = dir_ / "sample-template-profile.json";
  const fs::path corrected = dir_ / "sample-cli.docx";
  const fs::path report = dir_ / "sample-report.docx";
  const testing::EngineRun run =
      testing::run_engine(headings_fix::main, "headings-fix",
                          {base::path_utf8(src), base::path_utf8(corrected), "--profile",
                           base::path_utf8(profile), "--report", base::path_utf8(report)});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> chapters;
  for (const std::string& t : paragraph_texts(corrected)) {
    if (t.starts_with("第") && t.find("章 ") != std::string::npos && t.size() < 40) {
      chapters.push_back(t);
    }
  }
  ASSERT_FALSE(chapters.empty());
  expect_opens_with(corrected, chapters);
  const FixResult& result = template_run_.first;
  ASSERT_FALSE(result.applied.empty());
  expect_opens_with(report, {result.applied.front().text});
}

TEST_F(FixPromises, SampleThesisSavedByLibreOffice) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  ASSERT_TRUE(dvn::testing::on_path("soffice"))
      << "soffice is not installed; scripts/install-deps installs libreoffice-writer";
  fs::create_directories(dir_ / "src");
  fs::copy_file(examples() / "thesis.docx", dir_ / "src" / "thesis.docx");
  ASSERT_EQ(dvn::testing::soffice_convert(dir_ / "src" / "thesis.docx", "docx:MS Word 2007 XML",
                                          dir_.path()),
            0)
      << dvn::testing::soffice_log(dir_.path());
  const fs::path resaved = dir_ / "out" / "thesis.docx";
  ASSERT_TRUE(fs::exists(resaved)) << dvn::testing::soffice_log(dir_.path());
  expect_promises(resaved, &template_profile_, dir_, "resaved-template");
}

TEST_F(FixPromises, ThesisOfChineseWord) {
  const fs::path src = write_chinese_word_thesis(dir_ / "chinese-word.docx");
  expect_promises_with_each_profile(src, "chinese-word");

  // The manual form's Heading1 is the thesis's own heading 1 ("1"): the
  // headings keep it, and no definition of Heading1 is added.
  const fs::path manual = dir_ / "chinese-word-manual-1.docx";
  const dx::Package package(manual);
  std::vector<std::string> heading_styles;
  for (pugi::xml_node p : dx::descendants(package.document().root(), WR + "p")) {
    if (paragraph_text(p) == "第1章 绪论" || paragraph_text(p) == "1.1 研究背景") {
      heading_styles.push_back(cur_style_id(p).value_or(""));
    }
  }
  EXPECT_EQ(heading_styles, (std::vector<std::string>{"11", "1", "2"}));
  EXPECT_FALSE(dx::find_style(package.styles()->root(), "Heading1"));

  expect_opens_with(
      dir_ / "chinese-word-template-1.docx",
      {"第1章 绪论", "茶叶是重要的经济作物，病害会降低产量；识别方法（如卷积网络）很多。"});
}

// Headings as real theses carry them: numbered by their style's list
// without a typed number, written 「1.神经网络」, a section right after its
// chapter; a task book's numbered form lines before the abstract, and
// contents lines with a tab before their page number.
TEST_F(FixPromises, ThesisWithTheHeadingsOfRealTheses) {
  // Chapters in heading 1 with the style's list numbering of their own.
  const auto numbered_chapter = [](const std::string& title) {
    return "<w:p><w:pPr><w:pStyle w:val=\"1\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
           "w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>" +
           title + "</w:t></w:r></w:p>";
  };
  const auto contents = [](const std::string& title, const std::string& page) {
    return "<w:p><w:pPr><w:pStyle w:val=\"11\"/></w:pPr><w:r><w:t>" + title +
           "</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>" + page + "</w:t></w:r></w:p>";
  };
  const std::string prose = "茶叶是重要的经济作物，病害会降低产量，识别方法很多。";
  const std::string body =
      para("4、本设计（论文）各部分内容及时间分配：（共 17 周）") + para("摘要") + para(prose) +
      para("目录") + contents("引言", "1") + contents("1.神经网络", "2") +
      numbered_chapter("引言") + para(prose) + styled("2", "1.神经网络") + para(prose) +
      numbered_chapter("方法") + styled("2", "第一节 数据") + para(prose) +
      styled("2", "第二节 模型") + para(prose) + styled("1", "参考文献") +
      para("[1] 张三. 茶叶病害识别研究[J]. 农业学报, 2020, 12(3): 1-10.") +
      "<w:sectPr><w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\"/>"
      "</w:sectPr>";
  const fs::path src =
      testing::DocxBuilder().body(body).styles(kChineseWordStyles).write(dir_ / "real.docx");
  expect_promises_with_each_profile(src, "real");

  // Every heading is still a heading of its level, in the thesis's own
  // heading style or the school's; the form line is none.
  const std::vector<std::pair<std::string, std::string>> headings = {{"引言", "1"},
                                                                     {"1.神经网络", "2"},
                                                                     {"方法", "1"},
                                                                     {"第一节 数据", "2"},
                                                                     {"第二节 模型", "2"}};
  const dx::Package package(dir_ / "real-template-1.docx");
  std::map<std::string, std::string> styles;
  for (pugi::xml_node p : dx::descendants(package.document().root(), WR + "p")) {
    styles.emplace(paragraph_text(p), cur_style_id(p).value_or(""));
  }
  for (const auto& [text, level] : headings) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(styles.contains(text));
    EXPECT_TRUE(styles[text] == level || styles[text] == "Heading" + level) << styles[text];
  }
  for (const ChangeRecord& r : records_of(template_run_.first)) {
    EXPECT_FALSE(r.kind == kind::HEADING && r.text.starts_with("4、")) << r.text;
  }
}

// A school that sets its chapters in the style Word names "heading 2" and
// its sections in "heading 3" (as some real theses and templates do): the
// chapters of the corrected copy, in heading 2, are chapters still when it
// is fixed or checked again. Both in a thesis without those styles, which
// gets the school's, and in one of Chinese Word, whose own heading 2 holds
// its sections before the fix.
TEST_F(FixPromises, ChaptersInTheSchoolsHeading2StayChapters) {
  const auto def = [](const std::string& id, const std::string& level) {
    return "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "w:type=\"paragraph\" w:styleId=\"" +
           id + "\"><w:name w:val=\"heading " + id +
           "\"/><w:pPr><w:keepNext/>"
           "<w:outlineLvl w:val=\"" +
           level + "\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>";
  };
  Json profile = base::parse_json(R"({
    "source": "模板.docx",
    "levels": {
      "1": {"zh_font": "黑体", "sz": 32, "size": "三号", "bold": true},
      "2": {"zh_font": "黑体", "sz": 28, "size": "四号", "bold": true},
      "body": {"zh_font": "宋体", "sz": 24, "size": "小四", "indent_type": "first",
               "indent_chars": 2, "line_rule": "exact", "line_val": 20}}})");
  profile["headingStyles"] = base::parse_json(R"({"1": {"styleId": "2", "name": "heading 2"},
                                                  "2": {"styleId": "3", "name": "heading 3"}})");
  profile["headingStyles"]["1"]["xml"] = def("2", "1");
  profile["headingStyles"]["2"]["xml"] = def("3", "2");

  const std::string prose = "茶叶是重要的经济作物，病害会降低产量，识别方法很多。";
  const fs::path plain =
      testing::DocxBuilder()
          .body(para("摘要") + para(prose) + para("第1章 绪论") + para(prose) +
                para("1.1 研究背景") + para(prose) + para("结论") + para(prose) + para("参考文献") +
                para("[1] 张三. 茶叶病害识别研究[J]. 农业学报, 2020.") + fixture::kSection)
          .styles(fixture::kStyles)
          .write(dir_ / "plain.docx");
  const fs::path chinese_word = write_chinese_word_thesis(dir_ / "chinese-word.docx");
  for (const auto& [src, tag] : {std::pair{plain, "plain"}, std::pair{chinese_word, "cw"}}) {
    SCOPED_TRACE(tag);
    Corrected c;
    expect_promises(src, &profile, dir_, tag, &c);
    const dx::Package package(c.twice);
    const dx::StyleMap copy_styles = dx::style_map_or_empty(package);
    std::map<std::string, std::string> styles;
    // The headings stand after their contents lines. The school's styles
    // are known by their names, under whatever id the thesis gives them.
    for (pugi::xml_node p : dx::descendants(package.document().root(), WR + "p")) {
      const dx::StyleEntry* style = copy_styles.find(cur_style_id(p).value_or(""));
      styles.insert_or_assign(paragraph_text(p),
                              style != nullptr ? style->name.value_or("") : std::string());
    }
    EXPECT_EQ(styles["第1章 绪论"], "heading 2");
    EXPECT_EQ(styles["1.1 研究背景"], "heading 3");
  }
}

// A text box in a body paragraph: the anchor is read by its own text, the
// box's paragraph is no heading, and its mc:Fallback copy gets no record.
TEST_F(FixPromises, ATextBoxIsNoHeadingAndItsFallbackIsLeftAlone) {
  const std::string box_para = "<w:p><w:r><w:t>1.3 框中的标题，说明(见图1)</w:t></w:r></w:p>";
  const std::string box =
      "<w:p><w:r><w:t>正文段落，见下框。</w:t></w:r><w:r><mc:AlternateContent>"
      "<mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp>"
      "<wps:txbx><w:txbxContent>" +
      box_para +
      "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
      "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" +
      box_para +
      "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent>"
      "</w:r></w:p>";
  const fs::path src = testing::DocxBuilder()
                           .body(para("摘要") + para("本文研究茶叶。") + styled("1", "第1章 绪论") +
                                 box + para("茶叶是重要的经济作物。"))
                           .styles(kChineseWordStyles)
                           .write(dir_ / "box.docx");
  const Corrected c = fix_twice(src, &template_profile_, dir_, "box");
  std::size_t box_records = 0;
  for (const ChangeRecord& r : records_of(c.first)) {
    EXPECT_FALSE(r.kind == kind::HEADING && r.text.starts_with("1.3")) << r.text;
    if (r.text.starts_with("1.3")) ++box_records;
  }
  // The punctuation of the box is converted once, in its mc:Choice.
  EXPECT_LE(box_records, 1U);
  const dx::Package package(c.once);
  std::vector<std::string> box_texts;
  for (pugi::xml_node p : dx::descendants(package.document().root(), WR + "p")) {
    const std::string t = paragraph_text(p);
    if (t.starts_with("1.3")) box_texts.push_back(t);
  }
  ASSERT_EQ(box_texts.size(), 2U);
  expect_idempotent(c);
}

}  // namespace
}  // namespace dvn::headings_fix
