/*
 * Runs fix on small .docx packages written to a temporary directory, then checks both the
 * FixResult it returns and the XML parts of the saved copy. The tests through fix give a source,
 * an output path, an optional profile and a flag for comments; the FinishFix test drives
 * set_up_fix, finish_fix and save_fixed itself, with change records made by hand. Two tests feed a
 * corrected copy back in as the source, because a second run must find nothing left to change.
 * Tests that loop over cases with their own packages make a new TempDir per case, so the file
 * names can repeat.
 */
#include "dvn/core/headings_fix/fix.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/headings_fix/fix_output.hpp"
#include "dvn/core/headings_fix/fix_setup.hpp"
#include "dvn/core/thesis/style_defs.hpp"
#include "support/docx_builder.hpp"
#include "support/libreoffice.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"
#include "support/xml_text.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using base::Json;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::read_part;
using dvn::testing::TempDir;
using dx::WR;
using fixture::para;

// A fixed time, passed wherever a run takes one, so that no result depends on the clock.
constexpr std::time_t kNow = 1717171717;

// (author, text) of every comment of the package at `path`.
std::vector<std::pair<std::string, std::string>> comments_of(const fs::path& path) {
  std::vector<std::pair<std::string, std::string>> out;
  const dx::XmlDocument part = read_part(path, dx::COMMENTS_PART);
  // Takes the direct children in document order, so callers can compare the whole vector and
  // thereby check the order of the comments too.
  for (pugi::xml_node c : dx::children(part.root(), WR + "comment")) {
    // A comment without an author gives an empty string rather than an error. The strings are
    // owned by the pair, as the parsed part ends with this function.
    out.emplace_back(std::string(dx::attr(c, WR + "author").value_or("")),
                     dvn::testing::all_text(c));
  }
  return out;
}

// Builds one paragraph style whose name equals its id. The string declares the w prefix itself
// because the profile holds it as XML text apart from any styles part. With `outline` false the
// whole w:pPr is left out; with true the level is 0, which is the top level in WordprocessingML.
std::string template_def(std::string_view id, bool outline) {
  return "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "w:type=\"paragraph\" w:styleId=\"" +
         std::string(id) + "\"><w:name w:val=\"" + std::string(id) + "\"/>" +
         (outline ? "<w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr>" : "") + "</w:style>";
}

// The ids run against the alphabet on purpose: level 1 is Zeta and level 2 is Alpha, so sorted
// order and level order can be told apart in the results. Only Zeta has an outline level, which is
// enough for has_outline to be true.
Json template_profile() {
  Json profile = {{"source", "/schools/模板.docx"}, {"headingStyles", Json::object()}};
  profile["headingStyles"]["1"] = {{"styleId", "Zeta"}, {"xml", template_def("Zeta", true)}};
  profile["headingStyles"]["2"] = {{"styleId", "Alpha"}, {"xml", template_def("Alpha", false)}};
  return profile;
}

TEST(Fix, RunsEndToEndAndReplacesItsOwnEarlierCommentsOnly) {
  TempDir dir;
  const fs::path src = fixture::write_thesis(dir / "thesis.docx");
  const std::string src_bytes = read_bytes(src);
  const fs::path once = dir / "once.docx";
  const fs::path twice = dir / "twice.docx";

  const FixResult first = fix(src, once, nullptr, true, std::nullopt, kNow);
  std::vector<std::pair<std::string, std::string>> kinds;  // (kind, text)
  for (const ChangeRecord& r : first.applied) {
    kinds.emplace_back(r.kind, r.text);
    // The node handle must be null, since a handle kept past the life of its tree would point at
    // freed memory.
    EXPECT_FALSE(r.para) << "the tree is gone when fix returns";
  }
  // The order counts, as whole vectors are compared. These six records match, one for one, the six
  // new comments expected further down: the third, a heading, goes with the second heading
  // comment, and the last with the text about the reference heading.
  const std::vector<std::pair<std::string, std::string>> expected_kinds = {
      {"heading", "第一章 绪论"},
      {"body", "本文研究毕业论文的格式问题，并给出自动修正的方法。"},
      {"heading", "第二章 方法"},
      {"body", "本章介绍所用的方法和数据来源，以及实验的设计。"},
      // The general rules' heading requirement, for want of a profile, for
      // the contents title and the reference heading.
      {"structural_title", "目录"},
      {"reference_heading", "参考文献"}};
  EXPECT_EQ(kinds, expected_kinds);
  EXPECT_TRUE(first.low_conf.empty());
  EXPECT_EQ(first.skipped_residue, 3);
  // One comment per applied change: six records, and none of low confidence to add to them.
  EXPECT_EQ(first.style_info.comment_count, 6);
  EXPECT_EQ(first.style_info.tmpl_name, "通用 Heading 样式");
  EXPECT_FALSE(first.style_info.template_exact);
  // Without a profile there are no template styles to list; the built-in heading style that the
  // run adds does not count as one.
  EXPECT_TRUE(first.style_info.used_styles.empty());
  // The built-in Heading1 the run defined carries its outline level.
  EXPECT_TRUE(first.style_info.has_outline);
  EXPECT_FALSE(first.style_info.style_injection_failed);
  const std::string heading_comment = "标题样式：（无/自定义样式） → 标题1，套样式后可生成目录";
  const std::string body_comment = "正文格式：按模板统一字体/字号/缩进/行距";
  // The supervisor's comment is kept and stays first; the six of this run follow it.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"王老师", "请补充研究意义"},
      {"Dorvane", heading_comment},
      {"Dorvane", body_comment},
      {"Dorvane", heading_comment},
      {"Dorvane", body_comment},
      {"Dorvane", "格式修正：按模板调整"},
      {"Dorvane", "参考文献标题：中文字体 黑体"}};
  EXPECT_EQ(comments_of(once), expected);
  // The anchors of the earlier run's comment (id 1) are gone with it.
  const dx::XmlDocument doc = read_part(once, dx::DOCUMENT_PART);
  // Word ties a comment to its text by these three marks, which share the comment's id. A mark
  // left behind for a removed comment would refer to nothing, so all three are checked.
  for (const char* mark : {"commentRangeStart", "commentRangeEnd", "commentReference"}) {
    SCOPED_TRACE(mark);
    // A set tells which ids occur, not how often or in what order.
    std::set<std::string> ids;
    for (pugi::xml_node m : dx::descendants(doc.root(), WR + mark)) {
      ids.emplace(dx::attr(m, WR + "id").value_or(""));
    }
    // Id 0 is the comment that was kept and 2 to 7 are the six new ones: the id of the removed
    // comment is not used again.
    EXPECT_EQ(ids, (std::set<std::string>{"0", "2", "3", "4", "5", "6", "7"}));
  }

  // The second run finds the picture, the headings and the body text in
  // order: the first run's comments go, none comes, the supervisor's stays.
  const FixResult second = fix(once, twice, nullptr, true, std::nullopt, kNow);
  EXPECT_TRUE(second.applied.empty());
  EXPECT_EQ(second.style_info.comment_count, 0);
  EXPECT_EQ(comments_of(twice), (std::vector<std::pair<std::string, std::string>>{expected[0]}));
  EXPECT_EQ(read_bytes(src), src_bytes);
  EXPECT_EQ(second.notices, base::Notices{});
}

// With the comments flag off, even the earlier run's comment stays, which a run with the flag on
// would remove. Hence two comments in the output, and a comments part equal to the source's.
TEST(Fix, WithoutCommentsTheSourcesCommentsAreCopiedAsTheyAre) {
  TempDir dir;
  const fs::path src = fixture::write_thesis(dir / "thesis.docx");
  const fs::path out = dir / "out.docx";
  const FixResult r = fix(src, out, nullptr, false, std::nullopt, kNow);
  EXPECT_EQ(r.style_info.comment_count, 0);
  EXPECT_EQ(comments_of(out).size(), 2u);
  EXPECT_EQ(dx::ZipReader(out).read(dx::COMMENTS_PART), dx::ZipReader(src).read(dx::COMMENTS_PART));
}

// A body paragraph whose runs name their fonts with alternates, as a
// thesis converted from .doc by LibreOffice does.
std::string converted_body_para(std::string_view first, std::string_view second) {
  // Both runs get the same properties, so a correction has to reach the second run of the
  // paragraph as well as the first. The size, 24 half-points or 12 pt, already equals the one the
  // test's profile asks for; the fonts are what differs.
  const std::string rpr =
      "<w:rPr><w:rFonts w:ascii=\"Times New Roman;Times\" w:eastAsia=\"宋体;SimSun\" "
      "w:hAnsi=\"Times New Roman;Times\"/><w:sz w:val=\"24\"/></w:rPr>";
  return "<w:p><w:r>" + rpr + "<w:t>" + std::string(first) + "</w:t></w:r><w:r>" + rpr + "<w:t>" +
         std::string(second) + "</w:t></w:r></w:p>";
}

// Whether the requirement names one family or a list with alternates, the runs must end with the
// first family alone. For example "宋体;SimSun" in the profile has to give "宋体" in w:eastAsia.
TEST(Fix, RunsNamingAlternatesGetTheFirstFamilyOfTheRequirement) {
  struct Case {
    const char* name;
    const char* zh_font;
    const char* en_font;
  };
  const Case cases[] = {
      {"a requirement of one family", "宋体", "Times New Roman"},
      // An older profile took the template's font values whole.
      {"a requirement with alternates", "宋体;SimSun", "Times New Roman;Times"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src =
        DocxBuilder()
            .body(para("第一章 绪论") +
                  converted_body_para("本文研究毕业论文的格式问题，", "并给出自动修正的方法。") +
                  converted_body_para("本章介绍所用的方法和数据来源，", "以及实验的设计。"))
            .styles(fixture::kStyles)
            .write(dir / "t.docx");
    // The profile states a requirement for body text only, which is why the font checks below
    // leave the heading out.
    Json profile = Json::object();
    profile["levels"]["body"] = {{"zh_font", c.zh_font}, {"en_font", c.en_font}, {"sz", 24}};
    const fs::path once = dir / "once.docx";
    const FixResult first = fix(src, once, &profile, false, std::nullopt, kNow);
    EXPECT_FALSE(first.applied.empty());

    const dx::XmlDocument document = read_part(once, dx::DOCUMENT_PART);
    const std::vector<pugi::xml_node> paras = dx::descendants(document.root(), WR + "p");
    // Fatal on a mismatch, because the loop relies on the layout: the heading at index 0 and the
    // two body paragraphs after it.
    ASSERT_EQ(paras.size(), 3u);
    for (std::size_t i = 1; i < paras.size(); ++i) {
      for (pugi::xml_node fonts : dx::descendants(paras[i], WR + "rFonts")) {
        // A missing attribute fails here too, since an empty optional equals no string.
        EXPECT_EQ(dx::attr(fonts, WR + "eastAsia"), "宋体");
        EXPECT_EQ(dx::attr(fonts, WR + "ascii"), "Times New Roman");
        EXPECT_EQ(dx::attr(fonts, WR + "hAnsi"), "Times New Roman");
      }
    }
    // The text reported to the user must name the single family as well, not the list from the
    // profile.
    for (const ChangeRecord& r : first.applied) {
      EXPECT_EQ(r.new_text.find(';'), std::string::npos) << r.new_text;
    }

    // The corrected copy conforms: a second fix changes nothing.
    const fs::path twice = dir / "twice.docx";
    const FixResult second = fix(once, twice, &profile, false, std::nullopt, kNow);
    EXPECT_TRUE(second.applied.empty());
    // Stronger than an empty list of changes: the document part itself must come through the
    // second run unaltered.
    EXPECT_EQ(dx::ZipReader(twice).read(dx::DOCUMENT_PART),
              dx::ZipReader(once).read(dx::DOCUMENT_PART));
    EXPECT_EQ(second.notices, base::Notices{});
  }
}

// The four destinations reach the same file by its own path, by a path through "..", by a link and
// by a second hard link. Comparing the paths as text would catch only the first.
TEST(Fix, AnOutputThatIsTheSourceIsRefusedBeforeAnythingIsRead) {
  TempDir dir;
  const fs::path src = fixture::write_thesis(dir / "thesis.docx");
  const std::string bytes = read_bytes(src);
#ifdef _WIN32
  fs::create_hard_link(src, dir / "link.docx");  // a symbolic link needs a privilege there
#else
  fs::create_symlink(src, dir / "link.docx");
#endif
  // A hard link has no target to resolve; it is another name of equal standing, so only the
  // identity of the file shows that it is the source.
  fs::create_hard_link(src, dir / "hard.docx");
  // The directory has to exist for the path through "sub/.." to lead back to the thesis.
  fs::create_directory(dir / "sub");
  // A profile that would fail the run shows that nothing was read first.
  const Json broken = Json::array();
  for (const fs::path& dst :
       {src, dir / "sub" / ".." / "thesis.docx", dir / "link.docx", dir / "hard.docx"}) {
    SCOPED_TRACE(base::path_utf8(dst));
    // Caught by hand rather than with EXPECT_THROW, so that the message can be checked: it tells
    // this refusal apart from an error about the broken profile.
    try {
      fix(src, dst, &broken, true, std::nullopt, kNow);
      ADD_FAILURE() << "no error";
    } catch (const base::ArgumentError& e) {
      EXPECT_NE(std::string(e.what()).find("is the thesis"), std::string::npos) << e.what();
    }
    // Checked after each attempt, so a case that damaged the thesis is named by the trace.
    EXPECT_EQ(read_bytes(src), bytes);
  }
}

// The output's parent directory does not exist, which makes the write fail. The run must report
// that as an OutputError and neither create the directory's file nor leave a temporary one, so the
// thesis remains the only entry.
TEST(Fix, AFailingWriteLeavesNoOutput) {
  TempDir dir;
  const fs::path src = fixture::write_thesis(dir / "thesis.docx");
  const fs::path dst = dir / "missing" / "out.docx";
  EXPECT_THROW(fix(src, dst, nullptr, true, std::nullopt, kNow), base::OutputError);
  EXPECT_FALSE(fs::exists(dst));
  // Nothing half-written beside the source either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Fix, InjectsTheTemplateDefinitions) {
  TempDir dir;
  const fs::path src =
      DocxBuilder().body(para("第一章 绪论")).styles(fixture::kStyles).write(dir / "t.docx");
  const fs::path out = dir / "out.docx";
  const Json profile = template_profile();
  const FixResult r = fix(src, out, &profile, true, std::nullopt, kNow);
  // Sorted by id, and taken from the profile rather than from the paragraphs: the thesis has a
  // single heading, yet both styles are listed.
  EXPECT_EQ(r.style_info.used_styles, (std::vector<std::string>{"Alpha", "Zeta"}));
  EXPECT_TRUE(r.style_info.template_exact);
  EXPECT_TRUE(r.style_info.has_outline);
  // Only the file name of the profile's source is shown, without its directory.
  EXPECT_EQ(r.style_info.tmpl_name, "模板.docx");
  EXPECT_FALSE(r.style_info.style_injection_failed);
  // The thesis's own four styles keep their order. The template's definitions follow by heading
  // level, Zeta before Alpha, unlike the sorted used_styles.
  const dx::XmlDocument styles = read_part(out, dx::STYLES_PART);
  std::vector<std::string> ids;
  for (pugi::xml_node s : dx::children(styles.root(), WR + "style")) {
    ids.emplace_back(dx::attr(s, WR + "styleId").value_or(""));
  }
  // The comments' marks take a style of their own: the thesis has none.
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "TOC1", "Heading2", "Heading3", "Zeta", "Alpha",
                                           "CommentReference"}));
  EXPECT_EQ(r.notices, base::Notices{});
}

TEST(Fix, AFailedStyleInjectionIsReportedAndTheRunGoesOn) {
  // Each notice says what was skipped, in words that fit a run that
  // succeeds: no advice to save the thesis again.
  struct Case {
    const char* name;
    DocxBuilder builder;
    std::string notice;  // its line, up to the error's detail
  };
  // The first builder is given no styles part at all; the second gets one cut off inside its root
  // tag, so that parsing it fails.
  std::vector<Case> cases = {
      {"no styles part", DocxBuilder().body(para("第一章 绪论")),
       std::string(thesis::STYLE_DEFS_SKIPPED) + std::string(NO_STYLES_PART)},
      {"a styles part that does not parse",
       DocxBuilder().body(para("第一章 绪论")).styles_part("<w:styles"),
       std::string(thesis::STYLE_DEFS_SKIPPED) + std::string(STYLES_NOT_WRITTEN) +
           std::string(base::DETAIL_LINE_MARK)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src = c.builder.write(dir / "t.docx");
    const fs::path out = dir / "out.docx";
    const Json profile = template_profile();
    const FixResult r = fix(src, out, &profile, true, std::nullopt, kNow);
    // Fatal on a mismatch, as the lines below index the first notice.
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].kind, base::Notice::Kind::step_skipped);
    // rfind with position 0 tests for a prefix. What follows the mark in the second case is the
    // error's own detail, which the test does not pin down.
    EXPECT_EQ(r.notices[0].line.rfind(c.notice, 0), 0u) << r.notices[0].line;
    EXPECT_EQ(r.notices[0].line.find("另存为"), std::string::npos) << r.notices[0].line;
    EXPECT_TRUE(r.style_info.style_injection_failed);
    // The names are still listed although no definition was written, so used_styles alone does not
    // prove that the output defines them; style_injection_failed has to be read with it.
    EXPECT_EQ(r.style_info.used_styles, (std::vector<std::string>{"Alpha", "Zeta"}));
    ASSERT_TRUE(fs::exists(out));
    // The styles part is left as it was found, even when it is broken, instead of being replaced
    // or dropped.
    EXPECT_EQ(dx::ZipReader(out).read(dx::STYLES_PART), dx::ZipReader(src).read(dx::STYLES_PART));
  }
}

// The output stage on records that the later stages will make: the split
// by confidence, one comment each, and definitions of the built-in heading
// styles that the thesis lacks.
TEST(FinishFix, SplitsAtTheBoundAndDefinesTheBuiltInHeadingStylesApplied) {
  struct Case {
    const char* name;
    std::string styles;
    std::vector<std::string> added;  // style ids added to the styles part
    // The added Heading1, when expected: its indent stated as 0, so that
    // no indent of its base shows through.
    std::string def;
  };
  // With a default paragraph style "a", the new heading is based on it and returns to it for the
  // next paragraph. Style X is not marked as default, so both links are left out. In the last case
  // level 1 is found by its id and level 2 by its name "标题 2" under the id "2", so neither is
  // defined again.
  const std::vector<Case> cases = {
      {"based on the default paragraph style",
       fixture::kPlainStyles,
       {"Heading1", "Heading2", "CommentReference"},
       "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading "
       "1\"/><w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/><w:pPr><w:ind "
       "w:firstLineChars=\"0\" w:firstLine=\"0\"/><w:outlineLvl w:val=\"0\"/></w:pPr></w:style>"},
      {"no default paragraph style",
       "<w:style w:type=\"paragraph\" w:styleId=\"X\"><w:name w:val=\"x\"/></w:style>",
       {"Heading1", "Heading2", "CommentReference"},
       "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading "
       "1\"/><w:pPr><w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/><w:outlineLvl "
       "w:val=\"0\"/></w:pPr></w:style>"},
      {"defined by id and by name",
       "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
       "</w:style><w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"标题 2\"/>"
       "</w:style>",
       {"CommentReference"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src = DocxBuilder()
                             .body(para("第一章 绪论") + para("1.1 背景") + para("说明"))
                             .styles(c.styles)
                             .write(dir / "t.docx");
    // Set up without a profile and with comments on. The state owns the package and its tree, so
    // it must outlive the paragraph handles stored in the records.
    FixState s = set_up_fix(dx::Package(src), nullptr, true, std::nullopt);
    // Makes a record for the paragraph at index i, in the order of the body above: 0 is the
    // chapter heading, 1 the section heading and 2 the plain text.
    const auto record = [&](std::string_view k, std::size_t i, std::string_view style,
                            double conf) {
      ChangeRecord r;
      r.kind = std::string(k);
      r.new_text = std::string(style);
      r.conf = conf;
      r.para = s.paras()[i];
      return r;
    };
    // 0.8 lies exactly on the bound and must count as applied, while 0.79 below must go to
    // low_conf.
    s.changes.push_back(record(kind::HEADING, 0, "Heading1", 0.8));
    s.changes.push_back(record(kind::HEADING, 1, "Heading2", 0.95));
    s.changes.push_back(record(kind::SUSPECTED_CAPTION, 2, "", 0.79));
    // finish_fix comes first because save_fixed takes its result along with the package that it
    // has changed.
    const FixResult r = finish_fix(s, kNow);
    EXPECT_EQ(save_fixed(s.package, r, dir / "out.docx", kNow), base::Notices{});
    EXPECT_EQ(r.applied.size(), 2u);
    ASSERT_EQ(r.low_conf.size(), 1u);
    EXPECT_EQ(r.low_conf[0].kind, kind::SUSPECTED_CAPTION);
    // Three comments for two applied changes: the low-confidence record gets one as well, though
    // it is not applied.
    EXPECT_EQ(r.style_info.comment_count, 3);
    EXPECT_TRUE(r.style_info.used_styles.empty());

    const dx::XmlDocument before = read_part(src, dx::STYLES_PART);
    const dx::XmlDocument after = read_part(dir / "out.docx", dx::STYLES_PART);
    // New styles are appended after the thesis's own, so the number of styles before gives the
    // index of the first one added.
    const std::size_t n = dx::children(before.root(), WR + "style").size();
    const std::vector<pugi::xml_node> styles = dx::children(after.root(), WR + "style");
    ASSERT_EQ(styles.size(), n + c.added.size());
    for (std::size_t i = 0; i < c.added.size(); ++i) {
      EXPECT_EQ(dx::attr(styles[n + i], WR + "styleId"), c.added[i]);
    }
    // Heading1 is the first style added where a definition is expected, hence index n. The case
    // that adds no heading style leaves `def` empty and skips this.
    if (!c.def.empty()) {
      EXPECT_XML_EQ(c.def, styles[n]);
    }
    EXPECT_EQ(r.notices, base::Notices{});
  }
}

TEST(Fix, LibreOfficeOpensTheOutput) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  TempDir dir;
  const fs::path src = fixture::write_thesis(dir / "thesis.docx");
  const fs::path out = dir / "fixed.docx";
  fix(src, out, nullptr, true, std::nullopt, kNow);
  dx::XmlDocument odt;
  // A fatal failure inside a helper only returns from the helper. The wrapper ends the test too,
  // so that an unconverted document is not searched.
  ASSERT_NO_FATAL_FAILURE(dvn::testing::convert_to_fodt(dir.path(), out, odt));
  const pugi::xml_node body = dx::first_descendant(odt.root(), dvn::testing::ODF_OFFICE + "text");
  ASSERT_TRUE(body);
  std::string notes;
  for (pugi::xml_node a : dx::descendants(body, dvn::testing::ODF_OFFICE + "annotation")) {
    notes += dvn::testing::all_text(a) + "\n";
  }
  EXPECT_NE(notes.find("请补充研究意义"), std::string::npos) << notes;
  // One body comment per body paragraph of this run; the earlier run's is
  // gone.
  std::size_t body_notes = 0;
  // Each search starts one past the last match, so every occurrence is counted once. Two are
  // expected, for the two body paragraphs corrected; a third would mean that the earlier run's
  // comment had survived.
  for (std::size_t at = notes.find("正文格式"); at != std::string::npos;
       at = notes.find("正文格式", at + 1)) {
    ++body_notes;
  }
  EXPECT_EQ(body_notes, 2u) << notes;
  EXPECT_NE(dvn::testing::all_text(body).find("第二章 方法"), std::string::npos);
}

}  // namespace
}  // namespace dvn::headings_fix
