#include "dvn/core/thesis/fonts.hpp"

#include <unordered_set>

#include "dvn/base/text.hpp"

namespace dvn::thesis {

namespace {

const std::unordered_set<std::string_view>& cjk_name_set() {
  static const std::unordered_set<std::string_view> set(CJK_FONT_NAMES.begin(),
                                                        CJK_FONT_NAMES.end());
  return set;
}

}  // namespace

bool is_cjk_font(std::optional<std::string_view> name) {
  if (!name || name->empty()) return false;
  std::string_view trimmed = base::strip(*name);
  if (trimmed.empty()) return false;
  const std::string lowered = base::lower(trimmed);
  if (cjk_name_set().count(lowered) != 0) return true;
  for (std::string_view fragment : CJK_FONT_FRAGMENTS) {
    if (lowered.find(fragment) != std::string::npos) return true;
  }
  return false;
}

std::optional<std::string> normalize_en_font(std::optional<std::string_view> name) {
  if (!name || name->empty() || is_cjk_font(name)) return std::nullopt;
  return std::string(*name);
}

std::optional<std::string> chinese_font(const docxutils::RunProps& props) {
  if (props.eastAsia.has_value() && !props.eastAsia.value().empty()) return props.eastAsia.value();
  if (props.ascii.has_value() && !props.ascii.value().empty() && is_cjk_font(props.ascii.value())) {
    return props.ascii.value();
  }
  return std::nullopt;
}

const SizeEntry* find_size(std::string_view name) noexcept {
  for (const SizeEntry& entry : SIZE_MAP) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace dvn::thesis
