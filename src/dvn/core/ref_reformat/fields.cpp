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

const Regex& type_mark() {
  static const Regex re(R"(\[((?:J|M|C|D|N|R|S|P|G|Z|K|EB)(?:/[A-Z]{1,3})*)\][ ]*(//)?)");
  return re;
}

// A year 19xx or 20xx, also typed in full-width digits (\d takes any
// script), so that such an entry is not told that it lacks its year.
const Regex& year() {
  static const Regex re(R"((?:[1１][9９]|[2２][0０])\d{2})");
  return re;
}

const Regex& author_title_stop() {
  static const Regex re(R"([.。](?=\s*[^a-z\s.。]))");
  return re;
}

// White space runs as one blank, trimmed.
std::string squash_space(std::string_view s) { return base::join(base::split_ws(s), " "); }

}  // namespace

std::string clean(std::string_view text) {
  const std::string squashed = squash_space(text);
  return std::string(base::strip(stray_full_stops().sub("\\1", squashed)));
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
    if (const std::optional<base::Match> stop = author_title_stop().search(head)) {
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
