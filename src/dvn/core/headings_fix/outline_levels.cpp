/*
 * Decides whether styles lead to an outline level by following their w:basedOn links.
 * OutlineStyles turns a styles part into positions: by_id_ maps an id to its place in nodes_, and
 * bases_ holds the place of each style's base, so that the chain search walks plain integers.
 * applied_styles_have_outline chooses which styles to ask about and puts them all to one such
 * index, while style_has_outline builds a fresh one per call.
 */
#include "dvn/core/headings_fix/outline_levels.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dvn/base/soft_fail.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/style_chain.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/heading_style.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;
using dx::WR;

namespace {

bool builtin_heading_name(pugi::xml_node style) {
  const std::string name =
      base::lower(base::strip(dx::attr(dx::child(style, WR + "name"), WR + "val").value_or("")));
  // "heading " is eight characters, so a length of nine leaves room for one digit: "heading 3"
  // passes, "heading 10" does not.
  return name.size() == 9 && name.starts_with("heading ") && name[8] >= '1' && name[8] <= '9';
}

// The styles of a styles part by id (the first of a repeated id), with the
// answer of style_has_outline kept for each style of every chain asked.
class OutlineStyles {
 public:
  explicit OutlineStyles(pugi::xml_node styles_root) {
    for (pugi::xml_node s = styles_root.child("w:style"); s; s = s.next_sibling("w:style")) {
      const pugi::xml_attribute id = s.attribute("w:styleId");
      // The position is taken before the push, and a repeated id inserts nothing and pushes
      // nothing, so every stored position matches its node.
      if (id && by_id_.try_emplace(id.value(), nodes_.size()).second) nodes_.push_back(s);
    }
    bases_.assign(nodes_.size(), dx::ChainSearch::NONE);
    for (std::size_t k = 0; k < nodes_.size(); ++k) {
      const std::string based_on =
          std::string(dx::attr(dx::child(nodes_[k], WR + "basedOn"), WR + "val").value_or(""));
      // A base that is missing, empty or not defined in the part stays NONE, which ends the chain
      // there.
      if (const auto at = by_id_.find(based_on); !based_on.empty() && at != by_id_.end()) {
        bases_[k] = static_cast<std::int32_t>(at->second);
      }
    }
    search_ = dx::ChainSearch(nodes_.size());
  }

  bool defines(std::string_view sid) const { return by_id_.contains(sid); }

  // Not const, because the search stores what it learns.
  bool has_outline(std::string_view sid) {
    const auto at = by_id_.find(sid);
    if (at == by_id_.end()) return false;
    const auto states = [this](std::int32_t i) {
      const pugi::xml_node style = nodes_[static_cast<std::size_t>(i)];
      return dx::child(dx::child(style, WR + "pPr"), WR + "outlineLvl") ||
             builtin_heading_name(style);
    };
    return search_.first(
               static_cast<std::int32_t>(at->second),
               [this](std::int32_t i) { return bases_[static_cast<std::size_t>(i)]; },
               states) != dx::ChainSearch::NONE;
  }

 private:
  std::map<std::string, std::size_t, std::less<>> by_id_;
  std::vector<pugi::xml_node> nodes_;
  std::vector<std::int32_t> bases_;
  dx::ChainSearch search_;
};

}  // namespace

bool style_has_outline(pugi::xml_node styles_root, std::string_view sid) {
  return OutlineStyles(styles_root).has_outline(sid);
}

bool applied_styles_have_outline(const FixState& s, base::Notices& notices) {
  const dx::XmlDocument* written = nullptr;
  try {
    written = s.package.styles();
  } catch (const std::exception& e) {
    (void)base::input_failure(e, notices);
    return false;
  }
  if (written == nullptr) return false;
  OutlineStyles styles(written->root());
  thesis::StyleIds applied = s.applied_heading_styles();
  // No record names a style, so the configured levels stand in; each is resolved against the
  // thesis's styles but counts only if the written part defines it.
  if (applied.empty()) {
    for (const auto& [level, id] : s.headings().style_for) {
      const std::string sid =
          thesis::resolve_heading_style(id, s.styles(), static_cast<int>(level));
      if (styles.defines(sid)) applied.insert(sid);
    }
  }
  // all_of is true for an empty set, so emptiness must be ruled out first.
  return !applied.empty() &&
         std::all_of(applied.begin(), applied.end(),
                     [&](const std::string& sid) { return styles.has_outline(sid); });
}

}  // namespace dvn::headings_fix
