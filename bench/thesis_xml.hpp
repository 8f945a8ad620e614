// The pieces of WordprocessingML from which the benchmarks generate their
// theses: runs, paragraphs, a figure, and the opening of a main part that
// declares the namespaces they use.
#pragma once

#include <string>

namespace dvn::bench {

// A run of `text` (spaces kept), with the run properties `rpr` when given.
inline std::string run(const std::string& text, const std::string& rpr = "") {
  return "<w:r>" + (rpr.empty() ? "" : "<w:rPr>" + rpr + "</w:rPr>") +
         "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// A paragraph of `runs`, with the paragraph properties `ppr` when given.
inline std::string para(const std::string& runs, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + runs + "</w:p>";
}

// A centred paragraph holding the inline picture of relationship rId(100 + n).
inline std::string figure(int n) {
  return "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:drawing><wp:inline>"
         "<wp:extent cx=\"3600000\" cy=\"2400000\"/><a:graphic><a:graphicData>"
         "<pic:pic><pic:blipFill><a:blip r:embed=\"rId" +
         std::to_string(100 + n) +
         "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>"
         "</w:r></w:p>";
}

// w:document with the namespaces of figure(), and w:body opened.
inline constexpr const char* kDocumentOpen =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";

}  // namespace dvn::bench
