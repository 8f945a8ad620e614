/*
 * Words what the fix plan will change and what it leaves to the user, taking the decisions from
 * the plan instead of making its own. Changes to one paragraph are gathered in a Finding and come
 * out as at most one issue; items for the user are separate issues without a fix step; margin
 * changes are named once per side and orientation. Scanned paragraphs, their facts, the formatting
 * entries and reading.paras are addressed by one shared index, so they must stay aligned.
 */
#include "dvn/core/format_checker/planned_checks.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/node_set.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/profile/run_profile.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/deviations.hpp"
#include "dvn/core/thesis/format_plan.hpp"
#include "dvn/core/thesis/margins.hpp"
#include "dvn/core/thesis/severity.hpp"

namespace dvn::format_checker {
namespace {

namespace dx = docxutils;
using thesis::Formatting;
using thesis::Treatment;

// Where the requirement of `f` comes from, as a finding names it: the
// general rules stand in for a body requirement the profile lacks.
std::string_view source_mark(const profile::Requirements& reqs, const Formatting& f) {
  // The requirement is recognised by address, not by value: f.requirement must point at the very
  // object that reqs.body() refers to. A copy with equal contents would be credited to the
  // profile.
  if (!reqs.has_profile() || (f.requirement == &reqs.body() && reqs.body_is_general())) {
    return "通用规范";
  }
  return reqs.manual() ? profile::MANUAL_MARK : "模板";
}

FixStep format_step(const Formatting& f) {
  switch (f.treatment) {
    case Treatment::heading:
      return FixStep::headings;
    case Treatment::body:
      return FixStep::body_text;
    // Treatments other than heading and body count as structure, so a newly added one lands here
    // until it gets its own case.
    default:
      return FixStep::structure;
  }
}

// The paragraphs whose properties end a section whose margins the fix
// sets.
dx::NodeSet margin_section_ends(const std::vector<pugi::xml_node>& sects,
                                const std::vector<thesis::SectionMarginChange>& changes) {
  dx::NodeSet out;
  for (const thesis::SectionMarginChange& change : changes) {
    // change.section indexes `sects`, so the changes must have been computed from this same list.
    // Section properties inside a paragraph's pPr lead to that paragraph; those standing directly
    // in the document body, as for the last section, have no such paragraph and add nothing.
    const pugi::xml_node ppr = sects[change.section].parent();
    if (dx::is(ppr, dx::WR + "pPr")) out.insert(ppr.parent());
  }
  return out;
}

// Gathers the planned changes of one paragraph into a single issue. The first part added fixes the
// step, so the order of the add calls matters; the severity can rise from low to medium but never
// falls back. A list label (medium) followed by punctuation (low) gives a medium issue with step
// list_labels.
class Finding {
 public:
  void add(std::string part, FixStep step, std::string_view severity = thesis::SEV_LOW) {
    if (parts_.empty()) step_ = step;
    if (severity == thesis::SEV_MEDIUM) severity_ = thesis::SEV_MEDIUM;
    parts_.push_back(std::move(part));
  }
  bool empty() const noexcept { return parts_.empty(); }
  // Meant to be called only when a part was added: an empty Finding would give a message without
  // content and the step none, which is_manual files under the user's items.
  Issue issue(std::string_view label, std::string_view text) const {
    return {std::string(severity_),
            std::string(label) + "「" +
                std::string(base::cp_prefix(base::strip(text), QUOTED_CHARS)) + "…」：" +
                base::join(parts_, "；") + "。",
            step_};
  }

 private:
  std::vector<std::string> parts_;
  FixStep step_ = FixStep::none;
  std::string_view severity_ = thesis::SEV_LOW;
};

// The part of a finding for a paragraph whose own style `sid` takes the
// school's definition of the style named `name`.
std::string redefinition(std::string_view sid, std::string_view name) {
  return "样式 " + std::string(sid) + " 将换为学校指定样式（" + std::string(name) + "）的定义";
}

}  // namespace

std::vector<Issue> planned_paragraph_changes(const ThesisReading& reading) {
  const thesis::FixPlan& plan = *reading.plan;
  const thesis::FormatPlan& formats = plan.formats();
  const std::vector<pugi::xml_node>& sects = plan.scan().sections;
  // Same inputs as in planned_margin_changes, so the paragraph notes and the margin findings
  // describe the same set of sections.
  const dx::NodeSet section_ends =
      margin_section_ends(sects, thesis::margin_changes(sects, reading.profile));
  const std::vector<pugi::xml_node>& paras = plan.scan().paras;
  std::vector<Issue> out;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const pugi::xml_node p = paras[i];
    Finding finding;
    // Null for a paragraph the plan does not format. The checks further down still run for it,
    // since list labels, punctuation and section margins do not depend on formatting.
    const Formatting* f = formats.at(i);
    if (f != nullptr) {
      const std::optional<std::string>& current = plan.scan().facts[i].style;
      const bool restyled = f->restyles(current);
      if (restyled && f->treatment == Treatment::heading) {
        const auto disp = plan.headings().disp.find(f->level);
        // The display name for the heading level is preferred; without an entry, or with an empty
        // name, the style id stands in. This path relies on a restyled paragraph having f->style
        // set.
        const std::string& name = disp != plan.headings().disp.end() && !disp->second.name.empty()
                                      ? disp->second.name
                                      : *f->style;
        // Here the message speaks of a new definition of the style, since telling the user that a
        // style is missing would not describe this change.
        if (f->redefined) {
          finding.add(redefinition(*f->style, name), FixStep::heading_styles, thesis::SEV_MEDIUM);
        } else {
          finding.add(std::string(plan.headings().template_exact ? "未使用学校指定样式（应为 "
                                                                 : "未使用标题样式（应为 ") +
                          name + " / " + *f->style + "），当前样式 " +
                          (current && !current->empty() ? *current : std::string("无")),
                      FixStep::heading_styles, thesis::SEV_MEDIUM);
        }
      }
      // Deviations are measured on the look the paragraph has after the earlier passes, in its new
      // style when it gets one. Comparing the present look instead would list differences that
      // those passes already remove.
      const dx::ShownParagraph shown =
          restyled ? plan.shown_after_passes(i, *f->style) : plan.shown_after_passes(i);
      const std::string_view mark = source_mark(plan.requirements(), *f);
      // For a restyled heading these parts follow the style part, so the issue keeps the step
      // heading_styles; format_step decides only when a deviation comes first. A wrong indent
      // alone is enough to make the whole issue medium.
      for (const thesis::Deviation& d : thesis::deviations(shown, *f->requirement)) {
        finding.add(std::string(thesis::property_name(d.property)) + "应为 " + d.required + "（" +
                        std::string(mark) + "），实为 " + d.shown,
                    format_step(*f),
                    d.property == thesis::Property::indent ? thesis::SEV_MEDIUM : thesis::SEV_LOW);
      }
    }
    // Only for paragraphs without formatting of their own, whose style changes under them. The
    // style id is dereferenced unchecked, so shows_redefined_style may hold only where a style is
    // set; the id also replaces a missing name.
    if (f == nullptr && plan.shows_redefined_style(i)) {
      const std::string& sid = *plan.scan().facts[i].style;
      const dx::StyleEntry* entry = plan.look().styles().find(sid);
      const std::string name = entry != nullptr && entry->name ? *entry->name : sid;
      finding.add(redefinition(sid, name), FixStep::heading_styles, thesis::SEV_MEDIUM);
    }
    if (const std::optional<dx::ListLabel>& label = plan.label_as_text(i)) {
      finding.add("自动编号 " + label->text + " 将转为文本", FixStep::list_labels,
                  thesis::SEV_MEDIUM);
    }
    if (const std::size_t marks = plan.punctuation(i); marks > 0) {
      finding.add(std::to_string(marks) + " 处半角标点将改为全角", FixStep::punctuation);
    }
    if (formats.after_references(i) && thesis::hangs_by_itself(p, plan.scan().facts[i])) {
      finding.add("悬挂缩进将取消", FixStep::structure);
    }
    // Added last, so the step is margins only when nothing else changes in the paragraph.
    if (section_ends.contains(p)) finding.add("本节页边距将按要求设置", FixStep::margins);
    if (finding.empty()) continue;
    out.push_back(
        finding.issue(f != nullptr ? thesis::formatting_label(*f) : "正文", reading.paras[i].text));
  }
  return out;
}

// Goes through the cases the plan hands back and words one message for each. The step none puts
// them on the manual side of split_issues, beside the findings of the generic checks.
std::vector<Issue> planned_manual_items(const ThesisReading& reading) {
  const thesis::FixPlan& plan = *reading.plan;
  const thesis::FormatPlan& formats = plan.formats();
  std::vector<Issue> out;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    const std::string_view quoted =
        base::cp_prefix(base::strip(reading.paras[i].text), QUOTED_CHARS);
    switch (formats.left_to_user(i)) {
      case thesis::LeftToUser::none:
        break;
      case thesis::LeftToUser::prose_in_heading_style: {
        const std::optional<std::string>& id = plan.scan().facts[i].style;
        const dx::StyleEntry* style = id ? plan.thesis_styles().find(*id) : nullptr;
        // Falls back from the style's name to its id, and to an empty text when the paragraph has
        // no style.
        const std::string name =
            style != nullptr && style->name ? *style->name : id.value_or(std::string());
        out.push_back(
            {std::string(thesis::SEV_MEDIUM),
             "标题样式段落「" + std::string(quoted) + "…」：套用了标题样式（" + name +
                 "），文本特征为正文，会出现在目录中，请确认是否应为正文，如是请改用正文样式。",
             FixStep::none});
        break;
      }
      case thesis::LeftToUser::list_indent: {
        const Formatting* f = formats.at(i);
        // Without a stated requirement there is nothing to compare the list indent with, so the
        // entry is passed over.
        if (f == nullptr || f->asked == nullptr) break;
        const std::string_view mark = source_mark(plan.requirements(), *f);
        for (const thesis::Deviation& d :
             thesis::deviations(plan.shown_after_passes(i), *f->asked)) {
          // The plan leaves only the indent of such an entry to the user, so deviations of other
          // properties are not listed here.
          if (d.property != thesis::Property::indent) continue;
          out.push_back({std::string(thesis::SEV_LOW),
                         "参考文献条目「" + std::string(quoted) + "…」：" +
                             std::string(thesis::property_name(d.property)) + "应为 " + d.required +
                             "（" + std::string(mark) + "），实为 " + d.shown +
                             "，其编号由 Word 列表生成、缩进由列表设定，本工具不改写，请在 Word "
                             "中调整列表缩进。",
                         FixStep::none});
        }
        break;
      }
    }
  }
  return out;
}

std::vector<Issue> planned_margin_changes(const ThesisReading& reading) {
  const std::vector<pugi::xml_node>& sects = reading.plan->scan().sections;
  // One finding per side and orientation, with what the first section
  // that the fix changes there states.
  std::vector<std::pair<bool, const thesis::SectionMarginChange::Side*>> named;
  // `named` keeps pointers to the sides inside this vector, so it must stay alive and unmodified
  // until the findings are written. Iterating over a temporary or a copied element would leave
  // them dangling.
  const std::vector<thesis::SectionMarginChange> changes =
      thesis::margin_changes(sects, reading.profile);
  for (const thesis::SectionMarginChange& change : changes) {
    for (const thesis::SectionMarginChange::Side& side : change.sides) {
      // Three portrait sections and one landscape section that all need a new top margin give two
      // findings, the portrait one with the value of the first such section. The sides are told
      // apart by comparing want.side itself, not the name it leads to.
      const bool seen = std::any_of(named.begin(), named.end(), [&](const auto& n) {
        return n.first == change.landscape && n.second->want.side == side.want.side;
      });
      if (!seen) named.emplace_back(change.landscape, &side);
    }
  }
  std::vector<Issue> out;
  for (const auto& [landscape, side] : named) {
    const thesis::RequiredMargin& want = side->want;
    // Empty when the section states no margin for this side; the message then says it is unset. A
    // stated 1440 twips is shown as 2.54 cm.
    const std::optional<std::int64_t>& cur = side->current;
    out.push_back(
        {std::string(thesis::SEV_MEDIUM),
         (landscape ? std::string(thesis::LANDSCAPE_MARK) + "的" : std::string()) +
             std::string(want.side->name) + "应为 " + want.stated + "cm（" +
             std::string(thesis::margin_source_name(want.source)) + "），" +
             (cur ? "当前约 " +
                        base::float_repr(profile::twips_to_cm_2(static_cast<double>(*cur))) +
                        "cm，不符。"
                  : std::string("当前未设置。")),
         FixStep::margins});
  }
  return out;
}

}  // namespace dvn::format_checker
