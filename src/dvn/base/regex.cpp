// Temporary placeholder: the PCRE2-backed implementation follows shortly.
#include "dvn/base/regex.hpp"

namespace dvn::base {

bool Match::matched(std::size_t group) const noexcept {
  return group < spans_.size() && spans_[group].first != std::string_view::npos;
}
std::string_view Match::str(std::size_t group) const noexcept {
  if (!matched(group)) return {};
  return subject_.substr(spans_[group].first, spans_[group].second - spans_[group].first);
}
std::size_t Match::start(std::size_t group) const noexcept {
  return matched(group) ? spans_[group].first : std::string_view::npos;
}
std::size_t Match::end(std::size_t group) const noexcept {
  return matched(group) ? spans_[group].second : std::string_view::npos;
}
std::string_view Match::named(std::string_view) const { return {}; }
std::optional<std::string_view> Match::group(std::size_t g) const noexcept {
  if (!matched(g)) return std::nullopt;
  return str(g);
}

Regex::Regex(std::string_view pattern, RegexFlags) : pattern_(pattern) {
  throw RegexError("regex support is not built yet");
}
std::optional<Match> Regex::search(std::string_view s, std::size_t pos) const {
  return run(s, pos, 0);
}
std::optional<Match> Regex::match(std::string_view s, std::size_t pos) const {
  return run(s, pos, 0);
}
std::optional<Match> Regex::fullmatch(std::string_view s) const { return run(s, 0, 0); }
std::vector<Match> Regex::find_all(std::string_view) const { return {}; }
std::string Regex::sub(std::string_view, std::string_view s, std::size_t) const {
  return std::string(s);
}
std::string Regex::sub_fn(const std::function<std::string(const Match&)>&, std::string_view s,
                          std::size_t) const {
  return std::string(s);
}
std::vector<std::string_view> Regex::split(std::string_view s) const { return {s}; }
std::optional<Match> Regex::run(std::string_view, std::size_t, unsigned) const {
  return std::nullopt;
}

}  // namespace dvn::base
