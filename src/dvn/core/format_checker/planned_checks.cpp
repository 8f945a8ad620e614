#include "dvn/core/format_checker/planned_checks.hpp"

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
    default:
      return FixStep::structure;
  }
}

// The paragraphs whose properties end a section whose margins the fix
// sets.
dx::NodeSet margin_section_ends(const ThesisReading& reading) {
  const profile::FormatProfile& profile = reading.profile;
  dx::NodeSet out;
  if (!profile::has_requirements(profile)) return out;
  const std::vector<thesis::RequiredMargin> wants = thesis::required_margins(profile);
  if (wants.empty()) return out;
  const std::vector<pugi::xml_node>& sects = reading.plan->scan().sections;
  const auto current = thesis::section_margins(sects, wants);
  for (std::size_t s = 0; s < sects.size(); ++s) {
    const pugi::xml_node ppr = sects[s].parent();
    if (!dx::is(ppr, dx::WR + "pPr")) continue;
    for (std::size_t w = 0; w < wants.size(); ++w) {
      if (!thesis::margin_conforms(current[s][w], wants[w])) {
        out.insert(ppr.parent());
        break;
      }
    }
  }
  return out;
}

class Finding {
 public:
  void add(std::string part, FixStep step, std::string_view severity = thesis::SEV_LOW) {
    if (parts_.empty()) step_ = step;
    if (severity == thesis::SEV_MEDIUM) severity_ = thesis::SEV_MEDIUM;
    parts_.push_back(std::move(part));
  }
  bool empty() const noexcept { return parts_.empty(); }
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

}  // namespace

std::vector<Issue> planned_paragraph_changes(const ThesisReading& reading) {
  const thesis::FixPlan& plan = *reading.plan;
  const thesis::FormatPlan& formats = plan.formats();
  const dx::NodeSet section_ends = margin_section_ends(reading);
  const std::vector<pugi::xml_node>& paras = plan.scan().paras;
  std::vector<Issue> out;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const pugi::xml_node p = paras[i];
    Finding finding;
    const Formatting* f = formats.at(i);
    if (f != nullptr) {
      const std::optional<std::string>& current = plan.scan().facts[i].style;
      const bool restyled = f->restyles(current);
      if (restyled && f->treatment == Treatment::heading) {
        const auto disp = plan.headings().disp.find(f->level);
        const std::string& name = disp != plan.headings().disp.end() && !disp->second.name.empty()
                                      ? disp->second.name
                                      : *f->style;
        finding.add(std::string(plan.headings().template_exact ? "未使用学校指定样式（应为 "
                                                               : "未使用标题样式（应为 ") +
                        name + " / " + *f->style + "），当前样式 " +
                        (current && !current->empty() ? *current : std::string("无")),
                    FixStep::heading_styles, thesis::SEV_MEDIUM);
      } else if (restyled && f->demoted) {
        finding.add("套用了标题样式，文本特征为正文，将改为正文样式", FixStep::body_text);
      }
      const dx::ShownParagraph shown =
          restyled ? plan.shown_after_passes(i, *f->style) : plan.shown_after_passes(i);
      const std::string_view mark = source_mark(plan.requirements(), *f);
      for (const thesis::Deviation& d : thesis::deviations(shown, *f->requirement)) {
        finding.add(std::string(thesis::property_name(d.property)) + "应为 " + d.required + "（" +
                        std::string(mark) + "），实为 " + d.shown,
                    format_step(*f),
                    d.property == thesis::Property::indent ? thesis::SEV_MEDIUM : thesis::SEV_LOW);
      }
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
    if (section_ends.contains(p)) finding.add("本节页边距将按要求设置", FixStep::margins);
    if (finding.empty()) continue;
    out.push_back(
        finding.issue(f != nullptr ? thesis::formatting_label(*f) : "正文", reading.paras[i].text));
  }
  return out;
}

std::vector<Issue> planned_margin_changes(const ThesisReading& reading) {
  const profile::FormatProfile& profile = reading.profile;
  std::vector<Issue> out;
  if (!profile::has_requirements(profile)) return out;
  const std::vector<thesis::RequiredMargin> wants = thesis::required_margins(profile);
  if (wants.empty()) return out;
  const std::vector<pugi::xml_node>& sects = reading.plan->scan().sections;
  const auto current = thesis::section_margins(sects, wants);
  const std::string_view mark =
      reading.plan->requirements().manual() ? profile::MANUAL_MARK : "批注要求";
  for (std::size_t w = 0; w < wants.size(); ++w) {
    for (std::size_t s = 0; s < sects.size(); ++s) {
      const std::optional<std::int64_t>& cur = current[s][w];
      if (thesis::margin_conforms(cur, wants[w])) continue;
      out.push_back(
          {std::string(thesis::SEV_MEDIUM),
           "页边距" + std::string(wants[w].side->label) + "边应为 " + wants[w].stated + "cm（" +
               std::string(mark) + "），" +
               (cur ? "当前约 " +
                          base::float_repr(profile::twips_to_cm_2(static_cast<double>(*cur))) +
                          "cm，不符。"
                    : std::string("当前未设置。")),
           FixStep::margins});
      break;
    }
  }
  return out;
}

}  // namespace dvn::format_checker
