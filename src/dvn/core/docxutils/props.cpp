/*
 * Reads the formatting stated in one w:pPr or w:rPr into a Props and lays one such level over
 * another. read_props passes over the children once, in document order: the first value stated for
 * bold, page break and the table's attributes wins, a later numPr replaces an earlier one, and
 * tabs pile up. What no element states stays unset, and lay_over relies on this to tell silence
 * from an explicit value.
 */
#include "dvn/core/docxutils/props.hpp"

#include <initializer_list>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {
namespace {

// Where an attribute stands: the element below w:pPr or w:rPr and its
// attribute; an attribute named "" is the element itself (on/off).
struct Place {
  Attr attr;
  std::string_view element;
  std::string_view name;
};

// Order matters where two rows share an attribute: a w:ind with left="720" and start="360" yields
// 720, because the earlier row is tried first.
constexpr Place kPlaces[] = {
    {Attr::jc, "jc", "val"},
    {Attr::first_line, "ind", "firstLine"},
    {Attr::first_line_chars, "ind", "firstLineChars"},
    {Attr::hanging, "ind", "hanging"},
    {Attr::hanging_chars, "ind", "hangingChars"},
    {Attr::left, "ind", "left"},
    {Attr::left, "ind", "start"},
    {Attr::left_chars, "ind", "leftChars"},
    {Attr::left_chars, "ind", "startChars"},
    {Attr::before, "spacing", "before"},
    {Attr::before_lines, "spacing", "beforeLines"},
    {Attr::before_auto, "spacing", "beforeAutospacing"},
    {Attr::after, "spacing", "after"},
    {Attr::after_lines, "spacing", "afterLines"},
    {Attr::after_auto, "spacing", "afterAutospacing"},
    {Attr::line, "spacing", "line"},
    {Attr::line_rule, "spacing", "lineRule"},
    {Attr::east_asia, "rFonts", "eastAsia"},
    {Attr::east_asia_theme, "rFonts", "eastAsiaTheme"},
    {Attr::ascii, "rFonts", "ascii"},
    {Attr::ascii_theme, "rFonts", "asciiTheme"},
    {Attr::h_ansi, "rFonts", "hAnsi"},
    {Attr::h_ansi_theme, "rFonts", "hAnsiTheme"},
    {Attr::size, "sz", "val"},
};

// The groups that go whole from one level (lay_over).
constexpr std::pair<Attr, Attr> kGroups[] = {
    {Attr::first_line, Attr::hanging}, {Attr::first_line_chars, Attr::hanging_chars},
    {Attr::line, Attr::line_rule},     {Attr::east_asia, Attr::east_asia_theme},
    {Attr::ascii, Attr::ascii_theme},  {Attr::h_ansi, Attr::h_ansi_theme},
};

void set_on_off(Props& out, Attr attr, pugi::xml_node el) {
  // An explicit off is stored as "0" rather than left unset, so that it can override an "on" from
  // the level below.
  if (el) out[attr] = is_on(docxutils::attr(el, WR + "val")) ? "1" : "0";
}

}  // namespace

bool is_on(std::optional<std::string_view> value) noexcept {
  // A missing value means on, and so does any text but these three exact spellings.
  return !value || (*value != "false" && *value != "0" && *value != "off");
}

Props read_props(pugi::xml_node props) {
  Props out;
  if (!props) return out;
  for (pugi::xml_node c = props.first_child(); c; c = c.next_sibling()) {
    const std::string_view local = w_local_name(c);
    if (local.empty()) continue;
    if (local == "b") {
      if (!out.states(Attr::bold)) set_on_off(out, Attr::bold, c);
      continue;
    }
    if (local == "pageBreakBefore") {
      if (!out.states(Attr::page_break_before)) set_on_off(out, Attr::page_break_before, c);
      continue;
    }
    if (local == "numPr") {
      // Number and level are read independently, so a numPr that gives only one leaves the other
      // as it was.
      if (const std::optional<std::string_view> id = attr(child(c, WR + "numId"), WR + "val")) {
        out[Attr::num_id] = std::string(*id);
      }
      if (const std::optional<std::string_view> lvl = attr(child(c, WR + "ilvl"), WR + "val")) {
        out[Attr::num_ilvl] = std::string(*lvl);
      }
      continue;
    }
    if (local == "tabs") {
      for (pugi::xml_node tab : children(c, WR + "tab")) {
        const std::optional<std::int64_t> pos = base::py_int(attr(tab, WR + "pos").value_or(""));
        const std::string_view val = attr(tab, WR + "val").value_or("");
        // A bar tab draws a line and stops nothing.
        if (!pos || val == "bar") continue;
        // A "clear" tab is kept as a marked entry; nothing is removed from the list here.
        out.tabs.push_back({*pos, val == "clear"});
      }
      continue;
    }
    // The loop doesn't stop at a match, since one element such as w:ind can fill several
    // attributes.
    for (const Place& place : kPlaces) {
      if (local != place.element || out.states(place.attr)) continue;
      if (const std::optional<std::string_view> v = attr(c, WR + place.name)) {
        out[place.attr] = std::string(*v);
      }
    }
  }
  return out;
}

void lay_over(Props& under, const Props& over) {
  // Both halves are copied, unset ones too: firstLine="480" over hanging="420" clears the hanging
  // indent, which would otherwise survive beside it.
  for (const auto& [a, b] : kGroups) {
    if (over.states(a) || over.states(b)) {
      under[a] = over[a];
      under[b] = over[b];
    }
  }
  for (std::size_t i = 0; i < ATTR_COUNT; ++i) {
    if (over.values[i]) under.values[i] = over.values[i];
  }
  // The upper level's tabs go last, so its "clear" entries follow the tabs they refer to.
  under.tabs.insert(under.tabs.end(), over.tabs.begin(), over.tabs.end());
}

}  // namespace dvn::docxutils
