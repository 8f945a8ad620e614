/*
 * Picks one stored tier row by the width of the number opening an entry's text, then writes that
 * row's indent into a copy of the requirement, leaving the caller's untouched.
 */
#include "dvn/core/headings_fix/reference_tiers.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/profile/keys.hpp"

namespace dvn::headings_fix {
namespace {

using base::Json;
namespace key = profile::key;

// The rows that take part, as stored, with their width read as the
// profile reads it (LevelSpec::hanging_tiers passes over the same rows).
struct Row {
  std::int64_t digits;
  // Points into the requirement's own JSON, which must therefore outlive the rows.
  const Json* row;
};

std::vector<Row> usable_rows(const profile::LevelSpec& spec) {
  std::vector<Row> rows;
  const Json* tiers = spec.get(key::HANGING_TIERS);
  if (tiers == nullptr || !tiers->is_array()) return rows;
  for (const Json& row : *tiers) {
    if (!row.is_object()) continue;
    const std::optional<std::int64_t> digits =
        profile::profile_integer(base::json_get(row, key::DIGITS), profile::NumberText::lenient);
    // Stored order is kept, because the caller's first-row and last-row choices depend on it.
    if (digits) rows.push_back({*digits, &row});
  }
  return rows;
}

}  // namespace

std::optional<int> ref_number_digits(std::string_view text) {
  static const base::Regex number{REF_NUM_RE};
  const std::optional<base::Match> m = number.match(base::lstrip(text));
  if (!m) return std::nullopt;
  // Counts code points, not bytes: "１２" in full-width digits gives 2, though it takes six bytes in
  // UTF-8.
  return static_cast<int>(base::cp_length(m->str(1)));
}

profile::LevelSpec ref_entry_spec_for_text(std::string_view text,
                                           const profile::LevelSpec& base_spec) {
  const std::vector<Row> rows = usable_rows(base_spec);
  if (rows.empty()) return base_spec;

  const Row* chosen = &rows.front();
  if (const std::optional<int> digits = ref_number_digits(text)) {
    // The last row stands unless a width matches: with tiers 1 and 2, "[12]" takes the second by
    // match and "[123]" takes it by default.
    chosen = &rows.back();
    for (const Row& row : rows) {
      if (row.digits == *digits) {
        chosen = &row;
        break;
      }
    }
  }

  profile::LevelSpec spec = base_spec;
  // Both keys go first, so a base indent in one unit cannot remain beside a tier's indent in the
  // other.
  spec.json().erase(std::string(key::HANGING_CM));
  spec.json().erase(std::string(key::HANGING_CHARS));
  const Json* chars = base::json_get(*chosen->row, key::CHARS);
  if (chars != nullptr && !chars->is_null()) {
    spec.set(key::HANGING_CHARS, *chars);
  } else {
    const Json* cm = base::json_get(*chosen->row, key::CM);
    spec.set(key::HANGING_CM, cm != nullptr ? *cm : Json(nullptr));
  }
  return spec;
}

}  // namespace dvn::headings_fix
