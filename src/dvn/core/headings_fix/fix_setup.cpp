#include "dvn/core/headings_fix/fix_setup.hpp"

#include <exception>
#include <set>
#include <utility>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/soft_fail.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/headings_fix/images.hpp"
#include "dvn/core/profile/run_profile.hpp"
#include "dvn/core/thesis/fonts.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;

thesis::StyleIds FixState::applied_heading_styles() const {
  thesis::StyleIds ids;
  for (const ChangeRecord& c : changes) {
    if (c.kind == kind::HEADING) ids.insert(c.new_text);
  }
  return ids;
}

namespace {

// The paragraphs whose pictures are pages of their own, no figures of the
// thesis: the cover and the front pages up to the first chapter heading
// (a school's logo, a scanned form), and the back pages from the reference
// list on but an appendix's (a signed declaration scanned in after the
// acknowledgement, a photograph in a résumé). The fix formats no other
// paragraph of them, and the image pass leaves these alone as well.
std::set<pugi::xml_node> own_page_pictures(const FixState& s) {
  std::set<pugi::xml_node> out;
  const thesis::ThesisRoles& roles = s.roles();
  const std::vector<pugi::xml_node>& paras = s.paras();
  if (roles.first_chapter) {
    out.insert(paras.begin(),
               paras.begin() + static_cast<std::ptrdiff_t>(*roles.first_chapter + 1));
  }
  if (!roles.reference_heading) return out;
  bool in_appendix = false;
  for (std::size_t i = *roles.reference_heading; i < paras.size(); ++i) {
    const thesis::ParagraphRole& r = roles.paragraphs[i];
    if (r.role == thesis::Role::structural_title) in_appendix = r.category == "appendix";
    if (!in_appendix) out.insert(paras[i]);
  }
  return out;
}

// The image pass, failing softly.
void normalise_images(FixState& s) {
  const std::set<pugi::xml_node> own_pages = own_page_pictures(s);
  const dx::DocumentScan& scan = s.plan->scan();
  try {
    std::vector<ChangeRecord> records = normalize_images(s.root, s.profile, own_pages, &scan);
    for (ChangeRecord& r : records) s.changes.push_back(std::move(r));
  } catch (const std::exception& e) {
    if (base::input_failure(e, s.notices, IMAGES_SKIPPED)) {
      s.notices.push_back(base::skipped_step(IMAGES_SKIPPED, IMAGES_LEFT, e));
    }
  }
}

}  // namespace

FixState set_up_fix(dx::Package package, const base::Json* profile, bool add_comments,
                    const std::optional<std::string>& author) {
  profile::FormatProfile prof = profile::run_profile(profile);
  dx::XmlDocument* document = package.edit(dx::DOCUMENT_PART);
  if (document == nullptr) package.document();  // throws: no main part
  FixState s{.profile = std::move(prof),
             .add_comments = add_comments,
             .author = author,
             .package = std::move(package),
             .plan = nullptr};
  s.root = document->root();
  // A font named with alternates (「宋体;SimSun」, as LibreOffice writes a
  // converted .doc) asks for its first family: every run of the main part
  // names that family from here on, so that the passes judge and write
  // fonts alone and a paragraph is not rewritten for its spelling.
  thesis::fonts_to_first_families(s.root);
  s.plan = std::make_unique<thesis::FixPlan>(s.package, s.root, s.profile, s.notices);
  // Room for a formatting record and a punctuation or numbering record per
  // paragraph: a list that outgrows its storage moves every record made so
  // far, and the storage reserved costs nothing until a record is put there.
  s.changes.reserve(2 * s.paras().size());
  normalise_images(s);
  return s;
}

}  // namespace dvn::headings_fix
