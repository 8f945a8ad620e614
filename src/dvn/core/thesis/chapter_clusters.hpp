// Chapter-like lines that stand in clusters: a list of chapters or the
// lines of a table of contents, where several paragraphs that begin like a
// chapter (第一章, 第2节, ...) follow one another closely. Such paragraphs
// are no headings; the diagnosis and the fix run both leave them alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/records.hpp"

namespace dvn::thesis {

// A chapter-like paragraph start.
inline constexpr std::string_view CHAP_CAND = R"(^第[一二三四五六七八九十百千\d]+[章篇编节])";
// Largest index distance at which two chapter-like paragraphs form a
// cluster.
inline constexpr std::size_t K_CLUSTER = 3;

// Indices, ascending, of the paragraphs whose stripped text starts like a
// chapter (CHAP_CAND) and that have another such paragraph at most
// K_CLUSTER positions away. A text that is not UTF-8 is never chapter-like.
std::vector<std::size_t> demoted_chapter_indices(
    const std::vector<docxutils::ParagraphRecord>& paras);
// The same over the paragraphs' texts.
std::vector<std::size_t> demoted_chapter_indices(const std::vector<std::string>& texts);
std::vector<std::size_t> demoted_chapter_indices(const std::vector<std::string_view>& texts);

}  // namespace dvn::thesis
