// Names and characters of XML, and the small helpers that every part of the
// XML layer shares: splitting and building qualified names, recognising
// namespace declarations, an index of short names, and error messages that
// quote input without letting it blow the message up.
//
// Internal to the XML layer (xml*.cpp, schema_order.cpp); the rest of the
// program includes xml.hpp only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils::xml_detail {

inline constexpr std::size_t npos = std::string_view::npos;
inline constexpr std::string_view XMLNS_NS = "http://www.w3.org/2000/xmlns/";

// --- messages ----------------------------------------------------------------

// Throws XmlError "<what>: <msg>[ at byte <offset>]".
[[noreturn]] void fail(std::string_view what, std::string_view msg, std::size_t offset = npos);

// A name or value quoted in a message, cut short so that hostile input
// cannot blow up the message.
std::string shown(std::string_view s);

// "U+XXXX" for a code point.
std::string hex_cp(std::uint32_t cp);

// --- characters ----------------------------------------------------------------

inline bool is_xml_space(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool is_xml_char(std::uint32_t c) noexcept {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

inline bool is_name_start(char32_t c) noexcept {
  return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
         (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}

inline bool is_name_char(char32_t c) noexcept {
  return is_name_start(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Whether `s` begins with a character that may start a name: the local
// part of a qualified name and a declared prefix must (a "3x" after the
// colon of "w:3x" could not stand alone).
inline bool starts_name(std::string_view s) noexcept {
  if (s.empty()) return false;
  std::size_t pos = 0;
  return is_name_start(dvn::base::decode_utf8(s, pos));
}

// --- qualified names and declarations --------------------------------------------

struct SplitName {
  std::string_view prefix;
  std::string_view local;
};

inline SplitName split_name(std::string_view name) noexcept {
  // A byte loop: prefixes are short ("w"), and the names many.
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':') return {name.substr(0, i), name.substr(i + 1)};
  }
  return {{}, name};
}

// Whether the attribute name is a namespace declaration; `prefix` receives
// the declared prefix (empty for the default namespace).
inline bool decl_prefix(const char* name, std::string_view& prefix) noexcept {
  if (name[0] != 'x' || std::strncmp(name, "xmlns", 5) != 0) return false;
  if (name[5] == '\0') {
    prefix = {};
    return true;
  }
  if (name[5] != ':') return false;
  prefix = std::string_view(name + 6);
  return true;
}

inline bool is_decl(pugi::xml_attribute a) noexcept {
  std::string_view p;
  return decl_prefix(a.name(), p);
}

// name == prefix ":" local (or local alone for an empty prefix), without
// allocating.
inline bool name_is(const char* name, std::string_view prefix, std::string_view local) noexcept {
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

inline std::string make_name(std::string_view prefix, std::string_view local) {
  std::string s;
  s.reserve(prefix.size() + 1 + local.size());
  if (!prefix.empty()) {
    s += prefix;
    s += ':';
  }
  s += local;
  return s;
}

// A qualified name as the C string that pugixml takes, built on the stack
// when it is short (as nearly every name is): naming an element or an
// attribute allocates nothing then.
class QualifiedName {
 public:
  QualifiedName(std::string_view prefix, std::string_view local) {
    const std::size_t size = prefix.size() + (prefix.empty() ? 0 : 1) + local.size();
    char* out = small_;
    if (size >= sizeof(small_)) {
      big_.resize(size);
      out = big_.data();
    }
    if (!prefix.empty()) {
      std::memcpy(out, prefix.data(), prefix.size());
      out += prefix.size();
      *out++ = ':';
    }
    std::memcpy(out, local.data(), local.size());
    out[local.size()] = '\0';
  }
  QualifiedName(const QualifiedName&) = delete;
  QualifiedName& operator=(const QualifiedName&) = delete;

  const char* c_str() const noexcept { return big_.empty() ? small_ : big_.c_str(); }

 private:
  char small_[64];
  std::string big_;
};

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

inline bool is_reserved_prefix(std::string_view p) noexcept {
  return p == "w" || p == "wp" || p == "a" || p == "pic" || p == "xml" || p == "xmlns";
}

// --- nodes ---------------------------------------------------------------------

inline bool is_text_node(pugi::xml_node n) noexcept {
  return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

inline bool is_ancestor_or_self(pugi::xml_node ancestor, pugi::xml_node node) noexcept {
  for (; node; node = node.parent()) {
    if (node == ancestor) return true;
  }
  return false;
}

// Throws XmlError "XML: <fn> needs an element of a tree" unless `node` is
// an element.
void require_element(pugi::xml_node node, const char* fn);

}  // namespace dvn::docxutils::xml_detail
