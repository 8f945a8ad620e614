#include "dvn/core/headings_fix/fix_paragraphs.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/headings_fix/change_makers.hpp"
#include "dvn/core/headings_fix/change_texts.hpp"
#include "dvn/core/headings_fix/fix_tables.hpp"
#include "dvn/core/headings_fix/heading_para.hpp"
#include "dvn/core/headings_fix/needs_fix.hpp"
#include "dvn/core/headings_fix/para_format.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/run_format.hpp"
#include "dvn/core/headings_fix/toc.hpp"
#include "dvn/core/headings_fix/values.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/small_print.hpp"
#include "dvn/core/thesis/style_defs.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;

// What the loop reads once for all paragraphs.
struct LoopContext {
  FixState& s;
  thesis::StyleIds injected;
  FormatRequirement body;
  Number body_sz;
  std::string body_summary;  // fmt_summary of the body requirement
  // The run and paragraph writers of the body requirement, made for the
  // tree at the first body paragraph written; their stamps go with the
  // loop, before the tree is written out.
  std::optional<RunWriter> body_runs;
  std::optional<ParaWriter> body_para;
};

// The requirement of a heading, and whether it is the general rules' own.
struct HeadingSpec {
  profile::LevelSpec spec;
  bool general = false;
};

// The requirement of a heading of `level` styled `target_raw` (the id
// before resolution), or nullopt when only the style is to be applied.
std::optional<HeadingSpec> heading_spec(const FixState& s, int level, std::string_view target_raw) {
  profile::LevelSpec spec = s.profile.heading_requirement(level);
  if (!spec.empty()) return HeadingSpec{std::move(spec)};
  if (!s.headings.template_exact) return HeadingSpec{generic_heading(), true};
  const std::string* xml = thesis::find_style_def(s.need_defs, target_raw);
  if (xml == nullptr || xml->empty()) return std::nullopt;
  std::optional<profile::LevelSpec> declared = thesis::style_xml_to_hspec(*xml);
  if (!declared) return std::nullopt;
  return HeadingSpec{std::move(*declared)};
}

// The detected heading `p` of `level`, with the confidence of detection.
void fix_heading(LoopContext& c, pugi::xml_node p, int level, double conf) {
  FixState& s = c.s;
  const auto& style_for = s.headings.style_for;
  auto raw = style_for.find(level);
  if (raw == style_for.end() || raw->second.empty()) raw = style_for.find(3);
  if (raw == style_for.end() || raw->second.empty()) return;
  const std::string& target_raw = raw->second;
  const std::string target =
      thesis::resolve_heading_style(target_raw, s.regions.styles_map, level, c.injected);
  const std::optional<std::string> cur = cur_style_id(p);
  const std::optional<HeadingSpec> hspec = heading_spec(s, level, target_raw);

  if (hspec && !hspec->spec.empty()) {
    FormatRequirement req = format_requirement(hspec->spec);
    // A heading's bold is its style's, unless its level asks.
    req.runs.governs_bold = true;
    if (!heading_needs_fix(p, req, target, s.chain)) {
      ++s.already_ok;
      return;
    }
    // The style first: the run writer reads what the paragraph's style
    // makes bold. The general rules ask a heading for its font alone: it
    // keeps the alignment, spacing and indent it has (a chapter title
    // centred by hand stays centred); a school's requirement and style
    // give it theirs.
    if (hspec->general) {
      set_style(p, target);
    } else {
      set_para_format(p, req.para, target);
    }
    format_runs(p, req.runs, s.chain);
  } else {
    if (cur == target) {
      ++s.already_ok;
      return;
    }
    set_style(p, target);
    set_para_format(p, profile::LevelSpec(), target);
  }
  const auto disp = s.headings.disp.find(level);
  const std::string& name = disp != s.headings.disp.end() ? disp->second.name : target;
  s.changes.push_back(heading_record(p, level, conf, cur, target, name));
}

// A paragraph that is no heading, with its stripped text `t` and its role
// `role`.
void fix_body(LoopContext& c, std::size_t i, pugi::xml_node p, std::string_view t,
              const thesis::ParagraphRole& role) {
  FixState& s = c.s;
  // The content of a structural page is the structural pass's, also where
  // it lies in the body region (an acknowledgement without a reference
  // list): one owner, so that no run formats it twice and back again.
  if (!s.regions.in_body(i) || !role.page.empty()) return;
  if (role.restyle_as_body) set_style(p, s.regions.default_style);

  if (role.role != thesis::Role::body) return;
  if (s.suspected_small.contains(p)) {
    s.changes.push_back(suspected_caption_record(p, thesis::explicit_font_size(p), c.body_sz));
    return;
  }
  if (!role.restyle_as_body && !para_needs_fix(p, c.body, s.chain)) return;
  std::string old_fmt = current_fmt(p);
  if (!c.body_runs) {
    c.body_runs.emplace(p, c.body.runs, s.chain);
    c.body_para.emplace(p, c.body.para);
  }
  c.body_runs->format_runs(p);
  c.body_para->set_para_format(p);
  // The writers change no text: `t` is still the paragraph's.
  ChangeRecord record = format_record(kind::BODY, p, t, std::move(old_fmt), c.body_summary);
  if (role.restyle_as_body) record.note = std::string(DEMOTED_HEADING_NOTE);
  s.changes.push_back(std::move(record));
}

}  // namespace

void fix_paragraphs(FixState& s) {
  LoopContext c{.s = s,
                .injected = s.injected_ids(),
                .body = format_requirement(s.body_spec),
                .body_sz = num(s.body_spec.get(profile::key::SZ), Number::integer(0)),
                .body_summary = fmt_summary(s.body_spec, s.manual_form()),
                .body_runs = std::nullopt,
                .body_para = std::nullopt};
  for (std::size_t i = 0; i < s.paras_list.size(); ++i) {
    const thesis::ParagraphRole& role = s.roles.paragraphs[i];
    if (role.role == thesis::Role::table_cell) continue;
    if (role.residue) {
      ++s.skipped_residue;
      continue;
    }
    const pugi::xml_node p = s.paras_list[i];
    if (role.role == thesis::Role::heading) {
      // A heading below level 3 that its style makes one keeps its look:
      // the profile states none for it.
      if (role.level > 3 && role.source != thesis::HeadingSource::text_number) continue;
      fix_heading(c, p, role.level, role.confidence);
    } else {
      fix_body(c, i, p, base::strip(s.facts[i].text), role);
    }
  }
}

}  // namespace dvn::headings_fix
