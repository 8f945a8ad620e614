#include "dvn/core/headings_fix/fix_setup.hpp"

#include <exception>
#include <set>
#include <utility>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/soft_fail.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/headings_fix/captions.hpp"
#include "dvn/core/headings_fix/fix_profile.hpp"
#include "dvn/core/headings_fix/fix_tables.hpp"
#include "dvn/core/headings_fix/images.hpp"
#include "dvn/core/headings_fix/values.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/thesis/fonts.hpp"
#include "dvn/core/thesis/heading_plan.hpp"
#include "dvn/core/thesis/small_print.hpp"
#include "dvn/core/thesis/style_defs.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;

thesis::StyleIds FixState::injected_ids() const {
  thesis::StyleIds ids;
  for (const thesis::StyleDef& d : need_defs) ids.insert(d.style_id);
  return ids;
}

thesis::StyleIds FixState::applied_heading_styles() const {
  thesis::StyleIds ids;
  for (const ChangeRecord& c : changes) {
    if (c.kind == kind::HEADING) ids.insert(c.new_text);
  }
  return ids;
}

namespace {

// The styles part of the thesis as the corrected copy will have it.
StyleChain output_style_chain(const FixState& s, std::ostream& err) {
  StyleChain chain;
  try {
    if (const dx::XmlDocument* styles = s.package.styles()) chain = StyleChain(styles->root());
  } catch (const std::exception& e) {
    // A damaged styles part gives nothing to inherit; the injection says so.
    (void)base::input_failure(e, err);
  }
  for (const thesis::StyleDef& d : s.need_defs) {
    try {
      const dx::XmlDocument def = thesis::parse_style_def(d.style_id, d.xml);
      chain.define(def.root());
    } catch (const std::exception& e) {
      // prepare_style_defs checked each; one that fails is not injected.
      (void)base::input_failure(e, err);
    }
  }
  chain.set_theme(dx::theme_fonts(s.package));
  return chain;
}

// The paragraphs whose pictures are pages of their own, no figures of the
// thesis: the cover and the front pages up to the first chapter heading
// (a school's logo, a scanned form), and the back pages from the reference
// list on but an appendix's (a signed declaration scanned in after the
// acknowledgement, a photograph in a résumé). The fix formats no other
// paragraph of them, and the image pass leaves these alone as well.
std::set<pugi::xml_node> own_page_pictures(const FixState& s) {
  std::set<pugi::xml_node> out;
  if (s.regions.first_chap) {
    out.insert(s.paras_list.begin(),
               s.paras_list.begin() + static_cast<std::ptrdiff_t>(*s.regions.first_chap + 1));
  }
  if (!s.roles.reference_heading) return out;
  bool in_appendix = false;
  for (std::size_t i = *s.roles.reference_heading; i < s.paras_list.size(); ++i) {
    const thesis::ParagraphRole& r = s.roles.paragraphs[i];
    if (r.role == thesis::Role::structural_title) in_appendix = r.category == "appendix";
    if (!in_appendix) out.insert(s.paras_list[i]);
  }
  return out;
}

// The image pass, failing softly.
void normalise_images(FixState& s, const docxutils::DocumentScan& scan, std::ostream& err) {
  const std::set<pugi::xml_node> own_pages = own_page_pictures(s);
  try {
    const KnownPictures known{*s.regions.image_ps, scan.outer_image_ps, scan.sections,
                              scan.outer_image_sections};
    std::vector<ChangeRecord> records =
        normalize_images(s.root, s.profile, own_pages, &known, &s.chain);
    for (ChangeRecord& r : records) s.changes.push_back(std::move(r));
  } catch (const std::exception& e) {
    if (base::input_failure(e, err, IMAGES_SKIPPED)) {
      err << IMAGES_SKIPPED << base::one_line(base::user_error_text(e, {}, base::DETAIL_LINE_MARK))
          << '\n';
    }
  }
}

}  // namespace

FixState set_up_fix(const std::filesystem::path& src, const std::filesystem::path& dst,
                    const base::Json* profile, bool add_comments,
                    const std::optional<std::string>& author, std::ostream& err) {
  profile::FormatProfile prof = fix_profile(profile);
  dx::Package package(src);
  dx::XmlDocument* document = package.edit(dx::DOCUMENT_PART);
  if (document == nullptr) package.document();  // throws: no main part
  FixState s{.src = src,
             .dst = dst,
             .profile = std::move(prof),
             .add_comments = add_comments,
             .author = author,
             .package = std::move(package)};
  s.root = document->root();
  // A font named with alternates (「宋体;SimSun」, as LibreOffice writes a
  // converted .doc) asks for its first family: every run of the main part
  // names that family from here on, so that the passes judge and write
  // fonts alone and a paragraph is not rewritten for its spelling.
  thesis::fonts_to_first_families(s.root);
  s.regions.styles_map = dx::style_map_or_empty(s.package);

  s.headings = thesis::plan_heading_styles(s.profile);
  s.regions.heading_sids = s.headings.heading_sids;
  s.need_defs = thesis::prepare_style_defs(s.profile, err);
  s.chain = output_style_chain(s, err);

  dx::DocumentScan scan = dx::scan_document(s.root);
  // The labels are read before any stage edits the document; the roles
  // know the reference entries that Word numbers by them.
  s.list_labels = dx::ListLabels(s.package, scan.paras);
  dx::set_list_labels(scan.facts, s.list_labels);
  s.roles = thesis::paragraph_roles(scan, s.regions.styles_map, thesis::Variant::fix,
                                    s.regions.heading_sids, s.headings.heading_levels);
  s.regions.first_chap = s.roles.first_chapter;
  s.regions.first_chap_is_body = s.roles.first_chapter_is_body;
  s.regions.default_style = s.regions.styles_map.default_paragraph_style();
  s.regions.ref_start = s.roles.reference_heading;
  for (const auto& [index, category] : s.roles.captions) {
    s.regions.cap_targets.claim(scan.paras[index], caption_target(category));
  }
  for (std::size_t i = 0; i < scan.paras.size(); ++i) {
    if (scan.facts[i].in_fallback) s.regions.fallback_ps.insert(scan.paras[i]);
    if (s.roles.paragraphs[i].role == thesis::Role::equation_line) {
      s.regions.equation_ps.insert(scan.paras[i]);
    }
    if (!s.roles.paragraphs[i].page.empty()) s.regions.page_ps.insert(scan.paras[i]);
  }
  s.paras_list = std::move(scan.paras);
  s.facts = std::move(scan.facts);
  // Room for a formatting record and a punctuation or numbering record per
  // paragraph: a list that outgrows its storage moves every record made so
  // far, and the storage reserved costs nothing until a record is put there.
  s.changes.reserve(2 * s.paras_list.size());
  s.regions.image_ps = std::move(scan.image_ps);
  s.regions.tbl_ps = std::move(scan.tbl_ps);

  s.body_spec = s.lvl_spec(profile::category::BODY, profile::category::BODY);
  if (s.body_spec.empty()) s.body_spec = generic_body();

  normalise_images(s, scan, err);

  const std::optional<Number> sz = num(s.body_spec.get(profile::key::SZ));
  const std::vector<bool> small =
      thesis::small_print_flags(s.paras_list, s.facts, scan.flow, s.roles,
                                sz ? std::optional<double>(sz->value()) : std::nullopt,
                                s.regions.styles_map, s.regions.heading_sids);
  for (std::size_t i = 0; i < small.size(); ++i) {
    if (small[i]) s.suspected_small.insert(s.paras_list[i]);
  }
  return s;
}

}  // namespace dvn::headings_fix
