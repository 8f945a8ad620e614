#include "dvn/core/headings_fix/change_texts.hpp"

#include <cstdint>
#include <optional>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/font_size.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/values.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace key = profile::key;
using base::Json;
using dx::WR;

std::string shown(const Json& value) {
  return value.is_string() ? value.get<std::string>() : base::json_as_python_text(value);
}

bool text_is(const Json* value, std::string_view expected) {
  return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == expected;
}

}  // namespace

std::string excerpt(std::string_view text, std::size_t n) {
  return std::string(base::cp_prefix(base::strip(text), n));
}

std::string para_excerpt(pugi::xml_node p, std::size_t n) { return excerpt(paragraph_text(p), n); }

std::string fmt_summary(const profile::LevelSpec& spec) {
  std::vector<std::string> parts;
  if (spec.is_set(key::ZH_FONT)) parts.push_back("字体" + shown(*spec.get(key::ZH_FONT)));
  if (spec.is_set(key::SIZE)) parts.push_back("字号" + shown(*spec.get(key::SIZE)));
  if (text_is(spec.get(key::INDENT_TYPE), "first")) {
    parts.push_back("首行缩进" + num_str(spec.get(key::INDENT_CHARS), "字符"));
  }
  if (text_is(spec.get(key::LINE_RULE), "exact") && spec.is_set(key::LINE_VAL)) {
    parts.push_back("固定值" + num_str(spec.get(key::LINE_VAL), "磅"));
  }
  if (parts.empty()) return "（同模板）";
  return base::join(parts, " / ");
}

std::string current_fmt(pugi::xml_node p) {
  std::optional<std::string> font;
  dx::walk_elements(p, [&](pugi::xml_node el) {
    if (!dx::is(el, WR + "r")) return true;
    const pugi::xml_node fonts = dx::child(dx::child(el, WR + "rPr"), WR + "rFonts");
    const std::string_view east = dx::attr(fonts, WR + "eastAsia").value_or(std::string_view());
    if (!east.empty()) font = std::string(east);
    return !font;
  });
  const std::optional<std::int64_t> size = para_font_size_half_pt(p);

  std::vector<std::string> parts;
  if (font) parts.push_back("字体" + *font);
  if (size && *size != 0)
    parts.push_back("字号" + std::to_string(profile::half_points_to_whole_pt(*size)) + "pt");
  const pugi::xml_node ind = dx::child(dx::child(p, WR + "pPr"), WR + "ind");
  const bool chars = !dx::attr(ind, WR + "firstLineChars").value_or(std::string_view()).empty();
  parts.push_back(chars ? "有缩进" : "无缩进");
  return base::join(parts, " / ");
}

}  // namespace dvn::headings_fix
