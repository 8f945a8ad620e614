/*
 * Reduces the four indent attributes of a paragraph to one answer, keeping "nothing stated"
 * (nullopt) apart from "stated as 0" (false): ind_indents reads them from the element, and
 * indents_first_line weighs the hanging and the first-line pair through amount_of.
 */
#include "dvn/core/thesis/first_line_indent.hpp"

#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::thesis {

namespace {

// The amount under `chars`, else under `twips`, is not 0; nullopt when
// neither is there. A value that reads no number counts as 0.
std::optional<bool> amount_of(std::optional<std::string_view> chars,
                              std::optional<std::string_view> twips) {
  // Presence decides, not value: a characters amount of "0" hides a twips amount of "480", and the
  // answer is false.
  const std::optional<std::string_view> value = chars ? chars : twips;
  if (!value) return std::nullopt;
  return base::py_int(*value).value_or(0) != 0;
}

}  // namespace

std::optional<bool> indents_first_line(std::optional<std::string_view> first_line_chars,
                                       std::optional<std::string_view> first_line,
                                       std::optional<std::string_view> hanging_chars,
                                       std::optional<std::string_view> hanging) {
  const std::optional<bool> hangs = amount_of(hanging_chars, hanging);
  const std::optional<bool> firsts = amount_of(first_line_chars, first_line);
  if (!hangs && !firsts) return std::nullopt;
  // One stated pair is enough for an answer: a hanging amount of "0" with no first-line amount
  // gives false, not nullopt.
  return hangs.value_or(false) || firsts.value_or(false);
}

std::optional<bool> ind_indents(pugi::xml_node ind) {
  const auto value = [&](std::string_view name) {
    return docxutils::attr(ind, docxutils::WR + name);
  };
  return indents_first_line(value("firstLineChars"), value("firstLine"), value("hangingChars"),
                            value("hanging"));
}

}  // namespace dvn::thesis
