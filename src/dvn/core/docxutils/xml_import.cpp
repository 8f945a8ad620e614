#include "dvn/core/docxutils/xml_import.hpp"

#include <optional>
#include <string>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/xml_decls.hpp"
#include "dvn/core/docxutils/xml_mc.hpp"
#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils::xml_detail {
namespace {

class Importer {
 public:
  Importer(pugi::xml_node parent, pugi::xml_node element)
      : parent_(parent), src_(element), src_doc_(doc_element_of(element)) {
    dst_doc_ = require_doc_element(parent);
    if (std::optional<std::string_view> mc = prefix_of_uri(src_doc_, MC_NS)) mc_prefix_ = *mc;
  }

  pugi::xml_node run() {
    plan();
    const pugi::xml_node copy = copy_subtree();
    keep_ignorable();
    return copy;
  }

 private:
  pugi::xml_node copy_subtree() {
    pugi::xml_node copy = make(parent_, src_);
    pugi::xml_node node = src_.first_child();
    if (!node) return copy;
    pugi::xml_node into = copy;
    for (;;) {
      if (node.type() == pugi::node_element) {
        pugi::xml_node made = make(into, node);
        if (node.first_child()) {
          into = made;
          node = node.first_child();
          continue;
        }
      } else if (is_text_node(node)) {
        into.append_child(pugi::node_pcdata).set_value(node.value());
      }
      while (!node.next_sibling()) {
        node = node.parent();
        if (node == src_) return copy;
        into = into.parent();
      }
      node = node.next_sibling();
    }
  }

  struct Use {
    bool attr = false;        // used by an attribute or an mc value, or ignorable
    bool mapped = false;      // the source declares the prefix
    bool ignorable = false;   // an ancestor of the source element makes it ignorable
    pugi::xml_node named_by;  // the first element that names it (not in an mc value)
    PrefixUse how = PrefixUse::mc_value;
    std::string elem;         // target prefix for elements
    std::string attr_prefix;  // target prefix for attributes
  };

  pugi::xml_node parent_;
  pugi::xml_node src_;
  pugi::xml_node src_doc_;
  pugi::xml_node dst_doc_;
  std::string_view mc_prefix_;
  bool keeps_ignorable_ = false;
  NameIndex index_;  // source prefix -> index in uses_
  std::vector<Use> uses_;

  void use(std::string_view prefix, PrefixUse how, pugi::xml_node el) {
    const std::size_t i = index_.add(prefix);
    if (i == uses_.size()) uses_.emplace_back();
    Use& u = uses_[i];
    u.attr = u.attr || how != PrefixUse::element;
    if (how != PrefixUse::mc_value && !u.named_by) {
      u.named_by = el;
      u.how = how;
    }
  }

  std::optional<std::string> source_uri(std::string_view prefix) const {
    std::optional<std::string_view> uri = uri_of_prefix(src_doc_, prefix);
    if (uri) return std::string(*uri);
    if (prefix.empty()) return std::string();  // no namespace
    return std::nullopt;
  }

  // Decides every source prefix's target prefix before anything is copied:
  // declaring may move the target's default namespace to a prefix, which
  // would change names already chosen.
  void plan() {
    for_each_named_prefix(
        src_, mc_prefix_,
        [&](std::string_view prefix, PrefixUse how, pugi::xml_node el) { use(prefix, how, el); });
    for (std::size_t i = 0; i < uses_.size(); ++i) {
      if (uses_[i].named_by && !source_uri(index_.key(i))) {
        // A name made past this layer: the copy could not be written.
        undeclared_prefix("import_element", uses_[i].named_by, index_.key(i), uses_[i].how);
      }
    }
    for (std::string_view p : ignorable_above(src_, mc_prefix_)) {
      const std::size_t i = index_.find(p);
      if (i == npos) continue;
      uses_[i].attr = true;  // named in the target's mc:Ignorable
      uses_[i].ignorable = true;
      keeps_ignorable_ = true;
    }
    for (std::size_t i = 0; i < uses_.size(); ++i) {
      const std::string_view prefix = index_.key(i);
      if (const std::optional<std::string> uri = source_uri(prefix)) {
        ensure_prefix(dst_doc_, *uri, uses_[i].attr, prefix);
      }
    }
    if (keeps_ignorable_) ensure_prefix(dst_doc_, MC_NS, true, "mc");
    for (std::size_t i = 0; i < uses_.size(); ++i) {
      const std::string_view prefix = index_.key(i);
      const std::optional<std::string> uri = source_uri(prefix);
      if (!uri) continue;  // an mc value naming an undeclared prefix: copied as is
      Use& u = uses_[i];
      u.mapped = true;
      u.elem = ensure_prefix(dst_doc_, *uri, false, prefix);
      if (u.attr) u.attr_prefix = ensure_prefix(dst_doc_, *uri, true, prefix);
    }
  }

  // The prefixes that the source made ignorable for the copied element are
  // ignorable in the target too: a copy that names them where the target
  // does not list them is a part that readers refuse.
  void keep_ignorable() {
    if (!keeps_ignorable_) return;
    const QName ignorable{MC_NS, "Ignorable"};
    std::string value(attr(dst_doc_, ignorable).value_or(""));
    const std::size_t before = value.size();
    for (const Use& u : uses_) {
      if (!u.ignorable || !u.mapped || lists_prefix(value, u.attr_prefix)) continue;
      if (!value.empty()) value += ' ';
      value += u.attr_prefix;
    }
    if (value.size() != before) set_attr(dst_doc_, ignorable, value);
  }

  const Use* find(std::string_view prefix) const {
    const std::size_t i = index_.find(prefix);
    if (i == npos || !uses_[i].mapped) return nullptr;
    return &uses_[i];
  }

  pugi::xml_node make(pugi::xml_node into, pugi::xml_node el) {
    const SplitName n = split_name(el.name());
    const Use* m = find(n.prefix);
    pugi::xml_node made = into.append_child(make_name(m ? m->elem : n.prefix, n.local).c_str());
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      if (is_decl(a)) continue;
      const SplitName s = split_name(a.name());
      const Use* am = s.prefix.empty() ? nullptr : find(s.prefix);
      pugi::xml_attribute na =
          made.append_attribute(make_name(am ? am->attr_prefix : s.prefix, s.local).c_str());
      const McKind kind = mc_kind(el, a, mc_prefix_);
      std::optional<std::string> v;
      if (kind != McKind::none) {
        v = rewrite_mc(a.value(), kind, [&](std::string_view p) -> std::optional<std::string_view> {
          const Use* pm = find(p);
          if (!pm) return std::nullopt;
          return std::string_view(pm->attr_prefix);
        });
      }
      na.set_value(v ? v->c_str() : a.value());
    }
    return made;
  }
};

}  // namespace

pugi::xml_node import_copy(pugi::xml_node parent, pugi::xml_node element) {
  if (is_ancestor_or_self(element, parent)) {
    // Copying an element into its own subtree would walk its own copy:
    // copy it out first, with the declarations of its tree.
    XmlDocument scratch;
    pugi::xml_node holder = scratch.pugi().append_child("scratch");
    for (pugi::xml_attribute a = doc_element_of(element).first_attribute(); a;
         a = a.next_attribute()) {
      if (is_decl(a)) holder.append_attribute(a.name()).set_value(a.value());
    }
    const pugi::xml_node copy = Importer(holder, element).run();
    return Importer(parent, copy).run();
  }
  return Importer(parent, element).run();
}

}  // namespace dvn::docxutils::xml_detail
