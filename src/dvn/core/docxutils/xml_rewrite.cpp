#include "dvn/core/docxutils/xml_rewrite.hpp"

#include <cstddef>
#include <string>

#include "dvn/core/docxutils/schema_order.hpp"
#include "dvn/core/docxutils/xml_decls.hpp"
#include "dvn/core/docxutils/xml_names.hpp"
#include "dvn/core/docxutils/xml_stamp.hpp"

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

// Whether make_bare_with(el, attrs) would add attributes to `el`, which
// declares no namespace (its declarations stay where it is edited).
bool lacks_attributes(pugi::xml_node el, std::span<const Attribute> attrs) noexcept {
  std::size_t i = 0;
  bool matching = true;
  for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
    if (is_decl(a)) return false;
    if (matching && i < attrs.size() && attr_matcher(el, attrs[i].name).matches(a.name())) {
      ++i;
    } else {
      matching = false;
    }
  }
  return i < attrs.size();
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

// Whether the attributes `attrs` are W's, each named once: given one
// after the other by set_attr(), they stand as appended by their "w:"
// names.
bool plain_w_attributes(std::span<const Attribute> attrs) noexcept {
  bool plain = true;
  for (std::size_t i = 0; i < attrs.size() && plain; ++i) {
    plain = xml_fast::is_w_constant(attrs[i].name.ns);
    for (std::size_t j = 0; j < i && plain; ++j) plain = attrs[j].name.local != attrs[i].name.local;
  }
  return plain;
}

// Gives the new element `el` the attributes `attrs` as set_attr() one
// after the other does. W's attributes, each named once, are appended by
// their "w:" names at once.
void give_attributes(pugi::xml_node el, std::span<const Attribute> attrs) {
  if (!plain_w_attributes(attrs)) {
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
// child (all children being elements with places). With `stamps`, a copy
// of the stamp of the child `index` of the list stands for the built
// child. Records it in `present`.
void add_in_order(pugi::xml_node props, const WrittenChild& w, std::size_t place, Placed* present,
                  std::size_t& count, const WrittenStamps* stamps, std::size_t index) {
  std::size_t at = 0;
  while (at < count && present[at].place <= place) ++at;
  pugi::xml_node added;
  if (stamps != nullptr && stamps->stamped(index)) {
    added = stamps->add(props, at < count ? present[at].node : pugi::xml_node(), index);
  } else {
    const xml_detail::QualifiedName q = xml_detail::element_name_near(props, w.name);
    added = at < count ? props.insert_child_before(q.c_str(), present[at].node)
                       : props.append_child(q.c_str());
    give_attributes(added, w.attrs);
  }
  for (std::size_t i = count; i > at; --i) present[i] = present[i - 1];
  present[at] = {added, place};
  ++count;
}

// The in-place rewrite of rewrite_children(); false, changing nothing, when
// the children of `props` are out of order (or too many for it). `stamps`
// (made from `written`, serving `props`) or null.
bool rewrite_in_order(pugi::xml_node props, std::span<const QName> owned,
                      std::span<const WrittenChild> written, const WrittenStamps* stamps) {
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
  std::size_t kept_at[kMaxWritten];  // its index in `present`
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
      kept_at[w] = stay;
    }
    present[stay++] = present[i];
  }
  count = stay;
  for (std::size_t w = 0; w < written.size(); ++w) {
    if (!kept[w]) continue;
    const pugi::xml_node el = present[kept_at[w]].node;
    if (is_bare_with(el, written[w].attrs)) continue;
    if (stamps != nullptr && stamps->stamped(w) && lacks_attributes(el, written[w].attrs)) {
      // A copy of the stamp is what make_bare_with() makes of it, cheaper
      // than adding the attributes it lacks one by one.
      present[kept_at[w]].node = stamps->add(props, el, w);
      props.remove_child(el);
    } else {
      make_bare_with(el, written[w].attrs);
    }
  }
  for (std::size_t w = 0; w < written.size(); ++w) {
    if (kept[w]) continue;
    const std::size_t place = stamps != nullptr ? stamps->place_in(*order, w, written[w].name)
                                                : place_of(*order, written[w].name);
    if (place == NO_PLACE) {
      // No place for it: insert_ordered() says so, adding nothing.
      add_written(props, written[w]);
      continue;
    }
    add_in_order(props, written[w], place, present, count, stamps, w);
  }
  return true;
}

// rewrite_children() with `stamps` (fit for `written` and `props`) or null:
// in place where the children are in order, else by removing the owned
// children and adding the written ones as insert_ordered() places them.
void rewrite(pugi::xml_node props, std::span<const QName> owned,
             std::span<const WrittenChild> written, const WrittenStamps* stamps) {
  if (rewrite_in_order(props, owned, written, stamps)) return;
  remove_children(props, owned);
  for (const WrittenChild& w : written) add_written(props, w);
}

}  // namespace

void rewrite_children(pugi::xml_node props, std::span<const QName> owned,
                      std::span<const WrittenChild> written) {
  rewrite(props, owned, written, nullptr);
}

void rewrite_children(pugi::xml_node props, std::span<const QName> owned,
                      std::span<const WrittenChild> written, const WrittenStamps& stamps) {
  const bool stamped = stamps.size() == written.size() && stamps.serves(props);
  rewrite(props, owned, written, stamped ? &stamps : nullptr);
}

namespace {

// The markup of the child `w`, or nothing when a stamp cannot stand for it.
bool stamp_markup(const WrittenChild& w, std::string& out) {
  if (!xml_fast::is_w_constant(w.name.ns) || !plain_w_attributes(w.attrs)) return false;
  for (const Attribute& a : w.attrs) {
    if (!MarkupStamps::stands_as_written(a.value)) return false;
  }
  out += "<w:";
  out += w.name.local;
  for (const Attribute& a : w.attrs) {
    out += " w:";
    out += a.name.local;
    out += "=\"";
    out += a.value;
    out += '"';
  }
  out += "/>";
  return true;
}

}  // namespace

WrittenStamps::WrittenStamps(pugi::xml_node tree_node, std::span<const WrittenChild> written)
    : piece_of_(written.size(), NO_PIECE) {
  const pugi::xml_node doc_el = xml_detail::require_doc_element(tree_node);
  if (xml_detail::uri_of_prefix(doc_el, "w") != W) return;
  std::string markup;
  std::size_t pieces = 0;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (stamp_markup(written[i], markup)) piece_of_[i] = pieces++;
  }
  if (pieces > 0) stamps_ = std::make_unique<MarkupStamps>(tree_node, markup);
}

WrittenStamps::~WrittenStamps() = default;

bool WrittenStamps::stamped(std::size_t index) const noexcept {
  return index < piece_of_.size() && piece_of_[index] != NO_PIECE;
}

pugi::xml_node WrittenStamps::add(pugi::xml_node props, pugi::xml_node sibling,
                                  std::size_t index) const {
  const std::size_t piece = piece_of_.at(index);
  return sibling ? stamps_->insert_before(sibling, piece) : stamps_->append(props, piece);
}

std::size_t WrittenStamps::place_in(const ChildOrder& order, std::size_t index, QName name) const {
  // No place is read as this: an order holds far fewer slots.
  constexpr std::size_t kUnread = NO_PLACE - 1;
  if (order_ != &order) {
    order_ = &order;
    places_.assign(piece_of_.size(), kUnread);
  }
  std::size_t& place = places_.at(index);
  if (place == kUnread) place = place_of(order, name);
  return place;
}

bool WrittenStamps::serves(pugi::xml_node props) const noexcept {
  return stamps_ != nullptr && stamps_->in_tree(props) && xml_fast::is_w_element_name(props.name());
}

}  // namespace dvn::docxutils
