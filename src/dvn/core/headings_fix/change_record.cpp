/*
 * Writes a change record out as JSON, leaving optional keys out when their values are unset, and
 * recognises hints by their kind's text alone.
 */
#include "dvn/core/headings_fix/change_record.hpp"

namespace dvn::headings_fix {

base::Json to_json(const ChangeRecord& record) {
  base::Json out = base::Json::object();
  out["kind"] = record.kind;
  out["text"] = record.text;
  out["level"] = record.level;
  out["old"] = record.old_text;
  out["new"] = record.new_text;
  out["new_name"] = record.new_name;
  out["conf"] = record.conf;
  if (record.note.present()) {
    out["note"] = record.note.has_value() ? base::Json(*record.note) : base::Json(nullptr);
  }
  if (record.count) out["count"] = *record.count;
  if (record.counts) out["counts"] = base::to_json(*record.counts);
  if (record.para_index) out["para_index"] = *record.para_index;
  if (record.level_before) out["level_before"] = *record.level_before;
  return out;
}

bool ChangeRecord::is_hint() const noexcept {
  constexpr std::string_view suffix = "_note";
  const std::string_view k = kind;
  // The length is tested first: for a kind under five characters the subtraction would wrap and
  // substr would throw. "table_note" has ten, so its last five are compared.
  return k == kind::SUSPECTED_CAPTION ||
         (k.size() >= suffix.size() && k.substr(k.size() - suffix.size()) == suffix);
}

}  // namespace dvn::headings_fix
