#include "dvn/core/ref_reformat/reformat.hpp"

#include <cstddef>
#include <utility>
#include <vector>

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/ref_reformat/fields.hpp"

namespace dvn::ref_reformat {
namespace {

using base::Regex;

// Web addresses and DOIs run over printable ASCII; their inner full stops
// are part of them.
const Regex& address() {
  static const Regex re(R"((?:https?://|www\.)[!-~]+|(?<![0-9])10\.[0-9]{4,9}/[!-~]+)",
                        {.ignore_case = true});
  return re;
}

// A full stop directly followed by an ASCII letter or digit, but not one
// inside a token: after a Latin letter or digit (Node.js, U.S.A, v1.2,
// 2.5) it stays as it is.
const Regex& full_stop_before_word() {
  static const Regex re(R"((?<![A-Za-z0-9])[.。](?=[A-Za-z0-9]))");
  return re;
}

// The typed number mark of an entry; none for one that its list numbering
// labels.
std::string mark(const RefEntry& e) { return e.label.empty() ? "[" + e.num + "] " : ""; }

}  // namespace

std::string fallback_normalize(std::string_view raw) {
  const std::string s = clean(raw);
  std::vector<std::pair<std::size_t, std::size_t>> kept;
  for (const base::Match& m : address().find_all(s)) kept.emplace_back(m.start(), m.end());
  const auto inside_address = [&](std::size_t pos) {
    for (const auto& [begin, end] : kept) {
      if (pos >= begin && pos < end) return true;
    }
    return false;
  };
  const std::string spaced = full_stop_before_word().sub_fn(
      [&](const base::Match& m) {
        std::string stop(m.str());
        if (!inside_address(m.start())) stop += ' ';
        return stop;
      },
      s);
  return std::string(base::strip(spaced));
}

std::vector<RefResult> reformat(const std::vector<RefEntry>& refs) {
  std::vector<RefResult> out;
  out.reserve(refs.size());
  for (const RefEntry& e : refs) {
    const ParsedRef parsed = parse_ref(e.raw);
    const RefFields& f = parsed.fields;
    const std::string_view joiner = base::strip(f.joiner);
    RefResult r{e.num, e.raw, mark(e), parsed.conf, std::nullopt, e.label};
    if (!f.author.empty() && !f.type.empty()) {
      const std::string_view src = base::strip_chars(base::strip(f.source), U". 。");
      r.new_text += f.author + ". " + f.title + "[" + f.type + "]";
      r.new_text += joiner;
      if (!src.empty()) {
        if (joiner.empty()) r.new_text += ". ";
        r.new_text += src;
      }
      r.new_text += ".";
      if (f.year.empty()) r.warn = std::string(WARN_NO_YEAR);
    } else {
      r.new_text += fallback_normalize(e.raw);
      r.warn = std::string(WARN_UNCERTAIN);
    }
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace dvn::ref_reformat
