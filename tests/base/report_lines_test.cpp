/*
 * Checks that one ReportLine gives both its Markdown and its plain text, and that trimming a list
 * of lines agrees with trimming the rendered string. The first test holds written-out expectations
 * and feeds each line to markdown_line and plain_text. The second takes its expectation from
 * markdown_text and rstrip, so it checks only that trim_end agrees with those two.
 */
#include "dvn/base/report_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dvn/base/text.hpp"

namespace dvn::base {
namespace {

TEST(ReportLines, EachKindAndSpanHasItsMarkdown) {
  struct Case {
    ReportLine line;
    const char* markdown;
    const char* plain;
  };
  const std::vector<Span> spans = {"a ", strong_span("b"), " ", code_span("c"), " d"};
  const Case cases[] = {
      {{LineKind::heading1, spans}, "# a **b** `c` d", "a b c d"},
      {{LineKind::heading2, spans}, "## a **b** `c` d", "a b c d"},
      {{LineKind::heading3, spans}, "### a **b** `c` d", "a b c d"},
      {{LineKind::note, spans}, "> a **b** `c` d", "a b c d"},
      {{LineKind::item, spans}, "- a **b** `c` d", "a b c d"},
      {{LineKind::text, spans}, "a **b** `c` d", "a b c d"},
      // A rule and an empty line show no spans.
      {{LineKind::rule, spans}, "---", "a b c d"},
      {{LineKind::blank, spans}, "", "a b c d"},
      {{LineKind::item, {}}, "- ", ""},
      // Texts are written as they are: marks inside them are no marks.
      {{LineKind::text, {"**x**", code_span("`y`"), "# z"}}, "**x**``y``# z", "**x**`y`# z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markdown);
    EXPECT_EQ(markdown_line(c.line), c.markdown);
    EXPECT_EQ(plain_text(c.line), c.plain);
  }
  EXPECT_EQ(markdown_text({}), "");
  // Lines are joined by one newline, with none after the last. The default line in the middle
  // renders as nothing, hence the two newlines in a row.
  EXPECT_EQ(markdown_text({{LineKind::heading1, {"t"}}, {}, {LineKind::item, {"x"}}}),
            "# t\n\n- x");
}

// trim_end does to the lines what rstrip does to their Markdown.
TEST(ReportLines, TrimEndRemovesTheWhiteSpaceAtTheEnd) {
  using Lines = std::vector<ReportLine>;
  // The white space sits in whole lines, in the last spans, or behind a mark that stops the
  // trimming. The item with the strong space renders as "- a** **  " and must end as "- a** **",
  // because the closing stars are not white space.
  const Lines cases[] = {
      {},
      {{}, {}},
      {{LineKind::text, {"a"}}},
      {{LineKind::text, {"a"}}, {}, {LineKind::text, {" \u3000"}}, {}},
      {{LineKind::item, {"a", strong_span(" "), "  "}}},
      {{LineKind::item, {"a", " ", "\t"}}, {LineKind::rule, {}}, {}},
      {{LineKind::note, {code_span("x"), "b  \n"}}},
      {{LineKind::heading3, {"h"}}, {LineKind::text, {}}},
  };
  for (const Lines& lines : cases) {
    // Rendered first, because trim_end changes its argument in place.
    const std::string before = markdown_text(lines);
    SCOPED_TRACE(before);
    Lines trimmed = lines;
    trim_end(trimmed);
    EXPECT_EQ(markdown_text(trimmed), rstrip(before));
  }
}

}  // namespace
}  // namespace dvn::base
