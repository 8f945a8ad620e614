// What the diagnosis reads of a thesis once, for all of its checks: the
// paragraph records (their text and the formatting they state themselves),
// what the scan of the document found of each paragraph (its fields,
// pictures, equations, text boxes), and the role of each paragraph as the
// fix reads it (thesis::paragraph_roles, Variant::fix, with the school's
// heading styles). The checks take body text, headings, captions and the
// reference list from these roles, so that they look at what the fix
// formats and leave alone what it leaves: contents lines, display equation
// lines, text-box content, pages before the body, small print next to
// tables and pictures.
#pragma once

#include <cstddef>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_checker {

struct ThesisReading {
  // One record per paragraph of the main part, in document order.
  std::vector<docxutils::ParagraphRecord> paras;
  // What the scan found of each of those paragraphs (same indexes).
  std::vector<docxutils::ParagraphScan> facts;
  // The thesis's styles, and the style ids the profile names as the
  // school's heading styles (none without a profile).
  docxutils::StyleMap styles;
  thesis::StyleIds heading_sids;
  // The roles of the paragraphs as the fix reads them.
  thesis::ThesisRoles roles;
  // The small print next to tables and pictures (thesis::small_print_flags
  // with the body requirement's size), which the fix leaves as it is.
  std::vector<bool> small_print;

  // The body text that the fix formats as such: the body text proper
  // (ThesisRoles::body_prose) but the small print.
  bool body_text(std::size_t i) const noexcept { return roles.body_prose(i) && !small_print[i]; }
};

// The reading of the document tree `root` (a w:document) with its `styles`,
// for `profile` (null or an empty map: none), its paragraphs' list labels
// (the reference entries that Word numbers) read from `labels_from`, as the
// fix reads them; without a package no paragraph has a label. Reads only;
// failures of the readers (docxutils::DocumentTooLarge among them) reach
// the caller.
ThesisReading read_thesis(pugi::xml_node root, docxutils::StyleMap styles,
                          const base::Json& profile = nullptr,
                          const docxutils::Package* labels_from = nullptr);

}  // namespace dvn::format_checker
