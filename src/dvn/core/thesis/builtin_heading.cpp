/*
 * Recognises a built-in heading style by its normalised name, and gives the usual style id for a
 * level. The lookup by style map only finds the entry and passes it on, so a style the map lacks
 * arrives as a null entry and yields no level.
 */
#include "dvn/core/thesis/builtin_heading.hpp"

#include <string>

#include "dvn/core/docxutils/style_facts.hpp"

namespace dvn::thesis {
namespace {

constexpr std::string_view kNamePrefix = "heading ";

// The level 1 to 9 that `text` is when it is one such digit.
std::optional<int> single_level(std::string_view text) noexcept {
  if (text.size() != 1 || text[0] < '1' || text[0] > '9') return std::nullopt;
  return text[0] - '0';
}

// N of a style named "heading N".
std::optional<int> level_of_name(const docxutils::StyleEntry* entry) {
  if (entry == nullptr || !entry->name) return std::nullopt;
  const std::string name = docxutils::style_name_key(*entry->name);
  if (!std::string_view(name).starts_with(kNamePrefix)) return std::nullopt;
  // What follows the prefix must be a single digit: "heading 2" leaves "2" and gives 2, while
  // "heading 10" leaves "10" and gives nothing.
  return single_level(std::string_view(name).substr(kNamePrefix.size()));
}

}  // namespace

std::optional<int> builtin_heading_level(std::string_view style_id,
                                         const docxutils::StyleEntry* entry) {
  if (style_id.empty()) return std::nullopt;
  return level_of_name(entry);
}

std::optional<int> builtin_heading_level(std::string_view style_id,
                                         const docxutils::StyleMap& styles) {
  return builtin_heading_level(style_id, styles.find(style_id));
}

std::optional<std::string_view> builtin_heading_style(std::int64_t level) noexcept {
  // The range check keeps the index below inside STYLE_FOR, so BUILTIN_HEADING_LEVELS must not
  // exceed its size.
  if (level < 1 || level > BUILTIN_HEADING_LEVELS) return std::nullopt;
  return STYLE_FOR[static_cast<std::size_t>(level - 1)];
}

}  // namespace dvn::thesis
