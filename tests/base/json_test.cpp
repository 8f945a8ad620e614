/*
 * Compares the text from dump_json, character for character, with what Python's json.dumps gives,
 * and checks which texts parse_json takes or refuses. The later tests go through the small
 * readers, which turn a Json value into a truth value, a number, a member or Python's str() text.
 * Parser and writer report bad input by throwing std::runtime_error, while the number and member
 * readers answer nullopt or nullptr, so a caller can tell "not usable" without a catch.
 */
#include "dvn/base/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace dvn::base {
namespace {

TEST(DumpJson, IndentedFormMatchesPythonDumps) {
  // The keys are not in alphabetical order and 2.0 stands beside 1, so the result shows that order
  // is kept and that a float stays a float.
  const Json value = parse_json(
      R"({"zeta": 1, "alpha": [1, 2.0, "三号", {"b": null, "a": true}], "empty": {}, "none": []})");
  // json.dumps(value, ensure_ascii=False, indent=2)
  EXPECT_EQ(dump_json(value),
            "{\n"
            "  \"zeta\": 1,\n"
            "  \"alpha\": [\n"
            "    1,\n"
            "    2.0,\n"
            "    \"三号\",\n"
            "    {\n"
            "      \"b\": null,\n"
            "      \"a\": true\n"
            "    }\n"
            "  ],\n"
            "  \"empty\": {},\n"
            "  \"none\": []\n"
            "}");
}

TEST(DumpJson, CompactAndZeroIndentForms) {
  const Json value = parse_json(R"({"a": [1, {"b": false}], "c": {}})");
  // A negative indent puts everything on one line, with a space after each comma and colon.
  EXPECT_EQ(dump_json(value, -1), R"({"a": [1, {"b": false}], "c": {}})");
  // Indent 0 still breaks the lines, only without leading spaces; an empty container stays closed
  // as {}.
  EXPECT_EQ(dump_json(value, 0), "{\n\"a\": [\n1,\n{\n\"b\": false\n}\n],\n\"c\": {}\n}");
  EXPECT_EQ(dump_json(Json::array(), 2), "[]");
  EXPECT_EQ(dump_json(Json::object(), -1), "{}");
  EXPECT_EQ(dump_json(Json("x"), 2), "\"x\"");
}

struct ScalarCase {
  Json value;
  const char* expected;
};

TEST(DumpJson, WritesScalarsAsPython) {
  // A whole float keeps its ".0", and an exponent gets a sign where positive and at least two
  // digits: 1.5e-7 gives 1.5e-07. The largest uint64 must not pass through a signed type or a
  // double. The control character string is given its length, 3, because its last byte is a NUL.
  const ScalarCase cases[] = {
      {Json(2.0), "2.0"},
      {Json(1e16), "1e+16"},
      {Json(0.1), "0.1"},
      {Json(-0.0), "-0.0"},
      {Json(1.5e-7), "1.5e-07"},
      {Json(12), "12"},
      {Json(-12), "-12"},
      {Json(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
      {Json(std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {Json(std::numeric_limits<double>::infinity()), "Infinity"},
      {Json(-std::numeric_limits<double>::infinity()), "-Infinity"},
      {Json(nullptr), "null"},
      {Json(true), "true"},
      // Only the quote, the backslash and control characters are escaped.
      {Json("a\"b\\c"), R"("a\"b\\c")"},
      {Json("\n\r\t\b\f"), R"("\n\r\t\b\f")"},
      {Json(std::string("\x01\x1f\x00", 3)), R"("\u0001\u001f\u0000")"},
      {Json("\x7f/é\u2028😀"), "\"\x7f/é\u2028😀\""},
  };
  for (const auto& c : cases) EXPECT_EQ(dump_json(c.value), c.expected);
}

TEST(DumpJson, EscapesKeysAndRefusesInvalidUtf8) {
  Json value = Json::object();
  value["a\"\n"] = 1;
  EXPECT_EQ(dump_json(value, -1), R"({"a\"\n": 1})");
  // The byte 0xff occurs in no valid UTF-8 text, and a binary value has no JSON form; both throw
  // instead of writing something unreadable.
  EXPECT_THROW(dump_json(Json("\xff")), std::runtime_error);
  EXPECT_THROW(dump_json(Json::binary({1, 2})), std::runtime_error);
}

TEST(DumpJson, ReadsBackWhatItWrites) {
  const std::string text = R"({"k": [1.25, -3, "x\u0001y", {"n": null}], "f": 1e-07})";
  const Json value = parse_json(text);
  EXPECT_EQ(parse_json(dump_json(value)), value);
  // The input is already in the writer's own form, 1e-07 included, so the compact dump must equal
  // it.
  EXPECT_EQ(dump_json(value, -1), R"({"k": [1.25, -3, "x\u0001y", {"n": null}], "f": 1e-07})");
}

TEST(DumpJson, WritesDeepValuesWithoutRecursion) {
  // Built by hand: parse_json refuses this depth, but a value made in code
  // must still be writable.
  constexpr int kDepth = 100000;
  Json root = Json::array();
  Json* node = &root;
  // The root is the first level, so the loop starts at 1 and adds 99,999 more. Each array gets a
  // single element, so the pointer to the innermost one stays valid.
  for (int i = 1; i < kDepth; ++i) {
    node->push_back(Json::array());
    node = &node->back();
  }
  const std::string out = dump_json(root, -1);
  EXPECT_EQ(out, std::string(kDepth, '[') + std::string(kDepth, ']'));
}

TEST(ParseJson, KeepsKeyOrderAndLastDuplicate) {
  const Json value = parse_json(R"({"b": 1, "a": 2, "b": 3})");
  // The second "b" replaces the value but not the place: 3 stands where 1 stood.
  EXPECT_EQ(dump_json(value, -1), R"({"b": 3, "a": 2})");
}

TEST(ParseJson, RefusesBadInputWithAClearMessage) {
  // NaN is refused here although dump_json writes it, so such a value does not read back. The list
  // also holds a byte order mark, a byte that is not UTF-8 and a second value after the first.
  const char* bad[] = {"",         "   ", "{", "[1,]", "{'a': 1}", "NaN", "\xEF\xBB\xBF{}",
                       "\"\xff\"", "1 2"};
  for (const char* text : bad) {
    EXPECT_THROW(parse_json(text), std::runtime_error) << text;
  }
  try {
    parse_json("[1,");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    const std::string msg = e.what();
    EXPECT_EQ(msg.rfind("invalid JSON: ", 0), 0u) << msg;
    // The JSON library starts its messages with "[json.exception"; that part must not reach the
    // user.
    EXPECT_EQ(msg.find("[json.exception"), std::string::npos) << msg;
  }
}

TEST(ParseJson, RefusesDeepNestingButAcceptsTheLimit) {
  const auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
  };
  EXPECT_NO_THROW(parse_json(nested(kMaxJsonDepth)));
  EXPECT_THROW(parse_json(nested(kMaxJsonDepth + 1)), std::runtime_error);
  // A million open braces must end in an exception, not in an exhausted stack.
  EXPECT_THROW(parse_json(std::string(1000000, '{')), std::runtime_error);
  // Brackets inside strings do not count as nesting.
  const std::string inside = "[\"" + std::string(5000, '[') + "\\\"\"]";
  // The 5,000 brackets and the escaped quote make 5,001. The quote also shows that \" does not end
  // the string while depth is counted.
  EXPECT_EQ(parse_json(inside)[0].get<std::string>().size(), 5001u);
}

TEST(Truthy, FollowsPythonTruthiness) {
  EXPECT_FALSE(truthy(Json(nullptr)));
  EXPECT_FALSE(truthy(Json(false)));
  EXPECT_FALSE(truthy(Json(0)));
  EXPECT_FALSE(truthy(Json(0u)));
  EXPECT_FALSE(truthy(Json(0.0)));
  EXPECT_FALSE(truthy(Json(-0.0)));
  EXPECT_FALSE(truthy(Json("")));
  EXPECT_FALSE(truthy(Json::array()));
  EXPECT_FALSE(truthy(Json::object()));
  EXPECT_TRUE(truthy(Json(true)));
  EXPECT_TRUE(truthy(Json(-1)));
  EXPECT_TRUE(truthy(Json(0.5)));
  // NaN is true because it is not equal to zero. The texts below are true because they are not
  // empty, whatever they say.
  EXPECT_TRUE(truthy(Json(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(truthy(Json("0")));
  EXPECT_TRUE(truthy(Json(" ")));
  EXPECT_TRUE(truthy(parse_json("[0]")));
}

TEST(JsonNumber, AcceptsNumbersAndNumericText) {
  EXPECT_EQ(json_number(Json(12)), 12.0);
  EXPECT_EQ(json_number(Json(10.5)), 10.5);
  EXPECT_EQ(json_number(Json(" 10.5 ")), 10.5);
  // Full-width digits count as digits, as they do for Python's float().
  EXPECT_EQ(json_number(Json("１２")), 12.0);
  EXPECT_EQ(json_number(Json("1e3")), 1000.0);
  EXPECT_EQ(json_number(Json("12pt")), std::nullopt);
  EXPECT_EQ(json_number(Json("")), std::nullopt);
  // Python would take True as 1; here a boolean is not a number.
  EXPECT_EQ(json_number(Json(true)), std::nullopt);
  EXPECT_EQ(json_number(Json(nullptr)), std::nullopt);
  EXPECT_EQ(json_number(Json::array({1})), std::nullopt);
}

TEST(JsonInt, AcceptsIntegersIntegralFloatsAndIntegerText) {
  EXPECT_EQ(json_int(Json(12)), 12);
  EXPECT_EQ(json_int(Json(-3)), -3);
  EXPECT_EQ(json_int(Json(12.0)), 12);
  EXPECT_EQ(json_int(Json(-0.0)), 0);
  EXPECT_EQ(json_int(Json(12.5)), std::nullopt);
  // 1e19 is a whole number but lies above the int64 maximum of about 9.22e18, so it is refused
  // before a cast could overflow.
  EXPECT_EQ(json_int(Json(1e19)), std::nullopt);
  EXPECT_EQ(json_int(Json(std::numeric_limits<double>::infinity())), std::nullopt);
  EXPECT_EQ(json_int(Json(std::uint64_t{9223372036854775807u})), 9223372036854775807);
  // This is one more than the int64 maximum accepted in the line before.
  EXPECT_EQ(json_int(Json(std::uint64_t{9223372036854775808u})), std::nullopt);
  EXPECT_EQ(json_int(Json(" 24 ")), 24);
  // The float 12.0 is taken but the text "12.0" is not, just as Python's int() refuses that text.
  EXPECT_EQ(json_int(Json("12.0")), std::nullopt);
  EXPECT_EQ(json_int(Json(true)), std::nullopt);
  EXPECT_EQ(json_int(Json(nullptr)), std::nullopt);
}

TEST(JsonGet, FindsMembersOfObjectsOnly) {
  const Json value = parse_json(R"({"a": "x", "b": 2, "c": null})");
  ASSERT_NE(json_get(value, "b"), nullptr);
  EXPECT_EQ(*json_get(value, "b"), Json(2));
  EXPECT_EQ(json_get(value, "z"), nullptr);
  // A value that is not an object gives nullptr, the same answer as for a missing key.
  EXPECT_EQ(json_get(parse_json("[1]"), "a"), nullptr);
  EXPECT_EQ(json_get(Json("a"), "a"), nullptr);
  EXPECT_EQ(json_text(value, "a"), "x");
  // A number is not turned into text: wrong type, null and missing all give nullopt.
  EXPECT_EQ(json_text(value, "b"), std::nullopt);
  EXPECT_EQ(json_text(value, "c"), std::nullopt);
  EXPECT_EQ(json_text(value, "z"), std::nullopt);
}

struct PythonTextCase {
  Json value;
  const char* expected;
};

TEST(JsonAsPythonText, MatchesPythonStr) {
  // Text on its own is written bare, but inside a list or object it is quoted as by repr(). Single
  // quotes are used unless the text holds ' and no ", so "it's" gets double quotes, and with both
  // kinds the ' is escaped. Characters Python counts as unprintable, such as U+00A0 and U+3000,
  // are escaped, while é and 中 stay.
  const PythonTextCase cases[] = {
      {Json("宋体 'x'"), "宋体 'x'"},
      {Json(12), "12"},
      {Json(2.0), "2.0"},
      {Json(1e16), "1e+16"},
      {Json(true), "True"},
      {Json(false), "False"},
      {Json(nullptr), "None"},
      {parse_json(R"([1, "a", 2.5, null, true])"), "[1, 'a', 2.5, None, True]"},
      {parse_json(R"({"k": {"n": []}, "e": {}})"), "{'k': {'n': []}, 'e': {}}"},
      {parse_json(R"(["it's", "say \"hi\"", "both ' \""])"),
       R"(["it's", 'say "hi"', 'both \' "'])"},
      {parse_json(R"(["a\\b", "\n\t\u0001\u007f", "\u00a0\u3000\u200b", "é中"])"),
       R"(['a\\b', '\n\t\x01\x7f', '\xa0\u3000\u200b', 'é中'])"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_as_python_text(c.value), c.expected);
}

}  // namespace
}  // namespace dvn::base
