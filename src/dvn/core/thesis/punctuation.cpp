#include "dvn/core/thesis/punctuation.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/style_kinds.hpp"

namespace dvn::thesis {

namespace xml_fast = docxutils::xml_fast;
using docxutils::set_text;
using docxutils::text_of;
using docxutils::Walk;
using docxutils::walk_pruned;

namespace {

constexpr bool is_cjk_cp(char32_t cp) noexcept { return cp >= 0x3400 && cp <= 0x9FFF; }

// The kinds of replacement by their index in PUNCT_LABELS.
enum Kind : std::uint8_t { kComma, kSemicolon, kColon, kQuestion, kExclaim, kParenthesis };

// The full-width form and the kind of a mark that changes after a CJK
// character; full 0 for every other character.
struct AfterCjk {
  char32_t full;
  Kind kind;
};

constexpr AfterCjk after_cjk(char32_t cp) noexcept {
  switch (cp) {
    case U',':
      return {U'，', kComma};
    case U';':
      return {U'；', kSemicolon};
    case U':':
      return {U'：', kColon};
    case U'?':
      return {U'？', kQuestion};
    case U'!':
      return {U'！', kExclaim};
    default:
      return {0, kComma};
  }
}

}  // namespace

bool is_cjk(std::string_view ch) noexcept {
  if (ch.empty()) return false;
  std::size_t pos = 0;
  return is_cjk_cp(base::decode_utf8(ch, pos));
}

namespace {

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

// The marks that the rules change, all of them below 0x40, as bits of a
// mask indexed by the byte.
constexpr std::uint64_t kChangingMarks = (std::uint64_t{1} << ',') | (std::uint64_t{1} << ';') |
                                         (std::uint64_t{1} << ':') | (std::uint64_t{1} << '?') |
                                         (std::uint64_t{1} << '!') | (std::uint64_t{1} << '(') |
                                         (std::uint64_t{1} << ')');

constexpr bool is_changing_mark(unsigned char c) noexcept {
  return c < 64 && ((kChangingMarks >> c) & 1U) != 0;
}

// The changing marks of `pieces` read as one text, in order, into `marks`.
// The bytes are read one by one: an ideograph is a three-byte sequence,
// and no byte of a longer or ill-formed sequence is ASCII or the lead byte
// of an ideograph, so every other byte only ends a run of ideographs.
void marks_of(const std::vector<std::string_view>& pieces, std::vector<PunctMark>& marks) {
  marks.clear();
  std::size_t cjk = 0;
  bool prev_cjk = false;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const std::string_view s = pieces[k];
    for (std::size_t i = 0; i < s.size();) {
      const auto b = static_cast<unsigned char>(s[i]);
      if (b < 0x80) {
        if (is_changing_mark(b)) {
          marks.push_back({k, i, cjk, static_cast<char>(b), prev_cjk, false});
        }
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
}

// Replacements by kind, with the kinds in the order of their first
// replacement: what PunctCounts holds, counted without a lookup per mark.
struct Tally {
  std::array<std::int64_t, PUNCT_LABELS.size()> n{};
  std::array<Kind, PUNCT_LABELS.size()> order{};
  std::size_t kinds = 0;

  void add(Kind kind) noexcept {
    if (n[kind]++ == 0) order[kinds++] = kind;
  }
  PunctCounts counts() const {
    PunctCounts out;
    for (std::size_t i = 0; i < kinds; ++i) out.add(PUNCT_LABELS[order[i]].first, n[order[i]]);
    return out;
  }
};

// The replacements among `marks` into `edits`, in the order of the
// positions, counted in `tally`; `open` is working storage. Marks the
// brackets of qualifying pairs in `marks`.
void replacements(std::vector<PunctMark>& marks, std::vector<std::size_t>& open,
                  std::vector<PunctEdit>& edits, Tally& tally) {
  // Bracket pairs, matched innermost first; a pair qualifies when the text
  // strictly between its brackets holds a CJK character.
  open.clear();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i].c == '(') {
      open.push_back(i);
    } else if (marks[i].c == ')' && !open.empty()) {
      const std::size_t o = open.back();
      open.pop_back();
      if (marks[i].cjk_before > marks[o].cjk_before) marks[o].paired = marks[i].paired = true;
    }
  }

  edits.clear();
  for (const PunctMark& m : marks) {
    if (m.paired) {
      edits.push_back({m.piece, m.offset, m.c == '(' ? U'（' : U'）'});
      tally.add(kParenthesis);
      continue;
    }
    const AfterCjk rule = after_cjk(static_cast<unsigned char>(m.c));
    if (rule.full != 0 && m.after_cjk) {
      edits.push_back({m.piece, m.offset, rule.full});
      tally.add(rule.kind);
    }
  }
}

// `text` (piece `piece`) with the replacements of `all` that fall in it,
// from `next` on, into `out`; advances `next` past them.
void rebuilt(std::string_view text, std::size_t piece, const std::vector<PunctEdit>& all,
             std::size_t& next, std::string& out) {
  out.clear();
  out.reserve(text.size() + 8);
  std::size_t from = 0;
  for (; next < all.size() && all[next].piece == piece; ++next) {
    out.append(text.substr(from, all[next].offset - from));
    base::append_utf8(out, all[next].full);
    from = all[next].offset + 1;  // every mark is one ASCII byte
  }
  out.append(text.substr(from));
}

// The replacements of one text on its own, with their working storage.
struct TextEdits {
  std::vector<PunctMark> marks;
  std::vector<std::size_t> open;
  std::vector<PunctEdit> edits;
  Tally tally;
};

void edits_of(std::string_view text, TextEdits& out) {
  const std::vector<std::string_view> pieces{text};
  marks_of(pieces, out.marks);
  replacements(out.marks, out.open, out.edits, out.tally);
}

}  // namespace

std::pair<std::string, PunctCounts> replace_punct_in_text(std::string_view text) {
  TextEdits e;
  edits_of(text, e);
  if (e.edits.empty()) return {std::string(text), PunctCounts()};
  std::size_t next = 0;
  std::string out;
  rebuilt(text, 0, e.edits, next, out);
  return {std::move(out), e.tally.counts()};
}

std::vector<std::size_t> converted_marks(std::string_view text) {
  TextEdits e;
  edits_of(text, e);
  std::vector<std::size_t> out;
  out.reserve(e.edits.size());
  for (const PunctEdit& edit : e.edits) out.push_back(edit.offset);
  return out;
}

bool converts_punctuation(std::string_view text, std::string_view style_id, bool toc_field,
                          const docxutils::StyleMap& styles, const StyleIds& heading_sids) {
  const std::string_view t = base::strip(text);
  return !t.empty() && !is_structural_title(t) && !detect_heading(t).level &&
         !is_toc_paragraph(text, style_id, toc_field, styles, heading_sids);
}

bool has_changing_mark(std::string_view text) noexcept {
  for (const char c : text) {
    if (is_changing_mark(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

void read_paragraph_text(pugi::xml_node p, ParagraphText& out) {
  out.nodes.clear();
  out.pieces.clear();
  out.text.clear();
  out.field_codes.clear();
  out.properties = pugi::xml_node();
  // Names compared as bytes: the w namespace always has the prefix "w".
  walk_pruned(p, [&](pugi::xml_node el) {
    const char* name = el.name();
    if (xml_fast::is_w_name(name, "t")) {
      const std::string_view text = text_of(el);
      out.nodes.push_back(el);
      out.pieces.push_back(text);
      out.text += text;
    } else if (xml_fast::is_w_name(name, "rPr")) {
      return Walk::over;
    } else if (xml_fast::is_w_name(name, "pPr")) {
      if (!out.properties && el.parent() == p) out.properties = el;
      return Walk::over;
    } else if (xml_fast::is_w_name(name, "instrText")) {
      out.field_codes.push_back(text_of(el));
    }
    return Walk::into;
  });
}

PunctCounts replace_punct(ParagraphText& read) {
  // The paragraph's text is judged as one, as it reads: Word and
  // LibreOffice start a new run where the script changes, so a comma after
  // Chinese text often opens a text node of its own.
  marks_of(read.pieces, read.marks);
  if (read.marks.empty()) return {};
  Tally tally;
  replacements(read.marks, read.open, read.edits, tally);
  const std::vector<PunctEdit>& changes = read.edits;
  if (changes.empty()) return {};
  // Each node's new text is made from its old one before it is set; the
  // texts of the other nodes are not touched by that.
  std::string& after = read.text_after;
  after.clear();
  after.reserve(read.text.size() + 2 * changes.size());
  std::size_t next = 0;
  for (std::size_t k = 0; k < read.pieces.size(); ++k) {
    if (next == changes.size() || changes[next].piece != k) {
      after += read.pieces[k];
      continue;
    }
    rebuilt(read.pieces[k], k, changes, next, read.piece_after);
    after += read.piece_after;
    set_text(read.nodes[k], read.piece_after);
  }
  read.text.swap(after);
  return tally.counts();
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
  // The counts hold a few kinds at most: each label's kind is looked for
  // among their items.
  std::string out;
  for (const auto& [key, label] : PUNCT_LABELS) {
    const PunctCounts::Item* hit = nullptr;
    for (const PunctCounts::Item& item : counts) {
      if (item.first == key) {
        hit = &item;
        break;
      }
    }
    if (hit == nullptr) continue;
    if (out.empty()) {
      out.reserve(96);
    } else {
      out += "；";
    }
    out += label;
    out += " ×";
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, hit->second);
    out.append(digits, end);
  }
  return out;
}

}  // namespace dvn::thesis
