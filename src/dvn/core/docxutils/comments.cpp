#include "dvn/core/docxutils/comments.hpp"

#include <unordered_map>
#include <unordered_set>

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

CommentAnchors comment_anchors(pugi::xml_node root, const std::vector<pugi::xml_node>& paras) {
  constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  std::unordered_map<const void*, std::size_t> index;
  index.reserve(paras.size());
  for (std::size_t i = 0; i < paras.size(); ++i) index.emplace(paras[i].internal_object(), i);

  // The paragraphs open around the walk's position, innermost last, each
  // with the ids of the ranges begun in it that no text has followed yet.
  struct Frame {
    std::size_t paragraph = NONE;
    std::vector<std::string> starts;
  };
  std::vector<Frame> open;
  // Ranges that begin at the next paragraph: begun between paragraphs, or
  // after the last text of theirs.
  std::vector<std::string> pending;
  // The depth of the frame that holds each range start while it waits,
  // and every id whose range start was met (the first one counts).
  std::unordered_map<std::string, std::size_t> waiting;
  std::unordered_set<std::string> seen;
  CommentAnchors ranges;
  CommentAnchors references;
  const auto settle = [&](const std::string& id, std::size_t paragraph) {
    if (paragraph != NONE) ranges.emplace(id, paragraph);
    waiting.erase(id);
  };
  const auto enter = [&](pugi::xml_node node) {
    if (is(node, WR + "p")) {
      const auto it = index.find(node.internal_object());
      const std::size_t i = it == index.end() ? NONE : it->second;
      for (const std::string& id : pending) settle(id, i);
      pending.clear();
      open.push_back(Frame{i, {}});
    } else if (is(node, WR + "commentRangeStart")) {
      const std::optional<std::string_view> id = attr(node, WR + "id");
      if (!id || !seen.emplace(*id).second) return;
      if (open.empty()) {
        pending.emplace_back(*id);
      } else {
        open.back().starts.emplace_back(*id);
        waiting[std::string(*id)] = open.size() - 1;
      }
    } else if (is(node, WR + "commentRangeEnd")) {
      // A range that ends in the paragraph it began in, after its text.
      const std::optional<std::string_view> id = attr(node, WR + "id");
      if (!id) return;
      const auto it = waiting.find(std::string(*id));
      if (it != waiting.end() && it->second < open.size()) {
        settle(it->first, open[it->second].paragraph);
      }
    } else if (is(node, WR + "commentReference")) {
      const std::optional<std::string_view> id = attr(node, WR + "id");
      if (id && !open.empty() && open.back().paragraph != NONE) {
        references.emplace(std::string(*id), open.back().paragraph);
      }
    } else if (is(node, WR + "t") && !base::strip(text_of(node)).empty()) {
      // Text after a range start in its paragraph: the range begins there.
      for (Frame& frame : open) {
        for (const std::string& id : frame.starts) {
          if (waiting.contains(id)) settle(id, frame.paragraph);
        }
        frame.starts.clear();
      }
    }
  };
  const auto leave = [&](pugi::xml_node node) {
    if (!is(node, WR + "p") || open.empty()) return;
    // A range begun after the last text of this paragraph begins in the
    // next one.
    for (std::string& id : open.back().starts) {
      if (waiting.erase(id) > 0) pending.push_back(std::move(id));
    }
    open.pop_back();
  };

  walk_enter_leave(root, enter, leave);
  for (const auto& [id, paragraph] : references) ranges.emplace(id, paragraph);
  return ranges;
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
