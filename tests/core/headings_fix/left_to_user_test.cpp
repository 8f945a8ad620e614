// What the fix leaves to the user, on whole theses: a sentence in a heading
// style, and the indent of reference entries that Word's list numbers where
// the school asks a first-line indent. Neither is formatted; each is a manual
// item of the check, before the fix and in the corrected copy, and so of
// the change list; a second fix changes nothing. Entries numbered by Word
// whose school asks a hanging indent are judged with their list level's
// indent and hang their label, the check naming what the fix changes.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/docxutils/list_label_cases.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/format_checker/manual_split.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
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

// Normal "a"; the heading styles "1" to "3" number their paragraphs by the
// list 1 (第%1章, %1.%2, %1.%2.%3), as a thesis's outline numbering does.
constexpr std::string_view kStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/>"
    "<w:basedOn w:val=\"a\"/><w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr>"
    "<w:outlineLvl w:val=\"0\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/>"
    "<w:basedOn w:val=\"a\"/><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/>"
    "</w:numPr><w:outlineLvl w:val=\"1\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"3\"><w:name w:val=\"heading 3\"/>"
    "<w:basedOn w:val=\"a\"/><w:pPr><w:numPr><w:ilvl w:val=\"2\"/><w:numId w:val=\"1\"/>"
    "</w:numPr><w:outlineLvl w:val=\"2\"/></w:pPr></w:style>";

// The outline list 1, and the reference list 2: 「[%1]」 whose level hangs
// its label by 360 twips.
std::string numbering() {
  return testing::numbering_xml(
      lc::abstract_num(1, lc::lvl(0, "decimal", "第%1章") + lc::lvl(1, "decimal", "%1.%2") +
                              lc::lvl(2, "decimal", "%1.%2.%3")) +
      lc::num(1, 1) +
      lc::abstract_num(2, lc::lvl(0, "decimal", "[%1]",
                                  "<w:pPr><w:ind w:left=\"360\" w:hanging=\"360\"/></w:pPr>")) +
      lc::num(2, 2));
}

const std::string kSection =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" "
    "w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
    "</w:sectPr>";

fs::path write_thesis(const fs::path& path, const std::string& chapter_body) {
  const std::string entry = lc::num_pr(2);
  return testing::DocxBuilder()
      .body(para("摘要") + para("本文研究茶叶病害的识别。") + para("绪论", "1") +
            para("茶叶是重要的经济作物，病害会降低产量。") + para("研究背景", "2") +
            para("已有研究使用卷积网络识别叶片病害，效果较好。") + chapter_body +
            para("茶园的病害识别仍有许多问题有待研究。") + para("参考文献", "1") +
            para("张三. 茶叶病害识别研究[J]. 农业学报, 2020, 12(3): 1-10.", "", "", entry) +
            para("李四. 卷积网络[M]. 北京: 科学出版社, 2019.", "", "", entry) + kSection)
      .styles(kStyles)
      .entry("word/numbering.xml", numbering())
      .write(path);
}

// One paragraph of a document: its XML, its list label, what it shows.
struct Shown {
  std::string xml;
  std::string label;
  std::string style;
  dx::ShownParagraph look;
};

// The XML of `p` without the marks of the fix's comments, which a fix of
// its own output takes away and writes anew where it changes something.
std::string without_comments(pugi::xml_node p) {
  dx::XmlDocument scratch;
  const pugi::xml_node copy = dx::import_element(scratch.create_root(WR + "body"), p);
  for (const std::string_view name : {"commentRangeStart", "commentRangeEnd"}) {
    for (const pugi::xml_node mark : dx::descendants(copy, WR + name)) dx::remove(mark);
  }
  for (const pugi::xml_node mark : dx::descendants(copy, WR + "commentReference")) {
    dx::remove(mark.parent());
  }
  return dx::serialize(copy);
}

Shown shown(const dx::Package& package, std::string_view starts_with) {
  const std::vector<pugi::xml_node> ps = dx::descendants(package.document().root(), WR + "p");
  const dx::ListLabels labels(package, ps);
  const dx::Look look(package, package.document().root());
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (!base::strip(paragraph_text(ps[i])).starts_with(starts_with)) continue;
    const std::optional<dx::ListLabel> label = labels.label(i);
    dx::ShownParagraph s = look.paragraph(ps[i]);
    return {without_comments(ps[i]), label ? label->text : "", s.style, std::move(s)};
  }
  ADD_FAILURE() << "no paragraph 「" << starts_with << "」";
  return {};
}

// The findings of the check of `path` that quote `excerpt`: the manual and
// the automatic ones.
struct Named {
  std::vector<std::string> manual;
  std::vector<std::string> automatic;
};

Named named(const fs::path& path, const Json* profile, std::string_view excerpt) {
  Named out;
  const format_checker::DiagnosisResult r =
      format_checker::diagnose(path, profile != nullptr ? *profile : Json(nullptr));
  for (const format_checker::Issue& issue : r.all_issues) {
    if (issue.msg.find(excerpt) == std::string::npos) continue;
    (format_checker::is_manual(issue) ? out.manual : out.automatic).push_back(issue.msg);
  }
  return out;
}

// The change list that the command line prints for `src` fixed into `dst`.
std::string change_list(const fs::path& src, const fs::path& dst, const Json* profile,
                        const TempDir& dir) {
  std::vector<std::string> args = {"headings-fix", src.string(), dst.string()};
  if (profile != nullptr) {
    const fs::path file = dir / (dst.stem().string() + "-profile.json");
    std::ofstream(file) << base::dump_json(*profile, 2);
    args.insert(args.end(), {"--profile", file.string()});
  }
  std::ostringstream out, err;
  EXPECT_EQ(main(args, out, err), 0) << err.str();
  return out.str();
}

const Json kGeneral = nullptr;

Json school_profile() {
  return base::parse_json(R"({"source": "模板.docx", "comment_count": 0,
    "levels": {"2": {"zh_font": "黑体", "sz": 28, "size": "四号", "bold": true},
               "body": {"zh_font": "宋体", "sz": 24, "size": "小四", "indent_chars": 2,
                        "indent_type": "first"}}})");
}

// Each sentence form in a heading style keeps its style, its number and
// its level, and its look; it is a manual item of the check and of the
// change list, never an automatic one; a second fix changes nothing.
TEST(LeftToUser, ASentenceInAHeadingStyleKeepsStyleNumberAndLevel) {
  struct Case {
    const char* name;
    std::string text;
    std::string style;
    std::string label;  // the number its style's list shows
  };
  const Case cases[] = {
      {"本章从… in heading 2", "本章从功能需求、性能需求、安全需求三个方面对系统进行分析", "2",
       "1.2"},
      {"第N章介绍了… past a title's length",
       "第二章介绍了系统的总体设计方案、硬件选型和软件架构的主要思路与方法", "2", "1.2"},
      {"a sentence that ends in 。", "本节的实验在同一台计算机上完成。", "3", "1.2.1"},
      {"本文对…进行了…", "本文对采集到的数据进行了清洗和特征提取", "2", "1.2"},
  };
  const Json school = school_profile();
  for (const Json* profile : {&kGeneral, &school}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (profile->is_null() ? " (general rules)" : " (school)"));
      TempDir dir;
      const std::string body =
          c.style == "3" ? para("研究内容", "2") + para(c.text, c.style) : para(c.text, c.style);
      const fs::path src = write_thesis(dir / "thesis.docx", body);
      const Json* p = profile->is_null() ? nullptr : profile;
      const std::string excerpt(
          base::cp_prefix(std::string_view(c.text).substr(0, c.text.find("、")), 8));

      // The check names it for the user, and as nothing the fix changes.
      const Named before = named(src, p, excerpt);
      ASSERT_EQ(before.manual.size(), 1U) << ::testing::PrintToString(before.manual);
      EXPECT_TRUE(before.manual[0].starts_with("标题样式段落「" + excerpt)) << before.manual[0];
      EXPECT_NE(before.manual[0].find("套用了标题样式（heading " + c.style +
                                      "），文本特征为正文，会出现在目录中"),
                std::string::npos)
          << before.manual[0];
      EXPECT_TRUE(before.automatic.empty()) << ::testing::PrintToString(before.automatic);

      const fs::path once = dir / "once.docx";
      const std::string list = change_list(src, once, p, dir);
      EXPECT_NE(list.find("标题样式段落「" + excerpt), std::string::npos) << list;
      const fs::path twice = dir / "twice.docx";
      fix(once, twice, p, true, std::nullopt, kNow);

      const dx::Package in(src), out(once), again(twice);
      const Shown was = shown(in, excerpt);
      const Shown now = shown(out, excerpt);
      EXPECT_EQ(now.xml, was.xml);
      EXPECT_EQ(now.style, c.style);
      EXPECT_EQ(now.label, c.label);
      EXPECT_EQ(was.label, c.label);
      EXPECT_EQ(shown(again, excerpt).xml, now.xml);

      // The corrected copy: still a manual item, nothing automatic.
      const Named after = named(once, p, excerpt);
      EXPECT_EQ(after.manual, before.manual);
      EXPECT_TRUE(after.automatic.empty()) << ::testing::PrintToString(after.automatic);
    }
  }
}

// Word-numbered entries whose level hangs by 360 twips, under a school that
// asks a hanging indent of 2 characters: judged with the level's indent,
// they are written as left + hanging, so that the label hangs; the check
// names them before the fix and not after, and a second fix changes
// nothing.
TEST(LeftToUser, EntriesNumberedByWordHangByTheirRequirement) {
  TempDir dir;
  const fs::path src = write_thesis(dir / "thesis.docx", "");
  const Json profile = base::parse_json(R"({"source": "模板.docx", "comment_count": 0,
    "levels": {"reference": {"sz": 21, "size": "五号", "hanging_chars": 2}}})");
  const fs::path once = dir / "once.docx";
  const fs::path twice = dir / "twice.docx";
  fix(src, once, &profile, true, std::nullopt, kNow);
  fix(once, twice, &profile, true, std::nullopt, kNow);
  const dx::Package in(src), out(once), again(twice);

  for (const std::string_view entry : {"张三. 茶叶", "李四. 卷积"}) {
    SCOPED_TRACE(std::string(entry));
    // The level's indent shows before the fix: it hangs by 360 twips.
    const Shown was = shown(in, entry);
    EXPECT_LT(was.look.first_line_twips.value(), 0);
    EXPECT_EQ(was.look.left_twips.value(), 360);
    const Named before = named(src, &profile, std::string(entry));
    ASSERT_EQ(before.automatic.size(), 1U) << ::testing::PrintToString(before.automatic);
    EXPECT_NE(before.automatic[0].find("缩进应为 悬挂缩进 2 字符"), std::string::npos)
        << before.automatic[0];
    EXPECT_TRUE(before.manual.empty()) << ::testing::PrintToString(before.manual);

    // Written as left + hanging: the label stands out at the margin, the
    // text at the left edge; the list numbers it still.
    const Shown now = shown(out, entry);
    EXPECT_NE(now.xml.find("w:hangingChars=\"200\""), std::string::npos) << now.xml;
    EXPECT_NE(now.xml.find("w:leftChars=\"200\""), std::string::npos) << now.xml;
    EXPECT_EQ(now.xml.find("w:firstLine"), std::string::npos) << now.xml;
    EXPECT_EQ(now.look.first_line.value(), -200);
    EXPECT_EQ(now.look.left.value(), 200);
    EXPECT_FALSE(now.label.empty());

    // The check of the corrected copy names nothing; nothing changes again.
    const Named after = named(once, &profile, std::string(entry));
    EXPECT_TRUE(after.automatic.empty()) << ::testing::PrintToString(after.automatic);
    EXPECT_TRUE(after.manual.empty()) << ::testing::PrintToString(after.manual);
    EXPECT_EQ(shown(again, entry).xml, now.xml);
  }
}

// A school that asks a first-line indent of entries that Word's list
// numbers: the fix writes no indent over the list's (its label would no
// longer hang), and says so as a manual item, in the check and in the
// change list; what else is asked is written; a second fix changes nothing.
TEST(LeftToUser, AFirstLineIndentForEntriesNumberedByWordIsAManualItem) {
  TempDir dir;
  const fs::path src = write_thesis(dir / "thesis.docx", "");
  const Json profile = base::parse_json(R"({"source": "模板.docx", "comment_count": 0,
    "levels": {"reference": {"sz": 21, "size": "五号", "indent_chars": 2,
                             "indent_type": "first"}}})");
  const fs::path once = dir / "once.docx";
  const std::string list = change_list(src, once, &profile, dir);
  const fs::path twice = dir / "twice.docx";
  fix(once, twice, &profile, true, std::nullopt, kNow);
  const dx::Package in(src), out(once), again(twice);

  for (const std::string_view entry : {"张三. 茶叶", "李四. 卷积"}) {
    SCOPED_TRACE(std::string(entry));
    const std::string item = "参考文献条目「" + std::string(entry);
    const Named before = named(src, &profile, item);
    ASSERT_EQ(before.manual.size(), 1U) << ::testing::PrintToString(before.manual);
    EXPECT_NE(before.manual[0].find("缩进应为 首行缩进 2 字符（模板），实为 悬挂缩进"),
              std::string::npos)
        << before.manual[0];
    EXPECT_NE(before.manual[0].find("请在 Word 中调整列表缩进。"), std::string::npos)
        << before.manual[0];
    // The size is the fix's to write; the indent is named nowhere else.
    ASSERT_EQ(before.automatic.size(), 1U) << ::testing::PrintToString(before.automatic);
    EXPECT_EQ(before.automatic[0].find("缩进"), std::string::npos) << before.automatic[0];
    EXPECT_NE(list.find(item), std::string::npos) << list;

    // No indent written: the list's shows, and the label hangs.
    const Shown now = shown(out, entry);
    EXPECT_EQ(now.xml.find("w:ind"), std::string::npos) << now.xml;
    EXPECT_NE(now.xml.find("w:sz w:val=\"21\""), std::string::npos) << now.xml;
    EXPECT_EQ(now.look.left_twips.value(), 360);
    EXPECT_LT(now.look.first_line_twips.value(), 0);

    const Named after = named(once, &profile, item);
    EXPECT_EQ(after.manual, before.manual);
    EXPECT_TRUE(after.automatic.empty()) << ::testing::PrintToString(after.automatic);
    EXPECT_EQ(shown(again, entry).xml, now.xml);
  }
}

}  // namespace
}  // namespace dvn::headings_fix
