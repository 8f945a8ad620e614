#include "dvn/core/thesis/format_plan.hpp"

#include <algorithm>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/thesis/captions.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/page_lines.hpp"
#include "dvn/core/thesis/reference_list.hpp"

namespace dvn::thesis {
namespace {

namespace category = profile::category;

// The titles a school sets alike, in the order a title without a
// requirement of its own borrows one.
constexpr std::array<std::string_view, 4> kTitleKeys = {
    category::ABSTRACT_TITLE, category::ACK_TITLE, category::REFERENCE_HEADING,
    category::APPENDIX_TITLE};

const profile::Requirement kNoRequirement{};

Formatting formatting(Treatment treatment, const profile::Requirement* requirement,
                      std::string_view category = {}) {
  Formatting f;
  f.treatment = treatment;
  f.requirement = requirement;
  f.category = category;
  return f;
}

// The text whose leading number is an entry's number: the label that its
// list numbering shows, when that numbers an entry, else its own text.
std::string_view entry_number_text(const docxutils::ParagraphScan& f) {
  if (f.list_label && entry_label_number(*f.list_label)) return *f.list_label;
  return base::strip(f.text);
}

// What `r` asks of a paragraph's type alone: its fonts, size and bold.
profile::Requirement type_of(const profile::Requirement& r) {
  profile::Requirement out;
  out.zh_font = r.zh_font;
  out.en_font = r.en_font;
  out.size = r.size;
  out.size_name = r.size_name;
  out.bold = r.bold;
  return out;
}

class Planner {
 public:
  Planner(const PlanInputs& in, std::vector<std::optional<Formatting>>& out,
          std::deque<profile::Requirement>& owned)
      : in_(in), reqs_(in.requirements), out_(out), owned_(owned) {}

  const profile::Requirement* title(std::string_view key) const {
    if (const profile::Requirement* r = reqs_.stated(key)) return r;
    if (key == title_key(category::KEYWORDS) || key == title_key(category::EN_KEYWORDS)) {
      return nullptr;
    }
    for (const std::string_view other : kTitleKeys) {
      if (const profile::Requirement* r = reqs_.stated(other)) return r;
    }
    if (!reqs_.has_profile()) return &reqs_.general_heading();
    return nullptr;
  }

  const profile::Requirement* page(std::string_view category) const {
    if (const profile::Requirement* r = reqs_.stated(category)) return r;
    return &reqs_.body();
  }

  void set(std::size_t i, Formatting f) { out_[i] = std::move(f); }

  void heading(std::size_t i, const ParagraphRole& role) {
    // A heading below level 3 that its style makes one keeps its look.
    if (role.level < 1 || (role.level > 3 && role.source != HeadingSource::text_number)) return;
    const HeadingTarget& target =
        in_.headings[static_cast<std::size_t>(std::min(role.level, 3) - 1)];
    if (target.style.empty()) return;
    Formatting f = formatting(Treatment::heading,
                              target.requirement != nullptr ? target.requirement : &kNoRequirement);
    f.style = target.style;
    f.level = role.level;
    set(i, std::move(f));
  }

  void body(std::size_t i, const ParagraphRole& role) {
    const ThesisRoles& roles = in_.roles;
    if (!roles.in_body(i) || !role.page.empty()) return;
    if (!is_prose(role.role) || in_.facts[i].in_table) return;
    if (i < in_.small_print.size() && in_.small_print[i]) return;
    set(i, formatting(Treatment::body, &reqs_.body()));
  }

  void caption(std::size_t i, std::string_view category) {
    const docxutils::ParagraphScan& f = in_.facts[i];
    if (f.in_table || f.picture || !in_.roles.in_body(i)) return;
    if (!in_.roles.paragraphs[i].page.empty()) return;
    if (category == caption_category::FIGURE || category == caption_category::FIGURE_NOTE) {
      if (base::cp_length(base::strip(f.text)) > FIGURE_CAPTION_MAX_CHARS) return;
    }
    const profile::Requirement* r = reqs_.stated(category);
    if (r == nullptr) return;
    if (category == caption_category::FIGURE && is_subfigure_labels_text(f.text)) {
      // The labels of a figure's parts stand under their pictures, set
      // apart by blanks or an indent of their own: they take the caption's
      // type, and keep their place.
      owned_.push_back(type_of(*r));
      r = &owned_.back();
      if (r->empty()) return;
    }
    set(i, formatting(Treatment::caption, r, category));
  }

 private:
  const PlanInputs& in_;
  const profile::Requirements& reqs_;
  std::vector<std::optional<Formatting>>& out_;
  std::deque<profile::Requirement>& owned_;
};

}  // namespace

std::string_view formatting_label(const Formatting& f) noexcept {
  switch (f.treatment) {
    case Treatment::heading:
      return f.level == 1   ? "一级标题"
             : f.level == 2 ? "二级标题"
             : f.level == 3 ? "三级标题"
                            : "标题";
    case Treatment::body:
      return "正文";
    case Treatment::title:
      return "结构页标题";
    case Treatment::page:
      return "结构页正文";
    case Treatment::caption:
      return f.category == caption_category::TABLE_NOTE ||
                     f.category == caption_category::FIGURE_NOTE
                 ? "表/图注"
                 : "题注";
    case Treatment::reference_heading:
      return "参考文献标题";
    case Treatment::reference_entry:
      break;
  }
  return "参考文献条目";
}

std::string title_key(std::string_view category) {
  if (category == "references") return std::string(category::REFERENCE_HEADING);
  return std::string(category) + "_title";
}

std::optional<int> ref_number_digits(std::string_view text) {
  static const base::Regex number{R"(^\s*[\[（(]?\s*(\d{1,4})\s*[\]）)]?\s*[\.、,，]?\s*)"};
  const std::optional<base::Match> m = number.match(base::lstrip(text));
  if (!m) return std::nullopt;
  return static_cast<int>(base::cp_length(m->str(1)));
}

profile::Requirement entry_requirement(std::string_view text, const profile::Requirement& base) {
  if (base.tiers.empty()) return base;
  const profile::IndentTier* chosen = &base.tiers.front();
  if (const std::optional<int> digits = ref_number_digits(text)) {
    chosen = &base.tiers.back();
    for (const profile::IndentTier& tier : base.tiers) {
      if (tier.digits == *digits) {
        chosen = &tier;
        break;
      }
    }
  }
  profile::Requirement out = base;
  out.indent = chosen->indent;
  return out;
}

const profile::Requirement* FormatPlan::own(profile::Requirement r) {
  owned_.push_back(std::move(r));
  return &owned_.back();
}

FormatPlan::FormatPlan(const PlanInputs& in) {
  const ThesisRoles& roles = in.roles;
  const std::size_t n = roles.paragraphs.size();
  paragraphs_.resize(n);
  after_references_.assign(n, false);
  left_to_user_.assign(n, LeftToUser::none);
  Planner plan(in, paragraphs_, owned_);

  for (std::size_t i = 0; i < n; ++i) {
    const ParagraphRole& role = roles.paragraphs[i];
    // Residue of a table of contents keeps its look.
    if (role.residue) continue;
    switch (role.role) {
      case Role::heading:
        plan.heading(i, role);
        break;
      case Role::structural_title:
        if (role.category.empty()) break;
        if (const profile::Requirement* r = plan.title(title_key(role.category))) {
          plan.set(i, formatting(Treatment::title, r, role.category));
        }
        break;
      case Role::caption:
        plan.caption(i, role.category);
        break;
      case Role::table_cell:
        break;
      default:
        if (!role.page.empty() && role.page != category::APPENDIX && is_prose(role.role) &&
            !in.facts[i].in_table) {
          plan.set(i, formatting(Treatment::page, plan.page(role.page), role.page));
          break;
        }
        plan.body(i, role);
        break;
    }
    // A sentence that a heading style puts in Word's outline and contents
    // keeps its style, its number and its level, and its look: it is a
    // heading or body text as its author says.
    if (role.prose_in_heading_style && roles.in_body(i) && role.page.empty()) {
      paragraphs_[i].reset();
      left_to_user_[i] = LeftToUser::prose_in_heading_style;
    }
  }

  // The reference list.
  if (roles.reference_heading) {
    const std::size_t start = *roles.reference_heading;
    const std::size_t end = std::min(roles.reference_end.value_or(n), n);
    const profile::Requirement* entries = in.requirements.stated(category::REFERENCE);
    for (std::size_t j = start; j < end; ++j) {
      const Role role = roles.paragraphs[j].role;
      if (role == Role::reference_heading && j == start) {
        if (const profile::Requirement* r = plan.title(category::REFERENCE_HEADING)) {
          plan.set(j, formatting(Treatment::reference_heading, r));
        }
      } else if (role == Role::reference_entry && entries != nullptr) {
        const docxutils::ParagraphScan& f = in.facts[j];
        profile::Requirement r = entry_requirement(entry_number_text(f), *entries);
        Formatting entry = formatting(Treatment::reference_entry, nullptr);
        // An entry that Word's list numbers hangs its label by the list's
        // indent: a first-line indent written over it would set the label
        // in the line and the text after a tab.
        if (f.list_label && entry_label_number(*f.list_label) && r.indent &&
            r.indent->kind == profile::Indent::Kind::first_line) {
          entry.asked = own(r);
          r.indent.reset();
          left_to_user_[j] = LeftToUser::list_indent;
        }
        entry.requirement = own(std::move(r));
        plan.set(j, std::move(entry));
      }
    }
  }

  // What follows the reference list.
  if (roles.reference_end && in.requirements.has_profile()) {
    bool in_appendix = false;
    for (std::size_t j = *roles.reference_end; j < n; ++j) {
      const ParagraphRole& role = roles.paragraphs[j];
      if (role.role == Role::structural_title) {
        in_appendix = role.category == category::APPENDIX;
      } else if (is_lettered_appendix(base::strip(in.facts[j].text))) {
        in_appendix = true;
      }
      after_references_[j] = !in_appendix && !in.facts[j].in_table && !paragraphs_[j] &&
                             role.role != Role::template_line;
    }
  }
}

bool hangs_by_itself(pugi::xml_node p, const docxutils::ParagraphScan& f) {
  using docxutils::WR;
  if (base::strip(f.text).empty()) return false;
  const pugi::xml_node ppr = docxutils::child(p, WR + "pPr");
  // The hanging indent of a list item holds its label.
  const pugi::xml_node num = docxutils::child(docxutils::child(ppr, WR + "numPr"), WR + "numId");
  if (num && docxutils::attr(num, WR + "val") != std::optional<std::string_view>("0")) return false;
  const pugi::xml_node ind = docxutils::child(ppr, WR + "ind");
  for (const std::string_view name : {"hanging", "hangingChars"}) {
    const std::optional<std::string_view> value = docxutils::attr(ind, WR + name);
    // LibreOffice writes w:hanging="0" for every explicit zero indent.
    if (value && base::py_int(*value) != std::optional<std::int64_t>(0)) return true;
  }
  return false;
}

}  // namespace dvn::thesis
