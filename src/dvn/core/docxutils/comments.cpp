#include "dvn/core/docxutils/comments.hpp"

#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {

using base::Json;

Json CommentRecord::to_json() const {
  Json j = Json::object();
  j["id"] = id ? Json(*id) : Json(nullptr);
  j["author"] = author;
  j["text"] = text;
  return j;
}

std::vector<CommentRecord> comments_from(pugi::xml_node comments_root) {
  std::vector<CommentRecord> out;
  for (pugi::xml_node c = comments_root.first_child(); c; c = c.next_sibling()) {
    if (!is(c, WR + "comment")) continue;
    CommentRecord record;
    if (auto id = attr(c, WR + "id")) record.id = std::string(*id);
    if (auto author = attr(c, WR + "author")) record.author = std::string(*author);
    std::string text;
    for (pugi::xml_node t : descendants(c, WR + "t")) text += text_of(t);
    record.text = std::string(base::strip(text));
    out.push_back(std::move(record));
  }
  return out;
}

CommentTexts comment_texts(pugi::xml_node comments_root) {
  CommentTexts out;
  for (pugi::xml_node c : children(comments_root, WR + "comment")) {
    if (std::optional<std::string_view> id = attr(c, WR + "id")) {
      std::string text;
      for (pugi::xml_node t : descendants(c, WR + "t")) text += text_of(t);
      out.emplace(std::string(*id), std::move(text));
    }
  }
  return out;
}

bool has_anchored_comment(pugi::xml_node para, const CommentTexts& texts, std::string_view text) {
  for (pugi::xml_node ref : descendants(para, WR + "commentReference")) {
    const std::optional<std::string_view> id = attr(ref, WR + "id");
    if (!id) continue;
    const auto it = texts.find(*id);
    if (it != texts.end() && it->second == text) return true;
  }
  return false;
}

std::vector<CommentRecord> comments(const Package& package) {
  const XmlDocument* part = package.comments();
  if (part == nullptr) return {};
  return comments_from(part->root());
}

std::vector<CommentRecord> comments(const std::filesystem::path& path) {
  return comments(Package(path));
}

}  // namespace dvn::docxutils
