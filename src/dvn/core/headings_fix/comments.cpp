/*
 * Explains the fix's changes as Word comments and clears away those a former run left.
 * strip_our_comments picks comments by author, removes them from the comments part and then their
 * anchors from the document tree; apply_comments words each record that has a paragraph and marks
 * that paragraph under a new id. Stripping has to come before applying: run afterwards with the
 * default author, it would take the new comments out again, and a leftover hint would keep its new
 * twin from being added.
 */
#include "dvn/core/headings_fix/comments.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "dvn/base/errors.hpp"
#include "dvn/core/docxutils/comment_markers.hpp"
#include "dvn/core/docxutils/comment_style.hpp"
#include "dvn/core/docxutils/comments.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/writer.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/change_labels.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;
using dx::WR;

namespace {

using IdSet = std::set<std::string, std::less<>>;
bool starts_with(std::string_view s, std::string_view prefix) noexcept {
  // substr cuts the length to what is there, so a shorter `s` compares unequal.
  return s.substr(0, prefix.size()) == prefix;
}

// `primary`, or `fallback` when `primary` is empty.
const std::string& or_else(const std::string& primary, const std::string& fallback) {
  // The result refers to one of the arguments, so both must outlive its use; the callers pass
  // fields of one record.
  return primary.empty() ? fallback : primary;
}

bool is_anchor(pugi::xml_node el) noexcept {
  return dx::is(el, WR + "commentRangeStart") || dx::is(el, WR + "commentRangeEnd") ||
         dx::is(el, WR + "commentReference");
}

}  // namespace

std::string comment_text_for_change(const ChangeRecord& c) {
  const std::string_view k = c.kind;
  if (k == kind::HEADING) {
    const std::string old_text = c.old_text.empty() ? "（无样式）" : c.old_text;
    const std::string moved = level_change(c);
    // With no old text, a new name of "标题 1" and no level change, this reads "标题样式：（无样式） → 标题
    // 1，套样式后可生成目录".
    return "标题样式：" + old_text + " → " + or_else(c.new_name, c.new_text) +
           (moved.empty() ? std::string() : "，" + moved) + "，套样式后可生成目录";
  }
  if (k == kind::BODY) return "正文格式：按模板统一字体/字号/缩进/行距";
  if (k == kind::TYPED_INDENT) {
    return "段首空白：" + c.old_text + "，已删除，缩进由段落格式给出";
  }
  if (k == kind::IMAGE) return "图片处理：" + or_else(c.new_name, c.new_text);
  if (k == kind::REFERENCE) return "参考文献条目：" + or_else(c.new_name, c.new_text);
  if (k == kind::REFERENCE_HEADING) return "参考文献标题：" + or_else(c.new_name, c.new_text);
  if (k == kind::NUMBERING) {
    const std::string& written = or_else(c.new_name, c.new_text);
    return written.empty() ? "自动编号已转为正文文字" : written;
  }
  if (k == kind::PUNCTUATION) {
    return "标点修正：半角→全角（" + std::to_string(c.count.value_or(0)) + "处）";
  }
  if (k == kind::TABLE_CAPTION || k == kind::FIGURE_CAPTION || k == kind::TABLE_NOTE ||
      k == kind::FIGURE_NOTE) {
    return "题注格式：按模板修正";
  }
  if (k == kind::SUSPECTED_CAPTION) {
    // An absent, null or empty note falls through to the standard text.
    if (c.note.has_value() && !c.note->empty()) return *c.note;
    return "此段紧邻表格/图片且字号较小，可能是题注或来源说明，已保留原格式，请确认";
  }
  if (k == kind::APPENDIX_NOTE) {
    return "附录：已按模板修正标题格式。附录正文格式各异（数据表/图片/问卷等），"
           "软件不自动修改，请对照学校要求自行处理。";
  }
  if (k == kind::KEYWORDS_NOTE) {
    return "关键词：此行格式未自动修改。请对照学校模板核对\"关键词：\"标签的加粗设置"
           "（一般标签加粗、具体关键词内容不加粗）。";
  }
  // Kinds without a wording of their own end here, such as structural and structural_title.
  return "格式修正：按模板调整";
}

bool is_our_comment_author(std::string_view author, std::string_view base) {
  if (base.empty()) base = dx::DEFAULT_COMMENT_AUTHOR;
  if (!starts_with(author, base)) return false;
  const std::string_view rest = author.substr(base.size());
  // What follows the base must be nothing or start with "·": for the base "Ann", "Ann" and "Ann·x"
  // match but "Anna" does not, so an author whose name merely begins alike keeps their comments.
  return rest.empty() || starts_with(rest, "·");
}

std::size_t strip_our_comments(dx::Package& package, pugi::xml_node root, std::string_view author) {
  const dx::XmlDocument* comments = nullptr;
  try {
    comments = package.comments();
  } catch (const base::InputError&) {
    // A comments part that cannot be read holds nothing we could strip.
    return 0;
  }
  if (comments == nullptr) return 0;

  IdSet ids;
  std::vector<pugi::xml_node> ours;
  for (pugi::xml_node c : dx::children(comments->root(), WR + "comment")) {
    const std::optional<std::string_view> id = dx::attr(c, WR + "id");
    if (!id || !is_our_comment_author(dx::attr(c, WR + "author").value_or(""), author)) continue;
    // The set owns copies of the ids, because the comment elements they are read from are removed
    // before the anchors are matched against them.
    ids.emplace(*id);
    ours.push_back(c);
  }
  // Returning before package.edit keeps the comments part from being marked for writing when there
  // is nothing to strip.
  if (ours.empty()) return 0;

  package.edit(dx::COMMENTS_PART);  // the same tree, now written on save
  for (pugi::xml_node c : ours) dx::remove(c);

  // Word keeps an anchor where the user's edits put it (inside a
  // hyperlink, a tracked insertion, a content control, between
  // paragraphs); one left behind would name a comment that is gone.
  std::vector<pugi::xml_node> anchors;
  dx::walk_elements(root, [&](pugi::xml_node el) {
    if (is_anchor(el)) {
      const std::optional<std::string_view> id = dx::attr(el, WR + "id");
      if (id && ids.contains(*id)) anchors.push_back(el);
    }
    return true;
  });
  for (pugi::xml_node el : anchors) {
    // A run that held nothing but the reference goes with it: left
    // behind, every later fix would add one more empty run per comment.
    const pugi::xml_node run = el.parent();
    dx::remove(el);
    if (!dx::is(run, WR + "r")) continue;
    const std::vector<pugi::xml_node> left = dx::element_children(run);
    // A run with no child elements, or with only its properties (w:rPr), is empty; one that also
    // holds a w:t stays. A second anchor in the same run keeps it alive until that anchor's own
    // turn.
    if (left.empty() || (left.size() == 1 && dx::is(left[0], WR + "rPr"))) dx::remove(run);
  }
  return ours.size();
}

std::size_t apply_comments(dx::Package& package, std::span<const ChangeRecord> changes,
                           std::time_t date) {
  std::vector<const ChangeRecord*> anchored;
  for (const ChangeRecord& c : changes) {
    if (c.para) anchored.push_back(&c);
  }
  // With nothing to anchor, the function leaves before add_part touches the package.
  if (anchored.empty()) return 0;

  // The ids of the source's comments, ours stripped before included, as
  // max_comment_id counts them.
  const std::optional<dx::XmlDocument> source_comments =
      dx::read_part_xml(package.archive(), dx::COMMENTS_PART);
  dx::NewCommentIds ids(source_comments ? &*source_comments : nullptr);
  const pugi::xml_node comments_root = package.add_part(dx::COMMENTS_KIND).root();
  // The comments already there: the source's, less those just stripped.
  const dx::CommentTexts existing = dx::comment_texts(comments_root);
  dx::CommentMarkers markers(comments_root, dx::CommentDate(date),
                             dx::comment_reference_style(package).value_or(std::string()));

  std::size_t added = 0;
  for (const ChangeRecord* c : anchored) {
    const std::string text = comment_text_for_change(*c);
    if (c->is_hint()) {
      // Only hints are checked against the comments already on the paragraph; a skipped one takes
      // no id and is not counted in the result.
      if (dx::has_anchored_comment(c->para, existing, text)) continue;
      markers.add(c->para, ids.next(), text, dx::HINT_COMMENT_AUTHOR, dx::HINT_COMMENT_INITIALS);
    } else {
      markers.add(c->para, ids.next(), text, dx::DEFAULT_COMMENT_AUTHOR,
                  dx::DEFAULT_COMMENT_INITIALS);
    }
    ++added;
  }
  return added;
}

}  // namespace dvn::headings_fix
