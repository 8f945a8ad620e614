#include "dvn/core/docxutils/punctuation.hpp"

#include <algorithm>

#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {
namespace {

constexpr bool is_cjk_cp(char32_t cp) noexcept { return cp >= 0x3400 && cp <= 0x9FFF; }

// The full-width form and the counts key of a mark that changes after a CJK
// character; nullptr key for every other character.
struct AfterCjk {
  char32_t full;
  const char* key;
};

constexpr AfterCjk after_cjk(char32_t cp) noexcept {
  switch (cp) {
    case U',':
      return {U'，', "comma"};
    case U';':
      return {U'；', "semicolon"};
    case U':':
      return {U'：', "colon"};
    case U'?':
      return {U'？', "question"};
    case U'!':
      return {U'！', "exclaim"};
    default:
      return {0, nullptr};
  }
}

}  // namespace

bool is_cjk(std::string_view ch) noexcept {
  if (ch.empty()) return false;
  std::size_t pos = 0;
  return is_cjk_cp(base::decode_utf8(ch, pos));
}

std::pair<std::string, PunctCounts> replace_punct_in_text(std::string_view text) {
  PunctCounts counts;
  if (text.empty()) return {std::string(), counts};

  // Code points with their byte offsets; unchanged characters are copied
  // from the source bytes, so even ill-formed bytes pass through as they are.
  std::vector<char32_t> cps;
  std::vector<std::size_t> offsets;
  cps.reserve(text.size());
  offsets.reserve(text.size() + 1);
  for (std::size_t pos = 0; pos < text.size();) {
    offsets.push_back(pos);
    cps.push_back(base::decode_utf8(text, pos));
  }
  offsets.push_back(text.size());
  const std::size_t n = cps.size();

  // cjk_before[i]: number of CJK characters among the first i.
  std::vector<std::size_t> cjk_before(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i)
    cjk_before[i + 1] = cjk_before[i] + (is_cjk_cp(cps[i]) ? 1 : 0);

  // Bracket pairs, matched innermost first; a pair qualifies when the text
  // strictly between its brackets holds a CJK character.
  std::vector<bool> in_pair(n, false);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < n; ++i) {
    if (cps[i] == U'(') {
      open.push_back(i);
    } else if (cps[i] == U')' && !open.empty()) {
      const std::size_t o = open.back();
      open.pop_back();
      if (cjk_before[i] - cjk_before[o + 1] > 0) in_pair[o] = in_pair[i] = true;
    }
  }

  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t cp = cps[i];
    if (in_pair[i]) {
      base::append_utf8(out, cp == U'(' ? U'（' : U'）');
      counts.add("parenthesis");
      continue;
    }
    const AfterCjk rule = after_cjk(cp);
    if (rule.key && i > 0 && is_cjk_cp(cps[i - 1])) {
      base::append_utf8(out, rule.full);
      counts.add(rule.key);
      continue;
    }
    out.append(text.substr(offsets[i], offsets[i + 1] - offsets[i]));
  }
  if (counts.empty()) return {std::string(text), counts};
  return {std::move(out), counts};
}

PunctCounts replace_punct_in_paragraph(pugi::xml_node p) {
  PunctCounts total;
  for (pugi::xml_node t : descendants(p, WR + "t")) {
    auto [text, counts] = replace_punct_in_text(text_of(t));
    if (counts.empty()) continue;
    set_text(t, text);
    total.merge(counts);
  }
  return total;
}

std::int64_t punct_total(const PunctCounts& counts) noexcept {
  std::int64_t sum = 0;
  for (const auto& entry : counts) sum += entry.second;
  return sum;
}

std::string punct_counts_summary(const PunctCounts& counts) {
  std::string out;
  for (const auto& [key, label] : PUNCT_LABELS) {
    if (!counts.contains(key)) continue;
    if (!out.empty()) out += "；";
    out += label;
    out += " ×";
    out += std::to_string(counts.count(key));
  }
  return out;
}

}  // namespace dvn::docxutils
