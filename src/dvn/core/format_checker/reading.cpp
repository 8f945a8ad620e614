#include "dvn/core/format_checker/reading.hpp"

#include <sstream>
#include <stdexcept>

#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/profile/run_profile.hpp"

namespace dvn::format_checker {

ThesisReading read_thesis(const docxutils::Package& package, const base::Json& profile) {
  const pugi::xml_node root = package.document().root();
  ThesisReading r;
  r.paras = docxutils::paragraphs(root);
  // What the plan reports of the school's style definitions is the fix's
  // to say.
  std::ostringstream unused;
  r.profile = profile::run_profile(profile.is_null() ? nullptr : &profile);
  r.plan = std::make_unique<thesis::FixPlan>(package, root, r.profile, unused);
  if (r.plan->scan().facts.size() != r.paras.size()) {
    // Both number every w:p of the tree in document order.
    throw std::logic_error("read_thesis: the scan and the records count the paragraphs apart");
  }
  docxutils::set_list_labels(r.paras, r.plan->labels());
  return r;
}

ThesisReading read_thesis(const std::filesystem::path& path, const base::Json& profile) {
  auto package = std::make_unique<docxutils::Package>(path);
  ThesisReading r = read_thesis(*package, profile);
  r.package = std::move(package);
  return r;
}

}  // namespace dvn::format_checker
