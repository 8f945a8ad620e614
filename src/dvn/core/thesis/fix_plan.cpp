#include "dvn/core/thesis/fix_plan.hpp"

#include <exception>
#include <utility>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/thesis/builtin_heading_defs.hpp"
#include "dvn/core/thesis/general_rules.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/punctuation.hpp"
#include "dvn/core/thesis/small_print.hpp"
#include "dvn/core/thesis/text_passes.hpp"

namespace dvn::thesis {

profile::GeneralRules general_rules() { return {generic_body(), generic_heading()}; }

FixPlan::FixPlan(const docxutils::Package& package, pugi::xml_node root,
                 const profile::FormatProfile& profile, base::Notices& notices)
    : FixPlan(package, root, docxutils::read_document(package, root, docxutils::Records::without),
              profile, notices) {}

FixPlan::FixPlan(const docxutils::Package& package, pugi::xml_node root,
                 docxutils::DocumentReading reading, const profile::FormatProfile& profile,
                 base::Notices& notices)
    : requirements_(profile, general_rules()),
      headings_(plan_heading_styles(profile)),
      school_defs_(prepare_style_defs(profile, notices)),
      thesis_styles_(docxutils::style_map_or_empty(package)),
      scan_(std::move(reading.scan)),
      labels_(std::move(reading.labels)) {
  // The school's styles, and Word's built-in heading styles, under the ids
  // the corrected copy holds them by: found by name in the thesis.
  PlacedStyleDefs placed = place_style_defs(school_defs_, thesis_styles_);
  place_heading_plan(headings_, placed, thesis_styles_);
  school_defs_ = std::move(placed.defs);
  roles_ = paragraph_roles(scan_, thesis_styles_, Variant::fix, headings_.heading_sids,
                           headings_.heading_levels);
  body_text_ = body_text_flags(scan_.facts, roles_);

  const std::optional<profile::HalfPoints> body_size = requirements_.body().size;
  small_print_ = small_print_flags(
      scan_.paras, scan_.facts, scan_.flow, roles_,
      body_size ? std::optional<double>(static_cast<double>(body_size->value())) : std::nullopt,
      thesis_styles_, headings_.heading_sids);

  // The style and the requirement of each heading level: the school's
  // style (or Word's built-in one) as the thesis has it; the level's
  // requirement, in template mode with what the school's definition
  // declares for what it leaves unstated; without a profile the general
  // rules'.
  StyleIds injected;
  for (const StyleDef& d : school_defs_) injected.insert(d.style_id);
  PlanInputs in{.roles = roles_,
                .facts = scan_.facts,
                .requirements = requirements_,
                .headings = {},
                .small_print = small_print_};
  for (int level = 1; level <= 3; ++level) {
    const auto raw = headings_.style_for.find(level);
    if (raw == headings_.style_for.end() || raw->second.empty()) continue;
    HeadingTarget& target = in.headings[static_cast<std::size_t>(level - 1)];
    target.style = resolve_heading_style(raw->second, thesis_styles_, level, injected);
    const profile::Requirement* stated = requirements_.heading_stated(level);
    if (stated != nullptr && stated->empty()) stated = nullptr;
    target.requirement = stated;
    if (!headings_.template_exact) {
      if (stated == nullptr) target.requirement = &requirements_.general_heading();
    } else if (const std::string* xml = find_style_def(school_defs_, raw->second)) {
      // What the school's style declares governs too: a heading's own
      // fonts or spacing would otherwise show over the style copied in.
      if (const std::optional<profile::LevelSpec> spec = style_xml_to_hspec(*xml)) {
        std::optional<profile::Requirement>& declared =
            declared_[static_cast<std::size_t>(level - 1)];
        const profile::Requirement from_style = profile::read_requirement(*spec);
        declared = stated != nullptr ? profile::filled_in(*stated, from_style) : from_style;
        target.requirement = &*declared;
      }
    }
  }
  formats_ = FormatPlan(in);

  // The built-in heading styles that the headings take and the thesis
  // lacks are copied in too.
  StyleIds applied;
  for (std::size_t i = 0; i < formats_.size(); ++i) {
    const Formatting* f = formats_.at(i);
    if (f != nullptr && f->treatment == Treatment::heading && f->style) applied.insert(*f->style);
  }
  defs_ = school_defs_;
  std::map<std::int64_t, std::string> builtin_ids;
  for (const std::int64_t level : headings_.builtin_levels) {
    if (const auto it = headings_.style_for.find(level); it != headings_.style_for.end()) {
      builtin_ids[level] = it->second;
    }
  }
  for (StyleDef& d : builtin_heading_defs(applied, thesis_styles_, profile, builtin_ids)) {
    if (find_style_def(defs_, d.style_id) == nullptr) defs_.push_back(std::move(d));
  }
  look_ = docxutils::Look(package, root, output_styles(package, defs_));

  // A paragraph that keeps its style while the school's definition takes
  // that style's place shows the school's style: restyled, though its id
  // stays, wherever it then shows otherwise than before.
  StyleIds redefined;
  for (const StyleDef& d : school_defs_) {
    if (thesis_styles_.contains(d.style_id)) redefined.insert(d.style_id);
  }
  redefined_unformatted_.assign(scan_.facts.size(), false);
  if (!redefined.empty()) {
    const docxutils::Look before(package, root);
    for (std::size_t i = 0; i < scan_.facts.size(); ++i) {
      const Formatting* f = i < formats_.size() ? formats_.at(i) : nullptr;
      const std::optional<std::string>& current = scan_.facts[i].style;
      if (!current || !redefined.contains(*current) || (f != nullptr && f->style != current)) {
        continue;
      }
      if (docxutils::same_look(before.paragraph(scan_.paras[i]), look_.paragraph(scan_.paras[i]))) {
        continue;
      }
      if (f != nullptr) {
        formats_.set_redefined(i);
      } else {
        redefined_unformatted_[i] = true;
      }
    }
  }

  // A paragraph given another style keeps the number it showed, and a
  // heading's outline level moves only where its role's level differs
  // from the one it showed.
  kept_numbering_.resize(scan_.facts.size());
  moved_level_.resize(scan_.facts.size());
  for (std::size_t i = 0; i < formats_.size(); ++i) {
    const Formatting* f = formats_.at(i);
    const std::optional<std::string>& current = scan_.facts[i].style;
    if (f == nullptr || !f->restyles(current)) continue;
    kept_numbering_[i] =
        thesis::kept_numbering(scan_.paras[i], current, *f->style, thesis_styles_, look_.styles());
    if (f->treatment != Treatment::heading) continue;
    const int was = shown_outline_level(scan_.facts[i], current, thesis_styles_);
    const int now = shown_outline_level(scan_.facts[i], *f->style, look_.styles());
    if (was >= 1 && now >= 1 && was != now) moved_level_[i] = std::pair{was, now};
  }

  labels_as_text_ = labels_as_text(scan_.paras, scan_.facts, body_text_, labels_, thesis_styles_,
                                   headings_.heading_sids);
  // A heading is no prose of the body, whatever numbers it: its marks are
  // the title's as the author set them.
  punctuation_.reserve(scan_.facts.size());
  for (std::size_t i = 0; i < scan_.facts.size(); ++i) {
    const bool prose = body_text_[i] && roles_.paragraphs[i].role != Role::heading;
    punctuation_.push_back(punctuation_changes(scan_.facts[i], labels_as_text_[i], prose,
                                               thesis_styles_, headings_.heading_sids));
  }
}

docxutils::ShownParagraph FixPlan::shown_after_passes(std::size_t i,
                                                      std::optional<std::string_view> style) const {
  const pugi::xml_node p = scan_.paras.at(i);
  const std::optional<docxutils::ListLabel>& label = label_as_text(i);
  const std::size_t marks = punctuation(i);
  const std::optional<KeptNumbering>& kept =
      style && i < kept_numbering_.size() ? kept_numbering_[i] : std::nullopt;
  if (!label && marks == 0 && !kept) {
    return style ? look_.paragraph(p, *style) : look_.paragraph(p);
  }
  docxutils::XmlDocument scratch;
  const pugi::xml_node copy =
      docxutils::import_element(scratch.create_root(docxutils::WR + "body"), p);
  // In the fix's order: the label is written as text, then the marks of
  // the text, the label's among them, are converted.
  if (kept) write_kept_numbering(copy, *kept);
  if (label) write_label_as_text(copy, *label);
  if (marks > 0) replace_punct_in_paragraph(copy);
  docxutils::ShownParagraph out =
      style ? look_.paragraph_standing_for(copy, p, *style) : look_.paragraph_standing_for(copy, p);
  out.p = p;
  for (docxutils::ShownRun& run : out.runs) run.run = pugi::xml_node();
  return out;
}

}  // namespace dvn::thesis
