// Sets and maps of elements of one document tree, by identity.
//
// The passes hand sets of paragraphs to one another (the paragraphs inside
// tables, the suspected small print); a handle names its element, so two
// handles of one element are one key.
#pragma once

#include <cstddef>
#include <unordered_set>

#include <pugixml.hpp>

namespace dvn::docxutils {

struct NodeHash {
  std::size_t operator()(pugi::xml_node node) const noexcept { return node.hash_value(); }
};

using NodeSet = std::unordered_set<pugi::xml_node, NodeHash>;

}  // namespace dvn::docxutils
