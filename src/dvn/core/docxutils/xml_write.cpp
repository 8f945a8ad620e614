#include "dvn/core/docxutils/xml_write.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/xml_canonical.hpp"
#include "dvn/core/docxutils/xml_decls.hpp"
#include "dvn/core/docxutils/xml_mc.hpp"
#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils::xml_detail {
namespace {

// The reference that replaces `c` in text, or null when `c` stands as it is.
constexpr const char* text_reference(char c) noexcept {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '\r':
      // A parser turns a literal carriage return into a line feed; the
      // reference keeps it. References are written in hexadecimal, as Word
      // writes them.
      return "&#xD;";
    default:
      return nullptr;
  }
}

// The same in the text of a tree that spells quotation marks as
// references (QUOTE_REFERENCES_PI).
constexpr const char* text_quote_reference(char c) noexcept {
  switch (c) {
    case '"':
      return "&quot;";
    case '\'':
      return "&apos;";
    default:
      return text_reference(c);
  }
}

// The same in an attribute value, where a parser would turn line feeds and
// tabs into spaces.
constexpr const char* attr_reference(char c) noexcept {
  switch (c) {
    case '"':
      return "&quot;";
    case '\n':
      return "&#xA;";
    case '\t':
      return "&#x9;";
    default:
      return text_reference(c);
  }
}

// For each byte, whether Reference replaces it or it ends the text (NUL),
// so that the scan for the next one is a table lookup per byte.
template <const char* (*Reference)(char) noexcept>
constexpr std::array<bool, 256> stops() noexcept {
  std::array<bool, 256> table{};
  table[0] = true;
  for (int c = 1; c < 256; ++c) table[c] = Reference(static_cast<char>(c)) != nullptr;
  return table;
}

template <const char* (*Reference)(char) noexcept>
void append_escaped(std::string& out, const char* s) {
  static constexpr std::array<bool, 256> kStops = stops<Reference>();
  for (;;) {
    const char* run = s;
    while (!kStops[static_cast<unsigned char>(*s)]) ++s;
    out.append(run, static_cast<std::size_t>(s - run));
    if (!*s) return;
    out += Reference(*s);
    ++s;
  }
}

void append_text_escaped(std::string& out, const char* s) {
  append_escaped<text_reference>(out, s);
}
void append_attr_escaped(std::string& out, const char* s) {
  append_escaped<attr_reference>(out, s);
}

class Writer {
 public:
  Writer(pugi::xml_node top, std::string_view default_ns) : top_(top), default_ns_(default_ns) {
    doc_el_ = doc_element_of(top);
    for (pugi::xml_attribute a = doc_el_.first_attribute(); a; a = a.next_attribute()) {
      std::string_view p;
      if (decl_prefix(a.name(), p) && decl_index_.find(p) == npos) {
        decl_index_.add(p);
        decls_.push_back({p, a.value()});
      }
    }
    if (std::optional<std::string_view> mc = prefix_of_uri(doc_el_, MC_NS)) mc_prefix_ = *mc;
    quote_references_ = static_cast<bool>(tree_mark(doc_el_, QUOTE_REFERENCES_PI));
    if (top_ == doc_el_ && default_ns_.empty()) read_inner_declarations();
    if (!default_ns_.empty()) {
      // Elements of `default_ns` lose their prefix; elements of another
      // default namespace of the tree need one.
      if (std::optional<std::string_view> p = prefix_of_uri(doc_el_, default_ns_)) {
        elem_default_prefix_ = *p;
      }
      if (std::optional<std::string_view> d = uri_of_prefix(doc_el_, {}); d && *d != default_ns_) {
        moved_default_ = fresh_prefix([&](std::string_view p) {
          return is_reserved_prefix(p) || decl_index_.find(p) != npos;
        });
      }
    }
  }

  std::string run() {
    out_.reserve(4096);
    walk();
    return std::move(out_);
  }

  // The text in pieces of about kPieceSize bytes, the first one beginning
  // with `head`.
  std::vector<std::string> run_in_pieces(std::string head) {
    out_ = std::move(head);
    out_.reserve(kPieceCapacity);
    in_pieces_ = true;
    walk();
    out_pieces_.push_back(std::move(out_));
    return std::move(out_pieces_);
  }

 private:
  // A piece is handed over once it holds this much; its capacity leaves
  // room for the element or text that crosses the mark, so that a piece
  // is rarely copied as it grows.
  static constexpr std::size_t kPieceSize = std::size_t{1} << 20;
  static constexpr std::size_t kPieceCapacity = kPieceSize + (std::size_t{64} << 10);

  void walk() {
    // The whole tree without a default namespace to write writes every
    // declaration, whatever it uses: its names are checked as they are
    // written instead of in a walk of their own.
    check_names_ = top_ == doc_el_ && default_ns_.empty();
    if (!check_names_) collect();
    if (!start(top_, true)) return;
    pugi::xml_node node = top_.first_child();
    for (;;) {
      if (node.type() == pugi::node_element) {
        if (start(node, false)) {
          node = node.first_child();
          continue;
        }
      } else if (is_text_node(node)) {
        if (quote_references_) {
          append_escaped<text_quote_reference>(out_, node.value());
        } else {
          append_text_escaped(out_, node.value());
        }
      }
      if (in_pieces_ && out_.size() >= kPieceSize) next_piece();
      while (!node.next_sibling()) {
        node = node.parent();
        end(node);
        if (node == top_) return;
      }
      node = node.next_sibling();
    }
  }

  void next_piece() {
    out_pieces_.push_back(std::move(out_));
    out_ = std::string();
    out_.reserve(kPieceCapacity);
  }

  struct Decl {
    std::string_view prefix;
    std::string_view uri;
  };

  pugi::xml_node top_;
  pugi::xml_node doc_el_;
  std::string_view default_ns_;
  std::vector<Decl> decls_;
  NameIndex decl_index_;  // prefix -> index in decls_
  std::string_view mc_prefix_;
  std::string_view elem_default_prefix_;  // source prefix written unprefixed
  std::string moved_default_;             // output prefix of the old default
  std::vector<bool> used_;                // per decl: used by the subtree
  bool uses_default_ns_ = false;
  bool uses_moved_ = false;
  std::string extra_ignorable_;  // prefixes the top element must add to mc:Ignorable
  std::string out_;
  bool in_pieces_ = false;         // the text goes to out_pieces_ a piece at a time
  bool quote_references_ = false;  // quotation marks in text as references
  std::vector<std::string> out_pieces_;
  bool check_names_ = false;         // names checked in start(), not by collect()
  std::string_view checked_prefix_;  // the last prefix found declared
  // The prefixes that the source declared below its document element only,
  // declared again where they are used; those declared on the open
  // elements, and for each open element where its own begin.
  std::vector<std::string_view> inner_;
  std::string_view outer_prefix_;  // the last prefix found declared on the document element only
  std::vector<std::string_view> inner_open_;
  std::vector<std::size_t> inner_marks_;

  void read_inner_declarations() {
    const std::string_view list = tree_mark(doc_el_, INNER_DECLARATIONS_PI).value();
    std::size_t i = 0;
    while (i < list.size()) {
      std::size_t j = list.find(' ', i);
      if (j == npos) j = list.size();
      if (j > i && decl_index_.find(list.substr(i, j - i)) != npos) {
        inner_.push_back(list.substr(i, j - i));
      }
      i = j + 1;
    }
  }

  bool is_inner(std::string_view prefix) const noexcept {
    return std::find(inner_.begin(), inner_.end(), prefix) != inner_.end();
  }

  // Declares `prefix` on the element being started when the source
  // declared it below its document element and no open element has.
  void declare_where_used(std::string_view prefix) {
    if (prefix.empty() || prefix == outer_prefix_) return;
    if (!is_inner(prefix)) {
      outer_prefix_ = prefix;
      return;
    }
    if (std::find(inner_open_.begin(), inner_open_.end(), prefix) != inner_open_.end()) return;
    write_decl(prefix, decls_[decl_index_.find(prefix)].uri);
    inner_open_.push_back(prefix);
  }

  // The inner declarations that `el`, about to be started, uses: by its
  // name, its attributes' names and the prefixes its markup-compatibility
  // values name.
  void declare_inner(pugi::xml_node el, std::string_view prefix) {
    inner_marks_.push_back(inner_open_.size());
    if (inner_.empty()) return;
    declare_where_used(prefix);
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      if (is_decl(a)) continue;
      declare_where_used(split_name(a.name()).prefix);
      const McKind kind = mc_kind(el, a, mc_prefix_);
      if (kind != McKind::none) {
        for_each_mc_prefix(a.value(), kind, [&](std::string_view p) { declare_where_used(p); });
      }
    }
  }

  // The element whose declarations began at the last mark has ended.
  void close_inner() {
    if (inner_marks_.empty()) return;
    inner_open_.resize(inner_marks_.back());
    inner_marks_.pop_back();
  }

  // What collect() would find wrong with the prefix of a name of `el`.
  void check_prefix(std::string_view prefix, PrefixUse how, pugi::xml_node el) {
    if (prefix.empty() || prefix == checked_prefix_) return;
    if (decl_index_.find(prefix) == npos) {
      if (prefix != "xml") undeclared_prefix("serialize", el, prefix, how);
      return;
    }
    checked_prefix_ = prefix;
  }

  // The output prefix of an element's source prefix.
  std::string_view elem_prefix(std::string_view p) const noexcept {
    if (default_ns_.empty()) return p;
    if (p.empty()) return moved_default_;  // empty when the default stays
    if (p == elem_default_prefix_) return {};
    return p;
  }

  void mark(std::string_view prefix, PrefixUse how, pugi::xml_node el) {
    if (how == PrefixUse::element && !default_ns_.empty()) {
      if (prefix.empty()) {
        if (!moved_default_.empty()) {
          uses_moved_ = true;
        } else if (uri_of_prefix(doc_el_, {})) {
          uses_default_ns_ = true;  // the tree's default is `default_ns`
        } else {
          throw XmlError(
              "XML: an element in no namespace cannot be written with a default namespace");
        }
        return;
      }
      if (prefix == elem_default_prefix_) {
        uses_default_ns_ = true;
        return;
      }
    }
    const std::size_t i = decl_index_.find(prefix);
    if (i != npos) {
      used_[i] = true;
    } else if (how != PrefixUse::mc_value && !prefix.empty() && prefix != "xml") {
      // Written as it stands, the name would make text that does not parse.
      undeclared_prefix("serialize", el, prefix, how);
    }
  }

  // Which declarations the subtree needs, and which prefixes it uses that
  // its ancestors make ignorable: written alone, it must say so itself, or a
  // reader that does not know them would refuse it.
  void collect() {
    used_.assign(decls_.size(), false);
    for_each_named_prefix(
        top_, mc_prefix_,
        [&](std::string_view prefix, PrefixUse how, pugi::xml_node el) { mark(prefix, how, el); });
    if (top_ == doc_el_) return;
    const std::optional<std::string_view> own = attr(top_, QName{MC_NS, "Ignorable"});
    for (std::string_view p : ignorable_above(top_, mc_prefix_)) {
      const std::size_t i = decl_index_.find(p);
      if (i == npos || !used_[i] || (own && lists_prefix(*own, p))) continue;
      if (!extra_ignorable_.empty()) extra_ignorable_ += ' ';
      extra_ignorable_ += p;
    }
    if (!extra_ignorable_.empty()) used_[decl_index_.find(mc_prefix_)] = true;
  }

  void write_name(std::string_view prefix, std::string_view local) {
    if (!prefix.empty()) {
      out_ += prefix;
      out_ += ':';
    }
    out_ += local;
  }

  void write_decl(std::string_view prefix, std::string_view uri) {
    out_ += prefix.empty() ? " xmlns" : " xmlns:";
    out_ += prefix;
    out_ += "=\"";
    append_attr_escaped(out_, std::string(uri).c_str());
    out_ += '"';
  }

  // Declarations are written sorted by prefix (the default namespace
  // first), as ElementTree writes them, whatever order the tree holds.
  void write_decls(bool whole_tree) {
    std::vector<Decl> out;
    if (!default_ns_.empty() && (whole_tree || uses_default_ns_)) out.push_back({{}, default_ns_});
    for (std::size_t i = 0; i < decls_.size(); ++i) {
      const Decl& d = decls_[i];
      if (!default_ns_.empty()) {
        if (d.prefix.empty()) {
          if (d.uri == default_ns_) continue;  // already listed
          if (whole_tree || uses_moved_) out.push_back({moved_default_, d.uri});
          continue;
        }
        if (d.prefix == elem_default_prefix_ && !used_[i]) continue;
      }
      if (whole_tree && is_inner(d.prefix)) continue;  // declared where used
      if (whole_tree || used_[i]) out.push_back(d);
    }
    std::sort(out.begin(), out.end(),
              [](const Decl& a, const Decl& b) { return a.prefix < b.prefix; });
    for (const Decl& d : out) write_decl(d.prefix, d.uri);
  }

  // Writes the start tag; returns whether the element has content (else it
  // was closed in the short form).
  bool start(pugi::xml_node el, bool is_top) {
    const SplitName n = split_name(el.name());
    if (check_names_) check_prefix(n.prefix, PrefixUse::element, el);
    out_ += '<';
    write_name(elem_prefix(n.prefix), n.local);
    if (is_top) write_decls(el == doc_el_);
    if (!is_top) declare_inner(el, n.prefix);
    bool ignorable_written = !is_top || extra_ignorable_.empty();
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      if (is_decl(a)) continue;
      if (check_names_) check_prefix(split_name(a.name()).prefix, PrefixUse::attribute, el);
      out_ += ' ';
      out_ += a.name();
      out_ += "=\"";
      append_attr_escaped(out_, a.value());
      if (!ignorable_written && name_is(a.name(), mc_prefix_, "Ignorable")) {
        if (*a.value() != '\0') out_ += ' ';
        append_attr_escaped(out_, extra_ignorable_.c_str());
        ignorable_written = true;
      }
      out_ += '"';
    }
    if (!ignorable_written) {
      out_ += ' ';
      write_name(mc_prefix_, "Ignorable");
      out_ += "=\"";
      append_attr_escaped(out_, extra_ignorable_.c_str());
      out_ += '"';
    }
    // An element whose only children are empty text nodes came as <a></a>
    // and is written so.
    if (!el.first_child()) {
      out_ += "/>";
      if (!is_top) close_inner();
      return false;
    }
    out_ += '>';
    return true;
  }

  void end(pugi::xml_node el) {
    const SplitName n = split_name(el.name());
    out_ += "</";
    write_name(elem_prefix(n.prefix), n.local);
    out_ += '>';
    if (el != top_) close_inner();
  }
};

}  // namespace

std::string write_xml(pugi::xml_node element, std::string_view default_ns) {
  return Writer(element, default_ns).run();
}

std::vector<std::string> write_xml_in_pieces(pugi::xml_node element, std::string_view default_ns,
                                             std::string head) {
  return Writer(element, default_ns).run_in_pieces(std::move(head));
}

}  // namespace dvn::docxutils::xml_detail
