// The findings of what the fix will change: one per paragraph it changes,
// and one per side of the page whose margin it sets, each saying what it
// will change. They come from the fix's own plan (thesis::FixPlan) and its
// one judgement (thesis::deviations), so that the check names every
// paragraph the fix changes, and none that it leaves; the corrected copy,
// checked again, has none left.
#pragma once

#include <cstddef>
#include <vector>

#include "dvn/core/format_checker/issue.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::format_checker {

// Characters of a paragraph quoted in a finding.
inline constexpr std::size_t QUOTED_CHARS = 24;

// One finding per paragraph that the fix will change, in document order:
//   <what it is formatted as>「<its first QUOTED_CHARS characters>…」：<what
//   changes, joined with 「；」>。
// where what it is formatted as is thesis::formatting_label (正文 for a
// paragraph the passes alone change), and what changes is, in this order:
//   - a heading's style: 「未使用学校指定样式（应为 <name> / <id>），当前样式
//     <id>」 (without a profile 「未使用标题样式（…）」; 「无」 for a paragraph
//     that names no style);
//   - each property the paragraph shows otherwise than required, read with
//     the styles of the corrected copy (and the style it will have):
//     「<property>应为 <required>（<source>），实为 <shown>」, the source being
//     「模板」, 「手动填写」 or 「通用规范」: without a profile, and for the body
//     text of a profile that states no body requirement;
//   - its list label written as text: 「自动编号 <label> 将转为文本」;
//   - its half-width marks made full-width: 「<n> 处半角标点将改为全角」;
//   - a hanging indent of its own after the reference list taken away:
//     「悬挂缩进将取消」;
//   - with a profile, the margins of the section its properties end set:
//     「本节页边距将按要求设置」.
// Severity 「中」 for a heading's style, an indent or a list label, else
// 「低」; the fix step of the first change named (heading_styles, headings,
// body_text, structure, list_labels, punctuation).
std::vector<Issue> planned_paragraph_changes(const ThesisReading& reading);

// One finding per paragraph that the fix leaves to the user
// (thesis::LeftToUser), in document order, FixStep::none:
//   - a sentence in a heading style, which the fix does not format:
//     「标题样式段落「<its first QUOTED_CHARS characters>…」：套用了标题样式
//     （<the style's name>），文本特征为正文，会出现在目录中，请确认是否应为正
//     文，如是请改用正文样式。」, severity 「中」;
//   - a reference entry numbered by Word's list whose indent is not the
//     first-line indent the school asks, which the fix does not write over
//     the list's: 「参考文献条目「…」：缩进应为 <required>（<source>），
//     实为 <shown>，其编号由 Word 列表生成、缩进由列表设定，本工具不改写，请
//     在 Word 中调整列表缩进。」, severity 「低」; none where it shows the
//     indent asked.
std::vector<Issue> planned_manual_items(const ThesisReading& reading);

// One finding per side of the page whose margin the fix sets in some
// section (thesis::margin_changes), a landscape section's sides apart:
// 「页边距<上>边应为 <2.5>cm（<批注>），当前约 <3.17>cm，不符。」 (the value
// as its source states it, the source's name, margin_source_name; the
// margin of the first such section in centimetres, rounded to two
// places), or 「…，当前未设置。」 where it states none; the gutter is
// 「装订线应为 …」 and a landscape section's side 「横向页的页边距上边应为 …」.
// Severity 「中」, FixStep::margins. Throws docxutils::XmlError for a margin
// that is no whole number of twips, as the fix does.
std::vector<Issue> planned_margin_changes(const ThesisReading& reading);

}  // namespace dvn::format_checker
