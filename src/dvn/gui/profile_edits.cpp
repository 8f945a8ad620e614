#include "dvn/gui/profile_edits.hpp"

#include <cmath>
#include <stdexcept>

#include "dvn/base/files.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/gui/manual_profile.hpp"
#include "dvn/gui/nested_map.hpp"

namespace dvn::gui {
namespace {

// The points of a typed size: a size name or a number of points, which may
// carry the unit 磅 or pt (cn_size_to_pt of the number read).
std::optional<double> typed_size_pt(const std::string& text) {
  if (const std::optional<double> pt = cn_size_to_pt(text)) return pt;
  const std::optional<std::string> number = read_typed_number(text, NumberUnit::points);
  return number ? cn_size_to_pt(*number) : std::nullopt;
}

KeyPath path(std::string_view dotted) {
  KeyPath keys;
  for (std::string_view key : base::split(dotted, ".")) keys.emplace_back(key);
  return keys;
}

EditField field(std::string label, std::initializer_list<std::string_view> dotted,
                EditKind kind = EditKind::text) {
  EditField f{std::move(label), {}, kind};
  for (std::string_view d : dotted) f.candidates.push_back(path(d));
  return f;
}

std::vector<EditField> build_edit_fields() {
  return {
      field("正文字体",
            {"levels.body.zh_font", "spec.body.zh_font", "spec.body.font", "body.font"}),
      field("正文字号", {"levels.body.sz", "levels.body.size", "spec.body.sz", "spec.body.size"}),
      field("正文行距(磅)",
            {"levels.body.line_val", "spec.body.line_val", "body.line_val", "body.line"}),
      field("首行缩进(字符)", {"levels.body.indent_chars", "spec.body.indent_chars",
                               "body.indent_chars", "body.firstLineChars"}),
      field("一级标题字体",
            {"levels.1.zh_font", "spec.h1.zh_font", "spec.h1.font", "headings.1.font"}),
      field("一级标题字号", {"levels.1.sz", "levels.1.size", "spec.h1.sz", "spec.h1.size"}),
      field("一级标题对齐", {"levels.1.align", "spec.h1.align"}, EditKind::align),
      field("二级标题字体",
            {"levels.2.zh_font", "spec.h2.zh_font", "spec.h2.font", "headings.2.font"}),
      field("二级标题字号", {"levels.2.sz", "levels.2.size", "spec.h2.sz", "spec.h2.size"}),
      field("三级标题字体",
            {"levels.3.zh_font", "spec.h3.zh_font", "spec.h3.font", "headings.3.font"}),
      field("三级标题字号", {"levels.3.sz", "levels.3.size", "spec.h3.sz", "spec.h3.size"}),
      field("页边距 上(厘米)", {"spec.page.top_cm", "page.top"}),
      field("页边距 下(厘米)", {"spec.page.bottom_cm", "page.bottom"}),
      field("页边距 左(厘米)", {"spec.page.left_cm", "page.left"}),
      field("页边距 右(厘米)", {"spec.page.right_cm", "page.right"}),
      field("参考文献格式", {"levels.reference", "spec.reference", "refExample", "reference"},
            EditKind::ref),
      field("摘要标题字体", {"levels.abstract_title.zh_font", "spec.abstract_title.zh_font",
                             "levels.abstract.zh_font"}),
      field("摘要标题字号", {"levels.abstract_title.sz", "levels.abstract_title.size",
                             "spec.abstract_title.sz", "levels.abstract.sz"}),
      field("摘要正文字体", {"levels.abstract.zh_font", "spec.abstract.zh_font"}),
      field("摘要正文字号", {"levels.abstract.sz", "levels.abstract.size", "spec.abstract.sz"}),
      field("摘要正文行距(磅)", {"levels.abstract.line_val", "spec.abstract.line_val"}),
      field("致谢标题字体",
            {"levels.ack_title.zh_font", "spec.ack_title.zh_font", "levels.ack.zh_font"}),
      field("致谢标题字号",
            {"levels.ack_title.sz", "levels.ack_title.size", "spec.ack_title.sz", "levels.ack.sz"}),
      field("致谢正文字体", {"levels.ack.zh_font", "spec.ack.zh_font"}),
      field("附录标题字体", {"levels.appendix_title.zh_font", "spec.appendix_title.zh_font",
                             "levels.appendix.zh_font"}),
      field("附录标题字号", {"levels.appendix_title.sz", "levels.appendix_title.size",
                             "spec.appendix_title.sz", "levels.appendix.sz"}),
  };
}

// The path with its last key replaced by `key`.
KeyPath sibling(KeyPath p, std::string_view key) {
  p.back() = key;
  return p;
}

// The size text for `half_points`: the Chinese size name of exactly that
// size, else the points in %g with "pt".
std::string size_text(std::int64_t half_points) {
  for (const thesis::SizeEntry& entry : CN_SIZE_PT) {
    if (entry.half_points == half_points) return std::string(entry.name);
  }
  return base::format_g(static_cast<double>(half_points) / 2.0) + "pt";
}

const NumberField* number_field(std::string_view key) {
  for (const NumberField& f : num_fields()) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

}  // namespace

const std::vector<EditField>& edit_fields() {
  static const std::vector<EditField> fields = build_edit_fields();
  return fields;
}

const std::vector<NumberField>& num_fields() {
  static const std::vector<NumberField> fields = {
      {"indent_chars", INDENT_RULE}, {"line_val", LINE_POINTS_RULE}, {"top_cm", MARGIN_RULE},
      {"bottom_cm", MARGIN_RULE},    {"left_cm", MARGIN_RULE},       {"right_cm", MARGIN_RULE},
      {"before_pt", SPACING_RULE},   {"after_pt", SPACING_RULE},     {"hanging_cm", MARGIN_RULE},
  };
  return fields;
}

namespace {

// A line spacing in 240ths of a line (the rules "auto" and "single"): the
// value of the first candidate that holds one has such a rule beside it.
bool is_line_multiple(const base::Json& profile, const EditField& field) {
  if (field.candidates.front().back() != "line_val") return false;
  for (const KeyPath& p : field.candidates) {
    if (field_value(profile, {p}).empty()) continue;
    const base::Json rule = deep_get(profile, sibling(p, "line_rule"));
    return rule == "auto" || rule == "single";
  }
  return false;
}

}  // namespace

std::string initial_text(const base::Json& profile, const EditField& field) {
  // The field takes points; a multiple of the line (shown as such in the
  // summary) would read as a number of points here.
  if (is_line_multiple(profile, field)) return "";
  const std::string current = field_value(profile, field.candidates);
  switch (field.kind) {
    case EditKind::align:
      if (const auto name = align_display(current)) return std::string(*name);
      return current;
    case EditKind::ref:
      return std::string(current.empty() ? REF_ABSENT : REF_PRESENT);
    case EditKind::text:
      break;
  }
  return current;
}

std::vector<Edit> field_edits(const EditField& field, std::string_view typed,
                              std::string_view initial) {
  if (field.kind == EditKind::ref) return {};
  const std::string text(base::strip(typed));
  if (text.empty() || text == base::strip(initial)) return {};
  const KeyPath& first = field.candidates.front();
  if (field.kind == EditKind::align) {
    const auto code = align_code(text);
    return {{first, code ? std::string(*code) : text}};
  }
  const std::string& key = first.back();
  if (key == "sz") {
    const std::optional<double> pt = typed_size_pt(text);
    if (!pt) return {};
    const std::int64_t half_points = base::round_to_int(*pt * 2);  // half to even
    if (half_points < 1) return {};
    return {{first, std::to_string(half_points)}, {sibling(first, "size"), size_text(half_points)}};
  }
  if (const NumberField* number = number_field(key)) {
    const std::optional<std::string> read = read_field_number(text, number->rule);
    // "2字符" where 2 was extracted changes nothing.
    if (!read || *read == base::strip(initial)) return {};
    std::vector<Edit> edits = {{first, *read}};
    if (key == "indent_chars") edits.push_back({sibling(first, "indent_type"), "first"});
    if (key == "line_val") edits.push_back({sibling(first, "line_rule"), "exact"});
    return edits;
  }
  return {{first, text}};
}

bool field_refused(const EditField& field, std::string_view typed, std::string_view initial,
                   std::optional<FieldRule>& rule) {
  if (field.kind != EditKind::text) return false;
  const std::string text(base::strip(typed));
  if (text.empty() || text == base::strip(initial)) return false;
  const std::string& key = field.candidates.front().back();
  if (key == "sz") {
    const std::optional<double> pt = typed_size_pt(text);
    return !pt || base::round_to_int(*pt * 2) < 1;
  }
  const NumberField* number = number_field(key);
  if (number == nullptr || read_field_number(text, number->rule)) return false;
  rule = number->rule;
  return true;
}

std::optional<std::string_view> margin_twips_key(const KeyPath& path) noexcept {
  if (path.size() != 3 || path[0] != "spec" || path[1] != "page") return std::nullopt;
  for (std::string_view side : {"top", "bottom", "left", "right"}) {
    if (path[2].size() == side.size() + 3 && path[2].starts_with(side) &&
        path[2].ends_with("_cm")) {
      return side;
    }
  }
  return std::nullopt;
}

void apply_edits(base::Json& profile, const std::vector<Edit>& edits) {
  if (!profile.is_object()) throw std::invalid_argument("a profile to correct must be an object");
  for (const Edit& edit : edits) {
    deep_set(profile, edit.path, edit.value);
    if (const auto twips = margin_twips_key(edit.path)) {
      if (const auto cm = base::json_number(base::Json(edit.value)); cm && std::isfinite(*cm)) {
        deep_set(profile, {"spec", "page", std::string(*twips)},
                 truncated_text(*cm * TWIPS_PER_CM));
      }
    }
  }
}

void write_profile_file(const std::filesystem::path& path, const base::Json& profile) {
  base::write_file_atomic(path, base::dump_json(profile, 2));
}

}  // namespace dvn::gui
