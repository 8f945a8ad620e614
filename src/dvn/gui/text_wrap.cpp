#include "dvn/gui/text_wrap.hpp"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/gui/button_width.hpp"

namespace dvn::gui {
namespace {

// Closing punctuation, which never begins a line.
constexpr std::u32string_view NO_BREAK_BEFORE = U"。，、；：？！）」』”’》〉】〕…·.,;:?!)]}%";
// Opening punctuation, which never ends a line.
constexpr std::u32string_view NO_BREAK_AFTER = U"（「『“‘《〈【〔([{";

bool is_path_separator(char32_t cp) noexcept { return cp == U'/' || cp == U'\\'; }

struct Piece {
  char32_t cp;
  std::string bytes;
};

// Whether a line may break between `a` and `b` of one line of text, where
// `in_path` tells that both lie in a run without blanks that holds a path
// separator.
bool may_break(char32_t a, char32_t b, bool in_path) noexcept {
  if (base::is_space(b)) return false;  // the blank goes with the line it ends
  if (NO_BREAK_BEFORE.find(b) != std::u32string_view::npos) return false;
  if (NO_BREAK_AFTER.find(a) != std::u32string_view::npos) return false;
  if (in_path) return is_path_separator(a);
  if (base::is_space(a)) return true;
  return is_east_asian_wide(a) && is_east_asian_wide(b);
}

// The pieces of one line, each as long as nothing may break inside it.
std::vector<std::string> unbreakable_pieces(std::string_view line) {
  std::vector<Piece> cps;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t start = pos;
    const char32_t cp = base::decode_utf8(line, pos);
    cps.push_back({cp, std::string(line.substr(start, pos - start))});
  }
  // Runs without blanks that hold a path separator.
  std::vector<bool> in_path(cps.size(), false);
  for (std::size_t i = 0; i < cps.size();) {
    std::size_t j = i;
    bool path = false;
    for (; j < cps.size() && !base::is_space(cps[j].cp); ++j) {
      if (is_path_separator(cps[j].cp)) path = true;
    }
    for (std::size_t k = i; k < j; ++k) in_path[k] = path;
    i = j == i ? i + 1 : j;
  }
  // A blank between a Chinese and a Latin word joins them.
  const auto blank_joins = [&](std::size_t i) {
    std::size_t before = i;
    while (before > 0 && base::is_space(cps[before - 1].cp)) --before;
    std::size_t after = i;
    while (after < cps.size() && base::is_space(cps[after].cp)) ++after;
    if (before == 0 || after >= cps.size()) return false;
    return is_east_asian_wide(cps[before - 1].cp) != is_east_asian_wide(cps[after].cp);
  };
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (i > 0) {
      const char32_t a = cps[i - 1].cp;
      const char32_t b = cps[i].cp;
      bool can = may_break(a, b, in_path[i - 1] && in_path[i]);
      if (can && base::is_space(a) && blank_joins(i)) can = false;
      if (can) {
        pieces.push_back(std::move(piece));
        piece.clear();
      }
    }
    piece += cps[i].bytes;
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Appends the lines of one line of text to `out`.
void wrap_one(std::string_view line, const std::function<int(std::string_view)>& width_of,
              int max_width, std::string& out) {
  std::string current;
  const auto emit = [&] {
    out += trim_right(current);
    out += '\n';
    current.clear();
  };
  for (std::string& piece : unbreakable_pieces(line)) {
    if (!current.empty() && width_of(trim_right(current + piece)) > max_width) emit();
    if (current.empty()) {
      // A piece too wide for a line of its own is broken by its characters.
      if (width_of(trim_right(piece)) > max_width) {
        for (std::size_t pos = 0; pos < piece.size();) {
          const std::size_t start = pos;
          base::decode_utf8(piece, pos);
          const std::string_view ch(piece.data() + start, pos - start);
          if (!current.empty() && width_of(current + std::string(ch)) > max_width) emit();
          current += ch;
        }
        continue;
      }
    }
    current += piece;
  }
  out += trim_right(current);
}

// The texts shown with their lines broken, the latest last, with what was
// written.
std::deque<std::pair<std::string, std::string>>& shown_texts() {
  static std::deque<std::pair<std::string, std::string>> texts;
  return texts;
}
constexpr std::size_t SHOWN_KEPT = 64;

std::string remember_shown(std::string shown, std::string_view written) {
  auto& texts = shown_texts();
  const auto same = [&](const std::pair<std::string, std::string>& t) {
    return t.first == shown && t.second == written;
  };
  if (shown != written && std::none_of(texts.begin(), texts.end(), same)) {
    texts.emplace_back(shown, std::string(written));
    if (texts.size() > SHOWN_KEPT) texts.pop_front();
  }
  return shown;
}

}  // namespace

std::string as_written(std::string_view shown) {
  const auto& texts = shown_texts();
  for (auto it = texts.rbegin(); it != texts.rend(); ++it)
    if (it->first == shown) return it->second;
  return std::string(shown);
}

std::string wrap_lines(std::string_view text, const std::function<int(std::string_view)>& width_of,
                       int max_width) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    wrap_one(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start),
             width_of, max_width, out);
    if (nl == std::string_view::npos) break;
    out += '\n';
    start = nl + 1;
  }
  return out;
}

int widest_piece(std::string_view text, const std::function<int(std::string_view)>& width_of) {
  int widest = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    for (const std::string& piece : unbreakable_pieces(line))
      widest = std::max(widest, width_of(trim_right(piece)));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return widest;
}

std::function<int(std::string_view)> font_measure(tk::Interp& interp, std::string_view font) {
  return [&interp, font = std::string(font)](std::string_view s) {
    return std::stoi(interp.call({"font", "measure", font, s}).text());
  };
}

std::string wrap_for_font(tk::Interp& interp, std::string_view text, std::string_view font,
                          int max_width) {
  return remember_shown(wrap_lines(text, font_measure(interp, font), max_width), text);
}

std::string message_box_text(tk::Interp& interp, std::string_view message) {
  if (interp.call({"tk", "windowingsystem"}).text() != "x11") return std::string(message);
  // A pixel short of the box's own width, so that it never breaks a line
  // again.
  const int width = std::stoi(interp.call({"winfo", "pixels", ".", "3i"}).text()) - 1;
  return wrap_for_font(interp, message, "TkCaptionFont", width);
}

}  // namespace dvn::gui
