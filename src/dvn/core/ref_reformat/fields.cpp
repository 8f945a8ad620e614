#include "dvn/core/ref_reformat/fields.hpp"

#include <algorithm>
#include <optional>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"

namespace dvn::ref_reformat {
namespace {

using base::Regex;

// Confidence steps.
constexpr double START_CONF = 0.5;
constexpr double STEP = 0.15;
constexpr double FULL_BONUS = 0.2;
constexpr double TITLE_BONUS = 0.1;

const Regex& stray_full_stops() {
  static const Regex re(R"(([,，、;；:：])\s*[.。]+)");
  return re;
}

const Regex& space_before_separator() {
  static const Regex re(R"(\s+([,，;；]))");
  return re;
}

const Regex& space_after_separator() {
  static const Regex re(R"(([,，;；])\s+)");
  return re;
}

// The type codes of GB/T 7714-2015 (and K of its predecessor), the
// two-letter ones first, each with any carrier suffixes (/OL, /MT, /DK,
// /CD).
const Regex& type_mark() {
  static const Regex re(
      R"(\[((?:DB|DS|CP|CM|EB|J|M|C|D|N|R|S|P|G|Z|K|A)(?:/[A-Z]{1,3})*)\][ ]*(//)?)");
  return re;
}

// White space before a comma, or before a full stop that ends a word (a
// full stop that opens a token, as in ".NET", keeps its blank).
const Regex& space_before_comma_or_stop() {
  static const Regex re(R"(\s+([,，]|[.。](?=\s|$)))");
  return re;
}

// A year 19xx or 20xx, also typed in full-width digits (\d takes any
// script), so that such an entry is not told that it lacks its year.
const Regex& year() {
  static const Regex re(R"((?:[1１][9９]|[2２][0０])\d{2})");
  return re;
}

// A full stop that may end the authors: followed, after optional white
// space, by a character that is no lower-case ASCII letter, white space,
// full stop, comma, semicolon or colon ("Smith J., Doe K." goes on).
const Regex& author_title_stop() {
  static const Regex re(R"([.。](?=\s*[^a-z\s.。,，;；:：]))");
  return re;
}

bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The first author_title_stop in `head` that does not stand inside a token
// (between two Latin letters or digits, as in U.S.A or ASP.NET).
std::optional<base::Match> first_author_stop(std::string_view head) {
  for (const base::Match& m : author_title_stop().find_all(head)) {
    const bool inside_token = m.start() > 0 && m.end() < head.size() &&
                              is_ascii_alnum(head[m.start() - 1]) && is_ascii_alnum(head[m.end()]);
    if (!inside_token) return m;
  }
  return std::nullopt;
}

// White space runs as one blank, trimmed.
std::string squash_space(std::string_view s) { return base::join(base::split_ws(s), " "); }

}  // namespace

std::string clean(std::string_view text) {
  const std::string squashed = squash_space(text);
  const std::string stops = stray_full_stops().sub("\\1", squashed);
  return std::string(base::strip(space_before_comma_or_stop().sub("\\1", stops)));
}

std::string clean_author(std::string_view author) {
  std::string s = clean(author);
  s = space_before_separator().sub("\\1", s);
  s = space_after_separator().sub("\\1 ", s);
  return std::string(base::strip(s));
}

ParsedRef parse_ref(std::string_view raw) {
  const std::string text = squash_space(raw);
  ParsedRef out;
  RefFields& f = out.fields;
  double conf = START_CONF;

  std::string_view head = text;
  std::string_view tail;
  const std::optional<base::Match> mark = type_mark().search(text);
  if (mark) {
    f.type = mark->str(1);
    f.joiner = mark->str(2);
    conf += STEP;
    head = base::strip(std::string_view(text).substr(0, mark->start()));
    tail = base::strip(std::string_view(text).substr(mark->end()));
  }

  if (const std::optional<base::Match> y = year().search(mark ? tail : std::string_view(text))) {
    f.year = y->str();
    conf += STEP;
  }

  if (!head.empty()) {
    if (const std::optional<base::Match> stop = first_author_stop(head)) {
      const std::string_view a = base::strip(head.substr(0, stop->start()));
      const std::string_view t = base::strip(head.substr(stop->end()));
      if (!a.empty() && !t.empty()) {
        f.author = clean_author(a);
        f.title = std::string(base::rstrip_chars(t, U". 。"));
        conf += STEP;
      }
    } else {
      f.title = clean(head);
    }
  }

  if (!tail.empty()) f.source = clean(tail);

  if (!f.author.empty() && !f.title.empty() && !f.type.empty()) {
    conf = std::min(conf + FULL_BONUS, 1.0);
  } else if (!f.title.empty() && !f.type.empty()) {
    conf = std::min(conf + TITLE_BONUS, 1.0);
  }
  out.conf = base::round_half_even(conf, 2);
  return out;
}

}  // namespace dvn::ref_reformat
