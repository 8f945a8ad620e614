/*
 * Checks the path of a reference entry from raw text to its new form: the raw text is split into
 * fields with a confidence, and the result is rendered behind its number, with a hint where
 * something needs a look. Most tests are tables that go through reformat, the whole path for a
 * list of entries; the entry table also calls parse_ref on the same input, so a failure shows
 * whether parsing or rendering went wrong. The text helpers beneath, clean, clean_author and
 * fallback_normalize, have tables of their own. Further tests cover a second pass over rendered
 * text, the order of the list, and very long input. The tests share constants for the expected
 * hints but no mutable state, so they can run in any order.
 */
#include "dvn/core/ref_reformat/reformat.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/ref_reformat/fields.hpp"

namespace dvn::ref_reformat {

// GoogleTest finds this overload by argument-dependent lookup, which does not see into the unnamed
// namespace below; moved in there, it would no longer be picked up and a failed comparison of
// fields could print as raw bytes. The quotes around each value make empty fields and stray blanks
// visible in the message.
void PrintTo(const RefFields& f, std::ostream* os) {
  *os << "{author \"" << f.author << "\", title \"" << f.title << "\", type \"" << f.type
      << "\", source \"" << f.source << "\", year \"" << f.year << "\", joiner \"" << f.joiner
      << "\"}";
}

namespace {

// An empty optional, which differs from an optional holding an empty string: a row with this value
// demands that no hint is set at all.
const std::optional<std::string> NO_WARN;
// Goes with an entry that parsed completely but has no year, as in the row 张三. 某某问题研究[D]. with
// confidence 1.0. The parser does not lower the confidence for it, so the hint is the one sign
// that something is missing.
const std::optional<std::string> NO_YEAR{std::string(WARN_NO_YEAR)};
// In the table this hint goes with each row whose confidence is below 1.0. It takes the place of
// the year hint: 某某研究报告[R]. 北京. has no year either, yet it carries this one, since an entry has
// room for one hint.
const std::optional<std::string> UNCERTAIN{std::string(WARN_UNCERTAIN)};

// One row of the entry table. The members are filled by position, so a change in their order, or
// in that of RefFields, has to be carried through all rows; as nearly all members are strings, the
// compiler would not notice a swap.
struct EntryCase {
  std::string name;
  // Kept as text and copied through unchanged. The row with thirty digits would overflow a 64-bit
  // integer if the number were ever converted.
  std::string num;
  // The entry without its "[n]" label, which rendering puts in front.
  std::string raw;
  // The source begins right after the type mark and keeps its own full stop, so the thesis row has
  // "." as its source. With a joiner the source begins behind it: [C]//Proceedings gives joiner
  // "//" and source "Proceedings...". A part that is not found is an empty string.
  RefFields fields;  // author, title, type, source, year, joiner
  // 1.0 when author, title and type mark are all found, with or without a year. Below that, a year
  // is worth 0.15 in these rows: 某某研究报告[R] has 0.75 without one and 0.9 with one, and a text in
  // which nothing is found has 0.5, or 0.65 with a year.
  double conf;
  std::string new_text;
  std::optional<std::string> warn;
};

// Raw entry -> parsed fields, confidence, new text and hint.
TEST(Reformat, EntryTable) {
  // When adding a row, work out the split first, since the other values follow from it. "Smith J.
  // et al. Deep" passes over the stop before the lower-case "et" and splits after "al", while "Li
  // X. Y. Chen." splits after "X" because a capital follows. A stop directly between Latin
  // letters, as in Foundation.Python, does not split, but one between Chinese characters does, as
  // in 中国知网.学术资源总库.
  const std::vector<EntryCase> cases = {
      // Blanks around the author list and a full stop glued to the source.
      {"journal with loose blanks",
       "1",
       "王五 , 李四.  数据挖掘方法研究[J].计算机学报,2019,42(3):1-10.",
       {"王五, 李四", "数据挖掘方法研究", "J", ".计算机学报,2019,42(3):1-10.", "2019", ""},
       1.0,
       "[1] 王五, 李四. 数据挖掘方法研究[J]. 计算机学报,2019,42(3):1-10.",
       NO_WARN},
      {"conference paper with a joiner",
       "2",
       "Smith J, Doe K. Deep learning for text[C]//Proceedings of ACL. Beijing: ACL, 2020: 1-9.",
       {"Smith J, Doe K", "Deep learning for text", "C",
        "Proceedings of ACL. Beijing: ACL, 2020: 1-9.", "2020", "//"},
       1.0,
       "[2] Smith J, Doe K. Deep learning for text[C]//Proceedings of ACL. Beijing: ACL, 2020: "
       "1-9.",
       NO_WARN},
      {"Chinese conference paper in a proceedings volume",
       "13",
       "王伟, 李娜. 一种新的分词方法[C]//中文信息学会. 第十届全国计算语言学会议论文集. 北京: "
       "清华大学出版社, 2009: 10-15.",
       {"王伟, 李娜", "一种新的分词方法", "C",
        "中文信息学会. 第十届全国计算语言学会议论文集. 北京: 清华大学出版社, 2009: 10-15.", "2009",
        "//"},
       1.0,
       "[13] 王伟, 李娜. 一种新的分词方法[C]//中文信息学会. 第十届全国计算语言学会议论文集. 北京: "
       "清华大学出版社, 2009: 10-15.",
       NO_WARN},
      // No year is ever supplied; the hint asks for it.
      {"thesis without source and year",
       "3",
       "张三. 某某问题研究[D].",
       {"张三", "某某问题研究", "D", ".", "", ""},
       1.0,
       "[3] 张三. 某某问题研究[D].",
       NO_YEAR},
      {"full stop before a lower-case word does not split",
       "4",
       "Smith J. et al. Deep models[J]. Nature, 2019.",
       {"Smith J. et al", "Deep models", "J", ". Nature, 2019.", "2019", ""},
       1.0,
       "[4] Smith J. et al. Deep models[J]. Nature, 2019.",
       NO_WARN},
      {"the first qualifying full stop splits, also after an initial",
       "6",
       "Li X. Y. Chen. Title of work[J]. Journal, 2018.",
       {"Li X", "Y. Chen. Title of work", "J", ". Journal, 2018.", "2018", ""},
       1.0,
       "[6] Li X. Y. Chen. Title of work[J]. Journal, 2018.",
       NO_WARN},
      {"report without author falls back",
       "5",
       "某某研究报告[R]. 北京, 2015.",
       {"", "某某研究报告", "R", ". 北京, 2015.", "2015", ""},
       0.9,
       "[5] 某某研究报告[R]. 北京, 2015.",
       UNCERTAIN},
      {"type mark and title without split or year",
       "5",
       "某某研究报告[R]. 北京.",
       {"", "某某研究报告", "R", ". 北京.", "", ""},
       0.75,
       "[5] 某某研究报告[R]. 北京.",
       UNCERTAIN},
      {"type mark without title",
       "9",
       "[J]. 学报, 2020.",
       {"", "", "J", ". 学报, 2020.", "2020", ""},
       0.8,
       "[9] [J]. 学报, 2020.",
       UNCERTAIN},
      {"type mark without title or year",
       "9",
       "[J]. 学报.",
       {"", "", "J", ". 学报.", "", ""},
       0.65,
       "[9] [J]. 学报.",
       UNCERTAIN},
      {"unknown code is no type mark",
       "7",
       "张三. 某书[Q]. 北京: 出版社, 2010.",
       {"张三", "某书[Q]. 北京: 出版社, 2010", "", "", "2010", ""},
       0.8,
       "[7] 张三. 某书[Q]. 北京: 出版社, 2010.",
       UNCERTAIN},
      {"nothing found",
       "10",
       "张三 某书 北京",
       {"", "张三 某书 北京", "", "", "", ""},
       0.5,
       "[10] 张三 某书 北京",
       UNCERTAIN},
      // No blank inside a token: a full stop between Latin letters or
      // digits stays as written, a decimal number included.
      {"fallback spacing keeps decimals and tokens",
       "3",
       "Wang L. Growth of 2.5 percent.2019.Vol.3",
       {"Wang L", "Growth of 2.5 percent.2019.Vol.3", "", "", "2019", ""},
       0.8,
       "[3] Wang L. Growth of 2.5 percent.2019.Vol.3",
       UNCERTAIN},
      {"already in form",
       "8",
       "刘一. 题名[J]. 学报,2020.",
       {"刘一", "题名", "J", ". 学报,2020.", "2020", ""},
       1.0,
       "[8] 刘一. 题名[J]. 学报,2020.",
       NO_WARN},
      {"book",
       "11",
       "钱锺书. 管锥编[M]. 北京: 中华书局, 1979: 1-12.",
       {"钱锺书", "管锥编", "M", ". 北京: 中华书局, 1979: 1-12.", "1979", ""},
       1.0,
       "[11] 钱锺书. 管锥编[M]. 北京: 中华书局, 1979: 1-12.",
       NO_WARN},
      {"book whose title holds a year",
       "1",
       "国家统计局. 中国统计年鉴2023[M]. 北京: 中国统计出版社, 2023.",
       {"国家统计局", "中国统计年鉴2023", "M", ". 北京: 中国统计出版社, 2023.", "2023", ""},
       1.0,
       "[1] 国家统计局. 中国统计年鉴2023[M]. 北京: 中国统计出版社, 2023.",
       NO_WARN},
      {"English thesis",
       "12",
       "Chen X. Tea disease recognition with convolutional networks[D]. Hangzhou: Example "
       "University, 2022.",
       {"Chen X", "Tea disease recognition with convolutional networks", "D",
        ". Hangzhou: Example University, 2022.", "2022", ""},
       1.0,
       "[12] Chen X. Tea disease recognition with convolutional networks[D]. Hangzhou: Example "
       "University, 2022.",
       NO_WARN},
      {"standard with an issuing body",
       "14",
       "国家质量监督检验检疫总局. GB/T 7714—2015 信息与文献 参考文献著录规则[S]. 北京: "
       "中国标准出版社, 2015.",
       {"国家质量监督检验检疫总局", "GB/T 7714—2015 信息与文献 参考文献著录规则", "S",
        ". 北京: 中国标准出版社, 2015.", "2015", ""},
       1.0,
       "[14] 国家质量监督检验检疫总局. GB/T 7714—2015 信息与文献 参考文献著录规则[S]. 北京: "
       "中国标准出版社, 2015.",
       NO_WARN},
      // The number of a standard is its title; without an author it falls
      // back, and the words come back as they were.
      {"standard without an author",
       "15",
       "GB/T 7714—2015, 信息与文献 参考文献著录规则[S]. 北京: 中国标准出版社, 2015.",
       {"", "GB/T 7714—2015, 信息与文献 参考文献著录规则", "S", ". 北京: 中国标准出版社, 2015.",
        "2015", ""},
       0.9,
       "[15] GB/T 7714—2015, 信息与文献 参考文献著录规则[S]. 北京: 中国标准出版社, 2015.",
       UNCERTAIN},
      // The year is looked for after the type mark only, not in the
      // application number.
      {"patent",
       "16",
       "张三. 一种茶叶病害检测装置: CN201910123456.7[P]. 2020-05-12.",
       {"张三", "一种茶叶病害检测装置: CN201910123456.7", "P", ". 2020-05-12.", "2020", ""},
       1.0,
       "[16] 张三. 一种茶叶病害检测装置: CN201910123456.7[P]. 2020-05-12.",
       NO_WARN},
      {"English report",
       "17",
       "World Bank. World development report 2020[R]. Washington: World Bank, 2020.",
       {"World Bank", "World development report 2020", "R", ". Washington: World Bank, 2020.",
        "2020", ""},
       1.0,
       "[17] World Bank. World development report 2020[R]. Washington: World Bank, 2020.",
       NO_WARN},
      {"newspaper",
       "18",
       "丁文祥. 数字革命与竞争国际化[N]. 中国青年报, 2000-11-20(15).",
       {"丁文祥", "数字革命与竞争国际化", "N", ". 中国青年报, 2000-11-20(15).", "2000", ""},
       1.0,
       "[18] 丁文祥. 数字革命与竞争国际化[N]. 中国青年报, 2000-11-20(15).",
       NO_WARN},
      {"Chinese online source",
       "19",
       "萧钰. 出版业信息化迈入快车道[EB/OL]. (2001-12-19)[2002-04-15]. "
       "http://www.creader.com/news/20011219/200112190019.html.",
       {"萧钰", "出版业信息化迈入快车道", "EB/OL",
        ". (2001-12-19)[2002-04-15]. http://www.creader.com/news/20011219/200112190019.html.",
        "2001", ""},
       1.0,
       "[19] 萧钰. 出版业信息化迈入快车道[EB/OL]. (2001-12-19)[2002-04-15]. "
       "http://www.creader.com/news/20011219/200112190019.html.",
       NO_WARN},
      {"English online source",
       "5",
       "Simonyan K, Zisserman A. Very deep convolutional networks[EB/OL]. "
       "(2015-04-10)[2024-03-15]. https://arxiv.org/abs/1409.1556.",
       {"Simonyan K, Zisserman A", "Very deep convolutional networks", "EB/OL",
        ". (2015-04-10)[2024-03-15]. https://arxiv.org/abs/1409.1556.", "2015", ""},
       1.0,
       "[5] Simonyan K, Zisserman A. Very deep convolutional networks[EB/OL]. "
       "(2015-04-10)[2024-03-15]. https://arxiv.org/abs/1409.1556.",
       NO_WARN},
      {"online journal",
       "20",
       "李四. 题名[J/OL]. 学报, 2021(2). https://example.org/a.",
       {"李四", "题名", "J/OL", ". 学报, 2021(2). https://example.org/a.", "2021", ""},
       1.0,
       "[20] 李四. 题名[J/OL]. 学报, 2021(2). https://example.org/a.",
       NO_WARN},
      // Author lists: a comma keeps a blank only where it had white space.
      {"English authors without blanks after commas",
       "3",
       "LeCun  Y ,Bengio Y,Hinton G .Deep learning [J] .Nature,2015,521(7553):436-444.",
       {"LeCun Y,Bengio Y,Hinton G", "Deep learning", "J", ".Nature,2015,521(7553):436-444.",
        "2015", ""},
       1.0,
       "[3] LeCun Y,Bengio Y,Hinton G. Deep learning[J]. Nature,2015,521(7553):436-444.",
       NO_WARN},
      {"Chinese authors with 等",
       "21",
       "李明,  王芳 ，张伟，等. 基于深度学习的识别研究[J]. 农业工程学报, 2021, 37(8): 1-12.",
       {"李明, 王芳，张伟，等", "基于深度学习的识别研究", "J", ". 农业工程学报, 2021, 37(8): 1-12.",
        "2021", ""},
       1.0,
       "[21] 李明, 王芳，张伟，等. 基于深度学习的识别研究[J]. 农业工程学报, 2021, 37(8): 1-12.",
       NO_WARN},
      {"English authors with et al. and a joiner",
       "6",
       "He K, Zhang X, Ren S, et al. Deep residual learning[C]//Proceedings of CVPR. Las Vegas: "
       "IEEE, 2016: 770-778.",
       {"He K, Zhang X, Ren S, et al", "Deep residual learning", "C",
        "Proceedings of CVPR. Las Vegas: IEEE, 2016: 770-778.", "2016", "//"},
       1.0,
       "[6] He K, Zhang X, Ren S, et al. Deep residual learning[C]//Proceedings of CVPR. Las "
       "Vegas: IEEE, 2016: 770-778.",
       NO_WARN},
      {"stray full stops after a separator go",
       "22",
       "张三, 李四. 题名[J]. 学报,.2020.",
       {"张三, 李四", "题名", "J", ". 学报,2020.", "2020", ""},
       1.0,
       "[22] 张三, 李四. 题名[J]. 学报,2020.",
       NO_WARN},
      // Full-width brackets and full stops are no marks of the pattern: the
      // entry falls back with its words as they are.
      {"full-width marks",
       "23",
       "李明，王芳，等．基于深度学习的识别研究［J］．农业工程学报，2021，37（8）：1-12．",
       {"", "李明，王芳，等．基于深度学习的识别研究［J］．农业工程学报，2021，37（8）：1-12．", "",
        "", "2021", ""},
       0.65,
       "[23] 李明，王芳，等．基于深度学习的识别研究［J］．农业工程学报，2021，37（8）：1-12．",
       UNCERTAIN},
      // A year in full-width digits is a year.
      {"full-width digits",
       "24",
       "张三. 题名[J]. 学报, ２０２０, ３(１): １-５.",
       {"张三", "题名", "J", ". 学报, ２０２０, ３(１): １-５.", "２０２０", ""},
       1.0,
       "[24] 张三. 题名[J]. 学报, ２０２０, ３(１): １-５.",
       NO_WARN},
      {"long number",
       "123456789012345678901234567890",
       "刘一. 题名[J]. 学报,2020.",
       {"刘一", "题名", "J", ". 学报,2020.", "2020", ""},
       1.0,
       "[123456789012345678901234567890] 刘一. 题名[J]. 学报,2020.",
       NO_WARN},
      {"empty entry", "9", "", {}, 0.5, "[9] ", UNCERTAIN},
      // Addresses and DOIs keep their inner full stops.
      // A full stop between two words without a blank is no split and
      // gets no blank: it may stand inside a token.
      {"fallback with a URL",
       "25",
       "Python Software Foundation.Python 3 documentation.https://docs.python.org/3/library/"
       "re.html.2024",
       {"",
        "Python Software Foundation.Python 3 documentation.https://docs.python.org/3/library/"
        "re.html.2024",
        "", "", "2024", ""},
       0.65,
       "[25] Python Software Foundation.Python 3 documentation.https://docs.python.org/3/library/"
       "re.html.2024",
       UNCERTAIN},
      {"fallback with a www address",
       "26",
       "中国知网.学术资源总库.www.cnki.net.2023",
       {"中国知网", "学术资源总库.www.cnki.net.2023", "", "", "2023", ""},
       0.8,
       "[26] 中国知网.学术资源总库. www.cnki.net.2023",
       UNCERTAIN},
      {"fallback with a DOI",
       "27",
       "Zhang Y.Deep models for plants.Plant Methods,2020.DOI:10.1186/s13007-020-00624-2",
       {"", "Zhang Y.Deep models for plants.Plant Methods,2020.DOI:10.1186/s13007-020-00624-2", "",
        "", "2020", ""},
       0.65,
       "[27] Zhang Y.Deep models for plants.Plant Methods,2020.DOI:10.1186/s13007-020-00624-2",
       UNCERTAIN},
      {"fallback with a bare DOI after a Chinese full stop",
       "28",
       "王五。数据集说明。10.5281/zenodo.1234567",
       {"王五", "数据集说明。10.5281/zenodo.1234567", "", "", "", ""},
       0.65,
       "[28] 王五。数据集说明。 10.5281/zenodo.1234567",
       UNCERTAIN},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedRef parsed = parse_ref(c.raw);
    EXPECT_EQ(parsed.fields, c.fields);
    // Compares within a few units in the last place, because a confidence added up from fractions
    // need not equal the decimal literal bit for bit.
    EXPECT_DOUBLE_EQ(parsed.conf, c.conf);
    // A list of one entry. The last two members play no part in what is checked here, so they get
    // neutral values.
    const std::vector<RefResult> results = reformat({{c.num, c.raw, 0, {}}});
    // An assertion rather than an expectation, because the lines below index the first result and
    // would read past the end of an empty vector.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].num, c.num);
    // The old text has to come back byte for byte, loose blanks included, not in its cleaned form.
    EXPECT_EQ(results[0].old, c.raw);
    EXPECT_EQ(results[0].new_text, c.new_text);
    EXPECT_DOUBLE_EQ(results[0].conf, c.conf);
    EXPECT_EQ(results[0].warn, c.warn);
  }
}

// Every type code of GB/T 7714-2015, with and without a carrier, is a
// type mark: the entry parses and stays in form.
TEST(ParseRef, EveryTypeCodeOfTheStandard) {
  // The loop variable is a std::string although the list holds C strings: the concatenation below
  // needs one operand that is a string object.
  for (const std::string code :
       {"M",  "C", "G",  "N",  "J", "D",     "R",     "S",    "P",    "DB",   "CP",
        "EB", "A", "CM", "DS", "Z", "DB/OL", "CP/MT", "M/DK", "J/CD", "EB/OL"}) {
    SCOPED_TRACE(code);
    const std::string raw = "张三. 题名[" + code + "]. 北京: 出版社, 2015.";
    const ParsedRef parsed = parse_ref(raw);
    // A code that is not recognised would leave this empty and keep the mark in the title, as the
    // [Q] row of the entry table shows.
    EXPECT_EQ(parsed.fields.type, code);
    EXPECT_EQ(parsed.fields.author, "张三");
    const std::vector<RefResult> results = reformat({{"1", raw, 0, {}}});
    // The raw text is already in form, so anything but the added label is a change that should not
    // happen. For "M" the result is "[1] 张三. 题名[M]. 北京: 出版社, 2015.".
    EXPECT_EQ(results[0].new_text, "[1] " + raw);
    EXPECT_FALSE(results[0].warn);
  }
}

// The punctuation of GB/T 7714-2015: no blank before a comma or a full
// stop, none after "//", initials before a comma stay with their authors.
TEST(Reformat, PunctuationOfTheStandard) {
  // The first row has a stop before a comma, "J.,", which must survive, whereas a stop after a
  // comma is stray and goes. It must not end the author list either; the split comes at "K. P". In
  // the last row the stop of ".NET" follows a blank, not a separator, and so stays.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Smith J., Doe K. Parsing text[J]. Nature, 2015.",
       "[1] Smith J., Doe K. Parsing text[J]. Nature, 2015."},
      {"王五. 题名[C]// 会议论文集. 北京: IEEE , 2009 .",
       "[1] 王五. 题名[C]//会议论文集. 北京: IEEE, 2009."},
      {"Li X. Use of .NET[M]. Redmond: MS Press , 2009.",
       "[1] Li X. Use of .NET[M]. Redmond: MS Press, 2009."},
  };
  for (const auto& [raw, expected] : cases) {
    SCOPED_TRACE(raw);
    EXPECT_EQ(reformat({{"1", raw, 0, {}}})[0].new_text, expected);
  }
}

// A rendered entry in form renders to itself: a second pass changes
// nothing and finds the same fields.
TEST(Reformat, NewTextIsAFixedPoint) {
  // Covers the different ways to a new text: loose blanks, a joiner, commas without blanks, and,
  // in the last entry, the fallback for a text without a type mark.
  const std::vector<std::string> raws = {
      "王五 , 李四.  数据挖掘方法研究[J].计算机学报,2019,42(3):1-10.",
      "Smith J, Doe K. Deep learning for text[C]//Proceedings of ACL. Beijing: ACL, 2020: 1-9.",
      "LeCun  Y ,Bengio Y,Hinton G .Deep learning [J] .Nature,2015,521(7553):436-444.",
      "Wang L. Growth of 2.5 percent.2019.Vol.3",
  };
  for (const std::string& raw : raws) {
    SCOPED_TRACE(raw);
    const RefResult once = reformat({{"1", raw, 0, {}}}).front();
    // Drops "[1] ", which is four bytes because the number has one digit; a longer number would
    // need a larger offset. Left in place, the label would be read as part of the entry and a
    // second one put before it.
    const std::string body = once.new_text.substr(4);
    const RefResult twice = reformat({{"1", body, 0, {}}}).front();
    EXPECT_EQ(twice.new_text, once.new_text);
    // Three of the entries have no hint in either pass. The last stays uncertain both times, since
    // rendering does not supply the type mark it lacks.
    EXPECT_EQ(twice.warn, once.warn);
  }
}

TEST(Reformat, KeepsOrderAndNumbers) {
  // The number 3 occurs twice and comes before 1, so sorting by number or merging equal numbers
  // would show. "x" and "y" hold no recognisable part and must still yield a result each, so that
  // results and entries pair up by index.
  const std::vector<RefResult> results =
      reformat({{"3", "刘一. 题名[J]. 学报,2020.", 4, {}}, {"1", "x", 5, {}}, {"3", "y", 6, {}}});
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].new_text, "[3] 刘一. 题名[J]. 学报,2020.");
  EXPECT_EQ(results[1].new_text, "[1] x");
  EXPECT_EQ(results[2].new_text, "[3] y");
  EXPECT_TRUE(reformat({}).empty());
}

// Returns an empty string for zero repetitions.
std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Long runs of the characters the patterns look at end in time and
// without a match error.
TEST(Reformat, HostileEntries) {
  // Each input repeats something that starts a match without finishing it, or that could match at
  // many places: "[J/AB" never closes its bracket, and "10.1234/" looks like the start of a DOI
  // every eight bytes. At 200,000 bytes and more, a pattern that rescans the rest from each
  // position needs some ten billion steps, and one that recurses per character can exhaust the
  // stack.
  const std::vector<std::string> raws = {
      repeated(". ", 100000),
      repeated(",.", 100000),
      repeated("[J/AB", 50000),
      repeated("A.", 100000) + "[J]" + repeated(" ", 100000),
      "https://" + repeated("a.b", 100000),
      repeated("10.1234/", 50000),
      repeated("2.", 100000),
      repeated("\u3000\n", 100000),
  };
  for (const std::string& raw : raws) {
    // Keeps a failure message from printing hundreds of kilobytes. Twelve bytes are three whole
    // repetitions of the last input, whose ideographic space takes three bytes in UTF-8, so no
    // character is cut in half.
    SCOPED_TRACE(raw.substr(0, 12));
    const std::vector<RefResult> results = reformat({{"1", raw, 0, {}}});
    ASSERT_EQ(results.size(), 1u);
    // With position 0, rfind tests for a prefix and does not search the long text. The rest of the
    // new text is left open, as the point here is that the call returns a result.
    EXPECT_EQ(results[0].new_text.rfind("[1] ", 0), 0u);
  }
}

// One input with the results of both cleaning functions. They differ in a single row: "李四 ；。王五"
// keeps the blank before the full-width semicolon in clean and loses it in clean_author. Both drop
// the full stop after the semicolon.
struct CleanCase {
  std::string in;
  std::string clean;
  std::string author;
};

// Runs of white space, line breaks and the ideographic space U+3000 included, shrink to one blank
// and vanish at the ends, so a text of nothing else becomes empty. Full stops go when they
// directly follow a separator, also several at once: "A、.B：..C" becomes "A、B：C". After a blank or
// between digits they stay, as in "using .NET" and "1.5".
TEST(Clean, BlanksAndStrayFullStops) {
  const std::vector<CleanCase> cases = {
      {"", "", ""},
      {" \n\t\u3000 ", "", ""},
      {"a\nb\u3000\u3000c", "a b c", "a b c"},
      {"张三 ,.李四 ；。王五", "张三,李四 ；王五", "张三,李四；王五"},
      {"A ,B", "A,B", "A,B"},
      {"IEEE , 2009 .", "IEEE, 2009.", "IEEE, 2009."},
      {"using .NET", "using .NET", "using .NET"},
      {"A,  B", "A, B", "A, B"},
      {"A、.B：..C", "A、B：C", "A、B：C"},
      {"a. b", "a. b", "a. b"},
      {"1.5", "1.5", "1.5"},
  };
  for (const CleanCase& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(clean(c.in), c.clean);
    EXPECT_EQ(clean_author(c.in), c.author);
  }
}

TEST(FallbackNormalize, BlanksAfterFullStopsOutsideNumbersAndAddresses) {
  // In these rows a blank is added where a Latin letter or digit follows the full stop but none
  // stands directly before it: 题名.2019 becomes 题名. 2019, while "Vol.3" and "3。5" stay. Between
  // Chinese characters nothing is added, nor after a stop that ends the text. In the row with
  // 下载.Now the stops inside the address stay as they are, and the one after 下载 gets its blank.
  const std::vector<std::pair<std::string, std::string>> cases = {
      // A full stop inside a token (between Latin letters or digits)
      // stays as it is.
      {"a.b。c", "a.b。c"},
      {"2.5 and 3。5", "2.5 and 3。5"},
      {"Vol.3", "Vol.3"},
      {"3.Vol", "3.Vol"},
      {"Node.js and ASP.NET", "Node.js and ASP.NET"},
      {"U.S.A, v1.2", "U.S.A, v1.2"},
      {"deep learning.Nature", "deep learning.Nature"},
      {"a. b", "a. b"},
      {"see HTTPS://Example.org/x.y.z.", "see HTTPS://Example.org/x.y.z."},
      {"site www.a.b/c.d.", "site www.a.b/c.d."},
      {"url http://a.b/c 。Next", "url http://a.b/c 。 Next"},
      {"地址https://a.cn/b.html。下载.Now", "地址https://a.cn/b.html。下载. Now"},
      {"题名.2019", "题名. 2019"},
      {"v2010.1234/abc.def", "v2010.1234/abc.def"},
      {"doi 10.1000/182.x", "doi 10.1000/182.x"},
      {"10.12/short.x", "10.12/short.x"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(fallback_normalize(in), out);
  }
}

}  // namespace
}  // namespace dvn::ref_reformat
