/*
 * Turns change records into the labels, cell texts and counts that the reports print, reading the
 * records without changing them. A record's `kind` steers most of it: it selects the type label,
 * decides which cells gain format and level words, and picks the counter that grows. `all_changes`
 * fixes the row order, `count_changes` sums over such a list, and `breakdown` puts the sums into
 * words. No state is kept between calls, so the only order needed is to count before wording the
 * counts.
 */
#include "dvn/core/headings_fix/change_labels.hpp"

#include <array>
#include <utility>

#include "dvn/base/text.hpp"

namespace dvn::headings_fix {

namespace {

// The size must equal the number of rows. With a row too few, the spare entry would have an empty
// kind and an empty label, and a record without a kind would match it instead of falling back to
// its level.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> TYPE_LABELS = {{
    {kind::TYPED_INDENT, "段首空白"},
    {kind::MARGIN, "页边距"},
    {kind::IMAGE, "图片"},
    {kind::PUNCTUATION, "标点修正"},
    {kind::REFERENCE, "参考文献条目"},
    {kind::REFERENCE_HEADING, "参考文献标题"},
    {kind::NUMBERING, "自动编号转正文"},
    {kind::TABLE_CAPTION, "题注"},
    {kind::FIGURE_CAPTION, "题注"},
    {kind::TABLE_NOTE, "表/图注"},
    {kind::FIGURE_NOTE, "表/图注"},
    {kind::STRUCTURAL_TITLE, "结构页标题"},
    {kind::STRUCTURAL, "结构页正文"},
}};

}  // namespace

std::string_view level_label(std::int64_t level) noexcept {
  switch (level) {
    case 0:
      return "正文";
    case 1:
      return "一级";
    case 2:
      return "二级";
    case 3:
      return "三级";
    default:
      return "标题";
  }
}

std::string_view type_label(const ChangeRecord& r) noexcept {
  for (const auto& [k, label] : TYPE_LABELS) {
    if (r.kind == k) return label;
  }
  // Heading and body records have no row in the table and are labelled by level, so a heading of
  // level 4 reads 标题.
  return level_label(r.level);
}

std::string_view confidence_word(double conf) noexcept {
  return conf >= SURE_CONFIDENCE ? "高" : "低（建议复核）";
}

std::string level_words(std::int64_t level) {
  static constexpr std::array<std::string_view, 10> kWords = {
      "正文", "一级", "二级", "三级", "四级", "五级", "六级", "七级", "八级", "九级"};
  // The range is tested before the cast, since a negative level would turn into a huge index;
  // level 10 gives "10级".
  return level >= 0 && level < static_cast<std::int64_t>(kWords.size())
             ? std::string(kWords[static_cast<std::size_t>(level)])
             : std::to_string(level) + "级";
}

std::string level_change(const ChangeRecord& r) {
  if (r.kind != kind::HEADING || !r.level_before) return {};
  return "级别 " + level_words(*r.level_before) + " → " + level_words(r.level);
}

std::string new_cell(const ChangeRecord& r) {
  // The makers leave `new_name` equal to `new_text` unless they have a separate display name, so
  // the brackets appear only for records that carry one.
  std::string out = r.new_name == r.new_text ? r.new_text : r.new_text + "（" + r.new_name + "）";
  if (r.kind == kind::HEADING && !r.deviations.empty()) {
    out += "；" + thesis::required_words(r.deviations);
  }
  if (r.kind == kind::HEADING && r.level_before) out += "；级别 " + level_words(r.level);
  return out;
}

std::string old_cell(const ChangeRecord& r) {
  std::string out = r.old_text;
  if (r.kind == kind::HEADING && !r.deviations.empty()) {
    out += "；" + thesis::shown_words(r.deviations);
  }
  if (r.kind == kind::HEADING && r.level_before) out += "；级别 " + level_words(*r.level_before);
  return out;
}

std::string summary_cell(const ChangeRecord& r) {
  if (r.kind != kind::PUNCTUATION || !r.para_index) return r.text;
  return "[第" + std::to_string(*r.para_index + 1) + "段] " + r.text;
}

ChangeCounts count_changes(std::span<const ChangeRecord> records) {
  ChangeCounts c;
  for (const ChangeRecord& r : records) {
    const std::string_view k = r.kind;
    if (k == kind::HEADING) ++c.heading;
    if (k == kind::BODY) ++c.body;
    if (k == kind::IMAGE) ++c.image;
    if (k == kind::REFERENCE_HEADING) ++c.reference_heading;
    if (k == kind::REFERENCE) ++c.reference;
    if (k == kind::TABLE_CAPTION || k == kind::FIGURE_CAPTION || k == kind::TABLE_NOTE ||
        k == kind::FIGURE_NOTE) {
      ++c.caption;
    }
    if (k == kind::NUMBERING) ++c.numbering;
    // A record that replaced 12 marks adds 12 here but 1 to `records`; one without a count adds 0.
    if (k == kind::PUNCTUATION) c.punctuation += r.count.value_or(0);
    if (k == kind::MARGIN) ++c.margin;
    // Kinds without a counter of their own, such as typed indents and structural pages, still
    // count here, so the row count can exceed what the named counters suggest.
    ++c.records;
    c.places += r.places();
  }
  return c;
}

std::string breakdown(const ChangeCounts& c, std::string_view unit) {
  std::vector<std::string> parts;
  const auto add = [&](std::string_view label, std::int64_t n, bool always) {
    if (always || n != 0)
      parts.push_back(std::string(label) + std::to_string(n) + std::string(unit));
  };
  add("标题 ", c.heading, true);
  add("正文 ", c.body, true);
  add("图片 ", c.image, false);
  add("参考文献标题 ", c.reference_heading, false);
  add("参考文献条目 ", c.reference, false);
  add("题注 ", c.caption, false);
  add("自动编号转正文 ", c.numbering, false);
  add("标点修正 ", c.punctuation, false);
  add("页边距 ", c.margin, true);
  return base::join(parts, " / ");
}

std::vector<ChangeRecord> all_changes(const FixResult& result) {
  std::vector<ChangeRecord> all = result.applied;
  all.insert(all.end(), result.low_conf.begin(), result.low_conf.end());
  return all;
}

bool claims_outline(const StyleInfo& info) noexcept {
  return info.has_outline && !info.style_injection_failed;
}

bool claims_used_styles(const StyleInfo& info) noexcept {
  return info.template_exact && !info.used_styles.empty() && !info.style_injection_failed;
}

}  // namespace dvn::headings_fix
