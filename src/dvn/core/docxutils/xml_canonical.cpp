#include "dvn/core/docxutils/xml_canonical.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/xml_mc.hpp"
#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils::xml_detail {
namespace {

constexpr std::int32_t kNoNs = -1;     // no namespace
constexpr std::int32_t kUnbound = -2;  // prefix without declaration
constexpr std::int32_t kXmlNs = -3;    // the reserved xml namespace
constexpr std::int32_t kDecl = -4;     // marks declarations in the duplicate check

// All declarations of a part sit on its document element, and names are
// looked up there; real parts declare a few dozen namespaces. The cap keeps
// those lookups cheap on hostile input.
constexpr std::size_t kMaxNamespaces = 1024;

// The namespaces of Strict Open XML all begin with this.
constexpr std::string_view STRICT_NS_BASE = "http://purl.oclc.org/ooxml/";

// Resolves prefixes to namespaces while the tree is walked, then renames
// every name to the prefixes chosen for the whole part.
class Canonicaliser {
 public:
  Canonicaliser(pugi::xml_node root, std::string_view what, std::size_t base, bool merge_text)
      : root_(root), what_(what), base_(base), merge_text_(merge_text) {}

  void run() {
    walk(true);
    choose_prefixes();
    // Word declares each namespace once, with the prefix it keeps: then the
    // renaming walk would change no name and no value, and is skipped.
    if (merge_text_ || !keeps_every_prefix()) walk(false);
    finish();
  }

 private:
  struct NsInfo {
    std::string_view uri;
    std::vector<std::string_view> prefixes;  // as declared, in order
    bool needs_prefix = false;               // used by an attribute or an mc value
    std::string out;                         // the chosen prefix
    bool strict = false;                     // a namespace of Strict Open XML
  };
  struct Binding {
    std::string_view prefix;
    std::int32_t ns;
    std::int32_t prev;  // the binding of the same prefix that this one hides
  };

  pugi::xml_node root_;
  std::string_view what_;
  std::size_t base_;
  bool merge_text_;

  std::vector<NsInfo> ns_;
  std::unordered_map<std::string_view, std::int32_t> ns_ids_;
  std::vector<Binding> bindings_;
  std::unordered_map<std::string_view, std::int32_t> current_;
  // The last two prefixes looked up and what they resolved to, while no
  // binding has changed: nearly every name of a part has one of them.
  struct Resolved {
    std::string prefix;
    std::int32_t ns = kUnbound;
    bool valid = false;
  };
  mutable std::array<Resolved, 2> resolved_;
  std::vector<std::size_t> marks_;
  bool no_ns_element_ = false;
  std::vector<std::pair<std::int32_t, std::string_view>> seen_;  // scratch
  std::vector<pugi::xml_node> decl_owners_;                      // elements that carry declarations
  std::vector<std::int32_t> root_declared_;  // the namespaces the document element declares

  [[noreturn]] void err(pugi::xml_node el, std::string_view msg) const {
    const std::ptrdiff_t off = el.offset_debug();
    fail(what_, msg, off >= 0 ? base_ + static_cast<std::size_t>(off) : npos);
  }

  // Strict Open XML names everything in other namespaces than the
  // transitional form that Word writes by default: read as that form, such a
  // part would look empty, so it is refused with what helps.
  void refuse_strict(const NsInfo& ns) const {
    if (!ns.strict) return;
    fail(what_, "the document is saved as Strict Open XML (namespace " + shown(ns.uri) +
                    "), which is not supported; save it again in Word as a normal Word "
                    "document (.docx) and try again");
  }

  std::int32_t ns_id(pugi::xml_node el, std::string_view uri) {
    auto [it, added] = ns_ids_.try_emplace(uri, static_cast<std::int32_t>(ns_.size()));
    if (added) {
      if (ns_.size() >= kMaxNamespaces) {
        err(el, "more than " + std::to_string(kMaxNamespaces) + " namespaces in one part");
      }
      ns_.push_back(
          NsInfo{uri, {}, false, {}, uri.substr(0, STRICT_NS_BASE.size()) == STRICT_NS_BASE});
    }
    return it->second;
  }

  void forget_resolved() noexcept {
    for (Resolved& r : resolved_) r.valid = false;
  }

  void bind(std::string_view prefix, std::int32_t ns) {
    forget_resolved();
    auto [it, added] = current_.try_emplace(prefix, -1);
    bindings_.push_back(Binding{prefix, ns, it->second});
    it->second = static_cast<std::int32_t>(bindings_.size() - 1);
  }

  std::int32_t lookup(std::string_view prefix) const {
    if (prefix == "xml") return kXmlNs;
    for (const Resolved& r : resolved_) {
      if (r.valid && r.prefix == prefix) return r.ns;
    }
    auto it = current_.find(prefix);
    const std::int32_t ns = it != current_.end() && it->second >= 0 ? bindings_[it->second].ns
                            : prefix.empty()                        ? kNoNs
                                                                    : kUnbound;
    // The older entry makes room.
    resolved_[1] = std::move(resolved_[0]);
    resolved_[0].prefix.assign(prefix);
    resolved_[0].ns = ns;
    resolved_[0].valid = true;
    return ns;
  }

  void enter(pugi::xml_node el, bool first) {
    marks_.push_back(bindings_.size());
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      std::string_view prefix;
      if (!decl_prefix(a.name(), prefix)) continue;
      const std::string_view uri = a.value();
      if (!first) {
        if (prefix != "xml") bind(prefix, uri.empty() ? kNoNs : ns_ids_.at(uri));
        continue;
      }
      // Noted in the first walk: the second may be skipped.
      if (decl_owners_.empty() || decl_owners_.back() != el) decl_owners_.push_back(el);
      if (prefix.empty() && a.name()[5] == ':') {
        err(el, "malformed namespace declaration '" + shown(a.name()) + "'");
      }
      if (prefix.empty()) {
        if (uri == XML_NS || uri == XMLNS_NS) {
          err(el, "the namespace " + shown(uri) + " cannot be the default namespace");
        }
        const std::int32_t id = uri.empty() ? kNoNs : ns_id(el, uri);
        if (id >= 0 && (ns_[id].prefixes.empty() || !ns_[id].prefixes.back().empty())) {
          ns_[id].prefixes.push_back(prefix);
        }
        if (el == root_ && id >= 0) root_declared_.push_back(id);
        bind(prefix, id);
        continue;
      }
      if (prefix.find(':') != npos || !starts_name(prefix))
        err(el, "malformed namespace declaration '" + shown(a.name()) + "'");
      if (prefix == "xmlns") err(el, "the prefix xmlns cannot be declared");
      if (prefix == "xml") {
        if (uri != XML_NS) err(el, "the prefix xml cannot be bound to another namespace");
        continue;
      }
      if (uri.empty()) err(el, "the prefix '" + shown(prefix) + "' cannot be undeclared");
      if (uri == XML_NS || uri == XMLNS_NS) {
        err(el, "the namespace " + shown(uri) + " cannot be bound to the prefix '" + shown(prefix) +
                    "'");
      }
      const std::int32_t id = ns_id(el, uri);
      if (ns_[id].prefixes.empty() || ns_[id].prefixes.back() != prefix) {
        ns_[id].prefixes.push_back(prefix);
      }
      if (el == root_) root_declared_.push_back(id);
      bind(prefix, id);
    }
  }

  void leave() {
    const std::size_t mark = marks_.back();
    marks_.pop_back();
    if (bindings_.size() > mark) forget_resolved();
    while (bindings_.size() > mark) {
      const Binding& b = bindings_.back();
      current_.find(b.prefix)->second = b.prev;
      bindings_.pop_back();
    }
  }

  // A prefixed name needs a local part that could stand alone as a name
  // ("w:3x" is an XML name but no qualified name: written without its
  // prefix, as a default namespace does, it would not parse).
  static bool valid_qname(SplitName n, std::string_view whole) noexcept {
    if (n.prefix.empty()) return whole.find(':') == npos;
    return n.local.find(':') == npos && starts_name(n.local);
  }

  // First pass over one element: names resolve, declarations are sound,
  // attributes are unique.
  void check(pugi::xml_node el) {
    const std::string_view name = el.name();
    const SplitName n = split_name(name);
    if (!valid_qname(n, name)) err(el, "malformed qualified name <" + shown(name) + ">");
    if (n.prefix == "xmlns") err(el, "the prefix xmlns is reserved for namespace declarations");
    const std::int32_t id = lookup(n.prefix);
    if (id == kUnbound) {
      err(el, "unbound prefix '" + shown(n.prefix) + "' on element <" + shown(name) + ">");
    }
    if (id == kNoNs) no_ns_element_ = true;
    if (id >= 0) refuse_strict(ns_[id]);
    const bool is_choice = id >= 0 && ns_[id].uri == MC_NS && n.local == "Choice";

    seen_.clear();
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      const std::string_view an = a.name();
      std::string_view dp;
      if (decl_prefix(a.name(), dp)) {
        seen_.emplace_back(kDecl, dp);
        continue;
      }
      const SplitName s = split_name(an);
      if (!valid_qname(s, an)) {
        err(el, "malformed attribute name '" + shown(an) + "' on element <" + shown(name) + ">");
      }
      const std::int32_t aid = s.prefix.empty() ? kNoNs : lookup(s.prefix);
      if (aid == kUnbound) {
        err(el, "unbound prefix '" + shown(s.prefix) + "' on attribute '" + shown(an) +
                    "' of element <" + shown(name) + ">");
      }
      if (aid >= 0) {
        refuse_strict(ns_[aid]);
        ns_[aid].needs_prefix = true;
      }
      seen_.emplace_back(aid, s.local);
      McKind kind = McKind::none;
      if (aid >= 0 && ns_[aid].uri == MC_NS) kind = mc_kind_of(s.local);
      if (is_choice && aid == kNoNs && s.local == "Requires") kind = McKind::prefixes;
      if (kind != McKind::none) {
        for_each_mc_prefix(a.value(), kind, [&](std::string_view p) {
          const std::int32_t pid = p.empty() ? kUnbound : lookup(p);
          if (pid >= 0) ns_[pid].needs_prefix = true;
        });
      }
    }
    check_duplicates(el);
  }

  void check_duplicates(pugi::xml_node el) {
    const auto report = [&](const std::pair<std::int32_t, std::string_view>& d) {
      err(el, std::string(d.first == kDecl ? "duplicate namespace declaration of '"
                                           : "duplicate attribute '") +
                  shown(d.second) + "' on element <" + shown(el.name()) + ">");
    };
    if (seen_.size() <= 16) {
      for (std::size_t i = 1; i < seen_.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
          if (seen_[i] == seen_[j]) report(seen_[i]);
        }
      }
      return;
    }
    std::sort(seen_.begin(), seen_.end());
    const auto dup = std::adjacent_find(seen_.begin(), seen_.end());
    if (dup != seen_.end()) report(*dup);
  }

  // One prefix per namespace: the fixed ones for the four, otherwise the
  // first declared prefix that is still free, otherwise ns0, ns1, ...
  void choose_prefixes() {
    std::unordered_map<std::string_view, bool> taken;
    bool default_taken = no_ns_element_;
    std::vector<std::size_t> pending;
    for (NsInfo& info : ns_) {
      const std::string_view fp = fixed_prefix(info.uri);
      if (!fp.empty()) info.out = std::string(fp);
    }
    for (std::size_t i = 0; i < ns_.size(); ++i) {
      NsInfo& info = ns_[i];
      if (!info.out.empty()) continue;
      bool done = false;
      for (std::string_view p : info.prefixes) {
        if (p.empty()) {
          if (default_taken || info.needs_prefix) continue;
          default_taken = true;
          done = true;
          break;
        }
        if (is_reserved_prefix(p) || taken.count(p)) continue;
        taken.emplace(p, true);
        info.out = std::string(p);
        done = true;
        break;
      }
      if (!done) pending.push_back(i);
    }
    std::size_t k = 0;
    for (std::size_t i : pending) {
      for (;; ++k) {
        std::string p = "ns" + std::to_string(k);
        if (!taken.count(p)) {
          ns_[i].out = std::move(p);
          ++k;
          break;
        }
      }
    }
  }

  // Whether every namespace was declared with its chosen prefix alone.
  bool keeps_every_prefix() const noexcept {
    for (const NsInfo& info : ns_) {
      for (std::string_view p : info.prefixes) {
        if (p != info.out) return false;
      }
    }
    return true;
  }

  std::string_view out_prefix(std::int32_t id) const noexcept {
    if (id >= 0) return ns_[id].out;
    if (id == kXmlNs) return "xml";
    return {};
  }

  // Second pass over one element: canonical names, mc values, merged text.
  void rename(pugi::xml_node el) {
    bool is_choice = false;
    {
      const SplitName n = split_name(el.name());
      const std::int32_t id = lookup(n.prefix);
      is_choice = id >= 0 && ns_[id].uri == MC_NS && n.local == "Choice";
      const std::string_view want = out_prefix(id);
      if (!name_is(el.name(), want, n.local)) el.set_name(make_name(want, n.local).c_str());
    }
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      if (is_decl(a)) continue;
      const SplitName s = split_name(a.name());
      const std::int32_t aid = s.prefix.empty() ? kNoNs : lookup(s.prefix);
      McKind kind = McKind::none;
      if (aid >= 0 && ns_[aid].uri == MC_NS) kind = mc_kind_of(s.local);
      if (is_choice && aid == kNoNs && s.local == "Requires") kind = McKind::prefixes;
      if (kind != McKind::none) {
        std::optional<std::string> v =
            rewrite_mc(a.value(), kind, [&](std::string_view p) -> std::optional<std::string_view> {
              const std::int32_t pid = p.empty() ? kUnbound : lookup(p);
              if (pid < 0) return std::nullopt;
              return std::string_view(ns_[pid].out);
            });
        if (v) a.set_value(v->c_str());
      }
      if (!s.prefix.empty()) {
        const std::string_view want = out_prefix(aid);
        if (want != s.prefix) a.set_name(make_name(want, s.local).c_str());
      }
    }
    if (merge_text_) merge_text(el);
  }

  // ElementTree keeps one text before the first child and one after each
  // child; comments, processing instructions and CDATA sections split the
  // text into several pugixml nodes, which are joined here.
  static void merge_text(pugi::xml_node el) {
    pugi::xml_node c = el.first_child();
    while (c) {
      if (!is_text_node(c)) {
        c = c.next_sibling();
        continue;
      }
      pugi::xml_node d = c.next_sibling();
      if (c.type() == pugi::node_pcdata && !(d && is_text_node(d))) {
        c = d;
        continue;
      }
      std::string merged = c.value();
      while (d && is_text_node(d)) {
        merged += d.value();
        d = d.next_sibling();
      }
      if (!merged.empty()) {
        pugi::xml_node t = el.insert_child_before(pugi::node_pcdata, c);
        t.set_value(merged.data(), merged.size());
      }
      while (c != d) {
        pugi::xml_node next = c.next_sibling();
        el.remove_child(c);
        c = next;
      }
    }
  }

  void walk(bool first) {
    pugi::xml_node cur = root_;
    const auto visit = [&](pugi::xml_node el) {
      enter(el, first);
      if (first) {
        check(el);
      } else {
        rename(el);
      }
    };
    const auto first_element = [](pugi::xml_node n) {
      for (n = n.first_child(); n && n.type() != pugi::node_element; n = n.next_sibling()) {
      }
      return n;
    };
    const auto next_element = [](pugi::xml_node n) {
      for (n = n.next_sibling(); n && n.type() != pugi::node_element; n = n.next_sibling()) {
      }
      return n;
    };
    visit(cur);
    for (;;) {
      if (pugi::xml_node c = first_element(cur)) {
        cur = c;
        visit(cur);
        continue;
      }
      for (;;) {
        leave();
        if (cur == root_) return;
        if (pugi::xml_node s = next_element(cur)) {
          cur = s;
          visit(cur);
          break;
        }
        cur = cur.parent();
      }
    }
  }

  // All declarations move to the document element, one per namespace.
  void finish() {
    // pugixml checks ownership by a scan on every attribute insertion or
    // removal by handle, so the attribute lists are rebuilt instead: linear
    // however many declarations an element carries.
    for (pugi::xml_node el : decl_owners_) {
      if (el != root_) rebuild_attributes(el, false);
    }
    rebuild_attributes(root_, true);
    note_inner_declarations();
  }

  // The namespace of the document element (after renaming: its prefix is
  // the chosen one of that namespace), or kNoNs.
  std::int32_t lookup_root_ns() const {
    const std::string_view prefix = split_name(root_.name()).prefix;
    for (std::size_t i = 0; i < ns_.size(); ++i) {
      if (ns_[i].out == prefix) return static_cast<std::int32_t>(i);
    }
    return kNoNs;
  }

  // The prefixes of the namespaces that the source declared below its
  // document element only, as Word declares those of a picture on the
  // picture's own elements: the writer declares them there again
  // (INNER_DECLARATIONS_PI).
  void note_inner_declarations() {
    // WordprocessingML parts only (Word's document, headers, notes, ...).
    const std::int32_t root_ns = lookup_root_ns();
    if (root_ns < 0 || ns_[static_cast<std::size_t>(root_ns)].uri != W) return;
    std::string inner;
    for (std::size_t i = 0; i < ns_.size(); ++i) {
      if (ns_[i].out.empty()) continue;
      if (std::find(root_declared_.begin(), root_declared_.end(), static_cast<std::int32_t>(i)) !=
          root_declared_.end()) {
        continue;
      }
      if (!inner.empty()) inner += ' ';
      inner += ns_[i].out;
    }
    if (!inner.empty()) add_tree_mark(root_, INNER_DECLARATIONS_PI, inner);
  }

  void rebuild_attributes(pugi::xml_node el, bool with_decls) {
    std::vector<std::pair<std::string, std::string>> keep;
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      if (!is_decl(a)) keep.emplace_back(a.name(), a.value());
    }
    el.remove_attributes();
    if (with_decls) {
      for (const NsInfo& info : ns_) {
        const std::string name = info.out.empty() ? std::string("xmlns") : "xmlns:" + info.out;
        el.append_attribute(name.c_str()).set_value(info.uri.data(), info.uri.size());
      }
    }
    for (const auto& [name, value] : keep) {
      el.append_attribute(name.c_str()).set_value(value.data(), value.size());
    }
  }
};

}  // namespace

void canonicalise(pugi::xml_node root, std::string_view what, std::size_t base, bool merge_text) {
  Canonicaliser(root, what, base, merge_text).run();
}

pugi::xml_node tree_mark(pugi::xml_node doc_element, std::string_view name) noexcept {
  for (pugi::xml_node n = doc_element.previous_sibling(); n; n = n.previous_sibling()) {
    if (n.type() == pugi::node_pi && name == n.name()) return n;
  }
  return {};
}

void add_tree_mark(pugi::xml_node doc_element, std::string_view name, std::string_view value) {
  if (!doc_element.parent()) return;
  pugi::xml_node pi = doc_element.parent().insert_child_before(pugi::node_pi, doc_element);
  pi.set_name(std::string(name).c_str());
  if (!value.empty()) pi.set_value(value.data(), value.size());
}

}  // namespace dvn::docxutils::xml_detail
