// Text that stands in a field's code: between a w:fldChar "begin" and the
// "separate" (or "end") of its field. Word shows a field's result, never
// its code, and writes the code as w:instrText; LibreOffice writes the
// result of a field nested in another field's code as w:t there (a
// STYLEREF inside a QUOTE: 「图 一1.1」 where a reader sees 「图 1.1」). The
// readers of a paragraph's text leave such text out.
#pragma once

#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace dvn::docxutils {

// The fields of one paragraph, as a walk of it in document order meets
// their characters.
class FieldCode {
 public:
  // A w:fldChar of the paragraph met, with its w:fldCharType.
  void field_char(std::string_view type);
  // Whether the w:t `t` of the paragraph `p` stands in a field's code: a
  // field's code is open, and the paragraph goes on after `t` with a
  // separate or an end of a field, so that a field that a damaged
  // paragraph leaves open hides none of its text.
  bool hides(pugi::xml_node t, pugi::xml_node p) const;

 private:
  std::vector<bool> code_open_;  // per field met and not ended, innermost last
};

// Whether `name` is w:fldChar (the w prefix is fixed, xml.hpp).
bool is_fld_char(const char* name) noexcept;

}  // namespace dvn::docxutils
