// What a few lines of WordprocessingML show, for the tests of the
// judgement of a paragraph and of its writers: a styles part, a numbering
// part and a main part, parsed with the usual namespaces, and their Look.
//
//   const LookDoc d(NORMAL_12, "<w:p><w:r><w:t>正文</w:t></w:r></w:p>");
//   const docxutils::ShownParagraph shown = d.paragraph();
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "dvn/core/docxutils/list_labels.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/docxutils/shown.hpp"
#include "dvn/core/docxutils/theme_fonts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "support/xml_compare.hpp"

namespace dvn::testing {

// The default paragraph style "a" (Normal), setting its text in 12 points.
inline constexpr std::string_view NORMAL_12 =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "<w:rPr><w:sz w:val=\"24\"/></w:rPr></w:style>";

// The style map of a w:styles that holds `inner`, its source written with
// the WordprocessingML prefix `prefix`.
inline docxutils::StyleMap style_map(std::string_view inner, std::string_view prefix = "w") {
  const docxutils::XmlDocument doc =
      parse_fragment("<w:styles>" + std::string(inner) + "</w:styles>", prefix);
  return docxutils::style_map_from(doc.root());
}

struct LookDoc {
  docxutils::XmlDocument styles;
  docxutils::XmlDocument numbering;
  docxutils::XmlDocument document;
  docxutils::Look look;

  // `styles_inner` inside w:styles, `body` inside w:body (its w:sectPr too,
  // where the case needs one), `numbering_inner` inside w:numbering; the
  // source written with the WordprocessingML prefix `w_prefix`, its
  // settings giving the default tab stop `default_tab`.
  LookDoc(std::string_view styles_inner, std::string_view body,
          std::string_view numbering_inner = "", docxutils::ThemeFonts theme = {},
          std::string_view w_prefix = "w",
          docxutils::Twips default_tab = docxutils::DEFAULT_TAB_STOP)
      : styles(parse_fragment("<w:styles>" + std::string(styles_inner) + "</w:styles>", w_prefix)),
        numbering(parse_fragment("<w:numbering>" + std::string(numbering_inner) + "</w:numbering>",
                                 w_prefix)),
        document(parse_fragment(
            "<w:document><w:body>" + std::string(body) + "</w:body></w:document>", w_prefix)) {
    docxutils::StyleMap map = docxutils::style_map_from(styles.root());
    map.set_theme(std::move(theme));
    look =
        docxutils::Look(std::move(map), docxutils::NumberingLevels(numbering.root(), styles.root()),
                        document.root(), default_tab);
  }

  // The n-th w:p of the body.
  pugi::xml_node p(std::size_t n = 0) const {
    return docxutils::descendants(document.root(), docxutils::WR + "p").at(n);
  }
  // What it shows now.
  docxutils::ShownParagraph paragraph(std::size_t n = 0) const { return look.paragraph(p(n)); }
};

}  // namespace dvn::testing
