#include "dvn/core/headings_fix/needs_fix.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/alignment.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;

// Tolerances of the spacing before and after (twips) and of hanging and
// left indents (twips, or hundredths of a character).
constexpr std::int64_t kSpacingTolerance = 20;
constexpr std::int64_t kIndentTolerance = 10;
// Sizes (half-points) and indents (hundredths of a character) beyond these
// are no sizes a paragraph shows.
constexpr std::int64_t kMaxHalfPoints = 3276;
constexpr std::int64_t kMaxHundredths = 100000;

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
// the theme's font there, whatever the name says. The font groups read
// the name first, the theme second (StyleChain).
constexpr std::size_t kName = 0;
constexpr std::size_t kTheme = 1;

// The chain of one paragraph, read once for its runs: its own w:pPr and
// style, and the chain.
struct ParaChain {
  pugi::xml_node ppr;
  std::optional<std::string> style;
  const StyleChain& chain;
  const PropLevel& inherited;

  Shown para(Prop prop) const { return chain.paragraph(prop, ppr, inherited); }
};

ParaChain para_chain(pugi::xml_node p, const StyleChain& chain) {
  std::optional<std::string> style = cur_style_id(p);
  const PropLevel& inherited = chain.inherited(style);
  return {dx::child(p, WR + "pPr"), std::move(style), chain, inherited};
}

std::optional<std::int64_t> int_of(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  return base::py_int(*value);
}

// The properties of a run that the heading test reads: the first
// w:rFonts and w:sz of its w:rPr, found in one pass.
struct RunProps {
  pugi::xml_node fonts;
  pugi::xml_node sz;
};

RunProps run_props(pugi::xml_node rpr) {
  RunProps out;
  for (pugi::xml_node c = rpr.first_child(); c; c = c.next_sibling()) {
    if (!out.fonts && dx::is(c, WR + "rFonts")) {
      out.fonts = c;
    } else if (!out.sz && dx::is(c, WR + "sz")) {
      out.sz = c;
    }
  }
  return out;
}

bool is_on(std::optional<std::string_view> val) {
  return !val || (*val != "false" && *val != "0" && *val != "off");
}

// The run shows bold: by its own w:b, else by its chain.
bool shows_bold(const RunShown& run) {
  const Shown b = run.get(Prop::bold);
  return b.stated() && is_on(b.attr(0));
}

// What one walk over the text runs of a paragraph found: a run that fails
// the test's run check, and for the bold checks whether there is a text
// run and one that shows bold.
struct RunScan {
  bool failed = false;
  bool any_text = false;
  bool any_shown_bold = false;
};

// Some w:t below `p` holds text that is not blank.
bool holds_text(pugi::xml_node p) {
  return some_text(p, [](std::string_view text) { return !base::is_blank(text); });
}

// The reading of the runs of `p` for their Western font, from the start of
// its text that decides how the marks opening it read: up to its first w:t
// with a character of a script of its own.
thesis::FontScript font_script(pugi::xml_node p) {
  std::string opening;
  some_text(p, [&](std::string_view text) {
    opening += text;
    return thesis::holds_script_character(text);
  });
  return thesis::FontScript(opening);
}

// Walks the runs that the run writer rewrites and that hold text (the
// text runs), in document order, until `fails(parts, shown)` holds (only when
// `check` is set) or nothing more is to be learnt.
template <class Fails>
RunScan scan_text_runs(pugi::xml_node p, const RunFormat& runs, const ParaChain& pc, bool check,
                       Fails&& fails) {
  RunScan scan;
  const bool bold_asked = runs.bold || runs.not_bold;
  if (!check && !bold_asked) return scan;
  thesis::FontScript script = font_script(p);
  dx::walk_pruned(p, [&](pugi::xml_node el) {
    if (!dx::is(el, WR + "r")) return dx::Walk::into;
    const RunParts parts = read_run(el, script);
    const dx::Walk past = parts.inner_runs ? dx::Walk::into : dx::Walk::over;
    if (parts.left_alone() || !parts.text) return past;
    scan.any_text = true;
    const RunShown run(pc.chain, parts.rpr, pc.inherited);
    if (bold_asked && !scan.any_shown_bold && shows_bold(run)) {
      scan.any_shown_bold = true;
      if (runs.not_bold) return dx::Walk::stop;
    }
    if (check && fails(parts, run)) {
      scan.failed = true;
      return dx::Walk::stop;
    }
    return check || runs.not_bold || !scan.any_shown_bold ? past : dx::Walk::stop;
  });
  return scan;
}

// The bold check of both tests: bold asked for, and no text run shows it.
// A paragraph without text runs passes: the writer can make no text bold
// there, and failing it would reformat it on every fix. Not bold asked
// for, and a text run shows bold.
bool bold_wrong(const RunFormat& runs, const RunScan& scan) {
  return (runs.bold && scan.any_text && !scan.any_shown_bold) ||
         (runs.not_bold && scan.any_shown_bold);
}

// The line spacing shown differs from the one asked for (a missing line
// differs; a missing or empty rule is "auto").
bool line_differs(const Shown& spacing, const LineSpacing& want) {
  if (int_of(spacing.attr(0)) != want.line) return true;
  std::string_view rule = spacing.attr(1).value_or("");
  if (rule.empty()) rule = "auto";
  return rule != *want.rule;
}

bool has_line(const ParaFormat& format) { return format.line.rule && format.line.line; }

// No indent is asked for, and the paragraph shows one.
bool zero_indent_missing(const ParaChain& pc) {
  return shows_indent(pc.para(Prop::first_line)).value_or(false);
}

// The width of a character of the paragraph in twips, for a first-line
// indent stated in twips: the size asked for, else the one its chain
// gives it; nullopt without either.
std::optional<std::int64_t> char_twips(const ParaChain& pc, const RunFormat& runs) {
  std::optional<std::int64_t> half_points = runs.written_size();
  if (!half_points) {
    half_points =
        int_of(RunShown(pc.chain, pugi::xml_node(), pc.inherited).get(Prop::size).attr(0));
  }
  if (!half_points || *half_points <= 0 || *half_points > kMaxHalfPoints) return std::nullopt;
  return *half_points * profile::TWIPS_PER_HALF_POINT;
}

// The twips that `hundredths` of a character of the paragraph's size
// (char_twips) come to, for an indent stated in twips; nullopt without a
// size, and for an amount that is no indent a paragraph shows.
std::optional<std::int64_t> chars_in_twips(const ParaChain& pc, const RunFormat& runs,
                                           std::int64_t hundredths) {
  const std::optional<std::int64_t> width = char_twips(pc, runs);
  if (!width || hundredths < 0 || hundredths > kMaxHundredths) return std::nullopt;
  return hundredths * *width / profile::HUNDREDTHS_PER_CHAR;
}

// The paragraph shows the first-line indent `want` (hundredths of a
// character): its deciding w:ind states it in characters, or in twips
// alone (without a hanging indent), as many twips as `want` characters of
// the paragraph's size come to (chars_in_twips).
bool first_line_shown(const ParaChain& pc, const RunFormat& runs, const FirstLineIndent& want) {
  const Shown ind = pc.para(Prop::first_line);
  if (ind.attr(0)) return int_of(ind.attr(0)) == want.chars;
  if (ind.attr(2) || int_of(ind.attr(3)).value_or(0) != 0) return false;
  const std::optional<std::int64_t> twips = chars_in_twips(pc, runs, want.chars);
  return twips && within(int_of(ind.attr(1)), *twips, kIndentTolerance);
}

// The hanging indent and the left edge in twips that the paragraph shows
// where its w:ind states them in twips. A w:ind that leaves one out shows
// none of it: no hanging indent where the w:ind that decides the indent
// states no other, no left indent where it states none in characters
// either (LibreOffice writes w:hanging="0" alone for no indent).
std::optional<std::int64_t> hanging_twips_shown(const Shown& ind) {
  if (ind.attr(3)) return int_of(ind.attr(3));
  if (ind.attr(2) || shows_indent(ind).value_or(false)) return std::nullopt;
  return 0;
}
std::optional<std::int64_t> left_twips_shown(const Shown& left) {
  if (left.attr(1)) return int_of(left.attr(1));
  if (left.attr(0)) return std::nullopt;
  return 0;
}

// The paragraph shows the hanging indent `want` (hundredths of a
// character) with its left edge there: in characters where its w:ind
// states either in characters, else in twips, as many twips as `want`
// characters of the paragraph's size come to (chars_in_twips), as a
// hanging indent set in centimetres is written.
bool hanging_chars_shown(const ParaChain& pc, const RunFormat& runs, std::int64_t want) {
  const Shown ind = pc.para(Prop::first_line);
  const Shown left = pc.para(Prop::left);
  if (ind.attr(2) || left.attr(0)) {
    return within(int_of(ind.attr(2)), want, kIndentTolerance) &&
           within(int_of(left.attr(0)), want, kIndentTolerance);
  }
  const std::optional<std::int64_t> twips = chars_in_twips(pc, runs, want);
  return twips && within(hanging_twips_shown(ind), *twips, kIndentTolerance) &&
         within(left_twips_shown(left), *twips, kIndentTolerance);
}

// Whether the font slot `slot` shows `want`: the font it names, where it
// takes no theme font; where it takes one, the theme's font, which passes
// only when the slot also names `want` (what the font records read).
bool shows_font(const Shown& slot, std::string_view want, const docxutils::ThemeFonts& theme) {
  if (slot.attr(kName) != want) return false;
  const std::optional<std::string_view> themed = slot.attr(kTheme);
  return !themed || theme.font(*themed) == want;
}

// The Latin font of the two slots: w:ascii, or w:hAnsi where that is
// missing or empty.
std::optional<std::string_view> latin_name(std::optional<std::string_view> ascii,
                                           std::optional<std::string_view> h_ansi) {
  return ascii && !ascii->empty() ? ascii : h_ansi;
}

// The Western font shows only on a run with Western text: a run of
// Chinese text passes it, whatever it names. The Latin font is w:ascii, or
// w:hAnsi where that is missing or empty; a theme font of either slot
// shows instead of it.
bool body_run_differs(const RunShown& run, bool western_text, const RunFormat& want,
                      const docxutils::ThemeFonts& theme) {
  if (want.east_asia && !shows_font(run.get(Prop::east_asia), *want.east_asia, theme)) {
    return true;
  }
  if (western_text) {
    const Shown ascii = run.get(Prop::ascii);
    const Shown h_ansi = run.get(Prop::h_ansi);
    const bool by_ascii = ascii.attr(kName) && !ascii.attr(kName)->empty();
    if (!shows_font(by_ascii ? ascii : h_ansi, want.latin, theme)) return true;
    const Shown& other = by_ascii ? h_ansi : ascii;
    if (const std::optional<std::string_view> themed = other.attr(kTheme)) {
      if (theme.font(*themed) != want.latin) return true;
    }
  }
  if (const std::optional<std::int64_t> size = want.written_size()) {
    if (int_of(run.get(Prop::size).attr(0)) != *size) return true;
  }
  return false;
}

bool heading_run_conflicts(pugi::xml_node rpr, bool western_text, const RunFormat& want) {
  if (!rpr) return false;
  const RunProps props = run_props(rpr);
  const pugi::xml_node fonts = props.fonts;
  if (want.east_asia) {
    const std::optional<std::string_view> zh = dx::attr(fonts, WR + "eastAsia");
    if (dx::attr(fonts, WR + "eastAsiaTheme") || (zh && *zh != *want.east_asia)) return true;
  }
  if (western_text) {
    if (dx::attr(fonts, WR + "asciiTheme") || dx::attr(fonts, WR + "hAnsiTheme")) return true;
    const std::optional<std::string_view> latin =
        latin_name(dx::attr(fonts, WR + "ascii"), dx::attr(fonts, WR + "hAnsi"));
    if (latin && *latin != want.latin) return true;
  }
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
  // The indent the writer would write: less the spaces typed as one.
  const std::optional<ParaFormat> typed = typed_indent_format(p, req.para);
  const ParaFormat& para = typed ? *typed : req.para;
  // The paragraph's own properties first: they are cheaper to read than
  // its runs.
  const ParaChain pc = para_chain(p, chain);
  // Indents and alignment show on text alone: a paragraph without any
  // (an empty line) passes them, whatever it states.
  std::optional<bool> text;
  const auto shows_text = [&] {
    if (!text) text = holds_text(p);
    return *text;
  };
  if (para.zero_first_line()) {
    if (zero_indent_missing(pc) && shows_text()) return true;
  } else if (para.first_line && !first_line_shown(pc, runs, *para.first_line) && shows_text()) {
    return true;
  }

  if (para.jc) {
    const std::optional<std::string_view> jc = pc.para(Prop::jc).attr(0);
    if ((!jc || docxutils::transitional_jc(*jc) != *para.jc) && shows_text()) return true;
  }

  if (para.before_twips &&
      !within(int_of(pc.para(Prop::before).attr(0)), *para.before_twips, kSpacingTolerance)) {
    return true;
  }
  if (para.after_twips &&
      !within(int_of(pc.para(Prop::after).attr(0)), *para.after_twips, kSpacingTolerance)) {
    return true;
  }
  if (has_line(para) && line_differs(pc.para(Prop::line), para.line)) return true;

  if (para.hanging_twips &&
      (!within(hanging_twips_shown(pc.para(Prop::first_line)), *para.hanging_twips,
               kIndentTolerance) ||
       !within(left_twips_shown(pc.para(Prop::left)), *para.hanging_twips, kIndentTolerance)) &&
      shows_text()) {
    return true;
  }
  if (para.hanging_chars && !hanging_chars_shown(pc, runs, *para.hanging_chars) && shows_text()) {
    return true;
  }
  const RunScan scan =
      scan_text_runs(p, runs, pc, runs.rewrites, [&](const RunParts& parts, const RunShown& run) {
        return body_run_differs(run, parts.western_text, runs, chain.theme());
      });
  return scan.failed || bold_wrong(runs, scan);
}

bool heading_needs_fix(pugi::xml_node p, const profile::LevelSpec& hspec, std::string_view target,
                       const StyleChain& chain) {
  return heading_needs_fix(p, format_requirement(hspec), target, chain);
}

bool heading_needs_fix(pugi::xml_node p, const FormatRequirement& req, std::string_view target,
                       const StyleChain& chain) {
  const ParaChain pc = para_chain(p, chain);
  if (pc.style != target) return true;

  const RunFormat& runs = req.runs;
  const ParaFormat& para = req.para;
  const pugi::xml_node ppr = pc.ppr;
  if (para.jc) {
    const std::optional<std::string_view> jc = dx::attr(dx::child(ppr, WR + "jc"), WR + "val");
    if (jc && docxutils::transitional_jc(*jc) != *para.jc) return true;
  }
  if (para.zero_first_line() && zero_indent_missing(pc)) return true;
  const pugi::xml_node spacing = dx::child(ppr, WR + "spacing");
  if (para.before_twips && dx::attr(spacing, WR + "before") &&
      !within(int_attr(spacing, "before"), *para.before_twips, kSpacingTolerance)) {
    return true;
  }
  if (para.after_twips && dx::attr(spacing, WR + "after") &&
      !within(int_attr(spacing, "after"), *para.after_twips, kSpacingTolerance)) {
    return true;
  }
  if (has_line(para) && line_differs(pc.para(Prop::line), para.line)) return true;
  const RunScan scan =
      scan_text_runs(p, runs, pc, runs.fonts_or_size, [&](const RunParts& parts, const RunShown&) {
        return heading_run_conflicts(parts.rpr, parts.western_text, runs);
      });
  return scan.failed || bold_wrong(runs, scan);
}

}  // namespace dvn::headings_fix
