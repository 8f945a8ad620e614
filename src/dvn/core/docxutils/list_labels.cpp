/*
 * Turns the numbering markup of a Word document into the label shown before each paragraph.
 * StyleIndex and NumberingIndex map ids in the styles and numbering parts to their elements;
 * Counting uses both to find a paragraph's list and level, advances the counters of that list's
 * definition, then fills in the level's pattern through format_list_number. ListLabels runs one
 * Counting over the paragraphs and keeps the results for lookup by position or node. Paragraphs
 * have to arrive in document order, because a label depends on the counters that earlier ones left
 * behind.
 */
#include "dvn/core/docxutils/list_labels.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "dvn/base/pynum.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {

namespace {

// Levels are indexed from 0 as in w:ilvl, so valid indexes are 0 to 8, while the placeholders %1
// to %9 count from 1. The arrays and bitsets below have this size, so a level must be
// range-checked before it indexes one.
constexpr std::size_t LEVELS = 9;
// A counter past this is no list a reader counts: the document is taken
// for damaged rather than its labels computed.
constexpr std::int64_t MAX_COUNTER = 1000000;

using ByName = std::map<std::string, pugi::xml_node, std::less<>>;

std::optional<std::string_view> val_of(pugi::xml_node el) noexcept { return attr(el, WR + "val"); }

std::optional<std::int64_t> int_val(pugi::xml_node el) {
  const std::optional<std::string_view> v = val_of(el);
  if (!v) return std::nullopt;
  return base::py_int(*v);
}

constexpr std::array<std::string_view, 10> CJK_DIGITS = {"〇", "一", "二", "三", "四",
                                                         "五", "六", "七", "八", "九"};
constexpr std::array<std::string_view, 10> HEAVENLY_STEMS = {"甲", "乙", "丙", "丁", "戊",
                                                             "己", "庚", "辛", "壬", "癸"};

// 一 to 九十九, as Word counts in Chinese and Japanese: 十, 十一, 二十一.
std::optional<std::string> cjk_counting(std::int64_t n) {
  // A single ten is written without a digit before it, hence the separate tests for tens > 1 and
  // tens > 0: 11 gives 十一, 20 gives 二十 and 21 gives 二十一.
  if (n < 1 || n > 99) return std::nullopt;
  const auto tens = static_cast<std::size_t>(n / 10);
  const auto units = static_cast<std::size_t>(n % 10);
  std::string out;
  if (tens > 1) out += CJK_DIGITS[tens];
  if (tens > 0) out += "十";
  if (units > 0) out += CJK_DIGITS[units];
  return out;
}

std::optional<std::string> roman(std::int64_t n, bool upper) {
  if (n < 1 || n > 3999) return std::nullopt;
  struct Step {
    std::int64_t value;
    std::string_view lower;
  };
  // The subtractive pairs stand in the table as steps of their own, so taking the largest step
  // that fits is enough: 1994 goes m, cm, xc, iv. The values must stay in descending order for
  // that to work.
  static constexpr std::array<Step, 13> steps = {{{1000, "m"},
                                                  {900, "cm"},
                                                  {500, "d"},
                                                  {400, "cd"},
                                                  {100, "c"},
                                                  {90, "xc"},
                                                  {50, "l"},
                                                  {40, "xl"},
                                                  {10, "x"},
                                                  {9, "ix"},
                                                  {5, "v"},
                                                  {4, "iv"},
                                                  {1, "i"}}};
  std::string out;
  for (const Step& s : steps) {
    for (; n >= s.value; n -= s.value) out += s.lower;
  }
  if (upper) {
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return static_cast<char>(c - 'a' + 'A'); });
  }
  return out;
}

// a to z, then aa to zz, aaa ...: Word repeats the letter.
std::optional<std::string> letters(std::int64_t n, bool upper) {
  if (n < 1) return std::nullopt;
  // Both formulas shift n to count from 0, so that 26 stays a single letter: 26 gives 25 / 26 + 1
  // = 1 time z, 27 gives 2 times a, 28 gives 2 times b. The text grows by one letter for every 26
  // numbers.
  const auto times = static_cast<std::size_t>((n - 1) / 26 + 1);
  const char letter = static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26);
  return std::string(times, letter);
}

std::optional<std::string> enclosed(std::int64_t n, char32_t one) {
  if (n < 1 || n > 20) return std::nullopt;
  std::string out;
  // Relies on the twenty enclosed numbers being consecutive code points from the one for 1: with ①
  // as the base, n = 3 adds 2 and gives ③. Past 20 the sum would land on unrelated characters,
  // hence the range check.
  base::append_utf8(out, one + static_cast<char32_t>(n - 1));
  return out;
}

std::string full_width(std::int64_t n) {
  std::string out;
  for (char c : std::to_string(n)) {
    if (c == '-') {
      base::append_utf8(out, U'－');
    } else {
      base::append_utf8(out, U'０' + static_cast<char32_t>(c - '0'));
    }
  }
  return out;
}

bool is_symbol_font(std::string_view font) noexcept {
  return font == "Symbol" || font.starts_with("Wingdings") || font.starts_with("Webdings");
}

// The styles part by id, read for the numbering that the styles carry.
class StyleIndex {
 public:
  // A repeated id overwrites the node in the slot it already has, so the last definition wins
  // while by_id_ and nodes_ keep agreeing on positions. The two searches are sized afterwards,
  // when the number of distinct styles is known.
  explicit StyleIndex(pugi::xml_node root) {
    for (pugi::xml_node s : children(root, WR + "style")) {
      if (const std::optional<std::string_view> id = attr(s, WR + "styleId")) {
        const auto [at, added] = by_id_.try_emplace(std::string(*id), nodes_.size());
        if (added) {
          nodes_.push_back(s);
        } else {
          nodes_[at->second] = s;
        }
      }
    }
    list_search_ = ChainSearch(nodes_.size());
    level_search_ = ChainSearch(nodes_.size());
  }

  pugi::xml_node find(std::string_view id) const {
    const auto it = by_id_.find(id);
    return it == by_id_.end() ? pugi::xml_node() : nodes_[it->second];
  }

  // The numbering of the chain of the style `id`: its list and its level,
  // each from the first style along the chain that states it. Each style's
  // answers are kept, so that a paragraph costs its style, not its chain.
  StyleNumbering numbering(std::string_view id) const {
    const auto it = by_id_.find(id);
    if (it == by_id_.end()) return {};
    const auto start = static_cast<std::int32_t>(it->second);
    const auto base = [this](std::int32_t i) { return base_of(i); };
    StyleNumbering out;
    // List and level are searched for separately, so they may come from different styles: a style
    // that states only w:ilvl 1, based on one that states only w:numId 5, gives list 5 at level 1.
    // A w:numId of 0 also counts as stated and so hides the list of a base style.
    const std::int32_t with_list = list_search_.first(start, base, [this](std::int32_t i) {
      return val_of(child(num_pr(i), WR + "numId")).has_value();
    });
    if (with_list != ChainSearch::NONE) {
      // The predicate accepted this style only because its w:numId has a value, so the dereference
      // always finds one.
      out.num_id = std::string(*val_of(child(num_pr(with_list), WR + "numId")));
    }
    const std::int32_t with_level = level_search_.first(start, base, [this](std::int32_t i) {
      return int_val(child(num_pr(i), WR + "ilvl")).has_value();
    });
    if (with_level != ChainSearch::NONE) out.ilvl = int_val(child(num_pr(with_level), WR + "ilvl"));
    return out;
  }

  // The numbering of the chain that begins with the style element `s`.
  StyleNumbering numbering(pugi::xml_node s) const {
    // Walks the elements directly instead of starting from an id, because find would return the
    // last definition of a repeated id and not necessarily the element asked about. Only the base
    // styles are then looked up by id.
    StyleNumbering out;
    std::set<std::string, std::less<>> seen;
    std::string_view id = attr(s, WR + "styleId").value_or("");
    std::size_t links = 0;
    while (s && !(out.num_id && out.ilvl)) {
      seen.emplace(id);
      const pugi::xml_node num_pr = child(child(s, WR + "pPr"), WR + "numPr");
      if (!out.num_id) {
        if (const std::optional<std::string_view> num_id = val_of(child(num_pr, WR + "numId"))) {
          out.num_id = std::string(*num_id);
        }
      }
      if (!out.ilvl) out.ilvl = int_val(child(num_pr, WR + "ilvl"));
      const std::optional<std::string_view> base = val_of(child(s, WR + "basedOn"));
      // The ids already visited end a w:basedOn loop, which would otherwise run forever when no
      // style in it states both values. A base id that the part lacks makes s null, and the loop
      // condition ends the walk.
      if (!base || seen.contains(*base)) break;
      id = *base;
      s = find(id);
      ++links;
    }
    count_style_links(links);
    return out;
  }

 private:
  pugi::xml_node num_pr(std::int32_t i) const {
    return child(child(nodes_[static_cast<std::size_t>(i)], WR + "pPr"), WR + "numPr");
  }
  // The position of the base of the style at `i`, looked up once.
  std::int32_t base_of(std::int32_t i) const {
    // An empty vector means that the table is not built yet. After the first call it has one entry
    // for each style, with NONE where a style has no base or names an unknown one.
    if (bases_.empty()) {
      bases_.assign(nodes_.size(), ChainSearch::NONE);
      for (std::size_t k = 0; k < nodes_.size(); ++k) {
        const std::optional<std::string_view> base = val_of(child(nodes_[k], WR + "basedOn"));
        if (!base) continue;
        if (const auto at = by_id_.find(*base); at != by_id_.end()) {
          bases_[k] = static_cast<std::int32_t>(at->second);
        }
      }
    }
    return bases_[static_cast<std::size_t>(i)];
  }

  std::map<std::string, std::size_t, std::less<>> by_id_;
  std::vector<pugi::xml_node> nodes_;
  // The const lookups fill these caches, so even read-only use of one index from several threads
  // needs a lock around it.
  mutable std::vector<std::int32_t> bases_;
  mutable ChainSearch list_search_;
  mutable ChainSearch level_search_;
};

// The numbering part by id: the list instances, the definitions, and the
// definitions that numbering styles name.
class NumberingIndex {
 public:
  // emplace leaves an existing entry alone, so here the first definition of a repeated id wins,
  // unlike in StyleIndex, where the last one does.
  explicit NumberingIndex(pugi::xml_node root) {
    for (pugi::xml_node a : children(root, WR + "abstractNum")) {
      if (const std::optional<std::string_view> id = attr(a, WR + "abstractNumId")) {
        abstracts_.emplace(std::string(*id), a);
      }
      if (const std::optional<std::string_view> link = val_of(child(a, WR + "styleLink"))) {
        style_links_.emplace(std::string(*link), a);
      }
    }
    for (pugi::xml_node n : children(root, WR + "num")) {
      if (const std::optional<std::string_view> id = attr(n, WR + "numId")) {
        nums_.emplace(std::string(*id), n);
      }
    }
  }

  pugi::xml_node num(std::string_view id) const { return find(nums_, id); }

  // The definition that the list instance `num` numbers by, following a
  // w:numStyleLink to the list of the numbering style (or to the
  // definition that names the style as its w:styleLink); null when a
  // reference names nothing.
  pugi::xml_node abstract_of(pugi::xml_node num, const StyleIndex& styles) const {
    const pugi::xml_node a = abstract_named(num);
    const std::optional<std::string_view> link = val_of(child(a, WR + "numStyleLink"));
    if (!link) return a;
    const pugi::xml_node style = styles.find(*link);
    const std::optional<std::string_view> linked_num =
        val_of(child(child(child(style, WR + "pPr"), WR + "numPr"), WR + "numId"));
    if (linked_num) {
      const pugi::xml_node linked = abstract_named(this->num(*linked_num));
      // A linked definition counts only when it holds no link itself, so links are followed for a
      // single step and two definitions that point at each other cannot cause a loop. Otherwise
      // the definition that names the style as its w:styleLink is taken.
      if (linked && !child(linked, WR + "numStyleLink")) return linked;
    }
    return find(style_links_, *link);
  }

 private:
  static pugi::xml_node find(const ByName& map, std::string_view id) {
    const auto it = map.find(id);
    return it == map.end() ? pugi::xml_node() : it->second;
  }
  pugi::xml_node abstract_named(pugi::xml_node num) const {
    const std::optional<std::string_view> id = val_of(child(num, WR + "abstractNumId"));
    return id ? find(abstracts_, *id) : pugi::xml_node();
  }

  ByName abstracts_;
  ByName style_links_;
  ByName nums_;
};

bool has_ilvl(pugi::xml_node el, std::int64_t level) {
  const std::optional<std::string_view> v = attr(el, WR + "ilvl");
  return v && base::py_int(*v) == level;
}

// The level `level` of the list instance `num` over the definition
// `abstract`: the instance's own w:lvlOverride/w:lvl, else the
// definition's w:lvl.
pugi::xml_node level_of(pugi::xml_node num, pugi::xml_node abstract, std::int64_t level) {
  for (pugi::xml_node o : children(num, WR + "lvlOverride")) {
    if (!has_ilvl(o, level)) continue;
    // An override that carries just a w:startOverride has no w:lvl. The search then goes on and
    // ends at the definition's level, whose start is replaced separately through start_override.
    if (const pugi::xml_node lvl = child(o, WR + "lvl")) return lvl;
  }
  for (pugi::xml_node lvl : children(abstract, WR + "lvl")) {
    if (has_ilvl(lvl, level)) return lvl;
  }
  return {};
}

// The start that the list instance `num` gives `level` instead of the
// definition's, when it gives one.
pugi::xml_node start_override(pugi::xml_node num, std::int64_t level) {
  for (pugi::xml_node o : children(num, WR + "lvlOverride")) {
    if (!has_ilvl(o, level)) continue;
    if (const pugi::xml_node s = child(o, WR + "startOverride")) return s;
  }
  return {};
}

// The w:numFmt of a level: decimal when it states none; nullopt when its
// format is chosen by markup compatibility (a Word 2010 custom format).
std::optional<std::string> format_of(pugi::xml_node lvl) {
  for (pugi::xml_node c = lvl.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && namespace_uri(c) == MC_NS) return std::nullopt;
  }
  const pugi::xml_node fmt = child(lvl, WR + "numFmt");
  if (!fmt) return "decimal";
  const std::optional<std::string_view> v = val_of(fmt);
  // A w:numFmt without a value is not taken for decimal; only a level without the element gets
  // that default.
  if (!v) return std::nullopt;
  return std::string(*v);
}

std::optional<std::string> suffix_of(pugi::xml_node lvl) {
  const pugi::xml_node suff = child(lvl, WR + "suff");
  if (!suff) return "\t";
  const std::string_view v = val_of(suff).value_or("");
  if (v == "tab") return "\t";
  if (v == "space") return " ";
  if (v == "nothing") return "";
  // An unknown value, or a w:suff without one, makes label give up the whole label. The empty
  // string above is different: it is a known suffix that shows nothing.
  return std::nullopt;
}

// A bullet that shows as itself: one of BULLET_CHARACTERS, in no symbol
// font of the level's run properties.
bool plain_bullet(pugi::xml_node lvl, std::string_view text) {
  if (std::find(BULLET_CHARACTERS.begin(), BULLET_CHARACTERS.end(), text) ==
      BULLET_CHARACTERS.end()) {
    return false;
  }
  const pugi::xml_node fonts = child(child(lvl, WR + "rPr"), WR + "rFonts");
  for (std::string_view slot : {"ascii", "hAnsi", "eastAsia", "cs"}) {
    // One symbol font in any of the four slots is enough to refuse the bullet, whichever slot
    // would apply to the character. A level without w:rFonts passes.
    if (is_symbol_font(attr(fonts, WR + slot).value_or(""))) return false;
  }
  return true;
}

bool below_fallback(pugi::xml_node p) {
  for (pugi::xml_node a = p.parent(); a && a.type() == pugi::node_element; a = a.parent()) {
    if (is_fallback(a)) return true;
  }
  return false;
}

// The counters of one definition.
struct Counters {
  // A level is running once counted, until a higher level restarts it.
  std::array<bool, LEVELS> running{};
  // Means something only while the level is running. A restart clears the flag and leaves the old
  // number here until the next paragraph of the level writes its start over it.
  std::array<std::int64_t, LEVELS> value{};
  // A paragraph of the definition could not be counted: no later label
  // of it is certain.
  bool broken = false;
};

// Holds the numbering state of one pass over a document. count resolves the list and level,
// counted moves the counters and label only reads them, so an instance must see each shown
// paragraph once, in order, and cannot be reused for a second pass.
class Counting {
 public:
  Counting(pugi::xml_node numbering_root, pugi::xml_node styles_root)
      : numbering_(numbering_root),
        styles_(styles_root),
        default_style_(style_map_from(styles_root).default_paragraph_style()) {}

  // The label of `p`, counted; its entry's from_style and list set.
  std::optional<ListLabel> count(pugi::xml_node p, bool& from_style, pugi::xml_node& list) {
    const pugi::xml_node ppr = child(p, WR + "pPr");
    const pugi::xml_node num_pr = child(ppr, WR + "numPr");
    // The view may point into default_style_, which is a member for that reason: it outlives the
    // call.
    const std::string_view style = val_of(child(ppr, WR + "pStyle")).value_or(default_style_);
    const StyleNumbering by_style = styles_.numbering(style);
    // Set before any early return, so it reports what the style carries even when the paragraph
    // switches its own numbering off with a w:numId of 0.
    from_style = by_style.numbered();

    const std::optional<std::string_view> own_id = val_of(child(num_pr, WR + "numId"));
    const std::optional<std::string> num_id = own_id ? std::string(*own_id) : by_style.num_id;
    if (!num_id || base::py_int(*num_id) == 0) return std::nullopt;
    const pugi::xml_node num = numbering_.num(*num_id);
    const pugi::xml_node abstract = numbering_.abstract_of(num, styles_);
    if (!abstract) return std::nullopt;
    // Set before the level is checked, so a paragraph with a level outside 0 to 8 still belongs to
    // the list although it gets no label and leaves the counters alone.
    list = abstract;

    std::optional<std::int64_t> level = int_val(child(num_pr, WR + "ilvl"));
    // The level falls back to the style even when the paragraph names its own list: own w:numId 7
    // without w:ilvl, in a style with w:ilvl 2, is counted at level 2 of list 7.
    if (!level) level = by_style.ilvl;
    const std::int64_t l = level.value_or(0);
    if (l < 0 || l >= static_cast<std::int64_t>(LEVELS)) return std::nullopt;

    Counters& c = counters_[abstract];
    if (c.broken) return std::nullopt;
    const pugi::xml_node lvl = known_level(num, abstract, l);
    if (!counted(c, num, abstract, lvl, l)) {
      c.broken = true;
      return std::nullopt;
    }
    // The counter has already moved by now. A label that cannot be shown, such as a picture
    // bullet, is therefore missing alone, and later paragraphs of the definition keep their right
    // numbers; only a failure in counted marks the definition broken.
    return label(c, num, abstract, lvl, l);
  }

 private:
  // Counts a paragraph of level `l`: false when its number is not known.
  bool counted(Counters& c, pugi::xml_node num, pugi::xml_node abstract, pugi::xml_node lvl,
               std::int64_t l) {
    if (!lvl) return false;
    const auto i = static_cast<std::size_t>(l);
    const pugi::xml_node override_start = start_override(num, l);
    // The override replaces the definition's start for every restart of the level under this
    // instance, not just the first: with a start override of 5 on level 1, the paragraphs count 5,
    // 6, and 5 again after a paragraph of level 0.
    const std::optional<std::int64_t> start =
        int_val(override_start ? override_start : child(lvl, WR + "start"));
    if (!start || *start < 0 || *start > MAX_COUNTER) return false;
    // Counters belong to the definition, but this flag belongs to the instance. With a w:start of
    // 1, let list A have no override and list B override the start with 1: paragraphs in the order
    // A, A, B, B, A get 1, 2, 1, 2, 3. Without the flag, each paragraph of B would be 1.
    std::bitset<LEVELS>& overridden = overridden_[num];
    if (override_start && !overridden[i]) {
      overridden[i] = true;
      c.value[i] = *start;
    } else if (!c.running[i]) {
      c.value[i] = *start;
    } else if (++c.value[i] > MAX_COUNTER) {
      return false;
    }
    c.running[i] = true;
    for (std::size_t k = i + 1; k < LEVELS; ++k) {
      const auto level = static_cast<std::int64_t>(k);
      // Worked for k = 2: without w:lvlRestart the limit is 2, so levels 0 and 1 both restart it.
      // With a value of 1, a paragraph of level 0 restarts it (0 < 1) and one of level 1 does not
      // (1 < 1 fails). With 0 no level does.
      const std::optional<std::int64_t> restart =
          int_val(child(known_level(num, abstract, level), WR + "lvlRestart"));
      // w:lvlRestart counts levels from 1: level k restarts after any
      // level above it unless it names another.
      if (l < restart.value_or(level)) c.running[k] = false;
    }
    return true;
  }

  std::optional<ListLabel> label(const Counters& c, pugi::xml_node num, pugi::xml_node abstract,
                                 pugi::xml_node lvl, std::int64_t l) const {
    if (child(lvl, WR + "lvlPicBulletId")) return std::nullopt;
    const std::optional<std::string_view> pattern = val_of(child(lvl, WR + "lvlText"));
    const std::optional<std::string> format = format_of(lvl);
    std::optional<std::string> suffix = suffix_of(lvl);
    if (!pattern || !format || !suffix) return std::nullopt;
    // A bullet's text is taken as it stands, before the placeholder scan, and has to match a whole
    // entry of BULLET_CHARACTERS.
    if (*format == "bullet") {
      if (!plain_bullet(lvl, *pattern)) return std::nullopt;
      return ListLabel{std::string(*pattern), std::move(*suffix)};
    }
    const bool legal = on_off(child(lvl, WR + "isLgl")).value_or(false);
    std::string text;
    // Scanning byte by byte keeps multi-byte characters such as （ whole, because in UTF-8 the byte
    // of % does not occur inside another character.
    for (std::size_t at = 0; at < pattern->size(); ++at) {
      const char ch = (*pattern)[at];
      if (ch != '%') {
        text += ch;
        continue;
      }
      // There is no escape for a percent sign: one at the end of the pattern, or one followed by
      // anything but 1 to 9, makes the label uncertain.
      if (at + 1 >= pattern->size() || (*pattern)[at + 1] < '1' || (*pattern)[at + 1] > '9') {
        return std::nullopt;
      }
      // Exactly one digit is consumed, so "%12" means level 1 followed by a literal 2. Subtracting
      // '1' turns the placeholder into an index from 0.
      const auto shown = static_cast<std::size_t>((*pattern)[++at] - '1');
      // Levels that were skipped are not filled in: if a list opens with a paragraph of level 1
      // and the pattern "%1.%2", level 0 is not running and there is no label. A placeholder for a
      // level deeper than the paragraph's own is refused as well.
      if (shown > static_cast<std::size_t>(l) || !c.running[shown]) return std::nullopt;
      // With counters 3 and 2 in upperRoman and decimal, the pattern "%1.%2" gives "III.2", and
      // "3.2" when the level is w:isLgl.
      const std::optional<std::string> its_format =
          legal ? std::optional<std::string>("decimal")
                : format_of(known_level(num, abstract, static_cast<std::int64_t>(shown)));
      if (!its_format) return std::nullopt;
      const std::optional<std::string> number = format_list_number(c.value[shown], *its_format);
      if (!number) return std::nullopt;
      text += *number;
    }
    return ListLabel{std::move(text), std::move(*suffix)};
  }

  // level_of, found once for each list instance and level: the lists of a
  // thesis number thousands of paragraphs with a few instances.
  pugi::xml_node known_level(pugi::xml_node num, pugi::xml_node abstract, std::int64_t l) const {
    if (l < 0 || l >= static_cast<std::int64_t>(LEVELS)) return level_of(num, abstract, l);
    const auto i = static_cast<std::size_t>(l);
    // The instance alone is enough as the key, because within one Counting it always resolves to
    // the same definition.
    Levels& known = levels_[num];
    if (!known.found[i]) {
      known.lvl[i] = level_of(num, abstract, l);
      known.found[i] = true;
    }
    return known.lvl[i];
  }

  struct Levels {
    std::array<pugi::xml_node, LEVELS> lvl{};
    // Kept apart from the nodes because a null node is a valid answer to remember: the level was
    // looked for and does not exist.
    std::bitset<LEVELS> found;
  };

  NumberingIndex numbering_;
  StyleIndex styles_;
  std::string default_style_;
  mutable std::unordered_map<pugi::xml_node, Levels, NodeHash> levels_;
  std::unordered_map<pugi::xml_node, Counters, NodeHash> counters_;
  // The levels of each list instance whose start override has begun.
  std::unordered_map<pugi::xml_node, std::bitset<LEVELS>, NodeHash> overridden_;
};

// An absent part and one whose reading throws a runtime_error both come back as a null root, so a
// damaged numbering part leaves the paragraphs unlabelled instead of failing the caller. Other
// exceptions pass through.
pugi::xml_node part_root(const Package& package, std::string_view name) {
  try {
    const XmlDocument* doc = package.part(name);
    return doc == nullptr ? pugi::xml_node() : doc->root();
  } catch (const std::runtime_error&) {
    // A damaged part tells nothing certain.
    return {};
  }
}

}  // namespace

// Format names must match exactly. A counter can be 0 when its level starts at 0; the three plain
// decimal formats and "none" accept that, while the letter, roman, enclosed and ideographic ones
// return nullopt.
std::optional<std::string> format_list_number(std::int64_t n, std::string_view format) {
  if (format == "decimal") return std::to_string(n);
  // Only 0 to 9 get the extra zero: 7 gives "07", 10 gives "10" and -3 stays "-3".
  if (format == "decimalZero") return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
  if (format == "decimalFullWidth") return full_width(n);
  if (format == "decimalEnclosedCircle") return enclosed(n, U'①');
  if (format == "decimalEnclosedParen") return enclosed(n, U'⑴');
  if (format == "lowerLetter") return letters(n, false);
  if (format == "upperLetter") return letters(n, true);
  if (format == "lowerRoman") return roman(n, false);
  if (format == "upperRoman") return roman(n, true);
  if (format == "chineseCounting" || format == "chineseCountingThousand" ||
      format == "japaneseCounting") {
    return cjk_counting(n);
  }
  if (format == "ideographTraditional") {
    if (n < 1 || n > 10) return std::nullopt;
    return std::string(HEAVENLY_STEMS[static_cast<std::size_t>(n - 1)]);
  }
  // An empty text is a valid number here, unlike nullopt: the placeholder vanishes and the rest of
  // the label is kept.
  if (format == "none") return std::string();
  return std::nullopt;
}

bool StyleNumbering::numbered() const { return num_id && base::py_int(*num_id) != 0; }

// Each call indexes the whole styles part for a single answer. Counting keeps one StyleIndex
// instead, because it asks for every paragraph it counts.
StyleNumbering style_numbering(pugi::xml_node styles_root, std::string_view style_id) {
  return StyleIndex(styles_root).numbering(style_id);
}

StyleNumbering style_numbering(pugi::xml_node styles_root, pugi::xml_node style) {
  return StyleIndex(styles_root).numbering(style);
}

// Only node handles are stored, and they own nothing: the documents behind both roots must outlive
// this object.
NumberingLevels::NumberingLevels(pugi::xml_node numbering_root, pugi::xml_node styles_root)
    : numbering_root_(numbering_root), styles_root_(styles_root) {}

pugi::xml_node NumberingLevels::level(std::string_view num_id, std::int64_t ilvl) const {
  if (!numbering_root_ || num_id == "0") return {};
  // A document's lists are few: the part is looked up for each asking.
  const NumberingIndex numbering(numbering_root_);
  const StyleIndex styles(styles_root_);
  const pugi::xml_node num = numbering.num(num_id);
  if (!num) return {};
  // The instance's own levels are looked at before the definition's, so an overridden level is
  // found even when the definition cannot be.
  return level_of(num, numbering.abstract_of(num, styles), ilvl);
}

template <typename StandIn>
void ListLabels::count(pugi::xml_node numbering_root, pugi::xml_node styles_root,
                       const std::vector<pugi::xml_node>& paragraphs, StandIn&& stand_in) {
  Counting counting(numbering_root, styles_root);
  entries_.reserve(paragraphs.size());
  index_.reserve(paragraphs.size());
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const pugi::xml_node p = paragraphs[i];
    // The position is taken before the entry is added, so it is the index of the entry created
    // next. Every paragraph gets an entry, even a skipped one; otherwise lookups by position would
    // drift from the caller's list.
    index_.emplace(p, entries_.size());
    Entry& e = entries_.emplace_back();
    // A skipped paragraph keeps its empty entry and leaves the counters untouched. Counting it
    // would advance the list twice for content that is shown once.
    if (stand_in(i)) continue;
    e.label = counting.count(p, e.from_style, e.list);
    // Appending in the order of the pass is what keeps the members in document order. Paragraphs
    // without a certain label are included, since count sets the list before it may give up.
    if (e.list) members_[e.list].push_back(p);
  }
}

ListLabels::ListLabels(pugi::xml_node numbering_root, pugi::xml_node styles_root,
                       const std::vector<pugi::xml_node>& paragraphs) {
  count(numbering_root, styles_root, paragraphs,
        [&](std::size_t i) { return below_fallback(paragraphs[i]); });
}

ListLabels::ListLabels(const Package& package, const std::vector<pugi::xml_node>& paragraphs)
    : ListLabels(part_root(package, NUMBERING_PART), part_root(package, STYLES_PART), paragraphs) {}

// facts is read at the positions of paras, so the scan must hold the two in step.
ListLabels::ListLabels(const Package& package, const DocumentScan& scan) {
  count(part_root(package, NUMBERING_PART), part_root(package, STYLES_PART), scan.paras,
        [&](std::size_t i) { return scan.facts[i].in_fallback; });
}

const ListLabels::Entry* ListLabels::entry(pugi::xml_node p) const {
  const auto it = index_.find(p);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

std::optional<ListLabel> ListLabels::label(std::size_t index) const {
  // An index past the end gives nullopt, so set_list_labels clears the labels of surplus records
  // instead of reading out of range.
  return index < entries_.size() ? entries_[index].label : std::nullopt;
}

std::optional<ListLabel> ListLabels::label(pugi::xml_node p) const {
  const Entry* e = entry(p);
  return e == nullptr ? std::nullopt : e->label;
}

bool ListLabels::numbering_from_style(std::size_t index) const {
  return index < entries_.size() && entries_[index].from_style;
}

bool ListLabels::numbering_from_style(pugi::xml_node p) const {
  const Entry* e = entry(p);
  return e != nullptr && e->from_style;
}

const std::vector<pugi::xml_node>& ListLabels::list_members(pugi::xml_node p) const {
  // Static because the method returns a reference: the empty result has to outlive the call. Any
  // other result refers into members_ and is valid only as long as this object.
  static const std::vector<pugi::xml_node> none;
  const Entry* e = entry(p);
  if (e == nullptr || !e->list) return none;
  const auto it = members_.find(e->list);
  return it == members_.end() ? none : it->second;
}

}  // namespace dvn::docxutils
