#include "dvn/core/docxutils/punctuation.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

namespace {

// A text as code points with the byte offset of each (and the end), so
// that unchanged characters are copied from the source bytes and even
// ill-formed bytes pass through as they are.
struct CodePoints {
  std::vector<char32_t> cps;
  std::vector<std::size_t> offsets;
};

void decode_into(std::string_view text, CodePoints& out) {
  for (std::size_t pos = 0; pos < text.size();) {
    out.offsets.push_back(pos);
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {  // ASCII, most of the marks and of the digits
      out.cps.push_back(byte);
      ++pos;
    } else {
      out.cps.push_back(base::decode_utf8(text, pos));
    }
  }
}

// The ASCII marks that the rules change; a text without any stays as it is.
constexpr std::string_view kChangingMarks = ",;:?!()";

// The full-width form of each code point of `cps` that changes, 0 for one
// that stays, with the counts in the order of the positions.
std::vector<char32_t> replacements(const std::vector<char32_t>& cps, PunctCounts& counts) {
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

  std::vector<char32_t> full(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (in_pair[i]) {
      full[i] = cps[i] == U'(' ? U'（' : U'）';
      counts.add("parenthesis");
      continue;
    }
    const AfterCjk rule = after_cjk(cps[i]);
    if (rule.key && i > 0 && is_cjk_cp(cps[i - 1])) {
      full[i] = rule.full;
      counts.add(rule.key);
    }
  }
  return full;
}

// `text` (decoded in `cp`, code points from `first` on) with the
// replacements `full` from index `first` on.
std::string rebuilt(std::string_view text, const CodePoints& cp, std::size_t first,
                    std::size_t count, const std::vector<char32_t>& full) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = first + i;
    const std::size_t from = cp.offsets[at];
    const std::size_t to = i + 1 < count ? cp.offsets[at + 1] : text.size();
    if (full[at] != 0) {
      base::append_utf8(out, full[at]);
    } else {
      out.append(text.substr(from, to - from));
    }
  }
  return out;
}

}  // namespace

std::pair<std::string, PunctCounts> replace_punct_in_text(std::string_view text) {
  PunctCounts counts;
  if (text.empty()) return {std::string(), counts};
  CodePoints cp;
  decode_into(text, cp);
  const std::vector<char32_t> full = replacements(cp.cps, counts);
  if (counts.empty()) return {std::string(text), counts};
  return {rebuilt(text, cp, 0, cp.cps.size(), full), counts};
}

PunctCounts replace_punct_in_paragraph(pugi::xml_node p) {
  // The paragraph's text is judged as one, as it reads: Word and
  // LibreOffice start a new run where the script changes, so a comma after
  // Chinese text often opens a text node of its own.
  struct Node {
    pugi::xml_node t;
    std::string text;
    std::size_t first = 0;  // index of its first code point in `all`
    std::size_t count = 0;
  };
  std::vector<Node> nodes;
  bool any_mark = false;
  for (pugi::xml_node t : descendants(p, WR + "t")) {
    Node node{t, std::string(text_of(t))};
    any_mark = any_mark || node.text.find_first_of(kChangingMarks) != std::string::npos;
    nodes.push_back(std::move(node));
  }
  if (!any_mark) return {};
  // Offsets stay those within each node's own text.
  CodePoints all;
  std::size_t bytes = 0;
  for (const Node& node : nodes) bytes += node.text.size();
  all.cps.reserve(bytes);
  all.offsets.reserve(bytes);
  for (Node& node : nodes) {
    node.first = all.cps.size();
    decode_into(node.text, all);
    node.count = all.cps.size() - node.first;
  }
  PunctCounts total;
  const std::vector<char32_t> full = replacements(all.cps, total);
  if (total.empty()) return total;
  for (const Node& node : nodes) {
    const auto begin = full.begin() + static_cast<std::ptrdiff_t>(node.first);
    if (std::all_of(begin, begin + static_cast<std::ptrdiff_t>(node.count),
                    [](char32_t c) { return c == 0; })) {
      continue;
    }
    set_text(node.t, rebuilt(node.text, all, node.first, node.count, full));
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
