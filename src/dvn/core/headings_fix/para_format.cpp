/*
 * Reads a requirement into a ParaFormat and writes that into a paragraph's w:pPr. para_format does
 * all the choosing between indents and the unit conversion; write_para is the single routine
 * behind both set_para_format overloads and ParaWriter, which differ in whether they pass stamps.
 * For each paragraph it adapts the first-line indent to typed spaces, applies the style, then has
 * ParaChildren lay out the new elements and passes them to the rewrite together with the names to
 * clear.
 */
#include "dvn/core/headings_fix/para_format.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/xml_rewrite.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/typed_indent.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace key = profile::key;
using base::Json;
using dx::WR;

// Beyond this a double no longer converts to a 64-bit integer.
constexpr double kInt64Limit = 9.2e18;

// The requirement number under `key`, 0 when it reads none.
Number number_or_zero(const profile::LevelSpec& spec, std::string_view key) {
  return num(spec.get(key), Number::integer(0));
}

// value * factor rounded half to even, or 0 when that does not fit.
std::int64_t scaled_rounded(Number value, double factor) {
  // With 567 twips per centimetre, 1.5 cm gives 850.5, which rounds to the even 850.
  const double x = value.value() * static_cast<double>(factor);
  // Converting a double outside the 64-bit range is undefined, so the range is tested first. NaN
  // needs isfinite, since it compares false with the limit.
  if (!std::isfinite(x) || std::abs(x) >= kInt64Limit) return 0;
  return base::round_to_int(x);
}

// value * factor truncated toward zero, or 0 when that does not fit.
std::int64_t scaled_truncated(Number value, double factor) {
  const double x = value.value() * static_cast<double>(factor);
  if (!std::isfinite(x) || std::abs(x) >= kInt64Limit) return 0;
  return static_cast<std::int64_t>(x);
}

// Whole points in twips, or 0 when that does not fit.
std::int64_t points_to_twips(Number value) {
  // Fractions of a point are dropped before the multiplication: 12.7 pt becomes 12 and then 240
  // twips, not 254.
  const std::optional<std::int64_t> points = value.truncated();
  std::int64_t twips = 0;
  if (!points || __builtin_mul_overflow(*points, profile::TWIPS_PER_POINT, &twips)) return 0;
  return twips;
}

// A missing value is not zero: only a stated number 0 forces the indent away.
bool is_number_zero(const Json* value) {
  return value != nullptr && value->is_number() && value->get<double>() == 0.0;
}

bool is_text(const Json* value, std::string_view text) {
  return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == text;
}

// The two are written as a pair, so a line spacing with just one of them writes neither.
bool has_line(const ParaFormat& format) { return format.line.rule && format.line.line; }

}  // namespace

ParaFormat para_format(const profile::LevelSpec& spec) {
  ParaFormat out;
  if (spec.is_set(key::ALIGN)) out.jc = align(spec.get(key::ALIGN));
  if (spec.present(key::HANGING_CM)) {
    out.hanging_twips =
        scaled_rounded(number_or_zero(spec, key::HANGING_CM), profile::TWIPS_PER_CM_ROUNDED);
  }
  if (spec.present(key::HANGING_CHARS)) {
    out.hanging_chars =
        scaled_rounded(number_or_zero(spec, key::HANGING_CHARS), profile::HUNDREDTHS_PER_CHAR);
  }
  const bool type_none = is_text(spec.get(key::INDENT_TYPE), "none");
  // Tests that a value is there, not its size: a hanging indent of 0 still counts as hanging and
  // shuts out the first-line indent.
  const bool hanging = out.hanging_twips || out.hanging_chars;
  // The number 0 is not "set" and skips this branch; it gets its zero indent further down, through
  // no_indent_forced.
  if (!hanging && spec.is_set(key::INDENT_CHARS) && !type_none) {
    const Number chars = number_or_zero(spec, key::INDENT_CHARS);
    // Two characters give 200 hundredths and 480 twips.
    out.first_line = FirstLineIndent{scaled_truncated(chars, profile::HUNDREDTHS_PER_CHAR),
                                     scaled_truncated(chars, profile::TWIPS_PER_CHAR)};
  }
  // Recorded even beside a hanging key, but then no zero first-line indent is built and the
  // hanging one is written.
  out.no_indent_forced = type_none || is_number_zero(spec.get(key::INDENT_CHARS));
  // No indent is written as an explicit zero: it also cancels what the
  // style chain would indent, a hanging indent included.
  if (!hanging && out.no_indent_forced) out.first_line = FirstLineIndent{};
  out.indent_requested = hanging || out.first_line;
  out.line = line(spec);
  if (spec.present(key::BEFORE_PT))
    out.before_twips = points_to_twips(number_or_zero(spec, key::BEFORE_PT));
  if (spec.present(key::AFTER_PT))
    out.after_twips = points_to_twips(number_or_zero(spec, key::AFTER_PT));
  out.page_break_before = spec.is_set(key::PAGE_BREAK_BEFORE);
  return out;
}

std::optional<ParaFormat> typed_indent_format(pugi::xml_node p, const ParaFormat& format) {
  // With no indent asked for, or an explicit zero, there is nothing for the typed spaces to use
  // up.
  if (!format.first_line || format.zero_first_line()) return std::nullopt;
  const std::size_t typed = typed_indent_chars(p);
  if (typed == 0) return std::nullopt;
  // Works on a copy, as the caller's format serves other paragraphs too. Only the two indent
  // numbers change, so indent_requested stays true and a w:ind is still written when they reach
  // zero.
  ParaFormat out = format;
  FirstLineIndent& indent = *out.first_line;
  indent.chars = thesis::indent_after_typed(indent.chars, typed);
  const auto typed_twips = static_cast<std::int64_t>(typed) * profile::TWIPS_PER_CHAR;
  // Twips follow chars: from 480 twips, one typed space leaves 240 while characters remain. Once
  // none remain twips are 0 too, so the two attributes cannot disagree, and the max keeps the
  // result from going negative.
  indent.twips = indent.chars > 0 ? std::max<std::int64_t>(indent.twips - typed_twips, 0) : 0;
  return out;
}

void set_para_format(pugi::xml_node p, const profile::LevelSpec& spec,
                     std::optional<std::string_view> style_id) {
  set_para_format(p, para_format(spec), style_id);
}

namespace {

// The children the writer writes for a requirement, in the order in which
// they are added: w:jc, w:ind and w:spacing. Its spans point into itself:
// it is built where it is used.
struct ParaChildren {
  explicit ParaChildren(const ParaFormat& format) {
    jc[0] = {WR + "val", format.jc.value_or("")};
    if (format.jc) written[count++] = {WR + "jc", jc};

    // Formats the number into its own slot and returns a view of that slot. Each use needs a
    // different index, because filling a slot again would invalidate the view already handed out;
    // left and hanging share one view since their value is the same.
    const auto number = [&](std::size_t i, std::int64_t v) { return numbers[i].emplace(v).view(); };
    if (format.hanging_twips) {
      const std::string_view v = number(0, *format.hanging_twips);
      ind[ind_count++] = {WR + "left", v};
      ind[ind_count++] = {WR + "hanging", v};
    }
    if (format.hanging_chars) {
      const std::string_view v = number(1, *format.hanging_chars);
      ind[ind_count++] = {WR + "leftChars", v};
      ind[ind_count++] = {WR + "hangingChars", v};
    }
    if (format.first_line) {
      ind[ind_count++] = {WR + "firstLineChars", number(2, format.first_line->chars)};
      ind[ind_count++] = {WR + "firstLine", number(3, format.first_line->twips)};
    }
    // para_format sets indent_requested exactly when one of the blocks above has added attributes,
    // so the element is not written empty.
    if (format.indent_requested) written[count++] = {WR + "ind", std::span(ind, ind_count)};

    if (has_line(format)) {
      spacing[spacing_count++] = {WR + "line", number(4, *format.line.line)};
      spacing[spacing_count++] = {WR + "lineRule", *format.line.rule};
    }
    if (format.before_twips) {
      spacing[spacing_count++] = {WR + "before", number(5, *format.before_twips)};
    }
    if (format.after_twips) {
      spacing[spacing_count++] = {WR + "after", number(6, *format.after_twips)};
    }
    if (spacing_count > 0) written[count++] = {WR + "spacing", std::span(spacing, spacing_count)};
  }
  // A copy's spans would still point into the object it was copied from.
  ParaChildren(const ParaChildren&) = delete;
  ParaChildren& operator=(const ParaChildren&) = delete;

  std::span<const dx::WrittenChild> list() const noexcept { return std::span(written, count); }

  dx::Attribute jc[1];
  std::optional<NumberText> numbers[7];
  // Room for two attributes from each of the three indent blocks; a new attribute here needs a
  // larger array, as the writes are not bounds-checked. The same holds for numbers, spacing and
  // written.
  dx::Attribute ind[6];
  std::size_t ind_count = 0;
  dx::Attribute spacing[4];
  std::size_t spacing_count = 0;
  dx::WrittenChild written[3];
  std::size_t count = 0;
};

// set_para_format() with the stamps `stamps` (made from `requirement`) or
// none.
void write_para(pugi::xml_node p, const ParaFormat& requirement,
                std::optional<std::string_view> style_id, const dx::WrittenStamps* stamps) {
  // Checked before anything is touched, so a wrong node throws with the tree unchanged.
  if (!dx::is(p, WR + "p")) throw dx::XmlError("set_para_format: not a w:p element");
  // A paragraph with a typed indent gets an indent of its own, not the
  // stamped one.
  const std::optional<ParaFormat> typed = typed_indent_format(p, requirement);
  if (typed) stamps = nullptr;
  // Refers either to the local typed format or to the caller's; both outlive the children built
  // from it below.
  const ParaFormat& format = typed ? *typed : requirement;
  if (style_id) set_style(p, *style_id);
  const pugi::xml_node ppr = dx::get_or_add(p, WR + "pPr");

  // What the writer owns and writes: w:jc, w:ind and w:spacing, then
  // w:pageBreakBefore, replaced last.
  const dx::QName owned[3] = {WR + "jc", WR + "spacing", WR + "ind"};
  // w:ind stands last in the owned names, so that taking two of the three leaves the paragraph's
  // own indent out of the removal.
  const bool ind_goes = format.indent_requested || style_id || format.no_indent_forced;
  const std::span<const dx::QName> owned_now(owned, ind_goes ? 3 : 2);
  const ParaChildren children(format);
  if (stamps != nullptr) {
    dx::rewrite_children(ppr, owned_now, children.list(), *stamps);
  } else {
    dx::rewrite_children(ppr, owned_now, children.list());
  }
  // Rewritten separately, not listed among the owned names above, because an existing page break
  // must survive when none is asked for.
  if (format.page_break_before) {
    static constexpr dx::QName kPageBreak[] = {WR + "pageBreakBefore"};
    const dx::WrittenChild page_break[] = {{WR + "pageBreakBefore", {}}};
    dx::rewrite_children(ppr, kPageBreak, page_break);
  }
}

}  // namespace

void set_para_format(pugi::xml_node p, const ParaFormat& format,
                     std::optional<std::string_view> style_id) {
  write_para(p, format, style_id, nullptr);
}

ParaWriter::ParaWriter(pugi::xml_node tree_node, const ParaFormat& format) : format_(format) {
  // Built from the stored format_, the same one every later call passes to write_para, so that the
  // stamps and the children listed there agree.
  const ParaChildren children(format_);
  stamps_.emplace(tree_node, children.list());
}

ParaWriter::~ParaWriter() = default;

void ParaWriter::set_para_format(pugi::xml_node p, std::optional<std::string_view> style_id) const {
  // The constructor always fills stamps_ or throws, so the dereference needs no test.
  write_para(p, format_, style_id, &*stamps_);
}

}  // namespace dvn::headings_fix
