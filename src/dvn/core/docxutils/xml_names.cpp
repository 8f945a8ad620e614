/*
 * Builds the error messages of the XML layer: fail() and require_element() throw XmlError, and
 * shown() and hex_cp() prepare names and code points for such texts.
 */
#include "dvn/core/docxutils/xml_names.hpp"

#include "dvn/base/utf8.hpp"

namespace dvn::docxutils::xml_detail {

[[noreturn]] void fail(std::string_view what, std::string_view msg, std::size_t offset) {
  std::string m(what);
  m += ": ";
  m += msg;
  if (offset != npos) {
    m += " at byte ";
    m += std::to_string(offset);
  }
  throw XmlError(m);
}

std::string shown(std::string_view s) {
  constexpr std::size_t kMax = 60;
  // Counts code points, not bytes.
  if (dvn::base::cp_length(s) <= kMax) return std::string(s);
  return std::string(dvn::base::cp_prefix(s, kMax)) + "...";
}

std::string hex_cp(std::uint32_t cp) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Runs at least once, so 0 yields a digit; 0x9 is padded to "U+0009", 0x1F600 keeps five digits.
  do {
    out.insert(out.begin(), kDigits[cp & 0xF]);
    cp >>= 4;
  } while (cp != 0);
  while (out.size() < 4) out.insert(out.begin(), '0');
  return "U+" + out;
}

void require_element(pugi::xml_node node, const char* fn) {
  if (node.type() != pugi::node_element) {
    throw XmlError(std::string("XML: ") + fn + " needs an element of a tree");
  }
}

}  // namespace dvn::docxutils::xml_detail
