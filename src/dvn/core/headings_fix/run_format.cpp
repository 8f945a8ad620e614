#include "dvn/core/headings_fix/run_format.hpp"

#include <string>
#include <vector>

#include "dvn/core/docxutils/fonts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/values.hpp"
#include "dvn/core/profile/keys.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace key = profile::key;
using dx::QName;
using dx::WR;

// The run properties the writer governs: removed from every run it writes.
constexpr QName kGoverned[] = {WR + "rFonts", WR + "b", WR + "sz", WR + "szCs"};

constexpr QName kReferences[] = {WR + "commentReference", WR + "footnoteReference",
                                 WR + "endnoteReference", WR + "footnoteRef", WR + "endnoteRef"};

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

void write_run(pugi::xml_node run, const RunFormat& format) {
  if (!format.rewrites || run_has_image(run)) return;
  const pugi::xml_node rpr = dx::get_or_add(run, WR + "rPr");
  for (const QName& name : kGoverned) dx::remove_children(rpr, name);

  const pugi::xml_node fonts = dx::insert_ordered(rpr, WR + "rFonts");
  if (format.east_asia) dx::set_attr(fonts, WR + "eastAsia", *format.east_asia);
  for (std::string_view slot : {"ascii", "hAnsi", "cs"}) {
    dx::set_attr(fonts, WR + slot, format.latin);
  }
  if (format.bold) dx::insert_ordered(rpr, WR + "b");
  if (const std::optional<std::int64_t> size = format.written_size()) {
    const std::string val = std::to_string(*size);
    dx::set_attr(dx::insert_ordered(rpr, WR + "sz"), WR + "val", val);
    dx::set_attr(dx::insert_ordered(rpr, WR + "szCs"), WR + "val", val);
  }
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
    if (const std::string* zh = text_value(spec, key::ZH_FONT)) out.east_asia = *zh;
  }
  out.latin = eff_en(spec);
  out.bold = spec.is_set(key::BOLD);
  if (out.size_set) out.sz = num(spec.get(key::SZ), Number::integer(0)).truncated();
  return out;
}

std::string eff_en(const profile::LevelSpec& spec) {
  if (spec.is_set(key::EN_FONT)) {
    const std::string* en = text_value(spec, key::EN_FONT);
    if (en != nullptr && !dx::is_cjk_font(*en)) return *en;
  }
  return std::string(profile::DEFAULT_EN_FONT);
}

bool run_has_image(pugi::xml_node run) {
  return dx::first_descendant(run, WR + "drawing") || dx::first_descendant(run, WR + "pict");
}

bool run_has_reference(pugi::xml_node run) {
  for (const QName& name : kReferences) {
    if (dx::child(run, name)) return true;
  }
  return false;
}

bool run_left_alone(pugi::xml_node run) { return run_has_reference(run) || run_has_image(run); }

void set_run_rpr(pugi::xml_node run, const profile::LevelSpec& spec) {
  set_run_rpr(run, run_format(spec));
}

void set_run_rpr(pugi::xml_node run, const RunFormat& format) {
  require_element(run, WR + "r", "set_run_rpr");
  write_run(run, format);
}

void format_runs(pugi::xml_node p, const profile::LevelSpec& spec) {
  require_element(p, WR + "p", "format_runs");
  format_runs(p, run_format(spec));
}

void format_runs(pugi::xml_node p, const RunFormat& format) {
  require_element(p, WR + "p", "format_runs");
  if (!format.rewrites) return;
  // Collected first: writing a run changes the tree under the walk.
  for (pugi::xml_node run : dx::descendants(p, WR + "r")) {
    if (!run_has_reference(run)) write_run(run, format);
  }
}

}  // namespace dvn::headings_fix
