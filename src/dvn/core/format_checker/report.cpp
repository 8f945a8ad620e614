/*
 * Turns a finished DiagnosisResult into two independent outputs: a check report built as typed
 * lines, and a JSON summary. The report is assembled strictly from top to bottom: title, banner
 * chosen by the kind of profile, key figures, findings split into automatic and manual,
 * statistics, structure pages and closing notes. Small builders make each line from a kind and its
 * spans, and Markdown is produced only at the end from the finished lines. Nothing here changes
 * the result or the profile, so the two outputs can be made in either order.
 */
#include "dvn/core/format_checker/report.hpp"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dvn/base/pynum.hpp"
#include "dvn/base/report_lines.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/manual_split.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/phrases.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/deviations.hpp"

namespace dvn::format_checker {

namespace {

using base::Json;
using base::LineKind;
using base::ReportLine;
using base::Span;

// These builders only fix the kind of a line; blank() relies on a default ReportLine being the
// empty line.
ReportLine line(LineKind kind, std::vector<Span> spans) { return {kind, std::move(spans)}; }
ReportLine note(std::vector<Span> spans) { return {LineKind::note, std::move(spans)}; }
ReportLine item(std::vector<Span> spans) { return {LineKind::item, std::move(spans)}; }
ReportLine text(std::vector<Span> spans) { return {LineKind::text, std::move(spans)}; }
ReportLine blank() { return {}; }

// The full-width vertical line between the figures of one line.
constexpr std::string_view BAR = " ｜ ";

// Compares the severity text exactly, so a finding with some other severity is in none of the
// three figures of the report, though still in its total.
std::int64_t count_severity(const std::vector<Issue>& issues, std::string_view severity) {
  std::int64_t n = 0;
  for (const Issue& issue : issues) n += issue.severity == severity ? 1 : 0;
  return n;
}

// A profile value as the report shows it: text as it is, anything else in
// its Python text form; `fallback` when the key is absent.
std::string profile_text(const Json& profile, std::string_view key, std::string_view fallback) {
  const Json* value = base::json_get(profile, key);
  if (value == nullptr) return std::string(fallback);
  return base::json_as_python_text(*value);
}

// The margins in map order (top, bottom, left, right, header, footer,
// gutter), present ones only.
std::vector<std::pair<std::string_view, const std::string*>> margin_items(
    const docxutils::PageMargins& m) {
  // The items point into the margins passed in, which must therefore outlive the returned vector.
  std::vector<std::pair<std::string_view, const std::string*>> items;
  const std::pair<std::string_view, const std::optional<std::string>*> all[] = {
      {"上", &m.top},      {"下", &m.bottom},   {"左", &m.left},       {"右", &m.right},
      {"页眉", &m.header}, {"页脚", &m.footer}, {"装订线", &m.gutter},
  };
  for (const auto& [key, value] : all) {
    if (value->has_value()) items.emplace_back(key, &**value);
  }
  return items;
}

// A first-line indent as the statistics count it (w:firstLineChars as
// text, "None" where a paragraph sets none itself) in the words of the
// reports: 「首行缩进 2 字符」, 「顶格」, 「未单独设置（随样式）」.
std::string first_line_words(std::string_view chars) {
  // The text "None" is no whole number and so takes the first branch. Other values are hundredths
  // of a character, as w:firstLineChars states them: "200" becomes 首行缩进 2 字符, and "0" becomes 顶格.
  const std::optional<std::int64_t> value = base::py_int(chars);
  if (!value) return "未单独设置（随样式）";
  if (*value == 0) return profile::indent_words(profile::Indent::no_indent());
  return profile::indent_words(profile::Indent::first_line(profile::Chars{*value}));
}

// Whether the template's comments stated anything: a count above 0.
bool has_comments(const Json& profile) {
  // A missing count, or one that cannot be read as a number, is treated like 0.
  const std::optional<double> count =
      profile::profile_number(base::json_get(profile, profile::key::COMMENT_COUNT));
  return count && *count > 0;
}

// Appends one of four banners: no profile, a manual profile, a template without comments, or a
// template with comments. The manual test comes before the comment count, so a manual profile
// never gets the template wording, whatever count it carries. With a profile, the summary block
// stands above whichever banner follows.
void add_banner(std::vector<ReportLine>& lines, const Json& profile,
                const SummaryLinesFn& summary_lines) {
  if (!has_profile(profile)) {
    lines.push_back(
        note({"\u26A0\uFE0F "
              "本报告为【通用规范体检】——未提供学校/单位格式模板，仅按学术通用红线检查。"}));
    lines.push_back(
        note({"学校特有的", base::strong_span("精确数值"),
              "（如上边距必须 2.5cm、正文必须宋体小四、行距固定 20 磅、指定标题字号）"}));
    lines.push_back(
        note({"需【上传模板】做\"模板驱动诊断\"才能逐项核对，否则可能漏报。建议补传模板复检。"}));
    return;
  }
  // An empty std::function would throw when called; testing it first keeps the normal case of no
  // summary out of the exception path.
  if (summary_lines) {
    // The summary is a courtesy: a profile it cannot describe must not stop
    // the report.
    try {
      // The summary is complete and trimmed before its first line is appended, so a summary
      // function that throws leaves no half-written block and no stray empty line in the report.
      std::vector<ReportLine> summary = summary_lines(profile);
      base::trim_end(summary);
      // A blank summary still stands as its (empty) line.
      if (summary.empty()) summary.push_back(blank());
      for (ReportLine& l : summary) lines.push_back(std::move(l));
      lines.push_back(blank());
    } catch (const std::exception&) {
    }
  }
  if (profile::is_manual_profile(profile)) {
    lines.push_back(note({"\u2705 " + std::string(profile::MANUAL_SOURCE_SENTENCE) +
                          "逐项核对；未填写的项目按通用规范。"}));
    lines.push_back(note({"以下各项即为需整改点；未列出的维度表示已符合您填写的要求。"}));
    return;
  }
  // A source that is no text (null in an older profile) names no file.
  const Json* source_value = base::json_get(profile, profile::key::SOURCE);
  const std::string source = source_value != nullptr && source_value->is_string()
                                 ? source_value->get<std::string>()
                                 : std::string();
  if (!has_comments(profile)) {
    // A template without comments states its rules by its styles and its
    // paragraphs alone; the report says so and claims no comment rules.
    lines.push_back(
        note({"\u2705 本报告为【模板驱动诊断】——依据您上传的学校模板中的样式与段落格式逐项核对"}));
    lines.push_back(note(
        {"（模板 ", base::code_span(source), " 未含批注，已读取其样式定义与段落格式作为要求）。"}));
    lines.push_back(note({"以下\"与模板不符\"项即为需整改点；未列出的维度表示已符合模板要求。"}));
    return;
  }
  lines.push_back(note({"\u2705 本报告为【模板驱动诊断】——依据您上传的学校模板",
                        base::strong_span("批注"), "中的权威规范逐项核对"}));
  lines.push_back(note({"（模板 ", base::code_span(source),
                        " 共提取批注 " + profile_text(profile, profile::key::COMMENT_COUNT, "0") +
                            " 条；用户要求以批注写明为准）。"}));
  lines.push_back(note({"以下\"与批注不符\"项即为需整改点；未列出的维度表示已符合模板要求。"}));
}

// {font, size, outline} of the headingStyles entry of one level.
Json spec_heading(const Json& profile, std::string_view level) {
  // A missing headingStyles, a missing level and a missing field all end as null, so the result
  // holds its three keys in every case. The outline level is read under the profile's own key but
  // written as "outline".
  const Json* styles = base::json_get(profile, profile::key::HEADING_STYLES);
  const Json* entry = styles != nullptr ? base::json_get(*styles, level) : nullptr;
  const auto field = [&](std::string_view key) -> Json {
    const Json* value = entry != nullptr ? base::json_get(*entry, key) : nullptr;
    return value != nullptr ? *value : Json(nullptr);
  };
  Json out = Json::object();
  out["font"] = field("font");
  out["size"] = field("size");
  out["outline"] = field(profile::key::OUTLINE_LEVEL);
  return out;
}

}  // namespace

namespace detail {

std::string_view base_name(std::string_view path) noexcept {
#ifdef _WIN32
  // Windows accepts both separators. Elsewhere a backslash is an ordinary character of a file name
  // and must not cut it.
  const std::size_t cut = path.find_last_of("/\\");
#else
  const std::size_t cut = path.rfind('/');
#endif
  // The view points into the path given, so it must not outlive it. A path without a separator is
  // returned whole; one that ends in a separator gives an empty name.
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Shared by the automatic, manual and structure lists, so that a finding looks the same in each of
// them.
ReportLine item_line(const Issue& issue) {
  return item({std::string(sev_icon(issue.severity)) + " ",
               base::strong_span("[" + issue.severity + "]"), " " + issue.msg});
}

std::string margin_cm_text(std::string_view twips) {
  // "1440" gives "2.54cm"; "567" works out at 1.000125 and gives "1.0cm".
  const std::optional<std::int64_t> value = base::py_int(twips);
  if (!value) return std::string(twips);
  return base::float_repr(profile::twips_to_cm_2(static_cast<double>(*value))) + "cm";
}

// Missing data is handled by kind: fonts and margins get a line saying that none were found, sizes
// and indents are left out, and the heading line is written even when both figures are 0.
std::vector<ReportLine> stats_lines(const DiagnosisStats& st) {
  std::vector<ReportLine> lines;

  // The figures count runs that name an East Asian font in their own properties, so they are
  // neither paragraphs nor characters. Each name is a code span of its own, which is why this line
  // is built span by span and not joined as text.
  if (!st.font_c.empty()) {
    ReportLine fonts = item({"中文字体分布："});
    bool first = true;
    for (const auto& [font, n] : st.font_c.most_common(8)) {
      if (!first) fonts.spans.emplace_back("、");
      first = false;
      fonts.spans.push_back(base::code_span(font));
      fonts.spans.emplace_back("×" + std::to_string(n));
    }
    lines.push_back(std::move(fonts));
  } else {
    lines.push_back(item({"中文字体：未提取到显式设置（可能继承自样式默认值）。"}));
  }

  if (!st.sz_c.empty()) {
    std::vector<std::string> parts;
    for (const auto& [sz, n] : st.sz_c.most_common(8)) {
      parts.push_back(thesis::size_text_words(sz) + "×" + std::to_string(n));
    }
    lines.push_back(item({"字号分布：" + base::join(parts, "、")}));
  }

  // collect_stats adds one value for each paragraph, "None" included, so this tally is empty only
  // for a document without paragraph records.
  if (!st.firstline_c.empty()) {
    std::vector<std::string> parts;
    for (const auto& [indent, n] : st.firstline_c.most_common(6)) {
      parts.push_back(first_line_words(indent) + "×" + std::to_string(n));
    }
    lines.push_back(item({"首行缩进分布：" + base::join(parts, "、")}));
  }

  const auto margins = margin_items(st.margins);
  if (!margins.empty()) {
    std::vector<std::string> parts;
    for (const auto& [key, twips] : margins) {
      parts.push_back(std::string(key) + " " + margin_cm_text(*twips));
    }
    lines.push_back(item({"页边距：" + base::join(parts, BAR)}));
  } else {
    lines.push_back(item({"页边距：未提取到。"}));
  }

  // Every heading counted by collect_stats falls in exactly one figure: the first if its role
  // carries a style level, the second if not.
  lines.push_back(
      item({"标题样式：内置 Heading ", base::strong_span(std::to_string(st.heading_builtin)),
            " 处 / 自定义样式 ", base::strong_span(std::to_string(st.heading_custom)),
            " 处（影响一键出目录）"}));
  return lines;
}

}  // namespace detail

// Sections are appended in reading order, and each part adds its own empty lines. The totals come
// from all_issues, while struct_issues is only listed, in the third section.
std::vector<ReportLine> report_lines(std::string_view path, const DiagnosisResult& result,
                                     const base::Json& profile,
                                     const SummaryLinesFn& summary_lines) {
  const std::vector<Issue>& all = result.all_issues;
  const DiagnosisStats& st = result.st;
  const IssueSplit split = split_issues(all);
  // A manual profile's report sends the student to the school's rules, and
  // speaks of what they typed, where a template's speaks of the template.
  const bool manual = profile::is_manual_profile(profile);
  // Two forms of the same reference: the long one for the structure and closing notes, the short
  // one for the headings and hints of the first section. For a manual profile both are the same
  // words.
  const std::string rules(manual ? profile::SCHOOL_RULES : "学校模板");
  const std::string rules_short(manual ? profile::SCHOOL_RULES : "模板");
  // A string copy, because + cannot join a string_view to a literal.
  const std::string bar(BAR);

  std::vector<ReportLine> lines;
  lines.push_back(
      line(LineKind::heading1, {"论文格式校验报告：" + std::string(detail::base_name(path))}));
  lines.push_back(blank());
  // No branch of the banner ends with an empty line, so the one that separates it from the figures
  // is added after the call.
  add_banner(lines, profile, summary_lines);
  lines.push_back(blank());

  lines.push_back(item({"正文段落：", base::strong_span(std::to_string(st.para_count)),
                        bar + "可选表格：", base::strong_span(std::to_string(st.tables.size())),
                        bar + "图片：", base::strong_span(std::to_string(st.media)),
                        bar + "检出问题：", base::strong_span(std::to_string(all.size()))}));
  if (!all.empty()) {
    lines.push_back(
        item({"严重程度分布：🔴高危 ",
              base::strong_span(std::to_string(count_severity(all, thesis::SEV_HIGH))),
              " · 🟡中危 ",
              base::strong_span(std::to_string(count_severity(all, thesis::SEV_MEDIUM))),
              " · 🟢低危 ",
              base::strong_span(std::to_string(count_severity(all, thesis::SEV_LOW)))}));
  }
  lines.push_back(blank());

  lines.push_back(line(LineKind::heading2, {"一、问题清单（按严重度）"}));
  lines.push_back(blank());
  // What the tool handles is written out by hand here and again in the closing notes; nothing
  // derives it from the split. A change to the fix's steps has to be carried into each of these
  // texts.
  lines.push_back(
      note({"本工具自动处理：标题样式、正文格式、题注、半角标点、页边距、参考文献重排（GB/T "
            "7714）；暂不自动处理：表格三线化、结构页（封面/声明/目录/附录），需对照" +
            rules_short + "手动调整。"}));
  lines.push_back(blank());
  lines.push_back(
      line(LineKind::heading3,
           {"（一）本工具可自动修正（一键修正会处理；仅做检查时尚未改动，请先执行一键修正）"}));
  lines.push_back(blank());
  for (const Issue& issue : split.automatic) lines.push_back(detail::item_line(issue));
  // An empty half gets a line of its own, so that the reader can tell "nothing found" from a list
  // left out. The manual half below does the same.
  if (split.automatic.empty()) {
    lines.push_back(
        text({"\u2705 无（相关维度已符合" +
              std::string(manual ? profile::MANUAL_REQUIREMENTS : "模板要求") + "）。"}));
  }

  lines.push_back(blank());
  lines.push_back(line(LineKind::heading3,
                       {"（二）需手动处理（本工具暂不自动修正，建议对照" + rules_short + "）"}));
  lines.push_back(blank());
  for (const Issue& issue : split.manual) lines.push_back(detail::item_line(issue));
  if (split.manual.empty()) lines.push_back(text({"\u2705 无。"}));

  lines.push_back(blank());
  lines.push_back(line(LineKind::heading2, {"二、当前格式画像（统计，供参考/复检）"}));
  lines.push_back(blank());
  // The temporary vector lives until the loop ends, so its lines can be moved out rather than
  // copied.
  for (ReportLine& l : detail::stats_lines(st)) lines.push_back(std::move(l));

  lines.push_back(blank());
  lines.push_back(line(LineKind::heading2, {"三、结构页检查（只读诊断，不自动修改）"}));
  lines.push_back(blank());
  // No line stands in for an empty list here; the section then holds only its heading and the note
  // below.
  for (const Issue& issue : result.struct_issues) lines.push_back(detail::item_line(issue));

  lines.push_back(blank());
  lines.push_back(note({"📌 结构页（封面/摘要/声明/目录）各校差异大，建议对照" + rules +
                        "手动确认，技能暂不自动修正。"}));
  lines.push_back(blank());
  lines.push_back(line(LineKind::rule, {}));
  lines.push_back(note({"报告由 dorvane · 格式校验脚本生成（仅诊断不修改文档）。"}));
  // With no findings a single closing line is enough. Otherwise each half of the split brings its
  // own note, so a report with findings in both halves ends with two.
  if (all.empty()) {
    lines.push_back(note({"✨ 格式已达标，无需修正。"}));
  } else {
    if (!split.manual.empty()) {
      lines.push_back(
          note({"💡 （二）\"需手动处理\"项为表格三线化、结构页（封面/声明/目录/"
                "附录）等本工具暂不自动修正的类别，可对照" +
                rules + "手动调整。"}));
    }
    if (!split.automatic.empty()) {
      lines.push_back(
          note({"\u2139\uFE0F （一）\"可自动修正\"项（标题样式、正文格式、题注、半角标点、页边距、"
                "参考文献重排）已在一键修正中处理；若仍列出，说明本次未覆盖，可再次修正或反馈。"}));
    }
  }
  return lines;
}

std::string render_report(std::string_view path, const DiagnosisResult& result,
                          const base::Json& profile, const SummaryLinesFn& summary_lines) {
  return base::markdown_text(report_lines(path, result, profile, summary_lines));
}

// The keys are assigned in the order that the header lists, so a new key belongs at its place
// there and not simply at the end.
base::Json json_summary(std::string_view path, const DiagnosisResult& result,
                        const base::Json& profile) {
  const DiagnosisStats& st = result.st;
  // Decided by has_profile alone, so template_driven is also true for a profile filled in by hand.
  const bool templated = has_profile(profile);
  Json out = Json::object();
  // The path as passed; a name that is no UTF-8 (possible on POSIX) is
  // shown with its bad bytes replaced, as JSON holds only Unicode.
  out["file"] = base::is_valid_utf8(path) ? std::string(path) : base::repair_utf8(path);
  out["table_count"] = st.tables.size();
  out["image_count"] = st.media;
  out["para_count"] = st.para_count;
  out["margins"] = docxutils::to_json(st.margins);
  out["heading_builtin"] = st.heading_builtin;
  out["heading_custom"] = st.heading_custom;
  out["font_count"] = to_json(st.font_c);
  out["sz_count"] = to_json(st.sz_c);
  out["template_driven"] = templated;
  out["issues"] = to_json(result.all_issues);
  out["issue_count"] = result.all_issues.size();
  Json counts = Json::object();
  for (const Issue& issue : result.all_issues) {
    // Indexing creates a null entry the first time a severity is met, which the next line turns
    // into 1 and later findings raise. Severities 中, 低, 中 end as 2 for 中 and 1 for 低; a severity
    // without findings has no key at all.
    Json& n = counts[issue.severity];
    n = n.is_null() ? 1 : n.get<std::int64_t>() + 1;
  }
  out["severity_counts"] = std::move(counts);
  // Kept apart from issues: issue_count and severity_counts are taken from all_issues and add
  // nothing for this list.
  out["structural_pages"] = to_json(result.struct_issues);
  // Without a profile these two keys are absent, not null. With one they are both present, and a
  // comment count that the profile lacks is written as null.
  if (templated) {
    const Json* comment_count = base::json_get(profile, profile::key::COMMENT_COUNT);
    out["spec_comment_count"] = comment_count != nullptr ? *comment_count : Json(nullptr);
    Json headings = Json::object();
    // The levels are fixed at three: a profile with fewer still gives all three keys, holding
    // nulls, and deeper levels are not reported.
    for (const char* level : {"1", "2", "3"}) headings[level] = spec_heading(profile, level);
    out["spec_headings"] = std::move(headings);
  }
  return out;
}

}  // namespace dvn::format_checker
