#include "dvn/core/thesis/heuristics.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace dvn::thesis {
namespace {

const std::string kDigits40 = "1234567890123456789012345678901234567890";  // forty digits

struct HeadingCase {
  std::string text;
  std::optional<int> level;
  double confidence;
};

void expect_heading(const std::vector<HeadingCase>& cases) {
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    const HeadingGuess guess = detect_heading(c.text);
    EXPECT_EQ(guess.level, c.level);
    EXPECT_EQ(guess.confidence, c.confidence);
  }
}

TEST(DetectHeading, ChapterSectionAndOrdinalTitles) {
  expect_heading({
      {"第一章 绪论", 1, 0.95},
      {"第1章绪论", 1, 0.95},
      {"第十二章 总结", 1, 0.95},
      {"第１章 绪论", 1, 0.95},  // full-width digit
      {"第二篇 理论", 1, 0.95},
      {"第三编 实务", 1, 0.95},
      {"\u3000第一章 绪论\u3000", 1, 0.95},  // ideographic spaces are stripped
      {"第" + kDigits40 + "章 绪论", 1, 0.95},
      // An enumeration in running text, or a list of chapters.
      {"第三章、实验", std::nullopt, 0.0},
      {"第2章，方法", std::nullopt, 0.0},
      {"第一章 第二章", std::nullopt, 0.0},
      // A chapter mentioned in brackets does not count.
      {"第三章 实验（与第二章对比）", 1, 0.95},
      {"第三章 实验(第二章)", 1, 0.95},
      {"第二节 方法", 2, 0.9},
      {"第2节，方法", std::nullopt, 0.0},
      {"第一节 第二节", std::nullopt, 0.0},
      {"一、引言", 1, 0.85},
      {"十二、结论", 1, 0.85},
      {"一、背景 二、意义", std::nullopt, 0.0},
      {"一、背景（二、意义）", 1, 0.85},
      // Only the twelve ordinal characters count.
      {"零、引言", std::nullopt, 0.0},
      {"两、引言", std::nullopt, 0.0},
  });
}

TEST(DetectHeading, DottedAndSingleNumbers) {
  expect_heading({
      {"1.1 研究背景", 2, 0.95},
      {"1.1", 2, 0.95},
      {"1.2.3 方法", 3, 0.95},
      {"1.1.1.1 细节", 4, 0.95},
      {"1.2.3.4.5 x", 4, 0.95},  // numbers after the fourth are ignored
      {"1.2.3.", 3, 0.95},
      {"１.２ 研究", 2, 0.95},
      {"2.5倍", 2, 0.95},
      {"50.99 x", 2, 0.95},
      // Out of bounds: rejected, and not retried as a single number.
      {"51.1 x", std::nullopt, 0.0},
      {"1.100 x", std::nullopt, 0.0},
      {"3.14159", std::nullopt, 0.0},
      {"1 绪论", 1, 0.95},
      {"1、绪论", 1, 0.95},
      {"1.绪论", 1, 0.95},
      {"1. 绪论", 1, 0.95},
      {"1\t绪论", 1, 0.95},
      {"1\u3000绪论", 1, 0.95},
      {"1：绪论", 1, 0.95},
      {"1(绪论)", 1, 0.95},
      {"１ 绪论", 1, 0.95},
      {"100 个样本", 1, 0.95},
      {"999 x", 1, 0.95},
  });
}

TEST(DetectHeading, ProseAndNoText) {
  expect_heading({
      {"", std::nullopt, 0.0},
      {"  ", std::nullopt, 0.0},
      {"\u3000", std::nullopt, 0.0},
      {"绪论", std::nullopt, 0.0},
      {"2021年", std::nullopt, 0.0},
      {"2021年，我们提出了新方法", std::nullopt, 0.0},
      {"3个样本表明", std::nullopt, 0.0},
      {"1000 x", std::nullopt, 0.0},
      {"12345678901234567890 绪论", std::nullopt, 0.0},
      {kDigits40 + ".1 绪论", std::nullopt, 0.0},
  });
}

TEST(TocResidue, FieldCodesAndPlainContentsLines) {
  const struct {
    std::string text;
    bool residue;
  } cases[] = {
      {"1 绪论1", true},
      {"1.1.1 研究背景1", true},
      {"第一章 绪论 12", true},
      {"第一节 方法\t3", true},
      {" 1 绪论 12 ", true},
      {"1.1 研究背景\u30005", true},
      {"第" + kDigits40 + "章 绪论 12", true},
      {"ETC 1", true},  // TC followed by white space, anywhere
      {"TC \"1 绪论\"", true},
      {"Chapter 1", true},
      {"\"Chapter", true},
      {"\\l \"1\"", true},
      {"\\l 2", true},
      // The title may not run over a line feed; other breaks are characters.
      {"1 绪论\n研究1", false},
      {"1 绪论\r研究1", true},
      {"1 绪论\u2028研究1", true},
      {"第一章 绪论", false},
      {"1 绪论2021", false},  // four trailing digits are no page number
      {"1绪论1", false},
      {"第一编 总论 3", false},
      {"1.1 研究背景 1234", false},
      {"1 绪论 ", false},
      {"2 123", false},
      {"chapter 1", false},
      {"Chapters", false},
      {"\\list", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(is_toc_residue(c.text), c.residue);
  }
}

TEST(LooksLikeBody, SentencesAndLongLinesDespiteHeadingStyle) {
  const struct {
    std::string text;
    bool body;
  } cases[] = {
      {"第三章 实验", false},
      {"第三章 本文的研究方法", false},  // a phrase, but short and no sentence end
      {"第三章通过实验分析得出结论。", true},
      // A sentence, whatever its number: it ends in 。, or runs on past a
      // title's length with a verb after the number that reports what
      // its part does.
      {"第一章 研究背景。", true},
      {"第二章介绍了本文的方法。", true},
      {"第二章介绍了研究方法。", true},
      {"第二章 介绍系统的总体设计方案以及硬件选型和软件架构的主要思路", true},
      {"第三章 主要对采集到的数据进行了清洗和特征提取并给出实验的结果分析", true},
      {"2.1 详细分析了三种算法在不同数据规模下的运行时间和内存占用情况", true},
      {"第二章介绍了相关技术", false},  // a title's length
      // A title that opens with a verb that may open one stays a heading.
      {"第三章 设计与实现基于深度学习的复杂场景下小目标检测系统的方法", false},
      {"第三章 分析方法研究以及多源遥感数据融合的关键技术和实验验证方案", false},
      // The word for the part itself, then what the part does: a sentence
      // at any length; a title that names the part stays one.
      {"本章从功能需求、性能需求、安全需求三个方面进行分析", true},
      {"本章主要从三个方面展开", true},
      {"本章介绍系统的设计", true},
      {"本文对采集到的数据进行了清洗", true},
      {"本节研究了三种算法", true},
      {"本章小结", false},
      {"本章总结", false},
      {"本章概述", false},
      {"本文的主要工作", false},
      {"本文主要研究内容", false},
      {"本节对比实验", false},
      {"本地化部署方案", false},
      // A second sentence after the first: the chapter described, no title.
      {"第三章 推算平台。介绍了平台结构。", true},
      {"第三章 推算平台？ ", false},
      {"第一章 因此" + std::string(40 * 3, 'x'), true},
      // Only prose reads as body: more than 40 characters, or a sentence
      // mark (。！？；) in it.
      {"1.本文研究了", false},
      {"1.神经网络", false},
      {"1.本文研究了多种方法。", true},
      {"1. 绪论", false},
      {"1.1 本文研究了很多很多东西。", true},
      // A value with its unit right after the number, or an item that ends
      // a clause, is no numbered heading.
      {"3.3V单电源供电（2.0V~3.6V）；", true},
      {"3.3V单电源供电", true},
      {"5.5%的样本来自南方", true},
      {"2.4GHz频段的天线", true},
      {"1.2 供电电压；", true},
      {"2.1 LSTM模型", false},
      {"2.1LSTM模型", false},
      {"3.2 V型槽的加工", false},
      {"4.1 Android客户端设计", false},
      {"2.3 Ada算法", false},
      {"一、引言。", true},
      {"绪论。", true},
      {"研究方法？", true},
      {"研究方法?", false},
      {"Results.", false},
      {"绪论", false},
      {std::string(41, 'a'), true},
      {std::string(40, 'a'), false},
      // Length counts characters, not bytes.
      {"研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究", false},
      {"研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研究研", true},
      {"", false},
      {"\u3000 ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(looks_like_body_despite_heading_style(c.text), c.body);
  }
}

TEST(Cn2Int, DigitsAndChineseNumerals) {
  const struct {
    std::string text;
    std::int64_t value;
  } cases[] = {
      {"", 0},        {"7", 7},       {"12", 12},   {"１２", 12}, {"一", 1},
      {"五", 5},      {"十", 10},     {"十五", 15}, {"二十", 20}, {"二十三", 23},
      {"三十一", 31}, {"九十九", 99}, {"百", 0},    {"一百", 0},  {"abc", 0},
      {"1a", 0},      {"零", 0},      {"²", 0},  // a superscript is no decimal digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(cn2int(c.text), c.value);
  }
}

TEST(Cn2Int, LongDigitRunsSaturate) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(cn2int("9223372036854775807"), kMax);
  EXPECT_EQ(cn2int("9223372036854775806"), kMax - 1);
  EXPECT_EQ(cn2int("9223372036854775808"), kMax);
  EXPECT_EQ(cn2int(kDigits40), kMax);
  EXPECT_EQ(cn2int(std::string(100000, '9')), kMax);
}

TEST(KeywordTests, PrefixOfNormalisedText) {
  const struct {
    std::string text;
    bool reference;
    bool structural;
    bool body_style;
  } cases[] = {
      {"参 考 文 献", true, true, false},
      {"References", true, true, false},
      {"REFERENCES:", true, true, false},
      {"Reference list", true, true, false},
      {"\u3000参考文献\u3000", true, true, false},
      {"参考文献综述", true, true, false},  // a prefix test on the whole text
      {"Bibliography", true, true, false},
      {"文献", false, false, false},
      {"摘\u3000要", false, true, false},
      {"摘要：本文", false, true, false},
      {"Conclusion", false, true, false},
      {"ACKNOWLEDGEMENT", false, true, false},
      {"研究结论", false, false, false},
      {"Body Text", false, false, true},
      {"BodyText", false, false, true},
      {"正文文本 Char", false, false, true},
      {"Default Paragraph Font", false, false, true},
      {"Normal (Web)", false, false, true},
      {"heading 1", false, false, false},
      {"标题 1", false, false, false},
      {"", false, false, false},
      {" \u3000\t", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(is_reference_heading(c.text), c.reference);
    EXPECT_EQ(is_structural_title(c.text), c.structural);
    EXPECT_EQ(is_body_style_name(c.text), c.body_style);
  }
}

TEST(KeywordTests, KwHitNormalisesTheKeywordsToo) {
  const std::vector<std::string_view> keywords = {"Table Of Contents", "目 录"};
  EXPECT_TRUE(kw_hit("tableofcontents", keywords));
  EXPECT_TRUE(kw_hit("目录", keywords));
  EXPECT_FALSE(kw_hit("table", keywords));
  EXPECT_FALSE(kw_hit("目录", {}));
}

TEST(ClassifyStructuralTitle, Categories) {
  const struct {
    std::string text;
    bool seen_en_abstract;
    std::optional<std::string_view> category;
  } cases[] = {
      {"摘 要", false, "abstract"},
      {"摘要：", false, "abstract"},
      {"摘要（中文）", false, "abstract"},
      {"\u3000摘\u3000要\u3000", false, "abstract"},
      // A sentence mark makes a sentence, never a title.
      {"。摘要。", false, std::nullopt},
      {"摘要正文内容。", false, std::nullopt},
      {"致谢；", false, std::nullopt},
      {"摘要：", false, "abstract"},
      {"摘要一二三四五六", false, "abstract"},  // eight characters
      {"摘要一二三四五六七", false, std::nullopt},
      {"摘要：本文研究了很多东西", false, std::nullopt},
      {"关键词：", false, "keywords"},
      {"关键词：", true, "en_keywords"},
      {"Key words:", true, "en_keywords"},
      {"KEYWORDS", false, "keywords"},
      {"关键词：深度学习", false, std::nullopt},
      {"ABSTRACT", false, "en_abstract"},
      {"Abstract:", true, "en_abstract"},
      {"英文摘要", false, "en_abstract"},
      {"致 谢", false, "ack"},
      {"致\u3000谢", false, "ack"},
      {"Acknowledgements", false, "ack"},
      {"Acknowledgments.", false, "ack"},
      {"acknowledgement", false, std::nullopt},
      {"附录", false, "appendix"},
      {"附录A", false, "appendix"},
      {"附录：", false, "appendix"},
      {"附录一", false, "appendix"},
      {"Appendices", false, "appendix"},
      {"附录A 程序代码清单表", false, "appendix"},  // ten characters
      {"附录A 程序代码清单表格", false, std::nullopt},
      {"附录Ｂ", false, std::nullopt},  // only ASCII letters and digits
      {"结论", false, std::nullopt},
      {"参考文献", false, std::nullopt},
      {"目录", false, std::nullopt},
      {"", false, std::nullopt},
      {"  ", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(classify_structural_title(c.text, c.seen_en_abstract), c.category);
  }
}

TEST(Heuristics, LongHostileTexts) {
  // Long runs that invite backtracking or big numbers give ordinary answers.
  const struct {
    std::string text;
    std::optional<int> level;
    bool toc;
    bool body;
  } cases[] = {
      {std::string(200000, '1'), std::nullopt, false, true},
      {"1 " + std::string(200000, 'a') + "1", 1, true, true},
      {"1" + std::string(100000, ' ') + "a" + std::string(100000, ' '), 1, false, true},
      {"第" + std::string(100000, '1') + "章" + std::string(100000, '('), 1, false, false},
      {std::string(50000, '.') + "1", std::nullopt, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("case of " + std::to_string(c.text.size()) + " bytes");
    EXPECT_EQ(detect_heading(c.text).level, c.level);
    EXPECT_EQ(is_toc_residue(c.text), c.toc);
    EXPECT_EQ(looks_like_body_despite_heading_style(c.text), c.body);
    EXPECT_EQ(classify_structural_title(c.text), std::nullopt);
    EXPECT_FALSE(is_structural_title(c.text));
  }
}

TEST(KeywordTests, LongTextsAreJudgedByTheirHeadAndEdges) {
  // Only the head of a paragraph decides a keyword prefix, however long the
  // rest; spaces inside the head are passed over.
  const std::string tail(100000, 'x');
  EXPECT_TRUE(is_reference_heading("参　考 文献" + tail));
  EXPECT_TRUE(is_reference_heading(" REFERENCES" + tail));
  EXPECT_FALSE(is_reference_heading("参考" + tail));
  // Edge marks of any length are stripped before a title is recognised.
  EXPECT_EQ(classify_structural_title("摘要" + std::string(3000, ':')), "abstract");
  EXPECT_EQ(classify_structural_title(" Acknowledgements："), "ack");
  EXPECT_EQ(classify_structural_title("Acknowledgementss"), std::nullopt);
}

}  // namespace
}  // namespace dvn::thesis
