#include "dvn/core/docxutils/xml_rewrite.hpp"

#include <cstddef>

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

// The in-place rewrite of rewrite_children(); false, changing nothing, when
// the children of `props` are out of order.
bool rewrite_in_order(pugi::xml_node props, std::span<const QName> owned,
                      std::span<const WrittenChild> written) {
  // In declared order, the children that stay keep their order and each
  // written child has one place among them: where its like stands, if it
  // is there.
  constexpr std::size_t kMax = 8;
  if (written.size() > kMax || !in_declared_order(props)) return false;
  pugi::xml_node kept[kMax];
  for (pugi::xml_node c = props.first_child(); c;) {
    const pugi::xml_node next = c.next_sibling();
    if (is_one_of(c, owned)) {
      std::size_t w = 0;
      while (w < written.size() && !is(c, written[w].name)) ++w;
      if (w < written.size() && !kept[w]) {
        kept[w] = c;
      } else {
        props.remove_child(c);
      }
    }
    c = next;
  }
  for (std::size_t w = 0; w < written.size(); ++w) {
    if (!kept[w]) continue;
    if (!is_bare_with(kept[w], written[w].attrs)) make_bare_with(kept[w], written[w].attrs);
  }
  for (std::size_t w = 0; w < written.size(); ++w) {
    if (!kept[w]) add_written(props, written[w]);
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
