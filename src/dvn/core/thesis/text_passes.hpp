// Which paragraphs the fix's passes over the body text change, and how:
// decided here for the fix that changes them and the check that names
// them.
//
// The passes look at the body's text (body_text_flags): paragraphs of the
// body region outside tables, captions, pictures, display equations and
// structural pages.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::thesis {

// The label that the numbering pass writes as text before each paragraph
// of `paras` (every w:p of the main part, scanned as `facts`), or nullopt:
// a paragraph of the body's text (`body`, body_text_flags) that numbers
// itself (its own w:numPr, no w:numId 0) with a certain label, not from
// its style's numbering, in no heading style (is_heading_style with
// `heading_sids`), no structural title or contents paragraph by its text,
// whose label as text would not make it a numbered heading (「1. 数据处理
// 量大」); and only where every paragraph of its list is such a paragraph,
// since a list turns into text whole or not at all.
std::vector<std::optional<docxutils::ListLabel>> labels_as_text(
    const std::vector<pugi::xml_node>& paras, const std::vector<docxutils::ParagraphScan>& facts,
    const std::vector<bool>& body, const docxutils::ListLabels& labels,
    const docxutils::StyleMap& styles, const StyleIds& heading_sids);

// Writes `label` as text, as the numbering pass does: a run before the
// paragraph's first run of text (at the paragraph's level, before the
// element that holds that run), with that run's properties (at the
// paragraph's end, with its mark's properties, when it has no text), the
// label's space or tab after it; and takes the paragraph's w:numPr away.
void write_label_as_text(pugi::xml_node p, const docxutils::ListLabel& label);

// The number of ASCII marks that the punctuation pass makes full-width in
// a paragraph scanned as `f`, its list label `label` written as text
// before it (write_label_as_text): 0 outside the body's text (`body`
// false) and for what converts_punctuation exempts.
std::size_t punctuation_changes(const docxutils::ParagraphScan& f,
                                const std::optional<docxutils::ListLabel>& label, bool body,
                                const docxutils::StyleMap& styles, const StyleIds& heading_sids);

}  // namespace dvn::thesis
