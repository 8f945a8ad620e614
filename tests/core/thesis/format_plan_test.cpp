#include "dvn/core/thesis/format_plan.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/docxutils/list_label_cases.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/thesis/captions.hpp"
#include "dvn/core/thesis/fix_plan.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "support/docx_builder.hpp"
#include "support/level_spec.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_compare.hpp"

namespace dvn::thesis {
namespace {

namespace category = profile::category;
using docxutils::ParagraphScan;
using profile::Indent;
using profile::Requirement;
using profile::Requirements;
using profile::Twips;

// --- a thesis as the plan reads it ---------------------------------------------------

ParagraphRole as(Role role) {
  ParagraphRole r;
  r.role = role;
  return r;
}

ParagraphRole heading(int level, HeadingSource source = HeadingSource::text_number) {
  ParagraphRole r = as(Role::heading);
  r.level = level;
  r.source = source;
  return r;
}

ParagraphRole titled(std::string_view category) {
  ParagraphRole r = as(Role::structural_title);
  r.category = category;
  return r;
}

ParagraphRole caption(std::string_view category) {
  ParagraphRole r = as(Role::caption);
  r.category = category;
  return r;
}

ParagraphRole content(std::string_view page, Role role = Role::body) {
  ParagraphRole r = as(role);
  r.page = page;
  return r;
}

// A sentence in a heading style, as the reading marks it.
ParagraphRole sentence(Role role = Role::body, std::string_view page = {}) {
  ParagraphRole r = as(role);
  r.prose_in_heading_style = true;
  r.page = page;
  return r;
}

ParagraphRole residue(ParagraphRole r) {
  r.residue = true;
  return r;
}

// The roles and scans of a thesis, line by line, as the reading of the
// fix would give them; the regions by the lines that open them.
struct Lines {
  ThesisRoles roles;
  std::vector<ParagraphScan> facts;
  std::vector<bool> small_print;

  std::size_t add(ParagraphRole role, std::string_view text = "茶树喜温暖湿润的气候。",
                  ParagraphScan f = {}) {
    f.text = std::string(text);
    roles.paragraphs.push_back(role);
    facts.push_back(std::move(f));
    small_print.push_back(false);
    const std::size_t i = facts.size() - 1;
    if (role.role == Role::heading && !roles.first_chapter) roles.first_chapter = i;
    if (role.role == Role::reference_heading) roles.reference_heading = i;
    if (role.role == Role::caption) roles.captions.emplace_back(i, role.category);
    return i;
  }
  // The list ends before the next line.
  void end_references() { roles.reference_end = facts.size(); }
};

ParagraphScan in_table() {
  ParagraphScan f;
  f.in_table = true;
  return f;
}

ParagraphScan with_picture() {
  ParagraphScan f;
  f.picture = true;
  return f;
}

ParagraphScan labelled(std::string label) {
  ParagraphScan f;
  f.list_label = std::move(label);
  return f;
}

// A profile's requirements with the general rules for what it leaves open.
Requirements requirements(std::string_view profile_json) {
  return Requirements(profile::FormatProfile(base::parse_json(profile_json)), general_rules());
}

const char* const kProfile = R"({"levels": {
    "body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2},
    "1": {"zh_font": "黑体", "sz": 32}, "2": {"zh_font": "黑体", "sz": 28},
    "3": {"zh_font": "黑体", "sz": 24},
    "abstract_title": {"zh_font": "黑体", "sz": 30}, "abstract": {"zh_font": "宋体", "sz": 21},
    "table": {"sz": 21, "align": "center"}, "figure": {"sz": 21, "align": "center"},
    "reference_heading": {"zh_font": "黑体", "sz": 28},
    "reference": {"sz": 21, "hanging_cm": 0.74,
                  "hanging_tiers": [{"digits": 1, "cm": 0.6}, {"digits": 2, "cm": 0.74}]}}})";

// The plan of `lines` against `reqs`, the headings of each level in the
// style "Heading<level>" with their stated requirements.
struct Planned {
  const Lines& lines;
  const Requirements& reqs;
  FormatPlan plan;

  Planned(const Lines& l, const Requirements& r) : lines(l), reqs(r), plan(inputs(l, r)) {}

  static FormatPlan inputs(const Lines& l, const Requirements& r) {
    PlanInputs in{.roles = l.roles,
                  .facts = l.facts,
                  .requirements = r,
                  .headings = {},
                  .small_print = l.small_print};
    for (int level = 1; level <= 3; ++level) {
      in.headings[static_cast<std::size_t>(level - 1)] = {"Heading" + std::to_string(level),
                                                          r.heading_stated(level)};
    }
    return FormatPlan(in);
  }

  const Formatting* at(std::size_t i) const { return plan.at(i); }
};

// --- by role --------------------------------------------------------------------------

// Which treatment and requirement each role gets, over one thesis: what the
// plan formats, and what it leaves as it is.
TEST(FormatPlan, EachRoleItsTreatmentAndRequirement) {
  Lines t;
  const std::size_t cover = t.add(as(Role::cover_field), "某某大学本科毕业论文");
  const std::size_t abstract_title = t.add(titled(category::ABSTRACT), "摘要");
  const std::size_t abstract_text = t.add(content(category::ABSTRACT), "本文研究茶叶病害。");
  const std::size_t keywords = t.add(titled(category::KEYWORDS), "关键词：茶叶；病害");
  const std::size_t contents_title = t.add(titled("contents"), "目录");
  const std::size_t contents_line = t.add(residue(as(Role::contents_line)), "第1章 绪论……1");
  const std::size_t chapter = t.add(heading(1), "第1章 绪论");
  const std::size_t body = t.add(as(Role::body));
  const std::size_t section = t.add(heading(2), "1.1 研究背景");
  const std::size_t subsection = t.add(heading(3), "1.1.1 研究现状");
  const std::size_t level4_number = t.add(heading(4), "1.1.1.1 国内研究");
  const std::size_t level4_style = t.add(heading(4, HeadingSource::heading_style), "国外研究");
  const std::size_t equation_prose = t.add(as(Role::body_equation), "其中x为变量。");
  const std::size_t equation = t.add(as(Role::equation_line), "y=x（2-1）");
  const std::size_t picture = t.add(as(Role::picture), "", with_picture());
  const std::size_t figure = t.add(caption(caption_category::FIGURE), "图1 病害样本");
  const std::size_t table_caption = t.add(caption(caption_category::TABLE), "表1 样本分布");
  const std::size_t cell = t.add(as(Role::table_cell), "数据", in_table());
  const std::size_t prose_in_table = t.add(as(Role::body), "表内的一段说明文字。", in_table());
  const std::size_t note = t.add(caption(caption_category::TABLE_NOTE), "注：数据来自调查。");
  const std::size_t small = t.add(as(Role::body), "资料来源：调查。");
  t.small_print[small] = true;
  const std::size_t empty = t.add(as(Role::empty), "");
  const std::size_t prose_heading = t.add(sentence(), "这一段落套用了标题样式。");
  const std::size_t residue_heading = t.add(residue(heading(1)), "第2章 方法");
  const std::size_t references = t.add(as(Role::reference_heading), "参考文献");
  const std::size_t entry = t.add(as(Role::reference_entry), "[1] 张三. 茶叶[J]. 2020.");
  t.end_references();
  const std::size_t ack_title = t.add(titled(category::ACK), "致谢");
  const std::size_t ack_text = t.add(content(category::ACK), "感谢导师。");
  const std::size_t appendix_title = t.add(titled(category::APPENDIX), "附录");
  const std::size_t appendix_text =
      t.add(content(category::APPENDIX, Role::appendix_content), "附录的内容。");

  const Requirements reqs = requirements(kProfile);
  const Planned p(t, reqs);
  struct Expected {
    std::size_t i;
    const char* what;
    std::optional<Treatment> treatment;
    const Requirement* requirement = nullptr;
    std::optional<std::string> style = std::nullopt;
    int level = 0;
  };
  const Requirement* abstract_title_req = reqs.stated(category::ABSTRACT_TITLE);
  ASSERT_NE(abstract_title_req, nullptr);
  const Expected expected[] = {
      {cover, "the cover", std::nullopt},
      {abstract_title, "the abstract's title", Treatment::title, abstract_title_req},
      {abstract_text, "the abstract's text", Treatment::page, reqs.stated(category::ABSTRACT)},
      // Neither stated nor borrowed.
      {keywords, "the keywords line", std::nullopt},
      // It borrows the first title the profile states.
      {contents_title, "the contents title", Treatment::title, abstract_title_req},
      {contents_line, "a contents line", std::nullopt},
      {chapter, "a chapter heading", Treatment::heading, reqs.heading_stated(1), "Heading1", 1},
      {body, "body text", Treatment::body, &reqs.body()},
      {section, "a section heading", Treatment::heading, reqs.heading_stated(2), "Heading2", 2},
      {subsection, "a subsection heading", Treatment::heading, reqs.heading_stated(3), "Heading3",
       3},
      // Deeper by its number: as level 3.
      {level4_number, "level 4 by its number", Treatment::heading, reqs.heading_stated(3),
       "Heading3", 4},
      // Deeper by its style: it keeps its look.
      {level4_style, "level 4 by its style", std::nullopt},
      {equation_prose, "prose with an inline equation", Treatment::body, &reqs.body()},
      {equation, "a display equation", std::nullopt},
      {picture, "a picture", std::nullopt},
      {figure, "a figure caption", Treatment::caption, reqs.stated(category::FIGURE)},
      {table_caption, "a table caption", Treatment::caption, reqs.stated(category::TABLE)},
      {cell, "a table cell", std::nullopt},
      {prose_in_table, "prose in a table", std::nullopt},
      // The profile states nothing of notes.
      {note, "a table note", std::nullopt},
      {small, "small print", std::nullopt},
      {empty, "an empty line", std::nullopt},
      // Left to the user.
      {prose_heading, "a sentence in a heading style", std::nullopt},
      {residue_heading, "a heading that is contents residue", std::nullopt},
      {references, "the reference heading", Treatment::reference_heading,
       reqs.stated(category::REFERENCE_HEADING)},
      {entry, "a reference entry", Treatment::reference_entry},
      {ack_title, "the acknowledgement's title", Treatment::title, abstract_title_req},
      // Its page states nothing: the body's.
      {ack_text, "the acknowledgement's text", Treatment::page, &reqs.body()},
      {appendix_title, "the appendix title", Treatment::title, abstract_title_req},
      {appendix_text, "the appendix's content", std::nullopt},
  };
  ASSERT_EQ(p.plan.size(), t.facts.size());
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.what);
    const Formatting* f = p.at(e.i);
    ASSERT_EQ(f != nullptr, e.treatment.has_value());
    if (f == nullptr) continue;
    EXPECT_EQ(f->treatment, *e.treatment);
    ASSERT_NE(f->requirement, nullptr);
    if (e.requirement != nullptr) {
      EXPECT_EQ(f->requirement, e.requirement);
    }
    EXPECT_EQ(f->style, e.style);
    EXPECT_EQ(f->level, e.level);
  }
  EXPECT_EQ(p.at(abstract_title)->category, category::ABSTRACT);
  EXPECT_EQ(p.at(ack_text)->category, category::ACK);
  EXPECT_EQ(p.at(figure)->category, caption_category::FIGURE);
  EXPECT_EQ(p.at(p.plan.size()), nullptr);
}

// Body text is formatted in the body region alone: after the first chapter
// heading (from it, where that is the first long line, body text itself)
// and before the reference heading.
TEST(FormatPlan, BodyTextLiesBetweenTheFirstChapterAndTheReferences) {
  struct Case {
    std::optional<std::size_t> first_chapter;
    bool first_chapter_is_body;
    std::optional<std::size_t> reference_heading;
    std::vector<bool> formatted;  // lines 0 to 5
  };
  const Case cases[] = {
      {2, false, 5, {false, false, false, true, true, false}},
      {2, false, std::nullopt, {false, false, false, true, true, true}},
      {2, true, 5, {false, false, true, true, true, false}},
      {std::nullopt, false, 3, {false, false, false, false, false, false}},
      {std::nullopt, false, std::nullopt, {false, false, false, false, false, false}},
      // References before the chapter.
      {4, false, 1, {false, false, false, false, false, false}},
      {0, false, 1, {false, false, false, false, false, false}},
  };
  const Requirements reqs = requirements(kProfile);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.first_chapter.value_or(99) << "/" << c.first_chapter_is_body << "/"
                 << c.reference_heading.value_or(99));
    Lines t;
    for (int k = 0; k < 6; ++k) t.add(as(Role::body));
    t.roles.first_chapter = c.first_chapter;
    t.roles.first_chapter_is_body = c.first_chapter_is_body;
    t.roles.reference_heading = c.reference_heading;
    const Planned p(t, reqs);
    for (std::size_t i = 0; i < c.formatted.size(); ++i) {
      EXPECT_EQ(p.at(i) != nullptr, c.formatted[i]) << i;
    }
  }
}

// Without a profile the general rules format the body, the headings, the
// titles (the keywords lines but) and the reference heading; they state
// nothing for captions and reference entries.
TEST(FormatPlan, WithoutAProfileTheGeneralRules) {
  Lines t;
  const std::size_t abstract_title = t.add(titled(category::ABSTRACT), "摘要");
  const std::size_t abstract_text = t.add(content(category::ABSTRACT));
  const std::size_t keywords = t.add(titled(category::KEYWORDS), "关键词：茶叶");
  const std::size_t chapter = t.add(heading(1), "第1章 绪论");
  const std::size_t body = t.add(as(Role::body));
  const std::size_t table_caption = t.add(caption(caption_category::TABLE), "表1 样本分布");
  const std::size_t references = t.add(as(Role::reference_heading), "参考文献");
  const std::size_t entry = t.add(as(Role::reference_entry), "[1] 张三. 茶叶[J]. 2020.");
  t.end_references();
  const std::size_t after = t.add(as(Role::body), "攻读学位期间发表的论文");

  const Requirements reqs = requirements("{}");
  ASSERT_FALSE(reqs.has_profile());
  // The levels take the general heading requirement where the profile
  // states none, as FixPlan gives them.
  PlanInputs in{.roles = t.roles, .facts = t.facts, .requirements = reqs};
  in.headings[0] = {"Heading1", &reqs.general_heading()};
  const FormatPlan plan(in);
  EXPECT_EQ(plan.at(abstract_title)->requirement, &reqs.general_heading());
  EXPECT_EQ(plan.at(abstract_text)->requirement, &reqs.body());
  EXPECT_EQ(plan.at(keywords), nullptr);
  EXPECT_EQ(plan.at(chapter)->requirement, &reqs.general_heading());
  EXPECT_EQ(plan.at(body)->requirement, &reqs.body());
  EXPECT_EQ(plan.at(table_caption), nullptr);
  EXPECT_EQ(plan.at(references)->treatment, Treatment::reference_heading);
  EXPECT_EQ(plan.at(references)->requirement, &reqs.general_heading());
  EXPECT_EQ(plan.at(entry), nullptr);
  // The clean-up after the list is the profile's.
  EXPECT_FALSE(plan.after_references(after));
}

// A title without a requirement of its own borrows the first stated of the
// abstract's, the acknowledgement's, the reference heading's and the
// appendix's title; the keywords lines borrow none.
TEST(FormatPlan, TitlesBorrowTheFirstStatedTitle) {
  struct Case {
    const char* levels;
    // The key whose requirement each title takes (empty: none).
    const char* abstract;
    const char* ack;
    const char* keywords;
    const char* contents;
    const char* reference;
  };
  const Case cases[] = {
      {R"({"abstract_title": {"sz": 30}})", "abstract_title", "abstract_title", "",
       "abstract_title", "abstract_title"},
      {R"({"appendix_title": {"sz": 30}, "ack_title": {"sz": 28}})", "ack_title", "ack_title", "",
       "ack_title", "ack_title"},
      {R"({"appendix_title": {"sz": 30}, "reference_heading": {"sz": 28}})", "reference_heading",
       "reference_heading", "", "reference_heading", "reference_heading"},
      {R"({"appendix_title": {"sz": 30}})", "appendix_title", "appendix_title", "",
       "appendix_title", "appendix_title"},
      {R"({"keywords_title": {"bold": true}, "ack_title": {"sz": 28}})", "ack_title", "ack_title",
       "keywords_title", "ack_title", "ack_title"},
      // Its own, whatever the others state.
      {R"({"abstract_title": {"sz": 30}, "ack_title": {"sz": 28}, "reference_heading":
           {"sz": 26}})",
       "abstract_title", "ack_title", "", "abstract_title", "reference_heading"},
      // A profile that states none of them: the titles keep their look.
      {R"({"body": {"sz": 24}})", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    Lines t;
    const std::size_t abstract = t.add(titled(category::ABSTRACT), "摘要");
    const std::size_t keywords = t.add(titled(category::KEYWORDS), "关键词：茶叶");
    const std::size_t contents = t.add(titled("contents"), "目录");
    t.add(heading(1), "第1章 绪论");
    const std::size_t reference = t.add(as(Role::reference_heading), "参考文献");
    t.end_references();
    const std::size_t ack = t.add(titled(category::ACK), "致谢");
    const Requirements reqs = requirements(std::string(R"({"levels": )") + c.levels + "}");
    const Planned p(t, reqs);
    const auto expect_title = [&](std::size_t i, std::string_view key) {
      const Formatting* f = p.at(i);
      if (key.empty()) {
        EXPECT_EQ(f, nullptr) << i;
        return;
      }
      ASSERT_NE(f, nullptr) << i;
      EXPECT_EQ(f->requirement, reqs.stated(key)) << i;
    };
    expect_title(abstract, c.abstract);
    expect_title(ack, c.ack);
    expect_title(keywords, c.keywords);
    expect_title(contents, c.contents);
    expect_title(reference, c.reference);
  }
}

// A caption is formatted where its category's requirement is stated, in the
// body region, outside tables, pictures and structural pages; a figure
// caption of more than FIGURE_CAPTION_MAX_CHARS characters reads as prose.
TEST(FormatPlan, CaptionsWithAStatedRequirementInTheBodyText) {
  const std::string sixty = "图1 " + [] {
    std::string s;
    for (int k = 0; k < 57; ++k) s += "样";
    return s;
  }();
  ASSERT_EQ(base::cp_length(sixty), FIGURE_CAPTION_MAX_CHARS);
  struct Case {
    const char* what;
    std::string_view category;
    std::string text;
    ParagraphScan f;
    bool in_body;
    std::string_view page;
    bool formatted;
  };
  const Case cases[] = {
      {"a table caption", caption_category::TABLE, "表1 样本", {}, true, "", true},
      {"a figure caption", caption_category::FIGURE, "图1 样本", {}, true, "", true},
      {"a figure caption of 60 characters", caption_category::FIGURE, sixty, {}, true, "", true},
      {"a figure caption of 61 characters",
       caption_category::FIGURE,
       sixty + "本",
       {},
       true,
       "",
       false},
      {"a figure caption of 60 and blanks around",
       caption_category::FIGURE,
       "  " + sixty + " ",
       {},
       true,
       "",
       true},
      {"a table caption of 61 characters",
       caption_category::TABLE,
       "表1" + sixty,
       {},
       true,
       "",
       true},
      {"a figure note of 61 characters",
       caption_category::FIGURE_NOTE,
       sixty + "注",
       {},
       true,
       "",
       false},
      {"in a table", caption_category::TABLE, "表1 样本", in_table(), true, "", false},
      {"holding a picture", caption_category::FIGURE, "图1 样本", with_picture(), true, "", false},
      {"before the first chapter", caption_category::TABLE, "表1 样本", {}, false, "", false},
      {"content of a structural page",
       caption_category::TABLE,
       "表1 样本",
       {},
       true,
       category::ACK,
       false},
      {"a note of a stated category",
       caption_category::TABLE_NOTE,
       "注：调查。",
       {},
       true,
       "",
       true},
      // The profile states no requirement for figure notes.
      {"a note of a category left open",
       caption_category::FIGURE_NOTE,
       "注：调查。",
       {},
       true,
       "",
       false},
  };
  const Requirements reqs = requirements(R"({"levels": {"table": {"sz": 21}, "figure":
      {"sz": 21}, "table_note": {"sz": 18}}})");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " / " + std::string(c.category));
    Lines t;
    if (!c.in_body) {
      ParagraphRole r = caption(c.category);
      t.add(r, c.text, c.f);
      t.add(heading(1), "第1章 绪论");
    } else {
      t.add(heading(1), "第1章 绪论");
      ParagraphRole r = caption(c.category);
      r.page = c.page;
      t.add(r, c.text, c.f);
    }
    const std::size_t i = c.in_body ? 1 : 0;
    const Planned p(t, reqs);
    const Formatting* f = p.at(i);
    ASSERT_EQ(f != nullptr, c.formatted);
    if (f == nullptr) continue;
    EXPECT_EQ(f->treatment, Treatment::caption);
    EXPECT_EQ(f->requirement, reqs.stated(c.category));
    EXPECT_EQ(f->category, c.category);
    EXPECT_EQ(f->style, std::nullopt);
  }
}

// A sentence in a heading style is not formatted: it keeps its style, its
// number and its look, and is left to the user, in the body region (where
// the reading marks it) whatever else its role; on a structural page its
// page formats it as before.
TEST(FormatPlan, ASentenceInAHeadingStyleIsLeftToTheUser) {
  const Requirements reqs = requirements(kProfile);
  struct Case {
    const char* what;
    ParagraphRole role;
    bool in_body;
    LeftToUser left;
    bool formatted;
  };
  const Case cases[] = {
      {"prose", sentence(), true, LeftToUser::prose_in_heading_style, false},
      {"prose with an inline equation", sentence(Role::body_equation), true,
       LeftToUser::prose_in_heading_style, false},
      {"a caption", sentence(Role::caption), true, LeftToUser::prose_in_heading_style, false},
      {"an acknowledgement's text", sentence(Role::body, category::ACK), true, LeftToUser::none,
       true},
      {"before the first chapter", sentence(), false, LeftToUser::none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines t;
    if (c.in_body) t.add(heading(1), "第1章 绪论");
    ParagraphRole role = c.role;
    if (role.role == Role::caption) role.category = caption_category::TABLE;
    const std::size_t i = t.add(role, "这一段落套用了标题样式。");
    if (!c.in_body) t.add(heading(1), "第1章 绪论");
    const Planned p(t, reqs);
    EXPECT_EQ(p.plan.left_to_user(i), c.left);
    const Formatting* f = p.at(i);
    ASSERT_EQ(f != nullptr, c.formatted);
    if (f != nullptr) {
      EXPECT_EQ(f->style, std::nullopt);
    }
  }
}

// The headings: the level's style and requirement; a level without a style
// is left as it is, one without a requirement takes its style alone.
TEST(FormatPlan, HeadingsTakeTheirLevelsStyleAndRequirement) {
  const Requirements reqs = requirements(kProfile);
  Lines t;
  const std::size_t chapter = t.add(heading(1), "第1章 绪论");
  const std::size_t section = t.add(heading(2), "1.1 背景");
  const std::size_t subsection = t.add(heading(3), "1.1.1 现状");
  const std::size_t by_outline = t.add(heading(2, HeadingSource::outline_level), "研究意义");
  const std::size_t no_level = t.add(heading(0), "结语");
  PlanInputs in{.roles = t.roles, .facts = t.facts, .requirements = reqs};
  in.headings[0] = {"H1", reqs.heading_stated(1)};
  in.headings[1] = {"H2", nullptr};
  // Level 3 has no style.
  const FormatPlan plan(in);
  EXPECT_EQ(plan.at(chapter)->style, "H1");
  EXPECT_EQ(plan.at(chapter)->requirement, reqs.heading_stated(1));
  EXPECT_EQ(plan.at(section)->style, "H2");
  ASSERT_NE(plan.at(section)->requirement, nullptr);
  EXPECT_TRUE(plan.at(section)->requirement->empty());
  EXPECT_EQ(plan.at(by_outline)->level, 2);
  EXPECT_EQ(plan.at(subsection), nullptr);
  EXPECT_EQ(plan.at(no_level), nullptr);
}

// The reference entries take the reference requirement with the hanging
// indent of the tier of their number's width: the number their list label
// shows where it numbers an entry, else the one their text begins with.
TEST(FormatPlan, ReferenceEntriesHangByTheirNumbersWidth) {
  const Requirements reqs = requirements(kProfile);
  struct Case {
    const char* text;
    ParagraphScan f;
    std::int64_t hanging;  // twips
  };
  const Case cases[] = {
      {"[1] 张三. 茶叶[J]. 2020.", {}, 340},
      {"[12] 李四. 病害[M]. 2018.", {}, 420},
      // No tier of three digits: the last.
      {"[123] 王五. 识别[D]. 2019.", {}, 420},
      // No number: the first.
      {"赵六. 茶园[J]. 2021.", {}, 340},
      // The list's label decides, not the digits of the text.
      {"2020年茶叶产量统计报告.", labelled("[12]"), 420},
      {"张三. 茶叶[J].", labelled("（3）"), 340},
      // A label that numbers no entry: the text's number.
      {"[10] 钱七. 茶学[J].", labelled("•"), 420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lines t;
    t.add(heading(1), "第1章 绪论");
    t.add(as(Role::reference_heading), "参考文献");
    const std::size_t entry = t.add(as(Role::reference_entry), c.text, c.f);
    t.end_references();
    const Planned p(t, reqs);
    const Formatting* f = p.at(entry);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->treatment, Treatment::reference_entry);
    ASSERT_TRUE(f->requirement->indent);
    EXPECT_EQ(f->requirement->indent->kind, Indent::Kind::hanging);
    EXPECT_EQ(f->requirement->indent->twips, Twips{c.hanging});
    EXPECT_EQ(f->requirement->size, reqs.stated(category::REFERENCE)->size);
  }
  // Without a requirement for the entries they keep their look.
  Lines t;
  t.add(heading(1), "第1章 绪论");
  t.add(as(Role::reference_heading), "参考文献");
  const std::size_t entry = t.add(as(Role::reference_entry), "[1] 张三.");
  const Requirements none = requirements(R"({"levels": {"body": {"sz": 24}}})");
  EXPECT_EQ(Planned(t, none).at(entry), nullptr);
}

// An entry that Word's list numbers hangs its label by a hanging indent:
// where the school asks one, the entry takes it as any entry does; where
// it asks a first-line indent, the entry keeps the list's indent, and what
// is asked is left to the user.
TEST(FormatPlan, AnEntryNumberedByWordKeepsItsListsIndentAgainstAFirstLine) {
  const Requirements first_line = requirements(R"({"levels": {
      "reference": {"sz": 21, "indent_chars": 2, "indent_type": "first"}}})");
  const Requirements hanging = requirements(R"({"levels": {
      "reference": {"sz": 21, "hanging_chars": 2}}})");
  struct Case {
    const char* what;
    const Requirements* reqs;
    ParagraphScan f;
    std::optional<Indent::Kind> written;
    LeftToUser left;
  };
  const Case cases[] = {
      {"numbered by Word, a first line asked", &first_line, labelled("[1]"), std::nullopt,
       LeftToUser::list_indent},
      {"numbered by Word 「%1.」", &first_line, labelled("1."), std::nullopt,
       LeftToUser::list_indent},
      {"numbered by Word, a hanging indent asked", &hanging, labelled("[1]"), Indent::Kind::hanging,
       LeftToUser::none},
      {"numbered in its text", &first_line, {}, Indent::Kind::first_line, LeftToUser::none},
      {"a bullet, no number", &first_line, labelled("•"), Indent::Kind::first_line,
       LeftToUser::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines t;
    t.add(heading(1), "第1章 绪论");
    t.add(as(Role::reference_heading), "参考文献");
    const std::size_t entry = t.add(as(Role::reference_entry), "张三. 茶叶[J]. 2020.", c.f);
    t.end_references();
    const Planned p(t, *c.reqs);
    const Formatting* f = p.at(entry);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->treatment, Treatment::reference_entry);
    EXPECT_EQ(f->requirement->size, c.reqs->stated(category::REFERENCE)->size);
    ASSERT_EQ(f->requirement->indent.has_value(), c.written.has_value());
    if (c.written) {
      EXPECT_EQ(f->requirement->indent->kind, *c.written);
    }
    EXPECT_EQ(p.plan.left_to_user(entry), c.left);
    if (c.left == LeftToUser::list_indent) {
      ASSERT_NE(f->asked, nullptr);
      EXPECT_EQ(f->asked->indent, c.reqs->stated(category::REFERENCE)->indent);
    } else {
      EXPECT_EQ(f->asked, nullptr);
    }
  }
}

// After the reference list the plan marks what the clean-up of hanging
// indents may take: with a profile, outside tables and the appendix (from
// its title, or a line 附录A, to the next title of another page), and not
// what the plan formats itself.
TEST(FormatPlan, AfterTheReferencesOutsideTheAppendix) {
  Lines t;
  t.add(heading(1), "第1章 绪论");
  t.add(as(Role::reference_heading), "参考文献");
  t.add(as(Role::reference_entry), "[1] 张三.");
  t.end_references();
  const std::size_t plain = t.add(as(Role::body), "攻读学位期间发表的学术论文");
  const std::size_t cell = t.add(as(Role::table_cell), "论文", in_table());
  const std::size_t ack_title = t.add(titled(category::ACK), "致谢");
  const std::size_t ack_text = t.add(content(category::ACK), "感谢导师。");
  const std::size_t appendix_title = t.add(titled(category::APPENDIX), "附录");
  const std::size_t appendix_text = t.add(content(category::APPENDIX, Role::appendix_content));
  // The title of another page ends the appendix.
  const std::size_t second_title = t.add(titled(category::ACK), "后记");
  const std::size_t second_text = t.add(as(Role::body), "本文写作期间的经历。");
  const std::size_t lettered = t.add(as(Role::body), "附录A 调查问卷");
  const std::size_t lettered_text = t.add(as(Role::body), "问卷的内容。");

  const Requirements reqs = requirements(kProfile);
  const Planned p(t, reqs);
  struct Case {
    std::size_t i;
    bool after;
  };
  const Case cases[] = {
      {plain, true},
      {cell, false},
      // The plan formats the title and its page.
      {ack_title, false},
      {ack_text, false},
      {appendix_title, false},
      {appendix_text, false},
      {second_title, false},
      {second_text, true},
      {lettered, false},
      {lettered_text, false},
  };
  for (const Case& c : cases) EXPECT_EQ(p.plan.after_references(c.i), c.after) << c.i;
  EXPECT_FALSE(p.plan.after_references(0));
  EXPECT_FALSE(p.plan.after_references(t.facts.size()));

  const Requirements general = requirements("{}");
  const Planned without(t, general);
  EXPECT_FALSE(without.plan.after_references(plain));
}

// --- the reports' names ---------------------------------------------------------------------

TEST(FormattingLabel, NamesWhatAParagraphIsFormattedAs) {
  struct Case {
    Treatment treatment;
    int level;
    std::string_view category;
    const char* label;
  };
  const Case cases[] = {
      {Treatment::heading, 1, "", "一级标题"},
      {Treatment::heading, 2, "", "二级标题"},
      {Treatment::heading, 3, "", "三级标题"},
      {Treatment::heading, 4, "", "标题"},
      {Treatment::body, 0, "", "正文"},
      {Treatment::title, 0, category::ABSTRACT, "结构页标题"},
      {Treatment::page, 0, category::ABSTRACT, "结构页正文"},
      {Treatment::caption, 0, caption_category::TABLE, "题注"},
      {Treatment::caption, 0, caption_category::FIGURE, "题注"},
      {Treatment::caption, 0, caption_category::TABLE_NOTE, "表/图注"},
      {Treatment::caption, 0, caption_category::FIGURE_NOTE, "表/图注"},
      {Treatment::reference_heading, 0, "", "参考文献标题"},
      {Treatment::reference_entry, 0, "", "参考文献条目"},
  };
  for (const Case& c : cases) {
    Formatting f;
    f.treatment = c.treatment;
    f.level = c.level;
    f.category = c.category;
    EXPECT_EQ(formatting_label(f), c.label);
  }
}

TEST(TitleKey, ThePagesTitleAndTheReferenceHeading) {
  EXPECT_EQ(title_key(category::ABSTRACT), "abstract_title");
  EXPECT_EQ(title_key(category::EN_KEYWORDS), "en_keywords_title");
  EXPECT_EQ(title_key(category::APPENDIX), "appendix_title");
  EXPECT_EQ(title_key("references"), "reference_heading");
}

// --- the reference tiers -----------------------------------------------------------------------

TEST(RefNumberDigits, TheWidthOfTheLeadingNumberAsWritten) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"[1] 张三. 论文[J].", 1},
      {"12. Smith J.", 2},
      {"(105) ...", 3},
      {"  [ 12 ] 李四", 2},
      {"[12]", 2},
      {"（3）王五", 1},
      {"007.", 3},
      {"2019年", 4},
      {"123456 五位以上", 4},
      {"3、赵六", 1},
      {"[１２] 全角数字", 2},
      {"张三. 论文[J].", std::nullopt},
      {"[a] 字母", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ref_number_digits(c.text), c.expected);
  }
}

TEST(EntryRequirement, TheTierOfTheNumbersWidth) {
  const Requirement cm = dvn::testing::requirement(
      R"({"zh_font": "宋体", "hanging_chars": 2, "hanging_cm": 1,
          "hanging_tiers": [{"digits": 1, "cm": 0.6}, {"digits": 2, "cm": 0.74},
                            {"digits": 3, "cm": 0.95}]})");
  const Requirement chars = dvn::testing::requirement(
      R"({"hanging_cm": 0.5,
          "hanging_tiers": [{"digits": 1, "chars": 1.5}, {"digits": 2, "chars": "2"},
                            {"digits": 3, "cm": 1.0, "chars": null}]})");
  const auto hanging_cm = [](std::int64_t twips) {
    return Indent{Indent::Kind::hanging, std::nullopt, Twips{twips}};
  };
  const auto hanging_chars = [](std::int64_t hundredths) {
    return Indent{Indent::Kind::hanging, profile::Chars{hundredths}, std::nullopt};
  };
  struct Case {
    const Requirement* base;
    const char* text;
    Indent indent;
  };
  const Case cases[] = {
      {&cm, "[8] 张三", hanging_cm(340)},
      {&cm, "[56] 李四", hanging_cm(420)},
      {&cm, "[100] 王五", hanging_cm(539)},
      // No tier of four digits: the last; no number: the first.
      {&cm, "[1024] 赵六", hanging_cm(539)},
      {&cm, "张三. 无编号", hanging_cm(340)},
      {&chars, "[9] a", hanging_chars(150)},
      {&chars, "[10] b", hanging_chars(200)},
      // Characters null: the tier's centimetres.
      {&chars, "[100] c", hanging_cm(567)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Requirement out = entry_requirement(c.text, *c.base);
    EXPECT_EQ(out.indent, c.indent);
    // All else is the base's.
    Requirement rest = out;
    rest.indent = c.base->indent;
    EXPECT_EQ(rest, *c.base);
  }
  // Without tiers the base comes back as it is.
  for (const char* json : {R"({"zh_font": "宋体", "hanging_cm": 0.74})",
                           R"({"hanging_cm": 0.74, "hanging_tiers": []})",
                           R"({"hanging_cm": 0.74, "hanging_tiers": "0.74"})",
                           R"({"hanging_cm": 0.74, "hanging_tiers": [3, {"cm": 1}]})", "{}"}) {
    SCOPED_TRACE(json);
    const Requirement base = dvn::testing::requirement(json);
    EXPECT_EQ(entry_requirement("[12] x", base), base);
  }
}

// --- what the clean-up takes ---------------------------------------------------------------------

TEST(HangsByItself, AHangingIndentOfItsOwnWithTextAndNoList) {
  struct Case {
    const char* what;
    const char* ppr;
    const char* text;
    bool hangs;
  };
  const Case cases[] = {
      {"twips", "<w:ind w:left=\"420\" w:hanging=\"420\"/>", "攻读学位期间发表的论文", true},
      {"characters", "<w:ind w:hangingChars=\"200\"/>", "攻读学位期间发表的论文", true},
      // LibreOffice writes w:hanging="0" for every explicit zero indent.
      {"zeros", "<w:ind w:hanging=\"0\" w:hangingChars=\"0\"/>", "攻读学位期间发表的论文", false},
      {"a value that is no whole number", "<w:ind w:hanging=\"4.2\"/>", "攻读学位期间发表的论文",
       true},
      {"a first line", "<w:ind w:firstLine=\"420\"/>", "攻读学位期间发表的论文", false},
      {"no text", "<w:ind w:hanging=\"420\"/>", "  ", false},
      // The hanging indent of a list item holds its label.
      {"a list item",
       "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>"
       "<w:ind w:hanging=\"420\"/>",
       "攻读学位期间发表的论文", false},
      {"numbering switched off",
       "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"0\"/></w:numPr>"
       "<w:ind w:hanging=\"420\"/>",
       "攻读学位期间发表的论文", true},
      {"no properties", "", "攻读学位期间发表的论文", false},
  };
  for (const Case& c : cases) {
    for (const char* prefix : dvn::testing::W_PREFIXES) {
      SCOPED_TRACE(std::string(c.what) + " / " + prefix);
      const docxutils::XmlDocument doc =
          dvn::testing::parse_fragment(std::string("<w:p><w:pPr>") + c.ppr + "</w:pPr><w:r><w:t>" +
                                           c.text + "</w:t></w:r></w:p>",
                                       prefix);
      ParagraphScan f;
      f.text = c.text;
      EXPECT_EQ(hangs_by_itself(doc.root(), f), c.hangs);
    }
  }
}

// --- the plan of a whole thesis -------------------------------------------------------

// A heading that keeps its style while the school's definition takes that
// style's place is restyled where it then shows otherwise, read with the
// thesis's theme on both sides: a definition as the thesis has it already
// (the copy of a first fix) restyles nothing, one of another size does.
TEST(FixPlan, AHeadingIsRestyledWhereTheSchoolsDefinitionChangesWhatItShows) {
  const dvn::testing::TempDir dir;
  const std::string theme =
      "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<a:themeElements><a:fontScheme><a:majorFont><a:latin typeface=\"Cambria\"/>"
      "<a:ea typeface=\"黑体\"/></a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/>"
      "<a:ea typeface=\"宋体\"/></a:minorFont></a:fontScheme></a:themeElements></a:theme>";
  // Heading 1 of `size` half-points, in the thesis under 「2」, in the
  // school's template under 「S1」.
  const auto heading_1 = [](const std::string& id, const std::string& size, const std::string& ns) {
    return "<w:style " + ns + "w:type=\"paragraph\" w:styleId=\"" + id +
           "\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"1\"/><w:next w:val=\"1\"/>"
           "<w:pPr><w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/><w:outlineLvl w:val=\"0\"/>"
           "</w:pPr><w:rPr><w:b/><w:sz w:val=\"" +
           size + "\"/></w:rPr></w:style>";
  };
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"1\"><w:name w:val=\"Normal\"/>"
      "<w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" w:eastAsiaTheme=\"minorEastAsia\"/></w:rPr>"
      "</w:style>" +
      heading_1("2", "32", "");
  const std::string body =
      "<w:p><w:pPr><w:pStyle w:val=\"2\"/></w:pPr><w:r><w:t>第1章 BART</w:t></w:r></w:p>"
      "<w:p><w:r><w:t>茶叶是重要的经济作物，病害会降低产量，识别方法很多。</w:t></w:r></w:p>"
      "<w:sectPr/>";
  const docxutils::Package package(dvn::testing::DocxBuilder()
                                       .body(body)
                                       .styles(styles)
                                       .entry("word/theme/theme1.xml", theme)
                                       .write(dir / "thesis.docx"));
  for (const auto& [size, restyled] : {std::pair{"32", false}, std::pair{"44", true}}) {
    SCOPED_TRACE(size);
    base::Json json = base::parse_json(R"({"source": "模板.docx", "levels": {}})");
    json["headingStyles"]["1"] = {
        {"level", 1},
        {"styleId", "S1"},
        {"name", "heading 1"},
        {"xml", heading_1("S1", size,
                          "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                          "main\" ")}};
    base::Notices notices;
    const FixPlan plan(package, package.document().root(), profile::FormatProfile(json), notices);
    ASSERT_EQ(plan.school_defs().size(), 1U);
    EXPECT_EQ(plan.school_defs()[0].style_id, "2");
    const Formatting* f = plan.formats().at(0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->style, "2");
    EXPECT_EQ(f->restyles("2"), restyled);
  }
}

// What a paragraph shows after the passes is what the fix leaves of it:
// its list label written as text, then its marks converted, the label's
// half-width brackets round a Chinese numeral with the comma after Chinese
// text, so that a second fix finds no mark left to convert.
TEST(FixPlan, ShownAfterThePassesConvertsTheMarksOfTheLabelWrittenAsText) {
  namespace lc = dvn::testing::list_cases;
  const dvn::testing::TempDir dir;
  const std::string numbering =
      "<w:numbering " + std::string(dvn::testing::DOCX_NAMESPACES) + ">" +
      lc::abstract_num(1, lc::lvl(0, "chineseCounting", "(%1)", "<w:suff w:val=\"space\"/>")) +
      lc::num(1, 1) + "</w:numbering>";
  const std::string body =
      "<w:p><w:r><w:t>第1章 绪论</w:t></w:r></w:p>"
      "<w:p><w:pPr>" +
      lc::num_pr(1) +
      "</w:pPr><w:r><w:t>研究方法,主要包括问卷调查和实地访谈两种。</w:t></w:r></w:p><w:sectPr/>";
  const docxutils::Package package(dvn::testing::DocxBuilder()
                                       .body(body)
                                       .entry("word/numbering.xml", numbering)
                                       .write(dir / "thesis.docx"));
  base::Notices notices;
  const FixPlan plan(package, package.document().root(),
                     profile::FormatProfile(base::parse_json("{}")), notices);
  ASSERT_TRUE(plan.label_as_text(1));
  EXPECT_EQ(plan.label_as_text(1)->text, "(一)");
  EXPECT_EQ(plan.punctuation(1), 3U);

  for (const std::optional<std::string_view> style :
       {std::optional<std::string_view>(), std::optional<std::string_view>("")}) {
    const docxutils::ShownParagraph shown = plan.shown_after_passes(1, style);
    std::string text;
    for (const docxutils::ShownRun& run : shown.runs) text += run.text;
    EXPECT_EQ(text, "（一） 研究方法，主要包括问卷调查和实地访谈两种。");
    EXPECT_EQ(shown.p, plan.scan().paras[1]);
  }
}

}  // namespace
}  // namespace dvn::thesis
