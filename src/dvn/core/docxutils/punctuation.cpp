#include "dvn/core/docxutils/punctuation.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {
namespace {

constexpr bool is_cjk_cp(char32_t cp) noexcept { return cp >= 0x3400 && cp <= 0x9FFF; }

// The full-width form and the counts key of a mark that changes after a CJK
// character; nullptr key for every other character.
struct AfterCjk {
  char32_t full;
  const char* key;
};

constexpr AfterCjk after_cjk(char32_t cp) noexcept {
  switch (cp) {
    case U',':
      return {U'，', "comma"};
    case U';':
      return {U'；', "semicolon"};
    case U':':
      return {U'：', "colon"};
    case U'?':
      return {U'？', "question"};
    case U'!':
      return {U'！', "exclaim"};
    default:
      return {0, nullptr};
  }
}

}  // namespace

bool is_cjk(std::string_view ch) noexcept {
  if (ch.empty()) return false;
  std::size_t pos = 0;
  return is_cjk_cp(base::decode_utf8(ch, pos));
}

namespace {

// A changing ASCII mark of a text, with what the rules need to know of the
// text before it: whether the character right before it is a CJK ideograph
// and how many CJK ideographs precede it.
struct Mark {
  std::size_t piece;   // index of the piece (text node) that holds it
  std::size_t offset;  // byte offset within that piece
  std::size_t cjk_before;
  char c;
  bool after_cjk;
};

// Whether the bytes of `s` at `i` encode a CJK ideograph (U+3400..U+9FFF):
// E3 90..BF xx or E4..E9 80..BF xx, every one a well-formed sequence.
bool cjk_at(std::string_view s, std::size_t i) noexcept {
  if (i + 2 >= s.size()) return false;
  const auto lead = static_cast<unsigned char>(s[i]);
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  const auto b2 = static_cast<unsigned char>(s[i + 2]);
  if (lead < 0xE3 || lead > 0xE9 || b1 < 0x80 || b1 > 0xBF || b2 < 0x80 || b2 > 0xBF) return false;
  return lead != 0xE3 || b1 >= 0x90;
}

constexpr bool is_changing_mark(unsigned char c) noexcept {
  return c == ',' || c == ';' || c == ':' || c == '?' || c == '!' || c == '(' || c == ')';
}

// The ASCII marks that the rules change; a text without any stays as it is.
constexpr std::string_view kChangingMarks = ",;:?!()";

// The changing marks of `pieces` read as one text, in order. The bytes are
// read one by one: an ideograph is a three-byte sequence, and no byte of a
// longer or ill-formed sequence is ASCII or the lead byte of an ideograph,
// so every other byte only ends a run of ideographs.
std::vector<Mark> marks_of(const std::vector<std::string_view>& pieces) {
  std::vector<Mark> marks;
  std::size_t cjk = 0;
  bool prev_cjk = false;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const std::string_view s = pieces[k];
    for (std::size_t i = 0; i < s.size();) {
      const auto b = static_cast<unsigned char>(s[i]);
      if (b < 0x80) {
        if (is_changing_mark(b)) marks.push_back({k, i, cjk, static_cast<char>(b), prev_cjk});
        prev_cjk = false;
        ++i;
      } else if (cjk_at(s, i)) {
        ++cjk;
        prev_cjk = true;
        i += 3;
      } else {
        prev_cjk = false;
        ++i;
      }
    }
  }
  return marks;
}

// A mark that changes: where, and into what.
struct Replacement {
  std::size_t piece;
  std::size_t offset;
  char32_t full;
};

// The replacements among `marks`, in the order of the positions, with the
// counts in that order.
std::vector<Replacement> replacements(const std::vector<Mark>& marks, PunctCounts& counts) {
  // Bracket pairs, matched innermost first; a pair qualifies when the text
  // strictly between its brackets holds a CJK character.
  std::vector<bool> in_pair(marks.size(), false);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i].c == '(') {
      open.push_back(i);
    } else if (marks[i].c == ')' && !open.empty()) {
      const std::size_t o = open.back();
      open.pop_back();
      if (marks[i].cjk_before > marks[o].cjk_before) in_pair[o] = in_pair[i] = true;
    }
  }

  std::vector<Replacement> out;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const Mark& m = marks[i];
    if (in_pair[i]) {
      out.push_back({m.piece, m.offset, m.c == '(' ? U'（' : U'）'});
      counts.add("parenthesis");
      continue;
    }
    const AfterCjk rule = after_cjk(static_cast<unsigned char>(m.c));
    if (rule.key && m.after_cjk) {
      out.push_back({m.piece, m.offset, rule.full});
      counts.add(rule.key);
    }
  }
  return out;
}

// `text` (piece `piece`) with the replacements of `all` that fall in it,
// from `*next` on; advances `*next` past them.
std::string rebuilt(std::string_view text, std::size_t piece, const std::vector<Replacement>& all,
                    std::size_t& next) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t from = 0;
  for (; next < all.size() && all[next].piece == piece; ++next) {
    out.append(text.substr(from, all[next].offset - from));
    base::append_utf8(out, all[next].full);
    from = all[next].offset + 1;  // every mark is one ASCII byte
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace

std::pair<std::string, PunctCounts> replace_punct_in_text(std::string_view text) {
  PunctCounts counts;
  const std::vector<std::string_view> pieces{text};
  const std::vector<Replacement> changes = replacements(marks_of(pieces), counts);
  if (changes.empty()) return {std::string(text), counts};
  std::size_t next = 0;
  return {rebuilt(text, 0, changes, next), counts};
}

void read_paragraph_text(pugi::xml_node p, ParagraphText& out) {
  out.nodes.clear();
  out.pieces.clear();
  out.text.clear();
  // "w:t" compared as bytes: the w namespace always has the prefix "w".
  walk_elements(p, [&](pugi::xml_node el) {
    if (!xml_fast::is_w_name(el.name(), "t")) return true;
    const std::string_view text = text_of(el);
    out.nodes.push_back(el);
    out.pieces.push_back(text);
    out.text += text;
    return true;
  });
}

PunctCounts replace_punct(ParagraphText& read) {
  // The paragraph's text is judged as one, as it reads: Word and
  // LibreOffice start a new run where the script changes, so a comma after
  // Chinese text often opens a text node of its own.
  if (read.text.find_first_of(kChangingMarks) == std::string::npos) return {};
  PunctCounts total;
  const std::vector<Replacement> changes = replacements(marks_of(read.pieces), total);
  if (changes.empty()) return total;
  // Each node's new text is made from its old one before it is set; the
  // texts of the other nodes are not touched by that.
  std::string after;
  after.reserve(read.text.size() + 2 * changes.size());
  std::size_t next = 0;
  for (std::size_t k = 0; k < read.pieces.size(); ++k) {
    if (next == changes.size() || changes[next].piece != k) {
      after += read.pieces[k];
      continue;
    }
    const std::string text = rebuilt(read.pieces[k], k, changes, next);
    after += text;
    set_text(read.nodes[k], text);
  }
  read.text = std::move(after);
  return total;
}

PunctCounts replace_punct_in_paragraph(pugi::xml_node p) {
  ParagraphText read;
  read_paragraph_text(p, read);
  return replace_punct(read);
}

std::int64_t punct_total(const PunctCounts& counts) noexcept {
  std::int64_t sum = 0;
  for (const auto& entry : counts) sum += entry.second;
  return sum;
}

std::string punct_counts_summary(const PunctCounts& counts) {
  std::string out;
  for (const auto& [key, label] : PUNCT_LABELS) {
    if (!counts.contains(key)) continue;
    if (!out.empty()) out += "；";
    out += label;
    out += " ×";
    out += std::to_string(counts.count(key));
  }
  return out;
}

}  // namespace dvn::docxutils
