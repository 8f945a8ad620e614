// Page margins stated in a template comment, in centimetres.
//
// A school template writes its margins as prose, in the manner of
// 「页边距：上—2.8 cm，下—2.5 cm，左—3 cm，右—2.5 cm」. parse_page_spec reads
// the side margins and the header and footer distances from such a text
// into the margin record of the profile (profile::PageSpec).
#pragma once

#include <string_view>

#include "dvn/core/profile/page_spec.hpp"

namespace dvn::thesis {

// Reads the margins from the text of a page-margin comment. Never fails:
// phrases that are not recognised, and numbers that cannot be read, leave
// their key unset; an empty text gives the empty record.
profile::PageSpec parse_page_spec(std::string_view text);

}  // namespace dvn::thesis
