#include "dvn/core/docxutils/xml.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "dvn/base/utf8.hpp"

namespace dvn::docxutils {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view XMLNS_NS = "http://www.w3.org/2000/xmlns/";
constexpr std::string_view BOM = "\xEF\xBB\xBF";

// --- small helpers ---------------------------------------------------------

[[noreturn]] void fail(std::string_view what, std::string_view msg, std::size_t offset = npos) {
  std::string m(what);
  m += ": ";
  m += msg;
  if (offset != npos) {
    m += " at byte ";
    m += std::to_string(offset);
  }
  throw XmlError(m);
}

// A name or value quoted in a message, cut short so that hostile input
// cannot blow up the message.
std::string shown(std::string_view s) {
  constexpr std::size_t kMax = 60;
  if (dvn::base::cp_length(s) <= kMax) return std::string(s);
  return std::string(dvn::base::cp_prefix(s, kMax)) + "...";
}

std::string hex_cp(std::uint32_t cp) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[cp & 0xF]);
    cp >>= 4;
  } while (cp != 0);
  while (out.size() < 4) out.insert(out.begin(), '0');
  return "U+" + out;
}

bool is_xml_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_xml_char(std::uint32_t c) noexcept {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool is_name_start(char32_t c) noexcept {
  return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
         (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}

bool is_name_char(char32_t c) noexcept {
  return is_name_start(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Whether `s` begins with a character that may start a name: the local
// part of a qualified name and a declared prefix must (a "3x" after the
// colon of "w:3x" could not stand alone).
bool starts_name(std::string_view s) noexcept {
  if (s.empty()) return false;
  std::size_t pos = 0;
  return is_name_start(dvn::base::decode_utf8(s, pos));
}

struct SplitName {
  std::string_view prefix;
  std::string_view local;
};

SplitName split_name(std::string_view name) noexcept {
  const std::size_t colon = name.find(':');
  if (colon == npos) return {{}, name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

bool is_text_node(pugi::xml_node n) noexcept {
  return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// Whether the attribute name is a namespace declaration; `prefix` receives
// the declared prefix (empty for the default namespace).
bool decl_prefix(const char* name, std::string_view& prefix) noexcept {
  if (name[0] != 'x' || std::strncmp(name, "xmlns", 5) != 0) return false;
  if (name[5] == '\0') {
    prefix = {};
    return true;
  }
  if (name[5] != ':') return false;
  prefix = std::string_view(name + 6);
  return true;
}

bool is_decl(pugi::xml_attribute a) noexcept {
  std::string_view p;
  return decl_prefix(a.name(), p);
}

// name == prefix ":" local (or local alone for an empty prefix), without
// allocating.
bool name_is(const char* name, std::string_view prefix, std::string_view local) noexcept {
  // Byte loops: the names are short, and a loop stops at the terminating
  // NUL of `name` without reading past it.
  std::size_t i = 0;
  if (!prefix.empty()) {
    for (const char c : prefix) {
      if (name[i] != c) return false;
      ++i;
    }
    if (name[i] != ':') return false;
    ++i;
  }
  for (const char c : local) {
    if (name[i] != c) return false;
    ++i;
  }
  return name[i] == '\0';
}

std::string make_name(std::string_view prefix, std::string_view local) {
  std::string s;
  s.reserve(prefix.size() + 1 + local.size());
  if (!prefix.empty()) {
    s += prefix;
    s += ':';
  }
  s += local;
  return s;
}

struct SvHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};

// Index of prefixes (or other short names) in insertion order; lookups do
// not allocate, and a run of equal keys is answered from the last hit.
class NameIndex {
 public:
  std::size_t find(std::string_view key) const {
    if (last_ < keys_.size() && keys_[last_] == key) return last_;
    const auto it = map_.find(key);
    if (it == map_.end()) return npos;
    last_ = it->second;
    return last_;
  }
  // Adds `key` when new; returns its index.
  std::size_t add(std::string_view key) {
    const std::size_t i = find(key);
    if (i != npos) return i;
    const auto it = map_.emplace(std::string(key), keys_.size()).first;
    keys_.push_back(it->first);
    return keys_.size() - 1;
  }
  std::size_t size() const noexcept { return keys_.size(); }
  std::string_view key(std::size_t i) const noexcept { return keys_[i]; }

 private:
  std::unordered_map<std::string, std::size_t, SvHash, std::equal_to<>> map_;
  std::vector<std::string_view> keys_;  // views of the map's keys (stable)
  mutable std::size_t last_ = npos;
};

bool is_reserved_prefix(std::string_view p) noexcept {
  return p == "w" || p == "wp" || p == "a" || p == "pic" || p == "xml" || p == "xmlns";
}

// The markup-compatibility attributes whose values name prefixes: a list of
// prefixes, or a list of qualified names ("w14:foo", "w14:*").
enum class McKind { none, prefixes, qnames };

McKind mc_kind_of(std::string_view local) noexcept {
  if (local == "Ignorable" || local == "MustUnderstand") return McKind::prefixes;
  if (local == "ProcessContent" || local == "PreserveElements" || local == "PreserveAttributes") {
    return McKind::qnames;
  }
  return McKind::none;
}

// Calls `f(prefix)` for every prefix that the value names.
template <class F>
void for_each_mc_prefix(std::string_view value, McKind kind, F&& f) {
  std::size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && is_xml_space(value[i])) ++i;
    std::size_t j = i;
    while (j < value.size() && !is_xml_space(value[j])) ++j;
    if (j > i) {
      std::string_view tok = value.substr(i, j - i);
      if (kind == McKind::qnames) {
        const std::size_t colon = tok.find(':');
        if (colon != npos) f(tok.substr(0, colon));
      } else {
        f(tok);
      }
    }
    i = j;
  }
}

// Rewrites the prefixes of a markup-compatibility value; `map(prefix)`
// returns the new prefix or nullopt to keep it. Returns nullopt when
// nothing changed.
template <class F>
std::optional<std::string> rewrite_mc(std::string_view value, McKind kind, F&& map) {
  std::optional<std::string> out;
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && is_xml_space(value[i])) ++i;
    std::size_t j = i;
    while (j < value.size() && !is_xml_space(value[j])) ++j;
    if (j > i) {
      std::string_view tok = value.substr(i, j - i);
      std::size_t plen = tok.size();
      if (kind == McKind::qnames) plen = tok.find(':');
      if (plen != npos) {
        std::optional<std::string_view> repl = map(tok.substr(0, plen));
        if (repl && *repl != tok.substr(0, plen)) {
          if (!out) out.emplace();
          out->append(value.substr(copied, i - copied));
          out->append(*repl);
          copied = i + plen;
        }
      }
    }
    i = j;
  }
  if (out) out->append(value.substr(copied));
  return out;
}

// --- declarations on the document element ----------------------------------

pugi::xml_node doc_element_of(pugi::xml_node node) noexcept {
  if (!node) return {};
  pugi::xml_node c = node.root().first_child();
  while (c && c.type() != pugi::node_element) c = c.next_sibling();
  return c;
}

std::optional<std::string_view> uri_of_prefix(pugi::xml_node doc_el,
                                              std::string_view prefix) noexcept {
  if (prefix == "xml") return XML_NS;
  for (pugi::xml_attribute a = doc_el.first_attribute(); a; a = a.next_attribute()) {
    std::string_view p;
    if (decl_prefix(a.name(), p) && p == prefix) return std::string_view(a.value());
  }
  return std::nullopt;
}

std::optional<std::string_view> prefix_of_uri(pugi::xml_node doc_el,
                                              std::string_view uri) noexcept {
  if (uri == XML_NS) return std::string_view("xml");
  for (pugi::xml_attribute a = doc_el.first_attribute(); a; a = a.next_attribute()) {
    std::string_view p;
    if (decl_prefix(a.name(), p) && uri == a.value()) return p;
  }
  return std::nullopt;
}

bool prefix_taken(pugi::xml_node doc_el, std::string_view prefix) noexcept {
  return is_reserved_prefix(prefix) || uri_of_prefix(doc_el, prefix).has_value();
}

// The first prefix "ns0", "ns1", ... that `taken` does not hold.
template <class Taken>
std::string fresh_prefix(Taken&& taken) {
  for (std::size_t k = 0;; ++k) {
    std::string p = "ns" + std::to_string(k);
    if (!taken(std::string_view(p))) return p;
  }
}

// Adds the declaration xmlns:prefix="uri" (or xmlns="uri") after the last
// declaration of the document element.
void add_decl(pugi::xml_node doc_el, std::string_view prefix, std::string_view uri) {
  pugi::xml_attribute last;
  for (pugi::xml_attribute a = doc_el.first_attribute(); a; a = a.next_attribute()) {
    if (is_decl(a)) last = a;
  }
  const std::string name = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
  pugi::xml_attribute added = last ? doc_el.insert_attribute_after(name.c_str(), last)
                                   : doc_el.prepend_attribute(name.c_str());
  added.set_value(uri.data(), uri.size());
}

pugi::xml_node require_doc_element(pugi::xml_node node) {
  pugi::xml_node doc_el = doc_element_of(node);
  if (!doc_el) throw XmlError("XML: the node belongs to no tree with a document element");
  return doc_el;
}

// Moves the tree's default namespace to a prefix, renaming every unprefixed
// element. Needed when an element in no namespace or an attribute in the
// default namespace is added.
void demote_default(pugi::xml_node doc_el) {
  pugi::xml_attribute def;
  for (pugi::xml_attribute a = doc_el.first_attribute(); a; a = a.next_attribute()) {
    if (std::strcmp(a.name(), "xmlns") == 0) def = a;
  }
  if (!def) return;
  const std::string uri = def.value();
  std::string prefix(fixed_prefix(uri));
  if (prefix.empty() || prefix == "xml" || uri_of_prefix(doc_el, prefix)) {
    prefix = fresh_prefix([&](std::string_view p) { return prefix_taken(doc_el, p); });
  }
  def.set_name(("xmlns:" + prefix).c_str());
  const auto rename = [&](pugi::xml_node el) {
    if (std::strchr(el.name(), ':') == nullptr) el.set_name(make_name(prefix, el.name()).c_str());
  };
  rename(doc_el);
  walk_elements(doc_el, [&](pugi::xml_node el) {
    rename(el);
    return true;
  });
}

// The prefix under which elements of `uri` are written in the tree of
// `doc_el`, declaring it when new. `for_attribute`: the prefix must not be
// empty (attributes never take the default namespace).
std::string ensure_prefix(pugi::xml_node doc_el, std::string_view uri, bool for_attribute,
                          std::string_view wanted = {}) {
  if (uri.empty()) {
    if (!for_attribute) demote_default(doc_el);
    return {};
  }
  if (uri == XML_NS) return "xml";
  std::optional<std::string_view> p = prefix_of_uri(doc_el, uri);
  if (p && (!p->empty() || !for_attribute)) {
    // Attributes in the default namespace need a prefix: a prefixed
    // declaration of the same namespace may stand beside the default one.
    return std::string(*p);
  }
  if (p && p->empty()) {
    // Attribute in the default namespace: move the default to a prefix.
    demote_default(doc_el);
    return std::string(*prefix_of_uri(doc_el, uri));
  }
  std::string prefix(fixed_prefix(uri));
  if (prefix.empty()) {
    if (!wanted.empty() && !prefix_taken(doc_el, wanted)) {
      prefix = std::string(wanted);
    } else {
      prefix = fresh_prefix([&](std::string_view c) { return prefix_taken(doc_el, c); });
    }
  }
  add_decl(doc_el, prefix, uri);
  return prefix;
}

// --- matching by expanded name ---------------------------------------------

struct Matcher {
  bool ok = false;
  std::string_view prefix;
  std::string_view local;
  bool matches(const char* name) const noexcept { return ok && name_is(name, prefix, local); }
};

Matcher element_matcher(pugi::xml_node any, QName q) noexcept {
  std::string_view fp = fixed_prefix(q.ns);
  if (!fp.empty()) return {true, fp, q.local};
  pugi::xml_node doc_el = doc_element_of(any);
  if (q.ns.empty()) {
    if (uri_of_prefix(doc_el, {})) return {};
    return {true, {}, q.local};
  }
  std::optional<std::string_view> p = prefix_of_uri(doc_el, q.ns);
  if (!p) return {};
  return {true, *p, q.local};
}

Matcher attr_matcher(pugi::xml_node node, QName q) noexcept {
  if (q.ns.empty()) {
    if (q.local == "xmlns") return {};
    return {true, {}, q.local};
  }
  std::string_view fp = fixed_prefix(q.ns);
  if (!fp.empty()) return {true, fp, q.local};
  std::optional<std::string_view> p = prefix_of_uri(doc_element_of(node), q.ns);
  if (!p || p->empty()) return {};
  return {true, *p, q.local};
}

pugi::xml_attribute find_attr(pugi::xml_node node, const Matcher& m) noexcept {
  if (!m.ok) return {};
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    if (m.matches(a.name())) return a;
  }
  return {};
}

// --- raw-text checks before the parse --------------------------------------

// A well-formedness scan of the raw text for what pugixml does not check:
// characters and references that XML does not allow, undefined entities,
// DTDs, the top-level structure, and the nesting of tags (so that error
// messages can name the offending tag). Comments, CDATA sections and
// processing instructions are skipped as units, so an "&" in them is literal.
class Prescan {
 public:
  Prescan(std::string_view s, std::size_t base, std::string_view what)
      : s_(s), base_(base), what_(what) {}

  // True when a comment, processing instruction or CDATA section stands
  // inside the document element (its text then comes in several nodes).
  bool markup_in_content = false;

  void run() {
    check_chars();
    std::size_t pos = 0;
    if (s_.substr(0, 5) == "<?xml" && s_.size() > 5 && (is_xml_space(s_[5]) || s_[5] == '?')) {
      const std::size_t end = s_.find("?>", 5);
      if (end == npos) err("unterminated XML declaration", 0);
      pos = end + 2;
    }
    while (pos < s_.size()) {
      if (s_[pos] != '<') {
        pos = text(pos);
        continue;
      }
      const char c = pos + 1 < s_.size() ? s_[pos + 1] : '\0';
      if (c == '/') {
        pos = end_tag(pos);
      } else if (c == '?') {
        pos = pi(pos);
      } else if (c != '!') {
        pos = start_tag(pos);
      } else if (starts(pos, "<!--")) {
        pos = comment(pos);
      } else if (starts(pos, "<![CDATA[")) {
        if (open_.empty()) err("CDATA section outside the document element", pos);
        markup_in_content = true;
        const std::size_t end = s_.find("]]>", pos + 9);
        if (end == npos) err("unterminated CDATA section", pos);
        pos = end + 3;
      } else if (starts(pos, "<!DOCTYPE")) {
        err("a document type declaration (DOCTYPE) is not allowed", pos);
      } else {
        err("markup declarations are not allowed", pos);
      }
    }
    if (!open_.empty()) {
      err("unexpected end of the document: element <" + shown(open_.back()) + "> is not closed",
          s_.size());
    }
    if (top_ == 0) err("no document element", s_.size());
  }

 private:
  std::string_view s_;
  std::size_t base_;
  std::string_view what_;
  std::vector<std::string_view> open_;
  std::size_t top_ = 0;

  [[noreturn]] void err(std::string_view msg, std::size_t pos) const {
    fail(what_, msg, base_ + pos);
  }

  bool starts(std::size_t pos, std::string_view lit) const noexcept {
    return s_.compare(pos, lit.size(), lit) == 0;
  }

  void check_chars() const {
    const auto* p = reinterpret_cast<const unsigned char*>(s_.data());
    const std::size_t n = s_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char c = p[i];
      if (c < 0x20) {
        if (c != '\t' && c != '\n' && c != '\r') {
          err("character " + hex_cp(c) + " is not allowed in XML", i);
        }
      } else if (c == 0xEF && i + 2 < n && p[i + 1] == 0xBF &&
                 (p[i + 2] == 0xBE || p[i + 2] == 0xBF)) {
        err("character " + hex_cp(p[i + 2] == 0xBE ? 0xFFFE : 0xFFFF) + " is not allowed in XML",
            i);
      }
    }
  }

  // End of the XML name that starts at `pos` (pos itself when there is none).
  std::size_t name_end(std::size_t pos) const noexcept {
    std::size_t i = pos;
    bool first = true;
    while (i < s_.size()) {
      const unsigned char b = static_cast<unsigned char>(s_[i]);
      if (b < 0x80) {
        // ASCII: letters, '_' and ':' start a name; digits, '-' and '.'
        // may follow.
        const bool start = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == ':';
        if (!(start || (!first && ((b >= '0' && b <= '9') || b == '-' || b == '.')))) break;
        ++i;
      } else {
        std::size_t next = i;
        const char32_t c = dvn::base::decode_utf8(s_, next);
        if (!(first ? is_name_start(c) : is_name_char(c))) break;
        i = next;
      }
      first = false;
    }
    return i;
  }

  std::size_t skip_space(std::size_t i) const noexcept {
    while (i < s_.size() && is_xml_space(s_[i])) ++i;
    return i;
  }

  // Checks the reference that starts with the "&" at `at`; returns the
  // position after its ";".
  std::size_t reference(std::size_t at) const {
    std::size_t i = at + 1;
    if (i < s_.size() && s_[i] == '#') {
      ++i;
      const bool hex = i < s_.size() && s_[i] == 'x';
      if (hex) ++i;
      std::uint32_t v = 0;
      std::size_t digits = 0;
      while (i < s_.size()) {
        const char c = s_[i];
        std::uint32_t d;
        if (c >= '0' && c <= '9') {
          d = static_cast<std::uint32_t>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
          d = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
          d = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
          break;
        }
        v = v * (hex ? 16 : 10) + d;
        if (v > 0x10FFFF) v = 0x110000;  // saturate: stays invalid
        ++digits;
        ++i;
      }
      if (digits == 0 || i >= s_.size() || s_[i] != ';') err("malformed character reference", at);
      if (!is_xml_char(v)) {
        err(v > 0x10FFFF ? std::string("character reference out of range")
                         : "character reference to " + hex_cp(v) + ", which XML does not allow",
            at);
      }
      return i + 1;
    }
    const std::size_t end = name_end(i);
    if (end == i || end >= s_.size() || s_[end] != ';') {
      err("malformed reference (a literal '&' must be written \"&amp;\")", at);
    }
    const std::string_view name = s_.substr(i, end - i);
    if (name != "lt" && name != "gt" && name != "amp" && name != "quot" && name != "apos") {
      err("undefined entity '&" + shown(name) + ";'", at);
    }
    return end + 1;
  }

  std::size_t text(std::size_t pos) const {
    std::size_t end = s_.find('<', pos);
    if (end == npos) end = s_.size();
    if (open_.empty()) {
      for (std::size_t i = pos; i < end; ++i) {
        if (!is_xml_space(s_[i])) err("text outside the document element", i);
      }
      return end;
    }
    for (std::size_t i = pos; i < end; ++i) {
      const char c = s_[i];
      if (c == '&') {
        i = reference(i) - 1;
      } else if (c == ']' && starts(i, "]]>")) {
        err("\"]]>\" is not allowed in text", i);
      }
    }
    return end;
  }

  std::size_t comment(std::size_t pos) {
    if (!open_.empty()) markup_in_content = true;
    const std::size_t dd = s_.find("--", pos + 4);
    if (dd == npos) err("unterminated comment", pos);
    if (dd + 2 >= s_.size() || s_[dd + 2] != '>') err("\"--\" is not allowed inside a comment", dd);
    return dd + 3;
  }

  std::size_t pi(std::size_t pos) {
    if (!open_.empty()) markup_in_content = true;
    const std::size_t ne = name_end(pos + 2);
    if (ne == pos + 2) err("expected a processing-instruction target", pos + 2);
    if (s_.substr(pos + 2, ne - pos - 2) == "xml") {
      err("an XML declaration is allowed only at the start of the document", pos);
    }
    if (starts(ne, "?>")) return ne + 2;
    if (ne >= s_.size() || !is_xml_space(s_[ne])) err("malformed processing instruction", pos);
    const std::size_t end = s_.find("?>", ne);
    if (end == npos) err("unterminated processing instruction", pos);
    return end + 2;
  }

  std::size_t start_tag(std::size_t pos) {
    std::size_t i = pos + 1;
    const std::size_t ne = name_end(i);
    if (ne == i) err("expected an element name after '<'", i);
    const std::string_view name = s_.substr(i, ne - i);
    i = ne;
    bool empty = false;
    for (;;) {
      const std::size_t before = i;
      i = skip_space(i);
      if (i >= s_.size()) err("unexpected end of the document inside a start tag", pos);
      if (s_[i] == '>') {
        ++i;
        break;
      }
      if (s_[i] == '/') {
        if (!starts(i, "/>")) err("expected '>' after '/'", i);
        i += 2;
        empty = true;
        break;
      }
      if (i == before) err("expected white space before an attribute", i);
      const std::size_t ae = name_end(i);
      if (ae == i) err("expected an attribute name", i);
      i = skip_space(ae);
      if (i >= s_.size() || s_[i] != '=') err("expected '=' after an attribute name", i);
      i = skip_space(i + 1);
      if (i >= s_.size() || (s_[i] != '"' && s_[i] != '\'')) {
        err("expected a quoted attribute value", i);
      }
      const std::size_t ve = s_.find(s_[i], i + 1);
      if (ve == npos) err("unterminated attribute value", i);
      for (std::size_t k = i + 1; k < ve; ++k) {
        if (s_[k] == '<') err("'<' is not allowed in an attribute value", k);
        if (s_[k] == '&') k = reference(k) - 1;
      }
      i = ve + 1;
    }
    if (open_.empty() && ++top_ > 1) err("more than one top-level element", pos);
    if (!empty) open_.push_back(name);
    return i;
  }

  std::size_t end_tag(std::size_t pos) {
    const std::size_t ne = name_end(pos + 2);
    if (ne == pos + 2) err("expected an element name after '</'", pos + 2);
    const std::string_view name = s_.substr(pos + 2, ne - pos - 2);
    const std::size_t i = skip_space(ne);
    if (i >= s_.size() || s_[i] != '>') err("expected '>' to end the end tag", i);
    if (open_.empty()) err("end tag </" + shown(name) + "> without a start tag", pos);
    if (open_.back() != name) {
      err("end tag </" + shown(name) + "> does not match the start tag <" + shown(open_.back()) +
              ">",
          pos);
    }
    open_.pop_back();
    return i + 1;
  }
};

// --- canonical form ---------------------------------------------------------

constexpr std::int32_t kNoNs = -1;     // no namespace
constexpr std::int32_t kUnbound = -2;  // prefix without declaration
constexpr std::int32_t kXmlNs = -3;    // the reserved xml namespace
constexpr std::int32_t kDecl = -4;     // marks declarations in the duplicate check

// All declarations of a part sit on its document element, and names are
// looked up there; real parts declare a few dozen namespaces. The cap keeps
// those lookups cheap on hostile input.
constexpr std::size_t kMaxNamespaces = 1024;

// Resolves prefixes to namespaces while the tree is walked, then renames
// every name to the prefixes chosen for the whole part.
class Canonicaliser {
 public:
  Canonicaliser(pugi::xml_node root, std::string_view what, std::size_t base, bool merge_text)
      : root_(root), what_(what), base_(base), merge_text_(merge_text) {}

  void run() {
    walk(true);
    choose_prefixes();
    walk(false);
    finish();
  }

 private:
  struct NsInfo {
    std::string_view uri;
    std::vector<std::string_view> prefixes;  // as declared, in order
    bool needs_prefix = false;               // used by an attribute or an mc value
    std::string out;                         // the chosen prefix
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
  std::vector<std::size_t> marks_;
  bool no_ns_element_ = false;
  std::vector<std::pair<std::int32_t, std::string_view>> seen_;  // scratch
  std::vector<pugi::xml_node> decl_owners_;                      // elements that carry declarations

  [[noreturn]] void err(pugi::xml_node el, std::string_view msg) const {
    const std::ptrdiff_t off = el.offset_debug();
    fail(what_, msg, off >= 0 ? base_ + static_cast<std::size_t>(off) : npos);
  }

  std::int32_t ns_id(pugi::xml_node el, std::string_view uri) {
    auto [it, added] = ns_ids_.try_emplace(uri, static_cast<std::int32_t>(ns_.size()));
    if (added) {
      if (ns_.size() >= kMaxNamespaces) {
        err(el, "more than " + std::to_string(kMaxNamespaces) + " namespaces in one part");
      }
      ns_.push_back(NsInfo{uri, {}, false, {}});
    }
    return it->second;
  }

  void bind(std::string_view prefix, std::int32_t ns) {
    auto [it, added] = current_.try_emplace(prefix, -1);
    bindings_.push_back(Binding{prefix, ns, it->second});
    it->second = static_cast<std::int32_t>(bindings_.size() - 1);
  }

  std::int32_t lookup(std::string_view prefix) const {
    if (prefix == "xml") return kXmlNs;
    auto it = current_.find(prefix);
    if (it != current_.end() && it->second >= 0) return bindings_[it->second].ns;
    return prefix.empty() ? kNoNs : kUnbound;
  }

  void enter(pugi::xml_node el, bool first) {
    marks_.push_back(bindings_.size());
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      std::string_view prefix;
      if (!decl_prefix(a.name(), prefix)) continue;
      const std::string_view uri = a.value();
      if (!first) {
        if (decl_owners_.empty() || decl_owners_.back() != el) decl_owners_.push_back(el);
        if (prefix != "xml") bind(prefix, uri.empty() ? kNoNs : ns_ids_.at(uri));
        continue;
      }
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
      bind(prefix, id);
    }
  }

  void leave() {
    const std::size_t mark = marks_.back();
    marks_.pop_back();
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
      if (aid >= 0) ns_[aid].needs_prefix = true;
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

// --- serialisation ----------------------------------------------------------

void append_text_escaped(std::string& out, const char* s) {
  for (;;) {
    const char* run = s;
    while (*s && *s != '&' && *s != '<' && *s != '>' && *s != '\r') ++s;
    out.append(run, static_cast<std::size_t>(s - run));
    switch (*s) {
      case '\0':
        return;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '\r':
        // A parser turns a literal carriage return into a line feed; the
        // reference keeps it.
        out += "&#13;";
        break;
      default:
        out += "&gt;";
        break;
    }
    ++s;
  }
}

void append_attr_escaped(std::string& out, const char* s) {
  for (;;) {
    const char* run = s;
    while (*s && *s != '&' && *s != '<' && *s != '>' && *s != '"' && *s != '\n' && *s != '\r' &&
           *s != '\t') {
      ++s;
    }
    out.append(run, static_cast<std::size_t>(s - run));
    switch (*s) {
      case '\0':
        return;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += "&#09;";
        break;
    }
    ++s;
  }
}

bool has_content(pugi::xml_node el) noexcept {
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) return true;
    if (is_text_node(c) && *c.value() != '\0') return true;
  }
  return false;
}

McKind mc_kind(pugi::xml_node el, pugi::xml_attribute a, std::string_view mc_prefix) noexcept {
  const SplitName s = split_name(a.name());
  if (!mc_prefix.empty() && s.prefix == mc_prefix) return mc_kind_of(s.local);
  if (s.prefix.empty() && s.local == "Requires" && !mc_prefix.empty() &&
      name_is(el.name(), mc_prefix, "Choice")) {
    return McKind::prefixes;
  }
  return McKind::none;
}

// Calls `use(prefix, on_element)` for every prefix that `top` and its
// descendants name: in element names (`on_element` true), in attribute
// names and in the prefix lists of markup-compatibility values (false).
template <class Use>
void for_each_named_prefix(pugi::xml_node top, std::string_view mc_prefix, Use&& use) {
  const auto visit = [&](pugi::xml_node el) {
    use(split_name(el.name()).prefix, true);
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      if (is_decl(a)) continue;
      const SplitName s = split_name(a.name());
      if (!s.prefix.empty()) use(s.prefix, false);
      const McKind kind = mc_kind(el, a, mc_prefix);
      if (kind != McKind::none) {
        for_each_mc_prefix(a.value(), kind, [&](std::string_view p) { use(p, false); });
      }
    }
    return true;
  };
  visit(top);
  walk_elements(top, visit);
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
    collect();
    out_.reserve(4096);
    if (!start(top_, true)) return std::move(out_);
    pugi::xml_node node = top_.first_child();
    for (;;) {
      if (node.type() == pugi::node_element) {
        if (start(node, false)) {
          node = node.first_child();
          continue;
        }
      } else if (is_text_node(node)) {
        append_text_escaped(out_, node.value());
      }
      while (!node.next_sibling()) {
        node = node.parent();
        end(node);
        if (node == top_) return std::move(out_);
      }
      node = node.next_sibling();
    }
  }

 private:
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
  std::string out_;

  // The output prefix of an element's source prefix.
  std::string_view elem_prefix(std::string_view p) const noexcept {
    if (default_ns_.empty()) return p;
    if (p.empty()) return moved_default_;  // empty when the default stays
    if (p == elem_default_prefix_) return {};
    return p;
  }

  void mark(std::string_view prefix, bool for_element) {
    if (for_element && !default_ns_.empty()) {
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
    if (i != npos) used_[i] = true;
  }

  // Which declarations the subtree needs.
  void collect() {
    used_.assign(decls_.size(), false);
    for_each_named_prefix(top_, mc_prefix_, [&](std::string_view prefix, bool on_element) {
      mark(prefix, on_element);
    });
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
    out_ += '<';
    write_name(elem_prefix(n.prefix), n.local);
    if (is_top) write_decls(el == doc_el_);
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      if (is_decl(a)) continue;
      out_ += ' ';
      out_ += a.name();
      out_ += "=\"";
      append_attr_escaped(out_, a.value());
      out_ += '"';
    }
    if (!has_content(el)) {
      out_ += "/>";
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
  }
};

// --- import -----------------------------------------------------------------

class Importer {
 public:
  Importer(pugi::xml_node parent, pugi::xml_node element)
      : parent_(parent), src_(element), src_doc_(doc_element_of(element)) {
    dst_doc_ = require_doc_element(parent);
    if (std::optional<std::string_view> mc = prefix_of_uri(src_doc_, MC_NS)) mc_prefix_ = *mc;
  }

  pugi::xml_node run() {
    plan();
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

 private:
  struct Use {
    bool attr = false;        // used by an attribute or an mc value
    bool mapped = false;      // the source declares the prefix
    std::string elem;         // target prefix for elements
    std::string attr_prefix;  // target prefix for attributes
  };

  pugi::xml_node parent_;
  pugi::xml_node src_;
  pugi::xml_node src_doc_;
  pugi::xml_node dst_doc_;
  std::string_view mc_prefix_;
  NameIndex index_;  // source prefix -> index in uses_
  std::vector<Use> uses_;

  void use(std::string_view prefix, bool attr) {
    const std::size_t i = index_.add(prefix);
    if (i == uses_.size()) uses_.emplace_back();
    uses_[i].attr = uses_[i].attr || attr;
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
    for_each_named_prefix(src_, mc_prefix_, [&](std::string_view prefix, bool on_element) {
      use(prefix, !on_element);
    });
    for (std::size_t i = 0; i < uses_.size(); ++i) {
      const std::string_view prefix = index_.key(i);
      if (const std::optional<std::string> uri = source_uri(prefix)) {
        ensure_prefix(dst_doc_, *uri, uses_[i].attr, prefix);
      }
    }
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

bool is_ancestor_or_self(pugi::xml_node ancestor, pugi::xml_node node) noexcept {
  for (; node; node = node.parent()) {
    if (node == ancestor) return true;
  }
  return false;
}

}  // namespace

// --- public functions -------------------------------------------------------

std::string_view fixed_prefix(std::string_view ns) noexcept {
  if (ns == W) return "w";
  if (ns == WP) return "wp";
  if (ns == A) return "a";
  if (ns == PIC) return "pic";
  if (ns == XML_NS) return "xml";
  return {};
}

void reg_ns() noexcept {}

XmlDocument::XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

pugi::xml_node XmlDocument::root() const { return doc_.document_element(); }

pugi::xml_node XmlDocument::create_root(QName name) {
  doc_.reset();
  std::string prefix;
  if (!name.ns.empty()) {
    prefix = std::string(fixed_prefix(name.ns));
    if (prefix.empty()) prefix = "ns0";
  }
  pugi::xml_node el = doc_.append_child(make_name(prefix, name.local).c_str());
  if (!name.ns.empty() && prefix != "xml") {
    el.append_attribute(("xmlns:" + prefix).c_str()).set_value(name.ns.data(), name.ns.size());
  }
  return el;
}

XmlDocument parse_xml(std::string_view text, std::string_view what) {
  std::size_t base = 0;
  if (text.substr(0, BOM.size()) == BOM) {
    text.remove_prefix(BOM.size());
    base = BOM.size();
  }
  if (const std::size_t bad = dvn::base::first_invalid_utf8(text); bad != npos) {
    fail(what, "invalid UTF-8", base + bad);
  }
  Prescan scan(text, base, what);
  scan.run();

  XmlDocument out;
  pugi::xml_document& doc = out.pugi();
  constexpr unsigned kFlags = pugi::parse_default | pugi::parse_ws_pcdata |
                              pugi::parse_wconv_attribute | pugi::parse_eol | pugi::parse_doctype;
  const pugi::xml_parse_result res =
      doc.load_buffer(text.data(), text.size(), kFlags, pugi::encoding_utf8);
  if (!res) fail(what, res.description(), base + static_cast<std::size_t>(res.offset));
  std::size_t elements = 0;
  for (pugi::xml_node c = doc.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (c.type() == pugi::node_doctype)
      fail(what, "a document type declaration (DOCTYPE) is not allowed");
    if (c.type() == pugi::node_element) {
      ++elements;
    } else {
      doc.remove_child(c);
    }
    c = next;
  }
  if (elements != 1)
    fail(what, elements == 0 ? "no document element" : "more than one top-level element");
  Canonicaliser(doc.document_element(), what, base, scan.markup_in_content).run();
  return out;
}

std::string_view local_name(pugi::xml_node node) noexcept { return split_name(node.name()).local; }

std::string_view namespace_uri(pugi::xml_node node) noexcept {
  if (node.type() != pugi::node_element) return {};
  const std::string_view prefix = split_name(node.name()).prefix;
  if (prefix == "w") return W;
  if (prefix == "wp") return WP;
  if (prefix == "a") return A;
  if (prefix == "pic") return PIC;
  return uri_of_prefix(doc_element_of(node), prefix).value_or(std::string_view());
}

bool is(pugi::xml_node node, QName name) noexcept {
  return node.type() == pugi::node_element && element_matcher(node, name).matches(node.name());
}

std::optional<std::string> prefix_of(pugi::xml_node node, std::string_view ns) {
  std::optional<std::string_view> p = prefix_of_uri(doc_element_of(node), ns);
  if (!p) return std::nullopt;
  return std::string(*p);
}

std::string qualified(pugi::xml_node node, QName name) {
  return make_name(ensure_prefix(require_doc_element(node), name.ns, false), name.local);
}

pugi::xml_node child(pugi::xml_node parent, QName name) noexcept {
  const Matcher m = element_matcher(parent, name);
  if (!m.ok) return {};
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && m.matches(c.name())) return c;
  }
  return {};
}

std::vector<pugi::xml_node> children(pugi::xml_node parent, QName name) {
  std::vector<pugi::xml_node> out;
  const Matcher m = element_matcher(parent, name);
  if (!m.ok) return out;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && m.matches(c.name())) out.push_back(c);
  }
  return out;
}

std::vector<pugi::xml_node> element_children(pugi::xml_node parent) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) out.push_back(c);
  }
  return out;
}

std::vector<pugi::xml_node> descendants(pugi::xml_node node, QName name) {
  std::vector<pugi::xml_node> out;
  const Matcher m = element_matcher(node, name);
  if (!m.ok) return out;
  walk_elements(node, [&](pugi::xml_node el) {
    if (m.matches(el.name())) out.push_back(el);
    return true;
  });
  return out;
}

pugi::xml_node first_descendant(pugi::xml_node node, QName name) noexcept {
  const Matcher m = element_matcher(node, name);
  pugi::xml_node found;
  if (!m.ok) return found;
  walk_elements(node, [&](pugi::xml_node el) {
    if (!m.matches(el.name())) return true;
    found = el;
    return false;
  });
  return found;
}

std::optional<std::string_view> attr(pugi::xml_node node, QName name) noexcept {
  pugi::xml_attribute a = find_attr(node, attr_matcher(node, name));
  if (!a) return std::nullopt;
  return std::string_view(a.value());
}

void set_attr(pugi::xml_node node, QName name, std::string_view value) {
  if (node.type() != pugi::node_element) throw XmlError("XML: set_attr needs an element");
  pugi::xml_attribute a = find_attr(node, attr_matcher(node, name));
  if (!a) {
    if (name.ns.empty() && name.local == "xmlns") {
      throw XmlError("XML: namespace declarations are managed by the tree");
    }
    const std::string prefix = ensure_prefix(require_doc_element(node), name.ns, true);
    a = node.append_attribute(make_name(prefix, name.local).c_str());
  }
  a.set_value(value.data(), value.size());
}

void remove_attr(pugi::xml_node node, QName name) {
  pugi::xml_attribute a = find_attr(node, attr_matcher(node, name));
  if (a) node.remove_attribute(a);
}

std::vector<pugi::xml_attribute> attributes(pugi::xml_node node) {
  std::vector<pugi::xml_attribute> out;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    if (!is_decl(a)) out.push_back(a);
  }
  return out;
}

namespace {

void require_element(pugi::xml_node node, const char* fn) {
  if (node.type() != pugi::node_element) {
    throw XmlError(std::string("XML: ") + fn + " needs an element of a tree");
  }
}

}  // namespace

pugi::xml_node append_element(pugi::xml_node parent, QName name) {
  require_element(parent, "append_element");
  const std::string q = qualified(parent, name);
  return parent.append_child(q.c_str());
}

pugi::xml_node insert_element(pugi::xml_node parent, std::size_t index, QName name) {
  require_element(parent, "insert_element");
  const std::string q = qualified(parent, name);
  std::size_t i = 0;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element && !is_text_node(c)) continue;
    if (i++ == index) return parent.insert_child_before(q.c_str(), c);
  }
  return parent.append_child(q.c_str());
}

pugi::xml_node insert_element_after(pugi::xml_node sibling, QName name) {
  require_element(sibling.parent(), "insert_element_after");
  const std::string q = qualified(sibling, name);
  return sibling.parent().insert_child_after(q.c_str(), sibling);
}

pugi::xml_node import_element(pugi::xml_node parent, pugi::xml_node element) {
  require_element(parent, "import_element");
  require_element(element, "import_element");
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

std::string_view text_of(pugi::xml_node element) noexcept {
  pugi::xml_node c = element.first_child();
  if (is_text_node(c)) return c.value();
  return {};
}

std::string_view tail_of(pugi::xml_node element) noexcept {
  pugi::xml_node c = element.next_sibling();
  if (is_text_node(c)) return c.value();
  return {};
}

void set_text(pugi::xml_node element, std::string_view text) {
  require_element(element, "set_text");
  pugi::xml_node c = element.first_child();
  if (is_text_node(c)) {
    if (text.empty()) {
      element.remove_child(c);
    } else {
      c.set_value(text.data(), text.size());
    }
    return;
  }
  if (text.empty()) return;
  pugi::xml_node t = c ? element.insert_child_before(pugi::node_pcdata, c)
                       : element.append_child(pugi::node_pcdata);
  t.set_value(text.data(), text.size());
}

std::string serialize(pugi::xml_node element, std::string_view default_ns) {
  require_element(element, "serialize");
  return Writer(element, default_ns).run();
}

}  // namespace dvn::docxutils
