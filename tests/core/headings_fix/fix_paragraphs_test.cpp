/*
 * Builds small theses in a temporary directory, runs the paragraph stage of the heading fix on
 * them and checks what it leaves behind: the change records, the counters already_ok and
 * skipped_residue, and the paragraphs themselves. A FixState carries everything between the steps:
 * set_up_fix fills in the roles and the plan, and fix_paragraphs, which must come second, adds to
 * the changes and counters and edits the tree. Most tests do both through run_stage. The last one
 * calls the whole fix twice instead, feeding the first output file to the second call. Paragraphs
 * are named by their index in document order, and a paragraph in a table cell takes an index too.
 */
#include "dvn/core/headings_fix/fix_paragraphs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/headings_fix/fix_setup.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/planned_format.hpp"
#include "support/docx_builder.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

// The paragraphs that the fix's roles set apart as clustered chapter lines.
std::set<std::size_t> clustered(const FixState& s) {
  // The indices are those of roles().paragraphs, which the tests also use for s.paras().
  std::set<std::size_t> out;
  for (std::size_t i = 0; i < s.roles().paragraphs.size(); ++i) {
    if (s.roles().paragraphs[i].clustered) out.insert(i);
  }
  return out;
}

namespace dx = docxutils;
namespace fs = std::filesystem;
using base::Json;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using dx::WR;
using fixture::para;
using fixture::styled;
using fixture::table;

// A paragraph whose one run carries `rpr`.
std::string run_para(std::string_view text, std::string_view rpr) {
  // Both arguments go in unescaped: `rpr` has to be well-formed XML, and `text` must hold no
  // markup characters.
  return "<w:p><w:r><w:rPr>" + std::string(rpr) + "</w:rPr><w:t>" + std::string(text) +
         "</w:t></w:r></w:p>";
}

// Appends whole copies, so `n` counts characters when `s` is one character, however many bytes
// that takes in UTF-8.
std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// A template style definition declaring `rpr` (may be empty).
std::string style_def(std::string_view id, std::string_view rpr = {}) {
  // The definition travels as a string of its own inside a profile, outside any styles part, so it
  // has to declare the w namespace itself. The id doubles as the style's name, and an empty `rpr`
  // leaves out w:rPr altogether.
  return "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "w:type=\"paragraph\" w:styleId=\"" +
         std::string(id) + "\"><w:name w:val=\"" + std::string(id) + "\"/>" +
         (rpr.empty() ? std::string() : "<w:rPr>" + std::string(rpr) + "</w:rPr>") + "</w:style>";
}

// The set-up and this stage on the thesis at `src`.
FixState run_stage(const fs::path& src, const Json* profile) {
  // A null profile asks for the general rules, any other for the template's.
  FixState s = set_up_fix(dx::Package(src), profile, true, std::nullopt);
  fix_paragraphs(s);
  // Checked here so that each test built on this helper also shows that its thesis raises no
  // notice.
  EXPECT_EQ(s.notices, base::Notices{});
  return s;
}

// The East Asian font that the first run of `p` shows with the styles of
// the corrected copy ("" for none).
std::string east_asia_of(const FixState& s, pugi::xml_node p) {
  // Asks for the font as shown, with styles resolved, so a font that comes from the paragraph's
  // style counts as much as one set on the run. The result "" covers both a paragraph without runs
  // and a first run for which no font is known.
  const docxutils::ShownParagraph shown = s.look().paragraph(p);
  if (shown.runs.empty()) return "";
  return shown.runs.front().east_asia.value_or("");
}

// The pointers lead into s.changes, in its order: they hold only while `s` lives and its list of
// changes does not grow.
std::vector<const ChangeRecord*> of_kind(const FixState& s, std::string_view k) {
  std::vector<const ChangeRecord*> out;
  for (const ChangeRecord& r : s.changes) {
    if (r.kind == k) out.push_back(&r);
  }
  return out;
}

// Levels 1 to 4, and a level-3 heading that already has the style id the
// run asks for.
const std::string kHeadingBody = para("第一章 绪论") +                   // 0
                                 para("1.1 研究背景") +                  // 1
                                 para("1.1.1 国内现状") +                // 2
                                 para("1.1.1.1 调查对象") +              // 3
                                 styled("Heading3", "1.2.1 已有样式") +  // 4
                                 para("本章的内容到此结束。");           // 5

TEST(FixParagraphs, HeadingsGetTheirLevelsStyleAndRequirement) {
  // One expected record: `index` is the paragraph's place in s.paras(), `old_style`, `style` and
  // `name` are the record's "old", "new" and "new_name".
  struct Heading {
    std::size_t index;
    std::int64_t level;
    std::string old_style;
    std::string style;
    std::string name;
    std::string east_asia;  // what the heading's text shows after the run, "" for none
  };
  // `records` lists only the headings that get a change record. One that needs nothing is counted
  // in `already_ok` instead, so in each case the two add up to the five headings of kHeadingBody.
  struct Case {
    const char* name;
    std::string styles;
    Json profile;  // null: none
    std::vector<Heading> records;
    std::int64_t already_ok;
  };
  // What a record gives as the old style of a heading without a built-in one, here paragraphs 0 to
  // 3.
  const std::string none = "（无/自定义样式）";
  // The levels differ on purpose in what the template says of them: level 1 has a definition that
  // names 黑体, level 2 a definition without a font plus a requirement for 楷体, level 3 neither.
  // Paragraph 4 is already in Heading3 and nothing more is asked of level 3, so it is the one
  // heading that counts as already in order.
  Json template_c = {{"source", "模板.docx"}, {"headingStyles", Json::object()}};
  template_c["headingStyles"]["1"] = {
      {"styleId", "Zeta"},
      {"name", "论文一级标题"},
      {"xml", style_def("Zeta", "<w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"32\"/>")}};
  // No "name" is given here, so the record falls back on the id: its new_name is "Alpha", while
  // level 1 shows the name 论文一级标题.
  template_c["headingStyles"]["2"] = {{"styleId", "Alpha"}, {"xml", style_def("Alpha")}};
  template_c["levels"] = {{"2", {{"zh_font", "楷体"}}}};
  // Only level 3 is defined. Levels 1 and 2 get the built-in ids with no font asked for, and
  // paragraph 4, though in Heading3, has to move to Gamma, so already_ok is 0.
  Json template_d = {{"headingStyles", Json::object()}};
  template_d["headingStyles"]["3"] = {
      {"styleId", "Gamma"}, {"xml", style_def("Gamma", "<w:rFonts w:eastAsia=\"仿宋\"/>")}};

  // In these cases level 4 ends in level 3's style, even where the thesis defines a "heading 4" of
  // its own. With the general rules its new_name is then the bare id, "Heading3" or "3", where a
  // true level 3 reads 标题3. Paragraph 4 shows that having the right id is not enough: in the first
  // case "old" and "new" are both Heading3, and the record stands for the font alone.
  const std::vector<Case> cases = {
      {"generic mode, the thesis lacks the built-in styles",
       fixture::kStyles,
       nullptr,
       // The heading that has its style already shows no 黑体: its
       // definition, copied in, names no font.
       {{0, 1, none, "Heading1", "标题1", "黑体"},
        {1, 2, none, "Heading2", "标题2", "黑体"},
        {2, 3, none, "Heading3", "标题3", "黑体"},
        {3, 4, none, "Heading3", "Heading3", "黑体"},
        {4, 3, "Heading3", "Heading3", "标题3", "黑体"}},
       0},
      {"generic mode, the thesis names its own heading styles",
       "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/></w:style>"
       "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/></w:style>"
       "<w:style w:type=\"paragraph\" w:styleId=\"3\"><w:name w:val=\"heading 3\"/></w:style>"
       "<w:style w:type=\"paragraph\" w:styleId=\"4\"><w:name w:val=\"heading 4\"/></w:style>",
       nullptr,
       {{0, 1, none, "1", "标题1", "黑体"},
        {1, 2, none, "2", "标题2", "黑体"},
        {2, 3, none, "3", "标题3", "黑体"},
        // Level 4 takes level 3's style.
        {3, 4, none, "3", "3", "黑体"},
        {4, 3, "Heading3", "3", "标题3", "黑体"}},
       0},
      {"template mode: a requirement, the template's definition, the style alone",
       fixture::kStyles,
       template_c,
       {{0, 1, none, "Zeta", "论文一级标题", "黑体"},
        {1, 2, none, "Alpha", "Alpha", "楷体"},
        {2, 3, none, "Heading3", "标题3", ""},
        {3, 4, none, "Heading3", "Heading3", ""}},
       1},
      {"template mode: a level 4 takes level 3's definition",
       fixture::kStyles,
       template_d,
       {{0, 1, none, "Heading1", "标题1", ""},
        {1, 2, none, "Heading2", "标题2", ""},
        {2, 3, none, "Gamma", "Gamma", "仿宋"},
        {3, 4, none, "Gamma", "Gamma", "仿宋"},
        {4, 3, "Heading3", "Gamma", "Gamma", "仿宋"}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src = DocxBuilder().body(kHeadingBody).styles(c.styles).write(dir / "t.docx");
    // A Json null in the table turns into a null pointer, the form in which run_stage takes "no
    // profile".
    const FixState s = run_stage(src, c.profile.is_null() ? nullptr : &c.profile);
    const std::vector<const ChangeRecord*> headings = of_kind(s, kind::HEADING);
    // Has to stop the test on a mismatch, since headings[i] is read for every expected record
    // below.
    ASSERT_EQ(headings.size(), c.records.size());
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      const Heading& h = c.records[i];
      SCOPED_TRACE(h.index);
      const pugi::xml_node p = s.paras()[h.index];
      // A heading record has no "note" key, unlike a body record, which carries one even when it
      // is null. The whole object is compared, so an extra key would fail.
      const Json expected = {{"kind", "heading"}, {"text", paragraph_text(p)},
                             {"level", h.level},  {"old", h.old_style},
                             {"new", h.style},    {"new_name", h.name},
                             {"conf", 0.95}};
      EXPECT_EQ(to_json(*headings[i]), expected);
      // Compares nodes, not text: the record must point at this very paragraph in the tree.
      EXPECT_EQ(headings[i]->para, p);
      EXPECT_EQ(cur_style_id(p), h.style);
      EXPECT_EQ(east_asia_of(s, p), h.east_asia);
    }
    EXPECT_EQ(s.already_ok, c.already_ok);
    // The closing sentence is body text, not a heading.
    ASSERT_EQ(of_kind(s, kind::BODY).size(), 1u);
    EXPECT_EQ(of_kind(s, kind::BODY)[0]->para, s.paras()[5]);
    // The one record beyond the headings is the closing sentence's, so no record of any other kind
    // may slip in.
    EXPECT_EQ(s.changes.size(), c.records.size() + 1);
  }
}

// A chapter title centred by hand, with its own spacing and a zero indent:
// the general rules ask for 黑体 alone, and the title keeps the rest; a
// school's level that states the alignment and the space before changes
// those, and the title keeps what the level does not state.
TEST(FixParagraphs, TheGeneralRulesLeaveAHeadingItsOwnLayout) {
  // Each value is one that a careless rewrite of the heading would lose: 480 and 240 twentieths of
  // a point are 24pt before and 12pt after, and the zero indent is written out, not left unset.
  const std::string layout =
      "<w:spacing w:before=\"480\" w:after=\"240\"/><w:ind w:firstLineChars=\"0\" "
      "w:firstLine=\"0\"/><w:jc w:val=\"center\"/>";
  const std::string body = "<w:p><w:pPr>" + layout +
                           "</w:pPr><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/></w:rPr>"
                           "<w:t>第一章 绪论</w:t></w:r></w:p>" +
                           para("本章的内容到此结束。");
  // States the font, the alignment and the space before, but neither the space after nor the
  // indent. The 12pt become w:before="240", at 20 units to the point, in place of 480;
  // w:after="240" and the zero indent stay as typed, and centre turns to left.
  Json school = {{"source", "模板.docx"},
                 {"levels", {{"1", {{"zh_font", "黑体"}, {"align", "left"}, {"before_pt", 12}}}}}};
  const struct {
    const char* name;
    const Json* profile;
    std::string ppr;  // the heading's w:pPr after the run
  } cases[] = {
      {"the general rules", nullptr, "<w:pPr><w:pStyle w:val=\"Heading1\"/>" + layout + "</w:pPr>"},
      {"a school's level", &school,
       "<w:pPr><w:pStyle w:val=\"Heading1\"/><w:spacing w:before=\"240\" w:after=\"240\"/>"
       "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/><w:jc w:val=\"left\"/></w:pPr>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src = DocxBuilder().body(body).styles(fixture::kStyles).write(dir / "t.docx");
    const FixState s = run_stage(src, c.profile);
    const pugi::xml_node p = s.paras()[0];
    ASSERT_EQ(of_kind(s, kind::HEADING).size(), 1u);
    EXPECT_EQ(east_asia_of(s, p), "黑体");
    // Compares the whole w:pPr, so a property that the stage added without being asked, such as
    // line spacing, would show up here.
    EXPECT_XML_EQ(c.ppr, dx::child(p, WR + "pPr"));
  }
}

// Body prose in a heading style that already has the generic body format.
const std::string kFormattedProse =
    "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/><w:spacing w:line=\"360\" w:lineRule=\"auto\"/>"
    "<w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/></w:pPr><w:r><w:rPr><w:rFonts "
    "w:eastAsia=\"宋体\" w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times "
    "New Roman\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/></w:rPr><w:t>本章介绍研究的背景和意义。"
    "</w:t></w:r></w:p>";

// One thesis holds the borderline lines together: a sentence in a heading style before the
// chapters, among them and after the reference heading, a caption in a heading style, a contents
// line, and a chapter with its section right below it. Only paragraphs 1, 4, 7 and 8 may yield
// records.
TEST(FixParagraphs, ASentenceInAHeadingStyleIsLeftForTheUser) {
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .body(styled("Heading1", "本研究受到某基金资助。") +  // 0 before the chapters
                para("第一章 绪论") +                           // 1 first_chap
                kFormattedProse +                               // 2 a sentence
                styled("TOC1", "研究背景") +                    // 3 contents style
                para("正文段落。") +                            // 4
                styled("Heading3", "表1 样本的分布情况。") +    // 5 a caption too
                table("数据") +                                 // 6 (cell)
                para("第二章 方法") +                           // 7 close to its
                para("第一节 数据") +                           // 8 first section
                para("参考文献") +                              // 9 ref_start
                styled("Heading2", "以上文献均已公开发表。") +  // 10
                para("1 附加说明"))                             // 11
          .styles(fixture::kStyles)
          .write(dir / "t.docx");
  const FixState s = run_stage(src, nullptr);
  // The checks below name paragraphs by number and rest on these roles. If the set-up read the
  // thesis differently, they would look at the wrong cases, so the test stops here.
  ASSERT_EQ(s.roles().first_chapter, 1u);
  ASSERT_EQ(s.roles().reference_heading, 9u);
  ASSERT_EQ(s.roles().paragraphs[5].role, thesis::Role::caption);
  ASSERT_TRUE(clustered(s).contains(7) && clustered(s).contains(8));

  // Builds the record expected for body paragraph `i`. Old and new format are given as
  // descriptions, not style ids, and the new one appears twice, as "new" and "new_name".
  const auto body = [&](std::size_t i, std::string_view old, std::string_view now, Json note) {
    return Json{{"kind", "body"}, {"text", paragraph_text(s.paras()[i])},
                {"level", 0},     {"old", old},
                {"new", now},     {"new_name", now},
                {"conf", 1.0},    {"note", std::move(note)}};
  };
  // Collects all changes, not one kind, so the comparison also fixes their order and fails on a
  // record for a paragraph that should have none.
  std::vector<Json> records;
  for (const ChangeRecord& r : s.changes) records.push_back(to_json(r));
  // 第一节 after its chapter is expected with confidence 0.9, against 0.95 for the chapter lines.
  const std::vector<Json> expected = {
      Json{{"kind", "heading"},
           {"text", "第一章 绪论"},
           {"level", 1},
           {"old", "（无/自定义样式）"},
           {"new", "Heading1"},
           {"new_name", "标题1"},
           {"conf", 0.95}},
      // The general rules' body text; nothing of it is Western text.
      body(4, "中文字体 未指定 / 字号 10pt / 顶格 / 单倍行距",
           "中文字体 宋体 / 字号 小四 / 首行缩进 2 字符 / 1.5倍行距", nullptr),
      // A chapter and its first section, however close.
      Json{{"kind", "heading"},
           {"text", "第二章 方法"},
           {"level", 1},
           {"old", "（无/自定义样式）"},
           {"new", "Heading1"},
           {"new_name", "标题1"},
           {"conf", 0.95}},
      Json{{"kind", "heading"},
           {"text", "第一节 数据"},
           {"level", 2},
           {"old", "（无/自定义样式）"},
           {"new", "Heading2"},
           {"new_name", "标题2"},
           {"conf", 0.9}},
  };
  EXPECT_EQ(records, expected);
  // The contents-style line, paragraph 3, is passed over and only counted.
  EXPECT_EQ(s.skipped_residue, 1);

  // The sentences of the body in a heading style keep it, and its place in
  // the contents: the user is told of them (thesis::LeftToUser).
  for (const std::size_t i : {2u, 5u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.plan->formats().left_to_user(i), thesis::LeftToUser::prose_in_heading_style);
    // No planned format means the stage has nothing to apply to these paragraphs.
    EXPECT_EQ(s.plan->formats().at(i), nullptr);
  }
  // Paragraph 10 is also a sentence in a heading style, but it comes after the reference heading,
  // outside the range in which such sentences are put to the user.
  EXPECT_EQ(s.plan->formats().left_to_user(10), thesis::LeftToUser::none);
  const std::vector<std::pair<std::size_t, std::string>> styles = {
      {0, "Heading1"}, {2, "Heading2"}, {3, "TOC1"}, {5, "Heading3"}, {10, "Heading2"}};
  for (const auto& [i, style] : styles) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cur_style_id(s.paras()[i]), style);
  }
  // The caption, and everything before the chapters and after the
  // reference heading, keep their runs as they were.
  for (std::size_t i : {0u, 3u, 5u, 9u, 10u, 11u}) {
    SCOPED_TRACE(i);
    // Their runs start without w:rPr, so finding one would mean that formatting was written to
    // them. Paragraph 2 is not in this list because its run has a w:rPr from the start; its font
    // is checked below instead.
    EXPECT_FALSE(dx::first_descendant(s.paras()[i], WR + "rPr"));
  }
  EXPECT_EQ(east_asia_of(s, s.paras()[2]), "宋体");
}

// A caption that reads as a sentence in a heading style keeps the style,
// and its runs stay as they are: it is the user's to see to, as any
// sentence in a heading style.
TEST(FixParagraphs, ACaptionInAHeadingStyleKeepsItForTheUser) {
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .body(para("第一章 绪论") + para("正文段落。") +
                styled("Heading3", "表1 样本的分布情况。") + table("数据") + para("正文段落。"))
          .styles(fixture::kStyles)
          .write(dir / "t.docx");
  const FixState s = run_stage(src, nullptr);
  // The paragraph holds both marks at once. If either were missing, the checks below would no
  // longer test how the two work together.
  ASSERT_EQ(s.roles().paragraphs[2].role, thesis::Role::caption);
  ASSERT_TRUE(s.roles().paragraphs[2].prose_in_heading_style);
  EXPECT_EQ(cur_style_id(s.paras()[2]), "Heading3");
  EXPECT_FALSE(dx::first_descendant(s.paras()[2], WR + "rPr"));
}

// A line smaller than the body text right after a table may be a source note, so the stage records
// a question for the user and changes nothing in it.
TEST(FixParagraphs, SmallPrintNextToATableIsRecordedAndLeftAlone) {
  struct Case {
    const char* name;
    std::string size;  // w:sz of the small line
    Json profile;
    std::string old_text;
    std::string note_sizes;  // "（%dpt）小于正文（%dpt）"
  };
  // The size is a string of half-points: 27 is 13.5pt, which the note gives as 13pt.
  Json body_27 = {{"levels", {{"body", {{"zh_font", "宋体"}, {"sz", "27"}}}}}};
  // Sizes are cut to whole points, not rounded: 21 half-points are 10.5pt and read 10pt. A size of
  // 0 still appears in the note as 0pt, but the old format then leaves out its size in brackets.
  const std::vector<Case> cases = {
      {"21 half-points, body 24", "21", nullptr, "原格式保留（字号10pt）",
       "（10pt）小于正文（12pt）"},
      {"size 0", "0", nullptr, "原格式保留", "（0pt）小于正文（12pt）"},
      {"body size as text", "21", body_27, "原格式保留（字号10pt）", "（10pt）小于正文（13pt）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string small = run_para("数据截至二〇二〇年底", "<w:sz w:val=\"" + c.size + "\"/>");
    const fs::path src =
        DocxBuilder()
            .body(para("第一章 绪论") + para("正文。") + table("数据") + small + para("后文。"))
            .styles(fixture::kStyles)
            .write(dir / "t.docx");
    const FixState s = run_stage(src, c.profile.is_null() ? nullptr : &c.profile);
    const pugi::xml_node p = s.paras()[3];
    // Index 3 is the small line: two paragraphs and the table's one cell come before it. The plan
    // must have marked it already, as the record rests on that.
    ASSERT_TRUE(s.plan->small_print()[3]);
    const std::vector<const ChangeRecord*> found = of_kind(s, kind::SUSPECTED_CAPTION);
    ASSERT_EQ(found.size(), 1u);
    const Json expected = {{"kind", "suspected_caption"},
                           {"text", "数据截至二〇二〇年底"},
                           {"level", 0},
                           {"old", c.old_text},
                           {"new", "未修改（疑似题注/来源说明）"},
                           {"new_name", "疑似题注/来源说明，已保留原格式"},
                           {"conf", 0.6},
                           {"note", "此段字号" + c.note_sizes +
                                        "，且紧邻表格或图片，可能是题注或数据来源说明。已保留原格"
                                        "式，请确认是否需要按题注/来源说明格式调整。"}};
    EXPECT_EQ(to_json(*found[0]), expected);
    EXPECT_EQ(found[0]->para, p);
    // The paragraph is still exactly the XML that went in.
    EXPECT_XML_EQ(small, p);
    // The other body lines may have body records; this one must not have a second record beside
    // the suspected caption.
    for (const ChangeRecord* r : of_kind(s, kind::BODY)) EXPECT_NE(r->para, p);
  }
}

TEST(FixParagraphs, WithoutAFirstChapterOnlyResidueIsCounted) {
  TempDir dir;
  // Without a chapter line there is no range to fix, so even the sentence in Heading1 must stay
  // untouched. The typed contents lines, text with a page number at the end, come once in a table
  // and once outside.
  const std::string body = styled("TOC1", "绪论") + para("摘要") + para("短句。") +
                           styled("Heading1", "本文的意义在于此。") + table("1.1 研究背景 3") +
                           para("2.1 研究方法 5");
  const fs::path src = DocxBuilder().body(body).styles(fixture::kStyles).write(dir / "t.docx");
  // Calls the two steps itself instead of run_stage, to take a copy of the tree between them. The
  // comparison at the end then covers the stage alone and not the set-up.
  FixState s = set_up_fix(dx::Package(src), nullptr, true, std::nullopt);
  ASSERT_FALSE(s.roles().first_chapter);
  const std::string before = dx::serialize(s.root);
  fix_paragraphs(s);
  EXPECT_TRUE(s.changes.empty());
  EXPECT_EQ(s.already_ok, 0);
  // The contents-style line and the typed contents line; not the one in
  // the table.
  EXPECT_EQ(s.skipped_residue, 2);
  // Compares the serialised text, so any edit at all to the tree would show.
  EXPECT_EQ(dx::serialize(s.root), before);
}

TEST(FixParagraphs, RecordTextsAreCutInCharacters) {
  // 70 characters each, one of them outside the Basic Multilingual Plane.
  const std::string heading = "第一章 𠀀" + repeat("丙", 65);
  // Counts 48 + 1 + 20 + 1 = 70 characters. The expected record keeps 50 of them: 48 甲, the 𠀀 and
  // one 乙. Were 𠀀 counted as two UTF-16 units, the 乙 would be lost; a cut by bytes would fall far
  // earlier.
  const std::string prose = repeat("甲", 48) + "𠀀" + repeat("乙", 20) + "。";
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .body(para(heading) +
                run_para("　" + prose, "<w:rFonts w:eastAsia=\"楷体\"/><w:sz w:val=\"20\"/>"))
          .styles(fixture::kStyles)
          .write(dir / "t.docx");
  const FixState s = run_stage(src, nullptr);
  // One record for the heading and two for the prose, whose format and typed space are recorded
  // separately, the format first.
  ASSERT_EQ(s.changes.size(), 3u);
  // Heading texts are cut later than body texts, at 60 characters: the five of "第一章 𠀀" and 55 丙.
  const Json expected_heading = {{"kind", "heading"}, {"text", "第一章 𠀀" + repeat("丙", 55)},
                                 {"level", 1},        {"old", "（无/自定义样式）"},
                                 {"new", "Heading1"}, {"new_name", "标题1"},
                                 {"conf", 0.95}};
  // The typed ideographic space counts as an indent of one character in the old format, and the
  // description says so. The record's text starts after it, with the first 甲.
  const char* const kOld =
      "中文字体 楷体 / 字号 10pt / 首行缩进 1 字符（含段首 1 个空白） / 单倍行距";
  const char* const kNew = "中文字体 宋体 / 字号 小四 / 首行缩进 2 字符 / 1.5倍行距";
  const Json expected_body = {{"kind", "body"}, {"text", repeat("甲", 48) + "𠀀乙"},
                              {"level", 0},     {"old", kOld},
                              {"new", kNew},    {"new_name", kNew},
                              {"conf", 1.0},    {"note", nullptr}};
  // The ideographic space typed before the text is taken out for the
  // indent.
  const Json expected_typed = {{"kind", "typed_indent"},
                               {"text", repeat("甲", 48) + "𠀀乙"},
                               {"level", 0},
                               {"old", "段首键入 1 个空白"},
                               {"new", "已删除，缩进由段落格式给出"},
                               {"new_name", "已删除，缩进由段落格式给出"},
                               {"conf", 1.0}};
  EXPECT_EQ(to_json(s.changes[0]), expected_heading);
  EXPECT_EQ(to_json(s.changes[1]), expected_body);
  EXPECT_EQ(to_json(s.changes[2]), expected_typed);
}

// A second fix of the output finds every heading in order and no body
// paragraph to format, and leaves the paragraphs as they are.
TEST(FixParagraphs, AFixOfItsOwnOutputChangesNoParagraph) {
  // Mixes the ways a template can speak of a level: a full definition for level 1, only a font for
  // level 2, nothing for level 3. A second run has to recognise the result of each as finished.
  Json profile = {{"headingStyles", Json::object()}, {"levels", {{"2", {{"zh_font", "楷体"}}}}}};
  profile["headingStyles"]["1"] = {
      {"styleId", "Zeta"},
      {"xml", style_def("Zeta", "<w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz w:val=\"32\"/>")}};
  // Holds seven headings: five from kHeadingBody, then 第二章 and 第一节. The rest are lines that could
  // tempt a second run: a contents line, a sentence in Heading2, prose in the wrong font, small
  // print after a table, an empty paragraph and a reference entry.
  const std::string body =
      styled("TOC1", "研究背景") + kHeadingBody + styled("Heading2", "本章介绍研究的背景和意义。") +
      run_para("本节的数据来自问卷。", "<w:rFonts w:eastAsia=\"楷体\"/><w:sz w:val=\"28\"/>") +
      table("数据") + run_para("数据截至二〇二〇年底", "<w:sz w:val=\"21\"/>") + para("") +
      para("第二章 方法") + para("第一节 数据") + para("参考文献") + para("[1] 张三. 论文.") +
      fixture::kSection;
  const std::array<const Json*, 2> profiles = {nullptr, &profile};
  for (const Json* prof : profiles) {
    for (const bool comments : {false, true}) {
      SCOPED_TRACE(std::string(prof ? "template" : "generic") + (comments ? ", comments" : ""));
      TempDir dir;
      const fs::path src = DocxBuilder().body(body).styles(fixture::kStyles).write(dir / "t.docx");
      const FixResult first = fix(src, dir / "once.docx", prof, comments, std::nullopt);
      // Adds the headings already in order to those changed, since the share of each depends on
      // the profile. The sum does not, so one expected number serves all four combinations.
      std::int64_t headings = first.style_info.already_ok;
      for (const ChangeRecord& r : first.applied) headings += r.kind == kind::HEADING ? 1 : 0;
      // 第二章 with its 第一节 right after it: a chapter and its section.
      ASSERT_EQ(headings, 7);
      // Takes the first output as its source, with the same profile and comment setting, so that a
      // difference can only come from the fix not settling.
      const FixResult second =
          fix(dir / "once.docx", dir / "twice.docx", prof, comments, std::nullopt);
      // Looks through the low-confidence list as well, so a heading or body record cannot pass
      // unseen by landing there.
      for (const auto* list : {&second.applied, &second.low_conf}) {
        for (const ChangeRecord& r : *list) {
          EXPECT_NE(r.kind, kind::HEADING) << r.text;
          EXPECT_NE(r.kind, kind::BODY) << r.text;
        }
      }
      // What the first run changed or found in order, the second must find in order, to the last
      // heading.
      EXPECT_EQ(second.style_info.already_ok, headings);
      // The contents-style line is counted again, since the first run left it as it was.
      EXPECT_EQ(second.skipped_residue, 1);
      // The document trees are compared only without comments; with them, the test relies on the
      // records and counters above.
      if (!comments) {
        const dx::XmlDocument once = dvn::testing::read_part(dir / "once.docx", dx::DOCUMENT_PART);
        const dx::XmlDocument twice =
            dvn::testing::read_part(dir / "twice.docx", dx::DOCUMENT_PART);
        EXPECT_TRUE(dvn::testing::xml_equal(once.root(), twice.root()));
      }
      EXPECT_EQ(second.notices, base::Notices{});
    }
  }
}

}  // namespace
}  // namespace dvn::headings_fix
