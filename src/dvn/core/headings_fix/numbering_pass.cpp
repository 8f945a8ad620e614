#include "dvn/core/headings_fix/numbering_pass.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/node_set.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/heading_para.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;

// numId 0 is the "no numbering" list of WordprocessingML.
bool switches_numbering_off(pugi::xml_node num_pr) {
  const std::optional<std::string_view> id = dx::attr(dx::child(num_pr, WR + "numId"), WR + "val");
  return id && base::py_int(*id) == 0;
}

bool is_fallback(pugi::xml_node el) {
  return dx::local_name(el) == "Fallback" && dx::namespace_uri(el) == dx::MC_NS;
}

// The first run of the paragraph's own content (text boxes and stand-ins
// aside) that holds text.
pugi::xml_node first_text_run(pugi::xml_node p) {
  pugi::xml_node found;
  dx::walk_pruned(p, [&](pugi::xml_node el) {
    if (dx::is(el, WR + "pPr") || dx::is(el, WR + "txbxContent") || is_fallback(el)) {
      return dx::Walk::over;
    }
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

// Writes `label` as a run before the paragraph's first run of text (at
// the paragraph's level, before the element that holds that run), with
// that run's properties; at the paragraph's end, with its mark's
// properties, when it has no text.
void write_label(pugi::xml_node p, const dx::ListLabel& label) {
  const pugi::xml_node text_run = first_text_run(p);
  pugi::xml_node anchor = text_run;
  while (anchor && anchor.parent() != p) anchor = anchor.parent();

  const pugi::xml_node run = dx::append_element(p, WR + "r");
  if (anchor) dx::move_before(run, anchor);
  const pugi::xml_node source =
      text_run ? dx::child(text_run, WR + "rPr") : dx::child(dx::child(p, WR + "pPr"), WR + "rPr");
  if (source) {
    const pugi::xml_node rpr = dx::import_element(run, source);
    if (!text_run) as_run_properties(rpr);
  }
  std::string text = label.text;
  if (label.suffix == " ") text += ' ';
  const pugi::xml_node t = dx::append_element(run, WR + "t");
  dx::set_text(t, text);
  if (text.find(' ') != std::string::npos) dx::set_attr(t, dx::XMLR + "space", "preserve");
  if (label.suffix == "\t") dx::append_element(run, WR + "tab");
}

}  // namespace

std::vector<ChangeRecord> remove_numbering_pass(pugi::xml_node root, const Regions& regions,
                                                const dx::ListLabels& labels) {
  std::vector<ChangeRecord> records;
  remove_numbering_pass(body_text_paragraphs(root, regions), regions, labels, records);
  return records;
}

void remove_numbering_pass(const std::vector<IndexedParagraph>& body, const Regions& regions,
                           const dx::ListLabels& labels, std::vector<ChangeRecord>& records) {
  // The body paragraphs whose label can become text, with it.
  std::vector<std::pair<pugi::xml_node, dx::ListLabel>> convertible;
  dx::NodeSet converts;
  for (const auto& [i, p] : body) {
    const pugi::xml_node num_pr = dx::child(dx::child(p, WR + "pPr"), WR + "numPr");
    if (!num_pr || switches_numbering_off(num_pr) ||
        is_heading_para(p, regions.styles_map, regions.heading_sids)) {
      continue;
    }
    const std::string text = paragraph_text(p);
    const std::string_view t = base::strip(text);
    if (!t.empty() && (thesis::is_structural_title(t) ||
                       is_toc_paragraph(p, regions.styles_map, regions.heading_sids))) {
      continue;
    }
    const std::optional<dx::ListLabel> label = labels.label(p);
    if (!label || labels.numbering_from_style(p)) continue;
    // An item that its label, as text, would make a numbered heading (「1.
    // 数据处理量大」) keeps its numbering: the next fix and the check
    // would take it for a chapter.
    if (thesis::reads_as_numbered_heading(base::strip(label->text + label->suffix + text))) {
      continue;
    }
    convertible.emplace_back(p, *label);
    converts.insert(p);
  }
  for (const auto& [p, label] : convertible) {
    // A list turns into text whole or not at all: a paragraph of it that
    // keeps its numbering (a heading-like item, a table cell, a caption)
    // would be counted without the others and show another number.
    const std::vector<pugi::xml_node>& members = labels.list_members(p);
    if (std::any_of(members.begin(), members.end(),
                    [&](pugi::xml_node m) { return !converts.contains(m); })) {
      continue;
    }
    const pugi::xml_node num_pr = dx::child(dx::child(p, WR + "pPr"), WR + "numPr");
    ChangeRecord record = numbering_record(p, label.text);
    write_label(p, label);
    dx::remove(num_pr);
    records.push_back(std::move(record));
  }
}

}  // namespace dvn::headings_fix
