// The manual format form's vocabulary: its rows (which items, in which
// order, under which keys, with which kind of control and which grey hint),
// the choice lists of its drop-downs, and the map of values that a
// confirmed form yields. Plain data without a display; the form window lays
// the rows out.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/phrases.hpp"
#include "dvn/gui/profile_values.hpp"

namespace dvn::gui {

// One row of the form. A section row (no key, no kind, no hint) only groups
// the rows below it. An input row's display name names the item alone
// ("字号"); its key joins a section prefix and the item ("1_size",
// "body_zh_font", "ref_i_hanging_2", "page_top"); its hint may be empty.
struct FormRow {
  std::string_view display;
  std::optional<std::string> key = std::nullopt;
  std::optional<std::string_view> kind = std::nullopt;
  std::optional<std::string_view> hint = std::nullopt;

  bool is_section() const noexcept { return !key.has_value(); }
};

// The choice lists of the drop-downs, in the order offered.
inline constexpr std::array<std::string_view, 5> MANUAL_ZH_FONTS = {"宋体", "黑体", "仿宋", "楷体",
                                                                    "微软雅黑"};
inline constexpr std::array<std::string_view, 3> MANUAL_EN_FONTS = {"Times New Roman", "Arial",
                                                                    "Calibri"};
// The names of CN_SIZE_PT, in its order.
inline constexpr std::array<std::string_view, CN_SIZE_PT.size()> MANUAL_SIZES = [] {
  std::array<std::string_view, CN_SIZE_PT.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = CN_SIZE_PT[i].name;
  return names;
}();
// The display names of ALIGN_DISPLAY, in its order.
inline constexpr std::array<std::string_view, ALIGN_DISPLAY.size()> MANUAL_ALIGNS = [] {
  std::array<std::string_view, ALIGN_DISPLAY.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = ALIGN_DISPLAY[i].display;
  return names;
}();
// The line spacings of the vocabulary; the line-spacing value matters only
// with the last three (the lines of 多倍行距, the points of 固定值 and 最小值).
inline constexpr const auto& MANUAL_LINE_TYPES = profile::LINE_CHOICES;

// The control that stands for a kind of row.
enum class FormControl {
  editable_choice,  // a drop-down that also takes any typed text; yields the text
  fixed_choice,     // a drop-down without typing; yields the chosen name
  tick,             // a tick box; yields true when ticked
  number_entry,     // an entry for a number in the unit of the hint; yields the text
};

struct FormKind {
  std::string_view name;
  FormControl control;
  std::span<const std::string_view> choices{};  // the drop-downs' list; empty for the others
};

// Every kind of input row. "ref_default" is the tick box that hides the two
// reference sections below it when ticked.
inline constexpr std::array<FormKind, 12> MANUAL_FORM_KINDS = {{
    {"zh_font", FormControl::editable_choice, MANUAL_ZH_FONTS},
    {"en_font", FormControl::editable_choice, MANUAL_EN_FONTS},
    {"size", FormControl::fixed_choice, MANUAL_SIZES},
    {"align", FormControl::fixed_choice, MANUAL_ALIGNS},
    {"line_type", FormControl::fixed_choice, MANUAL_LINE_TYPES},
    {"bold", FormControl::tick},
    {"ref_default", FormControl::tick},
    {"before", FormControl::number_entry},
    {"after", FormControl::number_entry},
    {"line_val", FormControl::number_entry},
    {"indent", FormControl::number_entry},
    {"num", FormControl::number_entry},
}};

// The kind named `name`, or nullptr.
const FormKind* find_form_kind(std::string_view name) noexcept;

// The key of the reference default box, and the prefixes of the keys that
// it makes void.
inline constexpr std::string_view REF_USE_DEFAULT_KEY = "ref_use_default";
inline constexpr std::array<std::string_view, 2> REF_DETAIL_PREFIXES = {"ref_t_", "ref_i_"};

// A new list of the form's 70 rows: 11 section rows and 59 input rows with
// distinct keys, from the section "全局默认（留空=通用规范）" to `page_right`.
std::vector<FormRow> build_manual_form();

// The form's rows, built once on first use and never changed.
const std::vector<FormRow>& manual_form();

// The values of one confirmed form: a map from form key to value, true for
// a ticked box and the control's text for the others. A key is absent when
// its control is empty or its box unticked, and every key of
// REF_DETAIL_PREFIXES is absent while REF_USE_DEFAULT_KEY is present. The
// empty map means nothing was given. A map read back from the remembered
// form is taken as stored, so readers meet any JSON.
using ManualFormValues = base::Json;

// The ManualFormValues of the controls' states: `controls` maps form keys
// to what each control holds (text, or a truth value for a tick box). Only
// the keys of the form are read, in the form's order; texts are stripped
// of surrounding white space and kept when something remains, boxes only
// when ticked, and the reference details are dropped while the reference
// default box is ticked. Values of another kind are left out.
ManualFormValues form_values(const base::Json& controls);

}  // namespace dvn::gui
