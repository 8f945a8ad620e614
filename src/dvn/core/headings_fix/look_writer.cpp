#include "dvn/core/headings_fix/look_writer.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "dvn/base/pynum.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/font_script.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;
using profile::Indent;
using profile::Requirement;
using thesis::Property;

void set(pugi::xml_node el, std::string_view name, std::string_view value) {
  dx::set_attr(el, WR + name, value);
}

void set(pugi::xml_node el, std::string_view name, std::int64_t value) {
  dx::set_attr(el, WR + name, std::to_string(value));
}

void drop(pugi::xml_node el, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) dx::remove_attr(el, WR + name);
}

// --- the runs ------------------------------------------------------------------

// Writes the fonts required into the run properties `rpr`: the East
// Asian one (`zh`), the Western one (`en`), their theme attributes taken
// away.
pugi::xml_node set_fonts(pugi::xml_node rpr, const Requirement& r, bool zh, bool en) {
  const pugi::xml_node fonts = dx::get_or_add(rpr, WR + "rFonts");
  if (zh) {
    drop(fonts, {"eastAsiaTheme"});
    set(fonts, "eastAsia", *r.zh_font);
  }
  if (en) {
    drop(fonts, {"asciiTheme", "hAnsiTheme"});
    set(fonts, "ascii", *r.en_font);
    set(fonts, "hAnsi", *r.en_font);
  }
  return fonts;
}

void write_fonts(const docxutils::ShownRun& run, const Requirement& r) {
  const bool zh = r.zh_font && run.east_asian_text && run.east_asia != r.zh_font;
  const bool en = r.en_font && run.western_text && run.latin != r.en_font;
  if (!zh && !en) return;
  const pugi::xml_node fonts = set_fonts(dx::get_or_add(run.run, WR + "rPr"), r, zh, en);
  // An East Asian hint decides only the marks both scripts share; where
  // the run holds none, it goes with a Western font written, since
  // LibreOffice sets the whole run in the East Asian font by it.
  if (en && !docxutils::holds_shared_mark(run.text)) drop(fonts, {"hint"});
}

// The runs of a field's code (w:fldChar, w:instrText) show no text, but
// a field whose result is made again (Word's update, or LibreOffice's
// reading of a cross-reference) takes their fonts: they get the fonts
// required too.
void write_field_code_fonts(pugi::xml_node p, const Requirement& r, const docxutils::Look& look) {
  static constexpr std::array<dx::QName, 2> kFieldCode = {WR + "fldChar", WR + "instrText"};
  std::vector<pugi::xml_node> code;
  dx::walk_pruned(p, [&](pugi::xml_node el) {
    // A text box's runs belong to its own paragraphs.
    if (dx::is(el, WR + "txbxContent") || dx::is(el, WR + "pPr")) return dx::Walk::over;
    if (!dx::is(el, WR + "r")) return dx::Walk::into;
    if (dx::child_of(el, kFieldCode)) code.push_back(el);
    return dx::Walk::over;
  });
  for (pugi::xml_node run : code) {
    const docxutils::ShownRun shown = look.run(p, dx::child(run, WR + "rPr"));
    const bool zh = r.zh_font && shown.east_asia != r.zh_font;
    const bool en = r.en_font && shown.latin != r.en_font;
    if (zh || en) set_fonts(dx::get_or_add(run, WR + "rPr"), r, zh, en);
  }
}

void write_runs(pugi::xml_node p, const Requirement& r, const std::vector<thesis::Deviation>& found,
                const docxutils::ShownParagraph& shown, const docxutils::Look& look) {
  const bool fonts =
      thesis::deviates(found, Property::zh_font) || thesis::deviates(found, Property::en_font);
  const bool size = thesis::deviates(found, Property::size);
  const bool bold = thesis::deviates(found, Property::bold);
  if (!fonts && !size && !bold) return;
  if (fonts) write_field_code_fonts(p, r, look);
  for (const docxutils::ShownRun& run : shown.runs) {
    if (fonts) write_fonts(run, r);
    if (size && run.size != *r.size) {
      const pugi::xml_node rpr = dx::get_or_add(run.run, WR + "rPr");
      set(dx::get_or_add(rpr, WR + "sz"), "val", r.size->value());
      set(dx::get_or_add(rpr, WR + "szCs"), "val", r.size->value());
    }
    const bool want_bold = r.bold == profile::Bold::required;
    if (bold && run.bold != want_bold) {
      const pugi::xml_node rpr = dx::get_or_add(run.run, WR + "rPr");
      if (want_bold) {
        dx::set_on_off(rpr, WR + "b", true);
      } else {
        // Not bold: the run's own w:b goes; where its styles make it bold
        // still, it says so itself.
        dx::remove_children(rpr, WR + "b");
        if (look.run(p, rpr).bold) dx::set_on_off(rpr, WR + "b", false);
      }
    }
  }
}

// --- the paragraph --------------------------------------------------------------

void write_indent(pugi::xml_node ppr, const Indent& want, profile::HalfPoints size,
                  const docxutils::ShownParagraph& shown) {
  const pugi::xml_node ind = dx::get_or_add(ppr, WR + "ind");
  switch (want.kind) {
    case Indent::Kind::none:
    case Indent::Kind::first_line: {
      // Two characters where the requirement names no number.
      const profile::Chars chars = want.kind == Indent::Kind::none
                                       ? profile::Chars{0}
                                       : want.chars.value_or(profile::Chars{200});
      drop(ind, {"hanging", "hangingChars"});
      set(ind, "firstLineChars", chars.value());
      set(ind, "firstLine", profile::chars_at_size(chars, size).value());
      // The paragraph stands at the margin.
      if (shown.left_twips.value() != 0 || shown.left.value() != 0) {
        drop(ind, {"start", "startChars"});
        set(ind, "leftChars", 0);
        set(ind, "left", 0);
      }
      return;
    }
    case Indent::Kind::hanging:
      break;
  }
  drop(ind, {"firstLine", "firstLineChars", "start", "startChars"});
  if (want.chars || !want.twips) {
    const profile::Chars chars = want.chars.value_or(profile::Chars{200});
    const std::int64_t twips = profile::chars_at_size(chars, size).value();
    set(ind, "leftChars", chars.value());
    set(ind, "left", twips);
    set(ind, "hangingChars", chars.value());
    set(ind, "hanging", twips);
    return;
  }
  set(ind, "leftChars", 0);
  set(ind, "left", want.twips->value());
  set(ind, "hangingChars", 0);
  set(ind, "hanging", want.twips->value());
}

void write_spacing(pugi::xml_node spacing, const profile::Spacing& want, bool before,
                   const docxutils::ShownParagraph& shown) {
  const std::string_view points = before ? "before" : "after";
  const std::string_view lines = before ? "beforeLines" : "afterLines";
  if (want.lines) {
    set(spacing, lines, want.lines->value());
    set(spacing, points, profile::lines_at_pitch(*want.lines, shown.line_pitch).value());
  } else {
    set(spacing, points, want.points.value());
    // Lines, where any level states them, win over points.
    if ((before ? shown.before_lines : shown.after_lines) || dx::attr(spacing, WR + lines)) {
      set(spacing, lines, 0);
    }
  }
  if (before ? shown.before_auto : shown.after_auto) {
    set(spacing, before ? "beforeAutospacing" : "afterAutospacing", 0);
  }
}

void write_paragraph(pugi::xml_node p, const Requirement& r,
                     const std::vector<thesis::Deviation>& found,
                     const docxutils::ShownParagraph& shown, Written& out) {
  static constexpr std::array<Property, 6> kOfTheParagraph = {
      Property::page_break, Property::line,   Property::before,
      Property::after,      Property::indent, Property::align};
  if (std::none_of(kOfTheParagraph.begin(), kOfTheParagraph.end(),
                   [&](Property what) { return thesis::deviates(found, what); })) {
    return;
  }
  const pugi::xml_node ppr = dx::get_or_add(p, WR + "pPr");
  if (thesis::deviates(found, Property::page_break)) {
    dx::set_on_off(ppr, WR + "pageBreakBefore", true);
  }
  const bool line = thesis::deviates(found, Property::line);
  const bool before = thesis::deviates(found, Property::before);
  const bool after = thesis::deviates(found, Property::after);
  if (line || before || after) {
    const pugi::xml_node spacing = dx::get_or_add(ppr, WR + "spacing");
    if (before) write_spacing(spacing, *r.before, true, shown);
    if (after) write_spacing(spacing, *r.after, false, shown);
    if (line) {
      set(spacing, "line", r.line->value);
      set(spacing, "lineRule", r.line->rule_value());
    }
  }
  if (thesis::deviates(found, Property::indent)) {
    // The blanks typed before the text do not give the indent: the reader
    // would see them on top of it.
    if (shown.typed.count > 0) out.typed = remove_typed_blanks(p);
    write_indent(ppr, *r.indent, r.size.value_or(shown.size), shown);
  }
  if (thesis::deviates(found, Property::align)) {
    set(dx::get_or_add(ppr, WR + "jc"), "val", profile::jc_value(*r.align));
  }
}

bool is_blank_char(char32_t cp) {
  return cp == U' ' || cp == U'\u3000' || cp == U'\u00a0' || cp == U'\t';
}

}  // namespace

Written write_look(pugi::xml_node p, const Requirement& required, const docxutils::Look& look) {
  if (!dx::is(p, WR + "p")) throw dx::XmlError("write_look: not a w:p element");
  Written out;
  const docxutils::ShownParagraph shown = look.paragraph(p);
  out.before = thesis::deviations(shown, required);
  if (out.before.empty()) return out;
  write_runs(p, required, out.before, shown, look);
  write_paragraph(p, required, out.before, shown, out);
  // What one property shows may hang on another that was written (an
  // indent in characters on the size of the runs): a second round writes
  // what the first left.
  const docxutils::ShownParagraph again = look.paragraph(p);
  out.left = thesis::deviations(again, required);
  if (out.left.empty()) return out;
  write_runs(p, required, out.left, again, look);
  Written second;
  write_paragraph(p, required, out.left, again, second);
  out.typed += second.typed;
  for (thesis::Deviation& d : out.left) {
    if (!thesis::deviates(out.before, d.property)) out.before.push_back(std::move(d));
  }
  std::stable_sort(out.before.begin(), out.before.end(),
                   [](const thesis::Deviation& a, const thesis::Deviation& b) {
                     return a.property < b.property;
                   });
  out.left = thesis::deviations(look.paragraph(p), required);
  return out;
}

std::string remove_typed_blanks(pugi::xml_node p) {
  std::string removed;
  bool done = false;
  // What goes, applied once the text is found: a blank paragraph keeps
  // its blanks.
  std::vector<pugi::xml_node> tabs;
  std::vector<std::pair<pugi::xml_node, std::size_t>> cuts;
  dx::walk_pruned(p, [&](pugi::xml_node el) {
    if (dx::is(el, WR + "txbxContent") || dx::is_fallback(el) || dx::is(el, WR + "pPr") ||
        dx::is(el, WR + "rPr")) {
      return dx::Walk::over;
    }
    // A picture stands where the text begins.
    if (dx::is(el, WR + "drawing") || dx::is(el, WR + "pict")) return dx::Walk::stop;
    if (dx::is(el, WR + "tab") || dx::is(el, WR + "ptab")) {
      if (dx::is(el.parent(), WR + "r")) {
        removed.push_back('\t');
        tabs.push_back(el);
      }
      return dx::Walk::over;
    }
    if (!dx::is(el, WR + "t")) return dx::Walk::into;
    const std::string_view text = dx::text_of(el);
    std::size_t pos = 0;
    std::size_t kept = 0;
    while (pos < text.size()) {
      if (!is_blank_char(base::decode_utf8(text, pos))) {
        done = true;
        break;
      }
      kept = pos;
    }
    removed.append(text.substr(0, kept));
    if (kept > 0) cuts.emplace_back(el, kept);
    return done ? dx::Walk::stop : dx::Walk::over;
  });
  if (!done) return {};
  for (const auto& [t, kept] : cuts) dx::set_text(t, std::string(dx::text_of(t).substr(kept)));
  for (pugi::xml_node tab : tabs) dx::remove(tab);
  return removed;
}

}  // namespace dvn::headings_fix
