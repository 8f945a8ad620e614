#include "dvn/core/format_checker/reading.hpp"

#include <utility>

#include "dvn/core/docxutils/document_reading.hpp"
#include "dvn/core/profile/run_profile.hpp"

namespace dvn::format_checker {

ThesisReading read_thesis(const docxutils::Package& package, const base::Json& profile) {
  const pugi::xml_node root = package.document().root();
  ThesisReading r;
  // One walk gives the records, the scan and the labels of both; the plan
  // takes the scan and the labels.
  docxutils::DocumentReading reading = docxutils::read_document(package, root);
  r.paras = std::move(reading.records);
  // What the plan reports of the school's style definitions is the fix's
  // to say.
  base::Notices unused;
  r.profile = profile::run_profile(profile.is_null() ? nullptr : &profile);
  r.plan = std::make_unique<thesis::FixPlan>(package, root, std::move(reading), r.profile, unused);
  return r;
}

ThesisReading read_thesis(const std::filesystem::path& path, const base::Json& profile) {
  auto package = std::make_unique<docxutils::Package>(path);
  ThesisReading r = read_thesis(*package, profile);
  r.package = std::move(package);
  return r;
}

}  // namespace dvn::format_checker
