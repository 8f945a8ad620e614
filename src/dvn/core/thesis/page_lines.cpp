/*
 * Plain byte-wise text tests for the lines around a thesis body; the keywords test rejects cheaply
 * on the first character before it normalises the whole text.
 */
#include "dvn/core/thesis/page_lines.hpp"

#include <string>

#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::thesis {
namespace {

bool starts_with(std::string_view s, std::string_view prefix) noexcept {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool is_keywords_line(std::string_view text) {
  // Normalised like the text they are compared with, so the bytes can match; built once, on the
  // first call.
  static const std::string labels[] = {normalise_keyword_text("关键词："),
                                       normalise_keyword_text("keywords:")};
  // Most paragraphs cannot begin with a label: their first character tells.
  const std::string first = normalised_first(text);
  // An empty prefix would match every label below.
  if (first.empty()) return false;
  bool may = false;
  for (const std::string& label : labels) {
    may = may || starts_with(label, first) || starts_with(first, label);
  }
  if (!may) return false;
  const std::string t = normalise_keyword_text(text);
  for (const std::string& label : labels) {
    if (t.size() > label.size() && starts_with(t, label)) return true;
  }
  return false;
}

bool holds_ref_end_word(std::string_view text) {
  // A hit anywhere counts, so a sentence that mentions 致谢 passes too.
  for (std::string_view word : REF_END) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

bool is_lettered_appendix(std::string_view text) {
  constexpr std::string_view kAppendix = "附录";
  if (!text.starts_with(kAppendix) || text.size() == kAppendix.size()) return false;
  // One byte, present by the size check above; 附录 followed by a space or a Chinese numeral gives
  // false.
  const char c = text[kAppendix.size()];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace dvn::thesis
