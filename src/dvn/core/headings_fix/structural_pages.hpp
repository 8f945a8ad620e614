// The structural pages of a thesis (abstract, keywords, English abstract
// and keywords, acknowledgements, appendix): their titles found by
// position, formatted with the profile's title requirements, the content
// of the abstracts and the acknowledgements formatted with the page's
// requirement, and note records on keywords lines and appendices.
#pragma once

#include <array>
#include <string_view>

#include "dvn/core/headings_fix/fix_state.hpp"

namespace dvn::headings_fix {

// The page categories, in the order in which their requirements are read;
// the title requirement of each is its name followed by TITLE_SUFFIX.
inline constexpr std::array<std::string_view, 6> STRUCTURAL_CATEGORIES = {
    "abstract", "keywords", "en_abstract", "en_keywords", "ack", "appendix"};
inline constexpr std::string_view TITLE_SUFFIX = "_title";

// The requirement with which format_structural_pages formats paragraph
// `j` of s.paras_list, the empty map where it leaves the paragraph alone:
//   - title_requirement: a title that the roles take for its page, whose
//     page requirement (`levels` under the category) the profile states,
//     gets the "<category>_title" requirement;
//   - content_requirement: the content of a page (its role's page), but
//     the appendix's, gets the page's requirement.
// Read from `levels` only, as they stand.
profile::LevelSpec title_requirement(const FixState& s, std::size_t j);
profile::LevelSpec content_requirement(const FixState& s, std::size_t j);

// Whether a page of `category` lies before the first chapter (the two
// abstracts and keywords) rather than after the reference list.
bool is_front_matter(std::string_view category) noexcept;

// Runs the structural-page step of a fix over `s`, when the profile's
// `levels` map is not empty (otherwise nothing happens), reading
// requirements from `levels` only:
//  1. with comments on, a keywords_note record for every paragraph outside
//     tables whose stripped text is a keywords line (is_keywords_line); the
//     paragraph is not changed;
//  2. the titles: the paragraphs outside tables, not of a contents style
//     (is_toc_style without heading_sids) and without a contents field,
//     whose stripped text classify_structural_title gives a category that
//     `levels` states; the first English abstract title makes later
//     keywords titles English ones, even when its own page is not taken.
//     A front-matter title is taken only before the first chapter heading,
//     a back-matter one only after the reference heading (anywhere when
//     there is none);
//  3. per title taken, in document order: the title formatted with the
//     "<category>_title" requirement when stated (structural_title); an
//     appendix gets an appendix_note record and nothing after it changes;
//     nothing after a keywords title changes; the content of the abstracts
//     and the acknowledgements, from the title up to the next title taken
//     (a front-matter page never past the first chapter heading, the last
//     page up to the end), formatted with the page's requirement
//     (structural). A content span passes over table, contents, empty and
//     picture paragraphs and stops at the first heading, heading-like line
//     (level 1 to 6), reference heading, structural title or keywords line.
//     The content is the roles' (thesis::ParagraphRole::page): no other
//     step of the run formats it, in the body region or outside.
// Records go to s.changes in this order: keywords notes, then per title its
// title, appendix and content records. Throws what the writers throw.
void format_structural_pages(FixState& s);

}  // namespace dvn::headings_fix
