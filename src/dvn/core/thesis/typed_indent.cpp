/*
 * Counts the full-width spaces typed at the start of a text and takes their width off the indent
 * asked for.
 */
#include "dvn/core/thesis/typed_indent.hpp"

#include "dvn/core/profile/units.hpp"

namespace dvn::thesis {
namespace {

// U+3000 in UTF-8.
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

}  // namespace

std::size_t typed_indent_chars(std::string_view text) noexcept {
  std::size_t n = 0;
  // The offset never passes the end of the text, so substr cannot throw; there it gives an empty
  // view, which ends the loop.
  while (text.substr(n * kIdeographicSpace.size(), kIdeographicSpace.size()) == kIdeographicSpace) {
    ++n;
  }
  return n;
}

bool typed_indent_ends_in(std::string_view text) noexcept {
  return typed_indent_chars(text) * kIdeographicSpace.size() < text.size();
}

std::int64_t indent_after_typed(std::int64_t asked, std::size_t typed) noexcept {
  const auto typed_hundredths = static_cast<std::int64_t>(typed) * profile::HUNDREDTHS_PER_CHAR;
  return asked > typed_hundredths ? asked - typed_hundredths : 0;
}

}  // namespace dvn::thesis
