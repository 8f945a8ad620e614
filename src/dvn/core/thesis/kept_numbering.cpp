/*
 * Works out which list reference a restyled paragraph must carry itself to keep its number, writes
 * that reference, and resolves outline levels. kept_numbering only reads: it compares the list
 * reached through the old style in one style map with that reached through the new style in the
 * other. Its result, when set, is what write_kept_numbering puts into the paragraph's w:pPr.
 * shown_outline_level stands apart from both, and nothing here keeps state between calls.
 */
#include "dvn/core/thesis/kept_numbering.hpp"

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/props.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/builtin_heading.hpp"

namespace dvn::thesis {

namespace dx = docxutils;
using dx::Attr;
using dx::WR;

namespace {

// A list that numbers: a w:numId other than 0.
bool numbers(const std::optional<std::string>& num_id) {
  if (!num_id) return false;
  const std::optional<std::int64_t> n = base::py_int(*num_id);
  // Text that is no integer still counts as a list; only a value that parses to 0 turns numbering
  // off.
  return !n || *n != 0;
}

std::optional<std::int64_t> level_of(const std::optional<std::string>& ilvl) {
  if (!ilvl) return std::nullopt;
  return base::py_int(*ilvl);
}

}  // namespace

std::optional<KeptNumbering> kept_numbering(pugi::xml_node p,
                                            std::optional<std::string_view> old_style,
                                            std::string_view new_style, const dx::StyleMap& before,
                                            const dx::StyleMap& after) {
  const dx::Props own = dx::read_props(dx::child(p, WR + "pPr"));
  // Even an own w:numId of 0 ends here, because a direct setting outranks either style.
  if (own[Attr::num_id]) return std::nullopt;
  const dx::Props& was = before.paragraph_props(old_style);
  const dx::Props& now = after.paragraph_props(new_style);
  const std::optional<std::string>& was_id = was[Attr::num_id];
  const std::optional<std::string>& now_id = now[Attr::num_id];
  if (numbers(was_id)) {
    // A paragraph may state w:ilvl without w:numId. That level then applies under both styles, so
    // only the list ids can differ.
    const std::optional<std::int64_t> was_level =
        own[Attr::num_ilvl] ? level_of(own[Attr::num_ilvl]) : level_of(was[Attr::num_ilvl]);
    const std::optional<std::int64_t> now_level =
        own[Attr::num_ilvl] ? level_of(own[Attr::num_ilvl]) : level_of(now[Attr::num_ilvl]);
    // Ids compare as text, and a missing or unreadable level counts as 0. Old list 3 without a
    // level matches new list 3 at level 0; against new list 5 the result is {"3", 0}.
    if (numbers(now_id) && *now_id == *was_id && was_level.value_or(0) == now_level.value_or(0)) {
      return std::nullopt;
    }
    return KeptNumbering{*was_id, was_level.value_or(0)};
  }
  if (numbers(now_id)) return KeptNumbering{"0", std::nullopt};
  return std::nullopt;
}

void write_kept_numbering(pugi::xml_node p, const KeptNumbering& kept) {
  const pugi::xml_node ppr = dx::get_or_add(p, WR + "pPr");
  pugi::xml_node num_pr = dx::child(ppr, WR + "numPr");
  if (!num_pr) num_pr = dx::insert_ordered(ppr, WR + "numPr");
  // The level is created first because the schema puts w:ilvl before w:numId.
  if (kept.ilvl && !dx::child(num_pr, WR + "ilvl")) {
    const pugi::xml_node ilvl = dx::append_element(num_pr, WR + "ilvl");
    dx::set_attr(ilvl, WR + "val", std::to_string(*kept.ilvl));
  }
  pugi::xml_node num_id = dx::child(num_pr, WR + "numId");
  if (!num_id) num_id = dx::append_element(num_pr, WR + "numId");
  dx::set_attr(num_id, WR + "val", kept.num_id);
}

int shown_outline_level(const dx::ParagraphScan& f, std::optional<std::string_view> style,
                        const dx::StyleMap& styles) {
  constexpr int kBodyText = 9;
  const auto level = [](int outline) {
    // Stored levels start at 0, and 9 means body text: 0 gives 1, 8 gives 9, while 9 or a negative
    // value gives 0.
    return outline >= 0 && outline < kBodyText ? outline + 1 : 0;
  };
  // An own level of 9 also ends the search, so a heading style cannot override it.
  if (f.outline_level) return level(*f.outline_level);
  const std::string_view sid = styles.paragraph_style_of(style);
  if (sid.empty()) return 0;
  if (const std::optional<int> outline = dx::style_outline_level(styles, sid))
    return level(*outline);
  const std::optional<int> named = builtin_heading_level(sid, styles);
  return named && *named >= 1 ? *named : 0;
}

}  // namespace dvn::thesis
