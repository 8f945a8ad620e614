/*
 * Brings one paragraph to the format of a level's specification and records the change; a
 * paragraph that already conforms is neither written nor recorded, and the result is false.
 */
#include "dvn/core/headings_fix/format_change.hpp"

#include <string>

#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/change_texts.hpp"
#include "dvn/core/headings_fix/needs_fix.hpp"

namespace dvn::headings_fix {

bool format_if_needed(std::vector<ChangeRecord>& changes, pugi::xml_node p, std::string_view kind,
                      const profile::LevelSpec& spec, const StyleChain& chain, bool manual_form) {
  const FormatRequirement req = format_requirement(spec);
  if (!para_needs_fix(p, req, chain)) return false;
  // Must be read before format_runs and set_para_format, since afterwards the paragraph shows the
  // new format.
  std::string old = current_fmt(p);
  // The record is made before the writers run: an unknown kind then
  // changes nothing.
  ChangeRecord record = format_record(kind, p, std::move(old), spec, manual_form);
  format_runs(p, req.runs, chain);
  set_para_format(p, req.para);
  changes.push_back(std::move(record));
  return true;
}

}  // namespace dvn::headings_fix
