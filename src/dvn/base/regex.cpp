#include "dvn/base/regex.hpp"

#include <pcre2.h>

#include <algorithm>
#include <mutex>

#include "dvn/base/utf8.hpp"

namespace dvn::base {
namespace detail {

namespace {

// The white space of str.isspace() (see is_space in text.hpp), as the body of
// a character class. PCRE2's own \s under UCP differs: it lacks U+001C..U+001F
// and has U+180E.
constexpr std::string_view kSpaceSet =
    "\\t-\\r\\x1c-\\x20\\x{85}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}"
    "\\x{205f}\\x{3000}";

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the inline flags of "(?flags)" or "(?flags:" starting at `i` (just
// after the "(?") and tells whether they turn verbose mode on.
bool turns_on_verbose(std::string_view p, std::size_t i) {
  for (; i < p.size(); ++i) {
    const char c = p[i];
    if (c == 'x') return true;
    if (c == '-' || c == ')' || c == ':') return false;
    if (std::string_view("aiLmsu").find(c) == std::string_view::npos) return false;
  }
  return false;
}

class Rewriter {
 public:
  explicit Rewriter(std::string_view p) : p_(p) {}

  std::string run() {
    while (i_ < p_.size()) {
      const char c = p_[i_];
      if (c == '\\') {
        escape_outside();
      } else if (c == '[') {
        char_class();
      } else if (c == '{') {
        brace();
      } else if (c == '#' && verbose_) {
        // A comment runs to the end of the line; copied as it is so that a
        // bracket or backslash in it is not taken for syntax.
        const std::size_t end = std::min(p_.find('\n', i_), p_.size());
        emit(p_.substr(i_, end - i_), i_);
        i_ = end;
      } else if (c == '(' && p_.substr(i_, 2) == "(?" && turns_on_verbose(p_, i_ + 2)) {
        verbose_ = true;
        emit(c, i_++);
      } else {
        emit(c, i_++);
      }
    }
    return std::move(out_);
  }

  // For each byte of the rewritten pattern, the offset in the original.
  std::vector<std::size_t> take_origin() { return std::move(origin_); }

 private:
  void emit(std::string_view s, std::size_t from) {
    out_ += s;
    origin_.insert(origin_.end(), s.size(), from);
  }
  void emit(char c, std::size_t from) {
    out_ += c;
    origin_.push_back(from);
  }

  // \u and \U escapes of Python become PCRE2's \x{...}; "" when `i_` does not
  // start one (PCRE2 then reports the escape).
  std::string unicode_escape() {
    const char kind = p_[i_ + 1];
    const std::size_t digits = kind == 'u' ? 4 : 8;
    if (i_ + 2 + digits > p_.size()) return {};
    const std::string_view hex = p_.substr(i_ + 2, digits);
    if (!std::all_of(hex.begin(), hex.end(), is_hex)) return {};
    return "\\x{" + std::string(hex) + "}";
  }

  // Python meaning of an escape that both positions share; "" when the escape
  // means the same in PCRE2.
  std::string common_escape(std::size_t& length) {
    length = 2;
    switch (p_[i_ + 1]) {
      case 'v':  // a vertical tab in Python, a class of line breaks in PCRE2
        return "\\x0b";
      case 'u':
      case 'U': {
        std::string r = unicode_escape();
        if (!r.empty()) length = p_[i_ + 1] == 'u' ? 6 : 10;
        return r;
      }
      default:
        return {};
    }
  }

  void escape_outside() {
    const std::size_t at = i_;
    if (i_ + 1 >= p_.size()) {  // a trailing backslash: PCRE2 reports it
      emit('\\', i_++);
      return;
    }
    const char n = p_[i_ + 1];
    if (n == 's' || n == 'S') {
      emit(n == 's' ? "[" : "[^", at);
      emit(kSpaceSet, at);
      emit(']', at);
      i_ += 2;
      return;
    }
    if (n == 'B') {  // Python's \B never matches in an empty text
      emit("(?!\\A\\z)\\B", at);
      i_ += 2;
      return;
    }
    if (n == 'Z') {  // end of text only, never before a final line feed
      emit("\\z", at);
      i_ += 2;
      return;
    }
    std::size_t length = 0;
    const std::string r = common_escape(length);
    if (!r.empty()) {
      emit(r, at);
      i_ += length;
      return;
    }
    emit(p_.substr(i_, 2), at);
    i_ += 2;
  }

  // Python's {,n} is {0,n} and {,} is {0,}; PCRE2 10.42 takes both literally.
  void brace() {
    std::size_t j = i_ + 1;
    if (j < p_.size() && p_[j] == ',') {
      ++j;
      while (j < p_.size() && is_digit(p_[j])) ++j;
      if (j < p_.size() && p_[j] == '}') {
        emit("{0", i_);
        emit(p_.substr(i_ + 1, j + 1 - (i_ + 1)), i_);
        i_ = j + 1;
        return;
      }
    }
    emit('{', i_++);
  }

  // A character class, from its "[" to its "]". A \S inside cannot be written
  // as a range, so such a class becomes an alternation: [a\S] is
  // (?:[a]|[^space]) and [^a\S] is (?![a])[space].
  void char_class() {
    const std::size_t at = i_;
    ++i_;
    bool negated = false;
    if (i_ < p_.size() && p_[i_] == '^') {
      negated = true;
      ++i_;
    }
    std::string body;
    bool non_space = false;
    bool first = true;
    bool closed = false;
    while (i_ < p_.size()) {
      const char c = p_[i_];
      if (c == ']' && !first) {
        ++i_;
        closed = true;
        break;
      }
      first = false;
      if (c == ']') {
        body += "\\]";
        ++i_;
      } else if (c == '[') {
        // Literal in Python; PCRE2 would read "[:" as a POSIX class.
        body += "\\[";
        ++i_;
      } else if (c == '\\' && i_ + 1 < p_.size()) {
        const char n = p_[i_ + 1];
        std::size_t length = 2;
        std::string r;
        if (n == 's') {
          body += kSpaceSet;
        } else if (n == 'S') {
          non_space = true;
        } else if (!(r = common_escape(length)).empty()) {
          body += r;
        } else {
          body += p_.substr(i_, 2);
        }
        i_ += length;
      } else {
        body += c;
        ++i_;
      }
    }
    if (!closed) {  // unterminated: hand it on for PCRE2 to report
      emit(negated ? "[^" : "[", at);
      emit(body, at);
      return;
    }
    const std::string space = "[" + std::string(kSpaceSet) + "]";
    const std::string non = "[^" + std::string(kSpaceSet) + "]";
    if (!non_space) {
      emit(negated ? "[^" : "[", at);
      emit(body, at);
      emit(']', at);
    } else if (!negated) {
      emit(body.empty() ? non : "(?:[" + body + "]|" + non + ")", at);
    } else {
      emit(body.empty() ? space : "(?:(?![" + body + "])" + space + ")", at);
    }
  }

  std::string_view p_;
  std::size_t i_ = 0;
  bool verbose_ = false;
  std::string out_;
  std::vector<std::size_t> origin_;
};

}  // namespace

namespace {

std::string pcre2_message(int code) {
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (n < 0) return "error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

// Interpretive matching runs on the heap; this caps it (in KiB).
constexpr std::uint32_t kHeapLimitKiB = 256 * 1024;
// Backtracking steps allowed for one match attempt: enough for any sane
// pattern on a long text, and a quick end for a runaway one.
constexpr std::uint32_t kMinMatchLimit = 10'000'000;
constexpr std::uint32_t kMatchLimitPerByte = 200;
constexpr std::uint32_t kMaxMatchLimit = 200'000'000;

}  // namespace

// The compiled pattern in three forms: as written (search, find_all), anchored
// at the start (match) and anchored at both ends (fullmatch). The anchored
// forms are compiled on first use, so that they can be JIT-compiled too
// (anchoring options given at match time bypass the JIT).
class RegexCode {
 public:
  RegexCode(std::string_view original, std::uint32_t options) : original_(original) {
    Rewriter rewriter(original);
    rewritten_ = rewriter.run();
    origin_ = rewriter.take_origin();
    options_ = options;
    search_ = compile(0);
    pcre2_pattern_info(search_, PCRE2_INFO_CAPTURECOUNT, &captures_);
  }
  RegexCode(const RegexCode&) = delete;
  RegexCode& operator=(const RegexCode&) = delete;
  ~RegexCode() {
    pcre2_code_free(search_);
    pcre2_code_free(anchored_);
    pcre2_code_free(full_);
  }

  const pcre2_code* search() const noexcept { return search_; }
  const pcre2_code* anchored() const {
    std::call_once(anchored_once_, [this] { anchored_ = compile(PCRE2_ANCHORED); });
    return anchored_;
  }
  const pcre2_code* full() const {
    std::call_once(full_once_, [this] { full_ = compile(PCRE2_ANCHORED | PCRE2_ENDANCHORED); });
    return full_;
  }
  std::uint32_t captures() const noexcept { return captures_; }
  const std::string& original() const noexcept { return original_; }

 private:
  pcre2_code* compile(std::uint32_t extra) const {
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (context == nullptr) throw RegexError("out of memory compiling a regular expression");
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(rewritten_.data()),
                                   rewritten_.size(), options_ | extra, &code, &offset, context);
    pcre2_compile_context_free(context);
    if (re == nullptr) {
      const std::size_t at = offset < origin_.size() ? origin_[offset] : original_.size();
      throw RegexError("invalid regular expression \"" + original_ + "\" at offset " +
                       std::to_string(at) + ": " + pcre2_message(code));
    }
    pcre2_jit_compile(re, PCRE2_JIT_COMPLETE);  // without JIT support the interpreter runs
    return re;
  }

  std::string original_;
  std::string rewritten_;
  std::vector<std::size_t> origin_;
  std::uint32_t options_ = 0;
  std::uint32_t captures_ = 0;
  pcre2_code* search_ = nullptr;
  mutable std::once_flag anchored_once_;
  mutable std::once_flag full_once_;
  mutable pcre2_code* anchored_ = nullptr;
  mutable pcre2_code* full_ = nullptr;
};

// Fills a Match from PCRE2's output vector.
class MatchAccess {
 public:
  static Match make(std::string_view subject, const std::shared_ptr<const void>& holder,
                    const pcre2_code* re, pcre2_match_data* data, std::size_t groups,
                    std::size_t set) {
    Match m;
    m.subject_ = subject;
    m.code_ = holder;
    m.code_ptr_ = re;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    m.spans_.reserve(groups);
    for (std::size_t g = 0; g < groups; ++g) {
      const PCRE2_SIZE a = ov[2 * g];
      const PCRE2_SIZE b = ov[2 * g + 1];
      if (g >= set || a == PCRE2_UNSET) {
        m.spans_.emplace_back(std::string_view::npos, std::string_view::npos);
      } else {
        m.spans_.emplace_back(a, std::max(a, b));
      }
    }
    return m;
  }
};

}  // namespace detail

namespace {

using detail::RegexCode;

const RegexCode& impl(const std::shared_ptr<const void>& code) {
  return *static_cast<const RegexCode*>(code.get());
}

// The text of the innermost CheckedUtf8Scope of this thread.
thread_local const char* checked_begin = nullptr;
thread_local const char* checked_end = nullptr;

bool is_boundary(std::string_view text, const char* at) noexcept {
  return at == text.data() + text.size() || (static_cast<unsigned char>(*at) & 0xC0) != 0x80;
}

// Whether `subject` is a boundary-aligned slice of the checked text, and so
// valid UTF-8 itself.
bool known_valid(std::string_view subject) noexcept {
  if (checked_begin == nullptr || subject.empty()) return false;
  const char* b = subject.data();
  const char* e = b + subject.size();
  if (b < checked_begin || e > checked_end) return false;
  const std::string_view text(checked_begin, static_cast<std::size_t>(checked_end - checked_begin));
  return is_boundary(text, b) && is_boundary(text, e);
}

// Match data and match context kept per thread, so that a match allocates
// neither. Match data that grew large (the interpreter keeps its frames in
// it) is released after the match.
class ThreadMatchState {
 public:
  ThreadMatchState() = default;
  ThreadMatchState(const ThreadMatchState&) = delete;
  ThreadMatchState& operator=(const ThreadMatchState&) = delete;
  ~ThreadMatchState() {
    pcre2_match_data_free(data_);
    pcre2_match_context_free(context_);
  }

  pcre2_match_context* context() {
    if (context_ == nullptr) context_ = pcre2_match_context_create(nullptr);
    if (context_ == nullptr) throw RegexError("out of memory matching a regular expression");
    return context_;
  }

  pcre2_match_data* data(std::uint32_t pairs) {
    if (data_ == nullptr || pairs_ < pairs) {
      pcre2_match_data_free(data_);
      pairs_ = std::max<std::uint32_t>(pairs, 16);
      data_ = pcre2_match_data_create(pairs_, nullptr);
      if (data_ == nullptr) {
        pairs_ = 0;
        throw RegexError("out of memory matching a regular expression");
      }
    }
    return data_;
  }

  // The interpreter keeps its backtracking frames in the match data (up to
  // the heap limit); after it ran, the data is released rather than kept.
  void release_data() noexcept {
    pcre2_match_data_free(data_);
    data_ = nullptr;
    pairs_ = 0;
  }

 private:
  pcre2_match_data* data_ = nullptr;
  pcre2_match_context* context_ = nullptr;
  std::uint32_t pairs_ = 0;
};

#ifndef _WIN32
thread_local ThreadMatchState tls_state;
#endif

bool is_jit_compiled(const pcre2_code* re) noexcept {
  std::size_t jit_size = 0;
  return pcre2_pattern_info(re, PCRE2_INFO_JITSIZE, &jit_size) == 0 && jit_size > 0;
}

// The state of one operation over one subject: the subject is checked as
// UTF-8 once, so that every match after that can skip PCRE2's own check, and
// the match data and limits are set up once.
class Matcher {
 public:
  Matcher(const std::shared_ptr<const void>& code, std::string_view subject)
      : holder_(code), code_(impl(code)), subject_(subject) {
    const std::size_t bad =
        known_valid(subject) ? std::string_view::npos : first_invalid_utf8(subject);
    if (bad != std::string_view::npos) {
      throw RegexError("regular expression \"" + code_.original() +
                       "\": the text is not valid UTF-8 (byte " + std::to_string(bad) + ")");
    }
    // Scaled with the text, so that a linear search of a long text is not
    // cut short, and capped, so that no match runs for more than seconds.
    const std::size_t scaled =
        std::min<std::size_t>(subject.size() * detail::kMatchLimitPerByte, detail::kMaxMatchLimit);
    limit_ = std::max(detail::kMinMatchLimit, static_cast<std::uint32_t>(scaled));
  }
  Matcher(const Matcher&) = delete;
  Matcher& operator=(const Matcher&) = delete;

  // One match attempt of `re` from byte `pos`.
  std::optional<Match> exec(const pcre2_code* re, std::size_t pos, std::uint32_t options) {
    pos = std::min(pos, subject_.size());
    if (pos < subject_.size() && (static_cast<unsigned char>(subject_[pos]) & 0xC0) == 0x80) {
      throw RegexError("regular expression \"" + code_.original() + "\": start position " +
                       std::to_string(pos) + " is inside a character");
    }
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(subject_.data());
    options |= PCRE2_NO_UTF_CHECK;
    // The thread's match state is fetched for each attempt and the limits are
    // set each time, since a callback of sub_fn may run other matches between
    // two attempts of this one.
    pcre2_match_context* context = state().context();
    pcre2_set_match_limit(context, limit_);
    pcre2_set_depth_limit(context, limit_);
    pcre2_set_heap_limit(context, detail::kHeapLimitKiB);
    pcre2_match_data* data = state().data(code_.captures() + 1);
    int rc = pcre2_match(re, subject, subject_.size(), pos, options, data, context);
    bool interpreted = !is_jit_compiled(re);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
      interpreted = true;
      // The JIT's small stack ran out on a long text: the interpreter, which
      // works on the heap under the heap limit, can still finish.
      rc = pcre2_match(re, subject, subject_.size(), pos, options | PCRE2_NO_JIT, data, context);
    }
    std::optional<Match> result;
    if (rc >= 0) {
      result = detail::MatchAccess::make(subject_, holder_, re, data, code_.captures() + 1,
                                         static_cast<std::size_t>(rc));
    }
    if (interpreted) state().release_data();
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) fail(rc);
    return result;
  }

 private:
  ThreadMatchState& state() {
#ifdef _WIN32
    // A thread_local object with a destructor is not safe with the mingw-w64
    // runtime (its match context was found freed while the thread still
    // used it): there each operation keeps its own state.
    return own_state_;
#else
    return tls_state;
#endif
  }

  [[noreturn]] void fail(int rc) const {
    std::string what;
    switch (rc) {
      case PCRE2_ERROR_MATCHLIMIT:
      case PCRE2_ERROR_DEPTHLIMIT:
      case PCRE2_ERROR_HEAPLIMIT:
        what = "gave up on a text of " + std::to_string(subject_.size()) +
               " bytes: too much backtracking (" + detail::pcre2_message(rc) + ")";
        break;
      default:
        what = "matching failed: " + detail::pcre2_message(rc);
    }
    throw RegexError("regular expression \"" + code_.original() + "\" " + what);
  }

  const std::shared_ptr<const void>& holder_;
  const RegexCode& code_;
  std::string_view subject_;
  std::uint32_t limit_ = 0;
#ifdef _WIN32
  ThreadMatchState own_state_;
#endif
};

// Python's iteration over matches: after an empty match the next one may not
// be empty at the same place (PCRE2 then moves on by one character itself);
// after a non-empty match an empty one may follow at its end.
template <typename Visit>
void each_match(const std::shared_ptr<const void>& code, std::string_view subject,
                std::size_t count, Visit&& visit) {
  Matcher matcher(code, subject);
  const pcre2_code* re = impl(code).search();
  std::size_t pos = 0;
  bool was_empty = false;
  for (std::size_t n = 0; count == 0 || n < count; ++n) {
    auto m = matcher.exec(re, pos, was_empty ? PCRE2_NOTEMPTY_ATSTART : 0);
    if (!m) break;
    was_empty = m->start() == m->end();
    pos = m->end();
    visit(*m);
  }
}

// One piece of a replacement template: literal text, or a group (>= 0).
struct Piece {
  std::string text;
  long group = -1;
};

// Parses a replacement template with Python's rules: \g<name>, \g<n>, \1 to
// \99, octal escapes (\0, \012), the escapes \a \b \f \n \r \t \v \\; any
// other escaped letter is an error, any other escaped character stays as
// written, backslash included.
std::vector<Piece> parse_template(std::string_view t, const RegexCode& code) {
  const auto bad = [&](const std::string& why) {
    return RegexError("replacement template \"" + std::string(t) + "\" for \"" + code.original() +
                      "\": " + why);
  };
  const auto is_oct = [](char c) { return c >= '0' && c <= '7'; };
  std::vector<Piece> pieces;
  std::string literal;
  const auto add_group = [&](long g) {
    if (g > static_cast<long>(code.captures())) {
      throw bad("invalid group reference " + std::to_string(g));
    }
    if (!literal.empty()) pieces.push_back({std::move(literal), -1});
    literal.clear();
    pieces.push_back({{}, g});
  };
  std::size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c != '\\') {
      literal += c;
      ++i;
      continue;
    }
    if (i + 1 >= t.size()) throw bad("bad escape (end of template)");
    const char n = t[i + 1];
    if (n == 'g') {
      if (i + 2 >= t.size() || t[i + 2] != '<') throw bad("missing <");
      const std::size_t close = t.find('>', i + 3);
      if (close == std::string_view::npos) throw bad("missing >, unterminated name");
      const std::string name(t.substr(i + 3, close - (i + 3)));
      if (name.empty()) throw bad("missing group name");
      if (std::all_of(name.begin(), name.end(), detail::is_digit)) {
        if (name.size() > 9) throw bad("invalid group reference " + name);
        add_group(std::stol(name));
      } else {
        const int g = pcre2_substring_number_from_name(code.search(),
                                                       reinterpret_cast<PCRE2_SPTR>(name.c_str()));
        if (g < 0) throw bad("unknown group name '" + name + "'");
        add_group(g);
      }
      i = close + 1;
    } else if (n == '0') {
      unsigned value = 0;
      std::size_t j = i + 2;
      for (int k = 0; k < 2 && j < t.size() && is_oct(t[j]); ++k, ++j)
        value = value * 8 + (t[j] - '0');
      append_utf8(literal, value);
      i = j;
    } else if (detail::is_digit(n)) {
      if (i + 2 < t.size() && detail::is_digit(t[i + 2])) {
        if (is_oct(n) && is_oct(t[i + 2]) && i + 3 < t.size() && is_oct(t[i + 3])) {
          const unsigned value = (n - '0') * 64u + (t[i + 2] - '0') * 8u + (t[i + 3] - '0');
          if (value > 0377) throw bad("octal escape value outside of range 0-0o377");
          append_utf8(literal, value);
          i += 4;
        } else {
          add_group((n - '0') * 10 + (t[i + 2] - '0'));
          i += 3;
        }
      } else {
        add_group(n - '0');
        i += 2;
      }
    } else {
      static constexpr std::string_view kFrom = "abfnrtv\\";
      static constexpr std::string_view kTo = "\a\b\f\n\r\t\v\\";
      const std::size_t k = kFrom.find(n);
      if (k != std::string_view::npos) {
        literal += kTo[k];
      } else if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
        throw bad(std::string("bad escape \\") + n);
      } else {
        literal += '\\';
        literal += n;
      }
      i += 2;
    }
  }
  if (!literal.empty()) pieces.push_back({std::move(literal), -1});
  return pieces;
}

}  // namespace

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

std::string_view Match::named(std::string_view name) const {
  if (code_ptr_ == nullptr) return {};
  const std::string key(name);
  const int g = pcre2_substring_number_from_name(static_cast<const pcre2_code*>(code_ptr_),
                                                 reinterpret_cast<PCRE2_SPTR>(key.c_str()));
  if (g < 0) return {};
  return str(static_cast<std::size_t>(g));
}

std::optional<std::string_view> Match::group(std::size_t g) const noexcept {
  if (!matched(g)) return std::nullopt;
  return str(g);
}

Regex::Regex(std::string_view pattern, RegexFlags flags) : pattern_(pattern) {
  std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_CIRCUMFLEX | PCRE2_NEVER_BACKSLASH_C;
  if (flags.ignore_case) options |= PCRE2_CASELESS;
  if (flags.multiline) options |= PCRE2_MULTILINE;
  if (flags.dotall) options |= PCRE2_DOTALL;
  code_ = std::make_shared<const RegexCode>(pattern, options);
}

std::optional<Match> Regex::run(std::string_view subject, std::size_t pos, unsigned options) const {
  Matcher matcher(code_, subject);
  const RegexCode& code = impl(code_);
  const bool end_anchored = (options & PCRE2_ENDANCHORED) != 0;
  const bool anchored = (options & PCRE2_ANCHORED) != 0;
  const pcre2_code* re = end_anchored ? code.full() : anchored ? code.anchored() : code.search();
  return matcher.exec(re, pos, 0);
}

std::optional<Match> Regex::search(std::string_view subject, std::size_t pos) const {
  return run(subject, pos, 0);
}

std::optional<Match> Regex::try_search(std::string_view subject, std::size_t pos) const {
  try {
    return search(subject, pos);
  } catch (const RegexError&) {
    return std::nullopt;
  }
}

std::optional<Match> Regex::match(std::string_view subject, std::size_t pos) const {
  return run(subject, pos, PCRE2_ANCHORED);
}

std::optional<Match> Regex::fullmatch(std::string_view subject) const {
  return run(subject, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
}

std::vector<Match> Regex::find_all(std::string_view subject) const {
  std::vector<Match> out;
  each_match(code_, subject, 0, [&](const Match& m) { out.push_back(m); });
  return out;
}

std::string Regex::sub(std::string_view replacement, std::string_view subject,
                       std::size_t count) const {
  const std::vector<Piece> pieces = parse_template(replacement, impl(code_));
  return sub_fn(
      [&](const Match& m) {
        std::string r;
        for (const Piece& p : pieces) {
          if (p.group < 0) {
            r += p.text;
          } else {
            r += m.str(static_cast<std::size_t>(p.group));
          }
        }
        return r;
      },
      subject, count);
}

std::string Regex::sub_fn(const std::function<std::string(const Match&)>& fn,
                          std::string_view subject, std::size_t count) const {
  std::string out;
  std::size_t last = 0;
  each_match(code_, subject, count, [&](const Match& m) {
    out += subject.substr(last, m.start() - last);
    out += fn(m);
    last = m.end();
  });
  out += subject.substr(last);
  return out;
}

std::vector<std::string_view> Regex::split(std::string_view subject) const {
  std::vector<std::string_view> parts;
  std::size_t last = 0;
  each_match(code_, subject, 0, [&](const Match& m) {
    parts.push_back(subject.substr(last, m.start() - last));
    for (std::size_t g = 1; g < m.size(); ++g) parts.push_back(m.str(g));
    last = m.end();
  });
  parts.push_back(subject.substr(last));
  return parts;
}

CheckedUtf8Scope::CheckedUtf8Scope(std::string_view text)
    : saved_begin_(checked_begin), saved_end_(checked_end) {
  const std::size_t bad = first_invalid_utf8(text);
  if (bad != std::string_view::npos) {
    throw RegexError("the text is not valid UTF-8 (byte " + std::to_string(bad) + ")");
  }
  checked_begin = text.data();
  checked_end = text.data() + text.size();
}

CheckedUtf8Scope::~CheckedUtf8Scope() {
  checked_begin = saved_begin_;
  checked_end = saved_end_;
}

}  // namespace dvn::base
