#include "dvn/core/docxutils/xml_rewrite.hpp"

#include <cstddef>

#include "dvn/core/docxutils/schema_order.hpp"
#include "dvn/core/docxutils/xml_decls.hpp"
#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils {
namespace {

using xml_detail::attr_matcher;
using xml_detail::is_decl;

void add_written(pugi::xml_node props, const WrittenChild& w) {
  const pugi::xml_node added = insert_ordered(props, w.name);
  for (const Attribute& a : w.attrs) set_attr(added, a.name, a.value);
}

// Makes the element `el` what is_bare_with(el, attrs) accepts: it keeps the
// attributes that already stand as `attrs` list them, rewrites their values
// where they differ, and drops everything else before adding the rest.
void make_bare_with(pugi::xml_node el, std::span<const Attribute> attrs) {
  while (pugi::xml_node c = el.first_child()) el.remove_child(c);
  std::size_t i = 0;
  pugi::xml_attribute a = el.first_attribute();
  for (; a; a = a.next_attribute()) {
    if (is_decl(a)) continue;
    if (i == attrs.size() || !attr_matcher(el, attrs[i].name).matches(a.name())) break;
    if (attrs[i].value != a.value()) a.set_value(attrs[i].value.data(), attrs[i].value.size());
    ++i;
  }
  while (a) {
    const pugi::xml_attribute next = a.next_attribute();
    if (!is_decl(a)) el.remove_attribute(a);
    a = next;
  }
  for (; i < attrs.size(); ++i) set_attr(el, attrs[i].name, attrs[i].value);
}

// A child of `props` and its place in the order of `props`. The arrays
// of them are left unset until written: a handle's constructor lies in
// pugixml's library, a call for each.
struct Placed {
  union {
    pugi::xml_node node;
  };
  std::size_t place;
  Placed() noexcept {}  // NOLINT: written before it is read
  Placed(pugi::xml_node n, std::size_t p) noexcept : node(n), place(p) {}
};

// Gives the new element `el` the attributes `attrs` as set_attr() one
// after the other does. W's attributes, each named once, are appended by
// their "w:" names at once.
void give_attributes(pugi::xml_node el, std::span<const Attribute> attrs) {
  bool plain = true;
  for (std::size_t i = 0; i < attrs.size() && plain; ++i) {
    plain = xml_fast::is_w_constant(attrs[i].name.ns);
    for (std::size_t j = 0; j < i && plain; ++j) plain = attrs[j].name.local != attrs[i].name.local;
  }
  if (!plain) {
    for (const Attribute& a : attrs) set_attr(el, a.name, a.value);
    return;
  }
  for (const Attribute& a : attrs) {
    el.append_attribute(xml_detail::QualifiedName("w", a.name.local).c_str())
        .set_value(a.value.data(), a.value.size());
  }
}

// Adds the written child `w`, whose place is `place`, among the children
// `present` (in declared order): where insert_ordered() puts it, right
// before the first child that the order puts after it, else as the last
// child (all children being elements with places). Records it in
// `present`.
void add_in_order(pugi::xml_node props, const WrittenChild& w, std::size_t place, Placed* present,
                  std::size_t& count) {
  std::size_t at = 0;
  while (at < count && present[at].place <= place) ++at;
  const xml_detail::QualifiedName q = xml_detail::element_name_near(props, w.name);
  const pugi::xml_node added = at < count ? props.insert_child_before(q.c_str(), present[at].node)
                                          : props.append_child(q.c_str());
  give_attributes(added, w.attrs);
  for (std::size_t i = count; i > at; --i) present[i] = present[i - 1];
  present[at] = {added, place};
  ++count;
}

// The in-place rewrite of rewrite_children(); false, changing nothing, when
// the children of `props` are out of order (or too many for it).
bool rewrite_in_order(pugi::xml_node props, std::span<const QName> owned,
                      std::span<const WrittenChild> written) {
  // In declared order, the children that stay keep their order and each
  // written child has one place among them: where its like stands, if it
  // is there. One pass reads the places of the children and checks their
  // order before anything changes.
  constexpr std::size_t kMaxWritten = 8;
  constexpr std::size_t kMaxChildren = 48;
  if (written.size() > kMaxWritten) return false;
  const ChildOrder* order = child_order(props);
  if (order == nullptr) return false;
  Placed present[kMaxChildren + kMaxWritten];
  std::size_t count = 0;
  std::size_t last = 0;
  for (pugi::xml_node c = props.first_child(); c; c = c.next_sibling()) {
    const std::size_t p = place_of(*order, c);
    if (p == NO_PLACE || p < last || count == kMaxChildren) return false;
    present[count++] = {c, p};
    last = p;
  }
  bool kept[kMaxWritten] = {};
  Placed kept_node[kMaxWritten];
  std::size_t stay = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const pugi::xml_node c = present[i].node;
    if (is_one_of(c, owned)) {
      std::size_t w = 0;
      while (w < written.size() && !is(c, written[w].name)) ++w;
      if (w >= written.size() || kept[w]) {
        props.remove_child(c);
        continue;
      }
      kept[w] = true;
      kept_node[w] = present[i];
    }
    present[stay++] = present[i];
  }
  count = stay;
  for (std::size_t w = 0; w < written.size(); ++w) {
    if (!kept[w]) continue;
    const pugi::xml_node el = kept_node[w].node;
    if (!is_bare_with(el, written[w].attrs)) make_bare_with(el, written[w].attrs);
  }
  for (std::size_t w = 0; w < written.size(); ++w) {
    if (kept[w]) continue;
    const std::size_t place = place_of(*order, written[w].name);
    if (place == NO_PLACE) {
      // No place for it: insert_ordered() says so, adding nothing.
      add_written(props, written[w]);
      continue;
    }
    add_in_order(props, written[w], place, present, count);
  }
  return true;
}

}  // namespace

void rewrite_children(pugi::xml_node props, std::span<const QName> owned,
                      std::span<const WrittenChild> written) {
  if (rewrite_in_order(props, owned, written)) return;
  remove_children(props, owned);
  for (const WrittenChild& w : written) add_written(props, w);
}

}  // namespace dvn::docxutils
