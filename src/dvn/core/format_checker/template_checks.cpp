#include "dvn/core/format_checker/template_checks.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/slot.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/alignment.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/contents_line.hpp"
#include "dvn/core/thesis/fonts.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/typed_indent.hpp"

namespace dvn::format_checker {
namespace {

using base::Json;
using base::Slot;
using docxutils::ParagraphRecord;
using profile::LevelSpec;

// 0.12 cm in twips: margins closer than this to the requirement pass.
constexpr std::int64_t kMarginToleranceTwips = 68;
// Spacing and first-line indents closer than this (twips, hundredths of a
// character) to the requirement pass.
constexpr double kSpacingTolerance = 20.0;
constexpr double kIndentTolerance = 20.0;
// Characters of a paragraph quoted in a message.
constexpr std::size_t kExcerptLength = 24;

struct MarginSide {
  std::string_view profile_key;
  std::optional<std::string> docxutils::PageMargins::*document_value;
  std::string_view label;
};

constexpr std::array<MarginSide, 4> kMarginSides = {{
    {"top_cm", &docxutils::PageMargins::top, "上"},
    {"bottom_cm", &docxutils::PageMargins::bottom, "下"},
    {"left_cm", &docxutils::PageMargins::left, "左"},
    {"right_cm", &docxutils::PageMargins::right, "右"},
}};

constexpr std::array<std::string_view, 3> kLevelLabels = {"一级标题", "二级标题", "三级标题"};

void add(std::vector<Issue>& out, std::string_view severity, std::string msg, FixStep fix) {
  out.push_back({std::string(severity), std::move(msg), fix});
}

// The stated, non-empty text of a record key, or nullptr.
const std::string* stated(const Slot<std::string>& slot) {
  return slot.has_value() && !slot.value().empty() ? &slot.value() : nullptr;
}

// A document value read as a whole number, as Word writes it.
std::optional<std::int64_t> whole(const std::string* text) {
  if (text == nullptr) return std::nullopt;
  return base::py_int(*text);
}

// |a - b| > limit without overflow for any pair of 64-bit values.
bool differs_by_more(std::int64_t a, std::int64_t b, std::int64_t limit) {
  const std::uint64_t ua = static_cast<std::uint64_t>(a);
  const std::uint64_t ub = static_cast<std::uint64_t>(b);
  const std::uint64_t diff = a >= b ? ua - ub : ub - ua;
  return diff > static_cast<std::uint64_t>(limit);
}

std::string decimal(std::int64_t n) { return std::to_string(n); }

// A requirement value shown as the profile stores it.
std::string as_stored(const LevelSpec& cs, std::string_view key) {
  const Json* value = cs.get(key);
  return value != nullptr ? base::json_as_python_text(*value) : std::string();
}

// A non-empty text value of a requirement.
std::optional<std::string> wanted_text(const LevelSpec& cs, std::string_view key) {
  std::optional<std::string> value = cs.text(key);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// The display text of a required size: the stored `size` when it is text
// or a number; else the Chinese size name of `sz`, or its points ("12.5pt")
// when no name has that size.
std::string size_display(const LevelSpec& cs, double sz) {
  if (const Json* size = cs.get(profile::key::SIZE)) {
    if ((size->is_string() && !size->get_ref<const std::string&>().empty()) ||
        (size->is_number())) {
      return base::json_as_python_text(*size);
    }
  }
  for (const thesis::SizeEntry& entry : thesis::SIZE_MAP) {
    if (static_cast<double>(entry.half_points) == sz) return std::string(entry.name);
  }
  return base::format_g(profile::half_points_to_pt(sz)) + "pt";
}

// Where the requirements come from, as the findings name it: the template,
// or the manual form for a manual profile (profile::is_manual_profile).
struct Source {
  explicit Source(const profile::FormatProfile& profile)
      : manual(profile::is_manual_profile(profile.json())) {}
  // The mark after a required value of a level (「（模板）」) and after a
  // required margin (「（批注要求）」); 「（手动填写）」 for both.
  std::string_view mark() const { return manual ? profile::MANUAL_MARK : "模板"; }
  std::string_view margin_mark() const { return manual ? profile::MANUAL_MARK : "批注要求"; }
  bool manual;
};

// The element checks shared by headings and body text. `head` opens every
// message up to and including the closing quotation mark.
class ElementChecks {
 public:
  ElementChecks(const ParagraphRecord& p, const LevelSpec& cs, std::string head, Source source,
                FixStep fix, std::vector<Issue>& out)
      : p_(p), cs_(cs), head_(std::move(head)), source_(source), fix_(fix), out_(out) {}

  // The requirement counts as its family (thesis::font_family): an older
  // profile's 「宋体;SimSun」 asks for 宋体, and a run that names
  // alternates differs from it.
  void east_asian_font() {
    const std::optional<std::string> text = wanted_text(cs_, profile::key::ZH_FONT);
    if (!text) return;
    const std::string_view want = thesis::font_family(*text);
    const std::string* have = stated(p_.rpr.eastAsia);
    if (want.empty() || have == nullptr || want == *have) return;
    add(out_, thesis::SEV_LOW,
        head_ + "中文字体应为 " + std::string(want) + "（" + mark() + "），实为 " + *have + "。",
        fix_);
  }

  void size() {
    const std::optional<double> want = cs_.number(profile::key::SZ);
    const std::string* have = stated(p_.rpr.sz);
    if (!want || *want == 0 || have == nullptr) return;
    // Sizes are compared by value (24, 24.0 and "24" ask for the same
    // size); a size that is not written as half-points cannot equal one.
    const std::optional<std::int64_t> have_n = base::py_int(*have);
    if (have_n && static_cast<double>(*have_n) == *want) return;
    add(out_, thesis::SEV_LOW,
        head_ + "字号应为 " + size_display(cs_, *want) + "（sz=" +
            as_stored(cs_, profile::key::SZ) + "，" + mark() + "），实为 sz=" + *have + "。",
        fix_);
  }

  void alignment() {
    const std::optional<std::string> want = wanted_text(cs_, profile::key::ALIGN);
    const std::string* have = stated(p_.pPr.jc);
    if (!want || have == nullptr ||
        docxutils::transitional_jc(*want) == docxutils::transitional_jc(*have)) {
      return;
    }
    add(out_, thesis::SEV_LOW,
        head_ + "对齐方式应为 " + *want + "（" + mark() + "），实为 " + *have + "。", fix_);
  }

  void spacing(std::string_view key, const Slot<std::string>& value, std::string_view name) {
    const std::optional<double> want_pt = cs_.number(key);
    const std::optional<std::int64_t> have = whole(value.has_value() ? &value.value() : nullptr);
    if (!want_pt || !have) return;
    if (std::abs(static_cast<double>(*have) - profile::pt_to_twips(*want_pt)) <= kSpacingTolerance)
      return;
    add(out_, thesis::SEV_LOW,
        head_ + std::string(name) + "应为 " + as_stored(cs_, key) + " 磅（" + mark() + "），实为 " +
            decimal(profile::twips_to_whole_pt(*have)) + " 磅。",
        fix_);
  }

  void line_spacing() {
    const std::optional<std::string> rule = wanted_text(cs_, profile::key::LINE_RULE);
    const std::optional<double> value = cs_.number(profile::key::LINE_VAL);
    if (!rule || !value || *value == 0) return;
    const detail::LineWant want = detail::want_line(cs_);
    // A line of a known rule that comes to nothing asks for no line
    // spacing, and the fix writes none: nothing to check.
    if (!want.line && (*rule == "exact" || *rule == "atLeast" || *rule == "auto")) return;
    if (const std::string* line = stated(p_.pPr.line)) {
      const std::optional<std::int64_t> have = base::py_int(*line);
      // A line in another form than whole units cannot be compared.
      if (!have) return;
      const std::string* have_rule = stated(p_.pPr.lineRule);
      const std::string_view rule_text = have_rule ? std::string_view(*have_rule) : "auto";
      if (want.line && *have == *want.line && want.rule && rule_text == *want.rule) return;
    }
    add(out_, thesis::SEV_LOW,
        head_ + "行距应为 " + *rule + " " + as_stored(cs_, profile::key::LINE_VAL) + "（" + mark() +
            "）。",
        fix_);
  }

  // Body text only; `excerpt` is the quoted start of the paragraph. Spaces
  // typed as the indent count into it, as the fix counts them: the
  // paragraph must state what is left of the indent after them.
  void first_line_indent(std::string_view excerpt) {
    const std::optional<double> chars = cs_.number(profile::key::INDENT_CHARS);
    if (!chars || *chars == 0) return;
    const std::size_t typed = thesis::typed_indent_chars(p_.text);
    const std::int64_t need = thesis::indent_after_typed(
        static_cast<std::int64_t>(profile::chars_to_hundredths(*chars)), typed);
    const std::string* flc = stated(p_.pPr.firstLineChars);
    const std::string* fl = stated(p_.pPr.firstLine);
    const std::string quoted = "正文「" + std::string(excerpt) + "…」";
    if (flc == nullptr && fl == nullptr) {
      if (need == 0) return;
      add(out_, thesis::SEV_MEDIUM,
          quoted + "未设置首行缩进，" +
              (source_.manual ? std::string(profile::MANUAL_REQUIREMENTS) + "为" : "模板要求") +
              "首行缩进 " + as_stored(cs_, profile::key::INDENT_CHARS) + " 字符。",
          fix_);
      return;
    }
    // An indent stated in twips only is not judged.
    const std::optional<std::int64_t> have = whole(flc);
    if (!have) return;
    if (std::abs(static_cast<double>(*have) - static_cast<double>(need)) <= kIndentTolerance)
      return;
    std::int64_t shown = *have;
    if (__builtin_add_overflow(
            *have, static_cast<std::int64_t>(typed) * profile::HUNDREDTHS_PER_CHAR, &shown)) {
      shown = *have;
    }
    add(out_, thesis::SEV_MEDIUM,
        quoted + "首行缩进应为 " + as_stored(cs_, profile::key::INDENT_CHARS) + " 字符，当前约 " +
            decimal(profile::hundredths_to_whole_chars(shown)) + " 字符。",
        fix_);
  }

 private:
  std::string mark() const { return std::string(source_.mark()); }

  const ParagraphRecord& p_;
  const LevelSpec& cs_;
  std::string head_;
  Source source_;
  FixStep fix_;
  std::vector<Issue>& out_;
};

// The start of a paragraph's text that a message quotes.
std::string_view excerpt_of(const ParagraphRecord& p) {
  return base::cp_prefix(base::strip(p.text), kExcerptLength);
}

void check_margins(const DiagnosisStats& stats, const profile::FormatProfile& profile,
                   std::vector<Issue>& out) {
  const Json& page = profile.spec_page();
  if (page.empty()) return;
  const std::string mark(Source(profile).margin_mark());
  for (const MarginSide& side : kMarginSides) {
    const Json* value = base::json_get(page, side.profile_key);
    if (value == nullptr || value->is_null()) continue;
    const std::optional<std::int64_t> want = profile::cm_to_twips(*value);
    const std::optional<std::string>& text = stats.margins.*side.document_value;
    const std::optional<std::int64_t> cur = text ? base::py_int(*text) : std::nullopt;
    if (!want || !cur) continue;
    if (!differs_by_more(*cur, *want, kMarginToleranceTwips)) continue;
    const double cur_cm = profile::twips_to_cm_2(static_cast<double>(*cur));
    add(out, thesis::SEV_MEDIUM,
        "页边距" + std::string(side.label) + "边应为 " + base::json_as_python_text(*value) +
            "cm（" + mark + "），当前约 " + base::float_repr(cur_cm) + "cm，不符。",
        FixStep::margins);
  }
}

// The style that the fix gives a heading of `lvl` for the school's entry:
// the entry's id resolved against the thesis's styles, the id itself
// counting as present when the entry carries the definition that the fix
// copies into the thesis. A thesis made by Chinese Word names its heading
// style "1" "heading 1", and a profile without definitions asks for
// "Heading1": the fix keeps "1", so the check must not ask for "Heading1".
std::string school_heading_style(const profile::HeadingStyleEntry& entry, int lvl,
                                 const docxutils::StyleMap& styles) {
  thesis::StyleIds injected;
  if (entry.xml && !entry.xml->empty()) injected.insert(entry.style_id);
  return thesis::resolve_heading_style(entry.style_id, styles, lvl, injected);
}

void check_heading(const ParagraphRecord& p, int lvl, std::string_view excerpt,
                   const profile::FormatProfile& profile, const docxutils::StyleMap& styles,
                   std::vector<Issue>& out) {
  if (const std::optional<profile::HeadingStyleEntry> entry = profile.heading_style(lvl)) {
    const std::string want_id = school_heading_style(*entry, lvl, styles);
    const std::string want_name = entry->name && !entry->name->empty() ? *entry->name : want_id;
    if (!want_id.empty() && p.style && !p.style->empty() && *p.style != want_id) {
      add(out, thesis::SEV_MEDIUM,
          "标题「" + std::string(excerpt) + "」未使用学校指定样式（应为 " + want_name + " / " +
              want_id + "），当前样式 " + *p.style + "。",
          FixStep::heading_styles);
    }
  }
  const LevelSpec cs = profile.heading_requirement(lvl);
  const std::string head = std::string(kLevelLabels[static_cast<std::size_t>(lvl - 1)]) + "「" +
                           std::string(excerpt) + "」";
  ElementChecks checks(p, cs, head, Source(profile), FixStep::headings, out);
  checks.east_asian_font();
  checks.size();
  checks.alignment();
  checks.spacing(profile::key::BEFORE_PT, p.pPr.before, "段前");
  checks.spacing(profile::key::AFTER_PT, p.pPr.after, "段后");
  checks.line_spacing();
}

void check_body(const ParagraphRecord& p, std::string_view excerpt, const LevelSpec& cs,
                Source source, std::vector<Issue>& out) {
  ElementChecks checks(p, cs, "正文「" + std::string(excerpt) + "…」", source, FixStep::body_text,
                       out);
  // Fonts, sizes, indents and alignment show on text alone: an empty line
  // passes them, as the fix leaves them (its spacing shows all the same).
  if (!base::is_blank(p.text)) {
    checks.east_asian_font();
    checks.size();
    checks.first_line_indent(excerpt);
    checks.alignment();
  }
  checks.spacing(profile::key::BEFORE_PT, p.pPr.before, "段前");
  checks.spacing(profile::key::AFTER_PT, p.pPr.after, "段后");
  checks.line_spacing();
}

}  // namespace

namespace detail {

LineWant want_line(const LevelSpec& cs) {
  const std::optional<std::string> rule = cs.text(profile::key::LINE_RULE);
  if (!rule) return {};
  if (*rule == "single") return {240, "auto"};
  const std::optional<double> value = cs.number(profile::key::LINE_VAL);
  if (!value || *value == 0) return {};
  // The value is truncated before it is scaled: 20.5 points ask for 400.
  const std::optional<std::int64_t> units = cs.integer(profile::key::LINE_VAL);
  if (!units) return {};
  // A line of no height asks for no line spacing (0.5 points truncate to 0).
  if (*units <= 0) return {};
  if (*rule == "auto") return {*units, "auto"};
  const std::string_view scaled_rule = *rule == "exact"     ? "exact"
                                       : *rule == "atLeast" ? "atLeast"
                                                            : std::string_view();
  if (scaled_rule.empty()) return {};
  std::int64_t twips = 0;
  if (__builtin_mul_overflow(*units, std::int64_t{20}, &twips)) return {};
  return {twips, scaled_rule};
}

}  // namespace detail

std::vector<Issue> template_driven_checks(const ThesisReading& reading, const DiagnosisStats& stats,
                                          const profile::FormatProfile& profile) {
  std::vector<Issue> out;
  check_margins(stats, profile, out);

  const thesis::ThesisRoles& roles = reading.roles;
  const LevelSpec body_req = profile.category_requirement(profile::category::BODY);
  const Source source(profile);
  for (std::size_t i = 0; i < reading.paras.size(); ++i) {
    const thesis::ParagraphRole& role = roles.paragraphs[i];
    const bool heading = role.role == thesis::Role::heading && role.level >= 1 && role.level <= 3;
    if (!heading && !reading.body_text(i)) continue;
    // The line spacing and indent a paragraph shows are its style's where
    // it states none, as the fix reads them.
    ParagraphRecord p = reading.paras[i];
    p.pPr = docxutils::shown_line_and_indent(reading.paras[i], reading.styles);
    if (heading) {
      check_heading(p, role.level, excerpt_of(p), profile, reading.styles, out);
    } else {
      check_body(p, excerpt_of(p), body_req, source, out);
    }
  }
  return out;
}

}  // namespace dvn::format_checker
