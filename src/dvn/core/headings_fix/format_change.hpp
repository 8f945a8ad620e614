// The step that the passes over captions, structural pages and similar
// paragraphs share: a paragraph formatted with a requirement when it needs
// it, and the change recorded.
#pragma once

#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/headings_fix/change_record.hpp"
#include "dvn/core/headings_fix/style_chain.hpp"
#include "dvn/core/profile/profile.hpp"

namespace dvn::headings_fix {

// When para_needs_fix holds for the w:p `p` and `spec` (over `chain`, what
// the styles give): takes current_fmt of `p`, formats its runs
// (format_runs, over `chain`) and then the paragraph
// (set_para_format, no style, so the paragraph keeps its own), and appends
// format_record(`kind`, `p`, that old format, `spec`, `manual_form`) to `changes`. Returns
// whether it did; a paragraph that conforms is left as it is. Throws what
// format_record throws for an unknown kind (before anything changes) and
// what the writers throw.
bool format_if_needed(std::vector<ChangeRecord>& changes, pugi::xml_node p, std::string_view kind,
                      const profile::LevelSpec& spec, const StyleChain& chain,
                      bool manual_form = false);

}  // namespace dvn::headings_fix
