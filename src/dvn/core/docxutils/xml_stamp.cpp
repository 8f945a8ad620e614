/*
 * Parses a fragment once below a holder element in the target tree, then hands out copies of its
 * top-level elements. The constructor lists those elements; append and both inserts look one up
 * through source(), let pugixml copy it and, if asked, overwrite the copy's first attribute. The
 * target and the piece are checked before the copy is made, so a failed check leaves the tree as
 * it was. The destructor removes the holder, so the tree must outlive this object.
 */
#include "dvn/core/docxutils/xml_stamp.hpp"

#include <string>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/xml_decls.hpp"
#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils {

using namespace xml_detail;

namespace {

// The name of the holder: no prefix, so that nothing takes it for markup
// of a namespace; it never reaches a serialised part.
constexpr const char* HOLDER = "stamps";

// Escapes and nothing else: the fragment's text is taken as written, so
// that a value holds exactly what its references say.
constexpr unsigned FRAGMENT_PARSE = pugi::parse_minimal | pugi::parse_escapes;

// A null node fails here too, as does the document node: a sibling that is null or is the document
// element has no parent element.
void require_target(pugi::xml_node parent, const char* fn) {
  if (parent.type() != pugi::node_element) {
    throw XmlError(std::string("XML: ") + fn + " needs an element as the target");
  }
}

// `copy` with its first attribute set to `first_value`, when given.
pugi::xml_node with_first_value(pugi::xml_node copy,
                                const std::optional<std::string_view>& first_value) {
  // The view need not end in a NUL, so its length is passed along.
  if (first_value) copy.first_attribute().set_value(first_value->data(), first_value->size());
  return copy;
}

}  // namespace

MarkupStamps::MarkupStamps(pugi::xml_node tree_node, std::string_view fragment) {
  const pugi::xml_node doc_el = doc_element_of(tree_node);
  if (!doc_el) throw XmlError("XML: markup stamps need a tree with a document element");
  // pugixml copies names as plain text and resolves no prefixes, so "w:" in a piece means W only
  // if the tree binds it so.
  if (uri_of_prefix(doc_el, "w") != W) {
    throw XmlError("XML: markup stamps need a tree that declares W as \"w\"");
  }
  tree_ = tree_node.root();
  holder_ = tree_.append_child(HOLDER);
  const pugi::xml_parse_result res =
      holder_.append_buffer(fragment.data(), fragment.size(), FRAGMENT_PARSE, pugi::encoding_utf8);
  if (!res) {
    // The destructor does not run when a constructor throws, so the holder and whatever was parsed
    // below it must go here.
    tree_.remove_child(holder_);
    fail("markup stamp", res.description(), static_cast<std::size_t>(res.offset));
  }
  // Pieces are numbered from 0 in fragment order, counting elements only: the second top-level
  // element is piece 1.
  for (pugi::xml_node c = holder_.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) pieces_.push_back(c);
  }
}

MarkupStamps::~MarkupStamps() { tree_.remove_child(holder_); }

pugi::xml_node MarkupStamps::source(std::size_t piece,
                                    const std::optional<std::string_view>& first_value,
                                    const char* fn) const {
  // An index of size() or more throws std::out_of_range here, not XmlError.
  const pugi::xml_node p = pieces_.at(piece);
  if (first_value && !p.first_attribute()) {
    throw XmlError(std::string("XML: ") + fn + " got a value for a piece without attributes");
  }
  return p;
}

pugi::xml_node MarkupStamps::append(pugi::xml_node parent, std::size_t piece,
                                    std::optional<std::string_view> first_value) const {
  constexpr const char* fn = "MarkupStamps::append";
  require_target(parent, fn);
  return with_first_value(parent.append_copy(source(piece, first_value, fn)), first_value);
}

pugi::xml_node MarkupStamps::insert_before(pugi::xml_node sibling, std::size_t piece,
                                           std::optional<std::string_view> first_value) const {
  return insert_beside(sibling, piece, first_value, true);
}

pugi::xml_node MarkupStamps::insert_after(pugi::xml_node sibling, std::size_t piece,
                                          std::optional<std::string_view> first_value) const {
  return insert_beside(sibling, piece, first_value, false);
}

pugi::xml_node MarkupStamps::insert_beside(pugi::xml_node sibling, std::size_t piece,
                                           const std::optional<std::string_view>& first_value,
                                           bool before) const {
  const char* fn = before ? "MarkupStamps::insert_before" : "MarkupStamps::insert_after";
  pugi::xml_node parent = sibling.parent();
  require_target(parent, fn);
  const pugi::xml_node p = source(piece, first_value, fn);
  return with_first_value(
      before ? parent.insert_copy_before(p, sibling) : parent.insert_copy_after(p, sibling),
      first_value);
}

}  // namespace dvn::docxutils
