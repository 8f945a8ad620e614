// Is this paragraph a line of the table of contents?
//
// A contents entry repeats a heading's text, so without this test it would
// be taken for the heading itself: a contents line "参考文献……45" would start
// the reference list before the body, and the entries of a contents list
// would be counted as headings. Every engine that looks for the reference
// heading, the first chapter or the headings of a thesis asks this one
// question, so that they agree on which paragraphs are contents lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/records.hpp"

namespace dvn::thesis {

// The title part of a contents entry that ends in its page number: the
// stripped text without a final group of one to three digits (not preceded
// by a digit) and without the leader dots (…, ., ·, ．) and white space
// before it. nullopt when the stripped text does not end so. The tab of a
// contents entry is no text, so "参考文献12" gives "参考文献"; "参考文献 2021"
// (four digits) gives nullopt. The result views `text`.
std::optional<std::string_view> contents_entry_title(std::string_view text);

// Whether `text`, white space around it aside, is a page number: one to
// three arabic digits, or a roman numeral (i, v, x, l, c in either case) of
// at most eight letters, as the front matter is numbered.
bool is_page_number(std::string_view text);

// Whether the stripped text ends in a page number after dot leaders: "…",
// or at least three of ".", "·" and "．" ("绪论……1", "Abstract.....III").
bool ends_in_leader_page_number(std::string_view text);

// True when `style_id` names a table-of-contents style: its name in
// `styles` (the empty text when the map lacks the id) contains "toc" after
// lower-casing or contains "目录", or the id after lower-casing begins with
// "toc" or "contents". An empty id is no such style.
bool is_contents_style(std::string_view style_id, const docxutils::StyleMap& styles);

// True when a paragraph with this text and paragraph style is a contents
// line: is_toc_residue holds for the text, or the text ends in a page
// number and its title part (contents_entry_title) is still a reference
// heading or a structural title, or it ends in a page number after dot
// leaders (ends_in_leader_page_number), or the style is a
// table-of-contents style.
bool is_contents_line(std::string_view text, std::optional<std::string_view> style_id,
                      const docxutils::StyleMap& styles);
bool is_contents_line(const docxutils::ParagraphRecord& paragraph,
                      const docxutils::StyleMap& styles);

// The index of the reference-list heading: the first record whose stripped
// text is_reference_heading accepts and that is no contents line (with
// `styles`, the document's style map), so that a contents entry
// "参考文献……45" does not start the list before the body. nullopt when
// there is none.
std::optional<std::size_t> find_ref_start(const std::vector<docxutils::ParagraphRecord>& paras,
                                          const docxutils::StyleMap& styles);

}  // namespace dvn::thesis
