// A report written once as typed lines and shown two ways: as Markdown
// text, which the command lines print, and as the paragraphs of a
// document, in which no mark shows. A line is of one kind (a heading of
// level 1 to 3, a quoted note, a list item, plain text, a rule, an empty
// line) and holds spans, each plain, strong or code. The texts of the spans
// are written as they are: nothing in them is read as a mark, so that a
// name or a quotation from a document shows in the report document as the
// document has it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dvn::base {

enum class LineKind { text, heading1, heading2, heading3, note, item, rule, blank };
enum class SpanKind { plain, strong, code };

struct Span {
  std::string text;
  SpanKind kind = SpanKind::plain;

  Span(std::string t, SpanKind k = SpanKind::plain) : text(std::move(t)), kind(k) {}
  Span(std::string_view t) : text(t) {}
  Span(const char* t) : text(t) {}
  friend bool operator==(const Span&, const Span&) = default;
};

struct ReportLine {
  LineKind kind = LineKind::blank;
  std::vector<Span> spans;
  friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

// A span of strong text, a span of code.
inline Span strong_span(std::string text) { return Span(std::move(text), SpanKind::strong); }
inline Span code_span(std::string text) { return Span(std::move(text), SpanKind::code); }

// The Markdown of `line`: "# ", "## ", "### ", "> " or "- " before its
// spans (nothing before plain text), "---" for a rule and "" for an empty
// line (whatever spans they hold); a strong span between "**", a code span
// between "`".
std::string markdown_line(const ReportLine& line);

// The Markdown of `lines`, joined with "\n", with no final line end.
std::string markdown_text(const std::vector<ReportLine>& lines);

// What `line` says without its marks: the texts of its spans, in order.
std::string plain_text(const ReportLine& line);

// Removes the white space (base::is_space) at the end of the Markdown of
// `lines`, as rstrip of markdown_text would: the trailing lines whose
// Markdown is blank go, then the white space that ends the spans of the
// last line (blank plain spans at its end go whole; a strong or a code span
// ends with its mark). The mark of a line left without spans keeps its
// blank ("- ").
void trim_end(std::vector<ReportLine>& lines);

}  // namespace dvn::base
