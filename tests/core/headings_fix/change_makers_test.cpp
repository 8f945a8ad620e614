/*
 * Checks the makers that turn one finding about a paragraph into a ChangeRecord, and to_json,
 * which writes a record out. A test parses a small paragraph, hands its root node to a maker and
 * compares the fields with fixed texts. A record refers to its paragraph by a pugi node, which is
 * only a handle into the document, so the XmlDocument has to outlive the record, as the locals
 * here do. Punctuation counts and deviations are built first and passed in, because the makers
 * derive their old and new texts from them.
 */
#include "dvn/core/headings_fix/change_makers.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using base::Json;
using docxutils::XmlDocument;
using dvn::testing::parse_fragment;
using thesis::Deviation;
using thesis::Property;

// A paragraph of 70 characters, so that every excerpt length shows.
std::string seventy() {
  // Each of these characters takes three bytes in UTF-8. The byte arithmetic in the excerpt check
  // below relies on that, so a replacement text has to keep to three-byte characters.
  std::string out;
  for (int i = 0; i < 7; ++i) out += "一二三四五六七八九十";
  return out;
}

XmlDocument paragraph(const std::string& text) {
  return parse_fragment("<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>");
}

std::size_t length(const std::string& s) {
  std::size_t n = 0;
  // Continuation bytes in UTF-8 have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for them
  // and they add nothing. The three bytes of 一 therefore count as one character.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(ChangeMakers, EachKindCarriesTheValuesOfItsProducer) {
  // The blanks on both sides have to be stripped before the cut, since the expected excerpt starts
  // with the first character of seventy().
  const XmlDocument doc = paragraph("  " + seventy() + "  ");
  const pugi::xml_node p = doc.root();
  // What the writer found: the deviations a format record shows.
  const std::vector<Deviation> written = {{Property::zh_font, "宋体", "楷体"},
                                          {Property::size, "小四", "五号"},
                                          {Property::indent, "首行缩进 2 字符", "顶格"}};
  thesis::PunctCounts counts;
  // The second argument is the number of marks. Without it, as for the colon below, one mark is
  // added.
  counts.add("comma", 2);
  counts.add("colon");

  struct Case {
    ChangeRecord record;
    const char* kind;
    std::size_t text_length;
    std::int64_t level;
    const char* old_text;
    const char* new_text;
    const char* new_name;
    double conf;
    // A format record, which carries the deviations it shows.
    bool formatted = false;
  };
  const char* const kShown = "中文字体 楷体 / 字号 五号 / 顶格";
  const char* const kRequired = "中文字体 宋体 / 字号 小四 / 首行缩进 2 字符";
  // text_length is the excerpt limit of the maker: 60 for headings, 40 for images, punctuation and
  // numbering, 50 for the rest. The paragraph has 70 characters, so each limit takes effect. The
  // confidence of a format record follows its kind: 1.0 for body, 0.95 for references, 0.9 for the
  // others listed. hanging_cleanup_record shares the kind "reference" but has 0.9 and no
  // deviations, so the kind alone does not tell which maker was used.
  const Case cases[] = {
      {heading_record(p, 2, 0.95, "Normal", "Heading2", "标题2"), "heading", 60, 2, "Normal",
       "Heading2", "标题2", 0.95},
      {format_record(kind::BODY, p, written), "body", 50, 0, kShown, kRequired, kRequired, 1.0,
       true},
      {format_record(kind::TABLE_CAPTION, p, written), "table_caption", 50, 0, kShown, kRequired,
       kRequired, 0.9, true},
      {format_record(kind::FIGURE_NOTE, p, written), "figure_note", 50, 0, kShown, kRequired,
       kRequired, 0.9, true},
      {format_record(kind::STRUCTURAL_TITLE, p, written), "structural_title", 50, 0, kShown,
       kRequired, kRequired, 0.9, true},
      {format_record(kind::STRUCTURAL, p, written), "structural", 50, 0, kShown, kRequired,
       kRequired, 0.9, true},
      {format_record(kind::REFERENCE_HEADING, p, written), "reference_heading", 50, 0, kShown,
       kRequired, kRequired, 0.95, true},
      {format_record(kind::REFERENCE, p, written), "reference", 50, 0, kShown, kRequired, kRequired,
       0.95, true},
      {typed_indent_record(p, "\u3000\u3000"), "typed_indent", 50, 0, "段首键入 2 个空白",
       "已删除，缩进由段落格式给出", "已删除，缩进由段落格式给出", 1.0},
      {suspected_caption_record(p, 18, 24), "suspected_caption", 50, 0, "原格式保留（字号9pt）",
       "未修改（疑似题注/来源说明）", "疑似题注/来源说明，已保留原格式", 0.6},
      {note_record(kind::KEYWORDS_NOTE, p), "keywords_note", 50, 0, "", "", "", 0.9},
      {note_record(kind::APPENDIX_NOTE, p), "appendix_note", 50, 0, "", "", "", 0.9},
      {hanging_cleanup_record(p), "reference", 50, 0, "悬挂缩进（v1.3.4遗留）", "已清除悬挂缩进",
       "已清除悬挂缩进", 0.9},
      {image_record(p, {"浮动转嵌入", "缩放至版心宽度"}), "image", 40, 0, "原始图片格式",
       "浮动转嵌入 / 缩放至版心宽度", "浮动转嵌入 / 缩放至版心宽度", 0.9},
      {punctuation_record(p, 7, counts), "punctuation", 40, 0, "半角标点",
       "半角逗号→全角逗号 ×2；半角冒号→全角冒号 ×1", "半角逗号→全角逗号 ×2；半角冒号→全角冒号 ×1",
       0.9},
      {numbering_record(p, "（1）"), "numbering", 40, 0, "自动编号(numPr)",
       "自动编号「（1）」已转为正文文字", "自动编号「（1）」已转为正文文字", 0.95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const ChangeRecord& r = c.record;
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(length(r.text), c.text_length);
    // The limit counts characters but substr counts bytes, hence the factor 3: 40 characters are
    // the first 120 bytes.
    EXPECT_EQ(r.text, seventy().substr(0, c.text_length * 3));
    EXPECT_EQ(r.level, c.level);
    EXPECT_EQ(r.old_text, c.old_text);
    EXPECT_EQ(r.new_text, c.new_text);
    EXPECT_EQ(r.new_name, c.new_name);
    EXPECT_EQ(r.conf, c.conf);
    // Pugi nodes compare by identity, so this shows that the record points to the very paragraph
    // passed in, not to one with equal content.
    EXPECT_EQ(r.para, p);
    // A punctuation record counts its marks, here two commas and one colon, so 3. The other
    // records in the table stand for one place each.
    EXPECT_EQ(r.places(), std::string(c.kind) == "punctuation" ? 3 : 1);
    // A format record carries the deviations it shows; no other does.
    EXPECT_EQ(r.deviations, c.formatted ? written : std::vector<Deviation>{});
  }
}

TEST(ChangeMakers, LabelsStandInForMissingTextAndStyles) {
  // The only run holds a drawing, so there is no text to excerpt. Image and numbering records put
  // a label in its place, while a format record leaves it empty.
  const XmlDocument empty = parse_fragment("<w:p><w:r><w:drawing/></w:r></w:p>");
  EXPECT_EQ(image_record(empty.root(), {"居中"}).text, "（图片段落）");
  EXPECT_EQ(numbering_record(empty.root(), "1.").text, "（空段）");
  EXPECT_EQ(format_record(kind::BODY, empty.root(), {}).text, "");
  // A blank and a tab make 2. Because a tab is among them the wording ends in 空白或制表符, whereas the
  // two ideographic spaces above give plain 空白.
  EXPECT_EQ(typed_indent_record(empty.root(), " \t").old_text, "段首键入 2 个空白或制表符");

  const XmlDocument doc = paragraph("第一章 绪论");
  // An absent style and an empty style id have to read the same.
  EXPECT_EQ(heading_record(doc.root(), 1, 0.9, std::nullopt, "Heading1", "标题1").old_text,
            "（无/自定义样式）");
  EXPECT_EQ(heading_record(doc.root(), 1, 0.9, "", "Heading1", "标题1").old_text,
            "（无/自定义样式）");
  // A level-4 heading shows the applied style id as its name.
  EXPECT_EQ(heading_record(doc.root(), 4, 0.85, "Normal", "Heading3", "Heading3").new_name,
            "Heading3");
}

TEST(ChangeMakers, SuspectedCaptionShowsSizesInWholePoints) {
  const XmlDocument doc = paragraph("资料来源：调查数据");
  struct Case {
    std::optional<std::int64_t> size;
    std::int64_t body;
    const char* old_text;
    const char* note_start;
  };
  // Sizes are in half-points and are halved as whole numbers, so 18 shows as 9pt and 21 as 10pt,
  // not 10.5pt. A missing size and a size of 0 act alike: old_text leaves out the brackets, and
  // the note says 0pt.
  const Case cases[] = {
      {18, 24, "原格式保留（字号9pt）", "此段字号（9pt）小于正文（12pt），"},
      {21, 24, "原格式保留（字号10pt）", "此段字号（10pt）小于正文（12pt），"},
      {std::nullopt, 24, "原格式保留", "此段字号（0pt）小于正文（12pt），"},
      {0, 24, "原格式保留", "此段字号（0pt）小于正文（12pt），"},
      {18, 21, "原格式保留（字号9pt）", "此段字号（9pt）小于正文（10pt），"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old_text);
    const ChangeRecord r = suspected_caption_record(doc.root(), c.size, c.body);
    EXPECT_EQ(r.old_text, c.old_text);
    // This is an ASSERT because the next check dereferences the optional, which has to hold a
    // value by then.
    ASSERT_TRUE(r.note.has_value());
    // With position 0, rfind can match only at the very start, so this is a prefix test. Only the
    // sizes vary between the rows; the full note is compared once after the loop.
    EXPECT_EQ(r.note->rfind(c.note_start, 0), 0U) << *r.note;
    EXPECT_TRUE(r.is_hint());
  }
  EXPECT_EQ(*suspected_caption_record(doc.root(), 18, 24).note,
            "此段字号（9pt）小于正文（12pt），且紧邻表格或图片，可能是题注或数据来源说明。"
            "已保留原格式，请确认是否需要按题注/来源说明格式调整。");
}

TEST(ChangeMakers, MarginRecordNamesNoParagraph) {
  // The three values are the side, the old width and the new width. The side is joined with 边距 to
  // form the text.
  const ChangeRecord r = margin_record({"下", "2.54cm", "2.50cm"});
  EXPECT_EQ(r.kind, "margin");
  EXPECT_EQ(r.text, "下边距");
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.old_text, "2.54cm");
  EXPECT_EQ(r.new_text, "2.50cm");
  EXPECT_EQ(r.new_name, "2.50cm");
  EXPECT_EQ(r.conf, 1.0);
  // A margin belongs to the page, so para stays a null node. Code that goes through the records
  // has to test for this before it uses the paragraph.
  EXPECT_FALSE(r.para);
  EXPECT_EQ(r.places(), 1);
}

TEST(ChangeMakers, RefuseKindsTheyDoNotMake) {
  const XmlDocument doc = paragraph("正文");
  // Kinds are passed as strings, so the compiler cannot refuse a wrong one and the makers check
  // them at run time. HEADING is a real kind, but its records come from heading_record. TABLE_NOTE
  // is refused by note_record in spite of the similar names.
  EXPECT_THROW(format_record(kind::HEADING, doc.root(), {}), std::invalid_argument);
  EXPECT_THROW(format_record("bodytext", doc.root(), {}), std::invalid_argument);
  EXPECT_THROW(note_record(kind::TABLE_NOTE, doc.root()), std::invalid_argument);
}

TEST(ChangeRecordJson, KeysInTheRecordsOrder) {
  const XmlDocument doc = paragraph("研究方法，主要包括：调查");
  thesis::PunctCounts counts;
  // The colon is added first here and the comma first in the earlier test, yet the text lists the
  // comma first both times. The JSON counts below put the colon first, so the two orders are
  // independent.
  counts.add("colon");
  counts.add("comma");

  struct Case {
    const char* name;
    ChangeRecord record;
    const char* json;
  };
  // The keys after conf depend on the record: punctuation adds count, counts and para_index, a
  // body record writes note even when it is null, and heading and margin records add nothing. A
  // reader must not take a missing note for a null one.
  const Case cases[] = {
      {"punctuation", punctuation_record(doc.root(), 12, counts),
       R"({"kind": "punctuation", "text": "研究方法，主要包括：调查", "level": 0,
           "old": "半角标点", "new": "半角逗号→全角逗号 ×1；半角冒号→全角冒号 ×1",
           "new_name": "半角逗号→全角逗号 ×1；半角冒号→全角冒号 ×1", "conf": 0.9,
           "count": 2, "counts": {"colon": 1, "comma": 1}, "para_index": 12})"},
      {"body with a null note",
       format_record(kind::BODY, doc.root(), {{Property::line, "1.5倍行距", "单倍行距"}}),
       R"({"kind": "body", "text": "研究方法，主要包括：调查", "level": 0, "old": "单倍行距",
           "new": "1.5倍行距", "new_name": "1.5倍行距", "conf": 1.0, "note": null})"},
      {"heading", heading_record(doc.root(), 3, 0.9, "Normal", "Heading3", "标题3"),
       R"({"kind": "heading", "text": "研究方法，主要包括：调查", "level": 3, "old": "Normal",
           "new": "Heading3", "new_name": "标题3", "conf": 0.9})"},
      {"margin", margin_record({"上", "（默认）", "2.54cm"}),
       R"({"kind": "margin", "text": "上边距", "level": 0, "old": "（默认）",
           "new": "2.54cm", "new_name": "2.54cm", "conf": 1.0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // dump_json keeps the key order, so equal texts mean equal order.
    EXPECT_EQ(base::dump_json(to_json(c.record), -1),
              base::dump_json(base::parse_json(c.json), -1));
  }
  ChangeRecord hint = suspected_caption_record(doc.root(), 18, 24);
  const Json j = to_json(hint);
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  // Only the order of the keys is compared. note comes last, after conf, in the same place as the
  // null note of a body record.
  EXPECT_EQ(keys, (std::vector<std::string>{"kind", "text", "level", "old", "new", "new_name",
                                            "conf", "note"}));
}

}  // namespace
}  // namespace dvn::headings_fix
