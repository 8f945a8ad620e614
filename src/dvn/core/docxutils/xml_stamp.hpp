// Fixed pieces of markup copied many times into one tree.
//
// Building an element name by name costs pugixml a copy of every name and
// value. A piece parsed once into the target tree itself is copied without
// them: the copies point at the names and fixed values of the parsed text,
// which the tree keeps, and only a value set on a copy afterwards takes
// memory of its own. Setting a name or value of a copy (or of the piece)
// later is safe: it then gets a string of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace dvn::docxutils {

class MarkupStamps {
 public:
  // Parses `fragment`, a sequence of elements, into the tree that holds
  // `tree_node`, below a holder element that stands after the document
  // element until the stamps are dropped. The fragment's names are those
  // the tree writes: W's as "w:...", the XML namespace's as "xml:...". Its
  // text is taken as written except for the character and entity
  // references, which are decoded: white space in a value or a text stays
  // as it stands (no line-end or attribute normalisation). Throws XmlError
  // when `tree_node` belongs to no tree with a document element, when that
  // document element does not declare W as "w", or when the fragment does
  // not parse.
  MarkupStamps(pugi::xml_node tree_node, std::string_view fragment);
  ~MarkupStamps();
  MarkupStamps(const MarkupStamps&) = delete;
  MarkupStamps& operator=(const MarkupStamps&) = delete;

  // Whether `value` stands in an attribute of a fragment as it is: the
  // fragment's text is taken as written except for references, and only
  // these bytes would end or break a value ("&", "<", '"', and a NUL,
  // which would end it where an attribute keeps it).
  static bool stands_as_written(std::string_view value) noexcept {
    return value.find_first_of(std::string_view("&<\"\0", 4)) == std::string_view::npos;
  }

  // The number of top-level elements of the fragment.
  std::size_t size() const noexcept { return pieces_.size(); }

  // Whether `node` lies in the tree the pieces were parsed into.
  bool in_tree(pugi::xml_node node) const noexcept { return node.root() == tree_; }

  // A copy of the top-level element `piece` (below size()) with its
  // subtree: appended to the element `parent`, or inserted right before or
  // right after the node `sibling`. With `first_value`, the copy's first
  // attribute takes that value instead of the piece's (an id that differs
  // from copy to copy); the piece must have an attribute then. Returns the
  // copy. The target lies
  // in_tree() (which the caller makes sure of, once for many copies): a
  // copy into another tree is right only when that tree declares the
  // prefixes too, and costs the copies of its names. Throws XmlError when
  // the target is no element (no node with a parent element), and for a
  // `first_value` when the piece has no attribute; nothing is copied then.
  pugi::xml_node append(pugi::xml_node parent, std::size_t piece,
                        std::optional<std::string_view> first_value = std::nullopt) const;
  pugi::xml_node insert_before(pugi::xml_node sibling, std::size_t piece,
                               std::optional<std::string_view> first_value = std::nullopt) const;
  pugi::xml_node insert_after(pugi::xml_node sibling, std::size_t piece,
                              std::optional<std::string_view> first_value = std::nullopt) const;

 private:
  // The piece `piece`, checked for an attribute when `first_value` is set.
  pugi::xml_node source(std::size_t piece, const std::optional<std::string_view>& first_value,
                        const char* fn) const;
  pugi::xml_node insert_beside(pugi::xml_node sibling, std::size_t piece,
                               const std::optional<std::string_view>& first_value,
                               bool before) const;

  pugi::xml_node tree_;    // the document node of the tree
  pugi::xml_node holder_;  // parent of the pieces
  std::vector<pugi::xml_node> pieces_;
};

}  // namespace dvn::docxutils
