// The caption, footnote and structural-page stage of the fix run, through
// fix(): what it formats, what it leaves alone, and that a second run over
// its output finds nothing more to do.
#include "dvn/core/headings_fix/fix_structure.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "support/docx_builder.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using base::Json;
using dvn::testing::DocxBuilder;
using dvn::testing::read_part;
using dvn::testing::TempDir;
using dx::WR;
using fixture::para;

constexpr std::time_t kNow = 1717171717;

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A paragraph whose one run carries 宋体 and 10.5 pt, its text kept with
// the blanks around it.
std::string small_songti(std::string_view text) {
  return "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/></w:rPr>"
         "<w:t xml:space=\"preserve\">" +
         std::string(text) + "</w:t></w:r></w:p>";
}

// A paragraph of text with a footnote reference run in the middle.
std::string with_footnote_ref(std::string_view before, std::string_view after) {
  return "<w:p><w:r><w:t>" + std::string(before) +
         "</w:t></w:r><w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>"
         "<w:footnoteReference w:id=\"2\"/></w:r><w:r><w:t>" +
         std::string(after) + "</w:t></w:r></w:p>";
}

// A picture with its caption written in the same paragraph.
std::string picture_with_caption(std::string_view caption) {
  std::string p = fixture::picture_para("4");
  p.insert(p.size() - 6, "<w:r><w:t>" + std::string(caption) + "</w:t></w:r>");
  return p;
}

const std::string kFigure60 = "图1 " + repeat("甲", 57);
const std::string kFigure61 = "图2 " + repeat("乙", 58);

// Front matter, a chapter with captions and notes, a reference list, the
// acknowledgements and an appendix.
std::string thesis_body() {
  return para("某某大学本科毕业论文") +                           // 0
         para("摘要") +                                           // 1
         with_footnote_ref("本文研究毕业论文的格式", "问题。") +  // 2
         "<w:p/>" +                                               // 3
         para("关键词：学习；教育") +                             // 4
         para("Abstract") +                                       // 5
         para("This thesis studies the format of theses.") +      // 6
         para("Key words: learning; education") +                 // 7
         para("第一章 绪论") +                                    // 8
         para("正文第一段。") +                                   // 9
         fixture::picture_para("1") +                             // 10
         small_songti("  " + kFigure60 + "  ") +                  // 11
         fixture::picture_para("2") +                             // 12
         small_songti(kFigure61) +                                // 13
         fixture::picture_para("3") +                             // 14
         picture_with_caption("图3 与图片同段的题注") +           // 15
         para("表1 样本统计") +                                   // 16
         fixture::table("表2 单元格中的题注") +                   // 17
         para("注：数据来自问卷调查") +                           // 18
         para("参考文献") +                                       // 19
         para("[1] 张三. 论文格式研究[J]. 学报, 2020.") +         // 20
         para("致谢") +                                           // 21
         para("感谢导师的悉心指导。") +                           // 22
         para("附录A 调查问卷") +                                 // 23
         para("问卷第一题：您的年级？") +                         // 24
         fixture::kSection;
}

const std::string kFootnotes =
    "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:pPr><w:spacing w:after=\"0\" "
    "w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:r><w:separator/></w:r></w:p></w:footnote>"
    "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:pPr><w:spacing "
    "w:after=\"0\"/></w:pPr><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>"
    "<w:footnote w:type=\"continuationNotice\" w:id=\"1\"><w:p><w:r><w:t>（续）</w:t></w:r>"
    "</w:p></w:footnote>"
    "<w:footnote w:id=\"2\"><w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:rPr>"
    "<w:rStyle w:val=\"FootnoteReference\"/><w:vertAlign w:val=\"superscript\"/></w:rPr>"
    "<w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> 脚注正文。</w:t></w:r></w:p>"
    "</w:footnote>"
    "<w:footnote w:id=\"3\"><w:p><w:pPr><w:pStyle w:val=\"FootnoteTextSeparator\"/></w:pPr>"
    "<w:r><w:t>样式分隔</w:t></w:r></w:p></w:footnote>";

std::string footnotes_part(std::string_view footnotes) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:footnotes " +
         std::string(dvn::testing::DOCX_NAMESPACES) + ">" + std::string(footnotes) +
         "</w:footnotes>";
}

fs::path write_thesis(const fs::path& path, const std::string& footnotes) {
  return DocxBuilder()
      .body(thesis_body())
      .styles(fixture::kStyles)
      .entry(dx::FOOTNOTES_PART, footnotes)
      .write(path);
}

Json spec(std::string_view zh_font, int sz) { return {{"zh_font", zh_font}, {"sz", sz}}; }

Json thesis_profile() {
  Json levels = Json::object();
  levels["table"] = spec("黑体", 21);
  levels["figure"] = {{"zh_font", "楷体"}, {"size", "五号"}, {"sz", 21}};
  levels["table_note"] = spec("仿宋", 18);
  levels["footnote"] = {{"zh_font", "宋体"}, {"sz", 18}, {"before_pt", 0}, {"after_pt", 0}};
  levels["abstract"] = spec("宋体", 24);
  levels["abstract_title"] = spec("黑体", 32);
  levels["en_abstract"] = {{"en_font", "Times New Roman"}, {"sz", 24}};
  levels["en_abstract_title"] = {{"en_font", "Arial"}, {"sz", 32}, {"bold", true}};
  levels["ack"] = spec("楷体", 24);
  levels["ack_title"] = spec("黑体", 30);
  levels["appendix"] = spec("宋体", 24);
  levels["appendix_title"] = spec("黑体", 28);
  return {{"levels", levels}};
}

bool is_stage_kind(std::string_view k) {
  static const std::set<std::string_view> kinds = {
      kind::TABLE_CAPTION, kind::FIGURE_CAPTION,   kind::TABLE_NOTE,    kind::FIGURE_NOTE,
      kind::KEYWORDS_NOTE, kind::STRUCTURAL_TITLE, kind::APPENDIX_NOTE, kind::STRUCTURAL};
  return kinds.contains(k);
}

// (kind, text) of the records of this stage, in order.
std::vector<std::pair<std::string, std::string>> stage_records(const FixResult& r) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::vector<ChangeRecord>* list : {&r.applied, &r.low_conf}) {
    for (const ChangeRecord& c : *list) {
      if (is_stage_kind(c.kind)) out.emplace_back(c.kind, c.text);
    }
  }
  return out;
}

// The first w:p below `root` whose stripped text is `text`.
pugi::xml_node para_with_text(pugi::xml_node root, std::string_view text) {
  for (pugi::xml_node p : dx::descendants(root, WR + "p")) {
    if (base::strip(paragraph_text(p)) == text) return p;
  }
  ADD_FAILURE() << "no paragraph " << text;
  return {};
}

// The w:rPr of every run of `p` that holds text, serialised ("" without).
std::vector<std::string> text_run_props(pugi::xml_node p) {
  std::vector<std::string> out;
  for (pugi::xml_node r : dx::descendants(p, WR + "r")) {
    if (!dx::child(r, WR + "t")) continue;
    const pugi::xml_node rpr = dx::child(r, WR + "rPr");
    out.push_back(rpr ? dx::serialize(rpr) : std::string());
  }
  return out;
}

std::string east_asia_of_first_text_run(pugi::xml_node p) {
  for (pugi::xml_node r : dx::descendants(p, WR + "r")) {
    if (!dx::child(r, WR + "t")) continue;
    const pugi::xml_node fonts = dx::child(dx::child(r, WR + "rPr"), WR + "rFonts");
    return std::string(dx::attr(fonts, WR + "eastAsia").value_or(""));
  }
  return {};
}

TEST(FixStructure, FormatsCaptionsNotesAndStructuralPagesFromLevels) {
  TempDir dir;
  const fs::path src = write_thesis(dir / "thesis.docx", footnotes_part(kFootnotes));
  const Json profile = thesis_profile();
  const FixResult r = fix(src, dir / "out.docx", &profile, true, std::nullopt, kNow);
  EXPECT_EQ(r.notices, base::Notices{});

  // Captions and notes in paragraph order, then the keywords lines, then
  // title by title its own record and those of its content.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"figure_caption", std::string(base::cp_prefix(kFigure60, 50))},
      {"table_caption", "表1 样本统计"},
      {"table_note", "注：数据来自问卷调查"},
      {"keywords_note", "关键词：学习；教育"},
      {"keywords_note", "Key words: learning; education"},
      {"structural_title", "摘要"},
      {"structural", "本文研究毕业论文的格式问题。"},
      {"structural_title", "Abstract"},
      {"structural", "This thesis studies the format of theses."},
      {"structural_title", "致谢"},
      {"structural", "感谢导师的悉心指导。"},
      {"structural_title", "附录A 调查问卷"},
      {"appendix_note", "附录A 调查问卷"},
  };
  EXPECT_EQ(stage_records(r), expected);
  for (const ChangeRecord& c : r.applied) {
    if (c.kind != kind::FIGURE_CAPTION) continue;
    // Its size is the one asked for already; the requirement names no
    // Western font, and its number keeps the one it shows.
    EXPECT_EQ(c.old_text, "中文字体 宋体");
    EXPECT_EQ(c.new_text, "中文字体 楷体");
    EXPECT_EQ(c.conf, 0.9);
  }

  const dx::XmlDocument in = read_part(src, dx::DOCUMENT_PART);
  const dx::XmlDocument out = read_part(dir / "out.docx", dx::DOCUMENT_PART);
  const struct {
    std::string text;
    std::string east_asia;  // empty: the runs are as they were
  } cases[] = {
      {kFigure60, "楷体"},
      {kFigure61, ""},               // 61 characters: prose, not a caption
      {"图3 与图片同段的题注", ""},  // shares its paragraph with the picture
      {"表2 单元格中的题注", ""},    // inside a table
      {"表1 样本统计", "黑体"},
      {"注：数据来自问卷调查", "仿宋"},
      {"关键词：学习；教育", ""},  // pointed out, never formatted
      {"摘要", "黑体"},
      {"本文研究毕业论文的格式问题。", "宋体"},
      {"感谢导师的悉心指导。", "楷体"},
      {"附录A 调查问卷", "黑体"},
      {"问卷第一题：您的年级？", ""},  // appendix content stays
      {"[1] 张三. 论文格式研究[J]. 学报, 2020.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const pugi::xml_node before = para_with_text(in.root(), c.text);
    const pugi::xml_node after = para_with_text(out.root(), c.text);
    if (c.east_asia.empty()) {
      EXPECT_EQ(text_run_props(after), text_run_props(before));
    } else {
      EXPECT_EQ(east_asia_of_first_text_run(after), c.east_asia);
    }
  }
  // The English abstract takes its Latin font; its title is bold.
  EXPECT_XML_EQ(
      "<w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\"/>"
      "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/></w:rPr>",
      dx::first_descendant(para_with_text(out.root(),
                                          "This thesis studies the format of "
                                          "theses."),
                           WR + "rPr"));
  // The footnote mark inside the formatted abstract keeps its superscript
  // and gets no fonts.
  const pugi::xml_node mark =
      dx::first_descendant(para_with_text(out.root(), "本文研究毕业论文的格式问题。"),
                           WR + "footnoteReference")
          .parent();
  EXPECT_XML_EQ("<w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>", dx::child(mark, WR + "rPr"));
}

TEST(FixStructure, FormatsFootnotesButNeitherSeparatorsNorNoteNumbers) {
  TempDir dir;
  const fs::path src = write_thesis(dir / "thesis.docx", footnotes_part(kFootnotes));
  const Json profile = thesis_profile();
  const FixResult r = fix(src, dir / "out.docx", &profile, true, std::nullopt, kNow);
  for (const ChangeRecord& c : r.applied) EXPECT_NE(c.kind, "footnote");

  const dx::XmlDocument in = read_part(src, dx::FOOTNOTES_PART);
  const dx::XmlDocument out = read_part(dir / "out.docx", dx::FOOTNOTES_PART);
  const std::vector<pugi::xml_node> before = dx::children(in.root(), WR + "footnote");
  const std::vector<pugi::xml_node> after = dx::children(out.root(), WR + "footnote");
  ASSERT_EQ(after.size(), 5u);
  for (std::size_t i : {0u, 1u, 2u, 4u}) {
    SCOPED_TRACE(i);  // the three separator types and the separator style
    EXPECT_TRUE(dvn::testing::xml_equal(before[i], after[i]));
  }
  // The note shows no space before or after already; its text takes the
  // fonts and the size.
  EXPECT_XML_EQ(
      "<w:footnote w:id=\"2\"><w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:rPr>"
      "<w:rStyle w:val=\"FootnoteReference\"/><w:vertAlign w:val=\"superscript\"/></w:rPr>"
      "<w:footnoteRef/></w:r><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"18\"/>"
      "<w:szCs w:val=\"18\"/></w:rPr><w:t xml:space=\"preserve\"> 脚注正文。</w:t></w:r></w:p>"
      "</w:footnote>",
      after[3]);

  // A second run finds the footnotes conforming and copies the part as it is.
  const FixResult again =
      fix(dir / "out.docx", dir / "again.docx", &profile, true, std::nullopt, kNow);
  EXPECT_EQ(dx::ZipReader(dir / "again.docx").read(dx::FOOTNOTES_PART),
            dx::ZipReader(dir / "out.docx").read(dx::FOOTNOTES_PART));
  EXPECT_EQ(again.notices, base::Notices{});
}

TEST(FixStructure, ASecondRunOverTheOutputFormatsNothingMore) {
  TempDir dir;
  const fs::path src = write_thesis(dir / "thesis.docx", footnotes_part(kFootnotes));
  const Json profile = thesis_profile();
  fix(src, dir / "once.docx", &profile, true, std::nullopt, kNow);
  const FixResult second =
      fix(dir / "once.docx", dir / "twice.docx", &profile, true, std::nullopt, kNow);
  // Only the two kinds of pointers come again; nothing is formatted.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"keywords_note", "关键词：学习；教育"},
      {"keywords_note", "Key words: learning; education"},
      {"appendix_note", "附录A 调查问卷"},
  };
  EXPECT_EQ(stage_records(second), expected);
  EXPECT_EQ(second.notices, base::Notices{});
}

TEST(FixStructure, AMalformedFootnotesPartIsCopiedAndTheRunGoesOn) {
  TempDir dir;
  const std::string broken = footnotes_part(kFootnotes).substr(0, 400);
  const fs::path src = write_thesis(dir / "thesis.docx", broken);
  const Json profile = thesis_profile();
  const FixResult r = fix(src, dir / "out.docx", &profile, true, std::nullopt, kNow);
  EXPECT_EQ(r.notices, base::Notices{});
  EXPECT_EQ(dx::ZipReader(dir / "out.docx").read(dx::FOOTNOTES_PART), broken);
  // The structural pages after the footnotes were still formatted.
  EXPECT_EQ(stage_records(r).back(),
            (std::pair<std::string, std::string>{"appendix_note", "附录A 调查问卷"}));
}

TEST(FixStructure, AcknowledgementsWithoutReferenceListRunToTheNextHeadingLine) {
  TempDir dir;
  const fs::path src = DocxBuilder()
                           .body(para("关键词：学习；教育") + para("第一章 绪论") + para("正文。") +
                                 para("致谢") + para("感谢老师。") + para("2.1 其后的小节") +
                                 para("不属于致谢的文字。") + fixture::kSection)
                           .styles(fixture::kStyles)
                           .write(dir / "thesis.docx");
  const Json profile = thesis_profile();
  // With comments off the keywords line gets no pointer.
  const FixResult r = fix(src, dir / "out.docx", &profile, false, std::nullopt, kNow);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"structural_title", "致谢"},
      {"structural", "感谢老师。"},
  };
  EXPECT_EQ(stage_records(r), expected);
}

// The records of `r` that format a paragraph (not the notes, the
// punctuation and the numbering), as (kind, text).
std::vector<std::pair<std::string, std::string>> format_records(const FixResult& r) {
  static const std::set<std::string_view> not_formatting = {
      kind::KEYWORDS_NOTE, kind::APPENDIX_NOTE, "punctuation", "numbering", "margin"};
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::vector<ChangeRecord>* list : {&r.applied, &r.low_conf}) {
    for (const ChangeRecord& c : *list) {
      if (!not_formatting.contains(c.kind)) out.emplace_back(c.kind, c.text);
    }
  }
  return out;
}

// The acknowledgements of a thesis without a reference list lie in the
// body region: they are the structural pass's alone. The body loop once
// set them to 小四 and the pass back to 五号, on every run, with two
// records and two comments each.
TEST(FixStructure, AnAcknowledgementWithoutReferencesIsFormattedOnceAndThenLeftAlone) {
  TempDir dir;
  const fs::path src =
      DocxBuilder()
          .body(para("第一章 绪论") + small_songti("正文第一段。") + para("致谢") +
                "<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz "
                "w:val=\"24\"/></w:rPr><w:t>感谢导师的悉心指导。</w:t></w:r></w:p>" +
                fixture::kSection)
          .styles(fixture::kStyles)
          .write(dir / "thesis.docx");
  Json levels = Json::object();
  levels["body"] = spec("宋体", 24);
  levels["ack"] = spec("宋体", 21);
  levels["ack_title"] = spec("黑体", 30);
  const Json profile = {{"levels", levels}};
  const FixResult once = fix(src, dir / "once.docx", &profile, true, std::nullopt, kNow);
  // One record each: the acknowledgement's text gets the page's 五号 and
  // no body record.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"heading", "第一章 绪论"},
      {"body", "正文第一段。"},
      {"structural_title", "致谢"},
      {"structural", "感谢导师的悉心指导。"},
  };
  EXPECT_EQ(format_records(once), expected);
  const dx::XmlDocument out = read_part(dir / "once.docx", dx::DOCUMENT_PART);
  const std::vector<std::string> props =
      text_run_props(para_with_text(out.root(), "感谢导师的悉心指导。"));
  ASSERT_EQ(props.size(), 1U);
  EXPECT_NE(props[0].find("<w:sz w:val=\"21\"/>"), std::string::npos) << props[0];
  const FixResult twice =
      fix(dir / "once.docx", dir / "twice.docx", &profile, true, std::nullopt, kNow);
  EXPECT_TRUE(format_records(twice).empty());
  EXPECT_EQ(twice.notices, base::Notices{});
}

// Each paragraph has one owner: the content of a structural page is the
// structural pass's, with or without a reference list before it, and a page
// that the profile states no requirement for takes the body's; the
// appendix's content is left as it is. No paragraph gets two records, and
// a second fix formats nothing.
TEST(FixStructure, EachParagraphHasOneOwner) {
  const auto thesis = [](bool with_references) {
    return para("摘要") + small_songti("本文研究论文格式。") + para("关键词：格式；论文") +
           para("第一章 绪论") + small_songti("正文第一段。") +
           (with_references ? para("参考文献") + small_songti("[1] 张三. 书[M]. 2020.") : "") +
           para("致谢") + small_songti("感谢导师的悉心指导。") + para("附录A 代码") +
           small_songti("x = 1;") + fixture::kSection;
  };
  const struct {
    const char* name;
    bool with_references;
    bool page_entries;  // the profile states the abstract's and the ack's
    // the kind of record each text gets ("" none)
    std::vector<std::pair<std::string, std::string>> owners;
  } cases[] = {
      {"references, page requirements",
       true,
       true,
       {{"本文研究论文格式。", "structural"},
        {"正文第一段。", "body"},
        {"感谢导师的悉心指导。", "structural"},
        {"x = 1;", ""}}},
      {"references, no page requirements",
       true,
       false,
       {{"本文研究论文格式。", "structural"},
        {"正文第一段。", "body"},
        {"感谢导师的悉心指导。", "structural"},
        {"x = 1;", ""}}},
      {"no references, page requirements",
       false,
       true,
       {{"本文研究论文格式。", "structural"},
        {"正文第一段。", "body"},
        {"感谢导师的悉心指导。", "structural"},
        {"x = 1;", ""}}},
      {"no references, no page requirements",
       false,
       false,
       {{"本文研究论文格式。", "structural"},
        {"正文第一段。", "body"},
        {"感谢导师的悉心指导。", "structural"},
        {"x = 1;", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src = DocxBuilder()
                             .body(thesis(c.with_references))
                             .styles(fixture::kStyles)
                             .write(dir / "thesis.docx");
    Json levels = Json::object();
    levels["body"] = spec("宋体", 24);
    levels["appendix"] = spec("仿宋", 18);
    if (c.page_entries) {
      levels["abstract"] = spec("楷体", 24);
      levels["ack"] = spec("楷体", 21);
    }
    const Json profile = {{"levels", levels}};
    const FixResult once = fix(src, dir / "once.docx", &profile, true, std::nullopt, kNow);
    const std::vector<std::pair<std::string, std::string>> records = format_records(once);
    for (const auto& [text, owner] : c.owners) {
      SCOPED_TRACE(text);
      std::vector<std::string> kinds;
      for (const auto& [kind, record_text] : records) {
        if (record_text == text) kinds.push_back(kind);
      }
      EXPECT_EQ(kinds,
                owner.empty() ? std::vector<std::string>{} : std::vector<std::string>{owner});
    }
    const dx::XmlDocument in = read_part(src, dx::DOCUMENT_PART);
    const dx::XmlDocument out = read_part(dir / "once.docx", dx::DOCUMENT_PART);
    for (const auto& [text, owner] : c.owners) {
      if (!owner.empty()) continue;
      EXPECT_EQ(text_run_props(para_with_text(out.root(), text)),
                text_run_props(para_with_text(in.root(), text)))
          << text;
    }
    const FixResult twice =
        fix(dir / "once.docx", dir / "twice.docx", &profile, true, std::nullopt, kNow);
    EXPECT_TRUE(format_records(twice).empty());
  }
}

// The requirements that a template's comments state (spec.cats) stand
// where the profile's levels state none: the stage formats as much, and
// the footnotes alike.
TEST(FixStructure, TheCommentsRequirementsStandInForLevels) {
  TempDir dir;
  const fs::path src = write_thesis(dir / "thesis.docx", footnotes_part(kFootnotes));
  const Json by_levels = thesis_profile();
  const Json by_comments = {{"spec", {{"cats", thesis_profile()["levels"]}}}};
  const FixResult levels = fix(src, dir / "levels.docx", &by_levels, true, std::nullopt, kNow);
  const FixResult comments =
      fix(src, dir / "comments.docx", &by_comments, true, std::nullopt, kNow);
  EXPECT_FALSE(stage_records(comments).empty());
  EXPECT_EQ(stage_records(comments), stage_records(levels));
  EXPECT_EQ(dx::ZipReader(dir / "comments.docx").read(dx::FOOTNOTES_PART),
            dx::ZipReader(dir / "levels.docx").read(dx::FOOTNOTES_PART));
  EXPECT_EQ(comments.notices, base::Notices{});
}

}  // namespace
}  // namespace dvn::headings_fix
