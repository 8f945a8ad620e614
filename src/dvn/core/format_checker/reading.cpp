#include "dvn/core/format_checker/reading.hpp"

#include <stdexcept>
#include <utility>

#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/general_rules.hpp"
#include "dvn/core/thesis/small_print.hpp"

namespace dvn::format_checker {

ThesisReading read_thesis(pugi::xml_node root, docxutils::StyleMap styles,
                          const base::Json& profile, const docxutils::Package* labels_from) {
  ThesisReading r;
  r.paras = docxutils::paragraphs(root);
  docxutils::DocumentScan scan = docxutils::scan_document(root);
  if (scan.facts.size() != r.paras.size()) {
    // Both number every w:p of the tree in document order.
    throw std::logic_error("read_thesis: the scan and the records count the paragraphs apart");
  }
  r.styles = std::move(styles);
  // The body requirement as the fix takes it: the profile's, else the
  // general rules'.
  profile::LevelSpec body;
  thesis::HeadingStyleLevels school_levels;
  if (profile.is_object() && !profile.empty()) {
    const profile::FormatProfile prof(profile);
    r.heading_sids = thesis::heading_style_ids(prof);
    school_levels = thesis::heading_style_levels(prof);
    body = prof.category_requirement(profile::category::BODY);
  }
  if (body.empty()) body = thesis::generic_body();
  if (labels_from != nullptr) {
    const docxutils::ListLabels labels(*labels_from, scan.paras);
    docxutils::set_list_labels(r.paras, labels);
    docxutils::set_list_labels(scan.facts, labels);
  }
  r.roles =
      thesis::paragraph_roles(scan, r.styles, thesis::Variant::fix, r.heading_sids, school_levels);
  r.small_print =
      thesis::small_print_flags(scan.paras, scan.facts, scan.flow, r.roles,
                                body.number(profile::key::SZ), r.styles, r.heading_sids);
  r.facts = std::move(scan.facts);
  return r;
}

}  // namespace dvn::format_checker
