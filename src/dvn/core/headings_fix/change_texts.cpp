#include "dvn/core/headings_fix/change_texts.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/values.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/fonts.hpp"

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

std::string fmt_summary(const profile::LevelSpec& spec, bool manual_form) {
  std::vector<std::string> parts;
  if (spec.is_set(key::ZH_FONT)) {
    // The font that the run writer writes: the family of a name with
    // alternates.
    const Json& font = *spec.get(key::ZH_FONT);
    parts.push_back("字体" +
                    (font.is_string()
                         ? std::string(thesis::font_family(font.get_ref<const std::string&>()))
                         : shown(font)));
  }
  if (spec.is_set(key::SIZE)) parts.push_back("字号" + shown(*spec.get(key::SIZE)));
  if (text_is(spec.get(key::INDENT_TYPE), "first")) {
    parts.push_back("首行缩进" + num_str(spec.get(key::INDENT_CHARS), "字符"));
  }
  if (text_is(spec.get(key::LINE_RULE), "exact") && spec.is_set(key::LINE_VAL)) {
    parts.push_back("固定值" + num_str(spec.get(key::LINE_VAL), "磅"));
  }
  if (parts.empty()) {
    return manual_form ? "（同" + std::string(profile::MANUAL_REQUIREMENTS) + "）" : "（同模板）";
  }
  return base::join(parts, " / ");
}

std::string current_fmt(pugi::xml_node p) {
  // The first East Asian font and the first font size among the runs, in
  // document order, read in one walk: below a run, neither its properties
  // nor its text hold runs.
  std::string_view font;
  std::optional<std::int64_t> size;
  dx::walk_pruned(p, [&](pugi::xml_node el) {
    if (dx::is(el, WR + "rPr") || dx::is(el, WR + "t")) return dx::Walk::over;
    if (!dx::is(el, WR + "r")) return dx::Walk::into;
    const pugi::xml_node rpr = dx::child(el, WR + "rPr");
    if (font.empty()) {
      font = dx::attr(dx::child(rpr, WR + "rFonts"), WR + "eastAsia").value_or(std::string_view());
    }
    if (!size) {
      const std::string_view val =
          dx::attr(dx::child(rpr, WR + "sz"), WR + "val").value_or(std::string_view());
      if (!val.empty()) size = base::py_int(val);
    }
    return !font.empty() && size ? dx::Walk::stop : dx::Walk::into;
  });

  std::string out;
  if (!font.empty()) out.append("字体").append(font).append(" / ");
  if (size && *size != 0) {
    out.append("字号")
        .append(std::to_string(profile::half_points_to_whole_pt(*size)))
        .append("pt / ");
  }
  const pugi::xml_node ind = dx::child(dx::child(p, WR + "pPr"), WR + "ind");
  const bool chars = !dx::attr(ind, WR + "firstLineChars").value_or(std::string_view()).empty();
  out.append(chars ? "有缩进" : "无缩进");
  return out;
}

}  // namespace dvn::headings_fix
