#pragma once
#include "dvn/core/docxutils/builtin_heading.hpp"
#include "dvn/core/docxutils/contents_line.hpp"
#include "dvn/core/docxutils/heading_style.hpp"
#include "dvn/core/docxutils/heuristics.hpp"
namespace dvn::thesis {
using docxutils::builtin_heading_level;
using docxutils::classify_structural_title;
using docxutils::detect_heading;
using docxutils::HeadingGuess;
using docxutils::is_contents_line;
using docxutils::is_reference_heading;
using docxutils::is_structural_title;
using docxutils::is_toc_residue;
using docxutils::looks_like_body_despite_heading_style;
using docxutils::normalise_keyword_text;
using docxutils::normalised_first;
using docxutils::StyleIds;
}  // namespace dvn::thesis
