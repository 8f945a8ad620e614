/*
 * Compares the records of a thesis (paragraphs, styles, margins, table borders) with a profile and
 * returns the differences as findings with Chinese wording. Both check overloads test the
 * profile's kinds, take the records out of the package and hand them to check_records, which runs
 * the checks one after another on a shared vector, so findings come out grouped by check:
 * headings, body size, margins, tables, references. Where the profile asks for no value, or the
 * thesis states none, the comparison is skipped. Two checks need nothing from the profile: a
 * numbered heading without a heading style, and the reference list.
 */
#include "dvn/core/format_check/check.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "dvn/base/decimal.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/format_check/profile_values.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/builtin_heading.hpp"
#include "dvn/core/thesis/contents_line.hpp"
#include "dvn/core/thesis/deviations.hpp"
#include "dvn/core/thesis/fonts.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/margins.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_check {

namespace {

using base::Json;
using base::Regex;
using docxutils::BorderMap;
using docxutils::PageMargins;
using docxutils::ParagraphRecord;
using docxutils::TableBorders;

// Static, so that member can hand out a reference to it that stays valid after the call.
const Json& null_json() {
  static const Json null_value = nullptr;
  return null_value;
}

// The member `key` of `value`, or null when `value` is no map or lacks it.
const Json& member(const Json& value, std::string_view key) {
  // The result is never a dangling or null reference, so lookups can be nested: with no `tables`
  // entry, the inner call yields the shared null and the outer call, finding no map there, yields
  // it again.
  const Json* found = base::json_get(value, key);
  return found != nullptr ? *found : null_json();
}

// Callers dereference a value only after this test. A property that is absent or empty is thus
// taken as not stated, never as a difference.
bool non_empty(const base::Slot<std::string>& slot) { return slot.has_value() && !slot->empty(); }

bool non_empty(const std::optional<std::string>& value) { return value && !value->empty(); }

std::string prefix(std::string_view text, std::size_t n) {
  return std::string(base::cp_prefix(text, n));
}

// Word's heading style of level 1, 2 or 3 (by its name "heading 1" to
// "heading 3", whatever its id: 「Heading1」, Chinese Word's 「1」, WPS's
// 「2」), or a style whose name holds the heading style pattern
// (thesis::HEADING_STYLE_PATTERN: 「论文标题1」). A style the thesis does
// not define is none, whatever its id: Word shows such a paragraph in the
// default paragraph style.
bool is_heading_style(const std::optional<std::string>& style, const docxutils::StyleMap& styles) {
  // Tested first because the style is dereferenced below; a paragraph without a style has no
  // heading style.
  if (!style || style->empty()) return false;
  const std::optional<int> level = thesis::builtin_heading_level(*style, styles);
  // A built-in level above MAX_HEADING_STYLE_LEVEL is not refused here: it falls through to the
  // test of the style's name, which can still accept it.
  if (level && *level >= 1 && *level <= MAX_HEADING_STYLE_LEVEL) return true;
  const docxutils::StyleEntry* entry = styles.find(*style);
  return entry != nullptr && entry->name && thesis::has_heading_style_pattern(*entry->name);
}

// A paragraph in the thesis's default paragraph style (Normal, whatever
// its id), named or not.
bool is_body_style(const std::optional<std::string>& style, const docxutils::StyleMap& styles) {
  return !style || style->empty() || *style == styles.default_paragraph_style();
}

// The font that a heading entry of the profile asks for: its `font` read
// as its family (thesis::font_family), so that an older profile's
// 「宋体;SimSun」 asks for 宋体; nullopt when it names none.
std::optional<std::string> required_font(const Json& style_def) {
  const std::optional<std::string> font = compared_text(style_def, profile::key::FONT);
  if (!font) return std::nullopt;
  const std::string_view family = thesis::font_family(*font);
  if (family.empty()) return std::nullopt;
  // Copied, since the view may point into `font`, which ends with this function.
  return std::string(family);
}

// --- 1. headings -------------------------------------------------------------

void check_headings(const std::vector<ParagraphRecord>& paras, const docxutils::StyleMap& styles,
                    const Json& profile, std::vector<TemplateCheckIssue>& out) {
  // Null when the profile has no headings; the lookups by level then find nothing to compare, but
  // the finding for a missing heading style is still made.
  const Json& headings = member(profile, profile::key::HEADINGS);
  // Roles are worked out over the whole list at once, and roles.paragraphs runs parallel to
  // `paras`: index i below must mean the same paragraph in both.
  const thesis::ThesisRoles roles = thesis::paragraph_roles(paras, styles, thesis::Variant::check);
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const ParagraphRecord& para = paras[i];
    const thesis::ParagraphRole& role = roles.paragraphs[i];
    // A contents entry repeats a heading's text; it is no heading.
    if (!role.number_level || role.role == thesis::Role::contents_line) continue;
    const std::string_view txt = base::strip(para.text);
    // A sentence is no heading, whatever its number: the fix never makes it
    // one, so it lacks no heading style.
    if (thesis::looks_like_body_despite_heading_style(txt)) continue;
    // Safe to dereference: paragraphs without a number level were passed over above.
    const int level = *role.number_level;
    const std::string name(lvl_name(level));

    // The style is judged before font and size, and this branch ends with `continue`, so a
    // paragraph gives at most one heading finding: either the missing style or its deviations from
    // the template.
    if (!is_heading_style(para.style, styles)) {
      std::string msg = "疑似" + name + "未套标题样式：「" + prefix(txt, 24) + "」";
      // Below 0.9 the reader is told how sure the detection is, as a whole percentage with the
      // fraction dropped: 0.75 adds 75%, while 0.9 and above add nothing.
      if (role.confidence < 0.9) {
        const auto percent = static_cast<std::int64_t>(role.confidence * 100);
        msg += "（置信度 " + std::to_string(percent) + "%）";
      }
      out.push_back({std::string(thesis::SEV_HIGH), std::string(CAT_HEADING_LEVEL), std::move(msg),
                     "用“一键格式修正”套用「标题 " + std::to_string(level) +
                         "」样式，使 Word 可一键生成目录"});
      continue;
    }

    // Styled: compare with the template's style of the detected level.
    const Json& style_def = member(headings, std::to_string(level));
    const std::optional<std::string> size = compared_text(style_def, profile::key::SIZE);
    // Already reduced to its family, whereas the paragraph's own font name is compared below as it
    // is written.
    const std::optional<std::string> font = required_font(style_def);
    std::vector<std::string> diffs;
    // The sizes are compared as text in the document's own notation; size_text_words only turns
    // them into words for the message.
    if (size && non_empty(para.rpr.sz) && *para.rpr.sz != *size) {
      diffs.push_back("字号 " + thesis::size_text_words(*para.rpr.sz) + "≠模板 " +
                      thesis::size_text_words(*size));
    }
    if (font && non_empty(para.rpr.eastAsia) && *para.rpr.eastAsia != *font) {
      diffs.push_back("中文字体 " + *para.rpr.eastAsia + "≠模板 " + *font);
    }
    // Size and font deviations of one heading are joined into a single finding, so a heading wrong
    // in both is listed once.
    if (diffs.empty()) continue;
    out.push_back({std::string(thesis::SEV_MEDIUM), std::string(CAT_HEADING_STYLE),
                   name + "「" + prefix(txt, 20) + "」与模板不符：" + base::join(diffs, "；"),
                   "按模板标题样式修正字体/字号"});
  }
}

// --- 2. body size ------------------------------------------------------------

void check_body(const std::vector<ParagraphRecord>& paras, const docxutils::StyleMap& styles,
                const Json& profile, std::vector<TemplateCheckIssue>& out) {
  const std::optional<std::string> size =
      compared_text(member(profile, profile::key::BODY), profile::key::SIZE);
  // Without a body size in the profile there is nothing to hold the paragraphs against, and the
  // whole check is off.
  if (!size) return;
  std::size_t found = 0;
  for (const ParagraphRecord& para : paras) {
    // Paragraphs in another style, headings among them, are not body text here; blank ones show no
    // text whose size matters, and those without a size of their own state nothing to compare.
    if (!is_body_style(para.style, styles) || base::is_blank(para.text) ||
        !non_empty(para.rpr.sz)) {
      continue;
    }
    if (*para.rpr.sz == *size) continue;
    out.push_back({std::string(thesis::SEV_MEDIUM), std::string(CAT_BODY),
                   "正文段落字号 " + thesis::size_text_words(*para.rpr.sz) + "≠模板 " +
                       thesis::size_text_words(*size),
                   "按模板正文样式批量修正"});
    // Counts findings, not paragraphs, and is raised after the push, so exactly MAX_BODY_FINDINGS
    // are reported before the rest of the thesis is left unread. Otherwise one wrong size used
    // throughout would fill the result.
    if (++found == MAX_BODY_FINDINGS) break;
  }
}

// --- 3. margins --------------------------------------------------------------

// A margin as a document writes it (twips as text) in centimetres, to two
// places (「2.54cm」) or to `places` (「2.542cm」); a text that is no whole
// number is shown as it is.
std::string margin_words(std::string_view twips, int places = 2) {
  const std::optional<std::int64_t> value = base::py_int(twips);
  if (!value) return std::string(twips);
  // An inch is 1440 twips or 2.54 cm, so 1440 gives 2.54 and 1441 gives about 2.5418, shown as
  // 2.542 with three places.
  const double cm = static_cast<double>(*value) * profile::CM_PER_INCH / profile::TWIPS_PER_INCH;
  // `cm` serves the other widths; the two-place form goes through profile::twips_to_cm_2.
  if (places != 2) return base::format_fixed(cm, places) + "cm";
  return base::float_repr(profile::twips_to_cm_2(static_cast<double>(*value))) + "cm";
}

void check_margins(const PageMargins& margins, const Json& profile,
                   std::vector<TemplateCheckIssue>& out) {
  const Json& page = member(profile, profile::key::PAGE);
  // The sides in the order of thesis::MARGIN_SIDES, whose names the
  // findings use.
  const std::array<const std::optional<std::string>*, 4> edges = {&margins.top, &margins.bottom,
                                                                  &margins.left, &margins.right};
  // `edges` and MARGIN_SIDES are matched by index alone: reordering one without the other would
  // compare, say, the top margin with the bottom one of the profile.
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const thesis::MarginSide& side = thesis::MARGIN_SIDES[i];
    const std::optional<std::string>* actual = edges[i];
    const std::optional<std::string> wanted = compared_text(page, side.attr);
    // Compared as text in twips, before any rounding, so a difference of a single twip is already
    // a finding.
    if (!wanted || !non_empty(*actual) || **actual == *wanted) continue;
    std::string shown = margin_words(**actual);
    std::string required = margin_words(*wanted);
    // With 1441 against 1440 both sides read 2.54cm, which would make the message contradict
    // itself; with three places it reads 2.542cm ≠ 2.540cm. One twip is about 0.0018 cm, so two
    // different whole numbers always differ at the third place.
    if (shown == required) {
      // Margins a few twips apart look alike to two places; a third shows
      // the student where they differ.
      shown = margin_words(**actual, 3);
      required = margin_words(*wanted, 3);
    }
    out.push_back({std::string(thesis::SEV_MEDIUM), std::string(CAT_MARGINS),
                   std::string(side.name) + "：实际 " + shown + " ≠ 模板 " + required,
                   "按模板页边距调整"});
  }
}

// --- 4. tables ---------------------------------------------------------------

bool is_line(const std::optional<std::string>& edge) { return edge && *edge != "none"; }

void check_tables(const TableBorders& tables, const Json& profile,
                  std::vector<TemplateCheckIssue>& out) {
  const Json& three_line = member(member(profile, profile::key::TABLES), profile::key::THREE_LINE);
  // The kind is tested before the value is read, so a missing entry, which arrives as null,
  // switches the check off just as false does.
  if (!three_line.is_boolean() || !three_line.get<bool>()) return;
  std::size_t number = 0;
  for (const BorderMap& borders : tables) {
    // Raised before the table is judged, so the number in a message is the table's place in the
    // document, counted from 1, and not its place among the findings.
    ++number;
    // One vertical edge is enough for a finding. Horizontal borders are not looked at, so a table
    // without a finding is merely one without vertical lines.
    if (!is_line(borders.insideV) && !is_line(borders.left) && !is_line(borders.right)) continue;
    out.push_back({std::string(thesis::SEV_MEDIUM), std::string(CAT_TABLE),
                   "表 " + std::to_string(number) + " 含竖线/左右边线，非标准三线表",
                   "按三线表规范（仅顶/底/栏目线，无竖线）重设边框"});
  }
}

}  // namespace

namespace detail {

// Numbers and total stay decimal text throughout, so a very long number in brackets need not fit a
// machine integer. `first` holds the gaps to be listed, `total` counts them all.
MissingNumbers missing_numbers(const std::vector<std::string>& numbers, std::size_t limit) {
  base::DecimalGaps gaps = base::decimal_gaps(numbers, limit);
  return {std::move(gaps.first), std::move(gaps.total)};
}

}  // namespace detail

// --- 5. references -------------------------------------------------------------

std::vector<TemplateCheckIssue> check_refs(const std::vector<ParagraphRecord>& paras) {
  // The patterns are built once, on the first call. A mark is digits in brackets, such as [12],
  // with the digits captured; a type such as [J] is a letter, so neither pattern matches the
  // other's text.
  static const Regex number_re(R"(\[(\d+)\])");
  static const Regex year_re(R"((19|20)\d{2})");
  static const Regex type_re(R"(\[[JMDCN]\])");

  std::string joined;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    // The line break between paragraphs is what later ends an entry; without it an entry would run
    // on into the following paragraph.
    if (i > 0) joined += '\n';
    joined += paras[i].text;
  }
  const std::size_t at = joined.find("参考文献");
  std::vector<TemplateCheckIssue> out;
  if (at == std::string::npos) return out;
  // A view into `joined`, which must stay unchanged from here on. The positions of the marks below
  // count from the start of this window, not of the thesis.
  const std::string_view window =
      base::cp_prefix(std::string_view(joined).substr(at), REFERENCE_WINDOW);

  const std::vector<base::Match> marks = number_re.find_all(window);
  std::vector<std::string> numbers;
  numbers.reserve(marks.size());
  for (const base::Match& m : marks) numbers.emplace_back(m.str(1));

  const detail::MissingNumbers missing = detail::missing_numbers(numbers);
  // The total is text, hence the comparison with "0". For the marks 1, 2 and 5 it is "2", and the
  // list reads [3, 4].
  if (missing.total != "0") {
    std::string list = "[" + base::join(missing.first, ", ");
    // Fewer listed than the total means the list was cut at the limit; the message then ends the
    // list with an ellipsis and gives the full count.
    const bool all_listed = missing.total == std::to_string(missing.first.size());
    if (!all_listed) list += ", …";
    list += "]";
    if (!all_listed) list += "（共 " + missing.total + " 个）";
    out.push_back({std::string(thesis::SEV_MEDIUM), std::string(CAT_REFERENCES),
                   "参考文献编号不连续，缺 " + list,
                   "用“一键格式修正”按 GB/T 7714 重排并补连续编号"});
  }

  for (std::size_t i = 0; i < marks.size(); ++i) {
    const std::size_t begin = marks[i].start();
    // An entry ends at its line break. When there is none, find returns npos, the largest value,
    // and the minimum brings it back to the window's end.
    std::size_t end = std::min(window.find('\n', marks[i].end()), window.size());
    // Several entries may share a paragraph, so the next mark also ends an entry; otherwise the
    // year or type of the second would count for the first.
    if (i + 1 < marks.size()) end = std::min(end, marks[i + 1].start());
    const std::string_view entry = window.substr(begin, end - begin);
    const std::string shown = prefix(base::strip(entry), 30);
    // Year and type are tested separately, so an entry lacking both gives two findings. An entry
    // like 「[3] 某书[M]. 2015」 passes both.
    if (!year_re.search(entry)) {
      out.push_back({std::string(thesis::SEV_LOW), std::string(CAT_REFERENCES),
                     "条目缺出版年：「" + shown + "」", "用“一键格式修正”按 GB/T 7714 补全并规范"});
    }
    if (!type_re.search(entry)) {
      out.push_back({std::string(thesis::SEV_LOW), std::string(CAT_REFERENCES),
                     "条目缺文献类型标记 [J]/[M] 等：「" + shown + "」",
                     "用“一键格式修正”按 GB/T 7714 标注类型"});
    }
  }
  return out;
}

// The views returned are of literals and stay valid for the whole run. Any level outside 1 to 3
// gets the plain word for a heading.
std::string_view lvl_name(int level) {
  switch (level) {
    case 1:
      return "一级标题";
    case 2:
      return "二级标题";
    case 3:
      return "三级标题";
    default:
      return "标题";
  }
}

std::vector<TemplateCheckIssue> check_records(const std::vector<ParagraphRecord>& paras,
                                              const docxutils::StyleMap& styles,
                                              const PageMargins& margins,
                                              const TableBorders& tables, const Json& profile) {
  // Tested here as well as in the check overloads, because this function can be called directly
  // with records.
  check_profile_kinds(profile);
  std::vector<TemplateCheckIssue> out;
  check_headings(paras, styles, profile, out);
  check_body(paras, styles, profile, out);
  check_margins(margins, profile, out);
  check_tables(tables, profile, out);
  // check_refs is the one check that returns a list of its own instead of appending to `out`; its
  // findings are moved to the end.
  std::vector<TemplateCheckIssue> refs = check_refs(paras);
  out.insert(out.end(), std::make_move_iterator(refs.begin()), std::make_move_iterator(refs.end()));
  return out;
}

std::vector<TemplateCheckIssue> check(const std::filesystem::path& client_path,
                                      const Json& profile) {
  // A broken profile is refused before the thesis is opened.
  check_profile_kinds(profile);
  std::vector<ParagraphRecord> paras;
  docxutils::StyleMap styles;
  PageMargins margins;
  TableBorders tables;
  {
    // Only the records are kept; the package is closed before the checks.
    const docxutils::Package package(client_path);
    const pugi::xml_node root = package.document().root();
    paras = docxutils::paragraphs(root);
    styles = docxutils::style_map_or_empty(package);
    margins = docxutils::margins(root);
    tables = docxutils::tables(root);
  }
  return check_records(paras, styles, margins, tables, profile);
}

std::vector<TemplateCheckIssue> check(const docxutils::Package& package, const Json& profile) {
  // Comes before the document is read, as in the overload above. The package belongs to the caller
  // and stays open.
  check_profile_kinds(profile);
  const pugi::xml_node root = package.document().root();
  // The records are temporaries that live until check_records returns, which suffices because the
  // findings hold their own strings.
  return check_records(docxutils::paragraphs(root), docxutils::style_map_or_empty(package),
                       docxutils::margins(root), docxutils::tables(root), profile);
}

}  // namespace dvn::format_check
