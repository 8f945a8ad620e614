#include "dvn/core/headings_fix/planned_format.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/fix_setup.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/thesis/deviations.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using fixture::para;
using fixture::styled;

const std::string kStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "<w:rPr><w:sz w:val=\"24\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>"
    "<w:basedOn w:val=\"a\"/><w:rPr><w:rFonts w:eastAsia=\"黑体\" w:ascii=\"Times New Roman\" "
    "w:hAnsi=\"Times New Roman\"/><w:b/><w:sz w:val=\"28\"/></w:rPr></w:style>";

// Each paragraph the plan formats, brought to its requirement and recorded
// by its treatment: the style first, then what deviates; a heading that
// shows its requirement already counts as such, a paragraph the plan does
// not format is left alone.
TEST(FormatPlanned, EachTreatmentItsRecord) {
  TempDir dir;
  const std::string prose_in_heading_style =
      "这一段套用了标题样式，但它的文字是一段普通的正文，读起来并不是标题。";
  const std::string body =
      para("摘要") +                          // 0 title
      para("本文研究茶叶病害的识别方法。") +  // 1 its page
      para("第一章 绪论") +                   // 2 a heading, restyled
      styled("Heading2", "1.1 研究背景") +    // 3 a heading as required
      // Blanks typed before the text: one, which does not give the indent
      // (it goes), and two, which do (they stay).
      "<w:p><w:r><w:t xml:space=\"preserve\">\u3000茶树喜温暖湿润的气候。</w:t></w:r>"
      "</w:p>" +  // 4
      "<w:p><w:r><w:t xml:space=\"preserve\">\u3000\u3000茶园多在南方丘陵。</w:t></w:r>"
      "</w:p>" +                                    // 5
      styled("Heading2", prose_in_heading_style) +  // 6 left for the user
      para("表1 样本的分布") +
      fixture::table("数据") +  // 7, 8 a caption, a cell
      "<w:p><w:pPr><w:spacing w:line=\"360\" w:lineRule=\"auto\"/><w:ind "
      "w:firstLineChars=\"200\" w:firstLine=\"480\"/></w:pPr><w:r><w:rPr><w:rFonts "
      "w:eastAsia=\"宋体\"/></w:rPr><w:t>本章正文，第二段。</w:t></w:r></w:p>" +  // 9 as required
      para("参考文献") +                                                          // 11
      para("[1] 张三. 茶叶病害研究[J]. 学报, 2020.") +                            // 11
      fixture::kSection;
  const base::Json profile = base::parse_json(R"({"levels": {
      "body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2, "line_rule": "auto",
               "line_val": 360},
      "1": {"zh_font": "黑体", "sz": 32, "bold": true},
      "2": {"zh_font": "黑体", "sz": 28, "bold": true},
      "abstract_title": {"zh_font": "黑体", "sz": 32, "align": "center"},
      "table": {"sz": 21, "align": "center"},
      "reference": {"sz": 21, "hanging_chars": 2}}})");
  const auto src = DocxBuilder().body(body).styles(kStyles).write(dir / "t.docx");
  FixState s = set_up_fix(dx::Package(src), &profile, true, std::nullopt);
  s.changes.clear();

  struct Expected {
    std::size_t i;
    bool changed;
    std::vector<std::string> kinds;
    bool already_ok = false;
  };
  const Expected expected[] = {
      {0, true, {"structural_title"}},
      {1, true, {"structural"}},
      {2, true, {"heading"}},
      {3, false, {}, true},
      {4, true, {"body", "typed_indent"}},
      {5, true, {"body"}},
      {6, false, {}},
      {7, true, {"table_caption"}},
      {8, false, {}},
      {9, false, {}},
      {10, true, {"reference_heading"}},
      {11, true, {"reference"}},
  };
  ASSERT_EQ(s.paras().size(), 12U);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.i);
    const std::size_t before = s.changes.size();
    const std::int64_t ok = s.already_ok;
    EXPECT_EQ(format_planned(s, e.i), e.changed);
    std::vector<std::string> kinds;
    for (std::size_t k = before; k < s.changes.size(); ++k) kinds.push_back(s.changes[k].kind);
    EXPECT_EQ(kinds, e.kinds);
    EXPECT_EQ(s.already_ok - ok, e.already_ok ? 1 : 0);
  }
  EXPECT_TRUE(s.unresolved.empty());

  const auto record_of = [&](std::size_t i) -> const ChangeRecord& {
    for (const ChangeRecord& r : s.changes) {
      if (r.para == s.paras()[i]) return r;
    }
    static const ChangeRecord none;
    ADD_FAILURE() << "no record of " << i;
    return none;
  };
  // The heading's record names its style before and after, and what was
  // written.
  EXPECT_EQ(record_of(2).new_text, "Heading1");
  EXPECT_EQ(cur_style_id(s.paras()[2]), "Heading1");
  EXPECT_FALSE(record_of(2).deviations.empty());
  // The one blank went, the two stay.
  EXPECT_EQ(paragraph_text(s.paras()[4]), "茶树喜温暖湿润的气候。");
  EXPECT_EQ(paragraph_text(s.paras()[5]), "\u3000\u3000茶园多在南方丘陵。");
  // The sentence in a heading style keeps it, and its runs.
  EXPECT_EQ(cur_style_id(s.paras()[6]), "Heading2");
  EXPECT_FALSE(dx::first_descendant(s.paras()[6], dx::WR + "rPr"));
  // Format records name the deviations' values.
  EXPECT_EQ(record_of(7).old_text, thesis::shown_words(record_of(7).deviations));
  EXPECT_EQ(record_of(7).new_text, thesis::required_words(record_of(7).deviations));

  // What was written shows: a second time changes nothing.
  const std::size_t made = s.changes.size();
  for (const Expected& e : expected) EXPECT_FALSE(format_planned(s, e.i)) << e.i;
  EXPECT_EQ(s.changes.size(), made);
  EXPECT_EQ(s.notices, base::Notices{});
}

}  // namespace
}  // namespace dvn::headings_fix
