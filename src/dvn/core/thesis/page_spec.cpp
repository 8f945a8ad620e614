#include "dvn/core/thesis/page_spec.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::thesis {
namespace {

using base::Regex;

// One pattern per key, in PAGE_SPEC_KEYS order: the side word, at most one
// dash (em dash, hyphen-minus or tilde), the number and the unit "cm";
// after 页眉 and 页脚 one of 边 or 距 may stand.
const std::array<Regex, 6>& margin_patterns() {
  static const std::array<Regex, 6> patterns = {
      Regex(R"(上[—\-~]?\s*([\d.]+)\s*cm)"),   Regex(R"(下[—\-~]?\s*([\d.]+)\s*cm)"),
      Regex(R"(左[—\-~]?\s*([\d.]+)\s*cm)"),   Regex(R"(右[—\-~]?\s*([\d.]+)\s*cm)"),
      Regex(R"(页眉[边距]?\s*([\d.]+)\s*cm)"), Regex(R"(页脚[边距]?\s*([\d.]+)\s*cm)"),
  };
  return patterns;
}

}  // namespace

profile::PageSpec parse_page_spec(std::string_view text) {
  // The patterns need valid UTF-8; a bad byte cannot be part of a margin.
  std::string repaired;
  if (!base::is_valid_utf8(text)) {
    repaired = base::repair_utf8(text);
    text = repaired;
  }
  profile::PageSpec spec;
  const auto& patterns = margin_patterns();
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const std::optional<base::Match> m = patterns[i].search(text);
    if (!m) continue;
    // Only the first match counts; an unreadable number leaves the key out.
    spec.set(profile::PAGE_SPEC_KEYS[i], base::read_decimal(m->str(1)));
  }
  return spec;
}

}  // namespace dvn::thesis
