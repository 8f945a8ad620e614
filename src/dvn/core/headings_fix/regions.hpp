// The regions of a thesis as the passes over its body text receive them,
// and the paragraph index they are given in.
//
// The paragraph index of a w:p is its position among all w:p of the main
// document part in document order (pre-order), counted from 0: paragraphs
// inside tables, content controls and text boxes included. It is the
// position of the paragraph's record in docxutils::paragraphs, so the
// diagnosis and the fix number paragraphs alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/node_set.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/headings_fix/captions.hpp"
#include "dvn/core/thesis/heading_style.hpp"

namespace dvn::headings_fix {

// What the fix run has found out about the thesis before its passes over
// the body text run; no paragraph is added or removed in between, so the
// indexes stay valid.
struct Regions {
  // Paragraph index of the first chapter heading, and of the reference-
  // list heading.
  std::optional<std::size_t> first_chap;
  std::optional<std::size_t> ref_start;
  // The first chapter is the thesis's first long line, for want of a
  // heading: body text itself, inside the body region.
  bool first_chap_is_body = false;
  // The thesis's default paragraph style (w:default), which a paragraph
  // set back to body text gets; empty where it has none.
  std::string default_style;
  // Every paragraph that lies anywhere inside a w:tbl (table_paragraphs).
  docxutils::NodeSet tbl_ps;
  // The paragraphs below an mc:Fallback: stand-ins for their mc:Choice,
  // which the passes never touch (the choice is what Word shows).
  docxutils::NodeSet fallback_ps;
  // The display equation lines (equations alone, with their number at
  // most), which no pass over the body text changes.
  docxutils::NodeSet equation_ps;
  // The content of the structural pages (the abstracts, the
  // acknowledgements, the appendix: thesis::ParagraphRole::page), which
  // belongs to the structural pass alone, with or without a reference
  // list: no pass over the body text changes it.
  docxutils::NodeSet page_ps;
  // The caption and note paragraphs (caption_targets).
  CaptionTargets cap_targets;
  // The thesis's styles, and the style ids the profile names as heading
  // styles.
  docxutils::StyleMap styles_map;
  thesis::StyleIds heading_sids;
  // The paragraphs that hold a picture (image_paragraphs), once the fix run
  // has found them; without them each paragraph is asked (has_image).
  // Nothing in the run adds or removes a picture.
  std::optional<docxutils::NodeSet> image_ps;

  bool holds_image(pugi::xml_node p) const {
    return image_ps ? image_ps->contains(p) : docxutils::has_image(p);
  }

  // The body region of the passes over the body text: after first_chap
  // (from it when first_chap_is_body) and, when there is one, before
  // ref_start; nothing without first_chap. The two headings themselves lie
  // outside.
  bool in_body(std::size_t index) const noexcept {
    return first_chap && (index > *first_chap || (first_chap_is_body && index == *first_chap)) &&
           (!ref_start || index < *ref_start);
  }
};

// Every w:p strictly below `root`, in document order: element i has the
// paragraph index i.
std::vector<pugi::xml_node> document_paragraphs(pugi::xml_node root);

// A paragraph with its paragraph index.
struct IndexedParagraph {
  std::size_t index;
  pugi::xml_node p;
};

// The paragraphs of `root` that the passes over the body text look at
// further, in document order: in the body region (in_body), not inside a
// table (tbl_ps), no caption or note (cap_targets), not below an
// mc:Fallback (fallback_ps), no display equation line (equation_ps), no
// content of a structural page (page_ps), holding no picture
// (holds_image). Empty without first_chap.
std::vector<IndexedParagraph> body_text_paragraphs(pugi::xml_node root, const Regions& regions);
// The same among `paras`, every w:p of the tree in document order
// (document_paragraphs), as the fix run has found them.
std::vector<IndexedParagraph> body_text_paragraphs(const std::vector<pugi::xml_node>& paras,
                                                   const Regions& regions);

// Every w:p below some w:tbl below `root`, nested tables included. Linear
// in the size of the tree, however deep the tables nest.
docxutils::NodeSet table_paragraphs(pugi::xml_node root);

}  // namespace dvn::headings_fix
