#include "dvn/core/docxutils/records.hpp"

namespace dvn::docxutils {

bool ParaProps::empty() const noexcept {
  return !hangingChars.present() && !leftChars.present() && !hanging.present() && !left.present() &&
         !firstLineChars.present() && !firstLine.present() && !line.present() &&
         !before.present() && !after.present() && !lineRule.present() && !jc.present();
}

bool PageMargins::empty() const noexcept {
  return !top && !bottom && !left && !right && !header && !footer && !gutter;
}

bool BorderMap::empty() const noexcept {
  return !top && !left && !bottom && !right && !insideH && !insideV;
}

void StyleMap::insert_or_assign(Key key, StyleEntry entry) {
  if (!key) {
    if (null_index_) {
      items_[*null_index_].second = std::move(entry);
    } else {
      null_index_ = items_.size();
      items_.emplace_back(std::nullopt, std::move(entry));
    }
    return;
  }
  auto it = index_.find(*key);
  if (it != index_.end()) {
    items_[it->second].second = std::move(entry);
    return;
  }
  index_.emplace(*key, items_.size());
  items_.emplace_back(std::move(key), std::move(entry));
}

const StyleEntry* StyleMap::find(std::string_view id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &items_[it->second].second;
}

const StyleEntry* StyleMap::find_null() const {
  return null_index_ ? &items_[*null_index_].second : nullptr;
}

// Stubs, filled in shortly.
RunProps rpr_to_dict(pugi::xml_node) { return {}; }
ParaProps ppr_to_dict(pugi::xml_node) { return {}; }
StyleEntry style_entry(pugi::xml_node) { return {}; }
StyleMap style_map_from(pugi::xml_node) { return {}; }
pugi::xml_node find_style(pugi::xml_node, std::string_view) { return {}; }
std::vector<ParagraphRecord> paragraphs(pugi::xml_node) { return {}; }
PageMargins margins(pugi::xml_node) { return {}; }
TableBorders tables(pugi::xml_node) { return {}; }

Json to_json(const RunProps&) { return Json::object(); }
Json to_json(const ParaProps&) { return Json::object(); }
Json to_json(const StyleEntry&) { return Json::object(); }
Json to_json(const StyleMap&) { return Json::object(); }
Json to_json(const ParagraphRecord&) { return Json::object(); }
Json to_json(const std::vector<ParagraphRecord>&) { return Json::array(); }
Json to_json(const PageMargins&) { return Json::object(); }
Json to_json(const BorderMap&) { return Json::object(); }
Json to_json(const TableBorders&) { return Json::array(); }

}  // namespace dvn::docxutils
