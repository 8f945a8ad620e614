/*
 * Judges page margins and half-width punctuation. Margins are compared in pairs after conversion
 * to rounded centimetres, so a value that cannot be read silences its pair. Punctuation is tallied
 * paragraph by paragraph up to the reference heading into one tally for the whole document; marks
 * that the fix plan converts are stepped over, and the rest make a single finding with a total and
 * a few examples.
 */
#include "dvn/core/format_checker/page_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "dvn/base/pynum.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/format_checker/stats.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/punctuation.hpp"

namespace dvn::format_checker {
namespace {

constexpr std::size_t kMaxExamples = 5;
constexpr std::ptrdiff_t kContext = 8;

bool is_cjk(char32_t cp) noexcept { return cp >= CJK_FIRST && cp <= CJK_LAST; }

bool is_half_punct(char32_t cp) noexcept {
  return std::find(HALF_PUNCT.begin(), HALF_PUNCT.end(), cp) != HALF_PUNCT.end();
}

// Both margins of a pair in centimetres, when both read and differ by
// 0.5 cm or more.
std::optional<std::pair<double, double>> asymmetric(const std::optional<std::string>& a,
                                                    const std::optional<std::string>& b) {
  const std::optional<double> x = detail::margin_cm(a);
  const std::optional<double> y = detail::margin_cm(b);
  // 1440 and 1701 twips read as 2.54 and 3.0 cm and pass; 1440 and 2160 read as 2.54 and 3.81 cm
  // and are reported. Negating `>=` also turns away a difference that is not a number.
  if (!x || !y || !(std::fabs(*x - *y) >= 0.5)) return std::nullopt;
  return std::make_pair(*x, *y);
}

}  // namespace

namespace detail {

std::optional<double> margin_cm(const std::optional<std::string>& twips) {
  if (!twips) return std::nullopt;
  const std::optional<std::int64_t> value = base::py_int(*twips);
  if (!value) return std::nullopt;
  return profile::twips_to_cm_2(static_cast<double>(*value));
}

}  // namespace detail

std::vector<Issue> check_margins(const std::optional<docxutils::PageMargins>& margins) {
  std::vector<Issue> out;
  if (!margins || margins->empty()) return out;
  if (const auto tb = asymmetric(margins->top, margins->bottom)) {
    out.push_back(
        {std::string(thesis::SEV_MEDIUM), "页边距上下不对称（上 " + base::float_repr(tb->first) +
                                              "cm / 下 " + base::float_repr(tb->second) +
                                              "cm），多数学校要求上下一致（常见 2.5–3cm）。"});
  }
  if (const auto lr = asymmetric(margins->left, margins->right)) {
    out.push_back({std::string(thesis::SEV_MEDIUM),
                   "页边距左右不对称（左 " + base::float_repr(lr->first) + "cm / 右 " +
                       base::float_repr(lr->second) + "cm），通常要求左右一致。"});
  }
  return out;
}

namespace {

// Marks of one kind, counted in document order, with examples of the
// first kMaxExamples.
struct MarkTally {
  std::int64_t count = 0;
  std::vector<std::string> examples;

  // The mark at code point `i` of `t`: up to eight characters before it,
  // itself and up to seven after, line breaks as blanks.
  void add(const std::u32string& t, std::size_t i) {
    // Counted before the example limit is tested, so the total in the message includes the marks
    // after the fifth.
    ++count;
    if (examples.size() >= kMaxExamples) return;
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i);
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(t.size());
    // Signed arithmetic lets the start go below zero before it is clamped; an unsigned index would
    // wrap. A mark at index 3 of 20 code points gets the range 0 to 11, end excluded.
    const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, at - kContext);
    const std::ptrdiff_t to = std::min(n, at + kContext);
    std::u32string ex =
        t.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    std::replace(ex.begin(), ex.end(), U'\n', U' ');
    examples.push_back(base::to_utf8(ex));
  }

  std::string joined() const {
    std::string out;
    for (std::size_t i = 0; i < examples.size(); ++i) {
      if (i) out += " │ ";
      out += examples[i];
    }
    return out;
  }
};

// The half-width marks of one paragraph's text next to a Chinese
// character, but those that `converted` (byte offsets, ascending) names:
// the fix converts them, and the check names them with their paragraph.
void tally_marks(std::string_view text, const std::vector<std::size_t>& converted,
                 MarkTally& left) {
  // Neighbours are looked up by code point while converted marks are given as byte offsets, so
  // offsets[i] records where t[i] starts. In "中,a" the offsets are 0, 3 and 4. The loop relies on
  // decode_utf8 moving pos forward.
  std::u32string t;
  std::vector<std::size_t> offsets;
  for (std::size_t pos = 0; pos < text.size();) {
    offsets.push_back(pos);
    t.push_back(base::decode_utf8(text, pos));
  }
  // Without a Chinese character no mark can stand next to one.
  if (std::none_of(t.begin(), t.end(), is_cjk)) return;
  // Both offset lists ascend, so this index only moves forward and one pass matches them. An
  // unsorted `converted` would let marks that the fix handles slip into the tally.
  std::size_t next = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    while (next < converted.size() && converted[next] < offsets[i]) ++next;
    if (next < converted.size() && converted[next] == offsets[i]) continue;
    if (!is_half_punct(t[i])) continue;
    // Only the directly adjacent code point counts: a blank between the mark and the Chinese
    // character keeps that side from matching.
    const bool prev = i > 0 && is_cjk(t[i - 1]);
    const bool after = i + 1 < t.size() && is_cjk(t[i + 1]);
    if (prev || after) left.add(t, i);
  }
}

}  // namespace

std::vector<Issue> check_punct(const ThesisReading& reading) {
  const thesis::ThesisRoles& roles = reading.roles();
  const std::vector<docxutils::ParagraphScan>& facts = reading.facts();
  // The smaller size keeps the index valid in both lists. Without a reference heading the scan
  // runs to this bound; with one, the heading itself is left out.
  const std::size_t n = std::min(facts.size(), roles.paragraphs.size());
  const std::size_t end = std::min(roles.reference_heading.value_or(n), n);
  const std::vector<bool>& body = reading.plan->body_text();
  MarkTally left;
  for (std::size_t i = 0; i < end; ++i) {
    const docxutils::ParagraphScan& f = facts[i];
    const bool page = !roles.paragraphs[i].page.empty();
    if (f.in_fallback || (!body[i] && !page)) continue;
    // converted_marks below is computed on this same string. Were the two texts to differ, the
    // byte offsets would point at other characters.
    const std::string& text = f.holds_text_box ? f.own_text : f.text;
    const bool converts = reading.plan->punctuation(i) > 0;
    // A paragraph with no planned conversion passes an empty list, so its marks next to Chinese
    // text are all tallied.
    tally_marks(text, converts ? thesis::converted_marks(text) : std::vector<std::size_t>(), left);
  }
  std::vector<Issue> out;
  if (left.count > 0) {
    out.push_back({std::string(thesis::SEV_LOW),
                   "另有 " + std::to_string(left.count) +
                       " 处紧邻中文的半角标点不在一键修正范围内（半角句号，英文或数字后的标点，"
                       "公式、代码与网址中的标点，以及编号标题和摘要、致谢等结构页中的标点），"
                       "请人工核对是否应为全角。示例：" +
                       left.joined()});
  }
  return out;
}

}  // namespace dvn::format_checker
