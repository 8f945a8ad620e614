#include "dvn/core/format_profile/shown_format.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_profile/template_specs.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::format_profile {

namespace {

using base::Json;
using base::Slot;
using docxutils::ParaProps;
using docxutils::RunProps;
using profile::LevelSpec;
namespace key = profile::key;

// The kinds of value compared, each with the requirement keys it writes.
struct Kind {
  std::array<std::string_view, 4> keys;
};
constexpr std::array<Kind, 9> KINDS = {{
    {{key::ZH_FONT}},
    {{key::EN_FONT}},
    {{key::SZ}},
    {{key::BOLD}},
    {{key::ALIGN}},
    {{key::INDENT_TYPE, key::INDENT_CHARS, key::HANGING_CHARS, key::HANGING_CM}},
    {{key::LINE_RULE, key::LINE_VAL}},
    {{key::BEFORE_PT}},
    {{key::AFTER_PT}},
}};
// The kind of the Latin font, which comes after the Chinese font's: its
// test reads the Chinese font shown.
constexpr std::size_t kLatinKind = 1;

// The values of one kind in a spec, as a map of its keys (empty: none).
Json kind_values(const LevelSpec& spec, const Kind& kind) {
  Json out = Json::object();
  for (std::string_view k : kind.keys) {
    if (k.empty()) continue;
    if (const Json* v = spec.get(k); v != nullptr && !v->is_null()) out[std::string(k)] = *v;
  }
  return out;
}

// One run of a paragraph with the number of characters of its text.
struct RunText {
  RunProps props;
  std::size_t chars = 0;
};

// The runs of `p` that show text, outside nested paragraphs (text boxes)
// and deleted text.
std::vector<RunText> runs_of(pugi::xml_node p) {
  std::vector<RunText> out;
  docxutils::walk_pruned(p, [&](pugi::xml_node el) {
    const std::string_view name = el.name();
    if (name == "w:p" || name == "w:del" || name == "w:moveFrom") return docxutils::Walk::over;
    if (name != "w:r") return docxutils::Walk::into;
    RunText run;
    for (pugi::xml_node t = el.child("w:t"); t; t = t.next_sibling("w:t")) {
      run.chars += base::cp_length(t.text().get());
    }
    if (run.chars > 0) {
      run.props = docxutils::rpr_to_dict(el.child("w:rPr"));
      out.push_back(std::move(run));
    }
    return docxutils::Walk::over;
  });
  return out;
}

// Of the values that `get` reads from each run, the one covering most
// characters (the first met on a tie); an unstated value counts as one.
template <class Get>
auto covering_most(const std::vector<RunText>& runs, Get get) {
  using Value = decltype(get(runs.front().props));
  std::vector<std::pair<Value, std::size_t>> tally;
  for (const RunText& run : runs) {
    Value v = get(run.props);
    auto it = std::find_if(tally.begin(), tally.end(), [&](const auto& e) { return e.first == v; });
    if (it == tally.end()) {
      tally.emplace_back(std::move(v), run.chars);
    } else {
      it->second += run.chars;
    }
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < tally.size(); ++i) {
    if (tally[i].second > tally[best].second) best = i;
  }
  return tally[best].first;
}

// The run properties a paragraph states directly for most of its text.
RunProps direct_runs(pugi::xml_node p) {
  const std::vector<RunText> runs = runs_of(p);
  RunProps out;
  if (runs.empty()) return out;
  const auto value = [](const Slot<std::string>& s) { return s.get(); };
  if (auto v = covering_most(runs, [&](const RunProps& r) { return value(r.eastAsia); })) {
    out.eastAsia = Slot<std::string>(std::move(*v));
  }
  if (auto v = covering_most(runs, [&](const RunProps& r) { return value(r.ascii); })) {
    out.ascii = Slot<std::string>(std::move(*v));
  }
  if (auto v = covering_most(runs, [&](const RunProps& r) { return value(r.hAnsi); })) {
    out.hAnsi = Slot<std::string>(std::move(*v));
  }
  if (auto v = covering_most(runs, [&](const RunProps& r) { return value(r.sz); })) {
    out.sz = Slot<std::string>(std::move(*v));
  }
  out.bold = covering_most(runs, [](const RunProps& r) { return r.bold; });
  return out;
}

// One paragraph's direct formatting: its run properties for most of its
// text and its own paragraph properties, with the spec they give.
struct Direct {
  RunProps run;
  ParaProps para;
  LevelSpec spec;
};

// The Chinese font that the Latin slot of run properties names (the
// slot a style's requirement reads, latin_slot), as its family; nullopt
// for a Latin font or none. A template that sets its headings in 黑体 from
// Word's one font box names 黑体 there: its numbers and Latin letters show
// in 黑体.
std::optional<std::string> chinese_latin_font(const RunProps& run) {
  const std::optional<std::string_view> slot = latin_slot(run);
  if (!slot) return std::nullopt;
  const std::string_view family = thesis::font_family(*slot);
  if (family.empty() || !thesis::is_cjk_font(family)) return std::nullopt;
  return std::string(family);
}

Direct direct_of(pugi::xml_node p) {
  Direct out;
  out.run = direct_runs(p);
  out.para = docxutils::ppr_to_dict(p.child("w:pPr"));
  docxutils::StyleEntry entry;
  entry.rPr = out.run;
  entry.pPr = out.para;
  out.spec = style_spec(entry);
  // A style's requirement names no Chinese font in the Latin slot; what a
  // paragraph shows there is a value of its own all the same.
  if (!out.spec.present(key::EN_FONT)) {
    if (std::optional<std::string> latin = chinese_latin_font(out.run)) {
      out.spec.set(key::EN_FONT, std::move(*latin));
    }
  }
  return out;
}

// Whether a Latin font that the paragraphs agree on (`value`, the kind's
// map) can be the requirement: a Latin font can; a Chinese font only where
// it is the requirement's Chinese font too (`shown`'s, else `style`'s),
// the text set in one font throughout. Any other Chinese font in the Latin
// slot asks for nothing, as in a style.
bool latin_font_required(const Json& value, const LevelSpec& shown, const LevelSpec& style) {
  const auto en = value.find(std::string(key::EN_FONT));
  if (en == value.end() || !en->is_string()) return true;
  const std::string& font = en->get_ref<const std::string&>();
  if (!thesis::is_cjk_font(font)) return true;
  const std::optional<std::string> zh =
      shown.present(key::ZH_FONT) ? shown.text(key::ZH_FONT) : style.text(key::ZH_FONT);
  return zh && thesis::font_family(*zh) == font;
}

std::optional<std::string> text_of(const Slot<std::string>& slot) {
  if (!slot.has_value() || slot.value().empty()) return std::nullopt;
  return slot.value();
}

// The raw values behind one kind shown, taken from a paragraph that shows it.
void note_raw(ShownFormat& out, std::size_t kind, const Direct& d) {
  switch (kind) {
    case 0:
      out.font = thesis::chinese_font(d.run);
      break;
    case 2:
      out.size = text_of(d.run.sz);
      break;
    case 5:
      // An indent shown in another form leaves the record without one.
      out.first_line_chars = text_of(d.para.firstLineChars).value_or(std::string());
      break;
    case 6:
      out.line = text_of(d.para.line);
      break;
    default:
      break;
  }
}

}  // namespace

ShownFormat shown_format(const std::vector<pugi::xml_node>& ps, const LevelSpec& style) {
  ShownFormat out;
  if (ps.empty()) return out;
  std::vector<Direct> directs;
  directs.reserve(ps.size());
  for (pugi::xml_node p : ps) directs.push_back(direct_of(p));

  for (std::size_t k = 0; k < KINDS.size(); ++k) {
    // The values of this kind, counted in the order first met.
    std::vector<std::pair<Json, std::vector<std::size_t>>> tally;
    for (std::size_t i = 0; i < directs.size(); ++i) {
      Json v = kind_values(directs[i].spec, KINDS[k]);
      auto it =
          std::find_if(tally.begin(), tally.end(), [&](const auto& e) { return e.first == v; });
      if (it == tally.end()) {
        tally.push_back({std::move(v), {i}});
      } else {
        it->second.push_back(i);
      }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < tally.size(); ++i) {
      if (tally[i].second.size() > tally[best].second.size()) best = i;
    }
    const auto& [value, holders] = tally[best];
    const bool agreed = holders.size() * 100 >= ps.size() * SHOWN_AGREEMENT_PERCENT;
    if (!agreed || value.empty() || value == kind_values(style, KINDS[k])) continue;
    if (k == kLatinKind && !latin_font_required(value, out.spec, style)) continue;
    for (const auto& [name, v] : value.items()) out.spec.set(name, v);
    for (std::string_view name : KINDS[k].keys) {
      if (!name.empty()) out.replaced_keys.emplace_back(name);
    }
    note_raw(out, k, directs[holders.front()]);
  }
  return out;
}

LevelSpec with_shown(const LevelSpec& base, const ShownFormat& shown) {
  LevelSpec out = base;
  for (const std::string& name : shown.replaced_keys) {
    if (const Json* v = shown.spec.get(name)) {
      out.set(name, *v);
    } else {
      out.json().erase(name);
    }
  }
  return out;
}

LevelSpec with_missing_kinds(const LevelSpec& spec, const LevelSpec& from) {
  LevelSpec out = spec;
  for (const Kind& kind : KINDS) {
    if (!kind_values(out, kind).empty()) continue;
    const Json values = kind_values(from, kind);
    for (const auto& [name, v] : values.items()) out.set(name, v);
  }
  return out;
}

void apply_shown(profile::StyleDefRecord& record, const ShownFormat& shown) {
  if (shown.font) record.font = *shown.font;
  if (shown.size) record.size = *shown.size;
  if (shown.first_line_chars) record.first_line_chars = *shown.first_line_chars;
  if (shown.line) record.line = *shown.line;
}

void apply_shown(profile::HeadingStyleEntry& entry, const ShownFormat& shown) {
  if (shown.font) entry.font = *shown.font;
  if (shown.size) entry.size = *shown.size;
}

}  // namespace dvn::format_profile
