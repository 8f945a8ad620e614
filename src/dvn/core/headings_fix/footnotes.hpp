// The footnotes of a thesis formatted with the profile's footnote
// requirement. The footnotes part is a tree of its own, apart from the
// main part that the other passes edit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/profile/requirement.hpp"

namespace dvn::headings_fix {

// The paragraph styles of Word's separator lines, never formatted.
inline constexpr std::string_view FOOTNOTE_SEPARATOR_STYLES[] = {"FootnoteTextSeparator",
                                                                 "FootnoteContinuationSeparator"};
// The w:type values of the footnotes that hold the separator lines and the
// continuation notice. Word writes them without a paragraph style, and
// formatting them would change the line between text and notes.
inline constexpr std::string_view FOOTNOTE_SEPARATOR_TYPES[] = {
    "separator", "continuationSeparator", "continuationNotice"};

// Formats the paragraphs of the footnotes part whose text is `part` with
// `required`: every w:p at any depth, in document order, except the
// paragraphs of a separator footnote (a w:footnote ancestor of a type in
// FOOTNOTE_SEPARATOR_TYPES), the paragraphs styled as a separator
// (FOOTNOTE_SEPARATOR_STYLES) and the paragraphs that hold a picture, each
// brought to the requirement by write_look, with the styles of `look` (the
// main part's, whose styles part the notes share). The footnote numbers
// (runs with a w:footnoteRef) keep their properties, superscript included.
// Returns the new text of the part (to_doc_xml) when at least one
// paragraph changed, nullopt when all conform. Throws docxutils::XmlError
// when `part` is no well-formed XML.
std::optional<std::string> formatted_footnotes(std::string_view part,
                                               const profile::Requirement& required,
                                               const docxutils::Look& look);

}  // namespace dvn::headings_fix
