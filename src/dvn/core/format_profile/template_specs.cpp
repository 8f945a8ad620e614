#include "dvn/core/format_profile/template_specs.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/pynum.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/alignment.hpp"
#include "dvn/core/docxutils/props.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/contents_line.hpp"
#include "dvn/core/thesis/fonts.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/roles.hpp"
#include "dvn/core/thesis/style_kinds.hpp"
#include "dvn/core/thesis/template_lines.hpp"

namespace dvn::format_profile {

namespace {

using base::Slot;
using docxutils::ParaProps;
using docxutils::RunProps;
using docxutils::StyleEntry;
using docxutils::WR;
using profile::LevelSpec;

// Present, not null and not the empty text ("0" counts).
std::optional<std::string_view> non_empty(const Slot<std::string>& slot) {
  if (!slot.has_value() || slot.value().empty()) return std::nullopt;
  return std::string_view(slot.value());
}

// Present and not null, as an integer; nullopt for text that is no
// integer.
std::optional<std::int64_t> integer_of(const Slot<std::string>& slot) {
  if (!slot.has_value()) return std::nullopt;
  return base::py_int(slot.value());
}

std::optional<int> level_in(std::optional<std::string_view> text) {
  static const base::Regex pattern(R"((?:标题|Heading)\s*+(\d))", {.ignore_case = true});
  if (!text || text->empty()) return std::nullopt;
  const std::string subject = base::repair_utf8(*text);
  // The pattern cannot backtrack; a search the matcher still gives up on
  // finds nothing.
  const std::optional<base::Match> m = pattern.try_search(subject);
  if (!m) return std::nullopt;
  std::size_t pos = 0;
  const std::string_view digit = m->str(1);
  return base::digit_value(base::decode_utf8(digit, pos));
}

void overlay(Slot<std::string>& target, const Slot<std::string>& value) {
  if (value.has_value()) target = value;
}

void overlay(RunProps& target, const RunProps& direct) {
  overlay(target.ascii, direct.ascii);
  overlay(target.eastAsia, direct.eastAsia);
  overlay(target.hAnsi, direct.hAnsi);
  overlay(target.sz, direct.sz);
  if (direct.bold) target.bold = direct.bold;
}

void overlay(ParaProps& target, const ParaProps& direct) {
  overlay(target.hangingChars, direct.hangingChars);
  overlay(target.leftChars, direct.leftChars);
  overlay(target.hanging, direct.hanging);
  overlay(target.left, direct.left);
  overlay(target.firstLineChars, direct.firstLineChars);
  overlay(target.firstLine, direct.firstLine);
  overlay(target.line, direct.line);
  overlay(target.before, direct.before);
  overlay(target.after, direct.after);
  overlay(target.lineRule, direct.lineRule);
  overlay(target.jc, direct.jc);
}

// The value of attribute w:`local` when present and not empty.
std::optional<std::string> non_empty_attr(pugi::xml_node node, std::string_view local) {
  const std::optional<std::string_view> v = docxutils::attr(node, WR + local);
  if (!v || v->empty()) return std::nullopt;
  return std::string(*v);
}

// Sets `slot` from attribute w:`local` when present and not empty.
bool take(Slot<std::string>& slot, pugi::xml_node node, std::string_view local) {
  std::optional<std::string> v = non_empty_attr(node, local);
  if (!v) return false;
  slot = Slot<std::string>(std::move(*v));
  return true;
}

void read_direct_ppr(pugi::xml_node ppr, ParaProps& out) {
  for (pugi::xml_node c = ppr.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const std::string_view local = docxutils::local_name(c);
    if (local == "jc") {
      take(out.jc, c, "val");
    } else if (local == "ind") {
      if (take(out.hangingChars, c, "hangingChars")) {
        take(out.leftChars, c, "leftChars");
      } else if (take(out.hanging, c, "hanging")) {
        take(out.left, c, "left");
      } else if (!take(out.firstLineChars, c, "firstLineChars")) {
        take(out.firstLine, c, "firstLine");
      }
    } else if (local == "spacing") {
      take(out.line, c, "line");
      take(out.before, c, "before");
      take(out.after, c, "after");
      take(out.lineRule, c, "lineRule");
    }
  }
}

void read_direct_rpr(pugi::xml_node run, RunProps& out) {
  pugi::xml_node rpr;
  for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && docxutils::local_name(c) == "rPr") {
      rpr = c;
      break;
    }
  }
  for (pugi::xml_node c = rpr.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const std::string_view local = docxutils::local_name(c);
    if (local == "rFonts") {
      take(out.eastAsia, c, "eastAsia");
      take(out.ascii, c, "ascii");
      take(out.hAnsi, c, "hAnsi");
    } else if (local == "sz") {
      take(out.sz, c, "val");
    } else if (local == "b") {
      const std::optional<std::string_view> v = docxutils::attr(c, WR + "val");
      out.bold = !(v && (*v == "0" || *v == "false" || *v == "off"));
    }
  }
}

bool is_open(const base::Json& cats, std::string_view key) {
  const auto it = cats.find(std::string(key));
  if (it == cats.end() || it->is_null()) return true;
  return it->is_object() && it->empty();
}

// Whether a paragraph that reads as prose is set as a heading: in a
// heading style, or with an outline level of its own or its style's.
bool heading_like(pugi::xml_node p, const docxutils::ParagraphRecord& record,
                  const docxutils::StyleMap& styles) {
  if (docxutils::direct_outline_level(p.child("w:pPr"))) return true;
  const std::string_view sid = record.style && !record.style->empty()
                                   ? std::string_view(*record.style)
                                   : std::string_view(styles.default_paragraph_style());
  return thesis::is_heading_style(sid, styles, {}) ||
         docxutils::style_outline_level(styles, sid).has_value();
}

// What the forward scans need to know about each paragraph, worked out
// once, with for every position the next paragraph at which each scan
// stops. The scans then cost nothing, however many titles a template has.
class ParagraphIndex {
 public:
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

  ParagraphIndex(pugi::xml_node root, const std::vector<docxutils::ParagraphRecord>& records,
                 const thesis::ThesisRoles& roles, const docxutils::StyleMap& styles)
      : nodes_(docxutils::descendants(root, WR + "p")), roles_(roles) {
    if (records.size() != nodes_.size() || roles.paragraphs.size() != nodes_.size()) {
      throw std::logic_error("paragraph walks disagree");
    }
    const std::size_t n = nodes_.size();
    texts_.reserve(n);
    for (const docxutils::ParagraphRecord& r : records) texts_.emplace_back(base::strip(r.text));
    // Lines that are no text of the thesis are never samples.
    const std::vector<thesis::TemplateLine> hint =
        thesis::template_lines(nodes_, std::vector<std::string_view>(texts_.begin(), texts_.end()));

    next_body_.assign(n + 1, NONE);
    next_ref_stop_.assign(n + 1, NONE);
    for (std::size_t i = n; i-- > 0;) {
      next_body_[i] = next_body_[i + 1];
      next_ref_stop_[i] = next_ref_stop_[i + 1];
      if (hint[i] != thesis::TemplateLine::none) continue;
      const thesis::Role role = roles_.paragraphs[i].role;
      const bool titled =
          role == thesis::Role::structural_title || role == thesis::Role::reference_heading ||
          role == thesis::Role::heading ||
          (role == thesis::Role::body && heading_like(nodes_[i], records[i], styles));
      // A page's sample is its own prose: the next title or heading ends
      // the page.
      if (titled) {
        next_body_[i] = NONE;
      } else if (role == thesis::Role::body) {
        next_body_[i] = i;
      }
      if (role == thesis::Role::reference_heading || role == thesis::Role::heading ||
          role == thesis::Role::reference_entry) {
        next_ref_stop_[i] = i;
      }
    }
  }

  std::size_t size() const noexcept { return texts_.size(); }
  pugi::xml_node node(std::size_t i) const { return nodes_[i]; }
  const std::string& text(std::size_t i) const { return texts_[i]; }
  const thesis::ParagraphRole& role(std::size_t i) const { return roles_.paragraphs[i]; }

  // The first paragraph after `i` that is body prose and no template line,
  // before the next title or heading (of any kind: by its text, by a
  // heading style or by an outline level). NONE when there is none.
  std::size_t next_body(std::size_t i) const { return next_body_[i + 1]; }
  // The first paragraph after `i`, no template line, that ends the
  // reference-entry scan: a heading, a reference heading or a numbered
  // entry. NONE when none.
  std::size_t next_ref_stop(std::size_t i) const { return next_ref_stop_[i + 1]; }

 private:
  std::vector<pugi::xml_node> nodes_;
  std::vector<std::string> texts_;
  const thesis::ThesisRoles& roles_;
  std::vector<std::size_t> next_body_;
  std::vector<std::size_t> next_ref_stop_;
};

// Stores the spec of paragraph `p` under `key` when it is not empty.
void fill(base::Json& cats, std::string_view key, pugi::xml_node p,
          const docxutils::StyleMap* styles, const detail::SampleReader& read) {
  LevelSpec spec = read ? read(key, p) : detail::para_xml_spec(p, styles);
  if (!spec.empty()) cats[std::string(key)] = std::move(spec.json());
}

}  // namespace

std::optional<int> style_level(std::optional<std::string_view> sid,
                               std::optional<std::string_view> name) {
  if (std::optional<int> level = level_in(sid)) return level;
  return level_in(name);
}

std::optional<std::string_view> latin_slot(const RunProps& run) {
  if (auto h = non_empty(run.hAnsi)) return h;
  return non_empty(run.ascii);
}

LevelSpec style_spec(const StyleEntry* info) {
  LevelSpec out;
  if (info == nullptr) return out;
  const RunProps& r = info->rPr;
  const ParaProps& p = info->pPr;

  if (std::optional<std::string> zh = thesis::chinese_font(r)) out.set(profile::key::ZH_FONT, *zh);
  if (const auto latin = latin_slot(r)) {
    if (std::optional<std::string> en = thesis::normalize_en_font(*latin)) {
      out.set(profile::key::EN_FONT, *en);
    }
  }
  const std::optional<std::int64_t> sz =
      non_empty(r.sz) ? base::py_int(r.sz.value()) : std::nullopt;
  if (sz) out.set(profile::key::SZ, *sz);
  if (r.bold) out.set(profile::key::BOLD, *r.bold);
  if (auto jc = non_empty(p.jc)) {
    out.set(profile::key::ALIGN, std::string(docxutils::transitional_jc(*jc)));
  }

  // An amount in characters decides, but a 0 there beside twips leaves
  // the indent to the twips, as Word shows it (the record keeps the
  // twips of a first line only; the style's own properties hold both).
  const auto twips_beside = [&](const Slot<std::string>& chars,
                                docxutils::Attr twips) -> std::optional<std::int64_t> {
    if (base::py_int(chars.value()) != std::optional<std::int64_t>(0)) return std::nullopt;
    const std::optional<std::string>& text = info->own[twips];
    return text ? base::py_int(*text) : std::nullopt;
  };
  if (non_empty(p.hangingChars)) {
    out.set(profile::key::INDENT_TYPE, "hanging");
    if (auto twips = twips_beside(p.hangingChars, docxutils::Attr::hanging)) {
      out.set(profile::key::HANGING_CM, profile::twips_to_cm_rounded(static_cast<double>(*twips)));
    } else if (auto v = base::py_int(p.hangingChars.value())) {
      out.set(profile::key::HANGING_CHARS, profile::hundredths_to_chars(*v));
    }
  } else if (non_empty(p.hanging)) {
    out.set(profile::key::INDENT_TYPE, "hanging");
    if (auto v = base::py_int(p.hanging.value())) {
      out.set(profile::key::HANGING_CM, profile::twips_to_cm_rounded(static_cast<double>(*v)));
    }
  } else if (non_empty(p.firstLineChars)) {
    out.set(profile::key::INDENT_TYPE, "first");
    if (auto twips = twips_beside(p.firstLineChars, docxutils::Attr::first_line)) {
      out.set(profile::key::INDENT_CHARS, profile::twips_to_whole_chars(*twips, sz));
    } else if (auto v = base::py_int(p.firstLineChars.value())) {
      out.set(profile::key::INDENT_CHARS, profile::hundredths_to_whole_chars(*v));
    }
  } else if (non_empty(p.firstLine)) {
    out.set(profile::key::INDENT_TYPE, "first");
    if (auto v = base::py_int(p.firstLine.value())) {
      out.set(profile::key::INDENT_CHARS, profile::twips_to_whole_chars(*v, sz));
    }
  }

  if (auto line = integer_of(p.line)) {
    const std::optional<std::string>& rule = p.lineRule.get();
    if (rule && *rule == "exact") {
      out.set(profile::key::LINE_RULE, "exact");
      out.set(profile::key::LINE_VAL, profile::whole_or_decimal(*line, profile::TWIPS_PER_POINT));
    } else if (rule && *rule == "atLeast") {
      out.set(profile::key::LINE_RULE, "atLeast");
      out.set(profile::key::LINE_VAL, profile::whole_or_decimal(*line, profile::TWIPS_PER_POINT));
    } else {
      out.set(profile::key::LINE_RULE, "auto");
      out.set(profile::key::LINE_VAL, *line);
    }
  }
  // Spacing in lines, which Word shows over the points beside it, and the
  // points with their fraction (7.8 points are 156 twips, not 140).
  const auto lines_of = [&](docxutils::Attr attr) -> std::optional<std::int64_t> {
    const std::optional<std::string>& text = info->own[attr];
    return text ? base::py_int(*text) : std::nullopt;
  };
  if (auto lines = lines_of(docxutils::Attr::before_lines)) {
    out.set(profile::key::BEFORE_LINES, profile::whole_or_decimal(*lines, 100));
  }
  if (auto before = integer_of(p.before))
    out.set(profile::key::BEFORE_PT, profile::whole_or_decimal(*before, profile::TWIPS_PER_POINT));
  if (auto lines = lines_of(docxutils::Attr::after_lines)) {
    out.set(profile::key::AFTER_LINES, profile::whole_or_decimal(*lines, 100));
  }
  if (auto after = integer_of(p.after))
    out.set(profile::key::AFTER_PT, profile::whole_or_decimal(*after, profile::TWIPS_PER_POINT));
  return out;
}

LevelSpec style_spec(const StyleEntry& info) { return style_spec(&info); }

LevelSpec merge_specs(const LevelSpec* base, const LevelSpec* override) {
  LevelSpec out;
  if (base != nullptr) out = *base;
  if (override == nullptr) return out;
  for (const auto& [key, value] : override->json().items()) {
    if (!value.is_null()) out.set(key, value);
  }
  return out;
}

LevelSpec merge_specs(const LevelSpec& base, const LevelSpec& override) {
  return merge_specs(&base, &override);
}

namespace detail {

std::pair<RunProps, ParaProps> para_direct_fmt(pugi::xml_node p) {
  RunProps run;
  ParaProps para;
  for (pugi::xml_node c = p.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const std::string_view local = docxutils::local_name(c);
    if (local == "pPr") {
      read_direct_ppr(c, para);
    } else if (local == "r" && run.empty()) {
      read_direct_rpr(c, run);
    }
  }
  return {std::move(run), std::move(para)};
}

LevelSpec para_xml_spec(pugi::xml_node p, const docxutils::StyleMap* styles) {
  auto [run, para] = para_direct_fmt(p);
  StyleEntry merged;
  if (styles != nullptr && !styles->empty()) {
    const pugi::xml_node pstyle = docxutils::child(docxutils::child(p, WR + "pPr"), WR + "pStyle");
    const std::optional<std::string> sid = non_empty_attr(pstyle, "val");
    if (sid) {
      if (const StyleEntry* entry = styles->find(*sid)) {
        merged.rPr = entry->rPr;
        merged.pPr = entry->pPr;
        merged.own = entry->own;
      }
    }
  }
  overlay(merged.rPr, run);
  overlay(merged.pPr, para);
  docxutils::lay_over(merged.own, docxutils::read_props(docxutils::child(p, WR + "pPr")));
  return style_spec(merged);
}

}  // namespace detail

void extract_structural_dual_specs(pugi::xml_node root, base::Json& cats,
                                   const docxutils::StyleMap* styles) {
  static const docxutils::StyleMap no_styles;
  const std::vector<docxutils::ParagraphRecord> records = docxutils::paragraphs(root);
  detail::extract_structural_dual_specs(
      root, records,
      thesis::paragraph_roles(records, styles != nullptr ? *styles : no_styles,
                              thesis::Variant::profile),
      cats, styles);
}

void detail::extract_structural_dual_specs(pugi::xml_node root,
                                           const std::vector<docxutils::ParagraphRecord>& records,
                                           const thesis::ThesisRoles& roles, base::Json& cats,
                                           const docxutils::StyleMap* styles,
                                           const SampleReader& read) {
  if (cats.is_null()) cats = base::Json::object();
  if (!cats.is_object()) {
    throw std::invalid_argument("the categories map of a template is not a JSON object");
  }
  if (!root) return;

  static const docxutils::StyleMap no_styles;
  const ParagraphIndex index(root, records, roles, styles != nullptr ? *styles : no_styles);
  // The reference titles before the document's reference list, as the fix
  // finds it, give no samples: a chapter's section titled 参考文献 that only
  // talks about references (a template's guide has one) is not the list's.
  const std::size_t list_heading = roles.reference_heading.value_or(0);
  for (std::size_t i = 0; i < index.size(); ++i) {
    const thesis::ParagraphRole& role = index.role(i);
    if (role.role == thesis::Role::reference_heading && i < list_heading) continue;
    // A contents entry repeats the title of a page ("附录……52"); the page's
    // samples are on the page itself.
    if (role.role == thesis::Role::reference_heading && base::cp_length(index.text(i)) <= 24) {
      if (is_open(cats, "reference_heading")) {
        fill(cats, "reference_heading", index.node(i), styles, read);
      }
      if (is_open(cats, "reference")) {
        const std::size_t stop = index.next_ref_stop(i);
        if (stop != ParagraphIndex::NONE &&
            index.role(stop).role == thesis::Role::reference_entry) {
          fill(cats, "reference", index.node(stop), styles, read);
        }
      }
      continue;
    }
    if (role.role != thesis::Role::structural_title ||
        std::find(STRUCT_CATS.begin(), STRUCT_CATS.end(), role.category) == STRUCT_CATS.end()) {
      continue;
    }
    const std::string cat(role.category);
    if (is_open(cats, cat + "_title")) fill(cats, cat + "_title", index.node(i), styles, read);
    if (is_open(cats, cat)) {
      const std::size_t body = index.next_body(i);
      if (body != ParagraphIndex::NONE) fill(cats, cat, index.node(body), styles, read);
    }
  }
}

}  // namespace dvn::format_profile
