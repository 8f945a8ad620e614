// Which of a template's styles describe its headings and its body text.
//
// A styles part names far more styles than a school uses: Word links
// every heading style to a character style of the same name ("标题 1
// 字符"), adds body-named styles that no paragraph uses, and many
// templates give their cover and title styles an outline level. The
// choices here take paragraph styles only, and where several qualify, the
// one the template's own headings or prose use most.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_profile/template_paragraphs.hpp"

namespace dvn::format_profile {

// The heading style of `level` (1 to 3), from the paragraph styles of the
// styles part, in this order of kinds:
//   1. named "heading N" (Word's built-in heading style, any id; or the
//      ids Heading1 to Heading3);
//   2. named after the pattern 标题 and a digit that gives this level, or
//      linked to a character style so named;
//   3. with outline level N-1 (its own, else through its base styles),
//      when most of the template's paragraphs in it with text are headings
//      by their role (a cover title or Word's Title style has outline level
//      0 too, but no heading paragraphs).
// Of several of the first kind that has any, the one the template's
// heading paragraphs use most; on a tie, the first in the styles part.
// nullopt when no style qualifies.
std::optional<std::string> heading_record_style(int level, const docxutils::StyleMap& styles,
                                                const TemplateParagraphs& paragraphs);

// Whether a style id or name names body text: a body keyword begins it
// (thesis::is_body_style_name), or the name ends in 正文, as a school's
// own body style does ("论文正文").
bool names_body_text(std::string_view sid, std::string_view name);

// The body style among `candidates` (paragraph styles that name body text,
// in style-map order; an empty id is a style without one): the one the
// template's prose paragraphs use most; when no prose paragraph uses any,
// the one all its paragraphs use most; when none is used, the last. Ties
// go to the later style. nullopt only without candidates.
std::optional<std::size_t> choose_body(const std::vector<std::string>& candidates,
                                       const TemplateParagraphs& paragraphs);

}  // namespace dvn::format_profile
