/*
 * Turns typed report lines into Markdown or unmarked text and trims the end of a report.
 * markdown_line puts the marks in; markdown_text joins its results, and trim_end asks it which
 * lines show nothing, so a change to its output also changes what is trimmed.
 */
#include "dvn/base/report_lines.hpp"

#include "dvn/base/text.hpp"

namespace dvn::base {

namespace {

std::string_view mark_of(LineKind kind) noexcept {
  switch (kind) {
    case LineKind::heading1:
      return "# ";
    case LineKind::heading2:
      return "## ";
    case LineKind::heading3:
      return "### ";
    case LineKind::note:
      return "> ";
    case LineKind::item:
      return "- ";
    case LineKind::text:
    case LineKind::rule:
    case LineKind::blank:
      break;
  }
  // Only text needs this from markdown_line, which answers rule and blank itself before asking for
  // a mark.
  return "";
}

}  // namespace

std::string markdown_line(const ReportLine& line) {
  if (line.kind == LineKind::rule) return "---";
  if (line.kind == LineKind::blank) return "";
  std::string out(mark_of(line.kind));
  for (const Span& s : line.spans) {
    const std::string_view mark = s.kind == SpanKind::strong ? "**"
                                  : s.kind == SpanKind::code ? "`"
                                                             : "";
    out += mark;
    out += s.text;
    out += mark;
  }
  return out;
}

std::string markdown_text(const std::vector<ReportLine>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The break goes between lines, so a blank line between "a" and "b" gives "a\n\nb".
    if (i != 0) out += '\n';
    out += markdown_line(lines[i]);
  }
  return out;
}

std::string plain_text(const ReportLine& line) {
  std::string out;
  for (const Span& s : line.spans) out += s.text;
  return out;
}

void trim_end(std::vector<ReportLine>& lines) {
  while (!lines.empty() && is_blank(markdown_line(lines.back()))) lines.pop_back();
  if (lines.empty() || lines.back().kind == LineKind::rule) return;
  std::vector<Span>& spans = lines.back().spans;
  // Runs backwards because dropping a blank span exposes the one before: plain "a " then " " ends
  // as just "a".
  while (!spans.empty() && spans.back().kind == SpanKind::plain) {
    std::string& text = spans.back().text;
    text.resize(rstrip(text).size());
    if (!text.empty()) break;
    spans.pop_back();
  }
}

}  // namespace dvn::base
