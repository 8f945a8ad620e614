#include "dvn/core/headings_fix/needs_fix.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;

// Tolerances of the spacing before and after (twips) and of hanging and
// left indents (twips, or hundredths of a character).
constexpr std::int64_t kSpacingTolerance = 20;
constexpr std::int64_t kIndentTolerance = 10;

// A whole-number attribute; nullopt when it is missing or reads no number.
std::optional<std::int64_t> int_attr(pugi::xml_node el, std::string_view name) {
  const std::optional<std::string_view> value = dx::attr(el, WR + name);
  if (!value) return std::nullopt;
  return base::py_int(*value);
}

bool within(std::optional<std::int64_t> actual, std::int64_t expected, std::int64_t tolerance) {
  if (!actual) return false;
  std::int64_t diff = 0;
  if (__builtin_sub_overflow(*actual, expected, &diff)) return false;
  return diff >= -tolerance && diff <= tolerance;
}

// A theme attribute of a slot wins over the slot's named font: Word shows
// the theme's font there, whatever the name says.
bool east_asian_themed(pugi::xml_node fonts) {
  return dx::attr(fonts, WR + "eastAsiaTheme").has_value();
}

bool latin_themed(pugi::xml_node fonts) {
  return dx::attr(fonts, WR + "asciiTheme") || dx::attr(fonts, WR + "hAnsiTheme");
}

std::optional<std::string_view> east_asian_font(pugi::xml_node fonts) {
  return dx::attr(fonts, WR + "eastAsia");
}

// w:ascii, or w:hAnsi when w:ascii is missing or empty.
std::optional<std::string_view> latin_font(pugi::xml_node fonts) {
  const std::optional<std::string_view> ascii = dx::attr(fonts, WR + "ascii");
  if (ascii && !ascii->empty()) return ascii;
  return dx::attr(fonts, WR + "hAnsi");
}

// The properties of a run that the tests read: the first w:rFonts, w:b
// and w:sz of its w:rPr, found in one pass.
struct RunProps {
  pugi::xml_node fonts;
  pugi::xml_node b;
  pugi::xml_node sz;
};

RunProps run_props(pugi::xml_node rpr) {
  RunProps out;
  for (pugi::xml_node c = rpr.first_child(); c; c = c.next_sibling()) {
    if (!out.fonts && dx::is(c, WR + "rFonts")) {
      out.fonts = c;
    } else if (!out.b && dx::is(c, WR + "b")) {
      out.b = c;
    } else if (!out.sz && dx::is(c, WR + "sz")) {
      out.sz = c;
    }
  }
  return out;
}

bool is_bold(const RunProps& props) {
  if (!props.b) return false;
  const std::optional<std::string_view> val = dx::attr(props.b, WR + "val");
  return !val || (*val != "false" && *val != "0" && *val != "off");
}

// What one walk over the text runs of a paragraph found: a run that fails
// the test's run check, and for the bold check whether there is a text run
// and a bold one.
struct RunScan {
  bool failed = false;
  bool any_text = false;
  bool any_bold = false;
  // A text run that shows bold, by its own w:b or its style chain.
  bool any_shown_bold = false;
};

// The run shows bold: its own w:b says so, or, without one, its chain.
bool shows_bold(const RunProps& props, pugi::xml_node rpr,
                const std::optional<std::string>& para_style, const StyleChain& chain) {
  if (props.b) return is_bold(props);
  return chain.bold(para_style, dx::attr(dx::child(rpr, WR + "rStyle"), WR + "val"));
}

// Walks the runs that the run writer rewrites and that hold text (the
// text runs), in document order, until `fails(rpr, props)` holds (only
// when `check` is set) or nothing more is to be learnt.
template <class Fails>
RunScan scan_text_runs(pugi::xml_node p, const RunFormat& runs, const StyleChain& chain, bool check,
                       Fails&& fails) {
  RunScan scan;
  if (!check && !runs.bold && !runs.not_bold) return scan;
  const std::optional<std::string> para_style =
      runs.not_bold ? cur_style_id(p) : std::optional<std::string>();
  dx::walk_pruned(p, [&](pugi::xml_node el) {
    if (!dx::is(el, WR + "r")) return dx::Walk::into;
    const RunParts parts = read_run(el);
    const dx::Walk past = parts.inner_runs ? dx::Walk::into : dx::Walk::over;
    if (parts.left_alone() || !parts.text) return past;
    scan.any_text = true;
    const RunProps props = run_props(parts.rpr);
    if (runs.bold && !scan.any_bold) scan.any_bold = is_bold(props);
    if (runs.not_bold && shows_bold(props, parts.rpr, para_style, chain)) {
      scan.any_shown_bold = true;
      return dx::Walk::stop;
    }
    if (check && fails(parts.rpr, props)) {
      scan.failed = true;
      return dx::Walk::stop;
    }
    return check || runs.not_bold || !scan.any_bold ? past : dx::Walk::stop;
  });
  return scan;
}

// The bold check of both tests: bold asked for, and no text run bold. A
// paragraph without text runs passes: the writer can make no text bold
// there, and failing it would reformat it on every fix.
bool bold_missing(const RunFormat& runs, const RunScan& scan) {
  return runs.bold && scan.any_text && !scan.any_bold;
}

// The not-bold check of both tests: not bold asked for, and a text run
// shows bold.
bool bold_wrong(const RunFormat& runs, const RunScan& scan) {
  return bold_missing(runs, scan) || (runs.not_bold && scan.any_shown_bold);
}

// The line spacing of w:spacing differs from the one asked for (a missing
// line differs; a missing or empty rule is "auto").
bool line_differs(pugi::xml_node spacing, const LineSpacing& want) {
  if (int_attr(spacing, "line") != want.line) return true;
  std::string_view rule = dx::attr(spacing, WR + "lineRule").value_or("");
  if (rule.empty()) rule = "auto";
  return rule != *want.rule;
}

bool has_line(const ParaFormat& format) { return format.line.rule && format.line.line; }

// No indent is asked for, and the paragraph shows one: its own w:ind
// states an indent other than 0, or states none while the style chain of
// `style` indents.
bool zero_indent_missing(pugi::xml_node ind, const std::optional<std::string>& style,
                         const StyleChain& chain) {
  const std::optional<bool> own = ind_indents(ind);
  return own ? *own : chain.indents(style);
}

bool body_run_differs(pugi::xml_node rpr, const RunProps& props, const RunFormat& want) {
  if (!rpr) return true;
  const pugi::xml_node fonts = props.fonts;
  if (want.east_asia && (east_asian_themed(fonts) || east_asian_font(fonts) != *want.east_asia)) {
    return true;
  }
  if (latin_themed(fonts) || latin_font(fonts) != want.latin) return true;
  if (const std::optional<std::int64_t> size = want.written_size()) {
    if (int_attr(props.sz, "val") != *size) return true;
  }
  return false;
}

bool heading_run_conflicts(pugi::xml_node rpr, const RunProps& props, const RunFormat& want) {
  if (!rpr) return false;
  const pugi::xml_node fonts = props.fonts;
  if (want.east_asia) {
    const std::optional<std::string_view> zh = east_asian_font(fonts);
    if (east_asian_themed(fonts) || (zh && *zh != *want.east_asia)) return true;
  }
  if (latin_themed(fonts)) return true;
  const std::optional<std::string_view> latin = latin_font(fonts);
  if (latin && *latin != want.latin) return true;
  if (want.size_set) {
    const pugi::xml_node sz = props.sz;
    if (dx::attr(sz, WR + "val") && (!want.sz || int_attr(sz, "val") != *want.sz)) return true;
  }
  return false;
}

}  // namespace

FormatRequirement format_requirement(const profile::LevelSpec& spec) {
  return {run_format(spec), para_format(spec)};
}

bool para_needs_fix(pugi::xml_node p, const profile::LevelSpec& spec, const StyleChain& chain) {
  return para_needs_fix(p, format_requirement(spec), chain);
}

bool para_needs_fix(pugi::xml_node p, const FormatRequirement& req, const StyleChain& chain) {
  const RunFormat& runs = req.runs;
  const ParaFormat& para = req.para;
  // The paragraph's own properties first: they are cheaper to read than
  // its runs.
  const pugi::xml_node ppr = dx::child(p, WR + "pPr");
  const pugi::xml_node ind = dx::child(ppr, WR + "ind");
  if (para.zero_first_line()) {
    if (zero_indent_missing(ind, cur_style_id(p), chain)) return true;
  } else if (para.first_line && int_attr(ind, "firstLineChars") != para.first_line->chars) {
    return true;
  }

  if (para.jc && dx::attr(dx::child(ppr, WR + "jc"), WR + "val") != *para.jc) return true;

  const pugi::xml_node spacing = dx::child(ppr, WR + "spacing");
  if (para.before_twips &&
      !within(int_attr(spacing, "before"), *para.before_twips, kSpacingTolerance)) {
    return true;
  }
  if (para.after_twips &&
      !within(int_attr(spacing, "after"), *para.after_twips, kSpacingTolerance)) {
    return true;
  }
  if (has_line(para) && line_differs(spacing, para.line)) return true;

  if (para.hanging_twips &&
      (!within(int_attr(ind, "hanging"), *para.hanging_twips, kIndentTolerance) ||
       !within(int_attr(ind, "left"), *para.hanging_twips, kIndentTolerance))) {
    return true;
  }
  if (para.hanging_chars &&
      (!within(int_attr(ind, "hangingChars"), *para.hanging_chars, kIndentTolerance) ||
       !within(int_attr(ind, "leftChars"), *para.hanging_chars, kIndentTolerance))) {
    return true;
  }
  const RunScan scan =
      scan_text_runs(p, runs, chain, runs.rewrites, [&](pugi::xml_node rpr, const RunProps& props) {
        return body_run_differs(rpr, props, runs);
      });
  return scan.failed || bold_wrong(runs, scan);
}

bool heading_needs_fix(pugi::xml_node p, const profile::LevelSpec& hspec, std::string_view target,
                       const StyleChain& chain) {
  return heading_needs_fix(p, format_requirement(hspec), target, chain);
}

bool heading_needs_fix(pugi::xml_node p, const FormatRequirement& req, std::string_view target,
                       const StyleChain& chain) {
  const std::optional<std::string> style = cur_style_id(p);
  if (style != target) return true;

  const RunFormat& runs = req.runs;
  const ParaFormat& para = req.para;
  const pugi::xml_node ppr = dx::child(p, WR + "pPr");
  if (para.jc) {
    const std::optional<std::string_view> jc = dx::attr(dx::child(ppr, WR + "jc"), WR + "val");
    if (jc && *jc != *para.jc) return true;
  }
  if (para.zero_first_line() && zero_indent_missing(dx::child(ppr, WR + "ind"), style, chain)) {
    return true;
  }
  const pugi::xml_node spacing = dx::child(ppr, WR + "spacing");
  if (para.before_twips && dx::attr(spacing, WR + "before") &&
      !within(int_attr(spacing, "before"), *para.before_twips, kSpacingTolerance)) {
    return true;
  }
  if (para.after_twips && dx::attr(spacing, WR + "after") &&
      !within(int_attr(spacing, "after"), *para.after_twips, kSpacingTolerance)) {
    return true;
  }
  if (has_line(para) && line_differs(spacing, para.line)) return true;
  const RunScan scan = scan_text_runs(p, runs, chain, runs.fonts_or_size,
                                      [&](pugi::xml_node rpr, const RunProps& props) {
                                        return heading_run_conflicts(rpr, props, runs);
                                      });
  return scan.failed || bold_wrong(runs, scan);
}

}  // namespace dvn::headings_fix
