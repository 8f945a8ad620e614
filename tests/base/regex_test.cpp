/*
 * Holds Regex to the results of Python's re module and then to its own promises on errors, limits
 * and sharing. The table rows go through run(), which compiles the pattern, makes the call that
 * the row's Op selects and flattens the result to text, so that one string comparison covers
 * positions, groups and unset groups. The tests after it take up what that text cannot show:
 * accessors, error messages, runaway backtracking, callbacks, threads and the scope that spares
 * repeated UTF-8 checks. Offsets are bytes, not characters, so a Chinese character such as 章
 * advances them by three.
 */
#include "dvn/base/regex.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace dvn::base {
namespace {

using namespace std::string_view_literals;

enum class Op { kSearch, kMatch, kFullmatch, kFindAll, kSub, kSplit };

struct Case {
  Op op;
  // The texts are views with their own length, not C strings, because one kSub row expects NUL
  // bytes inside its result and would otherwise be cut at the first.
  std::string_view pattern;
  std::string_view subject;
  std::string_view flags;  // any of "i", "m", "s"
  std::string_view arg;    // the replacement template of kSub
  std::size_t pos;         // byte position of kSearch and kMatch
  // kSearch, kMatch, kFullmatch: "-" for no match, else "start:end" in bytes
  // followed by "|text" per group ("<unset>" for a group that did not take
  // part); kFindAll: the matches so written, joined by " ; "; kSub: the
  // result; kSplit: the parts joined by "|".
  std::string_view expected;
};

// Turns a match into the notation of Case::expected. For "(a)|(b)" on "xb" it gives
// "1:2|<unset>|b". A group that matched the empty text leaves nothing after its bar, which keeps
// it distinct from an unset one.
std::string describe(const std::optional<Match>& m) {
  if (!m) return "-";
  std::string out = std::to_string(m->start()) + ":" + std::to_string(m->end());
  // Starts at 1 because group 0 is the whole match, already given by the two offsets.
  for (std::size_t g = 1; g < m->size(); ++g) {
    out += "|";
    out += m->matched(g) ? std::string(m->str(g)) : "<unset>";
  }
  return out;
}

// Letters other than the three are ignored without a word, so a mistyped flag in a row shows up
// only as a wrong result.
RegexFlags flags_of(std::string_view f) {
  RegexFlags flags;
  flags.ignore_case = f.find('i') != std::string_view::npos;
  flags.multiline = f.find('m') != std::string_view::npos;
  flags.dotall = f.find('s') != std::string_view::npos;
  return flags;
}

std::string run(const Case& c) {
  // Compiled anew for each row. A pattern that fails to compile throws through run() and ends the
  // whole table test, leaving the later rows untried.
  const Regex re(c.pattern, flags_of(c.flags));
  switch (c.op) {
    case Op::kSearch:
      return describe(re.search(c.subject, c.pos));
    case Op::kMatch:
      return describe(re.match(c.subject, c.pos));
    case Op::kFullmatch:
      return describe(re.fullmatch(c.subject));
    case Op::kFindAll: {
      std::string out;
      for (const Match& m : re.find_all(c.subject)) {
        // An empty out can stand for "first match" because describe() never returns an empty text;
        // even an empty match is written as "0:0".
        if (!out.empty()) out += " ; ";
        out += describe(m);
      }
      return out;
    }
    case Op::kSub:
      return re.sub(c.arg, c.subject);
    case Op::kSplit: {
      std::string out;
      const auto parts = re.split(c.subject);
      for (std::size_t i = 0; i < parts.size(); ++i) {
        // Goes by the index and not by whether out is empty, since the first part may itself be
        // empty: splitting "axbc" on "x*" must give "|a||b|c|" with its leading bar.
        if (i) out += "|";
        out += parts[i];
      }
      return out;
    }
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return {};
}

// Expected values are those of Python 3.11's re module on the same pattern,
// flags and text (positions converted to UTF-8 byte offsets). A split on a
// group that did not take part gives an empty text where Python gives None.
const Case kCases[] = {
    {Op::kSearch, "\\d+"sv, "第１２章 3"sv, ""sv, ""sv, 0, "3:9"sv},
    {Op::kFindAll, "\\d"sv, "٣१２x"sv, ""sv, ""sv, 0, "0:2 ; 2:5 ; 5:8"sv},
    {Op::kSearch, "第([一二三四五六七八九十百千\\d]+)[章篇节]"sv, "\343\200\200第十二章 绪论"sv,
     ""sv, ""sv, 0, "3:15|十二"sv},
    {Op::kFindAll, "\\s"sv,
     "a\343\200\200b\034c\037d\302\205e\302\240f\342\200\250g\342\200\257h\342\201\237i\341\232\200j\342\200\212k\013l"sv,
     ""sv, ""sv, 0,
     "1:4 ; 5:6 ; 7:8 ; 9:11 ; 12:14 ; 15:18 ; 19:22 ; 23:26 ; 27:30 ; 31:34 ; 35:36"sv},
    {Op::kSearch, "\\s"sv, "\341\240\216\342\200\213\357\273\277\033\342\201\240x"sv, ""sv, ""sv, 0,
     "-"sv},
    {Op::kSearch, "\\S+"sv, " \341\240\216\342\200\213\034"sv, ""sv, ""sv, 0, "1:7"sv},
    {Op::kFindAll, "[\\s]+"sv, "a \034\343\200\200b\302\240c"sv, ""sv, ""sv, 0, "1:6 ; 7:9"sv},
    {Op::kFindAll, "[^\\s]+"sv, " \034ab\343\200\200中\341\240\216文 "sv, ""sv, ""sv, 0,
     "2:4 ; 7:16"sv},
    {Op::kFindAll, "[^\\s\\d]+"sv, "ab1 cd\343\200\200２e"sv, ""sv, ""sv, 0, "0:2 ; 4:6 ; 12:13"sv},
    {Op::kFindAll, "[\\S]+"sv, "\343\200\200ab\035c "sv, ""sv, ""sv, 0, "3:5 ; 6:7"sv},
    {Op::kFindAll, "[^\\S]+"sv, "ab \034\343\200\200cd\302\205"sv, ""sv, ""sv, 0, "2:7 ; 9:11"sv},
    {Op::kFindAll, "[a\\S]"sv, " a b\343\200\200"sv, ""sv, ""sv, 0, "1:2 ; 3:4"sv},
    {Op::kFindAll, "[^a\\S]+"sv, "xa \343\200\200\034a b"sv, ""sv, ""sv, 0, "2:7 ; 8:9"sv},
    {Op::kFindAll, "[\\s\\S]"sv, "a\n\343\200\200"sv, ""sv, ""sv, 0, "0:1 ; 1:2 ; 2:5"sv},
    {Op::kSearch, "(?<![\\S])\\d+"sv, "x12 34"sv, ""sv, ""sv, 0, "4:6"sv},
    {Op::kFindAll, "[\\\\s]+"sv, "s\\ t\343\200\200s"sv, ""sv, ""sv, 0, "0:2 ; 7:8"sv},
    {Op::kFindAll, "\\\\s"sv, "a\\s \\S"sv, ""sv, ""sv, 0, "1:3"sv},
    {Op::kFindAll, "[\\]\\\\s]+"sv, "a]\\s b"sv, ""sv, ""sv, 0, "1:4"sv},
    {Op::kFindAll, "[]s]+"sv, " ]s] "sv, ""sv, ""sv, 0, "1:4"sv},
    {Op::kFindAll, "[[:a]+"sv, "x[:a]"sv, ""sv, ""sv, 0, "1:4"sv},
    {Op::kSearch, "a\\Z"sv, "a\n"sv, ""sv, ""sv, 0, "-"sv},
    {Op::kSearch, "a$"sv, "a\n"sv, ""sv, ""sv, 0, "0:1"sv},
    {Op::kSearch, "a\\Z"sv, "ba"sv, ""sv, ""sv, 0, "1:2"sv},
    {Op::kFindAll, "a{,2}"sv, "aaa"sv, ""sv, ""sv, 0, "0:2 ; 2:3 ; 3:3"sv},
    {Op::kFindAll, "a{,}"sv, "aaab"sv, ""sv, ""sv, 0, "0:3 ; 3:3 ; 4:4"sv},
    {Op::kFindAll, "x{,2"sv, "x{,2"sv, ""sv, ""sv, 0, "0:4"sv},
    {Op::kFindAll, "x{2,}"sv, "x xx xxx"sv, ""sv, ""sv, 0, "2:4 ; 5:8"sv},
    {Op::kFindAll, "\\v"sv, "\n\013\015\014"sv, ""sv, ""sv, 0, "1:2"sv},
    {Op::kFindAll, "[\\v]"sv, "\n\013\342\200\250"sv, ""sv, ""sv, 0, "1:2"sv},
    {Op::kFindAll, "[\\u3400-\\u9fff]+"sv, "abc中文def㐀𠀀"sv, ""sv, ""sv, 0, "3:9 ; 12:15"sv},
    {Op::kFindAll, "\\U0001F600"sv, "a😀b"sv, ""sv, ""sv, 0, "1:5"sv},
    {Op::kSearch, "(?P<num>\\d+)\\.(?P=num)"sv, "1.2 12.12"sv, ""sv, ""sv, 0, "4:9|12"sv},
    {Op::kSearch, "(a)|(b)"sv, "xb"sv, ""sv, ""sv, 0, "1:2|<unset>|b"sv},
    {Op::kSearch, "(?:(\\d+)年)?(\\d+)月"sv, "5月"sv, ""sv, ""sv, 0, "0:4|<unset>|5"sv},
    {Op::kSearch, "(?<=第)\\d+(?=章)"sv, "第12章"sv, ""sv, ""sv, 0, "3:5"sv},
    {Op::kSearch, "(?<!\\d)\\d{1,3}\\s*$"sv, "绪论 2021 研究背景 12\343\200\200"sv, ""sv, ""sv, 0,
     "25:30"sv},
    {Op::kSearch,
     "^(?:\\d+(?:\\.\\d+)*|第[一二三四五六七八九十百千\\d]+[章篇节])\\s+[^\\d\\s].*?(?<!\\d)\\d{1,3}\\s*$"sv,
     "第一章 绪论 12"sv, ""sv, ""sv, 0, "0:19"sv},
    {Op::kSearch,
     "^(?:\\d+(?:\\.\\d+)*|第[一二三四五六七八九十百千\\d]+[章篇节])\\s+[^\\d\\s].*?(?<!\\d)\\d{1,3}\\s*$"sv,
     "1.2\343\200\200研究方法2021"sv, ""sv, ""sv, 0, "-"sv},
    {Op::kSearch, "<.+?>"sv, "<a><b>"sv, ""sv, ""sv, 0, "0:3"sv},
    {Op::kSearch, "\\d+?"sv, "123"sv, ""sv, ""sv, 0, "0:1"sv},
    {Op::kSearch, "(\\d+?)(\\d*)$"sv, "2024"sv, ""sv, ""sv, 0, "0:4|2|024"sv},
    {Op::kSearch, "\\d(?!\\d)"sv, "12a3"sv, ""sv, ""sv, 0, "1:2"sv},
    {Op::kSearch,
     "(?:参考文献|参考资料|引用文献|References|Bibliography)?\\s*(?:内容|正文|条目)\\s*[：:]"sv,
     "参考文献\343\200\200正文：宋体五号"sv, ""sv, ""sv, 0, "0:24"sv},
    {Op::kSearch,
     "(?:参考文献|参考资料|引用文献|References|Bibliography)?\\s*(?:内容|正文|条目)\\s*[：:]"sv,
     "标题为黑体，条目:宋体"sv, ""sv, ""sv, 0, "18:25"sv},
    {Op::kSearch, "悬挂缩进\\s*([\\d.]+)\\s*字符"sv, "悬挂缩进 ２.5 字符"sv, ""sv, ""sv, 0,
     "0:25|２.5"sv},
    {Op::kSearch, "(?:标题|Heading)\\s*(\\d)"sv, "HEADING\343\200\200２"sv, "i"sv, ""sv, 0,
     "0:13|２"sv},
    {Op::kSearch, "^toc\\b"sv, "TOC Heading"sv, "i"sv, ""sv, 0, "0:3"sv},
    {Op::kSearch, "^toc\\b"sv, "toc1"sv, "i"sv, ""sv, 0, "-"sv},
    {Op::kSearch, "^toc\\b"sv, "toc中"sv, "i"sv, ""sv, 0, "-"sv},
    {Op::kSearch, "heading|标题"sv, "一级标题"sv, "i"sv, ""sv, 0, "6:12"sv},
    {Op::kFindAll, "σ"sv, "ΟΔΟΣ ς σ"sv, "i"sv, ""sv, 0, "6:8 ; 9:11 ; 12:14"sv},
    {Op::kFindAll, "^\\w"sv, "ab\ncd\n"sv, "m"sv, ""sv, 0, "0:1 ; 3:4"sv},
    {Op::kFindAll, "^"sv, "a\nb\n"sv, "m"sv, ""sv, 0, "0:0 ; 2:2 ; 4:4"sv},
    {Op::kFindAll, "$"sv, "a\nb\n"sv, "m"sv, ""sv, 0, "1:1 ; 3:3 ; 4:4"sv},
    {Op::kFindAll, "$"sv, "a\nb\n"sv, ""sv, ""sv, 0, "3:3 ; 4:4"sv},
    {Op::kSearch, "a.b"sv, "a\nb"sv, ""sv, ""sv, 0, "-"sv},
    {Op::kSearch, "a.b"sv, "a\nb"sv, "s"sv, ""sv, 0, "0:3"sv},
    {Op::kSearch, "a.b"sv, "a\015b"sv, ""sv, ""sv, 0, "0:3"sv},
    {Op::kSearch, "a.b"sv, "a\342\200\250b"sv, ""sv, ""sv, 0, "0:5"sv},
    {Op::kFindAll, "\\w+"sv, "中文_ab１ x-y"sv, ""sv, ""sv, 0, "0:12 ; 13:14 ; 15:16"sv},
    {Op::kFindAll, "\\b\\w+\\b"sv, "数据 data,值"sv, ""sv, ""sv, 0, "0:6 ; 7:11 ; 12:15"sv},
    {Op::kMatch, "\\d+"sv, "a12"sv, ""sv, ""sv, 0, "-"sv},
    {Op::kMatch, "\\d+"sv, "a12"sv, ""sv, ""sv, 1, "1:3"sv},
    {Op::kMatch, "^\\d+"sv, "a12"sv, ""sv, ""sv, 1, "-"sv},
    {Op::kSearch, "^\\d+"sv, "a12"sv, ""sv, ""sv, 1, "-"sv},
    {Op::kSearch, "(?<=a)\\d"sv, "a12"sv, ""sv, ""sv, 1, "1:2"sv},
    {Op::kMatch, "章"sv, "第一章"sv, ""sv, ""sv, 6, "6:9"sv},
    {Op::kSearch, "\\d"sv, "１２３"sv, ""sv, ""sv, 6, "6:9"sv},
    {Op::kSearch, ""sv, "abc"sv, ""sv, ""sv, 3, "3:3"sv},
    {Op::kFullmatch, "a|ab"sv, "ab"sv, ""sv, ""sv, 0, "0:2"sv},
    {Op::kFullmatch, "\\d+"sv, "12a"sv, ""sv, ""sv, 0, "-"sv},
    {Op::kFullmatch, "a$"sv, "a\n"sv, ""sv, ""sv, 0, "-"sv},
    {Op::kFullmatch, ".*?"sv, "中文"sv, ""sv, ""sv, 0, "0:6"sv},
    {Op::kMatch, "a|ab"sv, "ab"sv, ""sv, ""sv, 0, "0:1"sv},
    {Op::kFindAll, "x*"sv, "abxd"sv, ""sv, ""sv, 0, "0:0 ; 1:1 ; 2:3 ; 3:3 ; 4:4"sv},
    {Op::kFindAll, ""sv, "中文"sv, ""sv, ""sv, 0, "0:0 ; 3:3 ; 6:6"sv},
    {Op::kFindAll, "\\b"sv, "ab cd"sv, ""sv, ""sv, 0, "0:0 ; 2:2 ; 3:3 ; 5:5"sv},
    {Op::kFindAll, "a?"sv, "baa"sv, ""sv, ""sv, 0, "0:0 ; 1:2 ; 2:3 ; 3:3"sv},
    {Op::kFindAll, "(?=\\d)|\\d"sv, "1a2"sv, ""sv, ""sv, 0, "0:0 ; 0:1 ; 2:2 ; 2:3"sv},
    {Op::kFindAll, "\\s*"sv, " a\343\200\200 b"sv, ""sv, ""sv, 0, "0:1 ; 1:1 ; 2:6 ; 6:6 ; 7:7"sv},
    {Op::kSub, "x*"sv, "abxd"sv, ""sv, "-"sv, 0, "-a-b--d-"sv},
    {Op::kSub, ""sv, "中文"sv, ""sv, "|"sv, 0, "|中|文|"sv},
    {Op::kSub, "(\\d+)-(\\d+)"sv, "1-2 和 30-40"sv, ""sv, "\\2~\\1"sv, 0, "2~1 和 40~30"sv},
    {Op::kSub, "(?P<y>\\d{4})年"sv, "2021年、2022年"sv, ""sv, "[\\g<y>]"sv, 0, "[2021]、[2022]"sv},
    {Op::kSub, "(\\d)"sv, "a1b2"sv, ""sv, "<\\g<0>\\g<1>>"sv, 0, "a<11>b<22>"sv},
    {Op::kSub, "(a)|b"sv, "ab"sv, ""sv, "[\\1]"sv, 0, "[a][]"sv},
    {Op::kSub, "\\s+"sv, "中\343\200\200 文\034字"sv, ""sv, ""sv, 0, "中文字"sv},
    {Op::kSub, "[^\\d.\\-]"sv, "１２.5cm-x"sv, ""sv, ""sv, 0, "１２.5-"sv},
    {Op::kSub, "a"sv, "aba"sv, ""sv, "\\\\-\\n\\t\\&"sv, 0, "\\-\n\t\\&b\\-\n\t\\&"sv},
    {Op::kSub, "(a)"sv, "aba"sv, ""sv, "\\1\\0\\101"sv, 0, "a\000Aba\000A"sv},
    {Op::kSub, "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)"sv, "abcdefghijk"sv, ""sv, "\\10\\11\\1"sv, 0,
     "jka"sv},
    {Op::kSub, "^\\s*\\[\\d+\\]\\s*"sv, " [12]  张三. 论文[J]."sv, ""sv, ""sv, 0,
     "张三. 论文[J]."sv},
    {Op::kSub, "a*"sv, "baac"sv, ""sv, "-"sv, 0, "-b--c-"sv},
    {Op::kSplit, "\\s*[,，]\\s*"sv, "a , b，c，"sv, ""sv, ""sv, 0, "a|b|c|"sv},
    {Op::kSplit, "x*"sv, "axbc"sv, ""sv, ""sv, 0, "|a||b|c|"sv},
    {Op::kSplit, "(-)|x"sv, "a-bxc"sv, ""sv, ""sv, 0, "a|-|b||c"sv},
    {Op::kSplit, "\\b"sv, "a b"sv, ""sv, ""sv, 0, "|a| |b|"sv},
    {Op::kSplit, "\\s+"sv, "\343\200\200a b\034c "sv, ""sv, ""sv, 0, "|a|b|c|"sv},
    {Op::kSearch, "(?x) (\\d+) \\s* # digits [then\n 章"sv, "第 12 章"sv, ""sv, ""sv, 0,
     "4:10|12"sv},
    {Op::kSearch, "(?i)heading"sv, "HeAdInG"sv, ""sv, ""sv, 0, "0:7"sv},
    {Op::kFindAll, "[\\s\\d]+"sv, "a 1\343\200\200２b"sv, ""sv, ""sv, 0, "1:9"sv},
    {Op::kSearch, "\\B"sv, ""sv, ""sv, ""sv, 0, "-"sv},
    {Op::kFindAll, "\\B"sv, "ab 中"sv, ""sv, ""sv, 0, "1:1"sv},
};

TEST(RegexTest, AgreesWithPythonRe) {
  // To check a row by hand, count bytes: in "第１２章 3" the first character takes 0 to 3 and the two
  // full-width digits three each, hence "3:9". Empty matches follow Python: "x*" on "abxd" finds
  // 2:3 and then the empty 3:3 right behind it.
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "pattern \"" << c.pattern << "\" on \"" << c.subject << "\"");
    EXPECT_EQ(run(c), c.expected);
  }
}

TEST(RegexTest, GroupAccessors) {
  const Regex re(R"((?P<year>\d{4})年(?:(?P<month>\d+)月)?)");
  const auto m = re.search("始于２０２１年春");
  ASSERT_TRUE(m);
  // Three groups with group 0, and month counts although it took no part in this match.
  EXPECT_EQ(m->size(), 3u);
  EXPECT_EQ(m->str(), "２０２１年");
  EXPECT_EQ(m->named("year"), "２０２１");
  EXPECT_FALSE(m->matched(2));
  EXPECT_EQ(m->group(2), std::nullopt);
  // An unset group has no position, and npos keeps it apart from an empty match at offset 0.
  EXPECT_EQ(m->start(2), std::string_view::npos);
  EXPECT_EQ(m->end(2), std::string_view::npos);
  // named() gives the same empty text for an unset group and for a name the pattern lacks. Callers
  // who must tell unset from empty need matched() or group().
  EXPECT_EQ(m->named("month"), "");
  EXPECT_EQ(m->named("day"), "");
  // An index past the last group is answered like an unset group and does not throw.
  EXPECT_FALSE(m->matched(7));
  EXPECT_EQ(m->str(7), "");
  EXPECT_EQ(m->group(1), std::optional<std::string_view>("２０２１"));
}

TEST(RegexTest, MatchOutlivesItsRegex) {
  // Declared outside the block so that the regex is destroyed first. The match has to reach the
  // group names without it.
  std::optional<Match> m;
  {
    const Regex re(R"((?P<n>\d+)章)");
    m = re.match("12章");
  }
  ASSERT_TRUE(m);
  EXPECT_EQ(m->named("n"), "12");
}

TEST(RegexTest, InvalidPatternsNameThePattern) {
  // Besides plain syntax errors the list holds a look-behind of unbounded length, a name used
  // twice, a reference to an unknown name and a pattern that is not UTF-8.
  for (const char* pattern :
       {"(", "[a", "a{2,1}", "(?<!a+)b", "*a", "a\\", "(?P<n>a)(?P<n>b)", "(?P=nope)", "\xff"}) {
    SCOPED_TRACE(pattern);
    try {
      const Regex re(pattern);
      // ADD_FAILURE lets the loop go on to the remaining patterns, where FAIL would leave the
      // test.
      ADD_FAILURE() << "compiled";
    } catch (const RegexError& e) {
      // The quotes belong to the expected text, so the message must contain the pattern whole and
      // unaltered.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + pattern + "\""), std::string::npos)
          << e.what();
    }
  }
}

TEST(RegexTest, ErrorOffsetRefersToThePatternAsWritten) {
  // \s is rewritten to a long class before compiling; the offset must still
  // point into the pattern the caller wrote.
  try {
    const Regex re(R"(\s\s\s+{,2}?)");
    FAIL() << "compiled";
  } catch (const RegexError& e) {
    EXPECT_NE(std::string(e.what()).find("at offset"), std::string::npos) << e.what();
    // The class that replaces \s covers U+3000. Its spelling in the message would show that the
    // rewritten pattern had leaked out.
    EXPECT_EQ(std::string(e.what()).find("x{3000}"), std::string::npos) << e.what();
  }
}

TEST(RegexTest, CatastrophicBacktrackingEndsWithAnError) {
  // The nested repetition can divide 40 letters into groups in 2^39 ways, and the final b makes
  // each of them fail, so the search cannot be carried to its end.
  const Regex re("(a+)+$");
  const std::string subject = std::string(40, 'a') + "b";
  // Giving up must not look like "no match", or a caller would take an undecided text for one
  // without a hit. That holds for each entry point, so several are tried.
  EXPECT_THROW(re.search(subject), RegexError);
  EXPECT_THROW(re.find_all(subject), RegexError);
  EXPECT_THROW(re.sub("x", subject), RegexError);
  try {
    re.match(subject);
    FAIL() << "matched";
  } catch (const RegexError& e) {
    EXPECT_NE(std::string(e.what()).find("backtracking"), std::string::npos) << e.what();
  }
  // A text it can decide quickly still works.
  EXPECT_TRUE(re.fullmatch(std::string(40, 'a')));
}

TEST(RegexTest, LongTextsNeedingDeepBacktrackingStillMatch) {
  // Each repetition of the group leaves a backtracking point; on a long text
  // that outgrows the JIT's stack, and the interpreter must take over.
  std::string subject;
  // 20000 rounds of two letters and the final c make 40001 bytes, with one repetition of the group
  // per letter.
  for (int i = 0; i < 20000; ++i) subject += "ab";
  subject += "c";
  const Regex re("(?:a|b)*c");
  const auto m = re.match(subject);
  ASSERT_TRUE(m);
  // The one c stands at the very end, so a match that reaches it has gone through all repetitions.
  EXPECT_EQ(m->end(), subject.size());
  const Regex captures("(a|b)*c");
  ASSERT_TRUE(captures.fullmatch(subject));
  // A repeated group keeps its last round, here the b just before c. This also shows that captures
  // survive such a long run.
  EXPECT_EQ(captures.fullmatch(subject)->str(1), "b");
}

TEST(RegexTest, RejectsTextThatIsNotUtf8) {
  const Regex re(R"(\d)");
  // In order: a byte that never occurs in UTF-8, an overlong form of the digit 1, an encoded
  // surrogate, and a three-byte character cut short. The first has a valid digit before the bad
  // byte, so the error must come even where a match could be found ahead of it.
  for (std::string_view bad : {"1\xff"sv, "\xc0\xb1"sv, "\xed\xa0\x80"sv, "ab\xe4\xb8"sv}) {
    // PrintToString escapes the bad bytes, which keeps the trace readable.
    SCOPED_TRACE(testing::Message() << testing::PrintToString(std::string(bad)));
    EXPECT_THROW(re.search(bad), RegexError);
    EXPECT_THROW(re.find_all(bad), RegexError);
    EXPECT_THROW(re.sub("x", bad), RegexError);
    EXPECT_THROW(re.split(bad), RegexError);
  }
}

TEST(RegexTest, StartInsideACharacterIsAnError) {
  // 中 fills bytes 0 to 2, so the offsets 1 and 2 fall inside it and 3 is where 文 begins.
  const Regex re(".");
  EXPECT_THROW(re.search("中文", 1), RegexError);
  EXPECT_THROW(re.match("中文", 2), RegexError);
  EXPECT_EQ(re.search("中文", 3)->str(), "文");
}

TEST(RegexTest, BadTemplatesAreErrors) {
  const Regex re(R"((?P<a>x)(y)?)");
  // The templates hold an unknown escape, groups the pattern lacks by number and by name,
  // unfinished or empty references, a negative number, a lone final backslash and an octal escape
  // above \377. The subject "abc" has no x, so the template must be checked even when there is
  // nothing to replace.
  for (const char* t : {R"(\q)", R"(\3)", R"(\g<3>)", R"(\g<nope>)", R"(\g<1)", R"(\g1)", R"(\g<>)",
                        R"(\g<-1>)", "end\\", R"(\400)"}) {
    SCOPED_TRACE(t);
    // Python rejects these even when nothing matches.
    EXPECT_THROW(re.sub(t, "abc"), RegexError);
  }
  // The first match is "xy" and gives x, y, y. The second is the last x, where group 2 is unset
  // and adds nothing, so the whole is "xyyx".
  EXPECT_EQ(re.sub(R"(\g<a>\2\g<2>)", "xyx"), "xyyx");
}

TEST(RegexTest, SubCount) {
  const Regex re(R"(\d)");
  EXPECT_EQ(re.sub("#", "1a2b3", 1), "#a2b3");
  EXPECT_EQ(re.sub("#", "1a2b3", 2), "#a#b3");
  EXPECT_EQ(re.sub("#", "1a2b3", 9), "#a#b#");
  const Regex empty("x*");
  // Empty matches use up the count as well: those before a and b are the first two and x is the
  // third, so d is copied as it stands. Without a limit the result would be "-a-b--d-".
  EXPECT_EQ(empty.sub("-", "abxd", 3), "-a-b-d");
}

TEST(RegexTest, SubFn) {
  const Regex re(R"((\d+)(cm)?)");
  // \d also matches full-width digits, which std::stoi cannot read, so the subjects used with this
  // callback must keep to ASCII digits.
  const auto doubled = [](const Match& m) {
    return std::to_string(2 * std::stoi(std::string(m.str(1)))) + (m.matched(2) ? "厘米" : "");
  };
  // "2cm" has group 2 set and becomes "4厘米"; in "12" it is unset and just the number is doubled.
  EXPECT_EQ(re.sub_fn(doubled, "边距 2cm，行距 12"), "边距 4厘米，行距 24");
  EXPECT_EQ(re.sub_fn(doubled, "1 2 3", 2), "2 4 3");
  const Regex empty("");
  // The callback is called for empty matches too. They lie at bytes 0, 3 and 4, because 中 takes
  // three bytes and a takes one.
  EXPECT_EQ(empty.sub_fn([](const Match& m) { return std::to_string(m.start()); }, "中a"),
            "0中3a4");
}

TEST(RegexTest, SharedAcrossThreads) {
  // The anchored forms are compiled on first use; several threads may be
  // first at once.
  const Regex re(R"(^第([一二三四五六七八九十\d]+)章\s*(\S*))");
  const std::string subject = "第十二章\u3000绪论";
  std::vector<std::thread> threads;
  // One slot per thread, so no lock is needed. The element type matters: a vector<bool> packs its
  // flags, and neighbouring writes would race.
  std::vector<int> ok(8, 0);
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop goes on changing it. The rest is captured by
    // reference and stays alive until the threads are joined.
    threads.emplace_back([&, t] {
      int good = 0;
      for (int i = 0; i < 200; ++i) {
        const auto a = re.match(subject);
        const auto b = re.fullmatch(subject);
        const auto c = re.search(subject);
        // The three matches are tested first, so the && chain does not dereference an empty
        // result. A round counts as one only if all its parts agree.
        good += a && b && c && a->str(1) == "十二" && b->str(2) == "绪论" &&
                re.find_all(subject).size() == 1;
      }
      ok[static_cast<std::size_t>(t)] = good;
    });
  }
  // The results may be read only after every thread has ended. Checking them here also keeps the
  // assertions on the main thread.
  for (auto& t : threads) t.join();
  for (int good : ok) EXPECT_EQ(good, 200);
}

}  // namespace
}  // namespace dvn::base

namespace dvn::base {
namespace {

TEST(CheckedUtf8Scope, SkipsOnlyTheCheckOfSlicesOfTheCheckedText) {
  const Regex word(R"(\w+)");
  const std::string text = "第1章 绪论";
  {
    // Needs a name: an unnamed object would end with this statement, and the searches below would
    // run outside the scope.
    const CheckedUtf8Scope checked(text);
    // Byte 3 is the start of the second character, so this slice begins on a boundary and is
    // searched as it is.
    EXPECT_EQ(word.search(std::string_view(text).substr(3))->str(), "1章");
    // A text outside the scope is still checked.
    EXPECT_THROW(word.search("a\xFF"), RegexError);
    // A slice cut inside a character is not a slice of valid text.
    EXPECT_THROW(word.search(std::string_view(text).substr(1)), RegexError);
  }
  // The constructor makes the check itself, so a character cut after two of its three bytes is
  // refused before a search is tried.
  EXPECT_THROW(CheckedUtf8Scope("\xE7\xAC"), RegexError);
  // The scope has ended by now, and the same text must still be accepted. The match stops at the
  // blank and takes in 章, since \w covers Chinese characters.
  EXPECT_EQ(word.search(text)->str(), "第1章");
}

}  // namespace
}  // namespace dvn::base
