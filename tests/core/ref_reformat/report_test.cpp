/*
 * Compares the whole report text for small reference lists with literal expected strings, so that
 * marks, indents, cuts, hints and blank lines are all pinned at once. Entries go through reformat,
 * and its results go straight into render, alone or with one EntryPlan per result. A change to a
 * hint, a cut or a normalising rule therefore shows up as a difference in the long literals.
 */
#include "dvn/core/ref_reformat/report.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace dvn::ref_reformat {
namespace {

// 75 characters, each of three bytes.
const std::string LONG_CHINESE =
    "李明，王芳，张伟，等．基于深度学习的农作物病害图像识别研究进展综述与展望："
    "方法、数据集与评价指标［J］．农业工程学报，2021，37（8）：1-12．";

std::vector<RefResult> sample_results() {
  return reformat({
      {"1", "王五 , 李四.  数据挖掘方法研究[J].计算机学报,2019,42(3):1-10.", 0, {}},
      {"3", "张三. 某某问题研究[D].", 1, {}},
      {"4",
       "Krizhevsky A, Sutskever I, Hinton G E. ImageNet classification with deep convolutional "
       "neural networks[J]. Communications of the ACM, 2017, 60(6): 84-90.",
       2,
       {}},
      {"23", LONG_CHINESE, 3, {}},
      {"9", "[J]. 学报, 2020.", 4, {}},
  });
}

TEST(Render, GoldenReport) {
  // Texts are cut by character and not by byte: the old one after 60, the new one after 70 with
  // its number mark. Entry 23 has 75 characters, so its old line ends at the first 2 of 2021, and
  // its new line, 5 of whose 70 go to the mark and its space, at the 3 of 37.
  const std::string expected = R"(# 参考文献重排报告（GB/T 7714）

✅ [1] (置信度 1.0)
   原：王五 , 李四.  数据挖掘方法研究[J].计算机学报,2019,42(3):1-10.
   新：[1] 王五, 李四. 数据挖掘方法研究[J]. 计算机学报,2019,42(3):1-10.

⚠ [3] (置信度 1.0)
   原：张三. 某某问题研究[D].
   新：[3] 张三. 某某问题研究[D].
   提示：此条缺出版年份，请人工核对补全（引擎不编造年份）（已挂 Word 批注，正文未写入该文字）

✅ [4] (置信度 1.0)
   原：Krizhevsky A, Sutskever I, Hinton G E. ImageNet classificati
   新：[4] Krizhevsky A, Sutskever I, Hinton G E. ImageNet classification wit

⚠ [23] (置信度 0.65)
   原：李明，王芳，张伟，等．基于深度学习的农作物病害图像识别研究进展综述与展望：方法、数据集与评价指标［J］．农业工程学报，2
   新：[23] 李明，王芳，张伟，等．基于深度学习的农作物病害图像识别研究进展综述与展望：方法、数据集与评价指标［J］．农业工程学报，2021，3
   提示：此条格式解析不确定，已做基本标点/空格归一，请人工核对（已挂 Word 批注，正文未写入该文字）

⚠ [9] (置信度 0.8)
   原：[J]. 学报, 2020.
   新：[9] [J]. 学报, 2020.
   提示：此条格式解析不确定，已做基本标点/空格归一，请人工核对（已挂 Word 批注，正文未写入该文字）
)";
  EXPECT_EQ(render(sample_results()), expected);
}

// When a document is written, an entry whose text stays as it was says so
// under its new text, before its hint.
TEST(Render, NotesOnEntriesLeftAsTheyWere) {
  const std::vector<RefResult> results = reformat({
      {"1", "王五 , 李四. 数据挖掘方法研究[J].计算机学报,2019.", 0, {}},
      {"2", "王五 , 李四. 数据挖掘方法研究[J].计算机学报.", 1, {}},
      {"3", "张三 某书 北京", 2, {}},
      {"4", "刘一. 题名[J]. 学报,2020.", 3, {}},
  });
  // Plans pair with results by index. Here rich_content and continued add a note, while
  // unchanged_hint leaves the entry's own hint to speak. Entry 1 keeps its tick in spite of its
  // note.
  const std::vector<EntryPlan> plans = {
      {EntryAction::comment, CommentReason::rich_content},
      {EntryAction::comment, CommentReason::continued},
      {EntryAction::comment, CommentReason::unchanged_hint},
      {EntryAction::keep, CommentReason::none},
  };
  const std::string expected = R"(# 参考文献重排报告（GB/T 7714）

✅ [1] (置信度 1.0)
   原：王五 , 李四. 数据挖掘方法研究[J].计算机学报,2019.
   新：[1] 王五, 李四. 数据挖掘方法研究[J]. 计算机学报,2019.
   提示：此条含超链接、域或脚注等，正文未改动，修改建议见批注

⚠ [2] (置信度 1.0)
   原：王五 , 李四. 数据挖掘方法研究[J].计算机学报.
   新：[2] 王五, 李四. 数据挖掘方法研究[J]. 计算机学报.
   提示：此条跨多段，正文未改动，修改建议见批注
   提示：此条缺出版年份，请人工核对补全（引擎不编造年份）（已挂 Word 批注，正文未写入该文字）

⚠ [3] (置信度 0.5)
   原：张三 某书 北京
   新：[3] 张三 某书 北京
   提示：此条格式解析不确定，已做基本标点/空格归一，请人工核对（已挂 Word 批注，正文未写入该文字）

✅ [4] (置信度 1.0)
   原：刘一. 题名[J]. 学报,2020.
   新：[4] 刘一. 题名[J]. 学报,2020.
)";
  EXPECT_EQ(render(results, plans), expected);
}

TEST(Render, EmptyListAndMismatchedPlans) {
  EXPECT_EQ(render({}), "# 参考文献重排报告（GB/T 7714）\n");
  const std::vector<RefResult> results = sample_results();
  // Two plans for five results: a list of the wrong length is refused, not partly applied.
  const std::vector<EntryPlan> plans(2);
  EXPECT_THROW(render(results, plans), std::invalid_argument);
}

}  // namespace
}  // namespace dvn::ref_reformat
