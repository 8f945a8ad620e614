#include "dvn/core/headings_fix/fix_references.hpp"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/base/soft_fail.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/change_texts.hpp"
#include "dvn/core/headings_fix/fix_profile.hpp"
#include "dvn/core/headings_fix/heading_para.hpp"
#include "dvn/core/headings_fix/margins.hpp"
#include "dvn/core/headings_fix/needs_fix.hpp"
#include "dvn/core/headings_fix/numbering_pass.hpp"
#include "dvn/core/headings_fix/para_format.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/punctuation_pass.hpp"
#include "dvn/core/headings_fix/reference_tiers.hpp"
#include "dvn/core/headings_fix/run_format.hpp"
#include "dvn/core/headings_fix/structural_pages.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/page_lines.hpp"
#include "dvn/core/thesis/reference_list.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;

// The text whose leading number is an entry's number: the label that its
// list numbering shows, when that numbers an entry, else its own text.
std::string_view entry_number_text(const dx::ParagraphScan& f) {
  if (f.list_label && thesis::entry_label_number(*f.list_label)) return *f.list_label;
  return base::strip(f.text);
}

// Formats the reference heading and the entries that the roles give from
// ref_start on.
void format_reference_list(FixState& s, std::size_t ref_start) {
  const profile::LevelSpec heading_spec =
      s.profile.levels_requirement(profile::category::REFERENCE_HEADING);
  const profile::LevelSpec entry_base = s.profile.levels_requirement(profile::category::REFERENCE);
  const std::size_t end = s.roles.reference_end.value_or(s.paras_list.size());
  for (std::size_t j = ref_start; j < end; ++j) {
    const thesis::Role role = s.roles.paragraphs[j].role;
    if (role != thesis::Role::reference_heading && role != thesis::Role::reference_entry) continue;
    const pugi::xml_node p = s.paras_list[j];
    std::string_view kind;
    profile::LevelSpec spec;
    if (j == ref_start && !heading_spec.empty()) {
      kind = kind::REFERENCE_HEADING;
      spec = heading_spec;
    } else if (!entry_base.empty()) {
      kind = kind::REFERENCE;
      spec = ref_entry_spec_for_text(entry_number_text(s.facts[j]), entry_base);
    } else {
      continue;
    }
    const FormatRequirement req = format_requirement(spec);
    if (!para_needs_fix(p, req, s.chain)) continue;
    std::string old_fmt = current_fmt(p);
    format_runs(p, req.runs, s.chain);
    set_para_format(p, req.para);
    s.changes.push_back(format_record(kind, p, std::move(old_fmt), spec, s.manual_form()));
  }
}

// Whether `ind` (a w:ind) indents hanging: its w:hanging or w:hangingChars
// is stated and not zero (a value that is no whole number counts as one). LibreOffice writes
// w:hanging="0" for every explicit zero indent, which is none.
bool is_hanging_indent(pugi::xml_node ind) {
  for (const std::string_view name : {"hanging", "hangingChars"}) {
    const std::optional<std::string_view> value = dx::attr(ind, WR + name);
    if (value && base::py_int(*value) != std::optional<std::int64_t>(0)) return true;
  }
  return false;
}

// Whether the paragraph properties `ppr` number the paragraph themselves:
// a w:numPr whose w:numId is no 0.
bool is_list_item(pugi::xml_node ppr) {
  const pugi::xml_node num = dx::child(dx::child(ppr, WR + "numPr"), WR + "numId");
  return num && dx::attr(num, WR + "val") != std::optional<std::string_view>("0");
}

// The first paragraph of an appendix: a structural title that the roles
// give to the appendix, or a line that begins with 附录 and a Latin letter
// or digit (as the reference list ends at one).
bool opens_appendix(const FixState& s, std::size_t j) {
  const thesis::ParagraphRole& role = s.roles.paragraphs[j];
  if (role.role == thesis::Role::structural_title) return role.category == "appendix";
  return thesis::is_lettered_appendix(base::strip(s.facts[j].text));
}

// Removes the hanging indents of the paragraphs outside tables from
// `from` to the end, the appendix left as it is (from a paragraph that
// opens one up to the next structural title of another page), and what
// the structural pass has formatted.
void clean_up_hanging_indents(FixState& s, std::size_t from) {
  bool in_appendix = false;
  for (std::size_t j = from; j < s.paras_list.size(); ++j) {
    const pugi::xml_node p = s.paras_list[j];
    if (s.regions.tbl_ps.contains(p)) continue;
    const thesis::ParagraphRole& role = s.roles.paragraphs[j];
    if (opens_appendix(s, j)) {
      in_appendix = true;
    } else if (role.role == thesis::Role::structural_title) {
      in_appendix = false;
    }
    // What the structural pass formats is its own: its indent is the
    // page's requirement, written in this run.
    if (in_appendix || !title_requirement(s, j).empty() || !content_requirement(s, j).empty())
      continue;
    const pugi::xml_node ppr = dx::child(p, WR + "pPr");
    const pugi::xml_node ind = dx::child(ppr, WR + "ind");
    if (!ind || !is_hanging_indent(ind)) continue;
    // An empty line shows no indent, and the hanging indent of a list
    // item holds its label: nothing to clean up there.
    if (base::strip(s.facts[j].text).empty() || is_list_item(ppr)) continue;
    dx::remove(ind);
    s.changes.push_back(hanging_cleanup_record(p));
  }
}

void fix_margins(FixState& s, std::ostream& err) {
  std::vector<ChangeRecord> records;
  try {
    for (const MarginChange& change : fix_sect_margins(s.root, s.profile).entries) {
      records.push_back(margin_record(change));
    }
  } catch (const std::exception& e) {
    if (base::input_failure(e, err, MARGINS_SKIPPED)) {
      err << MARGINS_SKIPPED << base::one_line(base::user_error_text(e, {}, base::DETAIL_LINE_MARK))
          << '\n';
    }
    return;
  }
  for (ChangeRecord& r : records) s.changes.push_back(std::move(r));
}

}  // namespace

void fix_references_margins_and_passes(FixState& s, std::ostream& err) {
  const bool with_profile = has_requirements(s.profile);
  if (with_profile && s.regions.ref_start) {
    format_reference_list(s, *s.regions.ref_start);
    if (s.roles.reference_end) clean_up_hanging_indents(s, *s.roles.reference_end);
  }
  if (with_profile) fix_margins(s, err);
  // Neither pass adds or removes a paragraph: they share one list.
  const std::vector<IndexedParagraph> body = body_text_paragraphs(s.paras_list, s.regions);
  punctuation_pass(body, s.regions, s.changes);
  remove_numbering_pass(body, s.regions, s.list_labels, s.changes);
}

}  // namespace dvn::headings_fix
