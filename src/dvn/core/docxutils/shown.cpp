#include "dvn/core/docxutils/shown.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/font_script.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/theme_fonts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/profile/fonts.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::docxutils {

struct Look::Numbering {
  NumberingLevels levels;
  mutable std::map<std::pair<std::string, std::int64_t>, Props> props;
  // numbered_style_props by the style's position in the map, and the first
  // style along each chain that names a list.
  mutable std::unordered_map<std::int32_t, Props> listed;
  mutable ChainSearch list_search;
};

namespace {

using profile::Align;
using profile::LineSpacing;

// Beyond these a value is no size, indent or spacing a page shows.
constexpr std::int64_t kMaxHalfPoints = 3276;
constexpr std::int64_t kMaxTwips = 31680;  // 22 inches, Word's largest page
constexpr std::int64_t kMaxHundredths = 100000;

std::optional<std::int64_t> whole(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return base::py_int(*text);
}

// A length that a level writes, bounded to what a page can show.
std::int64_t bounded(std::optional<std::int64_t> value, std::int64_t limit) {
  if (!value) return 0;
  return std::clamp<std::int64_t>(*value, -limit, limit);
}

std::optional<Align> align_of(const std::optional<std::string>& jc) {
  if (!jc) return Align::left;
  const std::string& v = *jc;
  if (v == "left" || v == "start") return Align::left;
  if (v == "right" || v == "end") return Align::right;
  if (v == "center") return Align::center;
  if (v == "both" || v == "justify" || v == "distribute" || v == "lowKashida" ||
      v == "mediumKashida" || v == "highKashida" || v == "thaiDistribute") {
    return Align::both;
  }
  return std::nullopt;
}

// The font that a slot shows: its theme's where it takes one, else the
// family it names.
std::optional<std::string> slot_font(const Props& props, Attr name, Attr theme,
                                     const ThemeFonts& fonts) {
  if (const std::optional<std::string>& t = props[theme]) {
    if (const std::optional<std::string_view> f = fonts.font(*t)) return std::string(*f);
    return std::nullopt;
  }
  if (const std::optional<std::string>& n = props[name]) {
    const std::string_view family = profile::font_family(*n);
    if (!family.empty()) return std::string(family);
  }
  return std::nullopt;
}

// The Western font: w:ascii, or w:hAnsi where w:ascii names none.
std::optional<std::string> latin_font(const Props& props, const ThemeFonts& fonts) {
  if (std::optional<std::string> ascii = slot_font(props, Attr::ascii, Attr::ascii_theme, fonts)) {
    return ascii;
  }
  return slot_font(props, Attr::h_ansi, Attr::h_ansi_theme, fonts);
}

HalfPoints size_of(const Props& props) {
  const std::optional<std::int64_t> sz = whole(props[Attr::size]);
  if (!sz || *sz <= 0 || *sz > kMaxHalfPoints) return DEFAULT_SIZE;
  return HalfPoints{*sz};
}

// What walking the runs of a paragraph meets, in order.
constexpr QName kReferences[] = {WR + "commentReference", WR + "footnoteReference",
                                 WR + "endnoteReference", WR + "footnoteRef", WR + "endnoteRef"};
constexpr QName kPictures[] = {WR + "drawing", WR + "pict"};

bool left_alone(pugi::xml_node run) {
  return child_of(run, kReferences) || first_descendant(run, kPictures);
}

// The text of a run and the tabs between it, in order: its w:t texts, and
// a tab for each w:tab (or w:ptab).
struct RunPiece {
  std::string text;
  // The blanks that open the run before any other character: tab as '\t'.
  std::string opening;
  bool opening_ended = false;
};

RunPiece read_pieces(pugi::xml_node run) {
  RunPiece out;
  walk_pruned(run, [&](pugi::xml_node el) {
    const std::string_view local = w_local_name(el);
    if (local == "rPr") return Walk::over;
    if (local == "r" && el != run) return Walk::over;
    if (local == "t") {
      const std::string_view t = text_of(el);
      out.text.append(t);
      if (!out.opening_ended) {
        std::size_t pos = 0;
        while (pos < t.size()) {
          const std::size_t at = pos;
          const char32_t cp = base::decode_utf8(t, pos);
          if (cp == U' ' || cp == U'\u3000' || cp == U'\u00a0' || cp == U'\t') {
            out.opening.append(t.substr(at, pos - at));
          } else {
            out.opening_ended = true;
            break;
          }
        }
      }
      return Walk::over;
    }
    if ((local == "tab" || local == "ptab") && !out.opening_ended) {
      out.opening.push_back('\t');
      return Walk::over;
    }
    return Walk::into;
  });
  return out;
}

std::size_t characters_of(std::string_view text) {
  std::size_t n = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!base::is_space(base::decode_utf8(text, pos))) ++n;
  }
  return n;
}

// The next tab stop after `x` (twips from the margin): the first stop of
// `tabs` (those that stand after clearing) beyond it, as Word drops the
// default stops left of a stop of the paragraph's own; the left edge of a
// hanging indent where that comes first; else the next multiple of
// `default_tab`.
std::int64_t next_stop(std::int64_t x, const std::vector<std::int64_t>& stops, std::int64_t left,
                       bool hanging, std::int64_t default_tab) {
  std::optional<std::int64_t> best;
  for (std::int64_t s : stops) {
    if (s > x && (!best || s < *best)) best = s;
  }
  if (!best) {
    best = default_tab > 0 ? (base::floor_div(x, default_tab) + 1) * default_tab
                           : x + DEFAULT_TAB_STOP.value();
  }
  if (hanging && left > x) best = std::min(*best, left);
  return *best;
}

std::vector<std::int64_t> tab_stops(const std::vector<TabStop>& tabs) {
  std::vector<std::int64_t> out;
  for (const TabStop& t : tabs) {
    if (t.clear) {
      std::erase(out, t.pos);
    } else if (std::find(out.begin(), out.end(), t.pos) == out.end()) {
      out.push_back(t.pos);
    }
  }
  return out;
}

Twips pitch_of(pugi::xml_node sect) {
  const pugi::xml_node grid = child(sect, WR + "docGrid");
  const std::string_view type = attr(grid, WR + "type").value_or("");
  if (type != "lines" && type != "linesAndChars" && type != "snapToChars") {
    return DEFAULT_LINE_PITCH;
  }
  const std::optional<std::int64_t> pitch = base::py_int(attr(grid, WR + "linePitch").value_or(""));
  if (!pitch || *pitch <= 0 || *pitch > kMaxTwips) return DEFAULT_LINE_PITCH;
  return Twips{*pitch};
}

}  // namespace

Look::Look() : numbering_(std::make_unique<Numbering>()) {}

Look::Look(StyleMap styles, NumberingLevels numbering, pugi::xml_node root, Twips default_tab)
    : styles_(std::move(styles)),
      numbering_(std::make_unique<Numbering>()),
      default_tab_(default_tab) {
  numbering_->levels = std::move(numbering);
  // Each direct child of w:body lies in the section that the next w:sectPr
  // ends: one in a paragraph's w:pPr, else the body's own.
  const pugi::xml_node body = child(root, WR + "body");
  std::vector<pugi::xml_node> pending;
  for (pugi::xml_node c = body.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (is(c, WR + "sectPr")) {
      last_pitch_ = pitch_of(c);
      continue;
    }
    pending.push_back(c);
    const pugi::xml_node sect = child(child(c, WR + "pPr"), WR + "sectPr");
    if (is(c, WR + "p") && sect) {
      const Twips pitch = pitch_of(sect);
      for (pugi::xml_node n : pending) pitch_.emplace(n, pitch);
      pending.clear();
    }
  }
  if (const pugi::xml_node last = child(body, WR + "sectPr")) last_pitch_ = pitch_of(last);
  for (pugi::xml_node n : pending) pitch_.emplace(n, last_pitch_);
}

Look::Look(const Package& package, pugi::xml_node root)
    : Look(package, root, [&] {
        StyleMap styles = style_map_or_empty(package);
        styles.set_theme(theme_fonts(package));
        return styles;
      }()) {}

Look::Look(const Package& package, pugi::xml_node root, StyleMap styles) : Look() {
  pugi::xml_node numbering;
  pugi::xml_node styles_root;
  Twips tab = DEFAULT_TAB_STOP;
  try {
    if (const XmlDocument* n = package.part(NUMBERING_PART)) numbering = n->root();
    if (const XmlDocument* st = package.styles()) styles_root = st->root();
    if (const XmlDocument* settings = package.part(SETTINGS_PART)) {
      const std::optional<std::int64_t> t = base::py_int(
          attr(child(settings->root(), WR + "defaultTabStop"), WR + "val").value_or(""));
      if (t && *t > 0 && *t <= kMaxTwips) tab = Twips{*t};
    }
  } catch (const std::exception&) {
    // A numbering or settings part that cannot be read numbers nothing
    // and sets no tab stops: the paragraphs show what their styles give.
  }
  *this = Look(std::move(styles), NumberingLevels(numbering, styles_root), root, tab);
}

Look Look::over(pugi::xml_node root) const {
  return Look(styles_, numbering_->levels, root, default_tab_);
}

Look::~Look() = default;
Look::Look(Look&&) noexcept = default;
Look& Look::operator=(Look&&) noexcept = default;

Twips Look::line_pitch(pugi::xml_node p) const {
  // The direct child of w:body that holds the paragraph.
  pugi::xml_node top = p;
  while (top.parent() && !is(top.parent(), WR + "body")) top = top.parent();
  const auto it = pitch_.find(top);
  return it != pitch_.end() ? it->second : last_pitch_;
}

const Props& Look::numbering_props(std::string_view num_id, std::int64_t ilvl) const {
  const auto key = std::make_pair(std::string(num_id), ilvl);
  auto it = numbering_->props.find(key);
  if (it != numbering_->props.end()) return it->second;
  const pugi::xml_node lvl = numbering_->levels.level(num_id, ilvl);
  return numbering_->props.emplace(key, read_props(child(lvl, WR + "pPr"))).first->second;
}

Props Look::numbered_style_props(std::optional<std::string_view> style) const {
  // The chain from the paragraph's style to the first one, going toward
  // the bases, that names a list (none: a loop or the chain's end comes
  // first), laid over one another from that one on. Each style of the way
  // keeps its answer, which is the same for every chain through it.
  const std::string_view id = styles_.paragraph_style_of(style);
  const auto names_list = [](const StyleEntry& e) { return e.own[Attr::num_id].has_value(); };
  if (id.empty() || styles_.first_along(id, numbering_->list_search, names_list) == nullptr) {
    return {};
  }
  std::vector<std::int32_t> way;
  const Props* below = nullptr;
  for (auto i = static_cast<std::int32_t>(*styles_.index_of(id));; i = styles_.base_index(i)) {
    if (const auto known = numbering_->listed.find(i); known != numbering_->listed.end()) {
      below = &known->second;
      break;
    }
    way.push_back(i);
    if (names_list(styles_.entry_at(static_cast<std::size_t>(i)))) break;
  }
  count_style_links(below != nullptr ? way.size() : way.size() - 1);
  for (auto it = way.rbegin(); it != way.rend(); ++it) {
    Props props = below != nullptr ? *below : Props{};
    lay_over(props, styles_.entry_at(static_cast<std::size_t>(*it)).own);
    // The tab stops are the style's already; only the list's come between.
    props.tabs.clear();
    below = &numbering_->listed.emplace(*it, std::move(props)).first->second;
  }
  return *below;
}

Props Look::paragraph_props(pugi::xml_node ppr, std::optional<std::string_view> style) const {
  Props props = styles_.paragraph_props(style);
  const Props own = read_props(ppr);
  // The list that numbers the paragraph: its own w:numPr, else its
  // style's; its level's indents and tab stops stand between the two.
  const std::optional<std::string>& num_id =
      own[Attr::num_id] ? own[Attr::num_id] : props[Attr::num_id];
  if (num_id && *num_id != "0") {
    const std::optional<std::string>& ilvl =
        own[Attr::num_ilvl] ? own[Attr::num_ilvl] : props[Attr::num_ilvl];
    const std::int64_t level = std::clamp<std::int64_t>(whole(ilvl).value_or(0), 0, 8);
    lay_over(props, numbering_props(*num_id, level));
    // A list that the style brings stands below the style that names it:
    // that style and the ones built on it keep their own indents (Word's
    // way: a list style's paragraphs are indented as the style says), while
    // what its bases state gives way to the list.
    if (!own[Attr::num_id]) lay_over(props, numbered_style_props(style));
  }
  lay_over(props, own);
  return props;
}

ShownRun Look::run(pugi::xml_node p, pugi::xml_node rpr) const {
  return run_in(attr(child(child(p, WR + "pPr"), WR + "pStyle"), WR + "val"), rpr);
}

ShownRun Look::run_in(std::optional<std::string_view> style, pugi::xml_node rpr) const {
  Props props = styles_.paragraph_props(style);
  const Props own = read_props(rpr);
  if (const std::optional<std::string_view> rstyle = attr(child(rpr, WR + "rStyle"), WR + "val")) {
    lay_over(props, styles_.character_props(*rstyle));
  }
  lay_over(props, own);
  ShownRun out;
  out.east_asia = slot_font(props, Attr::east_asia, Attr::east_asia_theme, styles_.theme());
  out.latin = latin_font(props, styles_.theme());
  out.size = size_of(props);
  out.bold = props[Attr::bold] == std::optional<std::string>("1");
  return out;
}

namespace {

std::optional<std::string_view> own_style_of(pugi::xml_node p) {
  return attr(child(child(p, WR + "pPr"), WR + "pStyle"), WR + "val");
}

std::optional<std::string_view> style_named(std::string_view style) {
  return style.empty() ? std::nullopt : std::optional(style);
}

}  // namespace

ShownParagraph Look::paragraph(pugi::xml_node p) const {
  return paragraph_in(p, own_style_of(p), p);
}

ShownParagraph Look::paragraph(pugi::xml_node p, std::string_view style) const {
  return paragraph_in(p, style_named(style), p);
}

ShownParagraph Look::paragraph_standing_for(pugi::xml_node copy, pugi::xml_node place) const {
  return paragraph_in(copy, own_style_of(copy), place);
}

ShownParagraph Look::paragraph_standing_for(pugi::xml_node copy, pugi::xml_node place,
                                            std::string_view style) const {
  return paragraph_in(copy, style_named(style), place);
}

ShownParagraph Look::paragraph_in(pugi::xml_node p, std::optional<std::string_view> style,
                                  pugi::xml_node place) const {
  ShownParagraph out;
  out.p = p;
  const pugi::xml_node ppr = child(p, WR + "pPr");
  out.style = std::string(styles_.paragraph_style_of(style));
  const Props props = paragraph_props(ppr, style);

  // The runs, with the text that opens the paragraph.
  FontScript script;
  std::string opening;
  bool opening_ended = false;
  std::map<std::int64_t, std::size_t> sizes;
  std::optional<std::string> first_latin;
  walk_pruned(p, [&](pugi::xml_node el) {
    // A text box holds paragraphs of its own, and what stands below an
    // mc:Fallback stands in for its mc:Choice.
    if (is(el, WR + "txbxContent") || is_fallback(el)) {
      return Walk::over;
    }
    if (!is(el, WR + "r")) return Walk::into;
    if (left_alone(el)) {
      // A picture stands where the text begins: blanks after it are no
      // indent.
      if (first_descendant(el, kPictures)) opening_ended = true;
      return Walk::over;
    }
    const RunPiece piece = read_pieces(el);
    if (!opening_ended) {
      opening += piece.opening;
      opening_ended = piece.opening_ended;
    }
    if (base::is_blank(piece.text)) return Walk::over;
    const pugi::xml_node rpr = child(el, WR + "rPr");
    ShownRun run = run_in(style, rpr);
    run.run = el;
    run.text = piece.text;
    const std::optional<std::string_view> hint = attr(child(rpr, WR + "rFonts"), WR + "hint");
    run.western_text =
        script.shows_western_font(piece.text, hint == std::optional<std::string_view>("eastAsia"));
    run.east_asian_text = script.showed_east_asian();
    run.characters = characters_of(piece.text);
    sizes[run.size.value()] += run.characters;
    if (!first_latin) first_latin = run.latin.value_or("");
    out.runs.push_back(std::move(run));
    return Walk::over;
  });
  out.size = size_of(props);
  std::size_t most = 0;
  for (const auto& [size, count] : sizes) {
    if (count > most) {
      most = count;
      out.size = HalfPoints{size};
    }
  }

  out.align = align_of(props[Attr::jc]);

  // The indents: characters that are not 0 over twips.
  const std::int64_t fl_chars = bounded(whole(props[Attr::first_line_chars]), kMaxHundredths);
  const std::int64_t hg_chars = bounded(whole(props[Attr::hanging_chars]), kMaxHundredths);
  const std::int64_t fl = bounded(whole(props[Attr::first_line]), kMaxTwips);
  const std::int64_t hg = bounded(whole(props[Attr::hanging]), kMaxTwips);
  if (hg_chars != 0 || fl_chars != 0) {
    out.in_chars = true;
    out.first_line = Chars{hg_chars != 0 ? -hg_chars : fl_chars};
    out.first_line_twips = profile::chars_at_size(out.first_line, out.size);
  } else {
    out.first_line_twips = Twips{hg != 0 ? -hg : fl};
    out.first_line = profile::twips_as_chars(out.first_line_twips, out.size);
  }
  const std::int64_t left_chars = bounded(whole(props[Attr::left_chars]), kMaxHundredths);
  if (left_chars != 0) {
    out.left_in_chars = true;
    out.left = Chars{left_chars};
    out.left_twips = profile::chars_at_size(out.left, out.size);
  } else {
    out.left_twips = Twips{bounded(whole(props[Attr::left]), kMaxTwips)};
    out.left = profile::twips_as_chars(out.left_twips, out.size);
  }

  // The blanks that open the text, where text follows them.
  if (opening_ended && !opening.empty()) {
    const std::int64_t em = out.size.value() * profile::TWIPS_PER_HALF_POINT;
    const bool wide = first_latin && profile::is_cjk_font(*first_latin);
    const std::vector<std::int64_t> stops = tab_stops(props.tabs);
    const std::int64_t start = out.left_twips.value() + out.first_line_twips.value();
    std::int64_t x = start;
    std::size_t pos = 0;
    while (pos < opening.size()) {
      const char32_t cp = base::decode_utf8(opening, pos);
      ++out.typed.count;
      if (cp == U'\u3000') {
        x += em;
      } else if (cp == U'\t') {
        out.typed.tabs = true;
        x = next_stop(x, stops, out.left_twips.value(), out.first_line_twips.value() < 0,
                      default_tab_.value());
      } else {
        x += wide ? em / 2 : em / 4;
      }
    }
    out.typed.width = profile::twips_as_chars(Twips{x - start}, out.size);
  }

  // The line spacing: single where nothing states one.
  if (const std::optional<std::int64_t> line = whole(props[Attr::line]); line && *line > 0) {
    const std::string rule = props[Attr::line_rule].value_or("auto");
    if (rule == "exact") {
      out.line = LineSpacing::exact(Twips{std::min(*line, kMaxTwips)});
    } else if (rule == "atLeast") {
      out.line = LineSpacing::at_least(Twips{std::min(*line, kMaxTwips)});
    } else {
      out.line = LineSpacing::multiple(profile::AutoLines{std::min(*line, kMaxTwips)});
    }
  }

  // The spacing: lines that are not 0 over points.
  out.line_pitch = line_pitch(place);
  const auto spacing = [&](Attr points, Attr lines, Attr automatic, Twips& twips,
                           std::optional<Lines>& in_lines, bool& is_auto) {
    if (props[automatic] && is_on(*props[automatic])) {
      twips = AUTO_SPACING;
      is_auto = true;
      return;
    }
    const std::int64_t l = bounded(whole(props[lines]), kMaxHundredths);
    if (l != 0) {
      in_lines = Lines{l};
      twips = profile::lines_at_pitch(Lines{l}, out.line_pitch);
      return;
    }
    twips = Twips{bounded(whole(props[points]), kMaxTwips)};
  };
  spacing(Attr::before, Attr::before_lines, Attr::before_auto, out.before, out.before_lines,
          out.before_auto);
  spacing(Attr::after, Attr::after_lines, Attr::after_auto, out.after, out.after_lines,
          out.after_auto);
  out.page_break_before = props[Attr::page_break_before] == std::optional<std::string>("1");
  return out;
}

bool same_look(const ShownParagraph& a, const ShownParagraph& b) noexcept {
  const auto same_run = [](const ShownRun& x, const ShownRun& y) {
    return x.text == y.text && x.east_asia == y.east_asia && x.latin == y.latin &&
           x.size == y.size && x.bold == y.bold;
  };
  return a.align == b.align && a.shown_first_line() == b.shown_first_line() && a.left == b.left &&
         a.left_twips == b.left_twips && a.line == b.line && a.before == b.before &&
         a.after == b.after && a.page_break_before == b.page_break_before &&
         std::equal(a.runs.begin(), a.runs.end(), b.runs.begin(), b.runs.end(), same_run);
}

}  // namespace dvn::docxutils
