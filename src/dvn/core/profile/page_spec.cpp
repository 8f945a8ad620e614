#include "dvn/core/profile/page_spec.hpp"

#include <cmath>
#include <cstddef>
#include <string>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/utf8.hpp"

namespace dvn::profile {
namespace {

using base::Regex;

std::optional<double> PageSpec::*member_of(std::string_view key) noexcept {
  if (key == "top_cm") return &PageSpec::top_cm;
  if (key == "bottom_cm") return &PageSpec::bottom_cm;
  if (key == "left_cm") return &PageSpec::left_cm;
  if (key == "right_cm") return &PageSpec::right_cm;
  if (key == "header_cm") return &PageSpec::header_cm;
  if (key == "footer_cm") return &PageSpec::footer_cm;
  return nullptr;
}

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

bool PageSpec::empty() const noexcept {
  return !top_cm && !bottom_cm && !left_cm && !right_cm && !header_cm && !footer_cm;
}

std::optional<double> PageSpec::get(std::string_view key) const noexcept {
  const auto member = member_of(key);
  return member ? this->*member : std::nullopt;
}

void PageSpec::set(std::string_view key, std::optional<double> value) noexcept {
  if (const auto member = member_of(key)) this->*member = value;
}

base::Json PageSpec::to_json() const {
  base::Json out = base::Json::object();
  for (const std::string_view key : PAGE_SPEC_KEYS) {
    if (const std::optional<double> value = get(key)) out[std::string(key)] = *value;
  }
  return out;
}

PageSpec PageSpec::from_json(const base::Json& value) {
  PageSpec spec;
  if (!value.is_object()) return spec;
  for (const std::string_view key : PAGE_SPEC_KEYS) {
    const base::Json* item = base::json_get(value, key);
    if (!item) continue;
    const std::optional<double> number = base::json_number(*item);
    if (number && std::isfinite(*number)) spec.set(key, *number);
  }
  return spec;
}

PageSpec parse_page_spec(std::string_view text) {
  // The patterns need valid UTF-8; a bad byte cannot be part of a margin.
  std::string repaired;
  if (!base::is_valid_utf8(text)) {
    repaired = base::repair_utf8(text);
    text = repaired;
  }
  PageSpec spec;
  const auto& patterns = margin_patterns();
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const std::optional<base::Match> m = patterns[i].search(text);
    if (!m) continue;
    // Only the first match counts; an unreadable number leaves the key out.
    spec.set(PAGE_SPEC_KEYS[i], base::read_decimal(m->str(1)));
  }
  return spec;
}

}  // namespace dvn::profile
