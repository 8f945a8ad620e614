#include "dvn/gui/manual_form.hpp"

#include "dvn/base/text.hpp"

namespace dvn::gui {

const FormKind* find_form_kind(std::string_view name) noexcept {
  for (const FormKind& kind : MANUAL_FORM_KINDS) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

namespace {

// One input row of an item list: the item part of its key (which is also
// its kind where the kind is not named), its display name and its hint.
struct Item {
  std::string_view item, display, hint;
};

// A spacing is typed in points (or in lines, with the unit: 0.5行); a line
// value is the points of 固定值 and 最小值 (or the lines of 多倍行距).
constexpr std::string_view SPACING_HINT = "单位：磅";
constexpr std::string_view LINE_VALUE_HINT = "固定/最小值时填磅";

// The items of each heading level.
constexpr std::array<Item, 9> HEADING_ITEMS = {{
    {"zh_font", "中文字体", "中文如 黑体"},
    {"en_font", "英文字体", "英文如 Times New Roman"},
    {"size", "字号", "如 小二"},
    {"align", "对齐方式", ""},
    {"bold", "加粗", "是否加粗"},
    {"before", "段前间距", SPACING_HINT},
    {"after", "段后间距", SPACING_HINT},
    {"line_type", "行距类型", ""},
    {"line_val", "行距值", LINE_VALUE_HINT},
}};

constexpr std::array<Item, 7> BODY_ITEMS = {{
    {"zh_font", "中文字体", "中文如 宋体"},
    {"en_font", "英文字体", "英文如 Times New Roman"},
    {"size", "字号", "如 小四"},
    {"align", "对齐方式", ""},
    {"line_type", "行距类型", ""},
    {"line_val", "行距值", LINE_VALUE_HINT},
    {"indent", "首行缩进", "单位：字符"},
}};

// A title: its fonts and size; the abstract's title with a large size hint,
// the reference list's with a small one.
constexpr std::array<Item, 3> ABSTRACT_TITLE_ITEMS = {{
    {"zh_font", "中文字体", "中文如 黑体"},
    {"en_font", "英文字体", "英文如 Times New Roman"},
    {"size", "字号", "如 小二"},
}};
constexpr std::array<Item, 3> REFERENCE_TITLE_ITEMS = {{
    {"zh_font", "中文字体", "中文如 黑体"},
    {"en_font", "英文字体", "英文如 Times New Roman"},
    {"size", "字号", "如 小四"},
}};

// The abstract's body text and the reference entries.
constexpr std::array<Item, 5> TEXT_ITEMS = {{
    {"zh_font", "中文字体", "中文如 宋体"},
    {"en_font", "英文字体", "英文如 Times New Roman"},
    {"size", "字号", "如 小四"},
    {"line_type", "行距类型", ""},
    {"line_val", "行距值", LINE_VALUE_HINT},
}};

class Builder {
 public:
  void sec(std::string_view title) { rows_.push_back(FormRow{title}); }

  void row(std::string_view display, std::string key, std::string_view kind,
           std::string_view hint) {
    rows_.push_back(FormRow{display, std::move(key), kind, hint});
  }

  template <std::size_t N>
  void items(std::string_view prefix, const std::array<Item, N>& list) {
    for (const Item& it : list) {
      row(it.display, std::string(prefix) + "_" + std::string(it.item), it.item, it.hint);
    }
  }

  std::vector<FormRow> take() { return std::move(rows_); }

 private:
  std::vector<FormRow> rows_;
};

}  // namespace

std::vector<FormRow> build_manual_form() {
  Builder b;
  b.sec("全局默认（留空=通用规范）");
  b.row("英文字体（默认 Times New Roman）", "global_en_font", "en_font",
        "所有类目的英文/拉丁字体默认取值；某类目单独填了则覆盖此项");
  b.sec("① 一级标题");
  b.items("1", HEADING_ITEMS);
  b.sec("② 二级标题");
  b.items("2", HEADING_ITEMS);
  b.sec("③ 三级标题");
  b.items("3", HEADING_ITEMS);
  b.sec("正文");
  b.items("body", BODY_ITEMS);
  b.sec("摘要·标题");
  b.items("abs_t", ABSTRACT_TITLE_ITEMS);
  b.sec("摘要·正文");
  b.items("abs", TEXT_ITEMS);
  b.sec("参考文献（引用格式默认 GB/T 7714 顺序编码制）");
  b.row("引用默认格式（GB/T 7714）", std::string(REF_USE_DEFAULT_KEY), "ref_default",
        "勾选则下方参考文献项无需填写");
  b.sec("参考文献·标题");
  b.items("ref_t", REFERENCE_TITLE_ITEMS);
  b.sec("参考文献·条目");
  b.items("ref_i", TEXT_ITEMS);
  b.row("1-9 条·悬挂缩进", "ref_i_hanging_1", "num", "单位：字符");
  b.row("10-99 条·悬挂缩进", "ref_i_hanging_2", "num", "单位：字符");
  b.row("100-999 条·悬挂缩进", "ref_i_hanging_3", "num", "单位：字符");
  b.sec("页面边距（留空用通用规范 2.5 厘米）");
  b.row("上", "page_top", "num", "厘米");
  b.row("下", "page_bottom", "num", "厘米");
  b.row("左", "page_left", "num", "厘米");
  b.row("右", "page_right", "num", "厘米");
  return b.take();
}

const std::vector<FormRow>& manual_form() {
  static const std::vector<FormRow> rows = build_manual_form();
  return rows;
}

namespace {

bool is_reference_detail(std::string_view key) {
  for (std::string_view prefix : REF_DETAIL_PREFIXES) {
    if (key.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

ManualFormValues form_values(const base::Json& controls) {
  ManualFormValues values = base::Json::object();
  const base::Json* use_default = base::json_get(controls, REF_USE_DEFAULT_KEY);
  const bool reference_default = use_default != nullptr && *use_default == true;
  for (const FormRow& row : manual_form()) {
    if (row.is_section()) continue;
    if (reference_default && is_reference_detail(*row.key)) continue;
    const base::Json* v = base::json_get(controls, *row.key);
    if (v == nullptr) continue;
    const FormKind* kind = find_form_kind(*row.kind);
    if (kind != nullptr && kind->control == FormControl::tick) {
      if (*v == true) values[*row.key] = true;
    } else if (v->is_string()) {
      const std::string_view text = base::strip(v->get_ref<const std::string&>());
      if (!text.empty()) values[*row.key] = std::string(text);
    }
  }
  return values;
}

}  // namespace dvn::gui
