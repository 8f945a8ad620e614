/*
 * Keeps a stack with one flag per open field, true until its separate arrives, and combines it
 * with a look ahead in the tree to decide whether a text is hidden.
 */
#include "dvn/core/docxutils/field_code.hpp"

#include <algorithm>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {

void FieldCode::field_char(std::string_view type) {
  if (type == "begin") {
    code_open_.push_back(true);
  } else if (type == "separate") {
    if (!code_open_.empty()) code_open_.back() = false;
  } else if (type == "end") {
    if (!code_open_.empty()) code_open_.pop_back();
  }
}

bool FieldCode::hides(pugi::xml_node t, pugi::xml_node p) const {
  // The whole stack counts: begin, begin, separate gives [true, false], and the inner field's
  // result still stands in the outer field's code.
  if (std::find(code_open_.begin(), code_open_.end(), true) == code_open_.end()) return false;
  // The elements after `t` in document order, up to the paragraph's end.
  pugi::xml_node cur = t;
  while (true) {
    if (const pugi::xml_node first = cur.first_child()) {
      cur = first;
    } else {
      while (!cur.next_sibling()) {
        cur = cur.parent();
        // Stopping at `p` before trying its siblings keeps a later paragraph's field characters
        // out.
        if (!cur || cur == p) return false;
      }
      cur = cur.next_sibling();
    }
    if (cur.type() == pugi::node_element && is_fld_char(cur.name())) {
      const std::string_view type = attr(cur, WR + "fldCharType").value_or("");
      if (type == "separate" || type == "end") return true;
    }
  }
}

bool is_fld_char(const char* name) noexcept { return xml_fast::is_w_name(name, "fldChar"); }

}  // namespace dvn::docxutils
