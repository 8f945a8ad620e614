// Regular expressions over UTF-8 text, a thin layer over PCRE2 compiled with
// UTF and UCP, so that \d matches any Unicode decimal digit and \s any
// Unicode white space (the set of dvn::base::is_space), with look-ahead,
// look-behind and lazy quantifiers. Patterns compile once (JIT where
// available) and matching runs under match and depth limits, so a hostile
// text cannot make a search run away: a match that needs too much
// backtracking throws RegexError instead. Positions are byte offsets into the
// subject; callers that need character positions convert with utf8.hpp.
//
// Patterns are written in Python's syntax and mean what Python's re makes of
// them: \s is exactly str.isspace(), \Z is the end of the text, {,n} is
// {0,n}, \v is a vertical tab, \uXXXX and \UXXXXXXXX name code points,
// (?P<name>...) and (?P=name) name groups, and ^ under multiline also
// matches after a final line feed. PCRE2-only syntax such as \x{4e00} is
// accepted as well. Two rare differences remain: ignoring case, I and i do not
// match the dotless ı; and a repeated group whose body can match the empty
// text may capture (seldom match) otherwise than in Python.
//
// Every operation checks that the subject is valid UTF-8 (RegexError when it
// is not) and that a start position is not inside a character.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/errors.hpp"

namespace dvn::base {

namespace detail {
class MatchAccess;
}

// A text that cannot be matched: not valid UTF-8, or needing more
// backtracking than the limits allow. Both come from the input, so this is
// an input error. (An invalid pattern or template throws it too; every
// pattern of the program is a constant that its first use in the tests
// compiles.)
class RegexError : public InputError {
 public:
  using InputError::InputError;
};

// One match: group 0 is the whole match. An unset group has no value.
class Match {
 public:
  std::size_t size() const noexcept { return spans_.size(); }
  bool matched(std::size_t group) const noexcept;
  // The text of `group`, or the empty text when it did not take part.
  std::string_view str(std::size_t group = 0) const noexcept;
  // Byte offsets of `group` in the subject; npos when unset.
  std::size_t start(std::size_t group = 0) const noexcept;
  std::size_t end(std::size_t group = 0) const noexcept;
  // A named group's text, or empty when unset or unknown.
  std::string_view named(std::string_view name) const;
  std::optional<std::string_view> group(std::size_t group) const noexcept;

 private:
  friend class Regex;
  friend class detail::MatchAccess;
  std::string_view subject_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::shared_ptr<const void> code_;  // keeps the pattern for named()
  const void* code_ptr_ = nullptr;
};

struct RegexFlags {
  bool ignore_case = false;  // Unicode case folding
  bool multiline = false;    // ^ and $ at line breaks
  bool dotall = false;       // . matches line breaks
};

// Marks a text as checked UTF-8 for the matches made on this thread while
// the object lives: a function that runs many patterns over one text checks
// it once here instead of once per match. Throws RegexError when the text
// is not valid UTF-8. Subjects that lie inside the text and start and end
// on character boundaries skip the check; the text must not change while
// the object lives. Scopes nest.
class CheckedUtf8Scope {
 public:
  explicit CheckedUtf8Scope(std::string_view text);
  ~CheckedUtf8Scope();
  CheckedUtf8Scope(const CheckedUtf8Scope&) = delete;
  CheckedUtf8Scope& operator=(const CheckedUtf8Scope&) = delete;

 private:
  const char* saved_begin_;
  const char* saved_end_;
};

class Regex {
 public:
  // Compiles `pattern`; throws RegexError naming the pattern and the offset.
  explicit Regex(std::string_view pattern, RegexFlags flags = {});

  // Leftmost match anywhere at or after byte `pos` (Python re.search).
  std::optional<Match> search(std::string_view subject, std::size_t pos = 0) const;
  // search for the readers that never fail on any text: a search that
  // throws RegexError (a text that is not UTF-8, or one that needs more
  // backtracking than the limits allow) finds nothing.
  std::optional<Match> try_search(std::string_view subject, std::size_t pos = 0) const;
  // A match that starts at byte `pos` (Python re.match).
  std::optional<Match> match(std::string_view subject, std::size_t pos = 0) const;
  // A match of the whole subject (Python re.fullmatch).
  std::optional<Match> fullmatch(std::string_view subject) const;
  // Every non-overlapping match, left to right (Python re.finditer); an
  // empty match moves on by one character.
  std::vector<Match> find_all(std::string_view subject) const;
  // Replaces every match (count 0) or the first `count` matches by
  // `replacement`, in which \1..\99, \g<n> and \g<name> stand for groups
  // (Python re.sub with a template).
  std::string sub(std::string_view replacement, std::string_view subject,
                  std::size_t count = 0) const;
  // The same with a function computing each replacement.
  std::string sub_fn(const std::function<std::string(const Match&)>& fn, std::string_view subject,
                     std::size_t count = 0) const;
  // Python re.split: the texts between matches; the text of each group of a
  // match stands between them (an unset group as an empty text).
  std::vector<std::string_view> split(std::string_view subject) const;

  const std::string& pattern() const noexcept { return pattern_; }

 private:
  std::optional<Match> run(std::string_view subject, std::size_t pos, unsigned options) const;
  std::string pattern_;
  std::shared_ptr<const void> code_;
};

}  // namespace dvn::base
