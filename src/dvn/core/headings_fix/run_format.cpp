#include "dvn/core/headings_fix/run_format.hpp"

#include <cstddef>
#include <span>
#include <string>

#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/xml_rewrite.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/values.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace key = profile::key;
using dx::QName;
using dx::WR;

// The run properties the writer governs: removed from every run it writes.
// w:b comes last: where the runs keep their own bold, the writer governs
// the others only (kGovernedButBold).
constexpr QName kGoverned[] = {WR + "rFonts", WR + "sz", WR + "szCs", WR + "b"};
constexpr std::span<const QName> kGovernedButBold = std::span(kGoverned).first<3>();

constexpr QName kReferences[] = {WR + "commentReference", WR + "footnoteReference",
                                 WR + "endnoteReference", WR + "footnoteRef", WR + "endnoteRef"};

constexpr QName kPictures[] = {WR + "drawing", WR + "pict"};

const std::string* text_value(const profile::LevelSpec& spec, std::string_view key) {
  const base::Json* value = spec.get(key);
  if (value == nullptr || !value->is_string()) return nullptr;
  return &value->get_ref<const std::string&>();
}

void require_element(pugi::xml_node node, QName name, const char* fn) {
  if (!dx::is(node, name)) {
    throw dx::XmlError(std::string(fn) + ": not a w:" + std::string(name.local) + " element");
  }
}

// What a child or descendant of a run is to read_run().
enum class RunNode { other, rpr, reference, text, run, picture };

bool named_in(const char* name, std::span<const QName> names) {
  for (const QName& q : names) {
    if (dx::xml_fast::is_w_name(name, q.local)) return true;
  }
  return false;
}

// The kind of the node `n` by its name, read once and compared as bytes
// (the first letter after "w:" rules most names out).
RunNode kind_of(pugi::xml_node n) {
  const char* name = n.name();
  if (name[0] != 'w' || name[1] != ':') return RunNode::other;
  RunNode kind = RunNode::other;
  switch (name[2]) {
    case 't':
      if (name[3] == '\0') kind = RunNode::text;
      break;
    case 'r':
      if (name[3] == '\0') {
        kind = RunNode::run;
      } else if (dx::xml_fast::is_w_name(name, "rPr")) {
        kind = RunNode::rpr;
      }
      break;
    case 'd':
    case 'p':
      if (named_in(name, kPictures)) kind = RunNode::picture;
      break;
    case 'c':
    case 'f':
    case 'e':
      if (named_in(name, kReferences)) kind = RunNode::reference;
      break;
    default:
      break;
  }
  if (kind != RunNode::other && n.type() != pugi::node_element) return RunNode::other;
  return kind;
}

// Notes what the element `el` of kind `kind` below a run tells read_run().
void note_below(pugi::xml_node el, RunNode kind, RunParts& parts, thesis::FontScript& script) {
  if (kind == RunNode::text) {
    const std::string_view text = dx::text_of(el);
    if (!parts.text && !base::is_blank(text)) parts.text = true;
    if (script.shows_western_font(text)) parts.western_text = true;
  } else if (kind == RunNode::run) {
    parts.inner_runs = true;
  } else if (kind == RunNode::picture) {
    parts.picture = true;
  }
}

// The governed properties as the requirement asks for them, in the order
// of their places: w:rFonts (w:eastAsia when asked, then the Latin slots),
// a bare w:b, w:sz and w:szCs. Its spans point into itself: it is built
// where it is used.
struct RunChildren {
  explicit RunChildren(const RunFormat& format, std::optional<std::string_view> hint = {},
                       bool unbold = false)
      : size(format.written_size()), size_text(size.value_or(0)) {
    if (format.east_asia) fonts[font_count++] = {WR + "eastAsia", *format.east_asia};
    for (std::string_view slot : {"ascii", "hAnsi", "cs"}) {
      fonts[font_count++] = {WR + slot, format.latin};
    }
    if (hint) fonts[font_count++] = {WR + "hint", *hint};
    size_val[0] = {WR + "val", size_text.view()};
    written[count++] = {WR + "rFonts", std::span(fonts, font_count)};
    off[0] = {WR + "val", "0"};
    if (format.bold) {
      written[count++] = {WR + "b", {}};
    } else if (unbold) {
      written[count++] = {WR + "b", off};
    }
    if (size) {
      written[count++] = {WR + "sz", size_val};
      written[count++] = {WR + "szCs", size_val};
    }
  }
  RunChildren(const RunChildren&) = delete;
  RunChildren& operator=(const RunChildren&) = delete;

  std::span<const dx::WrittenChild> list() const noexcept { return std::span(written, count); }

  dx::Attribute fonts[5];
  std::size_t font_count = 0;
  std::optional<std::int64_t> size;
  NumberText size_text;
  dx::Attribute size_val[1];
  dx::Attribute off[1];
  dx::WrittenChild written[4];
  std::size_t count = 0;
};

// The paragraph style of the w:p that holds `run` (nullopt: none).
std::optional<std::string> para_style_of(pugi::xml_node run) {
  for (pugi::xml_node n = run.parent(); n; n = n.parent()) {
    if (dx::is(n, WR + "p")) return cur_style_id(n);
  }
  return std::nullopt;
}

// Writes the run whose parts `parts` has read (not left alone), in a
// paragraph of the style `para_style`, with the added children copied
// from `stamps` when given (made from `format`).
void write_run(pugi::xml_node run, pugi::xml_node rpr, const RunFormat& format,
               const std::optional<std::string>& para_style, const StyleChain& chain,
               const dx::WrittenStamps* stamps) {
  // The run's w:hint (which font Word gives the marks that both scripts
  // share, such as “ ” and …) is the run's own: it stays as it was, so
  // such a run is written without the stamps.
  std::optional<std::string> hint;
  if (const std::optional<std::string_view> h =
          dx::attr(dx::child(rpr, WR + "rFonts"), WR + "hint")) {
    hint.emplace(*h);
  }
  // Not bold is written only where the styles would make the run bold.
  const bool unbold = format.not_bold &&
                      chain.bold(para_style, dx::attr(dx::child(rpr, WR + "rStyle"), WR + "val"));
  const RunChildren children(format, hint, unbold);
  // Most runs keep their w:rFonts and w:sz and get new values only; a run
  // written before does not change at all.
  if (!rpr) rpr = dx::get_or_add(run, WR + "rPr");
  const std::span<const QName> governed = format.bold || format.not_bold || format.governs_bold
                                              ? std::span<const QName>(kGoverned)
                                              : kGovernedButBold;
  if (stamps != nullptr && !hint && !unbold) {
    dx::rewrite_children(rpr, governed, children.list(), *stamps);
  } else {
    dx::rewrite_children(rpr, governed, children.list());
  }
}

// format_runs() with the stamps `stamps` (made from `format`) or none.
void write_runs(pugi::xml_node p, const RunFormat& format, const StyleChain& chain,
                const dx::WrittenStamps* stamps) {
  require_element(p, WR + "p", "format_runs");
  if (!format.rewrites) return;
  const std::optional<std::string> para_style = cur_style_id(p);
  // Writing a run changes only the run's own subtree, which the walk may;
  // it goes into a run only for the runs below it.
  dx::walk_pruned(p, [&](pugi::xml_node el) {
    if (!dx::is(el, WR + "r")) return dx::Walk::into;
    const RunParts parts = read_run(el);
    if (!parts.left_alone()) write_run(el, parts.rpr, format, para_style, chain, stamps);
    return parts.inner_runs ? dx::Walk::into : dx::Walk::over;
  });
}

}  // namespace

std::optional<std::int64_t> RunFormat::written_size() const noexcept {
  if (sz && *sz > 0) return sz;
  return std::nullopt;
}

RunFormat run_format(const profile::LevelSpec& spec) {
  RunFormat out;
  out.size_set = spec.is_set(key::SZ);
  out.fonts_or_size = spec.is_set(key::ZH_FONT) || spec.is_set(key::EN_FONT) || out.size_set;
  out.rewrites = out.fonts_or_size || spec.is_set(key::BOLD);
  if (spec.is_set(key::ZH_FONT)) {
    if (const std::string* zh = text_value(spec, key::ZH_FONT)) {
      const std::string_view family = thesis::font_family(*zh);
      if (!family.empty()) out.east_asia = std::string(family);
    }
  }
  out.latin = eff_en(spec);
  out.bold = spec.is_set(key::BOLD);
  if (const base::Json* bold = spec.get(key::BOLD)) {
    out.not_bold = (bold->is_boolean() && !bold->get<bool>()) ||
                   (bold->is_number() && bold->get<double>() == 0.0);
  }
  if (out.size_set) out.sz = num(spec.get(key::SZ), Number::integer(0)).truncated();
  return out;
}

std::string eff_en(const profile::LevelSpec& spec) {
  if (spec.is_set(key::EN_FONT)) {
    if (const std::string* en = text_value(spec, key::EN_FONT)) {
      const std::string_view family = thesis::font_family(*en);
      if (!family.empty() && !thesis::is_cjk_font(family)) return std::string(family);
      // The text set in one Chinese font throughout, as a template shows it.
      const std::string* zh = spec.is_set(key::ZH_FONT) ? text_value(spec, key::ZH_FONT) : nullptr;
      if (!family.empty() && zh != nullptr && thesis::font_family(*zh) == family) {
        return std::string(family);
      }
    }
  }
  return std::string(profile::DEFAULT_EN_FONT);
}

RunParts read_run(pugi::xml_node run) {
  thesis::FontScript script;
  return read_run(run, script);
}

RunParts read_run(pugi::xml_node run, thesis::FontScript& script) {
  RunParts parts;
  for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling()) {
    const RunNode kind = kind_of(c);
    if (kind == RunNode::rpr) {
      if (!parts.rpr) parts.rpr = c;
    } else if (kind == RunNode::reference) {
      parts.reference = true;
    } else {
      note_below(c, kind, parts, script);
    }
    // The run's properties hold no text, pictures or runs, and w:t only
    // its text: only the other children are walked.
    if (kind == RunNode::rpr || kind == RunNode::text) continue;
    if (c.type() != pugi::node_element || !c.first_child()) continue;
    dx::walk_pruned(c, [&](pugi::xml_node el) {
      note_below(el, kind_of(el), parts, script);
      return dx::Walk::into;
    });
  }
  return parts;
}

bool run_has_image(pugi::xml_node run) { return dx::first_descendant(run, kPictures); }

bool run_has_reference(pugi::xml_node run) { return dx::child_of(run, kReferences); }

bool run_left_alone(pugi::xml_node run) { return run_has_reference(run) || run_has_image(run); }

void set_run_rpr(pugi::xml_node run, const profile::LevelSpec& spec, const StyleChain& chain) {
  set_run_rpr(run, run_format(spec), chain);
}

void set_run_rpr(pugi::xml_node run, const RunFormat& format, const StyleChain& chain) {
  require_element(run, WR + "r", "set_run_rpr");
  if (!format.rewrites || run_has_image(run)) return;
  write_run(run, dx::child(run, WR + "rPr"), format, para_style_of(run), chain, nullptr);
}

void format_runs(pugi::xml_node p, const profile::LevelSpec& spec, const StyleChain& chain) {
  require_element(p, WR + "p", "format_runs");
  format_runs(p, run_format(spec), chain);
}

void format_runs(pugi::xml_node p, const RunFormat& format, const StyleChain& chain) {
  write_runs(p, format, chain, nullptr);
}

RunWriter::RunWriter(pugi::xml_node tree_node, const RunFormat& format, const StyleChain& chain)
    : format_(format), chain_(&chain) {
  if (!format_.rewrites) return;
  const RunChildren children(format_);
  stamps_.emplace(tree_node, children.list());
}

RunWriter::~RunWriter() = default;

void RunWriter::format_runs(pugi::xml_node p) const {
  write_runs(p, format_, *chain_, stamps_ ? &*stamps_ : nullptr);
}

}  // namespace dvn::headings_fix
