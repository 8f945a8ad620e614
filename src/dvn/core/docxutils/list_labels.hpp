// The labels that Word's list numbering shows before paragraphs: 「（1）」,
// 「1.2」, 「第一章」, a bullet. The document never holds them as text;
// Word generates them from the numbering part.
//
// A paragraph is numbered by the w:numPr of its own w:pPr, or by the one
// its paragraph style or a style it is based on carries (w:basedOn, the
// own values first; a paragraph without w:pStyle is in the default
// paragraph style). Its w:numId names a w:num, which names a w:abstractNum
// (through w:numStyleLink, the numbering style's list, where the
// definition lies in a numbering style) and may override the levels'
// starts (w:lvlOverride/w:startOverride) or whole levels (w:lvl). Its
// w:ilvl is the level, the paragraph's own first, 0 when neither the
// paragraph nor its styles state one. A w:numId of 0 switches numbering off.
//
// The counters are Word's: one set per abstract numbering definition,
// shared by every w:num that uses it, counted over the paragraphs in
// document order (those that Word shows: a paragraph below mc:Fallback is
// a stand-in and does not count). A w:num that overrides the start of a
// level restarts that level at its first paragraph there; a level starts
// again at its w:start after a paragraph of a higher level (w:lvlRestart
// names the highest level that restarts it, 0 for never). The label is the
// level's w:lvlText with each %1 to %9 replaced by that level's counter in
// that level's w:numFmt (in decimal when the level is w:isLgl), followed by
// the level's w:suff.
//
// A label is certain only where all of it can be computed as Word shows
// it. It is not certain, and the reader gets nullopt, for: a w:numId or
// w:abstractNum that names nothing, a missing level, start or lvlText, a
// format outside format_list_number's, a number outside its format's range,
// a %N of a level that has not been counted since it last restarted, a
// picture bullet, and a bullet that is not one of the Unicode bullets of
// BULLET_CHARACTERS or that is taken from a symbol font (Symbol, Wingdings,
// Webdings: their private-use characters show as boxes in any other font).
// Once a paragraph of a definition could not be counted, the later
// paragraphs of that definition are not certain either.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/node_set.hpp"

namespace dvn::docxutils {

class Package;
struct DocumentScan;

// The label of one paragraph, as Word shows it before the paragraph's text.
struct ListLabel {
  // The level's w:lvlText with the counters filled in: "（1）", "1.2", "•".
  std::string text;
  // What follows the label (the level's w:suff): "\t" for a tab (the
  // default), " " for a space, "" for nothing.
  std::string suffix;

  bool operator==(const ListLabel&) const = default;
};

// The bullets that a label may be: they show as themselves in any font.
inline constexpr std::array<std::string_view, 9> BULLET_CHARACTERS = {"•", "●", "○", "■", "□",
                                                                      "◆", "▪", "–", "—"};

// `n` written in the w:numFmt `format`: decimal, decimalZero (two digits
// at least), decimalFullWidth, decimalEnclosedCircle and
// decimalEnclosedParen (1 to 20), lowerLetter and upperLetter (a to z,
// then aa to zz, ...), lowerRoman and upperRoman (1 to 3999),
// chineseCounting, chineseCountingThousand and japaneseCounting (1 to 99:
// 一, 十, 十一, 二十一), ideographTraditional (甲 to 癸), none (the empty
// text). nullopt for another format and for a number outside the range.
std::optional<std::string> format_list_number(std::int64_t n, std::string_view format);

// The numbering that a paragraph style carries: the w:numId and w:ilvl of
// the w:pPr/w:numPr of the style or of the styles it is based on, each
// from the first style along the chain that states it (a loop, or a
// style that the part lacks, ends the chain).
struct StyleNumbering {
  std::optional<std::string> num_id;
  std::optional<std::int64_t> ilvl;

  // Whether the chain names a list: a w:numId other than 0.
  bool numbered() const;
};

// The numbering of style `style_id` among the w:style children of
// `styles_root` (a null node: no numbering). A repeated id counts with its
// last definition.
StyleNumbering style_numbering(pugi::xml_node styles_root, std::string_view style_id);
// The same from the w:style element `style` of that part itself (where an
// id is defined twice, the definition meant), its base styles by id.
StyleNumbering style_numbering(pugi::xml_node styles_root, pugi::xml_node style);

// The levels of a numbering part's lists, by list instance and level: the
// w:lvl that the instance overrides, else its definition's (followed
// through w:numStyleLink, as the labels are).
class NumberingLevels {
 public:
  // No numbering part: no list has a level.
  NumberingLevels() = default;
  NumberingLevels(pugi::xml_node numbering_root, pugi::xml_node styles_root);

  // The w:lvl of level `ilvl` of the list instance `num_id`; null where
  // the part lacks either, and for the w:numId "0" that switches
  // numbering off.
  pugi::xml_node level(std::string_view num_id, std::int64_t ilvl) const;

 private:
  pugi::xml_node numbering_root_;
  pugi::xml_node styles_root_;
};

// The labels of a document's paragraphs, computed once.
class ListLabels {
 public:
  // The labels of no paragraph.
  ListLabels() = default;
  // The labels of `paragraphs` (every w:p of the main part, in document
  // order) from the numbering part's root `numbering_root` and the styles
  // part's root `styles_root` (either null when the package lacks it:
  // without numbering part no label is certain).
  ListLabels(pugi::xml_node numbering_root, pugi::xml_node styles_root,
             const std::vector<pugi::xml_node>& paragraphs);
  // The same from the package's "word/numbering.xml" and
  // "word/styles.xml"; a part that cannot be read counts as missing.
  ListLabels(const Package& package, const std::vector<pugi::xml_node>& paragraphs);
  // The same for the paragraphs of a scan of the main part, which tells
  // which of them lie below mc:Fallback, so that no paragraph's ancestors
  // are looked through again.
  ListLabels(const Package& package, const DocumentScan& scan);

  // The label of the paragraph at `index` in `paragraphs`, or of `p`:
  // nullopt when it is not numbered, when its label is not certain, and
  // for a paragraph that was not among them.
  std::optional<ListLabel> label(std::size_t index) const;
  std::optional<ListLabel> label(pugi::xml_node p) const;

  // Whether the paragraph's style chain carries numbering (a w:numId other
  // than 0, StyleNumbering::numbered), whatever the paragraph states itself.
  bool numbering_from_style(std::size_t index) const;
  bool numbering_from_style(pugi::xml_node p) const;

  // The paragraphs that share the counters of `p`'s list (its abstract
  // numbering definition), `p` among them, in document order: each one
  // whose numbering names a definition, whether its label is certain or
  // not. Empty for a paragraph of no list.
  const std::vector<pugi::xml_node>& list_members(pugi::xml_node p) const;

 private:
  struct Entry {
    std::optional<ListLabel> label;
    bool from_style = false;
    pugi::xml_node list;  // the abstract numbering definition, if any
  };
  const Entry* entry(pugi::xml_node p) const;
  // Counts each of `paragraphs` but those for which `stand_in(i)` holds.
  template <typename StandIn>
  void count(pugi::xml_node numbering_root, pugi::xml_node styles_root,
             const std::vector<pugi::xml_node>& paragraphs, StandIn&& stand_in);

  std::vector<Entry> entries_;
  std::unordered_map<pugi::xml_node, std::size_t, NodeHash> index_;
  std::unordered_map<pugi::xml_node, std::vector<pugi::xml_node>, NodeHash> members_;
};

// Sets the list_label of each of `paragraphs` (paragraph records or the
// facts of a document scan, in the order of the paragraphs that `labels`
// was computed from) to the text of its certain label and its list_suffix
// to what follows the label, and unsets both where there is none.
template <typename Paragraphs>
void set_list_labels(Paragraphs& paragraphs, const ListLabels& labels) {
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    std::optional<ListLabel> label = labels.label(i);
    paragraphs[i].list_label =
        label ? std::optional<std::string>(std::move(label->text)) : std::nullopt;
    paragraphs[i].list_suffix = label ? std::move(label->suffix) : std::string();
  }
}

}  // namespace dvn::docxutils
