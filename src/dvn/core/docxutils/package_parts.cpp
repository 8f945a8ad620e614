/*
 * Writes part trees out as complete XML text and edits the two registry trees in place. Both
 * ensure functions search the direct children and append only when nothing matches, so repeating a
 * call with the same arguments adds nothing. The caller learns from the returned flag whether its
 * tree changed.
 */
#include "dvn/core/docxutils/package_parts.hpp"

#include <set>

#include "dvn/core/docxutils/xml_names.hpp"
#include "dvn/core/docxutils/xml_write.hpp"

namespace dvn::docxutils {

namespace {

constexpr NsBrace CTR{CT_NS};
constexpr NsBrace RELR{REL_NS};
// Attributes in both registry formats stand in no namespace, unlike their elements.
constexpr NsBrace NONE{""};

constexpr std::string_view MAIN_FOLDER = "word/";

// What begins every part written anew.
constexpr std::string_view XML_DECLARATION =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

}  // namespace

std::string to_doc_xml(pugi::xml_node root, std::string_view default_ns) {
  return std::string(XML_DECLARATION) + serialize(root, default_ns);
}

std::vector<std::string> to_doc_xml_pieces(pugi::xml_node root, std::string_view default_ns) {
  xml_detail::require_element(root, "serialize");
  return xml_detail::write_xml_in_pieces(root, default_ns, std::string(XML_DECLARATION));
}

std::string_view default_namespace_of(std::string_view part_name) noexcept {
  if (part_name == CONTENT_TYPES_PART) return CT_NS;
  if (part_name.ends_with(".rels")) return REL_NS;
  return {};
}

bool ensure_override(pugi::xml_node types_root, std::string_view part_name,
                     std::string_view content_type) {
  const std::string name = "/" + std::string(part_name);
  for (pugi::xml_node o : children(types_root, CTR + "Override")) {
    // An Override that names the part ends the search even when its content type differs from the
    // one asked for.
    if (attr(o, NONE + "PartName") == name) return false;
  }
  pugi::xml_node o = append_element(types_root, CTR + "Override");
  set_attr(o, NONE + "PartName", name);
  set_attr(o, NONE + "ContentType", content_type);
  return true;
}

RelationshipId ensure_relationship(pugi::xml_node rels_root, std::string_view type,
                                   std::string_view target) {
  std::set<std::string, std::less<>> ids;
  bool without_id = false;
  for (pugi::xml_node r : children(rels_root, RELR + "Relationship")) {
    std::string_view id = attr(r, NONE + "Id").value_or("");
    if (!id.empty()) ids.emplace(id);
    if (attr(r, NONE + "Type") == type) {
      if (!id.empty()) return {std::string(id), false};
      // The search goes on, since a later relationship of this type that has an Id is preferred.
      without_id = true;
    }
  }
  if (without_id) return {std::nullopt, false};
  std::string id;
  // The set now holds the Ids of relationships of every type, because an Id must be unique in the
  // whole part. With rId1 and rId3 taken, the new one is rId2.
  for (std::size_t n = 1;; ++n) {
    id = "rId" + std::to_string(n);
    if (!ids.contains(id)) break;
  }
  pugi::xml_node r = append_element(rels_root, RELR + "Relationship");
  set_attr(r, NONE + "Id", id);
  set_attr(r, NONE + "Type", type);
  set_attr(r, NONE + "Target", target);
  return {std::move(id), true};
}

std::string target_from_main_part(std::string_view part_name) {
  if (part_name.starts_with(MAIN_FOLDER)) return std::string(part_name.substr(MAIN_FOLDER.size()));
  return "/" + std::string(part_name);
}

}  // namespace dvn::docxutils
