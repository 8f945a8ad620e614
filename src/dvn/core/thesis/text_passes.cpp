/*
 * Turns automatic list numbers into typed text and counts the punctuation marks to be widened,
 * with each decision kept apart from the edit. labels_as_text looks at all the paragraphs
 * together, because whether one converts depends on the others in its list. Its labels then serve
 * write_label_as_text, which edits the tree, and punctuation_changes, which only counts. The
 * labels must be worked out before any is written, since writing removes the w:numPr that the
 * decision reads.
 */
#include "dvn/core/thesis/text_passes.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/node_set.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/punctuation.hpp"
#include "dvn/core/thesis/style_kinds.hpp"

namespace dvn::thesis {

namespace dx = docxutils;
using dx::WR;

std::vector<std::optional<docxutils::ListLabel>> labels_as_text(
    const std::vector<pugi::xml_node>& paras, const std::vector<docxutils::ParagraphScan>& facts,
    const std::vector<bool>& body, const docxutils::ListLabels& labels,
    const docxutils::StyleMap& styles, const StyleIds& heading_sids) {
  // The shortest input bounds both loops; entries of the result past it stay nullopt.
  const std::size_t n = std::min({paras.size(), facts.size(), body.size()});
  std::vector<std::optional<docxutils::ListLabel>> out(paras.size());
  dx::NodeSet converts;
  for (std::size_t i = 0; i < n; ++i) {
    if (!body[i]) continue;
    const pugi::xml_node p = paras[i];
    const docxutils::ParagraphScan& f = facts[i];
    const pugi::xml_node num_pr = dx::child(dx::child(p, WR + "pPr"), WR + "numPr");
    if (!num_pr) continue;
    const std::optional<std::string_view> id =
        dx::attr(dx::child(num_pr, WR + "numId"), WR + "val");
    // In WordprocessingML a w:numId of 0 switches numbering off, so such a paragraph shows no
    // number that could be typed out.
    if (id && base::py_int(*id) == 0) continue;
    const std::string_view style = f.style ? std::string_view(*f.style) : std::string_view();
    if (is_heading_style(style, styles, heading_sids)) continue;
    const std::string_view t = base::strip(f.text);
    if (!t.empty() && (is_structural_title(t) ||
                       is_toc_paragraph(f.text, style, f.toc_field, styles, heading_sids))) {
      continue;
    }
    std::optional<docxutils::ListLabel> label = labels.label(p);
    if (!label || labels.numbering_from_style(p)) continue;
    if (reads_as_numbered_heading(base::strip(label->text + label->suffix + f.text))) continue;
    out[i] = std::move(label);
    converts.insert(p);
  }
  // This needs the first loop finished, because a list's members may come later in the document.
  // If the second of three items was refused, the first and third lose their labels here. converts
  // itself stays as it was, so the order of the resets does not matter.
  for (std::size_t i = 0; i < n; ++i) {
    if (!out[i]) continue;
    const std::vector<pugi::xml_node>& members = labels.list_members(paras[i]);
    if (std::any_of(members.begin(), members.end(),
                    [&](pugi::xml_node m) { return !converts.contains(m); })) {
      out[i].reset();
    }
  }
  return out;
}

std::size_t punctuation_changes(const docxutils::ParagraphScan& f,
                                const std::optional<docxutils::ListLabel>& label, bool body,
                                const docxutils::StyleMap& styles, const StyleIds& heading_sids) {
  if (!body) return 0;
  std::string labelled;
  // A space after the label is part of the text judged, but a tab is left out, since
  // write_label_as_text makes it an element of its own. Marks inside the label can be counted
  // along with those of the paragraph. labelled is declared outside the branch because text may be
  // a view into it.
  if (label) labelled = label->text + (label->suffix == " " ? " " : "") + f.text;
  const std::string_view text = label ? std::string_view(labelled) : std::string_view(f.text);
  if (!has_changing_mark(text)) return 0;
  if (!converts_punctuation(text, f.style.value_or(std::string()), f.toc_field, styles,
                            heading_sids)) {
    return 0;
  }
  return converted_marks(text).size();
}

namespace {

// The first run of the paragraph's own content (text boxes and stand-ins
// aside) that holds text.
pugi::xml_node first_text_run(pugi::xml_node p) {
  pugi::xml_node found;
  dx::walk_pruned(p, [&](pugi::xml_node el) {
    if (dx::is(el, WR + "pPr") || dx::is(el, WR + "txbxContent") || dx::is_fallback(el)) {
      return dx::Walk::over;
    }
    // Other elements, such as a hyperlink, are entered, so the run found need not be a direct
    // child of the paragraph.
    if (!dx::is(el, WR + "r")) return dx::Walk::into;
    for (pugi::xml_node t : dx::children(el, WR + "t")) {
      if (!dx::text_of(t).empty()) {
        found = el;
        return dx::Walk::stop;
      }
    }
    return dx::Walk::over;
  });
  return found;
}

// The properties of a paragraph mark, as those of a run: without the
// marks of tracked changes, which belong to the mark alone.
void as_run_properties(pugi::xml_node rpr) {
  static constexpr std::array<dx::QName, 5> mark_only = {WR + "ins", WR + "del", WR + "moveFrom",
                                                         WR + "moveTo", WR + "rPrChange"};
  dx::remove_children(rpr, mark_only);
}

}  // namespace

void write_label_as_text(pugi::xml_node p, const dx::ListLabel& label) {
  const pugi::xml_node num_pr = dx::child(dx::child(p, WR + "pPr"), WR + "numPr");
  const pugi::xml_node text_run = first_text_run(p);
  // Climbs to the direct child of the paragraph that holds the run, so a label before a hyperlink
  // stays outside the link. Without a text run the anchor is null and the new run stays at the
  // end.
  pugi::xml_node anchor = text_run;
  while (anchor && anchor.parent() != p) anchor = anchor.parent();

  const pugi::xml_node run = dx::append_element(p, WR + "r");
  if (anchor) dx::move_before(run, anchor);
  const pugi::xml_node source =
      text_run ? dx::child(text_run, WR + "rPr") : dx::child(dx::child(p, WR + "pPr"), WR + "rPr");
  if (source) {
    // The properties go in before the text, as w:rPr has to be the first child of a run.
    const pugi::xml_node rpr = dx::import_element(run, source);
    if (!text_run) as_run_properties(rpr);
  }
  std::string text = label.text;
  if (label.suffix == " ") text += ' ';
  const pugi::xml_node t = dx::append_element(run, WR + "t");
  dx::set_text(t, text);
  // Without xml:space="preserve" Word drops the space at the end of a label such as "1. ".
  if (text.find(' ') != std::string::npos) dx::set_attr(t, dx::XMLR + "space", "preserve");
  if (label.suffix == "\t") dx::append_element(run, WR + "tab");
  dx::remove(num_pr);
}

}  // namespace dvn::thesis
