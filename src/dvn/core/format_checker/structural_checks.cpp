/*
 * Searches the paragraph texts of a thesis for the words and titles of its structural pages and
 * phrases each result as advice. check_structural_pages strips the first paragraphs into views
 * that point into `paras`, and the cover, abstract and declaration helpers share that one list.
 * The contents finding rests on the heading counts alone. Acknowledgements and appendix are sought
 * in a second loop over the whole document, where a paragraph must equal a title after
 * normalising, not merely contain it. The order of the push_back calls is the order of the
 * findings.
 */
#include "dvn/core/format_checker/structural_checks.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::format_checker {
namespace {

// Kept as UTF-32 so that a full-width mark is one element; in UTF-8 it takes three bytes, and a
// search by byte could hit part of another character.
constexpr std::u32string_view kTitleMarks = U"：:；;";
// What may follow 附录 in a one-character appendix title (after lower-casing).
constexpr std::u32string_view kAppendixSuffixes =
    U"abcdefghijklmnopqrstuvwxyz0123456789一二三四五六七八九十";

// An empty word must not match: find("") succeeds at 0 in every text, so the unused slots of a
// CoverField (日期 fills three of five) would mark each field as found.
bool contains(std::string_view text, std::string_view word) {
  return !word.empty() && text.find(word) != std::string_view::npos;
}

template <std::size_t N>
bool contains_any(std::string_view text, const std::array<std::string_view, N>& words) {
  return std::any_of(words.begin(), words.end(),
                     [text](std::string_view w) { return contains(text, w); });
}

// Unlike contains, this has no guard for empty words, which every text starts with; a list passed
// here must have none.
template <std::size_t N>
bool starts_with_any(std::string_view text, const std::array<std::string_view, N>& words) {
  return std::any_of(words.begin(), words.end(),
                     [text](std::string_view w) { return text.starts_with(w); });
}

template <std::size_t N>
bool equals_any(std::string_view text, const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), text) != words.end();
}

bool is_title_mark(char32_t cp) { return kTitleMarks.find(cp) != std::u32string_view::npos; }

// Both helpers leave out the fix member, so no structural finding names a fix step.
Issue info(std::string msg) { return {std::string(thesis::SEV_INFO), std::move(msg)}; }
Issue low(std::string msg) { return {std::string(thesis::SEV_LOW), std::move(msg)}; }

Issue cover_finding(const std::vector<std::string_view>& scan_texts, std::string_view rules) {
  // One keyword in one paragraph is enough to assume a cover. Without any, the fields are not
  // examined, or a thesis without a cover would be told that its cover lacks them.
  const bool cover_hit = std::any_of(scan_texts.begin(), scan_texts.end(), [](std::string_view t) {
    return contains_any(t, detail::COVER_KEYWORDS);
  });
  if (!cover_hit) {
    return info(
        "未在前30段检测到典型封面关键词（毕业论文/分类号/密级/UDC/学校代码等），"
        "若文档确实含封面请忽略此提示。");
  }
  std::vector<std::string_view> missing;
  for (const detail::CoverField& field : detail::COVER_FIELDS) {
    // The words of a field may stand in any scanned paragraph, not just beside the cover keyword.
    const bool found = std::any_of(scan_texts.begin(), scan_texts.end(), [&](std::string_view t) {
      return contains_any(t, field.keywords);
    });
    if (!found) missing.push_back(field.label);
  }
  if (missing.empty()) return info("封面要素（学校/题目/作者/导师/专业/日期）基本齐全。");
  return low("封面区域可能缺少：" + base::join(missing, "、") + "（结构页各校差异大，建议对照" +
             std::string(rules) + "确认）。");
}

// Characters of `texts` together, white space not counted.
std::size_t non_space_length(const std::vector<std::string_view>& texts) {
  std::size_t n = 0;
  for (std::string_view t : texts) {
    std::size_t pos = 0;
    // decode_utf8 moves `pos` past the character it reads, which is what ends the loop.
    while (pos < t.size()) {
      if (!base::is_space(base::decode_utf8(t, pos))) ++n;
    }
  }
  return n;
}

void abstract_findings(const std::vector<std::string_view>& scan_texts, std::vector<Issue>& out) {
  const auto heading = std::find_if(scan_texts.begin(), scan_texts.end(), [](std::string_view t) {
    return !t.empty() && starts_with_any(t, detail::ABSTRACT_KEYWORDS);
  });
  if (heading == scan_texts.end()) {
    out.push_back(info("未在前30段检测到「摘要/Abstract」标题。"));
    return;
  }
  const std::size_t idx = static_cast<std::size_t>(heading - scan_texts.begin());
  // `end` is exclusive and stays inside the scanned texts: a heading at index 25 of 30 gives
  // min(30, 40) = 30, so indices 26 to 29 are read.
  const std::size_t end = std::min(scan_texts.size(), idx + ABSTRACT_LOOK_AHEAD);

  bool has_keywords = false;
  std::vector<std::string_view> body_texts;
  for (std::size_t i = idx + 1; i < end; ++i) {
    const std::string_view t = scan_texts[i];
    // A keyword line is left out of the length but does not end the search; paragraphs after it
    // still count as abstract text.
    if (contains_any(t, detail::KEYWORDS_LABELS)) {
      has_keywords = true;
      continue;
    }
    if (t.starts_with("ABSTRACT") || t.starts_with("Abstract")) continue;
    body_texts.push_back(t);
  }
  // The two tests are independent, so a short abstract without keywords gets two findings. A long
  // one without them gets only this one, because the closing info requires has_keywords; every
  // path thus reports something.
  if (!has_keywords) {
    out.push_back(low("摘要区域未检测到「关键词/Key Words」标记，中文摘要通常需附3–5个关键词。"));
  }
  const std::size_t abstract_len = non_space_length(body_texts);
  if (abstract_len < ABSTRACT_MIN_CHARS) {
    out.push_back(low("摘要正文较短（约 " + std::to_string(abstract_len) +
                      " 字，<100字），多数学校要求中文摘要 300–500 字以上。"));
  } else if (has_keywords) {
    out.push_back(
        info("摘要区域检测到关键词，摘要正文约 " + std::to_string(abstract_len) + " 字。"));
  }
}

Issue declaration_finding(const std::vector<std::string_view>& scan_texts) {
  const bool found = std::any_of(scan_texts.begin(), scan_texts.end(), [](std::string_view t) {
    return contains_any(t, detail::DECLARATION_KEYWORDS);
  });
  if (found) return info("检测到声明页（原创性声明/版权授权书）。");
  return low("未检测到「原创性声明/学位论文版权使用授权书」，多数学校要求论文包含学术诚信声明页。");
}

Issue contents_finding(const DiagnosisStats& stats) {
  // Built-in and custom headings count alike here; check_heading_styles is the one that tells them
  // apart.
  const std::int64_t heading_styled = stats.heading_builtin + stats.heading_custom;
  if (heading_styled == 0) {
    return low(
        "未检测到使用 Word 标题样式（Heading1/2/3）的段落，Word 可能无法自动生成目录。"
        "可用“一键格式修正”套用标题样式。");
  }
  return info("检测到 " + std::to_string(heading_styled) +
              " 处使用标题样式的段落，Word 可据此生成目录。");
}

// Whether `text` is short enough to be one of the acknowledgement or
// appendix titles once white space and the title marks at its ends are gone
// ("acknowledgements", the longest, has 16 characters); a paragraph of more
// other characters needs no normalising.
bool could_be_title(std::string_view text) noexcept {
  constexpr std::size_t kLongestTitle = 16;
  std::size_t others = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = base::decode_utf8(text, pos);
    // `others` grows only for characters that are neither white space nor marks, and the 17th ends
    // the scan early. Marks are skipped inside the text too, so this may pass a text that
    // title_norm then shows to be no title.
    if (!base::is_space(cp) && !is_title_mark(cp) && ++others > kLongestTitle) return false;
  }
  return true;
}

}  // namespace

namespace detail {

std::string ack_norm(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The start is saved before decoding moves `pos`, so the bytes of a kept character are copied
    // unchanged.
    const std::size_t from = pos;
    if (!base::is_space(base::decode_utf8(text, pos))) kept.append(text.substr(from, pos - from));
  }
  return base::lower(kept);
}

// White space has to go before the marks are trimmed: "致 谢 ：" becomes "致谢：" and then "致谢". A text
// of marks alone ends as an empty string, which equals no title.
std::string title_norm(std::string_view text) {
  const std::u32string norm = base::to_u32(ack_norm(text));
  std::size_t b = 0;
  std::size_t e = norm.size();
  while (b < e && is_title_mark(norm[b])) ++b;
  while (e > b && is_title_mark(norm[e - 1])) --e;
  return base::to_utf8(std::u32string_view(norm).substr(b, e - b));
}

bool is_appendix_title(std::string_view norm) {
  if (equals_any(norm, APPENDIX_TITLES)) return true;
  constexpr std::string_view kAppendix = "附录";
  if (!norm.starts_with(kAppendix)) return false;
  const std::string_view rest = norm.substr(kAppendix.size());
  if (rest.empty()) return true;
  std::size_t pos = 0;
  const char32_t cp = base::decode_utf8(rest, pos);
  // The one decoded character must use up the rest: "附录一" leaves three bytes and `pos` is 3, while
  // "附录12" stops at 1 of 2 and is refused.
  return pos == rest.size() && kAppendixSuffixes.find(cp) != std::u32string_view::npos;
}

}  // namespace detail

std::vector<Issue> check_structural_pages(const std::vector<docxutils::ParagraphRecord>& paras,
                                          const DiagnosisStats& stats, bool manual_form) {
  const std::size_t scan_n = std::min(paras.size(), STRUCT_SCAN_PARAGRAPHS);
  std::vector<std::string_view> scan_texts;
  scan_texts.reserve(scan_n);
  for (std::size_t i = 0; i < scan_n; ++i) scan_texts.push_back(base::strip(paras[i].text));

  std::vector<Issue> out;
  out.push_back(cover_finding(scan_texts, manual_form ? profile::SCHOOL_RULES : "学校模板"));
  abstract_findings(scan_texts, out);
  out.push_back(declaration_finding(scan_texts));
  out.push_back(contents_finding(stats));

  bool ack_hit = false;
  bool appx_hit = false;
  for (const docxutils::ParagraphRecord& p : paras) {
    if (ack_hit && appx_hit) break;
    // This cheap test comes first because title_norm builds new strings, which would be wasted on
    // every long body paragraph.
    if (!could_be_title(p.text)) continue;
    const std::string norm = detail::title_norm(p.text);
    // The || keeps an earlier hit, so later paragraphs cannot clear it.
    ack_hit = ack_hit || equals_any(norm, detail::ACK_TITLES);
    appx_hit = appx_hit || detail::is_appendix_title(norm);
  }
  // The fix formats these pages by the template's requirements for them;
  // the manual form has no rows for them, so the fix leaves them as they are.
  const std::string ours = manual_form
                               ? "请对照" + std::string(profile::SCHOOL_RULES) + "核对其格式"
                               : "修正工具可按学校模板套用其格式";
  out.push_back(ack_hit ? info("检测到「致谢」页（" + ours + "）。")
                        : low("未检测到「致谢」页（部分学校要求论文含致谢，请按学校要求确认）。"));
  out.push_back(appx_hit ? info("检测到「附录」页（" + ours + "）。")
                         : low("未检测到「附录」页（若论文含附录，" +
                               (manual_form ? ours : "修正工具可按学校模板套用格式") + "）。"));
  return out;
}

}  // namespace dvn::format_checker
