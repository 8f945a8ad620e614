// The profile of templates built the way real schools' templates are: the
// heading styles linked to character styles, the body set in a school's
// own style among many unstyled lines, direct formatting over the styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/format_profile/extract.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/profile/summary.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::format_profile {
namespace {

using base::Json;
using testing::DocxBuilder;
using testing::TempDir;

std::string json_text(const Json& value) { return base::dump_json(value, -1); }

std::string style(std::string_view type, std::string_view id, std::string_view name,
                  std::string_view inner = {}) {
  return "<w:style w:type=\"" + std::string(type) + "\" w:styleId=\"" + std::string(id) +
         "\"><w:name w:val=\"" + std::string(name) + "\"/>" + std::string(inner) + "</w:style>";
}

std::string outline(int level) {
  return "<w:pPr><w:outlineLvl w:val=\"" + std::to_string(level) + "\"/></w:pPr>";
}

// A paragraph in `sid` (none: unstyled) whose runs are (run properties,
// text) pairs.
std::string para(std::string_view sid,
                 const std::vector<std::pair<std::string, std::string>>& runs) {
  std::string xml = "<w:p>";
  if (!sid.empty()) xml += "<w:pPr><w:pStyle w:val=\"" + std::string(sid) + "\"/></w:pPr>";
  for (const auto& [rpr, text] : runs) {
    xml += "<w:r>";
    if (!rpr.empty()) xml += "<w:rPr>" + rpr + "</w:rPr>";
    xml += "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
  }
  return xml + "</w:p>";
}
std::string para(std::string_view sid, std::string_view text) {
  return para(sid, {{std::string(), std::string(text)}});
}

const std::string kProse = "本文研究了论文格式的自动检查与修正方法，并在真实论文上验证。";

// The style ids that a profile section names, by level.
std::string ids_of(const Json& section) {
  Json out = Json::object();
  for (const auto& [level, entry] : section.items()) out[level] = entry["styleId"];
  return json_text(out);
}

class TemplateReading : public ::testing::Test {
 protected:
  Json profile_of(const DocxBuilder& builder) {
    return extract(builder.write(dir_ / "模板.docx")).json();
  }
  TempDir dir_;
};

TEST_F(TemplateReading, HeadingStylesAreParagraphStylesNeverTheirLinkedCharacterStyles) {
  // As Chinese Word saves them: digit ids, each heading style linked to a
  // character style named after 标题 N that comes later in the part; the
  // sample headings carry no typed number.
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
      "w:val=\"Normal\"/></w:style>" +
      style("paragraph", "1", "heading 1",
            "<w:link w:val=\"10\"/>" + outline(0) + "<w:rPr><w:sz w:val=\"32\"/></w:rPr>") +
      style("paragraph", "2", "heading 2",
            "<w:basedOn w:val=\"1\"/><w:link w:val=\"20\"/>" + outline(1) +
                "<w:rPr><w:sz w:val=\"28\"/></w:rPr>") +
      style("character", "10", "标题 1 字符", "<w:rPr><w:sz w:val=\"32\"/></w:rPr>") +
      style("character", "20", "标题 2 字符", "<w:rPr><w:sz w:val=\"28\"/></w:rPr>") +
      style("paragraph", "a5", "Title", outline(0)) +
      // A school's level-3 style known only by its linked character style.
      style("paragraph", "C3", "三级", "<w:link w:val=\"c3\"/>") +
      style("character", "c3", "标题 3 字符", "<w:link w:val=\"C3\"/>");
  const Json json = profile_of(DocxBuilder().styles(styles).body(
      para("1", "绪论") + para("", kProse) + para("2", "研究背景") + para("", kProse)));
  EXPECT_EQ(ids_of(json["headings"]), R"({"1": "1", "2": "2", "3": "C3"})");
  EXPECT_EQ(ids_of(json["headingStyles"]), R"({"1": "1", "2": "2", "3": "C3"})");
  EXPECT_EQ(json["headingStyles"]["1"]["size"], "32");
  EXPECT_EQ(json["levels"]["2"]["sz"], 28);
}

TEST_F(TemplateReading, OutlineLevelsNameHeadingStylesOnlyWhereHeadingsUseThem) {
  // No style is named after headings. Word's Title and a display style
  // carry outline level 0 too, but only the school's chapter style holds
  // chapter headings; its level-2 style gets its level from its base.
  const std::string styles =
      style("paragraph", "Normal", "Normal") + style("paragraph", "Title", "Title", outline(0)) +
      style("paragraph", "Big", "大字", outline(0)) +
      style("paragraph", "L1", "论文一级", outline(0) + "<w:rPr><w:sz w:val=\"30\"/></w:rPr>") +
      style("paragraph", "L2", "论文二级", "<w:basedOn w:val=\"L1b\"/>") +
      style("paragraph", "L1b", "论文二级基", outline(1));
  const Json json = profile_of(DocxBuilder().styles(styles).body(
      para("Title", "本科毕业论文") + para("", "摘要") + para("", kProse) +
      para("L1", "第1章 绪论") + para("Big", kProse) + para("L2", "1.1 背景") + para("", kProse) +
      para("L1", "第2章 方法")));
  EXPECT_EQ(ids_of(json["headings"]), R"({"1": "L1", "2": "L2"})");
  EXPECT_EQ(json["levels"]["1"]["sz"], 30);
}

TEST_F(TemplateReading, TheBodyRecordIsTheStyleItsProseUses) {
  // The school's 「论文正文」 holds the prose; far more paragraphs have no
  // style: empty ones, the cover's lines, table cells.
  const std::string styles =
      style("paragraph", "Normal", "Normal", "<w:rPr><w:sz w:val=\"21\"/></w:rPr>") +
      style("paragraph", "a1", "论文正文", "<w:rPr><w:sz w:val=\"24\"/></w:rPr>") +
      style("paragraph", "a2", "正文文本", "<w:rPr><w:sz w:val=\"28\"/></w:rPr>");
  std::string body = para("", "XX大学") + para("", "本科毕业论文");
  for (int i = 0; i < 12; ++i) body += "<w:p/>";
  body += para("", "摘要") + para("a1", kProse) + para("a2", "短行") + para("a1", kProse);
  body += "<w:tbl><w:tr><w:tc>" + para("", "表格内容") + para("", "表格内容") +
          "</w:tc></w:tr></w:tbl>";
  const Json json = profile_of(DocxBuilder().styles(styles).body(body));
  EXPECT_EQ(json["body"]["styleId"], "a1");
  EXPECT_EQ(json["levels"]["body"]["sz"], 24);
}

TEST_F(TemplateReading, RequirementsFollowWhatMostSampleParagraphsShow) {
  const std::string styles =
      style("paragraph", "Normal", "Normal",
            "<w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/></w:rPr>") +
      style("paragraph", "Heading1", "heading 1",
            "<w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"32\"/></w:rPr>");
  const std::string sz24 = "<w:sz w:val=\"24\"/>";
  const std::string hei = "<w:rFonts w:eastAsia=\"黑体\"/>";
  const std::string shown = para("", {{sz24, kProse}});
  // A short note in another size does not decide a paragraph's size.
  const std::string mixed = para("", {{"<w:sz w:val=\"18\"/>", "注："}, {sz24, kProse}});
  const std::string plain = para("", kProse);
  struct Case {
    const char* name;
    std::string body;
    std::string comments;
    const char* body_sz;
    const char* record_size;
    const char* h1_font;
  };
  const std::string h_hei = para("Heading1", {{hei, "第1章 绪论"}});
  const std::string h_plain = para("Heading1", "第2章 方法");
  // The style records stay as the styles state them: the fix gives the
  // thesis these styles.
  const Case cases[] = {
      {"three of four prose paragraphs and two of three headings agree",
       h_hei + shown + mixed + h_hei + plain + shown + h_plain, "", "24", "21", "黑体"},
      {"half is not enough", h_hei + shown + h_plain + plain, "", "21", "21", "宋体"},
      {"the comments still come first", h_hei + shown + shown + h_hei,
       "<w:comment w:id=\"0\" w:author=\"教务处\"><w:p><w:r><w:t>正文：宋体，五号</w:t></w:r>"
       "</w:p></w:comment>",
       "21", "21", "黑体"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocxBuilder builder;
    builder.styles(styles).body(c.body);
    if (!c.comments.empty()) builder.comments(c.comments);
    const Json json = profile_of(builder);
    EXPECT_EQ(json_text(json["levels"]["body"]["sz"]), c.body_sz);
    EXPECT_EQ(json["body"]["size"], c.record_size);
    EXPECT_EQ(json["levels"]["1"]["zh_font"], c.h1_font);
    EXPECT_EQ(json["headingStyles"]["1"]["font"], "宋体");
    EXPECT_EQ(json["headings"]["1"]["font"], "宋体");
  }
}

// Word's one font box sets the Latin slot too: a school that sets its
// headings in 黑体 shows their numbers in 黑体.
TEST_F(TemplateReading, ALatinTextShownInTheChineseFontIsTheLatinFontAskedFor) {
  const std::string styles =
      style("paragraph", "Normal", "Normal",
            "<w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
            "w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/></w:rPr>") +
      style("paragraph", "Heading1", "heading 1",
            "<w:basedOn w:val=\"Normal\"/><w:rPr><w:rFonts w:eastAsia=\"黑体;SimHei\"/>"
            "<w:sz w:val=\"32\"/></w:rPr>");
  const auto latin = [](std::string_view font) {
    return "<w:rFonts w:ascii=\"" + std::string(font) + "\" w:hAnsi=\"" + std::string(font) +
           "\"/>";
  };
  const auto heading = [&](std::string_view font, std::string_view text) {
    return para("Heading1", {{latin(font), std::string(text)}});
  };
  const std::string hei_with_song_latin =
      "<w:rFonts w:ascii=\"宋体\" w:hAnsi=\"宋体\" w:eastAsia=\"黑体\"/>";
  const auto prose = [&](std::string_view font) {
    return para("", {{font.empty() ? std::string() : latin(font), kProse + "pH 值为 7。"}});
  };
  struct Case {
    const char* name;
    std::string body;
    const char* h1_latin;
    const char* body_latin;
  };
  const Case cases[] = {
      {"the headings' numbers in 黑体, their Chinese font",
       heading("黑体;SimHei", "第1章 绪论") + prose("") + heading("黑体", "第2章 方法"),
       R"("黑体")", R"("Times New Roman")"},
      // The style's own Latin font then, which it takes from Normal.
      {"another Chinese font in the Latin slot asks for nothing of its own",
       para("Heading1", {{hei_with_song_latin, "第1章 绪论"}}) + prose("") +
           para("Heading1", {{hei_with_song_latin, "第2章 方法"}}),
       R"("Times New Roman")", R"("Times New Roman")"},
      {"the body's Latin text in 宋体 in three of four prose paragraphs",
       heading("Arial", "第1章 绪论") + prose("宋体") + prose("宋体") + prose("") + prose("宋体"),
       R"("Arial")", R"("宋体")"},
      {"half is not enough", prose("宋体") + prose(""), R"("Times New Roman")",
       R"("Times New Roman")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json json = profile_of(DocxBuilder().styles(styles).body(c.body));
    EXPECT_EQ(json_text(json["levels"]["1"].value("en_font", Json(nullptr))), c.h1_latin);
    EXPECT_EQ(json_text(json["levels"]["body"].value("en_font", Json(nullptr))), c.body_latin);
  }
}

TEST_F(TemplateReading, AStructuralPageTakesItsBodySpecFromItsOwnProseOnly) {
  const std::string styles =
      style("paragraph", "Normal", "Normal") +
      style("paragraph", "Heading1", "heading 1",
            "<w:pPr><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:rFonts w:eastAsia=\"黑体\"/>"
            "<w:sz w:val=\"30\"/></w:rPr>") +
      style("paragraph", "Resume", "简历标题", outline(0) + "<w:rPr><w:sz w:val=\"28\"/></w:rPr>");
  const std::string title = para("", {{"<w:sz w:val=\"32\"/>", "致谢"}});
  const std::string prose = para("", {{"<w:sz w:val=\"24\"/>", kProse}});
  struct Case {
    const char* name;
    std::string after_title;
    const char* ack;
  };
  const Case cases[] = {
      {"its own prose", "<w:p/>" + prose + para("Heading1", "个人简历"), "24"},
      {"a heading style without a number ends the page",
       "<w:p/><w:p/>" + para("Heading1", "个人简历") + prose, "null"},
      {"an outline level ends the page", para("Resume", "个人简历") + prose, "null"},
      {"the next page's title ends the page", para("", "附录") + prose, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json json = profile_of(DocxBuilder().styles(styles).body(
        para("", "摘要") + para("", kProse) + title + c.after_title));
    EXPECT_EQ(json_text(json["levels"]["ack_title"]["sz"]), "32");
    const Json& ack = json["levels"].value("ack", Json(nullptr));
    EXPECT_EQ(json_text(ack.is_object() ? ack["sz"] : ack), c.ack);
  }
}

TEST_F(TemplateReading, TheSourceSaysStylesWhenNoCommentStatesARequirement) {
  const std::string say = "<w:comment w:id=\"0\" w:author=\"教务处\"><w:p><w:r><w:t>";
  const std::string end = "</w:t></w:r></w:p></w:comment>";
  struct Case {
    const char* name;
    std::string comments;
    const char* source;
  };
  const Case cases[] = {
      {"no comments", "", "styles"},
      {"a comment that states nothing", say + "请按学校要求填写" + end, "styles"},
      {"a comment with a requirement", say + "正文：宋体，小四" + end, "comments"},
      {"page margins alone", say + "页边距：上3cm" + end, "comments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocxBuilder builder;
    builder.body(para("", kProse));
    if (!c.comments.empty()) builder.comments(c.comments);
    const Json json = profile_of(builder);
    EXPECT_EQ(json["spec"]["authoritative_source"], c.source);
    EXPECT_EQ(json["spec"]["note"].get<std::string>().starts_with("以下规范来自模板的样式定义"),
              std::string_view(c.source) == "styles");
  }
}

// The constructions of real templates whose requirements their style
// records misstate: each role's requirement is what its paragraphs show.
class ShownRequirements : public TemplateReading {
 protected:
  static std::string styles(std::string_view defaults_ppr = {}) {
    return "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"21\"/></w:rPr></w:rPrDefault>"
           "<w:pPrDefault><w:pPr>" +
           std::string(defaults_ppr) + "</w:pPr></w:pPrDefault></w:docDefaults>" +
           style("paragraph", "a", "Normal",
                 "<w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
                 "w:eastAsia=\"宋体\"/></w:rPr>") +
           style("paragraph", "1", "heading 1",
                 "<w:basedOn w:val=\"a\"/><w:pPr><w:jc w:val=\"center\"/><w:outlineLvl "
                 "w:val=\"0\"/></w:pPr><w:rPr><w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz "
                 "w:val=\"32\"/></w:rPr>") +
           style("paragraph", "BT", "Body Text", "<w:basedOn w:val=\"a\"/>") +
           style("paragraph", "Duan", "段",
                 "<w:basedOn w:val=\"a\"/><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/>"
                 "<w:ind w:firstLineChars=\"200\"/></w:pPr>");
  }
  // A paragraph in `sid` with paragraph properties `ppr` and one run.
  static std::string p(std::string_view sid, std::string_view ppr, std::string_view rpr,
                       std::string_view text) {
    return "<w:p><w:pPr><w:pStyle w:val=\"" + std::string(sid) + "\"/>" + std::string(ppr) +
           "</w:pPr><w:r><w:rPr>" + std::string(rpr) + "</w:rPr><w:t xml:space=\"preserve\">" +
           std::string(text) + "</w:t></w:r></w:p>";
  }
  Json profile_with(const std::string& styles_xml, const std::string& body) {
    return profile_of(DocxBuilder().styles(styles_xml).body(body));
  }
};

const std::string kSz24 = "<w:sz w:val=\"24\"/>";

TEST_F(ShownRequirements, TheBodyIsWhatItsProseShowsWhateverItsStyle) {
  // The prose is in 「段」 with a direct 小四; one paragraph uses Body Text,
  // whose name says body, at the 五号 of the defaults. The document
  // default's 10 points after show nowhere: 「段」 states 0/0.
  std::string body = p("a", "", "", "XX大学本科毕业论文") + p("1", "", "", "摘要") +
                     p("Duan", "", kSz24, kProse) + p("1", "", "", "第1章 绪论");
  for (int i = 0; i < 4; ++i) body += p("Duan", "", kSz24, kProse);
  body += p("BT", "", "", kProse);
  const Json json = profile_with(styles("<w:spacing w:after=\"200\"/>"), body);
  const Json& b = json["levels"]["body"];
  EXPECT_EQ(b["sz"], 24);
  EXPECT_EQ(b["zh_font"], "宋体");
  EXPECT_EQ(b["en_font"], "Times New Roman");
  EXPECT_EQ(b["before_pt"], 0);
  EXPECT_EQ(b["after_pt"], 0);
  EXPECT_EQ(b["indent_type"], "first");
  EXPECT_EQ(b["indent_chars"], 2);
  const profile::Requirement r = profile::read_requirement(profile::LevelSpec(b));
  EXPECT_EQ(r.size, profile::HalfPoints{24});
  EXPECT_EQ(r.before, profile::Spacing::in_points(profile::Twips{0}));
  EXPECT_EQ(r.after, profile::Spacing::in_points(profile::Twips{0}));
  EXPECT_EQ(r.indent, profile::Indent::first_line(profile::Chars{200}));
  // Neither the prose nor its style is bold: the words a student sets in
  // bold stay so.
  EXPECT_EQ(r.bold, profile::Bold::unstated);
  EXPECT_FALSE(json.contains("shownDisagreements"));
}

TEST_F(ShownRequirements, ACoverLineAndTitlesInTheHeadingStyleAreNoSamplesOfItsLevel) {
  // 「    年    月」 on the cover and the titles of the back matter are set
  // in heading 1 with 宋体 小四 and a direct indent of 3 characters; the
  // chapters show the style's 黑体 三号, bold and centred.
  const std::string song = "<w:rFonts w:eastAsia=\"宋体\"/><w:b w:val=\"0\"/>" + kSz24;
  const std::string indent = "<w:ind w:firstLineChars=\"300\"/><w:jc w:val=\"left\"/>";
  const std::string body =
      p("a", "", "", "XX大学本科毕业论文") + p("1", indent, song, "    年    月") +
      p("1", "", "", "摘要") + p("Duan", "", kSz24, kProse) + p("1", "", "", "第1章 绪论") +
      p("Duan", "", kSz24, kProse) + p("1", "", "", "第2章 方法") + p("Duan", "", kSz24, kProse) +
      p("1", indent, song, "参考文献") + p("a", "", "", "[1] 张三. 论文格式[J]. 学报, 2020.") +
      p("1", indent, song, "致谢") + p("Duan", "", kSz24, kProse) + p("1", indent, song, "附录") +
      p("Duan", "", kSz24, kProse);
  const Json json = profile_with(styles(), body);
  const Json& h1 = json["levels"]["1"];
  EXPECT_EQ(h1["zh_font"], "黑体");
  EXPECT_EQ(h1["sz"], 32);
  EXPECT_EQ(h1["bold"], true);
  EXPECT_EQ(h1["align"], "center");
  EXPECT_EQ(h1["indent_type"], "none");
  const profile::Requirement r = profile::read_requirement(profile::LevelSpec(h1));
  EXPECT_EQ(r.indent, profile::Indent::no_indent());
  EXPECT_EQ(r.align, profile::Align::center);
  // The titles are requirements of their own, as they show.
  EXPECT_EQ(json["levels"]["ack_title"]["sz"], 24);
  EXPECT_EQ(json["levels"]["ack_title"]["indent_chars"], 3);
}

TEST_F(ShownRequirements, ALatinFontIsTheOneMostOfTheRolesParagraphsShow) {
  const auto latin = [](std::string_view font) {
    return "<w:rFonts w:ascii=\"" + std::string(font) + "\" w:hAnsi=\"" + std::string(font) +
           "\"/>";
  };
  const auto mixed = [&](std::string_view font) {
    return "<w:p><w:pPr><w:pStyle w:val=\"Duan\"/></w:pPr><w:r><w:rPr>" + kSz24 + "</w:rPr><w:t>" +
           kProse + "</w:t></w:r><w:r><w:rPr>" + latin(font) + kSz24 +
           "</w:rPr><w:t>int main()</w:t></w:r></w:p>";
  };
  struct Case {
    const char* name;
    std::string abstract_prose;
    std::string body_prose;
    const char* abstract_latin;
    const char* body_latin;
  };
  const std::string plain = p("Duan", "", kSz24, kProse + "pH 7");
  const std::string song = p("Duan", "", latin("宋体") + kSz24, kProse + "pH 7");
  const Case cases[] = {
      {"one run of one abstract paragraph in Courier New", mixed("Courier New") + plain + plain,
       plain, "Times New Roman", "Times New Roman"},
      {"the prose's Latin text in 宋体", plain + plain, song + song + plain, "Times New Roman",
       "宋体"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json json = profile_with(styles(), p("1", "", "", "摘要") + c.abstract_prose +
                                                 p("1", "", "", "第1章 绪论") + c.body_prose);
    EXPECT_EQ(json["levels"]["abstract"]["en_font"], c.abstract_latin);
    EXPECT_EQ(json["levels"]["body"]["en_font"], c.body_latin);
    const profile::Requirement r =
        profile::read_requirement(profile::LevelSpec(json["levels"]["body"]));
    EXPECT_EQ(r.en_font, c.body_latin);
  }
}

TEST_F(ShownRequirements, WhereNoValueHoldsMostTheStylesStandsAndTheSummarySaysSo) {
  // Two prose paragraphs in 小四, two in 四号: the size of 「段」 (the 五号 of
  // the defaults) stands; their spacing agrees.
  const std::string sz28 = "<w:sz w:val=\"28\"/>";
  const std::string body = p("1", "", "", "第1章 绪论") + p("Duan", "", kSz24, kProse) +
                           p("Duan", "", sz28, kProse) + p("Duan", "", kSz24, kProse) +
                           p("Duan", "", sz28, kProse);
  const std::string comment =
      "<w:comment w:id=\"0\" w:author=\"教务处\"><w:p><w:r><w:t>正文：宋体，小四</w:t></w:r>"
      "</w:p></w:comment>";
  struct Case {
    const char* name;
    std::string comments;
    int sz;
    const char* split;
  };
  const Case cases[] = {
      {"no comment", "", 21, R"({"body": ["sz"]})"},
      {"a comment rules the size", comment, 24, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocxBuilder builder;
    builder.styles(styles()).body(body);
    if (!c.comments.empty()) builder.comments(c.comments);
    const Json json = profile_of(builder);
    EXPECT_EQ(json["levels"]["body"]["sz"], c.sz);
    EXPECT_EQ(json["levels"]["body"]["after_pt"], 0);
    EXPECT_EQ(json_text(json.value("shownDisagreements", Json(nullptr))), c.split);
    const std::string summary = profile::profile_summary_block(json);
    EXPECT_EQ(summary.find("- 模板段落不一致，沿用样式定义：正文 字号") != std::string::npos,
              c.comments.empty())
        << summary;
  }
}

TEST_F(ShownRequirements, BoldAndIndentAreAskedOnlyWhereTheyShowAsRules) {
  // Headings in heading 1 (bold by its style) set by hand without bold;
  // prose whose key words are bold in a style that states no bold; an
  // acknowledgement title centred and moved by a stray 0.62 字符.
  const std::string plain = "<w:b w:val=\"0\"/>";
  const std::string emphasis = "<w:p><w:pPr><w:pStyle w:val=\"Duan\"/></w:pPr><w:r><w:rPr><w:b/>" +
                               kSz24 + "</w:rPr><w:t>要点：</w:t></w:r><w:r><w:rPr>" + kSz24 +
                               "</w:rPr><w:t>" + kProse + "</w:t></w:r></w:p>";
  const std::string body =
      p("1", "", "", "摘要") + p("Duan", "", kSz24, kProse) + p("1", "", plain, "第1章 绪论") +
      emphasis + p("1", "", plain, "第2章 方法") + emphasis +
      p("1", "<w:ind w:firstLineChars=\"62\"/>", "", "致谢") + p("Duan", "", kSz24, kProse);
  const Json json = profile_with(styles(), body);
  EXPECT_EQ(json["levels"]["1"]["bold"], false);
  EXPECT_FALSE(json["levels"]["body"].contains("bold"));
  EXPECT_EQ(json["levels"]["ack_title"]["align"], "center");
  EXPECT_FALSE(json["levels"]["ack_title"].contains("indent_type"));
  EXPECT_FALSE(profile::read_requirement(profile::LevelSpec(json["levels"]["ack_title"])).indent);
}

}  // namespace
}  // namespace dvn::format_profile
