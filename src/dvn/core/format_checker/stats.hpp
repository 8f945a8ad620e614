// The statistics of a thesis that one pass gathers before any check runs:
// the fonts and sizes of direct run formatting, the first-line indents, the
// headings and their styles, the margins, the table borders and the media
// count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/json.hpp"
#include "dvn/base/ordered_map.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/format_checker/reading.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_checker {

// An insertion-ordered count of texts: keys appear in the order in which
// they were first counted (base::to_json gives its plain JSON object).
using Tally = base::OrderedCounter<std::string>;

struct DiagnosisStats {
  Tally font_c;                      // w:rFonts/@w:eastAsia of direct run formatting, per run
  Tally sz_c;                        // w:sz/@w:val of direct run formatting, per run
  Tally firstline_c;                 // first-line indent text of every paragraph, "None" without
  std::int64_t heading_builtin = 0;  // headings with a built-in heading style
  std::int64_t heading_custom = 0;   // headings with another style or none
  docxutils::PageMargins margins;    // of the first section
  docxutils::TableBorders tables;    // one map per table, nested tables included
  std::int64_t media = 0;            // files stored under "word/media/"
  std::int64_t para_count = 0;       // paragraph records

  friend bool operator==(const DiagnosisStats&, const DiagnosisStats&) = default;
};

// One pass over the runs of `root` and over the paragraphs of `reading`
// (the reading of that root), plus the margins, tables and media entries
// of the package. The headings are those that the fix restyles (their
// roles: a heading below level 3 known by its style alone keeps its look);
// one counts as built-in when its style is Word's heading style by id or
// name (thesis::builtin_heading_level). Changes nothing; failures of the
// readers reach the caller.
DiagnosisStats collect_stats(const docxutils::OpenPackage& z, pugi::xml_node root,
                             const ThesisReading& reading);

}  // namespace dvn::format_checker
