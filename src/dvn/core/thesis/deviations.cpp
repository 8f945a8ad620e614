/*
 * Compares what a paragraph shows with what a requirement states, and puts each difference into
 * report words. deviations() runs the judges in the order of Property, and they append to one
 * vector, with at most one entry for a property. The judges of fonts, runs and indents count on
 * the caller to have checked that the paragraph has text. The indent judgement and the indent
 * words both start from indent_at, so a report gives the figures that were judged. shown_words and
 * required_words then turn the finished list into one line each.
 */
#include "dvn/core/thesis/deviations.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "dvn/base/pynum.hpp"
#include "dvn/core/profile/phrases.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::thesis {
namespace {

using docxutils::ShownParagraph;
using docxutils::ShownRun;
using profile::Chars;
using profile::Indent;
using profile::LineSpacing;
using profile::Requirement;
using profile::Spacing;
using profile::Twips;

constexpr std::string_view kNoFont = "未指定";

// The limit itself still counts as near: 190 and 200 agree within 10. Both values must be in the
// unit of the tolerance.
bool near(std::int64_t a, std::int64_t b, std::int64_t tolerance) {
  return std::llabs(a - b) <= tolerance;
}

std::string chars_words(Chars chars) {
  return base::format_g(static_cast<double>(chars.value()) / profile::HUNDREDTHS_PER_CHAR) +
         " 字符";
}

// The first run among those that show characters of the script that
// shows a font other than `family`, or nullptr.
const ShownRun* font_off(const ShownParagraph& shown, bool east_asian, const std::string& family) {
  for (const ShownRun& run : shown.runs) {
    if (!(east_asian ? run.east_asian_text : run.western_text)) continue;
    const std::optional<std::string>& font = east_asian ? run.east_asia : run.latin;
    // An optional without a value is unequal to every string, so a run with no font named is
    // returned here as well; the callers then print kNoFont for it.
    if (font != family) return &run;
  }
  return nullptr;
}

void judge_fonts(const ShownParagraph& shown, const Requirement& r, std::vector<Deviation>& out) {
  if (r.zh_font) {
    if (const ShownRun* run = font_off(shown, true, *r.zh_font)) {
      out.push_back({Property::zh_font, *r.zh_font, run->east_asia.value_or(std::string(kNoFont))});
    }
  }
  if (r.en_font) {
    if (const ShownRun* run = font_off(shown, false, *r.en_font)) {
      out.push_back({Property::en_font, *r.en_font, run->latin.value_or(std::string(kNoFont))});
    }
  }
}

void judge_runs(const ShownParagraph& shown, const Requirement& r, std::vector<Deviation>& out) {
  if (r.size) {
    for (const ShownRun& run : shown.runs) {
      // The first run that differs speaks for the paragraph. Stopping there keeps the list to one
      // size entry, however many runs are off.
      if (run.size != *r.size) {
        out.push_back({Property::size, size_words(*r.size), size_words(run.size)});
        break;
      }
    }
  }
  if (r.bold != profile::Bold::unstated) {
    const bool want = r.bold == profile::Bold::required;
    for (const ShownRun& run : shown.runs) {
      if (run.bold != want) {
        // Bold has two states, so the shown words are simply the opposite of the required ones.
        out.push_back({Property::bold, want ? "加粗" : "不加粗", want ? "不加粗" : "加粗"});
        break;
      }
    }
  }
}

// The first-line indent and the left edge of `shown`, in characters of
// `size`: an indent stated in twips keeps its width when the runs take
// another size, and so comes to other characters; one stated in
// characters grows with the font.
struct IndentAt {
  std::int64_t first;
  std::int64_t left;
};

// The typed blanks are added to the first line in either case, as they move the visible text. A
// first line of 480 twips is 2 characters at 12pt but about 1.71 at 14pt, while one stated in
// characters stays at 2. A hanging indent is a negative `first`, so typed blanks make it smaller.
IndentAt indent_at(const ShownParagraph& shown, profile::HalfPoints size) {
  const Chars first =
      shown.in_chars ? shown.first_line : profile::twips_as_chars(shown.first_line_twips, size);
  const Chars left =
      shown.left_in_chars ? shown.left : profile::twips_as_chars(shown.left_twips, size);
  return {first.value() + shown.typed.width.value(), left.value()};
}

// The kinds none and first_line return inside the switch; hanging goes on below it, where an
// amount in characters is taken before one in twips.
bool indent_shown(const ShownParagraph& shown, const Indent& want, profile::HalfPoints size) {
  const IndentAt at = indent_at(shown, size);
  const std::int64_t first = at.first;
  // A paragraph without a hanging indent stands at the margin: a left
  // indent moves every line in.
  const bool at_margin = near(at.left, 0, Tolerance::indent_chars);
  switch (want.kind) {
    case Indent::Kind::none:
      return at_margin && near(first, 0, Tolerance::indent_chars);
    case Indent::Kind::first_line:
      // 首行缩进 without an amount asks for an indent, of any width.
      if (!want.chars) return at_margin && first > Tolerance::indent_chars;
      return at_margin && near(first, want.chars->value(), Tolerance::indent_chars);
    case Indent::Kind::hanging:
      break;
  }
  // A hanging indent needs both halves: for 2 characters, `first` must be within 10 of -200 and
  // the left edge within 10 of 200. A first line that sticks out by the right amount from another
  // left edge fails.
  if (want.chars) {
    return near(first, -want.chars->value(), Tolerance::indent_chars) &&
           near(at.left, want.chars->value(), Tolerance::indent_chars);
  }
  if (want.twips) {
    // This branch compares in twips, so the typed blanks are converted from characters first, at
    // the size the paragraph shows. For a required 567 twips, the first line with its blanks must
    // lie from -577 to -557 and the left edge from 557 to 577.
    const std::int64_t typed = profile::chars_at_size(shown.typed.width, shown.size).value();
    return near(shown.first_line_twips.value() + typed, -want.twips->value(),
                Tolerance::indent_twips) &&
           near(shown.left_twips.value(), want.twips->value(), Tolerance::indent_twips);
  }
  // 悬挂缩进 without an amount: any hanging indent.
  return first < -Tolerance::indent_chars;
}

bool line_shown(const LineSpacing& shown, const LineSpacing& want) {
  // The rule is compared first because it sets the unit of the value: 240ths of a line for
  // multiple, twips otherwise. Equal numbers under different rules mean different heights. At 1.5
  // lines (360), values from 357 to 363 pass.
  if (shown.rule != want.rule) return false;
  const std::int64_t tolerance =
      want.rule == LineSpacing::Rule::multiple ? Tolerance::line_240ths : Tolerance::line_twips;
  return near(shown.value, want.value, tolerance);
}

// The twips that a required spacing comes to in `shown`'s section.
std::int64_t spacing_twips(const Spacing& want, const ShownParagraph& shown) {
  // A requirement in lines has no fixed height: half a line at a pitch of 312 twips comes to 156,
  // and to another amount in a section with another pitch.
  if (!want.lines) return want.points.value();
  return profile::lines_at_pitch(*want.lines, shown.line_pitch).value();
}

// A spacing held in lines is reported in lines, even though the judgement was made in twips.
std::string shown_spacing_words(Twips twips, const std::optional<profile::Lines>& lines) {
  if (lines) return profile::spacing_words(Spacing::in_lines(*lines));
  return profile::spacing_words(Spacing::in_points(twips));
}

void judge_spacing(const ShownParagraph& shown, const std::optional<Spacing>& want, Twips twips,
                   const std::optional<profile::Lines>& lines, Property property,
                   std::vector<Deviation>& out) {
  if (!want) return;
  // Both sides are compared in twips, so a requirement in lines can be met by a spacing stated in
  // points.
  if (near(twips.value(), spacing_twips(*want, shown), Tolerance::spacing_twips)) return;
  out.push_back({property, profile::spacing_words(*want), shown_spacing_words(twips, lines)});
}

}  // namespace

std::string_view property_name(Property property) noexcept {
  // There is no default label, so a compiler that checks enum switches can point out a new
  // Property that has no name here. page_break takes the return after the switch.
  switch (property) {
    case Property::zh_font:
      return "中文字体";
    case Property::en_font:
      return "西文字体";
    case Property::size:
      return "字号";
    case Property::bold:
      return "加粗";
    case Property::align:
      return "对齐方式";
    case Property::indent:
      return "缩进";
    case Property::line:
      return "行距";
    case Property::before:
      return "段前";
    case Property::after:
      return "段后";
    case Property::page_break:
      break;
  }
  return "段前分页";
}

std::vector<Deviation> deviations(const ShownParagraph& shown, const Requirement& r) {
  std::vector<Deviation> out;
  const bool text = shown.has_text();
  if (text) {
    judge_fonts(shown, r, out);
    judge_runs(shown, r, out);
    // Two optionals are compared, so a paragraph whose alignment has no value deviates from any
    // required one and is reported as "其他".
    if (r.align && shown.align != r.align) {
      out.push_back({Property::align, std::string(align_words(*r.align)),
                     shown.align ? std::string(align_words(*shown.align)) : "其他"});
    }
    // The indent is judged as it will show at the size required.
    const profile::HalfPoints size = r.size.value_or(shown.size);
    // The same `size` goes to the judgement and to the words. With 480 twips shown at 12pt and
    // 14pt required, the indent is judged and reported as about 1.71 characters, not 2.
    if (r.indent && !indent_shown(shown, *r.indent, size)) {
      out.push_back(
          {Property::indent, profile::indent_words(*r.indent), shown_indent_words(shown, size)});
    }
  }
  if (r.line && !line_shown(shown.line, *r.line)) {
    out.push_back({Property::line, profile::line_words(*r.line), profile::line_words(shown.line)});
  }
  judge_spacing(shown, r.before, shown.before, shown.before_lines, Property::before, out);
  judge_spacing(shown, r.after, shown.after, shown.after_lines, Property::after, out);
  if (r.page_break_before && !shown.page_break_before) {
    out.push_back({Property::page_break, "段前分页", "不分页"});
  }
  return out;
}

bool deviates(const std::vector<Deviation>& found, Property property) noexcept {
  return std::any_of(found.begin(), found.end(),
                     [&](const Deviation& d) { return d.property == property; });
}

std::string named_words(Property property, std::string_view words) {
  switch (property) {
    case Property::zh_font:
    case Property::en_font:
    case Property::size:
    case Property::before:
    case Property::after:
      return std::string(property_name(property)) + " " + std::string(words);
    case Property::bold:
    case Property::align:
    case Property::indent:
    case Property::line:
    case Property::page_break:
      break;
  }
  return std::string(words);
}

// An empty list gives empty text. required_words walks the list in the same order, so the parts of
// the two lines match one to one.
std::string shown_words(const std::vector<Deviation>& found) {
  std::string out;
  for (const Deviation& d : found) {
    if (!out.empty()) out += " / ";
    out += named_words(d.property, d.shown);
  }
  return out;
}

std::string required_words(const std::vector<Deviation>& found) {
  std::string out;
  for (const Deviation& d : found) {
    if (!out.empty()) out += " / ";
    out += named_words(d.property, d.required);
  }
  return out;
}

std::string size_words(profile::HalfPoints size) {
  // The first entry with exactly this value gives the name; there is no rounding to a nearby named
  // size.
  for (const SizeEntry& entry : SIZE_MAP) {
    if (entry.half_points == size.value()) return std::string(entry.name);
  }
  return base::format_g(static_cast<double>(size.value()) / profile::HALF_POINTS_PER_POINT) + "pt";
}

std::string size_points_words(profile::HalfPoints size) {
  const std::string points =
      base::format_g(static_cast<double>(size.value()) / profile::HALF_POINTS_PER_POINT) + "pt";
  for (const SizeEntry& entry : SIZE_MAP) {
    if (entry.half_points == size.value()) return std::string(entry.name) + "（" + points + "）";
  }
  return points;
}

std::string size_text_words(std::string_view half_points) {
  const std::optional<std::int64_t> value = base::py_int(half_points);
  // Zero and negative numbers are also returned as written, so they are never turned into a size
  // in points.
  if (!value || *value <= 0) return std::string(half_points);
  return size_points_words(profile::HalfPoints{*value});
}

std::string shown_indent_words(const ShownParagraph& shown) {
  return shown_indent_words(shown, shown.size);
}

std::string shown_indent_words(const ShownParagraph& shown, profile::HalfPoints size) {
  const IndentAt at = indent_at(shown, size);
  const Chars first{at.first};
  std::string out;
  // The test for zero comes before the test of the sign and uses the judgement's tolerance, so a
  // stray 5 hundredths reads as 顶格 and not as a tiny indent.
  if (near(first.value(), 0, Tolerance::indent_chars)) {
    out = "顶格";
  } else if (first.value() > 0) {
    out = "首行缩进 " + chars_words(first);
  } else {
    out = "悬挂缩进 " + chars_words(Chars{-first.value()});
  }
  if (shown.typed.count > 0) {
    out += "（含段首 " + std::to_string(shown.typed.count) + " 个" +
           (shown.typed.tabs ? "空白或制表符" : "空白") + "）";
  }
  // The left edge is named for a hanging indent as well: 2 characters out and 2 in gives "悬挂缩进 2
  // 字符，左缩进 2 字符".
  if (!near(at.left, 0, Tolerance::indent_chars)) out += "，左缩进 " + chars_words(Chars{at.left});
  return out;
}

}  // namespace dvn::thesis
