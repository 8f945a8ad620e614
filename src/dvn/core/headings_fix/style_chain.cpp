#include "dvn/core/headings_fix/style_chain.hpp"

#include <cstdint>

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;

// A chain longer than this is a loop of based-on styles.
constexpr int kMaxDepth = 64;

std::optional<bool> bold_of(pugi::xml_node rpr) {
  const pugi::xml_node b = dx::child(rpr, WR + "b");
  if (!b) return std::nullopt;
  const std::optional<std::string_view> val = dx::attr(b, WR + "val");
  return !val || (*val != "false" && *val != "0" && *val != "off");
}

// The amount under `chars`, else under `twips`, is not 0; nullopt when
// neither is there. A value that reads no number counts as 0.
std::optional<bool> amount_of(pugi::xml_node ind, std::string_view chars, std::string_view twips) {
  std::optional<std::string_view> value = dx::attr(ind, WR + chars);
  if (!value) value = dx::attr(ind, WR + twips);
  if (!value) return std::nullopt;
  return base::py_int(*value).value_or(0) != 0;
}

}  // namespace

std::optional<bool> ind_indents(pugi::xml_node ind) {
  const std::optional<bool> hanging = amount_of(ind, "hangingChars", "hanging");
  const std::optional<bool> first = amount_of(ind, "firstLineChars", "firstLine");
  if (!hanging && !first) return std::nullopt;
  return hanging.value_or(false) || first.value_or(false);
}

namespace {

std::optional<bool> indents_of(pugi::xml_node ppr) {
  return ind_indents(dx::child(ppr, WR + "ind"));
}

}  // namespace

StyleChain::StyleChain(pugi::xml_node styles_root) {
  const pugi::xml_node defaults = dx::child(styles_root, WR + "docDefaults");
  default_bold_ = bold_of(dx::child(dx::child(defaults, WR + "rPrDefault"), WR + "rPr"));
  default_indents_ = indents_of(dx::child(dx::child(defaults, WR + "pPrDefault"), WR + "pPr"));
  for (pugi::xml_node s : dx::children(styles_root, WR + "style")) define(s);
  default_paragraph_ = dx::StyleFactsMap(styles_root).default_paragraph_style();
}

void StyleChain::define(pugi::xml_node s) {
  const std::optional<std::string_view> id = dx::attr(s, WR + "styleId");
  if (!id) return;
  Style style;
  if (const std::optional<std::string_view> based =
          dx::attr(dx::child(s, WR + "basedOn"), WR + "val")) {
    style.based_on.emplace(*based);
  }
  style.bold = bold_of(dx::child(s, WR + "rPr"));
  style.indents = indents_of(dx::child(s, WR + "pPr"));
  styles_[std::string(*id)] = std::move(style);
}

const StyleChain& StyleChain::none() noexcept {
  static const StyleChain empty;
  return empty;
}

std::optional<bool> StyleChain::along(std::string_view id, std::optional<bool> Style::*field,
                                      bool paragraph) const {
  std::string current(id);
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    auto it = styles_.find(current);
    if (it == styles_.end() && depth == 0 && paragraph) it = styles_.find(default_paragraph_);
    if (it == styles_.end()) return std::nullopt;
    if (const std::optional<bool>& value = it->second.*field) return value;
    if (!it->second.based_on) return std::nullopt;
    current = *it->second.based_on;
  }
  return std::nullopt;
}

bool StyleChain::indents(std::optional<std::string_view> style_id) const {
  const std::optional<bool> own =
      along(style_id.value_or(default_paragraph_), &Style::indents, true);
  return own.value_or(default_indents_.value_or(false));
}

bool StyleChain::bold(std::optional<std::string_view> para_style,
                      std::optional<std::string_view> run_style) const {
  if (run_style) {
    if (const std::optional<bool> value = along(*run_style, &Style::bold, false)) return *value;
  }
  const std::optional<bool> value =
      along(para_style.value_or(default_paragraph_), &Style::bold, true);
  return value.value_or(default_bold_.value_or(false));
}

}  // namespace dvn::headings_fix
