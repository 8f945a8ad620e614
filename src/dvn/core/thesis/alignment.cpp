/*
 * Maps an alignment word, Chinese or English, to a w:jc value by a linear search of a small table,
 * with justified text as the fallback.
 */
#include "dvn/core/thesis/alignment.hpp"

#include "dvn/core/docxutils/alignment.hpp"

namespace dvn::thesis {

namespace {

struct AlignRow {
  std::string_view key;
  std::string_view jc;
};

constexpr AlignRow kAlignTable[] = {
    {"center", "center"}, {"居中", "center"},  {"both", "both"},
    {"两端", "both"},     {"justify", "both"}, {"left", "left"},
    {"左", "left"},       {"right", "right"},  {"右", "right"},
};

}  // namespace

std::string_view align(std::string_view value) noexcept {
  // This must come before the search: the table has no rows for "start" and "end", which would
  // otherwise fall through to "both".
  value = docxutils::transitional_jc(value);
  for (const AlignRow& row : kAlignTable) {
    if (row.key == value) return row.jc;
  }
  return "both";
}

}  // namespace dvn::thesis
