// What the reader sees, promised on whole theses built from the
// constructions real theses show: a thesis saved by WPS or Chinese Word
// (styles "a", "1" to "3", its Normal indenting every paragraph based on
// it), body text behind a typed tab, runs that name no font, a title after
// the reference list, a spacing of 7.8 points, a list numbered by Word,
// prose holding an inline picture, a sentence in a heading style; fixed
// with a template's profile (its
// heading styles carried as definitions, one level without a size), a
// manual profile (0 spacing), and the general rules.
//  * The check names exactly the paragraphs whose look the fix changes.
//  * After the fix no paragraph shows otherwise than required: the check
//    of the corrected copy names none.
//  * For each paragraph, the properties the check names are those that
//    the fix's change records name.
//  * A second fix changes the look of no paragraph.
//  * A sentence in a heading style is no change: it keeps its look, and
//    the check names it as a manual item, before the fix and after it.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/docxutils/list_label_cases.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/planned_checks.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "dvn/core/headings_fix/change_labels.hpp"
#include "dvn/core/headings_fix/change_texts.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/thesis/deviations.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
namespace lc = dvn::testing::list_cases;
using base::Json;
using dvn::testing::para;
using dvn::testing::TempDir;
using dx::WR;

constexpr std::time_t kNow = 1717171717;

// The ids a thesis gives its styles: Normal, heading 1 to 3, the default
// character style and a level-3 heading style of its own. Word, WPS and
// Chinese Word number them each their own way; what a style means is its
// name.
struct ThesisIds {
  std::string normal, h1, h2, h3, chars, own;
};

// As Chinese Word saves it ("a", "1" to "3").
const ThesisIds kChineseWordIds = {"a", "1", "2", "3", "a0", "30"};

// A thesis as WPS or Chinese Word saves it: Normal indents its paragraphs
// by two characters and sets no font; the heading styles are based on it
// and state no indent of their own.
std::string thesis_styles(const ThesisIds& id) {
  const auto style = [](const std::string& sid, const std::string& rest) {
    return "<w:style w:type=\"paragraph\" w:styleId=\"" + sid + "\">" + rest + "</w:style>";
  };
  return "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"" + id.normal +
         "\"><w:name w:val=\"Normal\"/>"
         "<w:pPr><w:widowControl w:val=\"0\"/><w:ind w:firstLineChars=\"200\" "
         "w:firstLine=\"200\"/><w:jc w:val=\"both\"/></w:pPr><w:rPr><w:kern w:val=\"2\"/>"
         "<w:sz w:val=\"21\"/></w:rPr></w:style>" +
         style(id.h1, "<w:name w:val=\"heading 1\"/><w:basedOn w:val=\"" + id.normal +
                          "\"/><w:next w:val=\"" + id.normal +
                          "\"/><w:qFormat/><w:pPr><w:keepNext/>"
                          "<w:spacing w:before=\"340\" w:after=\"330\" w:line=\"578\" "
                          "w:lineRule=\"auto\"/><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/>"
                          "<w:sz w:val=\"44\"/></w:rPr>") +
         style(id.h2, "<w:name w:val=\"heading 2\"/><w:basedOn w:val=\"" + id.normal +
                          "\"/><w:next w:val=\"" + id.normal +
                          "\"/><w:qFormat/><w:pPr><w:spacing w:before=\"156\" w:after=\"156\"/>"
                          "<w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/>"
                          "</w:rPr>") +
         style(id.h3, "<w:name w:val=\"heading 3\"/><w:basedOn w:val=\"" + id.normal +
                          "\"/><w:next w:val=\"" + id.normal +
                          "\"/><w:qFormat/><w:pPr><w:outlineLvl w:val=\"2\"/></w:pPr><w:rPr>"
                          "<w:b/><w:sz w:val=\"30\"/></w:rPr>") +
         "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"" + id.chars +
         "\"><w:name w:val=\"Default Paragraph Font\"/></w:style>"
         // A level-3 heading style of the thesis's own.
         "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"" +
         id.own + "\"><w:name w:val=\"3级标题\"/><w:basedOn w:val=\"" + id.normal +
         "\"/><w:pPr><w:ind w:firstLine=\"0\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"24\"/></w:rPr>"
         "</w:style>";
}

// A heading as a thesis whose contents were generated once holds it: its
// text inside a _Toc bookmark.
std::string heading(std::string_view text, const std::string& style, int mark) {
  const std::string id = std::to_string(mark);
  return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr><w:bookmarkStart w:id=\"" + id +
         "\" w:name=\"_Toc1000" + id + "\"/>" + testing::run(text) + "<w:bookmarkEnd w:id=\"" + id +
         "\"/></w:p>";
}

std::string numbering() {
  return testing::numbering_xml(
      lc::abstract_num(7, lc::lvl(0, "decimal", "（%1）")) + lc::num(7, 7) +
      lc::abstract_num(8, lc::lvl(0, "chineseCounting", "(%1)", "<w:suff w:val=\"space\"/>")) +
      lc::num(8, 8));
}

std::string body(const ThesisIds& id) {
  const std::string item = lc::num_pr(7);
  const std::string picture =
      "<w:r><w:drawing><wp:inline><wp:extent cx=\"400000\" cy=\"200000\"/><wp:docPr w:id=\"1\" "
      "name=\"式\"/></wp:inline></w:drawing></w:r>";
  return para("东澜理工大学本科毕业论文", "", "", "<w:jc w:val=\"center\"/>") + para("摘要") +
         para("本文研究茶叶病害的识别,方法简单;效果较好。") + para("关键词：茶叶；病害；识别") +
         heading("第1章 绪论", id.h1, 1) +
         // Body text behind a typed tab, over Normal's indent.
         "<w:p><w:r><w:tab/><w:t>茶叶是重要的经济作物，病害会降低产量，识别方法很多。</w:t>"
         "</w:r></w:p>" +
         heading("1.1 研究背景", id.h2, 2) +
         para("已有研究使用卷积网络识别叶片病害,效果较好。", "",
              "<w:rFonts w:eastAsia=\"楷体\"/><w:sz w:val=\"24\"/>") +
         para("采集叶片图像。", "", "", item) + para("标注病斑区域。", "", "", item) +
         para("数据发布匿名保护技术", "", "", item) +
         para("研究方法,主要包括问卷调查和实地访谈两种。", "", "", lc::num_pr(8)) +
         heading("1.1.1 数据来源", id.h3, 3) + heading("1.1.2 实验设计", id.own, 4) +
         // A program line: its own leading blanks, a Latin monospace run.
         "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\"/></w:rPr>"
         "<w:t xml:space=\"preserve\">    for (int i = 0; i &lt; n; ++i) {</w:t></w:r></w:p>" +
         "<w:p><w:r><w:t>由公式</w:t></w:r>" + picture +
         "<w:r><w:t>可知，损失随训练轮数的增加而逐渐下降，模型趋于稳定。</w:t></w:r></w:p>" +
         para("第2章 方法") + para("本章介绍所用的方法和数据来源，以及实验的设计过程。") +
         // A sentence set in a heading style: left for the user.
         para("本节的实验在同一台计算机上完成，所有模型均训练五十轮后取其最优结果。", id.h2) +
         heading("参考文献", id.h1, 5) +
         para("[1] 张三. 茶叶病害识别研究[J]. 农业学报, 2020, 12(3): 1-10.") +
         para("[2] 李四. 卷积网络[M]. 北京: 科学出版社, 2019.") + para("致谢") +
         para("感谢导师的悉心指导。") +
         "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
         "w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" w:footer=\"992\" "
         "w:gutter=\"0\"/><w:docGrid w:type=\"lines\" w:linePitch=\"312\"/></w:sectPr>";
}

fs::path write_thesis(const fs::path& path, const ThesisIds& id = kChineseWordIds) {
  return testing::DocxBuilder()
      .body(body(id))
      .styles(thesis_styles(id))
      .entry("word/numbering.xml", numbering())
      .write(path);
}

// A template's profile: its heading styles come as definitions (based on
// no style of the thesis, stating no indent), the third level states no
// size, the titles one requirement of their own.
Json template_profile(const std::array<std::string, 3>& ids = {"School1", "School2", "School3"}) {
  const auto def = [&ids](int level, int size) {
    std::string rpr =
        "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
        "w:eastAsia=\"黑体\"/><w:b/>";
    if (size > 0) rpr += "<w:sz w:val=\"" + std::to_string(size) + "\"/>";
    return "<w:style xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "w:type=\"paragraph\" w:styleId=\"" +
           ids[static_cast<std::size_t>(level - 1)] + "\"><w:name w:val=\"heading " +
           std::to_string(level) +
           "\"/><w:pPr><w:spacing w:before=\"240\" w:after=\"120\"/><w:outlineLvl w:val=\"" +
           std::to_string(level - 1) + "\"/></w:pPr><w:rPr>" + rpr + "</w:rPr></w:style>";
  };
  Json profile = base::parse_json(R"({
    "source": "东澜理工大学模板.docx", "comment_count": 0,
    "levels": {
      "1": {"zh_font": "黑体", "en_font": "Times New Roman", "sz": 32, "size": "三号",
            "align": "center", "bold": true, "before_pt": 12, "after_pt": 6},
      "2": {"zh_font": "黑体", "en_font": "Times New Roman", "sz": 28, "size": "四号",
            "align": "left", "bold": true, "before_pt": 7.8, "after_pt": 7.8},
      "3": {"zh_font": "黑体", "en_font": "Times New Roman", "align": "left", "bold": true},
      "body": {"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24, "size": "小四",
               "align": "both", "line_rule": "auto", "line_val": 360,
               "indent_chars": 2, "indent_type": "first"},
      "abstract_title": {"zh_font": "黑体", "sz": 32, "size": "三号", "align": "center"},
      "reference_heading": {"zh_font": "黑体", "sz": 32, "size": "三号", "align": "center"}},
    "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": 3.0}}})");
  Json styles = Json::object();
  for (int level = 1; level <= 3; ++level) {
    styles[std::to_string(level)] = {
        {"level", level},
        {"styleId", std::string(ids[static_cast<std::size_t>(level - 1)])},
        {"name", "heading " + std::to_string(level)},
        {"xml", def(level, level == 1   ? 32
                           : level == 2 ? 28
                                        : 0)}};
  }
  profile["headingStyles"] = styles;
  return profile;
}

// A manual profile: heading styles without definitions, no spacing around
// the headings.
Json manual_profile() {
  return base::parse_json(R"({
    "source": "手动填写格式", "manual": true, "comment_count": 0,
    "headingStyles": {"1": {"styleId": "Heading1", "name": "标题 1"},
                      "2": {"styleId": "Heading2", "name": "标题 2"},
                      "3": {"styleId": "Heading3", "name": "标题 3"}},
    "levels": {
      "1": {"zh_font": "黑体", "sz": 30, "size": "小三", "align": "center",
            "before_pt": 0, "after_pt": 0},
      "2": {"zh_font": "黑体", "sz": 28, "size": "四号", "before_pt": 0, "after_pt": 0},
      "3": {"zh_font": "黑体", "sz": 24, "size": "小四"},
      "body": {"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24, "size": "小四",
               "line_rule": "exact", "line_val": 20, "indent_chars": 2, "indent_type": "first"}},
    "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3.0, "right_cm": 2.5}}})");
}

// --- what a paragraph shows ------------------------------------------------------

// What the reader sees of a paragraph: its style, alignment, indents, line
// and spacing, page break, and the text, fonts, size and boldness of each
// run; and the section properties it ends.
std::string look_of(const dx::ShownParagraph& s) {
  std::ostringstream out;
  out << s.style << '|' << (s.align ? static_cast<int>(*s.align) : -1) << '|'
      << s.shown_first_line().value() << '|' << s.left.value() << '|' << s.left_twips.value() << '|'
      << static_cast<int>(s.line.rule) << ':' << s.line.value << '|' << s.before.value() << '|'
      << s.after.value() << '|' << s.page_break_before;
  for (const dx::ShownRun& r : s.runs) {
    out << "\n  " << r.text << '|' << r.east_asia.value_or("-") << '|' << r.latin.value_or("-")
        << '|' << r.size.value() << '|' << r.bold;
  }
  if (const pugi::xml_node sect = dx::child(dx::child(s.p, WR + "pPr"), WR + "sectPr")) {
    out << "\n  " << dx::serialize(sect);
  }
  return out.str();
}

struct Document {
  explicit Document(const fs::path& path) : package(path) {
    const dx::Look look(package, package.document().root());
    const dx::StyleMap styles = dx::style_map_or_empty(package);
    const std::vector<pugi::xml_node> paras = dx::descendants(package.document().root(), WR + "p");
    const dx::ListLabels list_labels(package, paras);
    for (std::size_t i = 0; i < paras.size(); ++i) {
      texts.emplace_back(base::strip(paragraph_text(paras[i])));
      const dx::ShownParagraph shown = look.paragraph(paras[i]);
      looks.push_back(look_of(shown));
      // The same with the style known by its name.
      const dx::StyleEntry* style = styles.find(shown.style);
      const std::string name = style != nullptr && style->name ? *style->name : "?";
      named_looks.push_back(dx::style_name_key(name) + looks.back().substr(looks.back().find('|')));
      const std::optional<dx::ListLabel> label = list_labels.label(i);
      labels.push_back(label ? label->text : std::string());
    }
  }
  dx::Package package;
  std::vector<std::string> texts;
  std::vector<std::string> looks;
  std::vector<std::string> named_looks;
  // The label that its list draws before each paragraph (empty: none).
  std::vector<std::string> labels;
};

// The styles of a corrected copy as Word reads them: never two of one
// name, and every w:basedOn, w:next and w:link naming a style there.
void expect_sound_styles(const Document& doc) {
  const dx::XmlDocument* part = doc.package.styles();
  ASSERT_NE(part, nullptr);
  std::map<std::string, int> names;
  std::set<std::string, std::less<>> ids;
  for (pugi::xml_node s : dx::children(part->root(), WR + "style")) {
    ++names[dx::style_name_key(dx::attr(dx::child(s, WR + "name"), WR + "val").value_or(""))];
    ids.emplace(dx::attr(s, WR + "styleId").value_or(""));
  }
  for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << "styles named " << name;
  for (pugi::xml_node s : dx::children(part->root(), WR + "style")) {
    for (const std::string_view ref : {"basedOn", "next", "link"}) {
      if (const auto id = dx::attr(dx::child(s, WR + ref), WR + "val")) {
        EXPECT_TRUE(ids.contains(*id))
            << dx::attr(s, WR + "styleId").value_or("") << " " << ref << " names no style: " << *id;
      }
    }
  }
}

// The letters and digits of a text: what a label keeps when the
// punctuation pass converts its marks (「(一)」 written as 「（一）」).
std::string letters(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = base::decode_utf8(text, pos);
    if ((c < 0x80 && std::isalnum(static_cast<int>(c)) != 0) || (c >= 0x4E00 && c <= 0x9FFF)) {
      base::append_utf8(out, c);
    }
  }
  return out;
}

// The paragraphs whose look differs, by index.
std::set<std::size_t> changed(const Document& before, const Document& after) {
  std::set<std::size_t> out;
  EXPECT_EQ(before.looks.size(), after.looks.size());
  for (std::size_t i = 0; i < before.looks.size() && i < after.looks.size(); ++i) {
    if (before.looks[i] != after.looks[i]) out.insert(i);
  }
  return out;
}

constexpr thesis::Property kProperties[] = {
    thesis::Property::zh_font,   thesis::Property::en_font, thesis::Property::size,
    thesis::Property::bold,      thesis::Property::align,   thesis::Property::indent,
    thesis::Property::line,      thesis::Property::before,  thesis::Property::after,
    thesis::Property::page_break};

// The findings of the check about paragraphs, by the paragraph they quote,
// each with the properties it names.
std::map<std::size_t, std::set<std::string>> named(const Document& doc, const Json* profile) {
  const format_checker::ThesisReading reading =
      format_checker::read_thesis(doc.package, profile != nullptr ? *profile : Json(nullptr));
  std::map<std::size_t, std::set<std::string>> out;
  for (const format_checker::Issue& issue : format_checker::planned_paragraph_changes(reading)) {
    const std::size_t open = issue.msg.find("「") + std::string_view("「").size();
    const std::string quoted = issue.msg.substr(open, issue.msg.find("…」") - open);
    std::size_t at = doc.texts.size();
    for (std::size_t i = 0; i < doc.texts.size(); ++i) {
      if (doc.texts[i].starts_with(quoted) && !out.contains(i)) {
        at = i;
        break;
      }
    }
    EXPECT_LT(at, doc.texts.size()) << "no paragraph quoted by " << issue.msg;
    std::set<std::string>& properties = out[at];
    for (const thesis::Property p : kProperties) {
      if (issue.msg.find(std::string(thesis::property_name(p)) + "应为 ") != std::string::npos) {
        properties.insert(std::string(thesis::property_name(p)));
      }
    }
  }
  return out;
}

// The properties the change records name, by the excerpt they quote.
std::map<std::string, std::set<std::string>> recorded(const FixResult& result) {
  std::map<std::string, std::set<std::string>> out;
  for (const std::vector<ChangeRecord>* records : {&result.applied, &result.low_conf}) {
    for (const ChangeRecord& r : *records) {
      for (const thesis::Deviation& d : r.deviations) {
        out[r.text].insert(std::string(thesis::property_name(d.property)));
      }
    }
  }
  return out;
}

std::string describe(const std::set<std::size_t>& paragraphs, const Document& doc) {
  std::string out;
  for (const std::size_t i : paragraphs)
    out += "\n  " + std::to_string(i) + " 「" + doc.texts[i] + "」";
  return out;
}

void expect_promises(const fs::path& src, const Json* profile, const TempDir& dir,
                     const std::string& tag) {
  SCOPED_TRACE(tag);
  const fs::path once = dir / (tag + "-1.docx");
  const fs::path twice = dir / (tag + "-2.docx");
  const FixResult first = fix(src, once, profile, true, std::nullopt, kNow);
  fix(once, twice, profile, true, std::nullopt, kNow);
  const Document before(src);
  const Document after(once);
  const Document again(twice);

  // The check names the paragraphs the fix changes, and only those.
  const std::map<std::size_t, std::set<std::string>> findings = named(before, profile);
  std::set<std::size_t> listed;
  for (const auto& [i, properties] : findings) listed.insert(i);
  const std::set<std::size_t> touched = changed(before, after);
  std::set<std::size_t> unlisted, untouched;
  for (const std::size_t i : touched) {
    if (!listed.contains(i)) unlisted.insert(i);
  }
  for (const std::size_t i : listed) {
    if (!touched.contains(i)) untouched.insert(i);
  }
  EXPECT_TRUE(unlisted.empty()) << "changed, not named by the check:" << describe(unlisted, before);
  EXPECT_TRUE(untouched.empty()) << "named by the check, not changed:"
                                 << describe(untouched, before);
  EXPECT_FALSE(touched.empty());

  // The corrected copy shows what is required: nothing is left to name.
  const std::map<std::size_t, std::set<std::string>> left = named(after, profile);
  std::set<std::size_t> still;
  for (const auto& [i, properties] : left) still.insert(i);
  EXPECT_TRUE(still.empty()) << "still named after the fix:" << describe(still, after);
  for (const base::Notice& n : first.notices)
    EXPECT_EQ(n.line.find("未能"), std::string::npos) << n.line;
  EXPECT_TRUE(first.unresolved.empty());

  // The change records name every property the check names. They quote
  // the text as the fix left it: its marks converted, its list label
  // written out.
  const std::map<std::string, std::set<std::string>> records = recorded(first);
  for (const auto& [i, properties] : findings) {
    if (properties.empty()) continue;
    SCOPED_TRACE(after.texts[i]);
    std::set<std::string> named_by_records;
    for (const auto& [excerpt, props] : records) {
      if (!excerpt.empty() && after.texts[i].starts_with(excerpt)) named_by_records = props;
    }
    EXPECT_EQ(named_by_records, properties);
  }

  // Every paragraph shows the number it showed, drawn by its list or
  // written as text before its text, and none gains one.
  for (std::size_t i = 0; i < before.labels.size() && i < after.labels.size(); ++i) {
    SCOPED_TRACE(before.texts[i]);
    if (after.labels[i] != before.labels[i]) {
      EXPECT_EQ(after.labels[i], "");
      EXPECT_TRUE(letters(after.texts[i]).starts_with(letters(before.labels[i]))) << after.texts[i];
    }
    EXPECT_EQ(again.labels[i], after.labels[i]);
  }

  // A second fix changes the look of nothing, and records nothing.
  const std::set<std::size_t> changed_again = changed(after, again);
  EXPECT_TRUE(changed_again.empty()) << "changed again:" << describe(changed_again, after);
  expect_sound_styles(after);
  expect_sound_styles(again);

  // The sentence in a heading style (「本节的实验…」 in heading 2) is no
  // change of the fix: its style stays, and the check names it as a manual
  // item before the fix and in the corrected copy, whose manual items the
  // change report lists. Its look stays too, unless the school's heading 2
  // takes its style's place: then the check names that (above: every
  // paragraph whose look changes is named).
  std::size_t sentence = before.texts.size();
  for (std::size_t i = 0; i < before.texts.size(); ++i) {
    if (before.texts[i].starts_with("本节的实验")) sentence = i;
  }
  ASSERT_LT(sentence, before.texts.size());
  bool carries_definitions = false;
  if (profile != nullptr && profile->contains("headingStyles")) {
    for (const auto& [level, entry] : (*profile)["headingStyles"].items()) {
      carries_definitions = carries_definitions || entry.contains("xml");
    }
  }
  EXPECT_EQ(listed.contains(sentence), carries_definitions);
  EXPECT_EQ(after.looks[sentence] == before.looks[sentence], !carries_definitions);
  EXPECT_EQ(again.looks[sentence], after.looks[sentence]);
  for (const Document* doc : {&before, &after}) {
    const format_checker::ThesisReading reading =
        format_checker::read_thesis(doc->package, profile != nullptr ? *profile : Json(nullptr));
    std::vector<std::string> manual;
    for (const format_checker::Issue& issue : format_checker::planned_manual_items(reading)) {
      manual.push_back(issue.msg);
    }
    ASSERT_EQ(manual.size(), 1U) << ::testing::PrintToString(manual);
    EXPECT_TRUE(manual[0].starts_with("标题样式段落「本节的实验在同一台计算机上完成")) << manual[0];
  }
}

TEST(LookPromises, AThesisSavedByWps) {
  TempDir dir;
  const fs::path src = write_thesis(dir / "thesis.docx");
  const Json tmpl = template_profile();
  const Json manual = manual_profile();
  expect_promises(src, &tmpl, dir, "template");
  expect_promises(src, &manual, dir, "manual");
  expect_promises(src, nullptr, dir, "general");
}

// The same promises whatever ids the styles have, the thesis's or the
// school's: as WPS numbers them, random ones, and ids that collide, the
// school's heading 1 being the thesis's heading 2 and the reverse (its
// heading 2 the thesis's heading 1, its heading 1 the thesis's Normal).
// The corrected copies are the same up to the ids: the same texts, and
// every paragraph in a style of the same name, showing the same.
TEST(LookPromises, HoldWhateverIdsTheStylesHave) {
  using SchoolIds = std::array<std::string, 3>;
  const SchoolIds own = {"School1", "School2", "School3"};
  const ThesisIds wps = {"1", "2", "3", "4", "5", "31"};
  const struct {
    const char* what;
    ThesisIds thesis;
    SchoolIds school;
  } variants[] = {
      {"wps", wps, own},
      {"random", {"s9x", "q", "Zz", "h_7", "k", "m3"}, own},
      {"school-h1-is-thesis-h2", kChineseWordIds, {"2", "3", "4"}},
      {"school-h2-is-thesis-h1", wps, {"1", "2", "3"}},
  };
  TempDir dir;
  const fs::path base_src = write_thesis(dir / "base.docx");
  const Json base_tmpl = template_profile(own);
  const Json manual = manual_profile();
  const std::vector<std::pair<std::string, const Json*>> modes = {
      {"template", &base_tmpl}, {"manual", &manual}, {"general", nullptr}};
  std::map<std::string, fs::path> base_out;
  for (const auto& [mode, profile] : modes) {
    base_out[mode] = dir / ("base-" + mode + ".docx");
    fix(base_src, base_out[mode], profile, true, std::nullopt, kNow);
  }
  for (const auto& v : variants) {
    SCOPED_TRACE(v.what);
    const fs::path src = write_thesis(dir / (std::string(v.what) + ".docx"), v.thesis);
    const Json tmpl = template_profile(v.school);
    for (const auto& [mode, base_profile] : modes) {
      const Json* profile = base_profile == &base_tmpl ? &tmpl : base_profile;
      const std::string tag = std::string(v.what) + "-" + mode;
      expect_promises(src, profile, dir, tag);
      SCOPED_TRACE(mode);
      const Document out(dir / (tag + "-1.docx"));
      const Document expected(base_out[mode]);
      EXPECT_EQ(out.texts, expected.texts);
      ASSERT_EQ(out.named_looks.size(), expected.named_looks.size());
      for (std::size_t i = 0; i < out.named_looks.size(); ++i) {
        EXPECT_EQ(out.named_looks[i], expected.named_looks[i]) << out.texts[i];
      }
    }
  }
}

// A line height stated without its rule is an exact height, for the check,
// the fix and the change report alike.
TEST(LookPromises, ALineHeightWithoutItsRuleIsExactEverywhere) {
  TempDir dir;
  const fs::path src = testing::DocxBuilder()
                           .body(para("第1章 绪论", "1") +
                                 para("茶叶是重要的经济作物，病害会降低产量。", "", "",
                                      "<w:spacing w:line=\"360\" "
                                      "w:lineRule=\"auto\"/>") +
                                 para("已有研究使用卷积网络识别叶片病害，效果较好。"))
                           .styles(thesis_styles(kChineseWordIds))
                           .write(dir / "thesis.docx");
  const Json profile = base::parse_json(R"({"source": "模板.docx", "comment_count": 0,
    "levels": {"body": {"line_val": 22}}})");

  const Document before(src);
  const std::map<std::size_t, std::set<std::string>> findings = named(before, &profile);
  for (const std::size_t i : {std::size_t{1}, std::size_t{2}}) {
    SCOPED_TRACE(before.texts[i]);
    ASSERT_TRUE(findings.contains(i));
    EXPECT_TRUE(
        findings.at(i).contains(std::string(thesis::property_name(thesis::Property::line))));
  }
  const format_checker::ThesisReading reading =
      format_checker::read_thesis(before.package, profile);
  for (const format_checker::Issue& issue : format_checker::planned_paragraph_changes(reading)) {
    if (issue.msg.find("茶叶") != std::string::npos) {
      EXPECT_NE(issue.msg.find("固定值 22 磅"), std::string::npos) << issue.msg;
    }
  }

  const FixResult result = fix(src, dir / "fixed.docx", &profile, true, std::nullopt, kNow);
  const Document after(dir / "fixed.docx");
  const dx::Look look(after.package, after.package.document().root());
  const std::vector<pugi::xml_node> ps = dx::descendants(after.package.document().root(), WR + "p");
  for (const std::size_t i : {std::size_t{1}, std::size_t{2}}) {
    const dx::ShownParagraph shown = look.paragraph(ps[i]);
    EXPECT_EQ(shown.line.rule, profile::LineSpacing::Rule::exact) << after.texts[i];
    EXPECT_EQ(shown.line.value, 440) << after.texts[i];
  }
  std::size_t rows = 0;
  for (const ChangeRecord& r : all_changes(result)) {
    if (r.kind != kind::BODY) continue;
    ++rows;
    EXPECT_NE(new_cell(r).find("固定值 22 磅"), std::string::npos) << new_cell(r);
  }
  EXPECT_EQ(rows, 2U);
}

}  // namespace
}  // namespace dvn::headings_fix
