/*
 * Checks raw XML text before it is parsed and gathers a few facts about it on the way. prescan()
 * runs one Prescan over the text: run() first checks the bytes, then walks from token to token.
 * Each token method takes the position where its token starts and returns the position after it,
 * so the walk moves strictly forward. The stack of open elements is what the methods share: it
 * tells content from what stands outside the document element, and pairs end tags with start tags.
 * The first fault ends the scan with an XmlError.
 */
#include "dvn/core/docxutils/xml_prescan.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml_names.hpp"

namespace dvn::docxutils::xml_detail {
namespace {

// A well-formedness scan of the raw text for what pugixml does not check:
// ill-formed UTF-8, characters and references that XML does not allow, undefined entities,
// DTDs, the top-level structure, and the nesting of tags (so that error
// messages can name the offending tag). Comments, CDATA sections and
// processing instructions are skipped as units, so an "&" in them is literal.
class Prescan {
 public:
  // Both views are kept, not copied: the text and `what` must outlive the scan. `base` is the
  // offset of `s` in the input that the messages count from.
  Prescan(std::string_view s, std::size_t base, std::string_view what)
      : s_(s), base_(base), what_(what) {}

  // True when a comment, processing instruction or CDATA section stands
  // inside the document element (its text then comes in several nodes).
  bool markup_in_content = false;
  // Indexes, counted from 0 over all start tags in document order, of the elements whose end tag
  // follows their start tag at once. <a><b/><c></c></a> gives {2}: <b/> takes index 1 but is not
  // listed.
  std::vector<std::size_t> open_and_close;
  // Quotation marks in character data, as references and as themselves.
  bool quote_references = false;
  bool literal_quotes = false;

  void run() {
    // Has to come first: the name checks below decode bytes that this pass has already found well
    // formed.
    check_chars();
    std::size_t pos = 0;
    // The character after "<?xml" decides: "<?xml-stylesheet" is no declaration and goes to pi()
    // below. The size is tested before s_[5] is read.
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
      // A "<" that ends the text gives '\0' here and so reaches start_tag(), which reports the
      // missing name.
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
    // Reached by empty text and by text that holds only white space, comments and processing
    // instructions.
    if (top_ == 0) err("no document element", s_.size());
  }

 private:
  std::string_view s_;
  std::size_t base_;
  std::string_view what_;
  // Names of the elements still open, innermost last, as views into s_.
  std::vector<std::string_view> open_;
  std::size_t top_ = 0;
  std::size_t elements_ = 0;  // start tags so far

  [[noreturn]] void err(std::string_view msg, std::size_t pos) const {
    fail(what_, msg, base_ + pos);
  }

  // A literal cut off by the end of the text compares unequal. `pos` may equal the size but not
  // exceed it: compare() would throw, which ends the program in a noexcept function.
  bool starts(std::size_t pos, std::string_view lit) const noexcept {
    return s_.compare(pos, lit.size(), lit) == 0;
  }

  // One pass over the bytes: well-formed UTF-8, and no character that XML
  // does not allow (controls but tab, line feed and carriage return;
  // U+FFFE and U+FFFF). Eight plain ASCII bytes are passed at a time.
  void check_chars() const {
    const auto* p = reinterpret_cast<const unsigned char*>(s_.data());
    const std::size_t n = s_.size();
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
    std::size_t i = 0;
    while (i < n) {
      // A word with a tab or line break fails the test too, since 0x0A - 0x20 wraps to 0xEA and
      // sets the high bit. The code below then judges a single character, and the next word is
      // tried from the position after it.
      if (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        // Bytes below 0x80 whose difference from 0x20 borrows nothing.
        if ((word & kHigh) == 0 && ((word - kSpaces) & kHigh) == 0) {
          i += 8;
          continue;
        }
      }
      const unsigned char c = p[i];
      if (c < 0x80) {
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          err("character " + hex_cp(c) + " is not allowed in XML", i);
        }
        ++i;
        continue;
      }
      const std::size_t len = dvn::base::utf8_sequence_length(s_, i);
      if (len == 0) err("invalid UTF-8", i);
      // U+FFFE is EF BF BE and U+FFFF is EF BF BF. A well-formed sequence that starts with EF has
      // three bytes, so the reads at i + 1 and i + 2 stay inside the text only because the length
      // was checked first.
      if (c == 0xEF && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF)) {
        err("character " + hex_cp(p[i + 2] == 0xBE ? 0xFFFE : 0xFFFF) + " is not allowed in XML",
            i);
      }
      i += len;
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
      // Only a small "x" marks hexadecimal. In "&#X41;" the "X" is no digit, so the reference is
      // refused as malformed.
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
        // v is at most 0x110000 before this step, and 0x110000 * 16 + 15 still fits 32 bits.
        // Without the limit a long run of digits could wrap round to a valid code point.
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
    // The five names that XML predefines; with DTDs refused, no other entity can be declared.
    if (name != "lt" && name != "gt" && name != "amp" && name != "quot" && name != "apos") {
      err("undefined entity '&" + shown(name) + ";'", at);
    }
    return end + 1;
  }

  std::size_t text(std::size_t pos) {
    std::size_t end = s_.find('<', pos);
    if (end == npos) end = s_.size();
    // Outside the document element even a reference to a space is refused, as its "&" is not white
    // space.
    if (open_.empty()) {
      for (std::size_t i = pos; i < end; ++i) {
        if (!is_xml_space(s_[i])) err("text outside the document element", i);
      }
      return end;
    }
    for (std::size_t i = pos; i < end; ++i) {
      const char c = s_[i];
      if (c == '&') {
        if (starts(i, "&quot;") || starts(i, "&apos;")) quote_references = true;
        // reference() returns the position after the ";", and the loop adds one again, hence the -
        // 1.
        i = reference(i) - 1;
      } else if (c == '"' || c == '\'') {
        literal_quotes = true;
      } else if (c == ']' && starts(i, "]]>")) {
        err("\"]]>\" is not allowed in text", i);
      }
    }
    return end;
  }

  std::size_t comment(std::size_t pos) {
    if (!open_.empty()) markup_in_content = true;
    // The search starts after "<!--", so "<!---->" is an empty comment. The first "--" must belong
    // to the closing "-->": in "<!--a--->" a third "-" follows it, which is an error.
    const std::size_t dd = s_.find("--", pos + 4);
    if (dd == npos) err("unterminated comment", pos);
    if (dd + 2 >= s_.size() || s_[dd + 2] != '>') err("\"--\" is not allowed inside a comment", dd);
    return dd + 3;
  }

  std::size_t pi(std::size_t pos) {
    if (!open_.empty()) markup_in_content = true;
    const std::size_t ne = name_end(pos + 2);
    if (ne == pos + 2) err("expected a processing-instruction target", pos + 2);
    // run() has already passed a declaration at offset 0, so one that arrives here stands too
    // late.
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
      // Tells whether skip_space() moved. White space is optional before ">" and "/>", which are
      // tested first, but required before an attribute: <a b="1"c="2"> fails at the "c".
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
      // Searches for the same quotation mark that opened the value, so the other kind may stand
      // inside it.
      const std::size_t ve = s_.find(s_[i], i + 1);
      if (ve == npos) err("unterminated attribute value", i);
      for (std::size_t k = i + 1; k < ve; ++k) {
        if (s_[k] == '<') err("'<' is not allowed in an attribute value", k);
        if (s_[k] == '&') k = reference(k) - 1;
      }
      i = ve + 1;
    }
    // The stack is empty only for a top-level element, so nested ones leave top_ alone; in
    // <a/><b/> the second tag raises it to 2 and fails.
    if (open_.empty() && ++top_ > 1) err("more than one top-level element", pos);
    if (!empty) {
      open_.push_back(name);
      // i is already past the ">", and elements_ is raised only afterwards, so it is still this
      // element's own index.
      if (starts(i, "</")) open_and_close.push_back(elements_);
    }
    ++elements_;
    return i;
  }

  std::size_t end_tag(std::size_t pos) {
    const std::size_t ne = name_end(pos + 2);
    if (ne == pos + 2) err("expected an element name after '</'", pos + 2);
    const std::string_view name = s_.substr(pos + 2, ne - pos - 2);
    const std::size_t i = skip_space(ne);
    if (i >= s_.size() || s_[i] != '>') err("expected '>' to end the end tag", i);
    // Must stay before the comparison: back() of an empty vector is undefined.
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

}  // namespace

// The last field of the result is true only when character data holds &quot; or &apos; and no
// literal quotation mark: a single literal one in text turns it false.
PrescanResult prescan(std::string_view text, std::size_t base, std::string_view what) {
  Prescan scan(text, base, what);
  scan.run();
  return PrescanResult{scan.markup_in_content, std::move(scan.open_and_close),
                       scan.quote_references && !scan.literal_quotes};
}

}  // namespace dvn::docxutils::xml_detail
