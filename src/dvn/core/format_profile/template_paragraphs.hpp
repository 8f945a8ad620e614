// A template's paragraphs as the thesis roles read them, for the choices
// that follow what the template shows: which styles its headings and its
// body prose use, and which of its paragraphs are samples of a kind.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_profile {

// A body paragraph is a sample of prose when its text has at least this
// many characters: shorter ones are mostly labels, placeholders and form
// lines.
inline constexpr std::size_t PROSE_MIN_CHARS = 20;

class TemplateParagraphs {
 public:
  // The paragraphs below `root` (the template's w:document), with its
  // style map, read with the common reading.
  TemplateParagraphs(pugi::xml_node root, const docxutils::StyleMap& styles);
  // The same from the scan of the template's w:document that the caller
  // made (docxutils::read_document), so that the tree is not walked again.
  TemplateParagraphs(docxutils::DocumentScan scan, const docxutils::StyleMap& styles);

  std::size_t size() const noexcept { return scan_.paras.size(); }
  pugi::xml_node node(std::size_t i) const { return scan_.paras[i]; }
  const thesis::ParagraphRole& role(std::size_t i) const { return roles_.paragraphs[i]; }
  const docxutils::DocumentScan& scan() const noexcept { return scan_; }
  const thesis::ThesisRoles& roles() const noexcept { return roles_; }

  // The index of the paragraph `p`, or nullopt for a node that is none of
  // them.
  std::optional<std::size_t> index_of(pugi::xml_node p) const;

  // The paragraph style of paragraph `i`: its own w:pStyle, else the
  // default paragraph style.
  const std::string& style_of(std::size_t i) const;
  // Whether paragraph `i` has text (its own, text boxes aside).
  bool has_text(std::size_t i) const;
  // Body prose of at least PROSE_MIN_CHARS characters.
  bool is_prose(std::size_t i) const;
  // Prose of the body text proper: of the body region, no content of a
  // structural page (thesis::ThesisRoles::body_prose), at least
  // PROSE_MIN_CHARS characters; in a template without chapters, any such
  // prose of no structural page.
  bool is_body_prose(std::size_t i) const;
  bool is_heading(std::size_t i) const { return role(i).role == thesis::Role::heading; }

  // The properties (w:sectPr) of the template's body section: the section
  // that holds its first chapter, the first heading of level 1 in the
  // body region (a cover or a front page in a heading style is not it);
  // without one, the document's last section, which holds the body in a
  // document of one section. Null when the template has no section.
  pugi::xml_node body_section() const;

  // How the template's paragraphs use one style.
  struct StyleUse {
    std::size_t all = 0;
    std::size_t with_text = 0;
    std::size_t headings = 0;
    std::size_t prose = 0;
  };
  // The use of style `sid` (all zero for a style no paragraph has).
  const StyleUse& use_of(std::string_view sid) const;

 private:
  docxutils::DocumentScan scan_;
  thesis::ThesisRoles roles_;
  std::vector<std::string> styles_;
  std::unordered_map<std::string, StyleUse> uses_;
};

}  // namespace dvn::format_profile
