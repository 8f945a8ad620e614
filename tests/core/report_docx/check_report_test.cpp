#include "dvn/core/report_docx/check_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dvn::report_docx {

inline void PrintTo(const ReportParagraph& p, std::ostream* os) {
  *os << "{" << p.style << ": \"" << p.text << "\"}";
}

namespace {

using base::LineKind;
using base::ReportLine;

TEST(CheckReportParagraphs, EachKindOfLineGivesItsParagraphOrNone) {
  struct Case {
    ReportLine line;
    std::vector<ReportParagraph> paragraphs;
  };
  const std::vector<base::Span> spans = {" a ", base::strong_span("b"), base::code_span("`c`"),
                                         "  "};
  const Case cases[] = {
      {{LineKind::heading1, spans}, {{"Heading1", " a b`c`"}}},
      {{LineKind::heading2, spans}, {{"Heading2", " a b`c`"}}},
      {{LineKind::heading3, spans}, {{"Heading3", " a b`c`"}}},
      {{LineKind::note, spans}, {{"Quote", "a b`c`"}}},
      {{LineKind::item, spans}, {{"", "•  a b`c`"}}},
      {{LineKind::text, spans}, {{"", "a b`c`"}}},
      // Lines that say nothing give no paragraph.
      {{LineKind::rule, spans}, {}},
      {{LineKind::blank, spans}, {}},
      {{LineKind::item, {" ", base::strong_span("\u3000")}}, {}},
      {{LineKind::note, {}}, {}},
      // Any text gives a document that opens.
      {{LineKind::text, {"x\x01y\xC3z\xEF\xBF\xBE"}}, {{"", "xy\uFFFDz"}}},
      {{LineKind::text, {"\x02"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::markdown_line(c.line));
    EXPECT_EQ(check_report_paragraphs({c.line}), c.paragraphs);
  }
}

}  // namespace
}  // namespace dvn::report_docx
