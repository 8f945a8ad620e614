/*
 * Formats the footnotes part in a tree parsed from its text and hands back new text only if
 * something changed. Each paragraph is first tested for being a separator or holding an image, and
 * the rest go through write_look, whose result says whether it altered the paragraph. The caller's
 * package is not touched here.
 */
#include "dvn/core/headings_fix/footnotes.hpp"

#include <algorithm>
#include <iterator>

#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/look_writer.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;
using dx::WR;

namespace {

template <class List>
bool listed(const List& list, std::string_view value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Whether `p` lies in a footnote that holds a separator line or the
// continuation notice.
bool in_separator_footnote(pugi::xml_node p) {
  // Climbs through all ancestors because a paragraph can sit deeper than directly under its
  // footnote, for instance in a table cell. The nearest w:footnote decides, and one without w:type
  // counts as an ordinary note.
  for (pugi::xml_node n = p.parent(); n; n = n.parent()) {
    if (dx::is(n, WR + "footnote")) {
      const std::optional<std::string_view> type = dx::attr(n, WR + "type");
      return type && listed(FOOTNOTE_SEPARATOR_TYPES, *type);
    }
  }
  return false;
}

bool is_separator(pugi::xml_node p) {
  if (in_separator_footnote(p)) return true;
  const std::optional<std::string> style = cur_style_id(p);
  return style && listed(FOOTNOTE_SEPARATOR_STYLES, *style);
}

}  // namespace

std::optional<std::string> formatted_footnotes(std::string_view part,
                                               const profile::Requirement& required,
                                               const docxutils::Look& look) {
  dx::XmlDocument doc = dx::parse_xml(part, dx::FOOTNOTES_PART);
  const docxutils::Look notes = look.over(doc.root());
  std::size_t changed = 0;
  for (pugi::xml_node p : dx::descendants(doc.root(), WR + "p")) {
    if (is_separator(p) || docxutils::has_image(p)) continue;
    if (write_look(p, required, notes).changed()) ++changed;
  }
  // With no paragraph altered the tree is not serialised, which spares the caller a rewrite that
  // would differ in spelling only.
  if (changed == 0) return std::nullopt;
  return dx::to_doc_xml(doc.root());
}

}  // namespace dvn::headings_fix
